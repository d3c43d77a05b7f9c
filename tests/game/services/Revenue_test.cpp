// Paid impressions: the immediate report, the per-format sums and their threshold report, with
// the thresholds read from remote configuration and the sums kept in the stored settings.
#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "game/core/Helper.h"
#include "game/services/AnalyticsRevenueAds.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <variant>

namespace {

using drift::test::GameHarness;
using namespace std::chrono_literals;

// Feeds paid impressions of chosen size to the revenue reporting and reads back the events, the
// stored sums and the stored report times. An impression is reported at once and added to its
// format's sum; a threshold event then carries the whole sum if it has reached the minimum or a
// new day has begun since the last report, and the sum starts again from zero. The fixture sets
// the clock to a fixed noon and waits for the services, which analytics and remote values depend
// on. The last test checks the day count by itself, without a game.
ImpressionData Impression(double revenue, const char* format = "interstitial") {
    return {"DE", "DesktopNetwork", "unit-1", "end_game_win", revenue, format};
}

class RevenueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Noon leaves exactly twelve hours to the next local midnight, which the day-after test
        // relies on.
        drift::WallClock::Set(Noon());
        ASSERT_TRUE(game.WaitForServices());
    }
    void TearDown() override { drift::WallClock::UseSystem(); }
    static drift::WallClock::time_point Noon() {
        std::tm t{};
        t.tm_year = 2027 - 1900;
        // Months count from 0 in `std::tm`, so 2 is March, while the day of the month counts from
        // 1.
        t.tm_mon = 2;
        t.tm_mday = 10;
        t.tm_hour = 12;
        // A negative value lets `mktime` work out whether daylight saving applies on that date.
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    }
    int Count(const char* name) { return game.fakes().analytics().Count(name); }
    // Reads the "value" parameter of the newest event and gives -1 when it has none. At least one
    // event must have been recorded, and the parameter must hold a double, or `std::get` throws.
    double LastValue() {
        for (const auto& p : game.fakes().analytics().events.back().params)
            if (p.name == "value") return std::get<double>(p.value);
        return -1;
    }

    GameHarness game;
};

TEST_F(RevenueTest, EachImpressionIsReportedAtOnceWithTheEightParametersInOrder) {
    AnalyticsRevenueAds::SendEvent(Impression(0.002), AdFormat::interstitial);
    auto& events = game.fakes().analytics().events;
    ASSERT_EQ(events.size(), 1u) << "below the minimum: no threshold report";
    EXPECT_EQ(events[0].name, "ad_impression_tavrel");
    std::vector<std::string> params;
    for (const auto& p : events[0].params)
        params.push_back(drift::platform::ToString(p));
    // Comparing whole vectors checks the order and the number of parameters as well as their text.
    EXPECT_EQ(params, (std::vector<std::string>{
                          "ad_platform=drift_mediation", "ad_source=DesktopNetwork",
                          "ad_unit_name=unit-1", "currency=USD", "value=0.002",
                          "placement=end_game_win", "country_code=DE", "ad_format=interstitial"}));
    // The sum is kept as a float, so it is compared with a small tolerance.
    EXPECT_NEAR(AnalyticsRevenueAds::GetRevenueCache(AdFormat::interstitial), 0.002, 1e-7);
    EXPECT_FLOAT_EQ(game.settings().GetFloat("revenueAdinterstitial"), 0.002f);
}

TEST_F(RevenueTest, ASumReachingTheMinimumIsReportedOnceAndOnlyThatFormatStartsAgain) {
    AnalyticsRevenueAds::SendEvent(Impression(0.3, "banner"), AdFormat::banner);
    // The sums run 0.3, 0.6, 0.9 and 1.2, and only the last reaches the default minimum. The
    // banner's 0.3 is kept apart and does not bring the crossing forward.
    for (int i = 0; i < 4; ++i)
        AnalyticsRevenueAds::SendEvent(Impression(0.3), AdFormat::interstitial);
    EXPECT_EQ(Count("ad_impression_tavrel"), 5);
    EXPECT_EQ(Count("ad_impression_threshold"), 1) << "crossed once, at the fourth";
    EXPECT_NEAR(AnalyticsRevenueAds::GetRevenueCache(AdFormat::interstitial), 0, 1e-9);
    EXPECT_NEAR(AnalyticsRevenueAds::GetRevenueCache(AdFormat::banner), 0.3, 1e-6);
    // The time of a report is stored per format, so the banner, which has sent no threshold
    // report, has no such key.
    EXPECT_TRUE(game.settings().HasKey("time_login_check_revinterstitial"));
    EXPECT_FALSE(game.settings().HasKey("time_login_check_revbanner"));
    // The threshold event carried the whole sum.
    const auto& events = game.fakes().analytics().events;
    auto threshold = std::find_if(events.begin(), events.end(), [](const auto& e) {
        return e.name == "ad_impression_threshold";
    });
    ASSERT_NE(threshold, events.end());
    // The value is the fifth parameter, as in the immediate event. Only the first nine characters
    // are compared, which leaves out digits added by float rounding.
    EXPECT_EQ(drift::platform::ToString(threshold->params[4]).substr(0, 9), "value=1.2");
}

TEST_F(RevenueTest, ADayAfterTheLastReportAnyImpressionSendsTheSum) {
    // The stored time is noon on 10 March. Twelve hours later it is midnight on 11 March, one
    // whole day after the midnight that began the 10th, though only half a day has really passed.
    AnalyticsRevenueAds::SetTimeLogin(AdFormat::video_rewarded, Helper::NowText());
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "video_reward"), AdFormat::video_rewarded);
    EXPECT_EQ(Count("ad_impression_threshold"), 0) << "the same day";
    drift::WallClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(12h));
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "video_reward"), AdFormat::video_rewarded);
    EXPECT_EQ(Count("ad_impression_threshold"), 1) << "a day after midnight of the last report";
    // The threshold event is sent after the immediate one, so the last event holds the sum 0.01 +
    // 0.01 and not the single 0.01.
    EXPECT_NEAR(LastValue(), 0.02, 1e-6);
}

TEST_F(RevenueTest, TheThresholdsAreRemoteValues) {
    // With a minimum of 0, even a sum of 0.001 reaches it, so neither impression waits for a
    // second one.
    game.fakes().remoteConfig().SetActive("min_value_revenue", "0");
    AnalyticsRevenueAds::SendEvent(Impression(0.001), AdFormat::interstitial);
    AnalyticsRevenueAds::SendEvent(Impression(0.001), AdFormat::interstitial);
    EXPECT_EQ(Count("ad_impression_tavrel"), 2);
    EXPECT_EQ(Count("ad_impression_threshold"), 2) << "every impression sends both";
}

TEST_F(RevenueTest, AStoredTimeThatCannotBeReadSendsTheSumAtOnce) {
    AnalyticsRevenueAds::SetTimeLogin(AdFormat::banner, "yesterday-ish");
    // 0.0001 is far below the minimum, so only the unreadable time can have caused the report.
    AnalyticsRevenueAds::SendEvent(Impression(0.0001, "banner"), AdFormat::banner);
    EXPECT_EQ(Count("ad_impression_threshold"), 1);
}

TEST_F(RevenueTest, TheSumsSurviveARestart) {
    AnalyticsRevenueAds::SendEvent(Impression(0.6), AdFormat::interstitial);
    drift::Settings::ResetMain(); // as a new run opens the stored settings again
    EXPECT_NEAR(AnalyticsRevenueAds::GetRevenueCache(AdFormat::interstitial), 0.6, 1e-6);
    // 0.6 alone stays below the minimum; the report comes only if the first 0.6 was read back,
    // making 1.2.
    AnalyticsRevenueAds::SendEvent(Impression(0.6), AdFormat::interstitial);
    EXPECT_EQ(Count("ad_impression_threshold"), 1);
}

TEST(RevenueDays, CheckConditionDayCountsFromMidnightOfTheStoredDay) {
    drift::WallClock::Set(drift::WallClock::Now());
    const auto now = drift::WallClock::Now();
    struct Case {
        std::string text;
        int maxDays;
        bool due;
    };
    // An empty text means no report has been stored yet and is not due, whereas unreadable text is
    // due. Otherwise the whole days since the stored day's midnight must be at least `maxDays`:
    // yesterday gives 1, enough for 1 but not for 2, and today gives 0, enough for 0.
    for (const Case& c : {Case{"", 1, false}, Case{"not a date", 1, true},
                          Case{Helper::DateTimeToText(now), 1, false},
                          Case{Helper::DateTimeToText(now - 24h), 1, true},
                          Case{Helper::DateTimeToText(now - 24h), 2, false},
                          Case{Helper::DateTimeToText(now), 0, true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnalyticsRevenueAds::CheckConditionDay(c.text, c.maxDays), c.due);
    }
    drift::WallClock::UseSystem();
}

} // namespace
