#pragma once
// Starts the analytics platform at launch. The platform's dependency check answers from a
// worker thread, and its completion only writes the check state; a routine on the main thread
// looks at that state once a frame and, once it reads Done, switches analytics on, sets the user
// properties and starts the remote configuration. Its readiness flag gates every event the game
// sends through Analytics. Error leaves analytics silent and every remote value at its default
// for the rest of the run.
//
// One per run, in the main scene, surviving level loads (Singleton). It also keeps the remote
// configuration's start-up state for the run (TavrelRemoteConfig reads it), so that nothing of
// one run leaks into the next.
#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

#include <string>

enum class ServicesCheck { Verifying = 0, Done = 1, Error = 2 };

class GameService : public Singleton<GameService> {
public:
    // Found in the main scene; never built from a template.
    static inline const SingletonAttribute singletonAttribute{"", true};

    // The user property "app_version": the build's version code.
    static constexpr const char* kAppVersion = "20005";
    static constexpr std::chrono::minutes kSessionTimeout{30};

    ServicesCheck checkState = ServicesCheck::Verifying;
    bool AnalyticsInitialized = false;

    // The remote configuration's start-up (TavrelRemoteConfig): it ran, and the service took
    // the in-app defaults.
    bool remoteConfigIsInit = false;
    bool remoteConfigInitSuccess = false;

    void Start() override;

    // Asks for the dependency check and starts the routine that waits for it. Runs once.
    void InitData();
    // Analytics on, user properties, remote configuration; once the check reads Done.
    void InitializeServices();

    // The user property "last_login": the day of the year of the local date, 1 to 366.
    static std::string LastLoginDay(drift::WallClock::time_point now);

private:
    drift::Routine WaitForCheck();
    bool dataInitialised_ = false;
};
