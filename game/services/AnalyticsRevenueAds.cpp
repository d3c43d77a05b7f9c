/*
 * Reports paid advert impressions to analytics and keeps a running revenue sum for each advert
 * format in the stored settings. SendEvent passes an impression first to the immediate report,
 * then to the summed one, which adds it to the stored sum and either stores the result or reports
 * it and starts again from zero. Both reports end in the same Log helper, so they carry the same
 * fields and differ in name and value.
 */
#include "game/services/AnalyticsRevenueAds.h"

#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "game/core/GameContext.h"
#include "game/core/Helper.h"
#include "game/services/Analytics.h"
#include "game/services/TavrelRemoteConfig.h"
#include "platform/Services.h"

#include <chrono>
#include <ctime>

namespace {

void Log(const char* name, const ImpressionData& data, double value) {
    GameContext* context = GameContext::Current();
    if (!context || !Analytics::HasConsent()) return;
    context->services.analytics->LogEvent(
        name, {{"ad_platform", std::string(AnalyticsRevenueAds::kAdPlatform)},
               {"ad_source", data.NetworkName},
               {"ad_unit_name", data.AdUnitIdentifier},
               {"currency", std::string("USD")},
               {"value", value},
               {"placement", data.Placement},
               {"country_code", data.CountryCode},
               {"ad_format", data.AdFormat}});
}

// The enum's name is part of the stored key ("revenueAdbanner" for banner), so renaming an entry
// in EnumNamesOf cuts that format off from its saved sum. TimeKey depends on it the same way.
std::string RevenueKey(AdFormat type) {
    return "revenueAd" + std::string(drift::EnumName(type));
}
std::string TimeKey(AdFormat type) {
    return "time_login_check_rev" + std::string(drift::EnumName(type));
}

} // namespace

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type) {
    SendEventRealtime(data);
    SendEventThreshold(data, type);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data) {
    Log("ad_impression_tavrel", data, data.Revenue);
}

void AnalyticsRevenueAds::SendEventThreshold(const ImpressionData& data, AdFormat type) {
    // With a minimum of 1.0 and no day due, a stored 0.5 plus 0.25 gives 0.75, which is only
    // stored; a further 0.5 makes 1.25, which is reported whole.
    const double sum = GetRevenueCache(type) + data.Revenue;
    const bool dayDue = CheckConditionDay(
        GetTimeLogin(type), TavrelRemoteConfig::GetIntConfig("config_max_day_send_revenue", 1));
    const double min = TavrelRemoteConfig::GetFloatConfig("min_value_revenue", 1.0f);
    if (!dayDue && sum < min) {
        SetRevenueCache(type, sum);
        return;
    }
    Log("ad_impression_threshold", data, sum);
    SetRevenueCache(type, 0);
    SetTimeLogin(type, Helper::NowText());
}

double AnalyticsRevenueAds::GetRevenueCache(AdFormat type) {
    return static_cast<double>(drift::Settings::Main().GetFloat(RevenueKey(type), 0.0f));
}

void AnalyticsRevenueAds::SetRevenueCache(AdFormat type, double value) {
    drift::Settings::Main().SetFloat(RevenueKey(type), static_cast<float>(value));
}

std::string AnalyticsRevenueAds::GetTimeLogin(AdFormat type) {
    drift::Settings& settings = drift::Settings::Main();
    const std::string key = TimeKey(type);
    return settings.HasKey(key) ? settings.GetString(key) : Helper::NowText();
}

void AnalyticsRevenueAds::SetTimeLogin(AdFormat type, const std::string& value) {
    drift::Settings::Main().SetString(TimeKey(type), value);
}

bool AnalyticsRevenueAds::CheckConditionDay(const std::string& stringTimeCheck, int maxDays) {
    if (stringTimeCheck.empty()) return false;
    const auto stored = Helper::ParseDateTime(stringTimeCheck);
    // Unreadable text counts as due; SendEventThreshold then stores the current time over it.
    if (!stored) return true;
    // Midnight of the stored local date.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(*stored);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // The flag copied from the stored moment may not hold at midnight on a day when the clocks
    // change; -1 lets mktime work it out.
    local.tm_isdst = -1;
    const auto midnight = std::chrono::system_clock::from_time_t(std::mktime(&local));
    // Counted from midnight, a report stored at 23:00 with maxDays 1 is due again an hour later,
    // at 0:00.
    const std::chrono::duration<double, std::ratio<86400>> days =
        drift::WallClock::Now() - midnight;
    return days.count() >= maxDays;
}
