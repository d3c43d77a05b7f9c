/*
 * Converts the level record to JSON text and back, and to a line for the logs. Reading starts from
 * a default record and overwrites the fields that hold usable values, so one bad field does not
 * cost the player the others. Text that is no JSON object yields no record.
 */
#include "game/data/DataLevel.h"

#include "engine/core/Log.h"
#include "game/data/JsonSource.h"

#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Leaves the field untouched when the key is absent or its value unusable, so the caller must put
// the fallback into it beforehand.
void ReadInt(const Json& object, const char* key, int& field) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_number_integer()) {
        const auto value = it->get<long long>();
        // Tested in the wider type before narrowing: 3000000000 ends in the warning instead of
        // wrapping to a negative int. A fraction such as 1.0 is no JSON integer and ends there
        // too.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            field = static_cast<int>(value);
            return;
        }
    }
    drift::Log::Warn("Level record field \"{}\" holds {}; using {}", key, it->dump(), field);
}

} // namespace

std::string DataLevel::ToJson() const {
    Json json;
    json["level"] = level;
    // Stored as the enum's number, which is why those numbers are fixed.
    json["levelType"] = static_cast<int>(levelType);
    json["levelCountToBonus"] = levelCountToBonus;
    json["bonusStepInterstitialIndex"] = bonusStepInterstitialIndex;
    json["bonusLevelIndex"] = bonusLevelIndex;
    json["displayLevel"] = displayLevel;
    json["isKeyCollected"] = isKeyCollected;
    json["maxLevelReached"] = maxLevelReached;
    return json.dump();
}

std::optional<DataLevel> DataLevel::FromJson(std::string_view text) {
    // A record is about 200 bytes; a stored text far beyond that is not one.
    if (text.size() > kMaxJsonBytes) return std::nullopt;
    Json json;
    // A true result from ParseJson means the text did not parse.
    if (ParseJson(text, json) || !json.is_object()) return std::nullopt;

    DataLevel record;
    ReadInt(json, "level", record.level);
    // Preset to the default, so a missing or non-integer field passes the range check below
    // without a second warning. A stored 5 fails it and leaves Tutorial.
    int type = static_cast<int>(record.levelType);
    ReadInt(json, "levelType", type);
    if (type >= static_cast<int>(LevelType::Bonus) &&
        type <= static_cast<int>(LevelType::NormalLevel))
        record.levelType = static_cast<LevelType>(type);
    else
        drift::Log::Warn("Level record field \"levelType\" holds {}; using {}", type,
                         static_cast<int>(record.levelType));
    ReadInt(json, "levelCountToBonus", record.levelCountToBonus);
    ReadInt(json, "bonusStepInterstitialIndex", record.bonusStepInterstitialIndex);
    ReadInt(json, "bonusLevelIndex", record.bonusLevelIndex);
    ReadInt(json, "displayLevel", record.displayLevel);
    if (auto it = json.find("isKeyCollected"); it != json.end()) {
        if (it->is_boolean())
            record.isKeyCollected = it->get<bool>();
        else
            drift::Log::Warn("Level record field \"isKeyCollected\" holds {}; using false",
                             it->dump());
    }
    ReadInt(json, "maxLevelReached", record.maxLevelReached);
    return record;
}

std::string DataLevel::ToString() const {
    return fmt::format("{}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}", "level", level,
                       "levelType", drift::EnumName(levelType), "levelCountToBonus",
                       levelCountToBonus, "bonusStepInterstitialIndex", bonusStepInterstitialIndex,
                       "bonusLevelIndex", bonusLevelIndex, "displayLevel", displayLevel,
                       "isKeyCollected", isKeyCollected ? "True" : "False");
}
