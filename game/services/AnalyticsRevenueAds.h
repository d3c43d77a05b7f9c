#pragma once
// Where every paid advert impression goes: the mediation controller hands each one over with
// its format (revenue in US dollars, at the full precision the advert SDK reports). Each impression
// is reported at once ("ad_impression_tavrel"); its revenue is also summed per format on the device
// and the sum reported ("ad_impression_threshold") once it reaches "min_value_revenue" or once
// "config_max_day_send_revenue" days have passed since the format's last such report. Both
// thresholds are remote values; the sums and the times of the last reports are stored settings, so
// they carry across runs.
//
// These events go to the analytics service whether or not the game's readiness flag is set (the
// service drops what it does not collect yet), but only with the player's consent.
#include "engine/core/EnumNames.h"

#include <string>

// The format of a paid impression, as revenue reporting names it (and its stored keys end).
enum class AdFormat { interstitial = 0, video_rewarded = 1, banner = 2 };
constexpr auto EnumNamesOf(AdFormat) {
    return drift::EnumNameTable<AdFormat>({{AdFormat::interstitial, "interstitial"},
                                           {AdFormat::video_rewarded, "video_rewarded"},
                                           {AdFormat::banner, "banner"}});
}

struct ImpressionData {
    std::string CountryCode{};
    std::string NetworkName{};
    std::string AdUnitIdentifier{};
    std::string Placement{};
    double Revenue = 0;     // US dollars
    std::string AdFormat{}; // "interstitial", "video_reward" or "banner"
};

class AnalyticsRevenueAds {
public:
    // The name of the mediation platform in revenue events.
    static constexpr const char* kAdPlatform = "drift_mediation";

    static void SendEvent(const ImpressionData& data, AdFormat type);

    static void SendEventRealtime(const ImpressionData& data);
    static void SendEventThreshold(const ImpressionData& data, AdFormat type);
    static double GetRevenueCache(AdFormat type);
    static void SetRevenueCache(AdFormat type, double value);
    // The stored time of the format's last threshold report, or now when none is stored.
    static std::string GetTimeLogin(AdFormat type);
    static void SetTimeLogin(AdFormat type, const std::string& value);
    // False for an empty text; true for one that cannot be read, or when at least maxDays days
    // (fractions count) have passed since midnight of the day it names.
    static bool CheckConditionDay(const std::string& stringTimeCheck, int maxDays);
};
