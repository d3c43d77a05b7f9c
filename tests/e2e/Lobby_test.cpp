// The game in a real window under Xvfb on a fresh data folder, played with the mouse: the advert
// consent answered, the app-open advert at launch closed after its countdown, the lobby with
// "LEVEL 1", a click on the play area, a drag that slides the character through the first
// level, and the next lobby's gift video watched to the end on the desktop's advert network
// (its close button probed on a screenshot) and paid out. With no fill the gift says
// "No Video!".
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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

// The game in a window on its own Xvfb display, driven with xdotool; canvas points (1080 x 1920,
// y up) map onto the 9:16 window.
class WindowedGame {
public:
    WindowedGame(const std::string& name, std::vector<std::string> extra)
        : scratch_(fs::temp_directory_path() /
                   ("drift-" + name + "-e2e-" + std::to_string(getpid()))) {
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "data");
        const int displayNumber = FreeDisplay();
        if (displayNumber <= 0) return;
        display_ = ":" + std::to_string(displayNumber);
        xvfb_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", display_, "-screen", "0", "720x1280x24", "-nolisten",
                                     "tcp"},
            std::map<std::string, std::string>{}, scratch_ / "xvfb.log");
        if (!WaitFor(
                [&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber)); },
                10s))
            return;
        std::vector<std::string> args{(fs::path(DRIFT_TEST_BINARY_DIR) / "drift").string(),
                                      "--data-dir", (scratch_ / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        game_ = std::make_unique<Child>(
            args,
            std::map<std::string, std::string>{{"DISPLAY", display_}, {"SDL_AUDIODRIVER", "dummy"}},
            scratch_ / "drift.log");
        // The window and its size; a window that goes away while it is asked about (the first
        // one SDL opens can be replaced) is asked about again.
        WaitFor(
            [&] {
                std::istringstream ids(Capture(Xdo() + "search --onlyvisible --pid " +
                                               std::to_string(game_->pid()) + " 2>/dev/null"));
                std::string id;
                while (ids >> id)
                    window_ = id;
                if (window_.empty()) return false;
                std::istringstream shell(
                    Capture(Xdo() + "getwindowgeometry --shell " + window_ + " 2>/dev/null"));
                std::string line;
                while (std::getline(shell, line))
                    if (auto eq = line.find('='); eq != std::string::npos) {
                        const int value = std::atoi(line.substr(eq + 1).c_str());
                        if (line.substr(0, eq) == "WIDTH") w_ = value;
                        if (line.substr(0, eq) == "HEIGHT") h_ = value;
                    }
                return w_ > 0 && h_ > 0;
            },
            20s);
    }
    ~WindowedGame() {
        game_.reset();
        xvfb_.reset();
        fs::remove_all(scratch_);
    }

    bool ready() const { return w_ > 0 && h_ > 0; }
    bool running() { return game_ && game_->Running(); }
    std::string Log() const { return ReadAll(scratch_ / "drift.log"); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool WaitForLog(const std::string& text, std::chrono::milliseconds budget) const {
        return WaitFor([&] { return LogHas(text); }, budget);
    }
    int X(float canvasX) const { return static_cast<int>(canvasX / 1080 * w_); }
    int Y(float canvasY) const { return static_cast<int>((1920 - canvasY) / 1920 * h_); }
    void Click(float canvasX, float canvasY) const {
        Capture(Xdo() + "mousemove --window " + window_ + " " + std::to_string(X(canvasX)) + " " +
                std::to_string(Y(canvasY)) + " click 1");
    }
    // Drags upward from one canvas point over a few steps.
    void DragUp(float canvasX, float fromY, float toY) const {
        std::string drag = Xdo() + "mousemove --window " + window_ + " " +
                           std::to_string(X(canvasX)) + " " + std::to_string(Y(fromY)) +
                           " mousedown 1";
        for (int step = 1; step <= 6; ++step)
            drag += " sleep 0.02 mousemove --window " + window_ + " " + std::to_string(X(canvasX)) +
                    " " + std::to_string(Y(fromY + (toY - fromY) * step / 6));
        Capture(drag + " mouseup 1");
    }
    // The colour at a canvas point of a fresh F12 picture of the window, as 0xRRGGBB. F12 is
    // pressed again while no picture has come, and a picture still being written is read again.
    std::optional<std::uint32_t> PixelAt(float canvasX, float canvasY) const {
        const fs::path folder = scratch_ / "data" / "screenshots";
        std::error_code ec;
        fs::remove_all(folder, ec);
        SDL_Surface* loaded = nullptr;
        int tries = 0;
        WaitFor(
            [&] {
                std::error_code e;
                fs::path shot;
                if (fs::exists(folder, e))
                    for (const auto& item : fs::directory_iterator(folder, e))
                        shot = item.path();
                if (shot.empty()) {
                    if (tries++ % 10 == 0) Capture(Xdo() + "key --window " + window_ + " F12");
                    return false;
                }
                loaded = IMG_Load(shot.c_str());
                return loaded != nullptr;
            },
            10s);
        if (!loaded) return std::nullopt;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        if (!rgb) return std::nullopt;
        const int x = static_cast<int>(canvasX / 1080 * rgb->w);
        const int y = static_cast<int>((1920 - canvasY) / 1920 * rgb->h);
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
        SDL_FreeSurface(rgb);
        return pixel;
    }

    // Answers the advert consent popup of a fresh install: yes, personalised.
    bool AnswerConsent() const {
        if (!WaitForLog("Advert consent asked", 30s)) return false;
        std::this_thread::sleep_for(300ms);
        Click(540, 850);
        return WaitForLog("Advert consent: personalised", 5s);
    }

private:
    std::string Xdo() const { return "DISPLAY=" + display_ + " xdotool "; }

    fs::path scratch_;
    std::string display_, window_;
    int w_ = 0, h_ = 0;
    std::unique_ptr<Child> xvfb_, game_;
};

// The close button's corner of a full-screen advert: the close button's coral once the
// countdown is over, the grey skip button of a rewarded video before.
constexpr float kCloseX = 1080 - 90 - 35, kCloseY = 1920 - 90;
bool IsCoral(std::uint32_t rgb) {
    return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) < 140 && (rgb & 0xFF) < 140;
}

TEST(LobbyE2E, PlaysTheFirstLevelThenWatchesTheGiftVideoToTheEndForItsPayout) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("lobby", {"--splash", "1", "--ads", "fill", "--set", "ads_video_seconds=3",
                                "--set", "ads_load_seconds=0.3"});
    ASSERT_TRUE(game.ready()) << game.Log();

    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    // The app-open advert shows as soon as it has loaded after launch; its close button comes
    // after the countdown and lets the player into the game.
    ASSERT_TRUE(game.WaitForLog("Desktop app-open advert '' shown", 10s)) << game.Log();
    std::this_thread::sleep_for(3000ms);
    ASSERT_TRUE(WaitFor(
        [&] {
            game.Click(1080 - 90, 1920 - 90); // does nothing until the countdown is over
            return game.WaitForLog("Game resumed after the advert", 500ms);
        },
        15s))
        << game.Log();

    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 1", 30s)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 10s)) << game.Log();
    ASSERT_TRUE(game.LogHas("Desktop banner shown")) << game.Log();
    std::this_thread::sleep_for(200ms);

    // The play area covers the middle of the screen; the first level is one slide up.
    game.Click(540, 960);
    ASSERT_TRUE(game.WaitForLog("Lobby: play level 1", 5s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    game.DragUp(540, 1920 * 0.3f, 1920 * 0.6f);
    EXPECT_TRUE(game.WaitForLog("Win screen with", 10s)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 2", 10s)) << game.Log();
    std::this_thread::sleep_for(500ms);

    // The gift: a rewarded video over the game, which only pays once watched to the end.
    game.Click(950, 1280);
    ASSERT_TRUE(game.WaitForLog("Desktop rewarded video 'video_reward_gift_box' shown", 10s))
        << game.Log();
    std::this_thread::sleep_for(500ms);
    auto during = game.PixelAt(kCloseX, kCloseY);
    ASSERT_TRUE(during) << "no screenshot";
    EXPECT_FALSE(IsCoral(*during)) << std::hex << *during << ": no close button yet";
    EXPECT_FALSE(game.LogHas("Gift: "));
    ASSERT_TRUE(game.WaitForLog("Desktop rewarded video 'video_reward_gift_box' paid out", 5s))
        << game.Log();
    std::this_thread::sleep_for(300ms);
    auto after = game.PixelAt(kCloseX, kCloseY);
    ASSERT_TRUE(after) << "no screenshot";
    EXPECT_TRUE(IsCoral(*after)) << std::hex << *after << ": the close button is up";
    game.Click(1080 - 90, 1920 - 90);
    EXPECT_TRUE(game.WaitForLog("Gift: ", 5s)) << game.Log();
    EXPECT_TRUE(game.WaitForLog("Game resumed after the advert", 5s)) << game.Log();
    EXPECT_TRUE(game.running());
}

TEST(LobbyE2E, WithNoFillTheGiftSaysNoVideo) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("novideo", {"--splash", "1", "--ads", "none"});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    game.Click(950, 1280);
    EXPECT_TRUE(game.WaitForLog("Message dialog: No Video!", 10s)) << game.Log();
    EXPECT_FALSE(game.LogHas("Desktop rewarded video"));
    EXPECT_FALSE(game.LogHas("app-open advert '' shown")) << "nothing fills";
}

} // namespace
