// A small scene drawn by the SDL renderer into an offscreen surface, checked by pixel probes.
#include "support/ScratchAssets.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Pictures.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

using namespace drift;

namespace {

struct Rgb {
    int r, g, b;
};

// Draws an engine's frames into a 540 x 960 surface in memory. With a camera fitted to 9 x 16
// units, world point (x, y) lands on pixel (60x, 960 - 60y). Canvases are 1080 x 1920 units
// measured from the lower left, two units to a pixel, so canvas point {540, 300} is pixel (270,
// 810).
class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override { Start(540, 960); }
    // The engine is a member and outlives this call, so its backend is dropped first, while the
    // SDL renderer it draws with still exists. The surface goes last because the renderer draws
    // into it.
    void TearDown() override {
        engine.GetSystem<RenderSystem>()->SetBackend(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Start(int w, int h) {
        assets.Write("art/red.svg", test::SquareSvg("#ff0000"));
        assets.Write("art/blue.svg", test::SquareSvg("#0000ff"));
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        InstallPresentation(engine);
        // The false asks for whole frames; WindowRedraw passes true to have only the changed parts
        // drawn again.
        engine.GetSystem<RenderSystem>()->SetBackend(
            std::make_unique<sdl::SdlRenderer>(renderer, false));
    }
    // The pitch counts bytes, so a quarter of it is the step from one row of 32-bit pixels to the
    // next. The shifts follow ARGB8888, with alpha in the top byte left out. x and y must lie on
    // the surface.
    Rgb At(int x, int y) const {
        auto* px = static_cast<const Uint32*>(surface->pixels);
        Uint32 v = px[y * (surface->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                static_cast<int>(v & 0xff)};
    }
    // Each channel may be off by 8, which leaves room for rounding in blends and in scaled art.
    // Failures do not stop the test, so one run reports every wrong probe.
    void ExpectColour(int x, int y, Rgb want, const char* what) const {
        Rgb got = At(x, y);
        EXPECT_NEAR(got.r, want.r, 8) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 8) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 8) << what << " at " << x << "," << y;
    }
    // Returns the object rather than the Canvas because MakeImage takes it as a parent; a test
    // that needs the component asks the object for it.
    GameObject* MakeCanvas(int order) {
        auto* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // Both anchors sit at the parent's lower left corner, so centre and size are plain canvas
    // units and do not stretch with the parent. With no sprite name the image is a solid rectangle
    // of its colour.
    Image* MakeImage(GameObject* parent, Vec2 centre, Vec2 size, Color colour,
                     const std::string& sprite = "") {
        auto* o = GameObject::Create("img", parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        auto* img = o->AddComponent<Image>();
        img->color = colour;
        img->sprite = sprite;
        return img;
    }

    // Declared before the engine and so destroyed after it: the art folder is there for as long as
    // the engine is.
    test::ScratchAssets assets;
    Engine engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(OffscreenRender, WorldSpritesFollowTheCameraTintAndOrder) {
    test::LoadScene(engine, [&] {
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::Hex(0x102030);
        cam->FitRect({0, 0, 9, 16});
        // Cell (1, 1) red, cell (7, 14) blue tinted to half, and a red sprite under a blue one.
        auto sprite = [](Vec3 at, const char* art, Color tint, int order) {
            auto* s = GameObject::Create("s")->AddComponent<SpriteRenderer>();
            s->transform().SetPosition(at);
            s->sprite = art;
            s->color = tint;
            s->sortingOrder = order;
            return s;
        };
        // Art is named with or without its extension; the sprites here use both forms.
        sprite({1.5f, 1.5f, 0}, "art/red", Color::White(), 0);
        sprite({7.5f, 14.5f, 0}, "art/blue.svg", Color{1, 1, 1, 1}, 0)->opacity = 0.5f;
        // The sprite with the higher order is created first, so drawing in order of creation would
        // leave red on top and fail the probe.
        sprite({4.5f, 8.5f, 0}, "art/blue", Color::White(), 2);
        sprite({4.5f, 8.5f, 0}, "art/red", Color::White(), 1);
    });
    engine.Step(1.0f / 60.0f);
    // 60 pixels per world unit; y down on the surface.
    ExpectColour(90, 960 - 90, {255, 0, 0}, "red cell");
    // Half of the background and half of blue: 16 / 2 = 8, 32 / 2 = 16 and (48 + 255) / 2 = 151.
    ExpectColour(7 * 60 + 30, 960 - (14 * 60 + 30), {0x10 / 2, 0x20 / 2, (0x30 + 255) / 2},
                 "half blue");
    ExpectColour(270, 960 - 510, {0, 0, 255}, "higher order in front");
    ExpectColour(300, 100, {0x10, 0x20, 0x30}, "background");
    // The cell starts at pixel 60, so two pixels to its left must still be background. This
    // catches a sprite drawn too wide or out of place.
    ExpectColour(60 - 2, 960 - 90, {0x10, 0x20, 0x30}, "just left of the red cell");
}

TEST_F(OffscreenRender, TilesAtFractionalPixelPositionsMeetWithoutSeams) {
    test::LoadScene(engine, [&] {
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::Hex(0x102030);
        cam->FitRect({0, 0, 7.3f, 13}); // about 74 pixels a cell: edges fall between pixels
        for (int x = 0; x < 7; ++x) {
            auto* s = GameObject::Create("tile")->AddComponent<SpriteRenderer>();
            s->transform().SetPosition({x + 0.5f, 6.5f, 0});
            s->sprite = "art/red";
        }
    });
    engine.Step(1.0f / 60.0f);
    int first = -1, last = -1, gaps = 0;
    for (int x = 0; x < 540; ++x) {
        // The background's red is only 16, so a column where it shows through by more than about
        // half falls under 128 and is left out as not drawn.
        if (At(x, 480).r < 128) continue;
        if (first < 0) first = x;
        // Counts a gap when a drawn column does not directly follow the last drawn one; columns 5,
        // 6, 9 give one gap. The test on last leaves out the first column found.
        gaps += last >= 0 && x != last + 1;
        last = x;
    }
    // Seven tiles of about 74 pixels span some 517. Without this check an empty row would pass,
    // since it has no gaps either.
    EXPECT_GT(last - first, 400) << "the row is drawn";
    EXPECT_EQ(gaps, 0) << "background shows between tiles";
}

TEST_F(OffscreenRender, CanvasesDrawOverTheWorldByOrderAndFrontMostWins) {
    Canvas* back = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
        auto* a = MakeCanvas(0);
        back = a->GetComponent<Canvas>();
        MakeImage(a, {540, 960}, {400, 400}, Color::Hex(0x00ff00));
        // Has the same order as the first canvas, so being made later is what puts it in front.
        auto* b = MakeCanvas(0);
        MakeImage(b, {540, 960}, {200, 200}, Color::Hex(0xff00ff));
    });
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 480, {255, 0, 255}, "second canvas in front");
    // The green square covers columns 170 to 370 and the magenta one 220 to 320, so column 350 is
    // green alone.
    ExpectColour(270 + 80, 480, {0, 255, 0}, "first canvas around it");
    // Reorders canvases that share an order. The surface keeps the old picture until the next step
    // draws a frame.
    back->BringToFront();
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 480, {0, 255, 0}, "brought to front");
}

TEST_F(OffscreenRender, FilledImagesShowOnlyTheirFraction) {
    Image *horizontal = nullptr, *radial = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
        auto* c = MakeCanvas(0);
        horizontal = MakeImage(c, {540, 1500}, {800, 100}, Color::White(), "art/red");
        // No fill method is set, so this also checks the default: horizontal, starting at the
        // left.
        horizontal->type = ImageType::Filled;
        horizontal->fillAmount = 0.25f;
        radial = MakeImage(c, {540, 600}, {400, 400}, Color::Hex(0x00ff00));
        radial->type = ImageType::Filled;
        radial->fillMethod = FillMethod::Radial360;
        radial->fillOrigin = 2; // from the top, clockwise: a quarter covers the upper right
        radial->fillAmount = 0.25f;
    });
    engine.Step(1.0f / 60.0f);
    // Horizontal bar spans canvas x 140..940, i.e. 70..470 px; a quarter ends at 170 px.
    int barY = 960 - 750;
    ExpectColour(100, barY, {255, 0, 0}, "filled part");
    ExpectColour(250, barY, {0, 0, 0}, "unfilled part");
    // Radial square spans 170..370 px horizontally, centre at y = 960 - 300.
    int cy = 960 - 300;
    // The square reaches 100 pixels from its centre each way. Probes sit 50 out on the diagonals,
    // midway between the edges of the quarters, where a small error in angle cannot change the
    // result.
    ExpectColour(270 + 50, cy - 50, {0, 255, 0}, "upper right quarter");
    ExpectColour(270 - 50, cy - 50, {0, 0, 0}, "upper left not yet");
    ExpectColour(270 + 50, cy + 50, {0, 0, 0}, "lower right not yet");
    // Three quarters clockwise from the top is 270 degrees, which takes in the upper right, lower
    // right and lower left and leaves only the upper left empty.
    radial->fillAmount = 0.75f;
    engine.Step(1.0f / 60.0f);
    ExpectColour(270 + 50, cy + 50, {0, 255, 0}, "lower right at three quarters");
    ExpectColour(270 - 50, cy + 50, {0, 255, 0}, "lower left at three quarters");
    ExpectColour(270 - 50, cy - 50, {0, 0, 0}, "upper left still empty");
}

TEST_F(OffscreenRender, ALivePictureDrawsItsPixelsAndItsNewPixelsOnTheNextFrame) {
    // Builds a 4 x 2 picture of one opaque colour: eight pixels of four bytes, matching its width
    // and height.
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto p = std::make_shared<Picture>();
        p->width = 4;
        p->height = 2;
        for (int i = 0; i < 8; ++i)
            p->rgba.insert(p->rgba.end(), {r, g, b, 255});
        return p;
    };
    LivePicture live;
    live.Set(solid(255, 0, 0));
    Image* image = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
        // The image holds only the live picture's name, used like the name of a file, so new
        // pixels can be set without touching the image.
        image = MakeImage(MakeCanvas(0), {540, 960}, {400, 400}, Color::White(), live.name());
        image->preserveAspect = true; // 4:2, so 400 x 200 in canvas units
    });
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 480, {255, 0, 0}, "the picture");
    // The 400 x 400 box covers rows 380 to 580, but a 2:1 picture fills only rows 430 to 530 of
    // it. Row 405 is inside the box and outside the picture.
    ExpectColour(270, 480 - 75, {0, 0, 0}, "above its 2:1 shape");
    live.Set(solid(0, 0, 255));
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 480, {0, 0, 255}, "the new pixels, same name");
    {
        // Destroyed at the closing brace, before the next step, so the image is left with a name
        // that no picture answers to.
        LivePicture gone;
        image->sprite = gone.name();
    }
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 480, {0, 0, 0}, "a picture that is gone draws nothing");
}

TEST_F(OffscreenRender, TextAndPressedButtonsDraw) {
    Button* button = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
        auto* c = MakeCanvas(0);
        auto* img = MakeImage(c, {540, 960}, {600, 200}, Color::White());
        button = img->gameObject().AddComponent<Button>();
        auto* label = GameObject::Create("label", &img->gameObject());
        label->AddComponent<RectTransform>()->StretchToParent();
        auto* text = label->AddComponent<Text>();
        text->text = "PLAY";
        text->fontSize = 120;
        text->bold = true;
        text->color = Color::Hex(0xff0000);
    });
    if (sdl::SdlRenderer::FontPath(true).empty()) GTEST_SKIP() << "DejaVu fonts are not installed";
    engine.Step(1.0f / 60.0f);
    // Some red text pixels inside the white button, none outside it.
    int red = 0;
    // The 600 x 200 button is 300 x 100 pixels around (270, 480), which is exactly the columns and
    // rows scanned.
    for (int y = 430; y < 530; ++y)
        for (int x = 120; x < 420; ++x) {
            Rgb p = At(x, y);
            // The white face has high green and blue and fails this test, as do edge pixels where
            // text and face blend, so only solid parts of the letters count.
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    EXPECT_GT(red, 300);
    ExpectColour(125, 485, {255, 255, 255}, "button face");
    // Pressed: tinted darker and shrunk, so its old edge shows the background.
    button->SetPressed(true);
    engine.Step(1.0f / 60.0f);
    Rgb face = At(140, 485);
    EXPECT_LT(face.r, 230);
    EXPECT_GT(face.r, 150);
    // The unpressed button begins at column 120. Column 122 was covered before and is bare only if
    // the press moves the edge in by more than two pixels.
    ExpectColour(122, 485, {0, 0, 0}, "edge uncovered by the pressed scale");
}

TEST_F(OffscreenRender, APressedButtonTintsTheGraphicItNamesEvenOnAChild) {
    Button* button = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
        // An invisible image over the whole canvas carries the button. As it fills the canvas, the
        // child's position inside it equals its position on the canvas.
        auto* area = MakeImage(MakeCanvas(0), {540, 960}, {1080, 1920}, Color::Clear());
        button = area->gameObject().AddComponent<Button>();
        // Keeps the size as it is while pressed, so the probe sees the tint alone.
        button->pressedScale = 1;
        button->targetGraphic =
            MakeImage(&area->gameObject(), {540, 300}, {400, 100}, Color::White());
    });
    button->SetPressed(true);
    engine.Step(1.0f / 60.0f);
    // White comes out as 199, so the pressed tint multiplies each channel by about 0.78.
    ExpectColour(270, 960 - 150, {199, 199, 199}, "the named child is tinted");
}

// The scene keeps its 9:16 shape, so on a surface 960 high it is 540 wide and leaves (800 - 540) /
// 2 = 130 pixels on each side. It fills columns 130 to 669, and the probes sit on both sides of
// each edge. This is no fixture test because the fixture always starts at 540 x 960.
TEST(OffscreenLetterbox, BarsStayBlackAndTheSceneIsCentred) {
    test::ScratchAssets assets;
    Engine engine;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 800, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    InstallPresentation(engine);
    auto& rs = *engine.GetSystem<RenderSystem>();
    rs.SetBackend(std::make_unique<sdl::SdlRenderer>(renderer, false));
    test::LoadScene(engine, [] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::White();
    });
    engine.Step(1.0f / 60.0f);
    auto* px = static_cast<const Uint32*>(surface->pixels);
    auto white = [&](int x, int y) {
        // The mask drops alpha, so only the colour is compared.
        return (px[y * (surface->pitch / 4) + x] & 0xffffff) == 0xffffff;
    };
    EXPECT_FALSE(white(129, 500)); // left bar
    EXPECT_TRUE(white(130, 500));
    EXPECT_TRUE(white(669, 500));
    EXPECT_FALSE(white(670, 500)); // right bar
    // Input reports the whole surface, bars included, not the 540 columns of the scene.
    EXPECT_EQ(Input::screenWidth(), 800);
    // The engine lives until the end of the scope, so the backend must let go of the renderer
    // before it is destroyed.
    rs.SetBackend(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // The screen size is shared by the whole process, so it goes back to the size the fixture uses
    // for the tests that follow.
    Input::SetScreenSize(540, 960);
}

TEST_F(OffscreenRender, ScreenshotWritesAPngOfTheFrame) {
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Hex(0x336699);
    });
    // The cast holds because the fixture installed an SdlRenderer as the backend.
    auto* backend = static_cast<sdl::SdlRenderer*>(engine.GetSystem<RenderSystem>()->backend());
    auto path = assets.root() / "shot.png";
    // Only asks for the picture; the file is written when the next frame is drawn, so the step
    // must come before it is loaded.
    backend->CaptureNextFrame(path.string());
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(backend->captured());
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // A loaded PNG may have another pixel layout, such as three bytes a pixel, and the probe below
    // reads whole 32-bit values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    auto* px = static_cast<const Uint32*>(argb->pixels);
    EXPECT_EQ(argb->w, 540);
    EXPECT_EQ(px[10 * (argb->pitch / 4) + 10] & 0xffffff, 0x336699u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

// The asset layer's answers, counted: a stand-in for the package the assets come from.
class CountingSource : public AssetSource {
public:
    explicit CountingSource(std::filesystem::path root) : folder_(std::move(root)) {}
    // Counts the question before passing it on, so asking for a file that is not there counts too.
    std::optional<std::string> Read(const std::string& relative, size_t limit) override {
        ++calls;
        return folder_.Read(relative, limit);
    }
    bool Exists(const std::string& relative) override {
        ++calls;
        return folder_.Exists(relative);
    }
    // One count for reads and existence checks together, since the test wants neither to happen
    // once the art is known.
    int calls = 0;

private:
    FolderAssetSource folder_;
};

TEST_F(OffscreenRender, ArtIsLookedUpOnceNotEveryFrame) {
    auto source = std::make_shared<CountingSource>(assets.root());
    // Set before the scene loads, so the lookups of the first frame go through the counter.
    Assets::SetSource(source);
    std::vector<SpriteRenderer*> sprites;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->FitRect({0, 0, 9, 16});
        for (int i = 0; i < 40; ++i) {
            auto* s = GameObject::Create("s")->AddComponent<SpriteRenderer>();
            // Integer division and remainder lay the 40 sprites out in five rows of eight.
            s->transform().SetPosition({0.5f + i % 8, 0.5f + i / 8, 0});
            s->sprite = i % 3 ? "art/red" : "art/blue.svg";
            sprites.push_back(s);
        }
    });
    // Loading the scene has already drawn a frame, so this is the cost of finding the two pictures
    // for the first time.
    const int firstFrame = source->calls;
    EXPECT_GT(firstFrame, 0);
    for (int frame = 0; frame < 30; ++frame) {
        // Every sprite moves on each frame because an unchanged frame is not drawn again; with the
        // sprites at rest the count would hold without testing anything.
        for (auto* s : sprites)
            s->transform().SetPosition(s->transform().position() + Vec3(0.01f, 0, 0));
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(source->calls, firstFrame) << "frames after the first ask the assets nothing";
    // The source is shared by the whole process, so the counting one is taken out before another
    // test loads art.
    Assets::SetSource(nullptr);
}

TEST_F(OffscreenRender, WhatAnOpaqueFullScreenImageCoversIsNeitherDrawnNorRasterised) {
    assets.Write("art/cover.svg", test::SquareSvg("#00ff00"));
    Image* cover = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->FitRect({0, 0, 9, 16});
        auto* s = GameObject::Create("under")->AddComponent<SpriteRenderer>();
        s->transform().SetPosition({4.5f, 8, 0});
        s->sprite = "art/red";
        // It hides what is below because it fills the canvas, its art is opaque and its tint
        // leaves the alpha at 1. The blue image on the canvas above is not affected.
        cover = MakeImage(MakeCanvas(0), {540, 960}, {1080, 1920}, Color::White(), "art/cover");
        MakeImage(MakeCanvas(1), {540, 1700}, {200, 200}, Color::White(), "art/blue");
    });
    auto* backend = static_cast<sdl::SdlRenderer*>(engine.GetSystem<RenderSystem>()->backend());
    // The cover and the blue image. No step is needed first, as loading the scene has drawn a
    // frame.
    EXPECT_EQ(backend->drawnItems(), 2u);
    EXPECT_EQ(backend->rasterised(), 2u) << "the sprite under the cover was never rasterised";
    ExpectColour(270, 480, {0, 255, 0}, "the cover");
    ExpectColour(270, 960 - 1700 / 2, {0, 0, 255}, "in front of the cover");

    // A cover that lets the world show through hides nothing.
    cover->color.a = 0.5f;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(backend->drawnItems(), 3u);
    // Up by one from 2: only the red sprite's art was new, and the cover's and the blue image's
    // rasters were used again.
    EXPECT_EQ(backend->rasterised(), 3u);
    // Half green over red gives about 128 in both channels.
    ExpectColour(270, 480, {128, 128, 0}, "the world through the cover");
}

TEST_F(OffscreenRender, AnUnchangedFrameIsNotDrawnAgain) {
    SpriteRenderer* s = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->FitRect({0, 0, 9, 16});
        s = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        s->sprite = "art/red";
        s->transform().SetPosition({1, 1, 0});
    });
    auto& render = *engine.GetSystem<RenderSystem>();
    auto* backend = static_cast<sdl::SdlRenderer*>(render.backend());
    // The one frame comes from loading the scene; the counts below build on it, so the order of
    // these steps matters.
    EXPECT_EQ(render.framesDrawn(), 1);
    engine.StepFrames(3);
    EXPECT_EQ(render.framesDrawn(), 1) << "nothing changed";
    s->transform().SetPosition({2, 1, 0});
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(render.framesDrawn(), 2) << "a sprite moved";
    // Nothing in the scene changes here: the call alone must make the next step draw.
    backend->Invalidate();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(render.framesDrawn(), 3) << "what was shown is gone";
    // The scene is unchanged again, and skipping this frame would leave the capture waiting.
    backend->CaptureNextFrame((assets.root() / "shot.png").string());
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(render.framesDrawn(), 4) << "a picture is wanted";
    EXPECT_TRUE(backend->captured());
    render.drawing = false; // minimised
    // A real change, which drew a frame earlier, so the count can stay at 4 only because drawing
    // is switched off.
    s->transform().SetPosition({3, 1, 0});
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(render.framesDrawn(), 4);
}

// A window keeps its frame and redraws only what changed; the result must be the frame a whole
// drawing of the same scene gives.
TEST(WindowRedraw, DrawingOnlyWhatChangedGivesTheFrameAWholeDrawingGives) {
    test::ScratchAssets assets;
    assets.Write("art/red.svg", test::SquareSvg("#ff0000"));
    assets.Write("art/blue.svg", test::SquareSvg("#0000ff"));
    // A surface with a renderer drawing into it. The surface is declared first because the
    // renderer's initialiser uses it, and the destructor takes them down the other way round. One
    // target receives partial redraws, the other the whole drawings they are compared with.
    struct Target {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ~Target() {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    } kept, whole;
    Engine engine;
    InstallPresentation(engine);
    auto& render = *engine.GetSystem<RenderSystem>();
    auto keptBackend = std::make_unique<sdl::SdlRenderer>(kept.renderer, true);
    // Taken before ownership moves to the render system, since the test reads the backend's counts
    // later.
    auto* backend = keptBackend.get();
    render.SetBackend(std::move(keptBackend));
    SpriteRenderer* mover = nullptr;
    SpriteRenderer* turner = nullptr;
    Text* label = nullptr;
    test::LoadScene(engine, [&] {
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::Hex(0x203040);
        cam->FitRect({0, 0, 9, 16});
        // Five columns and four rows of tiles, from (0, 3) to (5, 7) in world units. The mover
        // lies over them, so redrawing its old place means drawing tiles again.
        for (int i = 0; i < 20; ++i) {
            auto* s = GameObject::Create("tile")->AddComponent<SpriteRenderer>();
            s->transform().SetPosition({0.5f + i % 5, 3.5f + i / 5, 0});
            s->sprite = "art/red";
        }
        mover = GameObject::Create("mover")->AddComponent<SpriteRenderer>();
        mover->sprite = "art/blue";
        mover->sortingOrder = 1;
        mover->transform().SetPosition({2.3f, 4.1f, 0});
        turner = GameObject::Create("turner")->AddComponent<SpriteRenderer>();
        turner->sprite = "art/blue";
        turner->sortingOrder = 2;
        turner->transform().SetPosition({6.5f, 10.5f, 0});
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* o = GameObject::Create("label", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {100, 100};
        rt->SetAnchoredPosition({540, 300});
        label = o->AddComponent<Text>();
        label->text = "LEVEL 1"; // wider than its box
        label->wrap = false;
        label->fontSize = 60;
    });
    // One change a frame, as in a lobby: each must come out as a whole drawing shows it.
    sdl::SdlRenderer reference(whole.renderer, false);
    // Draws the last frame's items whole into the second surface and returns the largest
    // difference in any colour channel at any pixel. It looks at the frame the last step produced,
    // so it must be called after that step.
    auto differs = [&] {
        reference.Render(render.lastFrame());
        int worst = 0;
        for (int i = 0; i < 540 * 960; ++i) {
            // Rows of 540 four-byte pixels have no padding, so one index runs over the whole
            // surface.
            Uint32 a = static_cast<const Uint32*>(kept.surface->pixels)[i];
            Uint32 b = static_cast<const Uint32*>(whole.surface->pixels)[i];
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                 static_cast<int>((b >> shift) & 0xff)));
        }
        return worst;
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a sprite moves by parts of a pixel",
         [&] { mover->transform().SetPosition({2.9f, 4.6f, 0}); }},
        {"a square turns and grows",
         [&] {
             turner->transform().SetEulerAngles({0, 0, 33});
             turner->transform().SetLocalScale({1.13f, 1.13f, 1});
         }},
        {"a text wider than its box grows", [&] { label->text = "LEVEL 12"; }},
        {"two sprites far apart move at once",
         [&] {
             mover->transform().SetPosition({2.3f, 4.1f, 0});
             turner->transform().SetPosition({6.7f, 10.3f, 0});
         }},
    };
    // Changes run in order on the same scene, each starting from what the one before left. A stale
    // patch from an earlier redraw would therefore still show up in a later comparison.
    for (const auto& [what, change] : changes) {
        change();
        engine.Step(1.0f / 60.0f);
        // The frame holds 23 items: 20 tiles, two sprites and the label. Drawing fewer proves that
        // the redraw was partial, without which the comparison would say nothing.
        EXPECT_LT(backend->drawnItems(), render.lastFrame().items.size()) << what;
        // Each change is redrawn in its own rectangle: the two sprites and the nine tiles under
        // the first one's old and new places (one rectangle spanning both takes in 18 items).
        if (std::string(what).starts_with("two")) {
            // The mover goes from (2.9, 4.6) to (2.3, 4.1), covering x 1.8 to 3.4 and y 3.6 to 5.1
            // in all. That touches three columns and three rows of tiles, nine, and the two
            // sprites make 11.
            EXPECT_EQ(backend->drawnItems(), 11u);
        }
        EXPECT_GT(backend->drawnItems(), 0u) << what;
        // Two steps of 255 are allowed for rounding; a missing or stale patch would differ by far
        // more.
        EXPECT_LE(differs(), 2) << what;
    }
    render.SetBackend(nullptr);
}

// Sprites of four coloured quarters, 2 x 2 units (60 pixels a unit), each drawn with what a
// material or the object's turn asks for.
struct QuarterCase {
    const char* what;
    Vec2 offset; // "_MainTex" on the sprite's material
    Vec3 euler;  // the object's angles
    bool flipX;
    // The colours expected on the screen, after scrolling, turning and mirroring.
    Rgb topLeft, topRight, bottomLeft, bottomRight;
    // Last and with a default, so the cases that do not scale can leave it out.
    Vec3 scale{1, 1, 1}; // the object's
};

TEST_F(OffscreenRender, ScrolledAndTurnedSpritesShowTheRightPartOfThePicture) {
    assets.Write("art/quarters.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                 "viewBox=\"0 0 64 64\"><rect width=\"32\" height=\"32\" fill=\"#ff0000\"/>"
                 "<rect x=\"32\" width=\"32\" height=\"32\" fill=\"#0000ff\"/>"
                 "<rect y=\"32\" width=\"32\" height=\"32\" fill=\"#00ff00\"/>"
                 "<rect x=\"32\" y=\"32\" width=\"32\" height=\"32\" fill=\"#ffffff\"/></svg>");
    const Rgb R{255, 0, 0}, B{0, 0, 255}, G{0, 255, 0}, W{255, 255, 255};
    // The offset counts whole pictures and wraps. Half across puts the right half on the left, so
    // rows R B and G W become B R and W G; 1.5 and -0.5 both wrap to a half. Scrolling happens in
    // the sprite's own space, before the turn: B R over W G turned by 180 degrees reads G W over R
    // B. A negative x scale and a mirrored sprite cancel out.
    const QuarterCase cases[] = {
        {"as drawn", {0, 0}, {}, false, R, B, G, W},
        {"half an image to the side", {0.5f, 0}, {}, false, B, R, W, G},
        {"half an image up", {0, 0.5f}, {}, false, G, W, R, B},
        {"both ways, wrapped", {1.5f, -0.5f}, {}, false, W, G, B, R},
        {"turned upside down, then scrolled", {0.5f, 0}, {0, 0, 180}, false, G, W, R, B},
        {"mirrored, then scrolled", {0.5f, 0}, {}, true, R, B, G, W},
        {"turned about y to face the other way", {0, 0}, {0, 180, 0}, false, B, R, W, G},
        {"a negative x scale", {0, 0}, {}, false, B, R, W, G, {-1, 1, 1}},
        {"a negative x scale on a mirrored sprite", {0, 0}, {}, true, R, B, G, W, {-1, 1, 1}},
    };
    // Three to a row, from the top.
    auto centre = [](int i) { return Vec3{1.5f + 3.0f * (i % 3), 14.0f - 3.0f * (i / 3), 0}; };
    test::LoadScene(engine, [&] {
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::Black();
        cam->FitRect({0, 0, 9, 16});
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            auto* s = GameObject::Create("belt")->AddComponent<SpriteRenderer>();
            s->transform().SetPosition(centre(i));
            s->transform().SetEulerAngles(cases[i].euler);
            s->transform().SetLocalScale(cases[i].scale);
            s->sprite = "art/quarters";
            s->size = {2, 2};
            s->flipX = cases[i].flipX;
            // Each sprite gets a material of its own, as an offset set on a shared one would
            // scroll them all.
            s->sharedMaterials.push_back(std::make_shared<Material>());
            s->sharedMaterials[0]->SetTextureOffset("_MainTex", cases[i].offset);
        }
    });
    engine.Step(1.0f / 60.0f);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const QuarterCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const int x = static_cast<int>(centre(i).x * 60), y = 960 - static_cast<int>(centre(i).y * 60);
        // A sprite is 120 pixels wide, so 30 pixels from its centre each way is the middle of a
        // quarter, well clear of the blended lines between colours.
        ExpectColour(x - 30, y - 30, c.topLeft, "top left");
        ExpectColour(x + 30, y - 30, c.topRight, "top right");
        ExpectColour(x - 30, y + 30, c.bottomLeft, "bottom left");
        ExpectColour(x + 30, y + 30, c.bottomRight, "bottom right");
    }
}

TEST_F(OffscreenRender, PropertyBlocksAndMaterialsTintDimAndHideOneSprite) {
    assets.Write("art/white.svg", test::SquareSvg("#ffffff"));
    auto shared = std::make_shared<Material>("shared");
    shared->SetFloat("_Brightness", 0.5f);
    SpriteRenderer *tinted = nullptr, *hidden = nullptr;
    test::LoadScene(engine, [&] {
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color::Black();
        cam->FitRect({0, 0, 9, 16});
        auto sprite = [&](Vec3 at) {
            auto* s = GameObject::Create("s")->AddComponent<SpriteRenderer>();
            s->transform().SetPosition(at);
            s->sprite = "art/white";
            // All three sprites hold the same material, so a block that wrote into it would change
            // its neighbours as well.
            s->sharedMaterials.push_back(shared);
            return s;
        };
        sprite({1.5f, 1.5f, 0});
        tinted = sprite({4.5f, 1.5f, 0});
        hidden = sprite({7.5f, 1.5f, 0});
        // Turned 60 degrees about y: drawn half as wide.
        auto* turned = GameObject::Create("turned")->AddComponent<SpriteRenderer>();
        turned->sprite = "art/white";
        turned->transform().SetPosition({4.5f, 8.5f, 0});
        turned->transform().SetEulerAngles({0, 60, 0});
    });
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color{0, 1, 1, 1});
    // Overrides the material's 0.5 for this sprite only; without it the tint would come out at
    // half strength.
    block.SetFloat("_Brightness", 1);
    tinted->SetPropertyBlock(block);
    // The same block is used again, emptied so that the hidden sprite gets no tint. The first
    // sprite must still draw cyan afterwards, so it cannot depend on what this block holds later.
    block.Clear();
    block.SetFloat("_Alpha", 0);
    hidden->SetPropertyBlock(block);
    engine.Step(1.0f / 60.0f);
    // White at brightness 0.5 is about 128; this sprite has no block and shows the material alone.
    ExpectColour(90, 870, {128, 128, 128}, "dimmed by the shared material");
    ExpectColour(270, 870, {0, 255, 255}, "tinted by its own block, not dimmed");
    ExpectColour(450, 870, {0, 0, 0}, "hidden by its own block");
    EXPECT_EQ(shared->GetFloat("_Brightness"), 0.5f) << "the shared material is untouched";
    ExpectColour(270, 450, {255, 255, 255}, "turned sprite, middle");
    // The cosine of 60 degrees is 0.5, so the sprite reaches 15 pixels from its middle instead of
    // 30. A probe at 20 is outside it only if the turn narrowed it.
    ExpectColour(270 + 20, 450, {0, 0, 0}, "turned sprite, narrowed");
}

} // namespace
