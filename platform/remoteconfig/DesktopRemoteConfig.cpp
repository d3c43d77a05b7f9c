// The desktop's remote configuration holds only the in-app defaults it is given: a fetch fails
// and changes nothing, so every read answers with its default. Fetching from a configured address
// (or reading a local file) replaces this later.
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"

namespace drift::platform {

namespace {

class DesktopRemoteConfig final : public InMemoryRemoteConfig {
public:
    using InMemoryRemoteConfig::InMemoryRemoteConfig;

    void SetDefaults(const std::map<std::string, std::string>& defaults, TaskDone done) override {
        active_ = defaults;
        Finish(std::move(done), TaskOutcome::Completed);
    }
    void Fetch(std::chrono::seconds, TaskDone done) override {
        Log::Info("Remote configuration: nothing to fetch on the desktop, defaults stay");
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.failureReason = FetchFailureReason::Error;
        Finish(std::move(done), TaskOutcome::Failed);
    }
    FetchInfo Info() const override { return info_; }
    void Activate(TaskDone done) override { Finish(std::move(done), TaskOutcome::Completed); }

private:
    FetchInfo info_;
};

} // namespace

std::unique_ptr<IRemoteConfig> MakeDesktopRemoteConfig(MainThread& mainThread) {
    return std::make_unique<DesktopRemoteConfig>(mainThread);
}

} // namespace drift::platform
