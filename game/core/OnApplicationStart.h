#pragma once
// What runs once per launch before the first scene loads.
#include <string>

class OnApplicationStart {
public:
    // Logs the version, then runs the progress store's version check and migration. Later
    // calls in the same run do nothing.
    static void OnBeforeSceneLoadRuntimeMethod();
    // The running build's version text.
    static std::string ApplicationVersion();
    // Lets a test run the hook again.
    static void ResetForTests();

private:
    static bool ran_;
};
