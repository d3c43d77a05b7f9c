/*
 * Sends each message through one shared spdlog logger to two sinks, the coloured standard error
 * console and a bounded in-memory ring, and then to the registered listeners. Write is the entry
 * point; Recent, Contains and ClearRecent work on the ring alone. The logger is built on first use
 * and destroyed at exit, after which Write falls back to plain standard error output. Three locks
 * guard separate state: the ring's own mutex, one for the console settings and one for the
 * listener list.
 */
#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include <cstring>
#include <unistd.h>

namespace drift {
namespace {

constexpr std::size_t kRingCapacity = 1024;

// Levels are ordered, so critical also becomes Error, while trace and debug fall through to Info.
LogLevel FromSpd(spdlog::level::level_enum level) {
    if (level >= spdlog::level::err) return LogLevel::Error;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    return LogLevel::Info;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Keeps the last lines in memory; base_sink serialises writers with its mutex, readers take it too.
class RingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Lines() {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }
    // The match runs with the sink's mutex held, so it must not log: the logging call would wait
    // for the same mutex.
    template <class F> bool Any(F&& match) {
        std::lock_guard lock(mutex_);
        for (const LogLine& line : lines_)
            if (match(line)) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (lines_.size() == kRingCapacity) lines_.pop_front();
        // The payload is the bare message without the console pattern. It is only a view, so the
        // text is copied to outlive the call.
        lines_.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::deque<LogLine> lines_;
};

struct Logger {
    std::shared_ptr<RingSink> ring = std::make_shared<RingSink>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Must stay below ring and console, since members are initialised in declaration order and
    // this one uses both.
    spdlog::logger logger{"drift", {console, ring}};
    std::mutex levelMutex;
    LogLevel consoleLevel = LogLevel::Info;
    bool quiet = false;
    std::mutex listenerMutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    // Ids start at 1 and count up, so a removed listener's id is not handed out again.
    int nextListener = 1;

    Logger() {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // The logger lets everything through and the console sink filters for itself, so a
        // stricter console level does not thin out the ring.
        logger.set_level(spdlog::level::trace);
        // Warnings and errors matter most right before a crash; do not leave them in a buffer.
        logger.flush_on(spdlog::level::warn);
    }
    void ApplyConsoleLevel() {
        console->set_level(quiet ? spdlog::level::off : ToSpd(consoleLevel));
    }
    ~Logger();
};

// Set once the logger is destroyed at exit: objects destroyed after it (a database closed by a
// static) may still have something to say.
std::atomic<bool> loggerGone{false};
Logger::~Logger() {
    loggerGone = true;
}

// Built on first use so that logging from static initialisers of other files is safe.
Logger& Instance() {
    static Logger instance;
    return instance;
}

} // namespace

void Log::Write(LogLevel level, std::string text) {
    // Past this point the ring, mutexes and listeners may be gone, so nothing in Logger is
    // touched; information lines are dropped.
    if (loggerGone) {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "warning",
                         text.c_str());
        return;
    }
    Logger& l = Instance();
    // Passed as a string view, the text is logged verbatim and braces in it are not read as format
    // placeholders.
    l.logger.log(ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
    std::lock_guard lock(l.listenerMutex);
    if (l.listeners.empty()) return;
    const LogLine line{level, std::move(text)};
    // Listeners run under listenerMutex, so one that adds or removes listeners would deadlock.
    for (auto& [id, listener] : l.listeners) listener(line);
}

int Log::AddListener(Listener listener) {
    Logger& l = Instance();
    std::lock_guard lock(l.listenerMutex);
    l.listeners.emplace_back(l.nextListener, std::move(listener));
    return l.nextListener++;
}

// Takes the lock Write holds while calling listeners, so a call in progress on another thread
// finishes first. An unknown id changes nothing.
void Log::RemoveListener(int id) {
    Logger& l = Instance();
    std::lock_guard lock(l.listenerMutex);
    std::erase_if(l.listeners, [id](const auto& entry) { return entry.first == id; });
}

std::vector<LogLine> Log::Recent() { return Instance().ring->Lines(); }

bool Log::Contains(const std::string& text) {
    return Instance().ring->Any(
        [&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

bool Log::Contains(LogLevel level, const std::string& text) {
    return Instance().ring->Any([&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

void Log::ClearRecent() { Instance().ring->Clear(); }

void Log::SetConsoleLevel(LogLevel minimum) {
    Logger& l = Instance();
    std::lock_guard lock(l.levelMutex);
    l.consoleLevel = minimum;
    l.ApplyConsoleLevel();
}

// The chosen minimum is kept apart from the quiet flag: with Warning set, turning quiet on and off
// again brings the console back to Warning.
void Log::SetQuiet(bool quiet) {
    Logger& l = Instance();
    std::lock_guard lock(l.levelMutex);
    l.quiet = quiet;
    l.ApplyConsoleLevel();
}

void Log::OutOfMemory(const char* what) noexcept {
    static constexpr char kPrefix[] = "[error] out of memory: ";
    auto put = [](const char* text, std::size_t n) {
        while (n > 0) {
            // A write may take only part of the text: if 10 of 23 bytes go out, the next round
            // starts at byte 10 with 13 left. An error or zero ends the attempt.
            const ssize_t written = ::write(2, text, n);
            if (written <= 0) return;
            text += written;
            n -= static_cast<std::size_t>(written);
        }
    };
    put(kPrefix, sizeof kPrefix - 1);
    put(what, std::strlen(what));
    put("\n", 1);
}

} // namespace drift
