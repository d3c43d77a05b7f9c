#pragma once
// The local event log of the desktop's analytics: one SQLite table in the data folder, one row
// per event with its time, session, installation, name, parameters and the user properties in
// force (both as JSON objects), and whether the collector has acknowledged it. The log is the
// upload queue: rows are marked sent only after the collector said so, so nothing is lost when
// the game is killed mid-upload. drift-events reads the same file.
//
// Not thread-safe: one thread uses one EventLog (the analytics worker, or a tool).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace drift::platform {

enum class UploadState { Unsent = 0, Sent = 1, Rejected = 2 };

struct EventRecord {
    std::int64_t id = 0;     // order of logging; given by the log
    std::int64_t timeMs = 0; // milliseconds since the epoch
    std::string session;
    std::string install;
    std::string name;
    std::string params = "{}";         // JSON object
    std::string userProperties = "{}"; // JSON object
    UploadState state = UploadState::Unsent;
};

class EventLog {
public:
    static constexpr const char* kFileName = "analytics.db";

    // Opens (creating it and its table when writable) the log; none, with the reason in
    // `error`, when it cannot be opened or is not an event log.
    static std::unique_ptr<EventLog> Open(const std::filesystem::path& file, bool readOnly,
                                          std::string& error);
    // Opens the log for writing. A file that reads as damaged twice (not a database, corrupt, a
    // foreign schema) is kept aside as "<name>.corrupt-<n>" with its journal, and a fresh log
    // started, so one damaged file does not cost the events of every later run; `keptAs` names
    // the copy. Any other failure (the disk, the permissions) leaves the file alone.
    static std::unique_ptr<EventLog> OpenOrReplace(const std::filesystem::path& file,
                                                   std::string& error,
                                                   std::filesystem::path& keptAs);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The installation's id, made once and kept in the log.
    const std::string& installId() const { return installId_; }

    // In one transaction; false (with the log's reason) when it failed and nothing was added.
    bool Append(const std::vector<EventRecord>& records, std::string& error);
    // The oldest unsent rows, at most `limit`.
    std::vector<EventRecord> Unsent(int limit);
    // Marks the unsent rows from `firstId` to `lastId` (inclusive).
    bool Mark(std::int64_t firstId, std::int64_t lastId, UploadState state);
    // Every row, oldest first.
    std::vector<EventRecord> All();
    std::int64_t Count();
    // Drops the oldest rows past `maxRows`, sent ones first; returns how many unsent ones went.
    std::int64_t Trim(std::int64_t maxRows);

private:
    explicit EventLog(sqlite3* db) : db_(db) {}
    // As Open; `damaged` tells a file that is not a sound event log from one that could not be
    // reached.
    static std::unique_ptr<EventLog> Open(const std::filesystem::path& file, bool readOnly,
                                          std::string& error, bool& damaged);
    std::vector<EventRecord> Select(const char* sql, int limit);
    sqlite3* db_;
    std::string installId_;
};

// A random id of 32 hexadecimal digits (installations, sessions).
std::string RandomHexId();

} // namespace drift::platform
