#pragma once
// Logging at information, warning and error level. Messages also go to an in-memory ring so
// tests and the debug console can read what the game said.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace drift {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string text);

template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// For the out-of-memory path: writes "error: <what>" straight to the standard error without
// allocating, so reporting the failure cannot fail the same way.
void OutOfMemory(const char* what) noexcept;

// The most recent lines (a bounded ring), oldest first.
std::vector<LogLine> Recent();
// True when a line of the given level contains the text (any level when level is omitted).
bool Contains(const std::string& text);
bool Contains(LogLevel level, const std::string& text);
void ClearRecent();
// Quiet keeps lines out of the console (the ring still gets them); used by tests and tools.
void SetConsoleLevel(LogLevel minimum);
void SetQuiet(bool quiet);
// Every line as it is written, on the thread that wrote it (the on-screen debug console).
// A listener must not log itself.
using Listener = std::function<void(const LogLine&)>;
int AddListener(Listener listener);
void RemoveListener(int id);
} // namespace Log

} // namespace drift
