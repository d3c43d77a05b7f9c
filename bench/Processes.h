#pragma once
// Whole programs measured from the outside, for the benchmarks that pair the game with a bare
// SDL program in the same environment: start one with extra environment, wait (bounded) for a
// line it writes, read the CPU it has used, stop it, read its peak memory. And Xvfb on a free
// display for the real-window pairs.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace drift::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The build folder's programs, wherever the benchmark is run from.
inline fs::path BuildDir() {
    return DRIFT_BINARY_DIR;
}

inline std::string Which(const std::string& program) {
    std::stringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return (fs::path(dir) / program).string();
    return {};
}

// A child process whose stderr (and stdout) the parent reads line by line.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> args, envp;
        for (auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
        started_ = Clock::now();
        if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Process() {
        Stop();
        if (out_ >= 0) ::close(out_);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    // Seconds from the start until a line containing `marker` came, or nothing within `limit`.
    std::optional<double> WaitForLine(const std::string& marker, double limit) {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(limit));
        for (;;) {
            size_t nl;
            while ((nl = buffer_.find('\n')) != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                output_ += line + '\n';
                if (line.find(marker) != std::string::npos) return Seconds(Clock::now() - started_);
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
        }
    }
    // Everything read so far.
    const std::string& output() const { return output_; }

    // Seconds of CPU the process has used (all threads).
    double CpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        if (stat.empty()) return 0;
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stod(field);
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // Waits for the end (asking it to stop first when `ask`), reading its output meanwhile;
    // the kill comes after `limit` seconds. Returns its resource use.
    rusage Finish(bool ask, double limit = 30) {
        rusage use{};
        if (pid_ <= 0) return use;
        if (ask) ::kill(pid_, SIGTERM);
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(limit));
        int status = 0;
        while (::wait4(pid_, &status, WNOHANG, &use) == 0) {
            if (Clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::wait4(pid_, &status, 0, &use);
                break;
            }
            ReadSome(20);
        }
        while (ReadSome(0)) {
        }
        output_ += buffer_;
        buffer_.clear();
        pid_ = -1;
        return use;
    }
    void Stop() { Finish(true, 5); }

private:
    bool ReadSome(int timeoutMs) {
        if (out_ < 0) return false;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(out_);
            out_ = -1;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    Clock::time_point started_;
    std::string buffer_, output_;
};

// Xvfb on a free display (it says which on a pipe), stopped at the end.
class VirtualDisplay {
public:
    VirtualDisplay() {
        std::string xvfb = Which("Xvfb");
        if (xvfb.empty()) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        server_ = std::make_unique<Process>(
            std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1440x24", "-nolisten", "tcp"});
        ::close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    bool ok() const { return !display_.empty(); }
    std::string env() const { return "DISPLAY=" + display_; }

private:
    std::unique_ptr<Process> server_;
    std::string display_;
};

} // namespace drift::bench
