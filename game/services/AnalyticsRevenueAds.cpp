#include "game/services/AnalyticsRevenueAds.h"

#include "game/core/GameContext.h"
#include "platform/Services.h"

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat /*type*/) {
    GameContext* context = GameContext::Current();
    if (!context) return;
    context->services.analytics->LogEvent("ad_impression_tavrel",
                                          {{"ad_platform", std::string(kAdPlatform)},
                                           {"ad_source", data.NetworkName},
                                           {"ad_unit_name", data.AdUnitIdentifier},
                                           {"currency", std::string("USD")},
                                           {"value", data.Revenue},
                                           {"placement", data.Placement},
                                           {"country_code", data.CountryCode},
                                           {"ad_format", data.AdFormat}});
}
