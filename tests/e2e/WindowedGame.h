#pragma once
// The game in a real window under Xvfb, driven with xdotool, for the end-to-end tests: a child
// process per program, a display of its own, the window's size, clicks and drags at points of
// the 1080 x 1920 reference canvas, the game's log and pictures of the window.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

namespace drift::test::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a command and returns its standard output.
inline std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

inline std::string ReadAll(const fs::path& path) {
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

inline int FreeDisplay() {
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
    // `prepare`, when given, writes stored data into the fresh data folder before the game
    // starts (a player who comes back with something saved).
    WindowedGame(const std::string& name, std::vector<std::string> extra,
                 const std::function<void(const fs::path& dataFolder)>& prepare = {})
        : scratch_(fs::temp_directory_path() /
                   ("drift-" + name + "-e2e-" + std::to_string(getpid()))) {
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "data");
        if (prepare) prepare(scratch_ / "data");
        const int displayNumber = FreeDisplay();
        if (displayNumber <= 0) return;
        display_ = ":" + std::to_string(displayNumber);
        xvfb_ =
            std::make_unique<Child>(std::vector<std::string>{"Xvfb", display_, "-screen", "0",
                                                             "720x1280x24", "-nolisten", "tcp"},
                                    std::map<std::string, std::string>{}, scratch_ / "xvfb.log");
        if (!WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber)); },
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
    // Drags from one canvas point to another over a few steps.
    void Drag(float fromX, float fromY, float toX, float toY) const {
        std::string drag = Xdo() + "mousemove --window " + window_ + " " +
                           std::to_string(X(fromX)) + " " + std::to_string(Y(fromY)) +
                           " mousedown 1";
        for (int step = 1; step <= 6; ++step)
            drag += " sleep 0.02 mousemove --window " + window_ + " " +
                    std::to_string(X(fromX + (toX - fromX) * step / 6)) + " " +
                    std::to_string(Y(fromY + (toY - fromY) * step / 6));
        Capture(drag + " mouseup 1");
    }
    void DragUp(float canvasX, float fromY, float toY) const { Drag(canvasX, fromY, canvasX, toY); }
    // The game's data folder: its settings and the F12 pictures.
    fs::path dataFolder() const { return scratch_ / "data"; }

    // A fresh F12 picture of the window, loaded (the caller frees it); null when none came. F12
    // is pressed again while no picture has come, and a picture still being written is read
    // again. `file` is set to where the picture is.
    SDL_Surface* FreshPicture(fs::path* file = nullptr) const {
        const fs::path folder = dataFolder() / "screenshots";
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
                if (loaded && file) *file = shot;
                return loaded != nullptr;
            },
            10s);
        return loaded;
    }
    // Keeps a fresh picture of the window as `to`.
    bool SavePicture(const fs::path& to) const {
        fs::path shot;
        SDL_Surface* picture = FreshPicture(&shot);
        if (!picture) return false;
        SDL_FreeSurface(picture);
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        return fs::copy_file(shot, to, fs::copy_options::overwrite_existing, ec);
    }
    // The colour at a canvas point of a fresh F12 picture of the window, as 0xRRGGBB.
    std::optional<std::uint32_t> PixelAt(float canvasX, float canvasY) const {
        SDL_Surface* loaded = FreshPicture();
        if (!loaded) return std::nullopt;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        if (!rgb) return std::nullopt;
        const std::uint32_t pixel = PixelOf(*rgb, canvasX, canvasY);
        SDL_FreeSurface(rgb);
        return pixel;
    }
    // The colour at a canvas point of a picture converted to RGB888, as 0xRRGGBB.
    static std::uint32_t PixelOf(const SDL_Surface& rgb, float canvasX, float canvasY) {
        const int x = static_cast<int>(canvasX / 1080 * rgb.w);
        const int y = static_cast<int>((1920 - canvasY) / 1920 * rgb.h);
        const auto* row = static_cast<const std::uint8_t*>(rgb.pixels) + y * rgb.pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // A key press in the window ("Right", "F12").
    void Press(const std::string& key) const {
        Capture(Xdo() + "key --window " + window_ + " " + key);
    }

    // Answers the advert consent popup of a fresh install: yes, personalised.
    // A click the window has not taken (on a busy machine its first frames come late) is
    // made again.
    bool AnswerConsent() const {
        if (!WaitForLog("Advert consent asked", 30s)) return false;
        std::this_thread::sleep_for(300ms);
        for (int attempt = 0; attempt < 5; ++attempt) {
            Click(540, 850);
            if (WaitForLog("Advert consent: personalised", 3s)) return true;
        }
        return false;
    }

private:
    std::string Xdo() const { return "DISPLAY=" + display_ + " xdotool "; }

    fs::path scratch_;
    std::string display_, window_;
    int w_ = 0, h_ = 0;
    std::unique_ptr<Child> xvfb_, game_;
};

} // namespace drift::test::e2e
