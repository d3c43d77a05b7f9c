#pragma once
// The desktop's analytics: every event is written to the local event log (EventLog.h) by a
// worker thread, and, when a collector address is set, uploaded from that log in batches as
// OpenTelemetry logs over OTLP/HTTP (OtlpLogs.h), through the HTTP client.
//
// - LogEvent only hands the event to a bounded queue; the worker writes it to SQLite. Nothing of
//   this ever waits on the disk or the network in a frame.
// - One batch is in flight at a time, oldest rows first, never mixing two sets of user
//   properties; rows are marked sent only when the collector answered 2xx. A batch refused as
//   malformed (400, 413) is marked rejected and kept in the log; any other failure is retried
//   with a doubling back-off (Retry-After honoured), so a killed or offline game sends its
//   backlog later, in order.
// - While collection is off (until the game switches it on) events are dropped, as the
//   analytics SDK drops them. A session ends after the session time-out without an event.
// - The log keeps at most `maxRows` rows, the oldest sent ones going first.
#include "platform/MainThread.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/http/HttpClient.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace drift::platform {

struct DesktopAnalyticsOptions {
    std::filesystem::path logFile;
    // The collector's OTLP/HTTP logs address ("https://host:4318/v1/logs"); empty keeps the
    // events in the local log only.
    std::string collectorUrl;
    // Sent as "Authorization: Bearer ..." when set; never logged.
    std::string collectorToken;
    // How long after an event its batch waits for more events to join it.
    std::chrono::milliseconds uploadDelay{10'000};
    int batchSize = 100;
    std::size_t queueCapacity = 1024;
    std::int64_t maxRows = 200'000;
    std::chrono::milliseconds firstRetry{2'000};
    std::chrono::milliseconds maxRetry{300'000};
};

std::unique_ptr<IAnalytics> MakeDesktopAnalytics(MainThread& mainThread, IHttpClient& http,
                                                 DesktopAnalyticsOptions options);

} // namespace drift::platform
