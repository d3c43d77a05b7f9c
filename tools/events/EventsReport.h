#pragma once
// The commands of drift-events, kept in a library so tests can run them: per level, how many
// plays started, were won, lost and reset, how many hints and skips were bought, and the share
// of players (installations) who reached it, from analytics event logs: a player's analytics.db,
// or the OTLP JSON lines an OpenTelemetry Collector's file exporter wrote from the uploads.
#include "platform/analytics/EventLog.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace drift::events_tool {

struct LevelRow {
    int level = 0;
    int starts = 0, wins = 0, losses = 0, resets = 0, hints = 0, skips = 0;
    int players = 0; // installations that started (or ended) this level
    // (losses + resets) / starts: the game counts both as a failure in the level.
    double failureRate() const;
};

struct Report {
    int players = 0;
    long long events = 0;
    std::vector<LevelRow> levels; // by level, every level from 1 to the highest seen
    double reachedShare(const LevelRow& row) const;
};

Report BuildReport(const std::vector<platform::EventRecord>& events);
void PrintReport(const Report& report, std::ostream& out);
// The funnel (share of players reaching each level) above the failure rate per level, as a
// PNG. False with the reason when it could not be drawn or written.
bool PlotReport(const Report& report, const std::filesystem::path& png, std::string& error);

// The command line: drift-events LOG... [--plot FILE.png]; a LOG is an SQLite event log or a
// file of OTLP JSON lines. 0 on success.
int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace drift::events_tool
