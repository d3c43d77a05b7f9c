// The lobby in a real window under Xvfb: a fresh data folder, the lobby with "LEVEL 1", a click
// on the play area, a drag that slides the character through the first level, and the next
// lobby's gift paid by the desktop's advert network.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a command and returns its standard output.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process with its output in a file; stopped when this goes out of scope.
class Child {
public:
    Child(std::vector<std::string> args, std::map<std::string, std::string> env,
          const fs::path& output) {
        pid_ = fork();
        if (pid_ == 0) {
            for (auto& [key, value] : env)
                setenv(key.c_str(), value.c_str(), 1);
            FILE* out = std::fopen(output.c_str(), "w");
            if (out) {
                dup2(fileno(out), STDOUT_FILENO);
                dup2(fileno(out), STDERR_FILENO);
            }
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    pid_t pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    void Stop() {
        if (!Running()) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && Running(); ++i)
            std::this_thread::sleep_for(100ms);
        if (Running()) kill(pid_, SIGKILL);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

template <class F> bool WaitFor(F done, std::chrono::milliseconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

int FreeDisplay() {
    for (int n = 90 + getpid() % 50; n < 400; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
    return -1;
}

TEST(LobbyE2E, PlaysTheFirstLevelThenTakesTheGiftWithTheMouse) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const fs::path program = fs::path(DRIFT_TEST_BINARY_DIR) / "drift";
    ASSERT_TRUE(fs::exists(program)) << program;

    const fs::path scratch =
        fs::temp_directory_path() / ("drift-lobby-e2e-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");

    const int displayNumber = FreeDisplay();
    ASSERT_GT(displayNumber, 0);
    const std::string display = ":" + std::to_string(displayNumber);
    Child xvfb({"Xvfb", display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {},
               scratch / "xvfb.log");
    ASSERT_TRUE(WaitFor(
        [&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber)); }, 10s))
        << "Xvfb did not start";

    const fs::path log = scratch / "drift.log";
    Child drift({program.string(), "--data-dir", (scratch / "data").string(), "--splash", "1"},
                {{"DISPLAY", display}, {"SDL_AUDIODRIVER", "dummy"}}, log);
    auto logHas = [&](const std::string& text) {
        return ReadAll(log).find(text) != std::string::npos;
    };

    ASSERT_TRUE(WaitFor([&] { return logHas("Top bar shows LEVEL 1"); }, 30s))
        << "no lobby with LEVEL 1:\n"
        << ReadAll(log);
    ASSERT_TRUE(drift.Running());

    const std::string xdo = "DISPLAY=" + display + " xdotool ";
    std::string window;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::istringstream ids(Capture(xdo + "search --onlyvisible --pid " +
                                           std::to_string(drift.pid()) + " 2>/dev/null"));
            return static_cast<bool>(ids >> window);
        },
        10s))
        << "no window";
    std::map<std::string, int> geometry;
    {
        std::istringstream shell(Capture(xdo + "getwindowgeometry --shell " + window));
        std::string line;
        while (std::getline(shell, line))
            if (auto eq = line.find('='); eq != std::string::npos)
                geometry[line.substr(0, eq)] = std::atoi(line.substr(eq + 1).c_str());
    }
    const int w = geometry["WIDTH"], h = geometry["HEIGHT"];
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // The start overlay takes every tap until it has faded.
    ASSERT_TRUE(WaitFor([&] { return logHas("Start overlay hidden"); }, 10s))
        << "the start overlay stayed up:\n"
        << ReadAll(log);
    std::this_thread::sleep_for(200ms);

    // The play area covers the middle of the screen.
    Capture(xdo + "mousemove --window " + window + " " + std::to_string(w / 2) + " " +
            std::to_string(h / 2) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return logHas("Lobby: play level 1"); }, 5s))
        << "the click did not start the level:\n"
        << ReadAll(log);

    // The first level is one slide up into the exit.
    std::this_thread::sleep_for(300ms);
    std::string drag = xdo + "mousemove --window " + window + " " + std::to_string(w / 2) + " " +
                       std::to_string(h * 7 / 10) + " mousedown 1";
    for (int step = 1; step <= 6; ++step)
        drag += " sleep 0.02 mousemove --window " + window + " " + std::to_string(w / 2) + " " +
                std::to_string(h * 7 / 10 - step * h / 20);
    drag += " mouseup 1";
    Capture(drag);
    EXPECT_TRUE(WaitFor([&] { return logHas("Win screen with"); }, 10s))
        << "the level was not won:\n"
        << ReadAll(log);

    // The next level's lobby: its gift is paid by the desktop's advert network a second after
    // the tap, through the program's own services.
    ASSERT_TRUE(WaitFor([&] { return logHas("Top bar shows LEVEL 2"); }, 10s))
        << "the game did not go on to level 2:\n"
        << ReadAll(log);
    std::this_thread::sleep_for(500ms);
    Capture(xdo + "mousemove --window " + window + " " + std::to_string(w * 950 / 1080) + " " +
            std::to_string(h * 640 / 1920) + " click 1");
    EXPECT_TRUE(WaitFor(
        [&] {
            return logHas("Desktop rewarded video 'video_reward_gift_box' paid out") &&
                   logHas("Gift: ");
        },
        10s))
        << "the gift video did not pay out:\n"
        << ReadAll(log);

    drift.Stop();
    xvfb.Stop();
    fs::remove_all(scratch);
}

} // namespace
