// The desktop's remote configuration: values fetched over HTTPS from the address in the setting
// "remote_config_url" as a JSON object of keys and values (ParseRemoteValues), revalidated with
// ETag and If-None-Match, and kept in a cache file of the data folder, so that a start without
// a network reads the values the last run activated.
//
// Every answer is size-capped (64 KiB) and time-limited (the HTTP client's limits), and parsed
// defensively: a stall, a body that is too large, a refused redirect, JSON that does not parse or
// is not an object fail the fetch and change nothing. A single value that is not a text, number or
// boolean is left out, so it reads as its default. A fetch within the cache expiration of the last
// one asks nothing and answers with what was fetched then.
#include "engine/core/Callback.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"
#include "platform/StoredNumbers.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace drift::platform {

namespace {

using Values = std::map<std::string, std::string>;
using Clock = std::chrono::system_clock;

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
constexpr std::size_t kMaxCacheBytes = 256 * 1024;
constexpr std::chrono::seconds kDefaultThrottle{60};
constexpr std::chrono::seconds kMaxThrottle{3600};

// An ETag is sent back in If-None-Match, so only a plain printable one is kept.
bool UsableEtag(const std::string& etag) {
    return !etag.empty() && etag.size() <= 256 &&
           std::all_of(etag.begin(), etag.end(),
                       [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

std::chrono::seconds RetryAfter(const HttpResponse& r) {
    const std::string* header = r.Header("retry-after");
    long long seconds = 0;
    if (header) {
        for (char c : *header) {
            if (c < '0' || c > '9') {
                seconds = 0;
                break;
            }
            seconds = std::min<long long>(seconds * 10 + (c - '0'), kMaxThrottle.count());
        }
    }
    return seconds > 0 ? std::chrono::seconds(seconds) : kDefaultThrottle;
}

nlohmann::json ToJson(const Values& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values)
        out[key] = value;
    return out;
}

class DesktopRemoteConfig final : public InMemoryRemoteConfig {
public:
    DesktopRemoteConfig(MainThread& mainThread, IHttpClient& http, std::string url,
                        std::filesystem::path cacheFile)
        : InMemoryRemoteConfig(mainThread), http_(http), url_(std::move(url)),
          cacheFile_(std::move(cacheFile)) {
        ReadCache();
        active_ = cachedActive_;
    }
    // What was queued for the cache is on disk before a later instance reads it.
    ~DesktopRemoteConfig() override { Files::Writer::Main().Drain(); }

    void SetDefaults(const std::map<std::string, std::string>& defaults, TaskDone done) override {
        defaults_ = defaults;
        active_ = defaults_;
        for (const auto& [key, value] : cachedActive_)
            active_[key] = value;
        Finish(std::move(done), TaskOutcome::Completed);
    }

    void Fetch(std::chrono::seconds cacheExpiration, TaskDone done) override {
        const auto now = WallClock::Now();
        if (url_.empty()) {
            Log::Info("Remote configuration: no remote_config_url is set; the values stay");
            return Fail(std::move(done), FetchFailureReason::Error);
        }
        if (info_.failureReason == FetchFailureReason::Throttled && now < info_.throttledEndTime)
            return Fail(std::move(done), FetchFailureReason::Throttled);
        // A fetch time ahead of the clock (the clock was set back) holds nothing back.
        if (haveFetched_ && fetchTime_ <= now && now - fetchTime_ < cacheExpiration) {
            info_ = {LastFetchStatus::Success, FetchFailureReason::None, {}, fetchTime_};
            return Finish(std::move(done), TaskOutcome::Completed);
        }
        waiting_.push_back(std::move(done));
        if (waiting_.size() > 1) return; // the fetch under way answers this one too
        HttpRequest request{
            .url = url_, .expectType = "application/json", .maxBytes = kMaxAnswerBytes};
        if (haveFetched_ && UsableEtag(etag_)) request.headers.push_back({"If-None-Match", etag_});
        info_.lastFetchStatus = LastFetchStatus::Pending;
        http_.Get(std::move(request), {owner_, [this](const HttpResponse& r) { OnAnswer(r); }});
    }

    FetchInfo Info() const override { return info_; }

    void Activate(TaskDone done) override {
        active_ = defaults_;
        for (const auto& [key, value] : fetched_)
            active_[key] = value;
        cachedActive_ = fetched_;
        WriteCache();
        Finish(std::move(done), TaskOutcome::Completed);
    }

private:
    void OnAnswer(const HttpResponse& r) {
        const auto now = WallClock::Now();
        if (r.notModified() && haveFetched_) {
            Succeed(now);
            return;
        }
        if (r.ok()) {
            std::string error;
            if (auto values = ParseRemoteValues(r.body, error)) {
                fetched_ = std::move(*values);
                const std::string* etag = r.Header("etag");
                etag_ = etag && UsableEtag(*etag) ? *etag : std::string();
                Succeed(now);
                return;
            }
            Log::Warn("Remote configuration: the answer is {}; the values stay", error);
            return FailWaiting(FetchFailureReason::Error);
        }
        if (r.error == HttpError::None && r.status == 429) {
            info_.throttledEndTime = now + RetryAfter(r);
            Log::Warn("Remote configuration: the server asks to wait; the values stay");
            return FailWaiting(FetchFailureReason::Throttled);
        }
        Log::Warn("Remote configuration could not be fetched ({}); the values stay",
                  r.error != HttpError::None ? r.message : "status " + std::to_string(r.status));
        FailWaiting(FetchFailureReason::Error);
    }

    void Succeed(Clock::time_point now) {
        haveFetched_ = true;
        fetchTime_ = now;
        info_ = {LastFetchStatus::Success, FetchFailureReason::None, {}, fetchTime_};
        WriteCache();
        for (TaskDone& done : std::exchange(waiting_, {}))
            Finish(std::move(done), TaskOutcome::Completed);
    }

    void FailWaiting(FetchFailureReason reason) {
        for (TaskDone& done : std::exchange(waiting_, {}))
            Fail(std::move(done), reason);
    }

    void Fail(TaskDone done, FetchFailureReason reason) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.failureReason = reason;
        Finish(std::move(done), TaskOutcome::Failed);
    }

    // The cache: {"etag", "fetched_at" (seconds since the epoch), "fetched", "active"}.
    void ReadCache() {
        std::error_code ec;
        if (!std::filesystem::exists(cacheFile_, ec)) return;
        std::optional<std::string> text = Files::Read(cacheFile_);
        if (!text || text->size() > kMaxCacheBytes) {
            Log::Warn("Remote configuration: the cache {} cannot be read now; it is left alone",
                      cacheFile_.filename().string());
            cacheWritable_ = false;
            return;
        }
        try {
            const auto root = nlohmann::json::parse(*text);
            std::string error;
            auto fetched = ParseRemoteValues(root.at("fetched").dump(), error);
            auto active = ParseRemoteValues(root.at("active").dump(), error);
            if (!fetched || !active) throw std::runtime_error(error);
            fetched_ = std::move(*fetched);
            cachedActive_ = std::move(*active);
            etag_ = root.value("etag", std::string());
            const Clock::time_point at = StoredTime(root.at("fetched_at"), "fetched_at");
            if (at > Clock::time_point{}) {
                haveFetched_ = true;
                fetchTime_ = at;
            }
        } catch (const std::exception& e) {
            Log::Warn("Remote configuration: the cache {} is damaged ({}); kept aside, the "
                      "defaults stand",
                      cacheFile_.filename().string(), e.what());
            Files::KeepAside(cacheFile_);
            Files::Writer::Main().Forget(cacheFile_);
            fetched_.clear();
            cachedActive_.clear();
            etag_.clear();
            haveFetched_ = false;
        }
    }

    void WriteCache() {
        if (!cacheWritable_) return;
        nlohmann::json root = {
            {"etag", etag_},
            {"fetched_at", haveFetched_ ? std::chrono::duration_cast<std::chrono::seconds>(
                                              fetchTime_.time_since_epoch())
                                              .count()
                                        : 0},
            {"fetched", ToJson(fetched_)},
            {"active", ToJson(cachedActive_)}};
        // Off the frame, atomically; the same bytes again are not written.
        Files::Writer::Main().Write(cacheFile_, root.dump(2) + "\n");
    }

    IHttpClient& http_;
    std::string url_;
    std::filesystem::path cacheFile_;
    Lifetime owner_; // the HTTP completions' owner: they die with this service
    Values defaults_, fetched_, cachedActive_;
    std::string etag_;
    bool haveFetched_ = false;
    Clock::time_point fetchTime_{};
    FetchInfo info_;
    std::vector<TaskDone> waiting_;
    bool cacheWritable_ = true;
};

} // namespace

std::unique_ptr<IRemoteConfig> MakeDesktopRemoteConfig(MainThread& mainThread, IHttpClient& http,
                                                       const PlatformSettings& settings,
                                                       std::filesystem::path cacheFile) {
    return std::make_unique<DesktopRemoteConfig>(
        mainThread, http, settings.Get("remote_config_url"), std::move(cacheFile));
}

} // namespace drift::platform
