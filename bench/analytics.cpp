// What an analytics event costs the frame that sends it: the desktop analytics hand the event to
// their worker thread, against writing the same row to SQLite on the calling thread (WAL, one
// commit per event), which is what the frame would wait for without the worker.
#include "engine/core/Log.h"
#include "platform/MainThread.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/EventLog.h"
#include "platform/http/CurlHttpClient.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace drift;
namespace fs = std::filesystem;

namespace {

fs::path Scratch(const char* name) {
    fs::path p = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

const std::vector<platform::AnalyticsParam> kParams = {{"level", 12LL},
                                                       {"paid_with", std::string("video")}};

void BM_LogEventThroughTheWorker(benchmark::State& state) {
    Log::SetQuiet(true);
    const fs::path folder = Scratch("drift-bench-analytics");
    {
        platform::MainThread mainThread;
        platform::CurlHttpClient http;
        platform::DesktopAnalyticsOptions options;
        options.logFile = folder / platform::EventLog::kFileName;
        options.queueCapacity = 1u << 22;
        auto analytics = platform::MakeDesktopAnalytics(mainThread, http, options);
        analytics->SetCollectionEnabled(true);
        analytics->SetUserProperty("current_level", "12");
        for (auto _ : state)
            analytics->LogEvent("level_start", kParams);
    }
    fs::remove_all(folder);
    Log::SetQuiet(false);
}
BENCHMARK(BM_LogEventThroughTheWorker)->Unit(benchmark::kMicrosecond);

void BM_LogEventWrittenOnTheCallingThread(benchmark::State& state) {
    const fs::path folder = Scratch("drift-bench-analytics-direct");
    {
        std::string error;
        auto log = platform::EventLog::Open(folder / platform::EventLog::kFileName, false, error);
        platform::EventRecord record;
        record.name = "level_start";
        record.params = R"({"level":12,"paid_with":"video"})";
        record.userProperties = R"({"current_level":"12"})";
        const std::vector<platform::EventRecord> one{record};
        for (auto _ : state)
            log->Append(one, error);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_LogEventWrittenOnTheCallingThread)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
