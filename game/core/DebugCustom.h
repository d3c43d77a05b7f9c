#pragma once
// Trace calls left in the advert code; they print nothing in any build.
class DebugCustom {
public:
    template <class... A> static void Log(const A&...) {}
    template <class... A> static void LogError(const A&...) {}
    template <class... A> static void LogColor(const A&...) {}
};
