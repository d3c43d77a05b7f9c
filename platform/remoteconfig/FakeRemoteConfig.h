#pragma once
// A remote configuration for tests: the server's values are scripted, a fetch takes them (or
// fails as scripted), activation makes them the active ones. Completions are posted to the main
// thread's mailbox and reach the game at the next frame.
#include "platform/MainThread.h"
#include "platform/remoteconfig/RemoteConfigService.h"

namespace drift::platform {

class FakeRemoteConfig final : public InMemoryRemoteConfig {
public:
    using InMemoryRemoteConfig::InMemoryRemoteConfig;

    // Script: the values the server holds, and how a fetch ends.
    std::map<std::string, std::string> server;
    TaskOutcome fetchOutcome = TaskOutcome::Completed;
    FetchFailureReason failureReason = FetchFailureReason::Error;
    // Makes a value active at once, as if fetched and activated.
    void SetActive(const std::string& key, const std::string& value) { active_[key] = value; }

    // What the game asked.
    int setDefaultsCalls = 0, fetchCalls = 0, activateCalls = 0;
    std::chrono::seconds lastCacheExpiration{0};

    void SetDefaults(const std::map<std::string, std::string>& defaults, TaskDone done) override {
        ++setDefaultsCalls;
        for (const auto& [key, value] : defaults)
            active_.try_emplace(key, value);
        Finish(std::move(done), TaskOutcome::Completed);
    }
    void Fetch(std::chrono::seconds cacheExpiration, TaskDone done) override {
        ++fetchCalls;
        lastCacheExpiration = cacheExpiration;
        if (fetchOutcome == TaskOutcome::Completed) {
            fetched_ = server;
            info_ = {LastFetchStatus::Success,
                     FetchFailureReason::None,
                     {},
                     std::chrono::system_clock::now()};
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.failureReason = failureReason;
        }
        Finish(std::move(done), fetchOutcome);
    }
    FetchInfo Info() const override { return info_; }
    void Activate(TaskDone done) override {
        ++activateCalls;
        for (const auto& [key, value] : fetched_)
            active_[key] = value;
        Finish(std::move(done), TaskOutcome::Completed);
    }

private:
    std::map<std::string, std::string> fetched_;
    FetchInfo info_;
};

} // namespace drift::platform
