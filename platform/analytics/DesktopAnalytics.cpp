// The desktop's analytics (DesktopAnalytics.h) and attribution (events and the device id in
// the log).
#include "platform/analytics/DesktopAnalytics.h"

#include "engine/core/Callback.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/EventLog.h"
#include "platform/analytics/OtlpLogs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace drift::platform {

namespace {

// The rows of one upload, as an inclusive id range, their number and the request body. Count can
// be smaller than the span: unsent rows 5, 6 and 9 give 5 to 9 with a count of 3, the ids between
// being marked already or gone. A count of 0 means there is nothing to send.
struct Batch {
    std::int64_t firstId = 0, lastId = 0;
    int count = 0;
    std::string body;
};

// Writes the events to the log and reads the batches to upload, on its own thread.
class LogWorker {
public:
    // Keeps references to the options and the main thread, so both must outlive the worker.
    LogWorker(const DesktopAnalyticsOptions& options, MainThread& mainThread,
              Callback<void(Batch)> onBatch)
        : options_(options), mainThread_(mainThread), onBatch_(std::move(onBatch)),
          thread_([this] { Run(); }) {}
    ~LogWorker() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so the worker cannot miss it between testing its wait condition
            // and falling asleep. The join then waits for a last pass over what is queued.
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // False when the queue is full and the event was dropped.
    bool Add(EventRecord record) {
        {
            std::lock_guard lock(mutex_);
            // Refusing instead of waiting keeps the caller's frame free of the disk. With the
            // default capacity, the 1025th event waiting at once is refused.
            if (incoming_.size() >= options_.queueCapacity) return false;
            incoming_.push_back(std::move(record));
        }
        wake_.notify_one();
        return true;
    }
    void RequestBatch() {
        {
            std::lock_guard lock(mutex_);
            // A flag and not a counter: two requests made before the worker wakes are answered by
            // one batch.
            wantBatch_ = true;
        }
        wake_.notify_one();
    }
    void Mark(const Batch& batch, UploadState state) {
        {
            std::lock_guard lock(mutex_);
            // Queued like the events; the worker applies marks before it reads the next batch.
            marks_.push_back({batch.firstId, batch.lastId, state});
        }
        wake_.notify_one();
    }

private:
    struct MarkRequest {
        std::int64_t first, last;
        UploadState state;
    };

    // Each pass takes all that is pending, then works in a fixed order: append, trim, mark, read a
    // batch. Marking before reading matters, since otherwise the rows just uploaded would be read
    // as unsent and go out twice.
    void Run() {
        std::string error;
        std::filesystem::path keptAs;
        // Opened on this thread, so creating the analytics does not wait for SQLite.
        std::unique_ptr<EventLog> log = EventLog::OpenOrReplace(options_.logFile, error, keptAs);
        if (!keptAs.empty())
            Log::Warn("The analytics event log {} was damaged; kept it as {} and started a new one",
                      options_.logFile.filename().string(), keptAs.filename().string());
        // The loop runs on without a log: it keeps emptying the queue and answers batch requests
        // with an empty batch, which brings the uploader back to Idle.
        if (!log)
            Log::Error("The analytics event log {} cannot be opened ({}); events are not kept",
                       options_.logFile.filename().string(), error);
        else if (std::int64_t lost = log->Trim(options_.maxRows))
            Log::Warn("The analytics event log was full: {} unsent events were dropped", lost);
        std::int64_t sinceTrim = 0;
        for (;;) {
            std::vector<EventRecord> records;
            std::vector<MarkRequest> marks;
            bool wantBatch = false, stop = false;
            {
                // The lock covers just the hand-over of the queues. The disk work below runs
                // without it, so Add is not held up by a slow write.
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] {
                    return stop_ || wantBatch_ || !incoming_.empty() || !marks_.empty();
                });
                records.assign(std::make_move_iterator(incoming_.begin()),
                               std::make_move_iterator(incoming_.end()));
                incoming_.clear();
                marks.swap(marks_);
                // The local flag starts false, so the swap reads the request and clears it in one
                // step.
                std::swap(wantBatch, wantBatch_);
                stop = stop_;
            }
            if (log) {
                for (EventRecord& r : records)
                    r.install = log->installId();
                if (!log->Append(records, error))
                    Log::Error("{} analytics events could not be written: {}", records.size(),
                               error);
                sinceTrim += static_cast<std::int64_t>(records.size());
                // Trimming counts the whole table, so it runs once per 1000 or more records
                // instead of on every pass. Between two runs the log may grow past maxRows.
                if (sinceTrim >= 1000) {
                    sinceTrim = 0;
                    if (std::int64_t lost = log->Trim(options_.maxRows))
                        Log::Warn("The analytics event log is full: {} unsent events dropped",
                                  lost);
                }
                for (const MarkRequest& m : marks)
                    if (!log->Mark(m.first, m.last, m.state))
                        Log::Warn("Analytics: uploaded events could not be marked; they will be "
                                  "sent again");
            }
            // No batch is read while stopping, as the uploader is going away. Unsent rows stay in
            // the log for the next run.
            if (wantBatch && !stop) {
                Batch batch = log ? NextBatch(*log) : Batch{};
                // The callback is copied because later batches need it again; mutable lets the
                // batch be moved out of the task.
                mainThread_.Post([done = onBatch_, batch = std::move(batch)]() mutable {
                    done(std::move(batch));
                });
            }
            // Tested after the work, so events and marks queued before the stop are still handled.
            if (stop) return;
        }
    }

    // The oldest unsent rows that share one set of user properties.
    Batch NextBatch(EventLog& log) {
        std::vector<EventRecord> rows = log.Unsent(options_.batchSize);
        // An upload must not mix property sets or installs, so the batch ends at the first row
        // that differs from the oldest. If the properties change at the 41st of 100 rows, this
        // batch has 40 and the rest wait for the next. With no rows the lambda is not run, so
        // front() is not touched.
        auto differs = std::find_if(rows.begin(), rows.end(), [&](const EventRecord& r) {
            return r.userProperties != rows.front().userProperties ||
                   r.install != rows.front().install;
        });
        rows.erase(differs, rows.end());
        Batch batch;
        if (rows.empty()) return batch;
        batch.firstId = rows.front().id;
        batch.lastId = rows.back().id;
        batch.count = static_cast<int>(rows.size());
        batch.body = OtlpLogsRequest(rows);
        return batch;
    }

    const DesktopAnalyticsOptions& options_;
    MainThread& mainThread_;
    Callback<void(Batch)> onBatch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<EventRecord> incoming_;
    std::vector<MarkRequest> marks_;
    bool wantBatch_ = false;
    bool stop_ = false;
    std::thread thread_; // last: it starts at once
};

// Builds an object keyed by parameter name, so a repeated name keeps its last value. JSON has no
// NaN or infinity, so such doubles become null; integers stay integers.
nlohmann::json ParamsJson(const std::vector<AnalyticsParam>& params) {
    nlohmann::json out = nlohmann::json::object();
    for (const AnalyticsParam& p : params)
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
                    out[p.name] = std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
                else
                    out[p.name] = v;
            },
            p.value);
    return out;
}

// Reads the header's seconds form. Anything else, such as a date, gives zero, and OnAnswer then
// falls back to its own delay.
std::chrono::milliseconds RetryAfter(const HttpResponse& r) {
    const std::string* header = r.Header("retry-after");
    // At most six digits, so stoi cannot overflow: the largest value is 999999.
    if (!header || header->empty() || header->size() > 6) return {};
    if (!std::all_of(header->begin(), header->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return std::chrono::seconds(std::stoi(*header));
}

// Runs the upload cycle on the main thread and leaves the disk to the worker. LogEvent queues a
// record and, from Idle, starts a timer; the timer asks for a batch, the worker posts it to
// OnBatch, and the collector's answer reaches OnAnswer. A success or a refusal asks for the next
// batch, other failures start a longer timer, and an empty batch ends the cycle.
class DesktopAnalytics final : public IAnalytics {
public:
    DesktopAnalytics(MainThread& mainThread, IHttpClient& http, DesktopAnalyticsOptions options)
        : options_(std::move(options)), mainThread_(mainThread), http_(http),
          session_(RandomHexId()) {
        // The worker refers to the member options_, since the constructor's parameter has been
        // moved from by now.
        worker_ = std::make_unique<LogWorker>(
            options_, mainThread_,
            Callback<void(Batch)>(lifetime_, [this](Batch batch) { OnBatch(std::move(batch)); }));
        // What an earlier run left unsent goes first.
        if (uploading()) Schedule(std::chrono::milliseconds(0));
    }
    ~DesktopAnalytics() override {
        // The worker writes what is still queued before it ends.
        worker_.reset();
    }

    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        std::string line = "Analytics event " + name;
        for (const AnalyticsParam& param : params)
            line += " " + ToString(param);
        // Collection starts off, so earlier events reach the text log alone and do not count as
        // session activity.
        if (!collecting_) {
            Log::Info("{} (not collected: collection is off)", line);
            return;
        }
        Log::Info("{}", line);
        const auto now = WallClock::Now();
        // Measured from the previous collected event. With the default 30 minutes, an event 29
        // minutes later keeps the session and one 31 minutes later gets a new id; exactly 30 still
        // keeps it. Before the first event there is nothing to compare, so the constructor's id is
        // used.
        if (lastEvent_ && now - *lastEvent_ > sessionTimeout_) session_ = RandomHexId();
        lastEvent_ = now;
        EventRecord record;
        record.timeMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        record.session = session_;
        record.name = name;
        record.params = ParamsJson(params).dump();
        // A snapshot: a property changed later does not alter events already logged, and NextBatch
        // splits batches on this text.
        record.userProperties = properties_.dump();
        if (!worker_->Add(std::move(record))) {
            // One warning per stretch of dropped events; the next accepted event arms it again.
            if (!warnedFull_)
                Log::Warn("Analytics: the event queue is full; events are dropped until the log "
                          "catches up");
            warnedFull_ = true;
            return;
        }
        warnedFull_ = false;
        // A timer starts only from Idle, so a burst of events shares one. An event logged while
        // Scheduled or Sending needs none, as the batch request that follows will find it in the
        // log.
        if (uploading() && state_ == State::Idle) Schedule(options_.uploadDelay);
    }
    void SetUserProperty(const std::string& key, const std::string& value) override {
        Log::Info("Analytics user property {}={}", key, value);
        properties_[key] = value;
    }
    void SetCollectionEnabled(bool enabled) override {
        Log::Info("Analytics collection {}", enabled ? "on" : "off");
        collecting_ = enabled;
    }
    void SetSessionTimeout(std::chrono::seconds timeout) override {
        Log::Info("Analytics session time-out {} s", timeout.count());
        sessionTimeout_ = timeout;
    }
    void SetAdPersonalization(bool granted) override {
        Log::Info("Analytics advert personalisation {}", granted ? "granted" : "denied");
    }

private:
    // Scheduled waits for a timer, Reading for the worker's batch, Sending for the collector's
    // answer. Starting new rounds from Idle alone keeps a single batch in flight.
    enum class State { Idle, Scheduled, Reading, Sending };

    bool uploading() const { return !options_.collectorUrl.empty(); }

    void Schedule(std::chrono::milliseconds delay) {
        state_ = State::Scheduled;
        // Bound to lifetime_ because the timer may come due after this object is gone. Post takes
        // seconds, so the default 10000 ms becomes 10.0.
        mainThread_.Post([due = Callback<void()>(lifetime_, [this] { RequestBatch(); })] { due(); },
                         std::chrono::duration<double>(delay).count());
    }
    void RequestBatch() {
        state_ = State::Reading;
        worker_->RequestBatch();
    }

    void OnBatch(Batch batch) {
        // The backlog is sent, or there is no open log; the next event starts the cycle again.
        if (batch.count == 0) {
            state_ = State::Idle;
            return;
        }
        state_ = State::Sending;
        HttpRequest request{.url = options_.collectorUrl,
                            .maxBytes = 64 * 1024,
                            .body = std::move(batch.body),
                            .contentType = "application/json"};
        if (!options_.collectorToken.empty())
            request.headers.push_back({"Authorization", "Bearer " + options_.collectorToken});
        // The body has been moved into the request by now, so the copy kept for the answer carries
        // just the id range and the count.
        http_.Post(std::move(request),
                   {lifetime_, [this, batch](const HttpResponse& r) { OnAnswer(batch, r); }});
    }

    void OnAnswer(const Batch& batch, const HttpResponse& r) {
        if (r.ok()) {
            if (failures_ > 0) Log::Info("Analytics: the collector takes events again");
            failures_ = 0;
            // Marked before the next batch is asked for, so the worker sees the mark no later than
            // the request.
            worker_->Mark(batch, UploadState::Sent);
            RequestBatch(); // the backlog, at once
            return;
        }
        // Applies only when an HTTP answer arrived. Marking the rows takes them out of the unsent
        // ones; left there, the same batch would be read again and block the events behind it.
        if (r.error == HttpError::None && (r.status == 400 || r.status == 413)) {
            // The collector will never take these; they stay in the local log.
            Log::Error("Analytics: the collector refused {} events as malformed (status {}); "
                       "they are kept in the local log only",
                       batch.count, r.status);
            worker_->Mark(batch, UploadState::Rejected);
            RequestBatch();
            return;
        }
        ++failures_;
        // With the defaults the waits are 2, 4, 8 s and so on up to 256 s at the eighth failure,
        // then 300 s. The capped exponent keeps the number small however long the collector is
        // away.
        const double doubling = std::pow(2.0, std::min(failures_ - 1, 20));
        auto delay = std::chrono::milliseconds(static_cast<long long>(
            std::min<double>(options_.firstRetry.count() * doubling, options_.maxRetry.count())));
        // Retry-After can lengthen the wait but not shorten it, and not beyond maxRetry. After a
        // first failure, 60 gives 60 s, 1 gives 2 s and 900 gives 300 s.
        delay = std::clamp(RetryAfter(r), delay, std::max(delay, options_.maxRetry));
        const std::string why =
            r.error != HttpError::None ? r.message : "status " + std::to_string(r.status);
        // The first failure in a row warns and later ones only inform, so a long time offline does
        // not fill the log with warnings.
        if (failures_ == 1)
            Log::Warn("Analytics: the collector did not take {} events ({}); retrying in {} s",
                      batch.count, why, delay.count() / 1000.0);
        else
            Log::Info("Analytics: upload failed again ({}); retrying in {} s", why,
                      delay.count() / 1000.0);
        Schedule(delay);
    }

    DesktopAnalyticsOptions options_;
    MainThread& mainThread_;
    IHttpClient& http_;
    Lifetime lifetime_; // of the answers the worker posts, the retry timers, the uploads
    std::unique_ptr<LogWorker> worker_;
    State state_ = State::Idle;
    int failures_ = 0;
    bool collecting_ = false;
    bool warnedFull_ = false;
    nlohmann::json properties_ = nlohmann::json::object();
    std::string session_;
    std::optional<WallClock::time_point> lastEvent_;
    std::chrono::seconds sessionTimeout_{30 * 60};
};

// The desktop's attribution: started with the account settings (the developer key is never
// written anywhere), its events and, when asked for, its conversion data go to the log.
class DesktopAttribution final : public IAttribution {
public:
    // Keeps whether a developer key is set, not the key, so no later log line can contain it.
    explicit DesktopAttribution(const PlatformSettings& settings)
        : deviceId_(settings.Get("device_id")), appId_(settings.Get("attribution_app_id")),
          hasKey_(!settings.Get("attribution_dev_key").empty()),
          debug_(settings.GetBool("attribution_debug")),
          conversionData_(settings.GetBool("attribution_conversion_data")) {}
    void Start() override {
        // A repeated Start does nothing, so the start lines are logged once.
        if (started_) return;
        started_ = true;
        Log::Info("Attribution started for {}{}{}", appId_,
                  hasKey_ ? "" : " without a developer key (attribution_dev_key)",
                  debug_ ? ", debug logging on" : "");
        if (conversionData_)
            Log::Info("Attribution conversion data: organic install (the desktop has no campaign)");
    }
    void SendEvent(const std::string& name,
                   const std::map<std::string, std::string>& values) override {
        std::string line = "Attribution event " + name;
        for (const auto& [key, value] : values)
            line += " " + key + "=" + value;
        Log::Info("{}", line);
    }
    std::string DeviceId() const override { return deviceId_; }

private:
    std::string deviceId_, appId_;
    bool hasKey_, debug_, conversionData_;
    bool started_ = false;
};

} // namespace

std::unique_ptr<IAnalytics> MakeDesktopAnalytics(MainThread& mainThread, IHttpClient& http,
                                                 DesktopAnalyticsOptions options) {
    return std::make_unique<DesktopAnalytics>(mainThread, http, std::move(options));
}

std::unique_ptr<IAnalytics> MakeDesktopAnalytics(MainThread& mainThread, IHttpClient& http,
                                                 const PlatformSettings& settings,
                                                 std::filesystem::path logFile) {
    DesktopAnalyticsOptions options;
    options.logFile = std::move(logFile);
    options.collectorUrl = settings.Get("analytics_collector");
    options.collectorToken = settings.Get("analytics_collector_token");
    const double seconds = settings.GetNumber("analytics_upload_seconds");
    // Written as a range that must hold, so NaN also ends in the warning and keeps the default
    // delay. A setting of 2.5 becomes 2500 ms.
    if (seconds >= 0 && seconds <= 86400)
        options.uploadDelay = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    else
        Log::Warn("Setting analytics_upload_seconds must be from 0 to 86400; {} s is used",
                  options.uploadDelay.count() / 1000);
    return MakeDesktopAnalytics(mainThread, http, std::move(options));
}

std::unique_ptr<IAttribution> MakeDesktopAttribution(const PlatformSettings& settings) {
    return std::make_unique<DesktopAttribution>(settings);
}

} // namespace drift::platform
