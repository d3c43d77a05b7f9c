// The desktop program in a real window under Xvfb: a mouse drag sent with xdotool must reach the
// engine as a touch that began, moved and ended at the right pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
    pid_t pid() const { return pid_; }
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

// Xvfb on a free display and the program in a window on it, both stopped at the end.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = Which("Xvfb");
        xdotool_ = Which("xdotool");
        if (xvfb_.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(fs::exists(bin_ / "drift")) << "build the drift program first";
        scratch_ = fs::temp_directory_path() /
                   ("drift-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(scratch_ / "data");

        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server_ = std::make_unique<Child>(
            std::vector<std::string>{xvfb_, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1440x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, scratch_ / "xvfb.log", fds[1]);
        ::close(fds[1]);
        ASSERT_TRUE(server_->running());
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << ReadAll(scratch_ / "xvfb.log");
        display_ = ":" + number;
    }
    void TearDown() override {
        game_.reset();
        server_.reset();
        std::error_code ec;
        if (!scratch_.empty()) fs::remove_all(scratch_, ec);
    }

    // Starts the program with extra options and waits for its window.
    void StartGame(std::vector<std::string> extra) {
        std::vector<std::string> args{
            (bin_ / "drift").string(),    "--debug",  "--data-dir",
            (scratch_ / "data").string(), "--assets", (bin_ / "assets").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        game_ = std::make_unique<Child>(
            args, std::vector<std::string>{"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, log());
        ASSERT_TRUE(game_->running());
        ASSERT_TRUE(WaitFor(
            [&] {
                window_ =
                    Shell(xdo() + "search --onlyvisible --name '^Drift$' 2>/dev/null | head -n 1");
                while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' '))
                    window_.pop_back();
                return !window_.empty();
            },
            20))
            << ReadAll(log());
    }
    std::string xdo() const { return "DISPLAY=" + display_ + " " + xdotool_ + " "; }
    void Xdo(const std::string& args) const { Shell(xdo() + args); }
    fs::path log() const { return scratch_ / "drift.log"; }
    std::string Log() const { return ReadAll(log()); }
    // Asks the program to quit as a window manager would, and waits for it.
    void StopGame() { game_.reset(); }

    fs::path bin_ = DRIFT_TEST_BINARY_DIR;
    fs::path scratch_;
    std::string xvfb_, xdotool_, display_, window_;
    std::unique_ptr<Child> server_, game_;
    static inline int counter_ = 0;
};

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST_F(DesktopWindow, AMouseDragReachesTheEngineAsATouchAtTheRightPixels) {
    StartGame({});
    std::string geometry = Shell(xdo() + "getwindowgeometry --shell " + window_);
    EXPECT_NE(geometry.find("WIDTH=540"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=960"), std::string::npos) << geometry;

    // Let the first frames run, then drag from (100, 200) to (220, 400) in window coordinates.
    Pause(500);
    Xdo("mousemove --window " + window_ + " 100 200");
    Pause(150);
    Xdo("mousedown 1");
    Pause(150);
    Xdo("mousemove --window " + window_ + " 160 300");
    Pause(150);
    Xdo("mousemove --window " + window_ + " 220 400");
    Pause(150);
    Xdo("mouseup 1");

    bool ended = WaitFor([&] { return Log().find("Touch ended") != std::string::npos; }, 10);
    StopGame();
    std::string text = Log();
    ASSERT_TRUE(ended) << text;
    // The engine reports pixels from the bottom left: y = 960 - window y.
    EXPECT_NE(text.find("Touch began finger 0 at (100, 760)"), std::string::npos) << text;
    EXPECT_NE(text.find("Touch moved finger 0 at (160, 660)"), std::string::npos) << text;
    EXPECT_NE(text.find("Touch ended finger 0 at (220, 560)"), std::string::npos) << text;
}

TEST_F(DesktopWindow, AWiderWindowLetterboxesAndClosingWritesTheLastFrame) {
    fs::path png = scratch_ / "closed.png";
    StartGame({"--screenshot", png.string()});
    Pause(500);
    Xdo("windowsize " + window_ + " 900 960");
    ASSERT_TRUE(WaitFor(
        [&] {
            return Shell(xdo() + "getwindowgeometry --shell " + window_).find("WIDTH=900") !=
                   std::string::npos;
        },
        5));
    Pause(500);
    StopGame();
    ASSERT_TRUE(fs::exists(png)) << Log();
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) {
        return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    };
    EXPECT_EQ(s->w, 900);
    // 540 x 960 of content in the middle, black bars of 180 pixels on either side.
    for (int y : {10, 480, 950}) {
        EXPECT_EQ(at(5, y), 0u);
        EXPECT_EQ(at(175, y), 0u);
        EXPECT_EQ(at(725, y), 0u);
        EXPECT_EQ(at(895, y), 0u);
    }
    int lit = 0;
    for (int y = 0; y < 960; y += 40)
        for (int x = 185; x < 715; x += 40)
            lit += at(x, y) != 0;
    EXPECT_GT(lit, 50);
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);
}

// Seconds of CPU a process has used so far (user and system, all its threads).
double CpuSeconds(pid_t pid) {
    std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The lobby animates for its first 12 s (then, left alone, it comes to rest; this test is over
// by then), so a window in view draws every frame. Without the focus it draws at a lower rate,
// and out of sight (unmapped, as when minimised) it draws nothing.
TEST_F(DesktopWindow, AWindowWithoutFocusDrawsLessAndOneOutOfSightNothing) {
    StartGame({"--splash", "0"});
    Pause(1500); // the lobby is in and its art is made
    const std::string root = Shell(xdo() + "search --maxdepth 0 --name '' 2>/dev/null");
    auto busy = [&](double seconds) {
        double before = CpuSeconds(game_->pid());
        Pause(static_cast<int>(seconds * 1000));
        return CpuSeconds(game_->pid()) - before;
    };
    Xdo("windowfocus " + window_);
    Pause(300);
    const double focused = busy(1.5);
    Xdo("windowfocus " + root);
    Pause(300);
    const double unfocused = busy(1.5);
    Xdo("windowunmap " + window_);
    Pause(300);
    const double hidden = busy(1.5);
    Xdo("windowmap " + window_);
    Xdo("windowfocus " + window_);
    Pause(300);
    const double back = busy(1);
    StopGame();
    EXPECT_GT(focused, 0.05) << "a lobby in view draws its animations";
    EXPECT_LT(unfocused, focused * 0.6) << Log();
    EXPECT_LT(hidden, focused * 0.2) << Log();
    EXPECT_GT(back, hidden) << "drawing starts again when the window shows";
}

} // namespace
