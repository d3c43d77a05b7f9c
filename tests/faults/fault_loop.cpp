// The fault-injection and kill loops over drift_fault_run (see docs/data.md).
//
//   drift_fault_loop inject [--jobs J]   every N-th file call of the run, failing with ENOSPC,
//                                        EIO, EACCES and EMFILE in turn
//   drift_fault_loop kill [--kills K] [--jobs J]   the run killed at random moments
//
// After each broken run a clean restart must find every store in its old or its new state
// (never torn, scrambled or back at defaults), and an injected failure must be in the run's
// log. Prints "fault points tried: N, stores damaged: D" (or "kills: N, ...") and exits
// non-zero when anything was damaged.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path kRun = DRIFT_FAULT_RUN;
const fs::path kShim = DRIFT_FAULT_SHIM;
const fs::path kAssets = DRIFT_FAULT_ASSETS;
// Any single run of the game that takes this long has hung.
constexpr auto kRunTimeout = std::chrono::seconds(30);

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Child {
    pid_t pid = -1;
};

// Starts the run program with extra environment, stdout and stderr to files.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& out, const fs::path& err) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DRIFT_FAULT_", 12) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0)
            envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envStrings)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit status, or -1 when the child had to be killed for taking too long (or could not run).
int Wait(Child child, Clock::duration timeout = kRunTimeout) {
    if (child.pid < 0) return -1;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (Clock::now() > deadline) {
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

std::map<std::string, std::string> Fields(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space != std::string::npos) out[line.substr(0, space)] = line.substr(space + 1);
    }
    return out;
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        n += l == line;
    return n;
}

// The warnings and errors of a log, without their times.
std::vector<std::string> Complaints(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // "[12:00:00.000] [warning] text", or "[warning] text" from after the logger closed.
        const auto level = line.find("] [");
        const std::string rest = level == std::string::npos ? line : line.substr(level + 2);
        if (rest.rfind("[warning]", 0) == 0 || rest.rfind("[error]", 0) == 0) out.push_back(rest);
    }
    return out;
}

// What the clean run of the same scenario ends with; the reference for every check.
struct Reference {
    std::string list;
    std::string version;
};

// Empty when the stores are in an old or a new state; otherwise what is wrong.
std::string Judge(const std::map<std::string, std::string>& s, const Reference& ref,
                  const std::string& played, bool exited) {
    auto get = [&](const char* k) {
        auto it = s.find(k);
        return it == s.end() ? std::string("<none>") : it->second;
    };
    std::string wrong;
    auto bad = [&](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };

    if (get("version") != ref.version) bad("version " + get("version"));
    const std::string list = get("list");
    if (list.size() != ref.list.size()) {
        bad("list " + list);
    } else {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int level = static_cast<int>(i) + 1;
            // Levels 9 to 12 are the ones the run plays; the rest never change after migrating.
            const bool played = level >= 9 && level <= 12;
            if (!played && list[i] != ref.list[i]) {
                bad("list entry of level " + std::to_string(level) + " is " + list[i] +
                    " instead of " + ref.list[i] + " (scrambled or defaulted)");
                break;
            }
        }
    }
    auto within = [&](const char* key, int base, int step, const char* paying, const char* paid) {
        const int value = std::atoi(get(key).c_str());
        const int tried = Count(played, paying), stored = Count(played, paid);
        // A payment the run reported must be there; one it did not must not, unless the run
        // was killed between storing it and saying so.
        const int low = base + step * stored, high = base + step * (exited ? stored : tried);
        if (value < low || value > high)
            bad(std::string(key) + " " + get(key) + " (expected " + std::to_string(low) +
                (low == high ? "" : " to " + std::to_string(high)) + ")");
    };
    within("gold", 500, 100, "paying gold", "paid gold");
    within("key", 1, 1, "paying key", "paid key");
    for (const char* key : {"record", "max"}) {
        const int v = std::atoi(get(key).c_str());
        if (v != 4 && (v < 9 || v > 12)) bad(std::string(key) + " " + get(key));
    }
    if (get("integrity") != "ok") bad("settings integrity " + get("integrity"));
    if (get("aside") != "-") bad("set aside:" + get("aside"));
    return wrong;
}

struct Loop {
    fs::path base;
    fs::path templ;
    Reference ref;
    Clock::duration cleanTime{};
    std::vector<std::string> cleanComplaints; // what the clean run says anyway (the busy writer)
    std::mutex mutex;
    std::vector<std::string> problems;
    std::atomic<int> damaged{0}, silent{0}, injected{0}, hung{0};

    void Problem(const std::string& text) {
        std::lock_guard lock(mutex);
        if (problems.size() < 60) problems.push_back(text);
    }

    // One broken run and its check in folder `dir`; returns the judged problems.
    void Case(const fs::path& dir, const std::vector<std::string>& env, int killAfterUs,
              const std::string& name) {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        fs::copy(templ, dir / "data", fs::copy_options::recursive);
        const fs::path data = dir / "data";
        std::vector<std::string> fullEnv = env;
        if (!env.empty()) {
            fullEnv.push_back("DRIFT_FAULT_DIR=" + data.string());
            fullEnv.push_back("DRIFT_FAULT_REPORT=" + (dir / "report").string());
            fullEnv.push_back("LD_PRELOAD=" + kShim.string());
        }
        Child play = Spawn({kRun.string(), "play", data.string(), kAssets.string()}, fullEnv,
                           dir / "out", dir / "log");
        bool exited = true;
        if (killAfterUs >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
            ::kill(play.pid, SIGKILL);
            exited = false;
        }
        const int status = Wait(play);
        if (status == -1) {
            ++hung;
            Problem(name + ": the run hung");
        }
        if (status == 128 + SIGKILL && killAfterUs < 0) exited = false;

        Child check = Spawn({kRun.string(), "check", data.string(), kAssets.string()}, {},
                            dir / "check", dir / "check-log");
        Wait(check);
        const std::string wrong =
            Judge(Fields(ReadAll(dir / "check")), ref, ReadAll(dir / "out"), exited);
        if (!wrong.empty()) {
            ++damaged;
            Problem(name + ": " + wrong);
        }
        const std::string report = ReadAll(dir / "report");
        bool keep = !wrong.empty();
        if (report.find("failed ") != std::string::npos &&
            report.find("failed fsync-folder") == std::string::npos) {
            ++injected;
            // The failure must show as a warning or error the clean run does not give.
            bool said = false;
            for (const std::string& c : Complaints(ReadAll(dir / "log")))
                said = said || std::find(cleanComplaints.begin(), cleanComplaints.end(), c) ==
                                   cleanComplaints.end();
            if (!said) {
                ++silent;
                keep = true;
                Problem(name + ": " + report.substr(report.find("failed ")) +
                        "  nothing in the log");
            }
        }
        if (!keep) fs::remove_all(dir, ec);
    }
};

int Jobs(int argc, char** argv, const char* flag, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

template <class F> void Parallel(int jobs, int count, F&& work) {
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (int i; (i = next++) < count;)
                work(i);
        });
    for (auto& t : threads)
        t.join();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "inject") != 0 && std::strcmp(argv[1], "kill") != 0)) {
        std::fprintf(stderr, "usage: %s inject|kill [--jobs J] [--kills K]\n", argv[0]);
        return 2;
    }
    const bool inject = std::strcmp(argv[1], "inject") == 0;
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = Jobs(argc, argv, "--jobs", std::min(hardware, 8));
    const auto started = Clock::now();

    Loop loop;
    char pattern[] = "/tmp/drift-faults-XXXXXX";
    if (!::mkdtemp(pattern)) return 2;
    loop.base = pattern;
    loop.templ = loop.base / "template";
    {
        Child seed = Spawn({kRun.string(), "seed", loop.templ.string()}, {}, loop.base / "seed-out",
                           loop.base / "seed-log");
        if (Wait(seed) != 0) {
            std::fprintf(stderr, "could not seed the old player's data\n%s",
                         ReadAll(loop.base / "seed-log").c_str());
            return 2;
        }
    }

    // The clean run: how many file calls it makes, how long it takes, what it ends with.
    const fs::path clean = loop.base / "clean";
    fs::create_directories(clean);
    fs::copy(loop.templ, clean / "data", fs::copy_options::recursive);
    const auto t0 = Clock::now();
    Child play =
        Spawn({kRun.string(), "play", (clean / "data").string(), kAssets.string()},
              {"DRIFT_FAULT_DIR=" + (clean / "data").string(),
               "DRIFT_FAULT_REPORT=" + (clean / "report").string(), "LD_PRELOAD=" + kShim.string()},
              clean / "out", clean / "log");
    if (Wait(play) != 0) {
        std::fprintf(stderr, "the clean run failed:\n%s\n%s", ReadAll(clean / "out").c_str(),
                     ReadAll(clean / "log").c_str());
        return 2;
    }
    loop.cleanTime = Clock::now() - t0;
    loop.cleanComplaints = Complaints(ReadAll(clean / "log"));
    const int calls = std::atoi(Fields(ReadAll(clean / "report"))["calls"].c_str());
    Child check = Spawn({kRun.string(), "check", (clean / "data").string(), kAssets.string()}, {},
                        clean / "check", clean / "check-log");
    Wait(check);
    auto fields = Fields(ReadAll(clean / "check"));
    loop.ref = {fields["list"], fields["version"]};
    const std::string out = ReadAll(clean / "out");
    if (calls <= 0 || loop.ref.list.size() != 98 || Count(out, "paid gold") != 3 ||
        Count(out, "paid key") != 1 || !Judge(fields, loop.ref, out, true).empty()) {
        std::fprintf(stderr, "the clean run did not end as it should (calls %d):\n%s\n%s", calls,
                     out.c_str(), ReadAll(clean / "check").c_str());
        return 2;
    }

    int tried = 0;
    if (inject) {
        const int errors[] = {ENOSPC, EIO, EACCES, EMFILE};
        tried = calls * 4;
        Parallel(jobs, tried, [&](int i) {
            const int at = i / 4 + 1, err = errors[i % 4];
            loop.Case(loop.base / ("case-" + std::to_string(i)),
                      {"DRIFT_FAULT_AT=" + std::to_string(at),
                       "DRIFT_FAULT_ERRNO=" + std::to_string(err)},
                      -1, "call " + std::to_string(at) + " failing with " + std::strerror(err));
        });
    } else {
        tried = Jobs(argc, argv, "--kills", 300);
        const long span =
            std::chrono::duration_cast<std::chrono::microseconds>(loop.cleanTime).count();
        Parallel(jobs, tried, [&](int i) {
            std::mt19937 random(static_cast<unsigned>(i) * 2654435761u + 17);
            // Anywhere from the start to a little past the clean run's length.
            const int after =
                static_cast<int>(std::uniform_int_distribution<long>(0, span + span / 4)(random));
            loop.Case(loop.base / ("kill-" + std::to_string(i)), {}, after,
                      "killed after " + std::to_string(after) + " us");
        });
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (const std::string& p : loop.problems)
        std::printf("  %s\n", p.c_str());
    if (inject)
        std::printf(
            "fault points tried: %d (%d file calls x 4 errors, %d failures injected, %d not "
            "in the log), stores damaged: %d, in %.1f s\n",
            tried, calls, loop.injected.load(), loop.silent.load(), loop.damaged.load(), seconds);
    else
        std::printf(
            "kills: %d (at random moments of a %.0f ms run), stores damaged: %d, in %.1f s\n",
            tried, std::chrono::duration<double, std::milli>(loop.cleanTime).count(),
            loop.damaged.load(), seconds);
    const bool ok = loop.damaged == 0 && loop.silent == 0 && loop.hung == 0;
    std::error_code ec;
    if (ok)
        fs::remove_all(loop.base, ec);
    else
        std::printf("kept for inspection: %s\n", loop.base.c_str());
    return ok ? 0 : 1;
}
