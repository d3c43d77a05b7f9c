/*
 * Brings analytics and the remote configuration up once at launch. Start calls InitData, which
 * asks for the dependency check; the answer lands in checkState, which the WaitForCheck routine
 * polls until it can run InitializeServices or has to give up. The player's level is read at that
 * moment, from whichever object holds it.
 */
#include "game/services/GameService.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/TavrelRemoteConfig.h"
#include "platform/Services.h"

#include <ctime>
#include <exception>

std::string GameService::LastLoginDay(drift::WallClock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_yday counts from 0, so 1 January gives "1" and 31 December "365", or "366" in a leap
    // year.
    return std::to_string(local.tm_yday + 1);
}

void GameService::Start() {
    if (isDestroy) return;
    InitData();
}

void GameService::InitData() {
    // Set before the request goes out, so a second call can neither ask twice nor start a second
    // waiting routine.
    if (dataInitialised_) return;
    dataInitialised_ = true;
    GameContext* context = GameContext::Current();
    if (!context) {
        checkState = ServicesCheck::Error;
        drift::Log::Error("Game services: no outside services installed; analytics stays off");
        return;
    }
    try {
        context->services.gameServices->CheckAndFixDependencies(
            {*this, [this](drift::platform::DependencyStatus status) {
                 // Only the state: everything else happens in the routine, on its frame.
                 if (status == drift::platform::DependencyStatus::Available) {
                     checkState = ServicesCheck::Done;
                 } else {
                     checkState = ServicesCheck::Error;
                     drift::Log::Error("Could not resolve all analytics dependencies: {}",
                                       drift::EnumName(status));
                 }
             }});
    } catch (const std::exception& e) {
        // After a throw no answer can be counted on; without Error here, WaitForCheck would look
        // at Verifying every frame for the rest of the run.
        checkState = ServicesCheck::Error;
        drift::Log::Error("The analytics dependency check could not start: {}", e.what());
    }
    StartRoutine(WaitForCheck());
}

drift::Routine GameService::WaitForCheck() {
    while (checkState == ServicesCheck::Verifying)
        co_await drift::NextFrame();
    if (checkState == ServicesCheck::Done) InitializeServices();
}

void GameService::InitializeServices() {
    GameContext* context = GameContext::Current();
    if (!context) return;
    drift::platform::IAnalytics& analytics = *context->services.analytics;
    try {
        // Raised before the steps below; the catch lowers it again, so a failure halfway leaves
        // the game's events switched off.
        AnalyticsInitialized = true;
        TavrelRemoteConfig::InitRemoteValues();
        TavrelRemoteConfig::FetchData();
        analytics.SetCollectionEnabled(true);
        // Level 1 stands when neither the game manager nor the player data is found.
        int level = 1;
        if (GameManager* gm = GameManager::Instance)
            level = gm->dataLevel.level;
        else if (auto* data = drift::FindObjectOfType<PlayerDataManager>(true))
            level = data->GetDataLevel().level;
        // Set on the service itself: a user property is only carried by later events, which
        // pass the player's consent on their own way.
        analytics.SetUserProperty("last_login", LastLoginDay(drift::WallClock::Now()));
        analytics.SetUserProperty("app_version", kAppVersion);
        analytics.SetUserProperty("current_level", std::to_string(level));
        analytics.SetSessionTimeout(kSessionTimeout);
        drift::Log::Info("Game services ready");
    } catch (const std::exception& e) {
        drift::Log::Error("Starting analytics failed: {}", e.what());
        AnalyticsInitialized = false;
    }
}
