// The desktop program in a real window under Xvfb: a mouse drag sent with xdotool must reach the
// engine as a touch that began, moved and ended at the right pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path p = fs::path(dir) / program;
        if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// A child process with extra environment and its output in a file; killed when it goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
          const fs::path& output, int pipeWriteFd = -1) {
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
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        (void)pipeWriteFd; // inherited as is
        if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Child() { Stop(); }
    bool running() const { return pid_ > 0; }
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

TEST(DesktopWindow, AMouseDragReachesTheEngineAsATouchAtTheRightPixels) {
    std::string xvfb = Which("Xvfb"), xdotool = Which("xdotool");
    if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    fs::path bin = DRIFT_TEST_BINARY_DIR;
    ASSERT_TRUE(fs::exists(bin / "drift")) << "build the drift program first";

    fs::path scratch = fs::temp_directory_path() / ("drift-e2e-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "data");

    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Child server({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1440x24",
                  "-nolisten", "tcp"},
                 {}, scratch / "xvfb.log", fds[1]);
    ::close(fds[1]);
    ASSERT_TRUE(server.running());
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << ReadAll(scratch / "xvfb.log");
    std::string display = ":" + number;

    fs::path log = scratch / "drift.log";
    Child game({(bin / "drift").string(), "--debug", "--data-dir", (scratch / "data").string(),
                "--assets", (bin / "assets").string()},
               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, log);
    ASSERT_TRUE(game.running());

    std::string env = "DISPLAY=" + display + " ";
    std::string window;
    ASSERT_TRUE(WaitFor(
        [&] {
            window = Shell(env + xdotool +
                           " search --onlyvisible --name '^Drift$' 2>/dev/null | head -n 1");
            while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
                window.pop_back();
            return !window.empty();
        },
        20))
        << ReadAll(log);
    std::string geometry = Shell(env + xdotool + " getwindowgeometry --shell " + window);
    EXPECT_NE(geometry.find("WIDTH=540"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=960"), std::string::npos) << geometry;

    // Let the first frames run, then drag from (100, 200) to (220, 400) in window coordinates.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto x = [&](const std::string& args) { Shell(env + xdotool + " " + args); };
    x("mousemove --window " + window + " 100 200");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    x("mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    x("mousemove --window " + window + " 160 300");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    x("mousemove --window " + window + " 220 400");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    x("mouseup 1");

    bool ended = WaitFor([&] { return ReadAll(log).find("Touch ended") != std::string::npos; }, 10);
    game.Stop();
    server.Stop();
    std::string text = ReadAll(log);
    ASSERT_TRUE(ended) << text;
    // The engine reports pixels from the bottom left: y = 960 - window y.
    EXPECT_NE(text.find("Touch began finger 0 at (100, 760)"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(Touch moved finger 0 at \(160, 660\))")))
        << text;
    EXPECT_NE(text.find("Touch ended finger 0 at (220, 560)"), std::string::npos) << text;
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

} // namespace
