// Time texts and the new-day test against a set wall clock.
#include "game/core/Helper.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Checks how the helper turns pairs of numbers into short time texts, and how it compares stored
// date texts with the current time. The second half runs on a wall clock that the fixture sets by
// hand, so every result is fixed. Stored text that cannot be read counts as a new day, but yields
// no elapsed time.
TEST(Helper, TimeTexts) {
    struct Case {
        int a, b;
        bool special;
        const char* time;
        const char* ignoreSecond;
    };
    // With the special flag, the pair reads as minutes and seconds in one format and as hours and
    // minutes in the other. The first number is not wrapped: 125 stays 125.
    for (Case c : {Case{5, 9, false, "05:09", "05:09"}, Case{12, 30, true, "12M 30S", "12H 30M"},
                   Case{0, 0, false, "00:00", "00:00"}, Case{2, 5, true, "02M 05S", "02H 05M"},
                   Case{125, 10, false, "125:10", "125:10"}}) {
        EXPECT_EQ(Helper::FormatTime(c.a, c.b, c.special), c.time);
        EXPECT_EQ(Helper::FormatTimeIgnoreSecond(c.a, c.b, c.special), c.ignoreSecond);
    }
}

class NewDay : public ::testing::Test {
protected:
    // The clock setting is static, so without this the set time would leak into later tests.
    void TearDown() override { drift::WallClock::UseSystem(); }
    // The parse result is dereferenced unchecked, so the text must be a valid date.
    void SetNow(const char* text) { drift::WallClock::Set(*Helper::ParseDateTime(text)); }
};

TEST_F(NewDay, CountsCalendarDaysFromMidnight) {
    struct Case {
        const char* now;
        const char* stored;
        bool newDay;
    };
    // Only the calendar date counts: six seconds across midnight make a new day, while almost 24
    // hours within one date do not.
    for (Case c :
         {Case{"2026-03-10 00:00:05", "2026-03-09 23:59:59", true},
          Case{"2026-03-10 00:00:05", "2026-03-10 00:00:01", false},
          Case{"2026-03-10 23:59:00", "2026-03-10 00:00:00", false},
          Case{"2026-03-10 08:00:00", "2026-03-09 09:00:00", true}, // under 24 h, yet a new day
          Case{"2026-01-01 00:00:00", "2025-12-31 12:00:00", true},
          Case{"2026-03-10 08:00:00", "2026-03-11 09:00:00", false}, // clock set back
          Case{"2026-03-10 08:00:00", "", true}, Case{"2026-03-10 08:00:00", "yesterday", true},
          Case{"2026-03-10 08:00:00", "2026-02-30 10:00:00", true}}) {
        SCOPED_TRACE(std::string(c.now) + " / " + c.stored);
        SetNow(c.now);
        EXPECT_EQ(Helper::CheckNewDay(c.stored, false), c.newDay);
        EXPECT_EQ(Helper::CheckNewDay(c.stored, true), c.newDay);
    }
}

TEST_F(NewDay, StoredTimesReadBackAndBadOnesWarn) {
    SetNow("2026-07-04 13:14:15");
    EXPECT_EQ(Helper::NowText(), "2026-07-04 13:14:15");
    drift::WallClock::Advance(std::chrono::seconds(90));
    EXPECT_EQ(Helper::SecondsSince("2026-07-04 13:14:15"), 90);
    // Emptied first, so the warning found below can only come from the call that follows.
    drift::Log::ClearRecent();
    EXPECT_FALSE(Helper::SecondsSince("13:14 4/7/2026"));
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "Unreadable stored time"));
    EXPECT_FALSE(Helper::SecondsSince(""));
}

} // namespace
