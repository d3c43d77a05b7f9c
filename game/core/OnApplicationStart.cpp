/*
 * Logs the build's version at launch and gives the same text to the progress store.
 */
#include "game/core/OnApplicationStart.h"

#include "engine/core/Log.h"
#include "game/data/ProgressSaveLoad.h"

#ifndef DRIFT_VERSION_NAME
// Used when the build defines no version name.
#define DRIFT_VERSION_NAME "0.0.0"
#endif

bool OnApplicationStart::ran_ = false;

std::string OnApplicationStart::ApplicationVersion() {
    return DRIFT_VERSION_NAME;
}

void OnApplicationStart::OnBeforeSceneLoadRuntimeMethod() {
    if (ran_) return;
    // Set before the work, so a nested call returns at once.
    ran_ = true;
    drift::Log::Info("Application Version : {}", ApplicationVersion());
    drift::Log::Info("Before scene loaded");
    ProgressSaveLoad::InitVersion(ApplicationVersion());
}

void OnApplicationStart::ResetForTests() {
    ran_ = false;
}
