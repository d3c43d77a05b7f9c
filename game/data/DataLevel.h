#pragma once
// The level record: which level is current, the number shown to the player and the highest
// level reached. Stored as one JSON text by PlayerDataManager.
#include "game/core/Types.h"

#include <optional>
#include <string>
#include <string_view>

struct DataLevel {
    int level = 1; // the build index of the level scene to load
    LevelType levelType = LevelType::Tutorial;
    int levelCountToBonus = -1;
    int bonusStepInterstitialIndex = -1;
    int bonusLevelIndex = 0;
    int displayLevel = 1;
    bool isKeyCollected = false;
    int maxLevelReached = 1;

    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
    LevelType GetLevelType() const { return levelType; }
    void SetLevelType(LevelType value) { levelType = value; }
    int LevelCountToBonus() const { return levelCountToBonus; }
    void SetLevelCountToBonus(int value) { levelCountToBonus = value; }
    int BonusStepInterstitialIndex() const { return bonusStepInterstitialIndex; }
    void SetBonusStepInterstitialIndex(int value) { bonusStepInterstitialIndex = value; }
    int BonusLevelIndex() const { return bonusLevelIndex; }
    void SetBonusLevelIndex(int value) { bonusLevelIndex = value; }
    int DisplayLevel() const { return displayLevel; }
    void SetDisplayLevel(int value) { displayLevel = value; }
    bool IsKeyCollected() const { return isKeyCollected; }
    void SetIsKeyCollected(bool value) { isKeyCollected = value; }
    int MaxLevelReached() const { return maxLevelReached; }
    void SetMaxLevelReached(int value) { maxLevelReached = value; }

    // All eight fields, in declaration order, e.g.
    // {"level":1,"levelType":1,...,"isKeyCollected":false,"maxLevelReached":1}
    std::string ToJson() const;
    static constexpr std::size_t kMaxJsonBytes = 4096;
    // Nothing when the text is not a JSON object (or longer than kMaxJsonBytes). A field that is
    // missing or of the wrong kind keeps its default, with a warning for the wrong kind.
    static std::optional<DataLevel> FromJson(std::string_view json);

    // "level: 1, levelType: Tutorial, ..., isKeyCollected: False" for log lines.
    std::string ToString() const;

    bool operator==(const DataLevel&) const = default;
};
