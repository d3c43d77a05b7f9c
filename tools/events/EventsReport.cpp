/*
 * Turns analytics event logs into a table with one row per level. Run tells an SQLite log from
 * OTLP JSON lines by the file's first bytes and appends the records of both kinds to one vector,
 * so an installation found in several logs is still one player. BuildReport then makes a single
 * pass over that vector, taking a level number from each event's name or parameters and counting
 * it, and PrintReport writes the result. The optional chart is drawn last, from the same Report.
 */
#include "tools/events/EventsReport.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace drift::events_tool {

namespace {

constexpr int kMaxLevel = 100'000; // a level number past this is noise, not a level

// The level of "level_win_007", or of an event whose "level" parameter names it.
std::optional<int> LevelOf(const platform::EventRecord& e, const std::string& prefix) {
    // With a prefix the number comes from the name alone and the parameters are not looked at.
    // "level_win_007" leaves the digits "007", which give 7.
    if (!prefix.empty()) {
        if (e.name.rfind(prefix, 0) != 0) return std::nullopt;
        const std::string digits = e.name.substr(prefix.size());
        // Six digits at most keep std::stoi from overflowing, and the digit test keeps out signs,
        // blanks and names with a further suffix. The result can still be 0 or up to 999999, so
        // the caller has to check the range, as count in BuildReport does.
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoi(digits);
    }
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object and so ends as no level.
    const nlohmann::json params = nlohmann::json::parse(e.params, nullptr, false);
    if (!params.is_object() || !params.contains("level") || !params["level"].is_number_integer())
        return std::nullopt;
    // Read at full width first, so that the range is checked before the value is narrowed to int.
    const long long level = params["level"].get<long long>();
    if (level < 1 || level > kMaxLevel) return std::nullopt;
    return static_cast<int>(level);
}

// The value of an OTLP AnyValue as the event log keeps parameters.
nlohmann::json FromAnyValue(const nlohmann::json& v) {
    // A value with none of the four fields handled here, such as an array or a missing value,
    // becomes null.
    if (v.contains("stringValue")) return v["stringValue"];
    if (v.contains("intValue")) {
        const auto& i = v["intValue"];
        if (i.is_number_integer()) return i;
        // OTLP's JSON form writes 64-bit integers as strings, so {"intValue":"7"} has to become
        // the number 7 for LevelOf to accept it as a level. The whole text must be used up: "7x"
        // gives null, as does a number too large for long long.
        if (i.is_string()) {
            long long n = 0;
            const std::string text = i.get<std::string>();
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size()) return n;
        }
        return nullptr;
    }
    if (v.contains("doubleValue")) return v["doubleValue"];
    if (v.contains("boolValue")) return v["boolValue"];
    return nullptr;
}

// What an OpenTelemetry Collector's file exporter writes: one ExportLogsServiceRequest in JSON
// per line. A record seen twice (a batch sent again after a restart) counts once.
bool ReadOtlpLines(const std::filesystem::path& file, std::vector<platform::EventRecord>& out,
                   std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // The set lives for one call, so repeats are recognised within one file.
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are passed over but still counted, which keeps the number in the error
        // message equal to the line in the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        // Stops at the first bad line. Records of earlier lines are already in out by then, so a
        // caller that gets false should not use them as the whole file.
        if (!request.is_object()) {
            error = "line " + std::to_string(number) + " is not JSON";
            return false;
        }
        for (const auto& resource : request.value("resourceLogs", nlohmann::json::array())) {
            // The installation is named once on the resource and copied into each record below it.
            // It stays empty when the attribute is absent or is not a string.
            std::string install;
            for (const auto& kv : resource["resource"].value("attributes", nlohmann::json::array()))
                if (kv.value("key", "") == "service.instance.id")
                    install = FromAnyValue(kv["value"]).is_string()
                                  ? FromAnyValue(kv["value"]).get<std::string>()
                                  : "";
            for (const auto& scope : resource.value("scopeLogs", nlohmann::json::array()))
                for (const auto& record : scope.value("logRecords", nlohmann::json::array())) {
                    platform::EventRecord e;
                    e.install = install;
                    nlohmann::json params = nlohmann::json::object();
                    std::string uid;
                    // Three known string attributes fill fields of their own and every other named
                    // one goes into params, a "level" attribute among them. One of the three with
                    // a value that is not a string also ends up in params.
                    for (const auto& kv : record.value("attributes", nlohmann::json::array())) {
                        const std::string key = kv.value("key", "");
                        const nlohmann::json value =
                            FromAnyValue(kv.value("value", nlohmann::json()));
                        if (key == "event.name" && value.is_string())
                            e.name = value.get<std::string>();
                        else if (key == "session.id" && value.is_string())
                            e.session = value.get<std::string>();
                        else if (key == "log.record.uid" && value.is_string())
                            uid = value.get<std::string>();
                        else if (!key.empty())
                            params[key] = value;
                    }
                    // A record without a uid cannot be recognised as a repeat, so it is kept each
                    // time.
                    if (!uid.empty() && !seen.insert(uid).second) continue;
                    e.params = params.dump();
                    out.push_back(std::move(e));
                }
        }
    }
    return true;
}

// The header of an SQLite file is 16 bytes: the 15 characters compared here and a closing zero
// byte. A file that is shorter or cannot be opened gives false, so Run hands it to ReadOtlpLines,
// which reports the one that cannot be read.
bool IsSqlite(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[16] = {};
    in.read(magic, sizeof magic);
    return in.gcount() == 16 && std::string(magic, 15) == "SQLite format 3";
}

} // namespace

// Can exceed 1, since one start may be followed by several failures: 4 starts, 3 losses and 2
// resets give 1.25. A level with no starts gives 0 rather than a division by zero.
double LevelRow::failureRate() const {
    return starts > 0 ? static_cast<double>(losses + resets) / starts : 0.0;
}

double Report::reachedShare(const LevelRow& row) const {
    return players > 0 ? static_cast<double>(row.players) / players : 0.0;
}

Report BuildReport(const std::vector<platform::EventRecord>& events) {
    Report report;
    std::map<int, LevelRow> rows;
    std::map<int, std::set<std::string>> reached;
    std::set<std::string> players;
    for (const platform::EventRecord& e : events) {
        ++report.events;
        // Inserted before the event's kind is known, so installations with no level events still
        // count in the total that reachedShare divides by. Records with an empty install together
        // count as one player.
        players.insert(e.install);
        // Adds one to the given counter and marks the installation as having reached the level.
        // The range check comes before rows is indexed, because indexing would create a row for a
        // bad number. Returns whether the event was counted.
        auto count = [&](int LevelRow::*field, std::optional<int> level) {
            if (!level || *level < 1 || *level > kMaxLevel) return false;
            LevelRow& row = rows[*level];
            row.level = *level;
            ++(row.*field);
            reached[*level].insert(e.install);
            return true;
        };
        // The four exact names carry their level in the parameters, while wins and losses carry it
        // in the name. The loss prefix is tried only when the event did not count as a win, and an
        // event matching nothing adds only to the totals.
        if (e.name == "level_start")
            count(&LevelRow::starts, LevelOf(e, ""));
        else if (e.name == "level_reset")
            count(&LevelRow::resets, LevelOf(e, ""));
        else if (e.name == "level_hint")
            count(&LevelRow::hints, LevelOf(e, ""));
        else if (e.name == "level_skip")
            count(&LevelRow::skips, LevelOf(e, ""));
        else if (!count(&LevelRow::wins, LevelOf(e, "level_win_")))
            count(&LevelRow::losses, LevelOf(e, "level_lose_"));
    }
    report.players = static_cast<int>(players.size());
    const int highest = rows.empty() ? 0 : rows.rbegin()->first;
    // Fills the gaps so that the levels run from 1 without holes: events on levels 1 and 3 alone
    // still give a row of zeros for level 2.
    for (int level = 1; level <= highest; ++level) {
        LevelRow row = rows.count(level) ? rows[level] : LevelRow{};
        row.level = level;
        row.players = static_cast<int>(reached[level].size());
        report.levels.push_back(row);
    }
    return report;
}

void PrintReport(const Report& report, std::ostream& out) {
    out << fmt::format("{} player{}, {} events\n", report.players, report.players == 1 ? "" : "s",
                       report.events);
    out << fmt::format("{:>5} {:>7} {:>6} {:>6} {:>6} {:>6} {:>6} {:>8} {:>8}\n", "level", "starts",
                       "wins", "losses", "resets", "hints", "skips", "reached", "failure");
    // The shares are fractions and become percentages here. Their number is one column narrower
    // than the heading, which leaves room for the percent sign.
    for (const LevelRow& row : report.levels)
        out << fmt::format("{:>5} {:>7} {:>6} {:>6} {:>6} {:>6} {:>6} {:>7.1f}% {:>7.1f}%\n",
                           row.level, row.starts, row.wins, row.losses, row.resets, row.hints,
                           row.skips, 100.0 * report.reachedShare(row), 100.0 * row.failureRate());
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"drift-events: per-level starts, wins, losses, resets, hints and skips, and the "
                 "share of players reaching each level, from analytics event logs"};
    std::vector<std::string> logs;
    std::string plot;
    cli.add_option("logs", logs,
                   "Event logs: analytics.db of a data folder, or the JSON lines an OpenTelemetry "
                   "Collector's file exporter wrote")
        ->required();
    cli.add_option("--plot", plot, "Also draw the level funnel and the failure rate as a PNG");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 raises --help as a parse error too. exit prints the help to out or the message to
        // err and returns the matching exit code.
        return cli.exit(e, out, err);
    }
    std::vector<platform::EventRecord> events;
    for (const std::string& file : logs) {
        std::string error;
        // The first log that fails ends the run before anything is printed, so a report covers all
        // the logs named or does not appear.
        if (!IsSqlite(file)) {
            if (!ReadOtlpLines(file, events, error)) {
                err << file << ": " << error << "\n";
                return 1;
            }
            continue;
        }
        auto log = platform::EventLog::Open(file, true, error);
        if (!log) {
            err << file << ": " << error << "\n";
            return 1;
        }
        std::vector<platform::EventRecord> some = log->All();
        events.insert(events.end(), std::make_move_iterator(some.begin()),
                      std::make_move_iterator(some.end()));
    }
    const Report report = BuildReport(events);
    PrintReport(report, out);
    // The table is already out at this point, so a chart that fails changes the exit code but not
    // the printed report.
    if (!plot.empty()) {
        std::string error;
        if (!PlotReport(report, plot, error)) {
            err << plot << ": " << error << "\n";
            return 1;
        }
        out << "chart written to " << plot << "\n";
    }
    return 0;
}

} // namespace drift::events_tool
