// A small scene drawn by the SDL renderer into an offscreen surface, checked by pixel probes.
#include "support/ScratchAssets.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <SDL_image.h>

using namespace drift;

namespace {

struct Rgb {
    int r, g, b;
};

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override { Start(540, 960); }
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
        engine.GetSystem<RenderSystem>()->SetBackend(
            std::make_unique<sdl::SdlRenderer>(renderer, false));
    }
    Rgb At(int x, int y) const {
        auto* px = static_cast<const Uint32*>(surface->pixels);
        Uint32 v = px[y * (surface->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                static_cast<int>(v & 0xff)};
    }
    void ExpectColour(int x, int y, Rgb want, const char* what) const {
        Rgb got = At(x, y);
        EXPECT_NEAR(got.r, want.r, 8) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 8) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 8) << what << " at " << x << "," << y;
    }
    GameObject* MakeCanvas(int order) {
        auto* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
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
        sprite({1.5f, 1.5f, 0}, "art/red", Color::White(), 0);
        sprite({7.5f, 14.5f, 0}, "art/blue.svg", Color{1, 1, 1, 1}, 0)->opacity = 0.5f;
        sprite({4.5f, 8.5f, 0}, "art/blue", Color::White(), 2);
        sprite({4.5f, 8.5f, 0}, "art/red", Color::White(), 1);
    });
    engine.Step(1.0f / 60.0f);
    // 60 pixels per world unit; y down on the surface.
    ExpectColour(90, 960 - 90, {255, 0, 0}, "red cell");
    ExpectColour(7 * 60 + 30, 960 - (14 * 60 + 30), {0x10 / 2, 0x20 / 2, (0x30 + 255) / 2},
                 "half blue");
    ExpectColour(270, 960 - 510, {0, 0, 255}, "higher order in front");
    ExpectColour(300, 100, {0x10, 0x20, 0x30}, "background");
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
        if (At(x, 480).r < 128) continue;
        if (first < 0) first = x;
        gaps += last >= 0 && x != last + 1;
        last = x;
    }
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
        auto* b = MakeCanvas(0);
        MakeImage(b, {540, 960}, {200, 200}, Color::Hex(0xff00ff));
    });
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 480, {255, 0, 255}, "second canvas in front");
    ExpectColour(270 + 80, 480, {0, 255, 0}, "first canvas around it");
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
    ExpectColour(270 + 50, cy - 50, {0, 255, 0}, "upper right quarter");
    ExpectColour(270 - 50, cy - 50, {0, 0, 0}, "upper left not yet");
    ExpectColour(270 + 50, cy + 50, {0, 0, 0}, "lower right not yet");
    radial->fillAmount = 0.75f;
    engine.Step(1.0f / 60.0f);
    ExpectColour(270 + 50, cy + 50, {0, 255, 0}, "lower right at three quarters");
    ExpectColour(270 - 50, cy + 50, {0, 255, 0}, "lower left at three quarters");
    ExpectColour(270 - 50, cy - 50, {0, 0, 0}, "upper left still empty");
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
    for (int y = 430; y < 530; ++y)
        for (int x = 120; x < 420; ++x) {
            Rgb p = At(x, y);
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
    ExpectColour(122, 485, {0, 0, 0}, "edge uncovered by the pressed scale");
}

TEST_F(OffscreenRender, APressedButtonTintsTheGraphicItNamesEvenOnAChild) {
    Button* button = nullptr;
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
        auto* area = MakeImage(MakeCanvas(0), {540, 960}, {1080, 1920}, Color::Clear());
        button = area->gameObject().AddComponent<Button>();
        button->pressedScale = 1;
        button->targetGraphic =
            MakeImage(&area->gameObject(), {540, 300}, {400, 100}, Color::White());
    });
    button->SetPressed(true);
    engine.Step(1.0f / 60.0f);
    ExpectColour(270, 960 - 150, {199, 199, 199}, "the named child is tinted");
}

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
        return (px[y * (surface->pitch / 4) + x] & 0xffffff) == 0xffffff;
    };
    EXPECT_FALSE(white(129, 500)); // left bar
    EXPECT_TRUE(white(130, 500));
    EXPECT_TRUE(white(669, 500));
    EXPECT_FALSE(white(670, 500)); // right bar
    EXPECT_EQ(Input::screenWidth(), 800);
    rs.SetBackend(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    Input::SetScreenSize(540, 960);
}

TEST_F(OffscreenRender, ScreenshotWritesAPngOfTheFrame) {
    test::LoadScene(engine, [&] {
        GameObject::Create("cam")->AddComponent<Camera>()->backgroundColor = Color::Hex(0x336699);
    });
    auto* backend = static_cast<sdl::SdlRenderer*>(engine.GetSystem<RenderSystem>()->backend());
    auto path = assets.root() / "shot.png";
    backend->CaptureNextFrame(path.string());
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(backend->captured());
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    auto* px = static_cast<const Uint32*>(argb->pixels);
    EXPECT_EQ(argb->w, 540);
    EXPECT_EQ(px[10 * (argb->pitch / 4) + 10] & 0xffffff, 0x336699u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

} // namespace
