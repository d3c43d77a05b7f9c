#include "engine/sdl/DesktopRunner.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/gfx/Pictures.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/sdl/SdlAssets.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDevices.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace drift::sdl {

namespace {

// When the program started, near enough: static initialisation runs before main.
const auto kProgramStart = std::chrono::steady_clock::now();

// Frame rates of a window the player is not looking at: without focus it still shows (beside
// another window), minimised nothing is drawn and the game only keeps its time.
constexpr int kUnfocusedFrameRate = 15;
constexpr int kMinimisedFrameRate = 10;

// One line per touch change the engine sees this frame, in the pixels the game reads.
class TouchLog : public EngineSystem {
public:
    void OnInput() override {
        for (const Touch& t : Input::touches()) {
            const char* phase = t.phase == TouchPhase::Began      ? "began"
                                : t.phase == TouchPhase::Moved    ? "moved"
                                : t.phase == TouchPhase::Ended    ? "ended"
                                : t.phase == TouchPhase::Canceled ? "canceled"
                                                                  : nullptr;
            if (phase)
                Log::Info("Touch {} finger {} at ({:.0f}, {:.0f})", phase, t.fingerId, t.position.x,
                          t.position.y);
        }
    }
};

int RunHeadless(Engine& engine, const DesktopOptions& o) {
    long frame = 0;
    auto next = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && (o.frames < 0 || frame < o.frames)) {
        engine.Step(1.0f / 60.0f);
        ++frame;
        if (o.frames < 0) {
            // Open-ended headless runs keep real time instead of spinning a core.
            next += std::chrono::microseconds(1000000 / std::max(1, Time::targetFrameRate()));
            std::this_thread::sleep_until(next);
        }
    }
    Log::Info("Drift ran {} frames", frame);
    return 0;
}

bool IsLastFrame(const DesktopOptions& o, long frame) {
    return o.frames >= 0 && frame == o.frames - 1;
}

} // namespace

int RunDesktop(Engine& engine, const DesktopOptions& opt) {
    DesktopOptions o = opt;
    InstallPresentation(engine);
    auto& render = *engine.GetSystem<RenderSystem>();
    render.debugOverlays = o.debug;
    if (o.debug || std::getenv("DRIFT_LOG_TOUCHES")) engine.AddSystem(std::make_unique<TouchLog>());

    // Pictures the game makes while it runs (downloaded creatives) decode through SDL_image,
    // headless too.
    Pictures::SetDecoder(MakeSdlPictureDecoder());
    struct DecoderGone {
        ~DecoderGone() { Pictures::SetDecoder(nullptr); }
    } decoderGone;

    if (o.headless && o.screenshot.empty()) return RunHeadless(engine, o);
    if (o.headless && o.frames < 0) o.frames = 1; // an offscreen run ends with its picture

    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    bool video = false;
    if (o.headless) {
        // Never a real window, whatever the environment asks for. The dummy driver comes first:
        // the offscreen one loads graphics libraries a picture does not need.
        for (const char* driver : {"dummy", "offscreen"}) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
            if ((video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)) break;
        }
        if (!video && SDL_Init(SDL_INIT_EVENTS) != 0) {
            Log::Error("SDL could not start: {}", SDL_GetError());
            return 1;
        }
    } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("No window could be opened ({}); try --headless", SDL_GetError());
        return 1;
    } else {
        video = true;
    }
    IMG_Init(IMG_INIT_PNG);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window = video ? SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                  SDL_WINDOWPOS_CENTERED, o.width, o.height, flags)
                               : nullptr;
    SDL_Surface* offscreen = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        SDL_SetWindowMinimumSize(window, 180, 320);
        if (!o.headless) {
            renderer = SDL_CreateRenderer(window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer && o.headless) {
        // No headless video driver: a plain surface is as good a target for a picture.
        offscreen =
            SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (offscreen) renderer = SDL_CreateSoftwareRenderer(offscreen);
    }
    if (!renderer) {
        Log::Error("No renderer could be created: {}", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    // From here assets are read through SDL, as they are from the package on Android.
    Assets::SetSource(std::make_shared<SdlAssetSource>(Assets::Root().string()));
    auto backend = std::make_unique<SdlRenderer>(
        renderer, !o.headless, RasterCache(Files::DataFolder() / "cache" / "art"));
    SdlRenderer* draw = backend.get();
    render.SetBackend(std::move(backend));
    // The audio device opens on a thread of its own: opening takes a tenth of a second or more
    // (longer still on a machine without one), and the first frame does not wait for it. Sounds
    // asked for meanwhile play on the silent backend and move to the device when it is there.
    std::future<std::unique_ptr<SdlAudio>> audioOpening;
    if (!o.headless) {
        // SDL's subsystems start one at a time: the controllers before the audio thread.
        Vibration::SetDevice(std::make_unique<SdlVibration>());
        Application::SetUrlOpener(std::make_unique<SdlUrlOpener>());
        audioOpening = std::async(std::launch::async, [] { return std::make_unique<SdlAudio>(); });
    }
    auto audioReady = [&] {
        if (!audioOpening.valid() ||
            audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        auto audio = audioOpening.get();
        if (audio->ok()) AudioSystem::Get().SetBackend(std::move(audio));
    };

    SdlInput input;
    auto updateSizes = [&] {
        int lw = o.width, lh = o.height, pw = o.width, ph = o.height;
        if (window) SDL_GetWindowSize(window, &lw, &lh);
        draw->OutputSize(pw, ph);
        input.SetWindowSize(lw, lh, pw, ph);
        Input::SetScreenSize(pw, ph);
    };
    updateSizes();

    bool firstFrameLogged = false;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    bool minimised = false, focused = true;
    bool finalFrame = false;
    while (o.frames < 0 || frame < o.frames) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            input.Handle(e);
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised = false;
                    draw->Invalidate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // What the window showed is gone: the next frame is drawn even if unchanged.
                    draw->Invalidate();
                    break;
                }
            } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                draw->Invalidate();
            }
        }
        audioReady();
        if (input.fullscreenToggleRequested() && window) {
            bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        // F12 keeps a picture of the screen in the data folder (not while --screenshot waits
        // for the last frame, which needs the one capture slot).
        if (input.screenshotRequested() && o.screenshot.empty()) {
            const std::filesystem::path folder = Files::DataFolder() / "screenshots";
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            draw->CaptureNextFrame((folder / ("drift-" + std::to_string(frame) + ".png")).string());
        }
        if (input.quitRequested()) engine.Quit();
        updateSizes();

        // A window closed with a screenshot pending still gets its picture: one more frame.
        if (engine.quitRequested()) {
            if (o.screenshot.empty() || draw->captured() || finalFrame) break;
            finalFrame = true;
        }
        if (!o.screenshot.empty() && (IsLastFrame(o, frame) || finalFrame))
            draw->CaptureNextFrame(o.screenshot);

        // Minimised, nothing is drawn (a picture asked for is drawn all the same).
        render.drawing = !minimised || draw->capturing();
        float dt = o.headless ? 1.0f / 60.0f : static_cast<float>(frameStart - last) / freq;
        last = frameStart;
        engine.Step(dt);
        ++frame;
        if (render.framesDrawn() == 1 && !firstFrameLogged) {
            firstFrameLogged = true;
            Log::Info("First frame drawn {:.0f} ms after the program started",
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                kProgramStart)
                          .count());
        }
        if (finalFrame || (o.frames >= 0 && frame >= o.frames)) break;

        if (o.headless) continue;
        // Vsync paces frames that are drawn; a frame with nothing new to draw, or vsync that does
        // not wait (some drivers report it and do not), is paced by this cap.
        int fps = minimised ? kMinimisedFrameRate
                  : focused ? std::max(1, Time::targetFrameRate())
                            : std::min(kUnfocusedFrameRate, std::max(1, Time::targetFrameRate()));
        double target = 1.0 / fps;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
    }
    Log::Info("Drift ran {} frames", frame);
    Log::Info("Frames drawn: {}", render.framesDrawn());

    bool screenshotMissing = !o.screenshot.empty() && !draw->captured();
    render.SetBackend(nullptr);
    AudioSystem::Get().SetBackend(nullptr);
    if (audioOpening.valid()) audioOpening.get(); // a device still opening is closed again
    Vibration::SetDevice(nullptr);
    Application::SetUrlOpener(nullptr);
    SDL_DestroyRenderer(renderer);
    if (offscreen) SDL_FreeSurface(offscreen);
    if (window) SDL_DestroyWindow(window);
    Assets::SetSource(nullptr);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    if (screenshotMissing) Log::Error("The screenshot {} was not written", o.screenshot);
    return screenshotMissing ? 1 : 0;
}

} // namespace drift::sdl
