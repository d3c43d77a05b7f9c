#pragma once
// Whole numbers read back from the desktop services' own JSON files in the data folder (the
// reminders, the remote configuration's cache). A damaged or edited file may hold any number:
// one that is not whole or not within its range throws, so the file is read as damaged rather
// than turned into an overflowing id or time.
#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <string>

namespace drift::platform {

// The last second of the year 9999, the latest time a stored file may name.
inline constexpr long long kLatestStoredSecond = 253'402'300'799;

inline long long StoredWhole(const nlohmann::json& value, long long lo, long long hi,
                             const char* what) {
    // An unsigned number past the signed range reads as negative, so the range refuses it.
    if (!value.is_number_integer()) throw std::runtime_error(std::string(what) + " is not whole");
    const long long v = value.get<long long>();
    if (v < lo || v > hi) throw std::runtime_error(std::string(what) + " is out of range");
    return v;
}

// A time stored as seconds since the epoch.
inline std::chrono::system_clock::time_point StoredTime(const nlohmann::json& value,
                                                        const char* what) {
    return std::chrono::system_clock::time_point(
        std::chrono::seconds(StoredWhole(value, 0, kLatestStoredSecond, what)));
}

} // namespace drift::platform
