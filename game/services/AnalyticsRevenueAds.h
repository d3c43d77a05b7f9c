#pragma once
// Where every paid advert impression goes: the mediation controller hands each one over with
// its format. The impression's revenue is in US dollars, at the full precision the advert SDK
// reports (fractions of a cent).
//
// This build sends the immediate report, "ad_impression_tavrel" with its eight parameters. The
// per-format sums and their threshold report are not part of this build yet.
#include "engine/core/EnumNames.h"

#include <string>

// The format of a paid impression, as revenue reporting names it.
enum class AdFormat { interstitial = 0, video_rewarded = 1, banner = 2 };
constexpr auto EnumNamesOf(AdFormat) {
    return drift::EnumNameTable<AdFormat>({{AdFormat::interstitial, "interstitial"},
                                           {AdFormat::video_rewarded, "video_rewarded"},
                                           {AdFormat::banner, "banner"}});
}

struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0; // US dollars
    std::string AdFormat; // "interstitial", "video_reward" or "banner"
};

class AnalyticsRevenueAds {
public:
    // The name of the mediation platform in revenue events.
    static constexpr const char* kAdPlatform = "drift_mediation";

    static void SendEvent(const ImpressionData& data, AdFormat type);
};
