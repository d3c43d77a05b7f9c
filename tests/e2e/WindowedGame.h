#pragma once
// The game in a real window under Xvfb, driven with xdotool, for the end-to-end tests: a child
// process per program, a display of its own, the window's size, clicks and drags at points of
// the 1080 x 1920 reference canvas, the game's log and pictures of the window, colours and
// numbers read off those pictures, and the steps several tests share (the consent, the launch
// advert, the first level's win, a rewarded video watched to its end).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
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
#include <poll.h>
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

// Xvfb on a display it picks itself and names on a pipe (-displayfd), so tests run in parallel
// never race for the same one; stopped when this goes out of scope.
class VirtualDisplay {
public:
    VirtualDisplay(const std::string& screen, const fs::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     screen, "-nolisten", "tcp"},
            std::map<std::string, std::string>{}, log);
        close(fds[1]);
        // Xvfb writes the number once it takes connections; a server that fails closes the pipe.
        std::string number;
        char c = 0;
        pollfd ready{fds[0], POLLIN, 0};
        while (poll(&ready, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    // ":N", or empty when no server came up.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

// The close button's coral, unlike the grey of a rewarded video's skip button.
inline bool IsCoral(std::uint32_t rgb) {
    return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) < 140 && (rgb & 0xFF) < 140;
}
// Within a small distance of a colour of the art, per channel.
inline bool IsNear(std::uint32_t rgb, std::uint32_t art) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) -
                     static_cast<int>((art >> shift) & 0xFF)) > 40)
            return false;
    return true;
}

inline std::string Hex(std::uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(rgb));
    return text;
}

// A picture's pixels in one known format (0xRRGGBB), freed with it.
struct Rgb {
    explicit Rgb(SDL_Surface* picture)
        : surface(picture ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0)
                          : nullptr) {}
    ~Rgb() { SDL_FreeSurface(surface); }
    Rgb(const Rgb&) = delete;
    Rgb& operator=(const Rgb&) = delete;
    std::uint32_t At(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    SDL_Surface* surface;
};

// A glyph as a mask of inked pixels in its own box.
struct InkMask {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return ink[static_cast<std::size_t>(y * w + x)]; }
    // Agreement with another mask sampled onto this one's box: inked in both over inked in
    // either.
    double Overlap(const InkMask& other) const {
        int both = 0, either = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool a = At(x, y), b = other.At(x * other.w / w, y * other.h / h);
                both += a && b;
                either += a || b;
            }
        return either ? static_cast<double>(both) / either : 0;
    }
};

// The inked box of `inked(x, y)` over [x0, x1) x [y0, y1), cut out as a mask.
template <class F> InkMask CutInk(int x0, int y0, int x1, int y1, F inked) {
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (inked(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    InkMask mask;
    if (right < left) return mask;
    mask.w = right - left + 1, mask.h = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            mask.ink.push_back(inked(x, y));
    return mask;
}

// Reads the number drawn in dark ink on a light ground inside a canvas rectangle of a picture,
// the way the game draws it (its bold font): each glyph, a run of inked columns, is matched
// against the ten digits rendered with that font and scaled to the glyph's box. Empty when
// nothing is inked there or the font is missing.
inline std::string ReadNumber(SDL_Surface* picture, float canvasLeft, float canvasBottom,
                              float canvasRight, float canvasTop) {
    if (!picture || (!TTF_WasInit() && TTF_Init() != 0)) return "";
    TTF_Font* font = TTF_OpenFont(drift::sdl::SdlRenderer::FontPath(true).c_str(), 96);
    if (!font) return "";
    std::vector<InkMask> digits;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const char text[2] = {digit, 0};
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text, SDL_Color{0, 0, 0, 255});
        // Black on nothing: the blended glyph's coverage is in its alpha.
        SDL_Surface* a =
            drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (a)
            digits.push_back(CutInk(0, 0, a->w, a->h, [a](int x, int y) {
                const auto* row = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
                return (reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) > 128;
            }));
        SDL_FreeSurface(a);
        SDL_FreeSurface(drawn);
    }
    TTF_CloseFont(font);

    Rgb rgb(picture);
    if (!rgb.surface || digits.size() != 10) return "";
    const int w = rgb.surface->w, h = rgb.surface->h;
    const int x0 = std::clamp(static_cast<int>(canvasLeft / 1080 * w), 0, w);
    const int x1 = std::clamp(static_cast<int>(canvasRight / 1080 * w), 0, w);
    const int y0 = std::clamp(static_cast<int>((1920 - canvasTop) / 1920 * h), 0, h);
    const int y1 = std::clamp(static_cast<int>((1920 - canvasBottom) / 1920 * h), 0, h);
    auto inked = [&](int x, int y) {
        const std::uint32_t c = rgb.At(x, y);
        return 0.3 * (c >> 16) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF) < 110;
    };
    auto columnInked = [&](int x) {
        for (int y = y0; y < y1; ++y)
            if (inked(x, y)) return true;
        return false;
    };
    std::string number;
    for (int x = x0; x < x1; ++x) {
        if (!columnInked(x)) continue;
        const int begin = x;
        while (x < x1 && columnInked(x))
            ++x;
        const InkMask glyph = CutInk(begin, y0, x, y1, inked);
        double best = -1;
        char read = '?';
        for (int d = 0; d < 10; ++d)
            if (const double score = glyph.Overlap(digits[d]); score > best)
                best = score, read = static_cast<char>('0' + d);
        number += read;
    }
    return number;
}

// The game in a window on its own Xvfb display, driven with xdotool; canvas points (1080 x 1920,
// y up) map onto the 9:16 window.
class WindowedGame {
public:
    // `prepare`, when given, writes stored data into the fresh data folder before the game
    // starts (a player who comes back with something saved). `env` adds to the game's
    // environment (a display and silent audio are always set).
    WindowedGame(const std::string& name, std::vector<std::string> extra,
                 const std::function<void(const fs::path& dataFolder)>& prepare = {},
                 std::map<std::string, std::string> env = {})
        : scratch_(fs::temp_directory_path() /
                   ("drift-" + name + "-e2e-" + std::to_string(getpid()))),
          extra_(std::move(extra)), env_(std::move(env)) {
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "data");
        if (prepare) prepare(scratch_ / "data");
        xvfb_ = std::make_unique<VirtualDisplay>("720x1280x24", scratch_ / "xvfb.log");
        display_ = xvfb_->name();
        if (display_.empty()) return;
        Launch();
    }
    ~WindowedGame() {
        game_.reset();
        xvfb_.reset();
        fs::remove_all(scratch_);
    }

    // Quits the game as the window manager would (SIGTERM) and starts it again on the same data
    // folder; its log starts again too.
    bool Restart() {
        game_.reset();
        window_.clear();
        w_ = h_ = 0;
        Launch();
        return ready();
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
    // A key by its X name ("Escape", "Left").
    void Key(const std::string& name) const {
        Capture(Xdo() + "key --window " + window_ + " " + name);
    }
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
        const Rgb rgb(loaded);
        SDL_FreeSurface(loaded);
        if (!rgb.surface) return std::nullopt;
        return PixelOf(*rgb.surface, canvasX, canvasY);
    }

    // The number drawn in dark ink inside a canvas rectangle of a fresh picture (ReadNumber).
    std::string NumberAt(float left, float bottom, float right, float top) const {
        SDL_Surface* picture = FreshPicture();
        const std::string number = ReadNumber(picture, left, bottom, right, top);
        SDL_FreeSurface(picture);
        return number;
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

    // The app-open advert that a run with fill shows at launch: its corner is clicked until the
    // advert has closed (a click does nothing while it counts down).
    bool CloseLaunchAdvert() const {
        if (!WaitForLog("Desktop app-open advert '' shown", 10s)) return false;
        std::this_thread::sleep_for(3000ms);
        return WaitFor(
            [&] {
                Click(kAdvertCornerX, kAdvertCornerY);
                return WaitForLog("Game resumed after the advert", 500ms);
            },
            15s);
    }

    // From the lobby of level 1: the play area tapped, then the one slide up that wins it.
    bool WinTheFirstLevel() const {
        Click(540, 960);
        if (!WaitForLog("Lobby: play level 1", 5s)) return false;
        std::this_thread::sleep_for(300ms);
        DragUp(540, 1920 * 0.3f, 1920 * 0.6f);
        return WaitForLog("Win screen with 100 coins", 10s);
    }

    // Watches a rewarded video of the desktop's network under `placement` to its end: the close
    // button is absent while it counts down (the video's grey skip button is in its corner),
    // `duringCountdown` runs, the video pays out, the close button is there and is clicked.
    // Returns what went wrong, empty when nothing did.
    std::string WatchRewardedVideo(const std::string& placement,
                                   const std::function<void()>& duringCountdown = {}) const {
        const std::string video = "Desktop rewarded video '" + placement + "' ";
        if (!WaitForLog(video + "shown", 10s)) return "the video did not come";
        std::this_thread::sleep_for(500ms);
        auto during = PixelAt(kAdvertCloseProbeX, kAdvertCornerY);
        if (!during) return "no screenshot during the countdown";
        if (LogHas(video + "paid out")) return "the countdown was over before its picture came";
        if (IsCoral(*during)) return Hex(*during) + ": a close button during the countdown";
        if (duringCountdown) duringCountdown();
        if (!WaitForLog(video + "paid out", 15s)) return "the video did not pay out";
        std::this_thread::sleep_for(300ms);
        auto after = PixelAt(kAdvertCloseProbeX, kAdvertCornerY);
        if (!after) return "no screenshot after the countdown";
        if (!IsCoral(*after)) return Hex(*after) + ": no close button after the countdown";
        Click(kAdvertCornerX, kAdvertCornerY);
        if (!WaitForLog("Game resumed after the advert", 5s)) return "the advert did not close";
        return "";
    }

    // The top right corner of a full-screen advert on the desktop's network, where its close
    // button comes once the countdown is over; `kAdvertCloseProbeX` is a point of the close
    // button's coral that a rewarded video's grey skip button covers before.
    static constexpr float kAdvertCornerX = 1080 - 90, kAdvertCornerY = 1920 - 90;
    static constexpr float kAdvertCloseProbeX = kAdvertCornerX - 35;

private:
    std::map<std::string, std::string> WithDisplay(std::map<std::string, std::string> env) const {
        env["DISPLAY"] = display_;
        env["SDL_AUDIODRIVER"] = "dummy";
        return env;
    }
    std::string Xdo() const { return "DISPLAY=" + display_ + " xdotool "; }

    void Launch() {
        std::vector<std::string> args{(fs::path(DRIFT_TEST_BINARY_DIR) / "drift").string(),
                                      "--data-dir", (scratch_ / "data").string()};
        args.insert(args.end(), extra_.begin(), extra_.end());
        game_ = std::make_unique<Child>(
            args,
            WithDisplay(env_), scratch_ / "drift.log");
        // The window and its size; a window that goes away while it is asked about (the first
        // one SDL opens can be replaced) is asked about again. A loaded machine can take long to
        // start the game, the more so right after the last run has been stopped.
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
            40s);
    }

    fs::path scratch_;
    std::vector<std::string> extra_;
    std::map<std::string, std::string> env_;
    std::string display_, window_;
    int w_ = 0, h_ = 0;
    std::unique_ptr<VirtualDisplay> xvfb_;
    std::unique_ptr<Child> game_;
};

} // namespace drift::test::e2e
