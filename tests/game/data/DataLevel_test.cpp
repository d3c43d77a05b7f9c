// The level record's stored JSON form and its log text.
#include "game/data/DataLevel.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(DataLevel, JsonFormHasEveryFieldInOrder) {
    // A default record pins both the order of the fields and their starting values, such as -1 for
    // the two bonus counters.
    EXPECT_EQ(
        DataLevel{}.ToJson(),
        "{\"level\":1,\"levelType\":1,\"levelCountToBonus\":-1,\"bonusStepInterstitialIndex\":-1,"
        "\"bonusLevelIndex\":0,\"displayLevel\":1,\"isKeyCollected\":false,\"maxLevelReached\":1}");

    // Each field gets a value other than its default, so a field lost in writing or in reading
    // would come back as the default and fail the comparison.
    DataLevel r;
    r.level = 42;
    r.levelType = LevelType::NormalLevel;
    r.levelCountToBonus = 3;
    r.bonusStepInterstitialIndex = 2;
    r.bonusLevelIndex = 5;
    r.displayLevel = 140;
    r.isKeyCollected = true;
    r.maxLevelReached = 42;
    auto back = DataLevel::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST(DataLevel, ToStringForLogLines) {
    EXPECT_EQ(
        DataLevel{}.ToString(),
        "level: 1, levelType: Tutorial, levelCountToBonus: -1, bonusStepInterstitialIndex: -1, "
        "bonusLevelIndex: 0, displayLevel: 1, isKeyCollected: False");
    DataLevel r;
    r.levelType = LevelType::Bonus;
    r.isKeyCollected = true;
    // Set to show that the log text leaves this field out: the expected string below has no
    // maxLevelReached, unlike the JSON form.
    r.maxLevelReached = 9;
    EXPECT_EQ(r.ToString(),
              "level: 1, levelType: Bonus, levelCountToBonus: -1, bonusStepInterstitialIndex: -1, "
              "bonusLevelIndex: 0, displayLevel: 1, isKeyCollected: True");
}

TEST(DataLevel, ReadingStoredText) {
    struct Case {
        const char* text;
        bool readable;
        int level;
        int displayLevel;
        bool warns;
    };
    // A bad field costs only that field: the record is still returned, with the default in its
    // place and a warning. Text that is no JSON object, is cut short or is empty gives no record
    // at all.
    for (Case c :
         {Case{"{\"level\":5,\"displayLevel\":6}", true, 5, 6,
               false}, // missing fields keep defaults
          Case{"{\"level\":\"5\",\"displayLevel\":6}", true, 1, 6, true}, // wrong kind: default
          Case{"{\"level\":99999999999}", true, 1, 1, true},              // beyond 32 bits
          Case{"{\"levelType\":7}", true, 1, 1, true}, Case{"[1,2]", false, 0, 0, false},
          Case{"{\"level\":", false, 0, 0, false}, Case{"", false, 0, 0, false}}) {
        SCOPED_TRACE(c.text);
        // Cleared for each row, or the warning of an earlier row would satisfy the check of a
        // later one.
        drift::Log::ClearRecent();
        auto r = DataLevel::FromJson(c.text);
        ASSERT_EQ(r.has_value(), c.readable);
        if (!r) continue;
        EXPECT_EQ(r->level, c.level);
        EXPECT_EQ(r->displayLevel, c.displayLevel);
        // Holds for each readable row, including the one storing 7, which falls back to the
        // default kind.
        EXPECT_EQ(r->levelType, LevelType::Tutorial);
        EXPECT_EQ(drift::Log::Contains(drift::LogLevel::Warning, "Level record field"), c.warns);
    }
}

} // namespace
