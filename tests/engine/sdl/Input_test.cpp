// SDL events to the engine's touches, keys and application pause.
#include "support/ScratchAssets.h"

#include "engine/sdl/SdlInput.h"
#include "engine/ui/EventSystem.h"

#include <vector>

using namespace drift;

namespace {

// SDL_Event is a union, so the type decides which member may be filled. A which of 0 marks a real
// mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from the top left, not in pixels as for
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The rest of the event is zero, repeat included, so it counts as a fresh press.
SDL_Event KeyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

// Input is static state shared by every test in the program, so it is reset on both sides of each
// one; the SdlInput is new for each test.
class InputMapping : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // The touches the engine shows in the next frame.
    std::vector<Touch> NextFrame() {
        // Handled events show up in Input from here on, so a test calls this between feeding an
        // event and checking touches, keys or the wheel.
        Input::BeginFrame();
        return Input::touches();
    }
    sdl::SdlInput input;
};

TEST_F(InputMapping, MouseIsFingerZeroInPixelsFromTheBottomLeft) {
    struct Case {
        int logicalW, logicalH, pixelW, pixelH;
        int mx, my;
        Vec2 expected;
    };
    // Mouse y counts down from the top and touch y up from the bottom: 960 - 200 = 760. In the
    // second row the drawable is twice the window, so x is 100 * 2 = 200 and y is 1920 - 200 * 2 =
    // 1520.
    const Case cases[] = {
        {540, 960, 540, 960, 100, 200, {100, 760}},
        {540, 960, 1080, 1920, 100, 200, {200, 1520}}, // high-DPI: drawable pixels
        {540, 960, 540, 960, 0, 0, {0, 960}},
    };
    for (const auto& c : cases) {
        Input::Reset();
        input.SetWindowSize(c.logicalW, c.logicalH, c.pixelW, c.pixelH);
        input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, c.mx, c.my));
        auto t = NextFrame();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].fingerId, 0);
        EXPECT_EQ(t[0].phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(t[0].position.x, c.expected.x);
        EXPECT_FLOAT_EQ(t[0].position.y, c.expected.y);
        // The same SdlInput serves all the cases, so the button is released and a frame run before
        // the next press.
        input.Handle(Mouse(SDL_MOUSEBUTTONUP, c.mx, c.my));
        NextFrame();
    }
}

TEST_F(InputMapping, MouseDragIsBeganMovedEndedAndHoverIsNothing) {
    input.SetWindowSize(540, 960, 540, 960);
    input.Handle(Mouse(SDL_MOUSEMOTION, 10, 10)); // no button: no finger
    EXPECT_TRUE(NextFrame().empty());
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    input.Handle(Mouse(SDL_MOUSEMOTION, 150, 100));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 300, 100));
    std::vector<TouchPhase> phases;
    // All three events came in before the first frame, yet each phase must get a frame of its own,
    // or a quick drag would be lost. The fourth frame shows that nothing follows Ended.
    for (int i = 0; i < 4; ++i) {
        auto t = NextFrame();
        if (!t.empty()) phases.push_back(t[0].phase);
    }
    EXPECT_EQ(phases,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    // A touch screen's own mouse emulation is ignored: the finger events already count.
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    fake.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(input.Handle(fake));
}

TEST_F(InputMapping, FingersGetSmallIdsAndScaleToTheDrawable) {
    input.SetWindowSize(540, 960, 540, 960);
    input.Handle(Finger(SDL_FINGERDOWN, 77777, 0.5f, 0.25f));
    input.Handle(Finger(SDL_FINGERDOWN, 88888, 0.1f, 0.9f));
    auto t = NextFrame();
    ASSERT_EQ(t.size(), 2u);
    // Finger ids start at 1, as 0 belongs to the mouse, and SDL's own large ids do not come
    // through.
    EXPECT_EQ(t[0].fingerId, 1);
    EXPECT_EQ(t[1].fingerId, 2);
    // 0.5 * 540 = 270, and with y flipped (1 - 0.25) * 960 = 720.
    EXPECT_FLOAT_EQ(t[0].position.x, 270);
    EXPECT_FLOAT_EQ(t[0].position.y, 720);
    input.Handle(Finger(SDL_FINGERUP, 77777, 0.5f, 0.25f));
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERMOTION, 12345, 0, 0))); // never went down
    t = NextFrame();
    // The lifted finger is still listed for this frame, so the second keeps its place in the list;
    // it has not moved and is Stationary.
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[1].phase, TouchPhase::Stationary);
}

TEST_F(InputMapping, ArrowsAndWasdAreSwipesOfASyntheticFinger) {
    input.SetWindowSize(540, 960, 540, 960);
    struct Case {
        SDL_Keycode key;
        Key engineKey;
        Vec2 direction;
    };
    const Case cases[] = {
        {SDLK_LEFT, Key::Left, {-1, 0}},  {SDLK_a, Key::Left, {-1, 0}},
        {SDLK_RIGHT, Key::Right, {1, 0}}, {SDLK_d, Key::Right, {1, 0}},
        {SDLK_UP, Key::Up, {0, 1}},       {SDLK_w, Key::Up, {0, 1}},
        {SDLK_DOWN, Key::Down, {0, -1}},  {SDLK_s, Key::Down, {0, -1}},
    };
    for (const auto& c : cases) {
        Input::Reset();
        ASSERT_TRUE(input.Handle(KeyDown(c.key)));
        auto began = NextFrame();
        // The press counts as a key as well as a swipe, in the same frame.
        EXPECT_TRUE(Input::GetKeyDown(c.engineKey));
        ASSERT_EQ(began.size(), 1u);
        // Synthetic ids start at a base of their own, which keeps them apart from the mouse and
        // the small finger ids tested above.
        EXPECT_GE(began[0].fingerId, kSyntheticFingerBase);
        EXPECT_EQ(began[0].phase, TouchPhase::Began);
        auto moved = NextFrame();
        ASSERT_EQ(moved[0].phase, TouchPhase::Moved);
        // The dot product with the key's direction is the distance travelled the right way: for
        // Left a d of (-n, 0) gives n, while a swipe the wrong way would be negative. The other
        // component must be zero, or the swipe could be read as diagonal.
        Vec2 d = moved[0].position - began[0].position;
        // Past the swipe detector's 100-pixel range along the key's axis only.
        EXPECT_GT(Vec2::Dot(d, c.direction), 100.0f);
        EXPECT_FLOAT_EQ(c.direction.x == 0 ? d.x : d.y, 0.0f);
        // One key press plays out over three frames by itself; no key release is ever sent here.
        EXPECT_EQ(NextFrame()[0].phase, TouchPhase::Ended);
        EXPECT_TRUE(NextFrame().empty());
    }
}

TEST_F(InputMapping, EscapeIsBackF11AsksForFullscreenAndF12ForAScreenshot) {
    input.Handle(KeyDown(SDLK_ESCAPE));
    NextFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_TRUE(NextFrame().empty());
    EXPECT_FALSE(Input::GetKeyDown(Key::Back)); // one frame only
    EXPECT_FALSE(input.fullscreenToggleRequested());
    input.Handle(KeyDown(SDLK_F11));
    EXPECT_TRUE(input.fullscreenToggleRequested());
    // Asking clears the request, so a caller must act on the first answer or keep it. The
    // screenshot request below works the same way.
    EXPECT_FALSE(input.fullscreenToggleRequested());
    EXPECT_FALSE(input.screenshotRequested());
    input.Handle(KeyDown(SDLK_F12));
    EXPECT_TRUE(input.screenshotRequested());
    EXPECT_FALSE(input.screenshotRequested());
    SDL_Event repeat = KeyDown(SDLK_LEFT);
    repeat.key.repeat = 1; // held keys do not fire swipe after swipe
    EXPECT_FALSE(input.Handle(repeat));
}

TEST_F(InputMapping, WheelNotchesAddUpForOneFrameAndFollowAFlippedWheel) {
    // Returns what Handle returns, which is true for an event that was used.
    auto wheel = [&](int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        e.wheel.direction = direction;
        return input.Handle(e);
    };
    EXPECT_TRUE(wheel(0, -1));
    EXPECT_TRUE(wheel(1, -2));
    NextFrame();
    // Both events fell before one frame and are summed: (0, -1) + (1, -2) = (1, -3).
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{1, -3}));
    NextFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0})) << "one frame only";
    wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED);
    NextFrame();
    // SDL reports a flipped wheel with its sign reversed, so a y of 1 is turned back into -1.
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, -1}));
}
// Keeps every call in order, so a pause reported twice would show up as an extra entry.
class PauseProbe : public Behaviour {
public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST_F(InputMapping, FocusAndMinimisingPauseAndResumeTheGame) {
    Engine engine;
    PauseProbe* probe = nullptr;
    test::LoadScene(engine, [&] { probe = GameObject::Create("p")->AddComponent<PauseProbe>(); });
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        input.Handle(e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED); // already paused: heard once
    EXPECT_TRUE(engine.applicationPaused());
    // Two events again, and one resume heard. The test does not settle which of them resumes the
    // game, just that both together give a single false.
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
}

} // namespace
