#pragma once
// The remote configuration service: in-app defaults, a fetch with a cache expiration, the
// information about the last fetch, activation of fetched values, and reads of the active
// values. Completions run on the main thread at the mailbox's delivery (MainThread.h).
#include "engine/core/Callback.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drift::platform {

class MainThread;

enum class TaskOutcome { Completed, Failed, Cancelled };
using TaskDone = Callback<void(TaskOutcome)>;

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason failureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults, TaskDone done) = 0;
    // Values fetched less than `cacheExpiration` ago are not fetched again.
    virtual void Fetch(std::chrono::seconds cacheExpiration, TaskDone done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the last fetched values the active ones.
    virtual void Activate(TaskDone done) = 0;
    // The keys of the active values, defaults included.
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    // The value read as a boolean the way the service reads one; none for an absent key or a
    // text that is no boolean.
    virtual std::optional<bool> GetBool(const std::string& key) const = 0;
};

// What implementations that keep their active values in memory share: the reads, and
// completions handed to the main thread.
class InMemoryRemoteConfig : public IRemoteConfig {
public:
    explicit InMemoryRemoteConfig(MainThread& mainThread) : mainThread_(mainThread) {}
    std::vector<std::string> Keys() const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::optional<bool> GetBool(const std::string& key) const override;

protected:
    void Finish(TaskDone done, TaskOutcome outcome);
    std::map<std::string, std::string> active_;

private:
    MainThread& mainThread_;
};

// The values of a configuration server's answer: a JSON object of keys and texts, numbers or
// booleans (numbers and booleans kept as their JSON text). Limits keep a hostile answer small:
// at most kMaxRemoteKeys keys of at most 128 bytes, texts of at most 4096 bytes, no control
// character in a key. A value that is null, an object or a list is left out, so it reads as the
// call site's default. Anything but an object, or JSON that does not parse, gives none and the
// reason in `error`.
inline constexpr std::size_t kMaxRemoteKeys = 256;
std::optional<std::map<std::string, std::string>> ParseRemoteValues(std::string_view body,
                                                                    std::string& error);

// The service's boolean reading: "1", "true", "t", "yes", "y", "on" and "0", "false", "f",
// "no", "n", "off", "" in any case; anything else is none.
std::optional<bool> ParseRemoteBool(const std::string& text);

} // namespace drift::platform
