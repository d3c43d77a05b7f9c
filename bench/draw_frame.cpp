// One drawn frame at 540 x 960 on SDL's software renderer: a 10 x 16 board with 30 piece sprites
// and a UI of 20 widgets, through the engine (scene, draw list, SdlRenderer), against a bare SDL
// loop copying the same number of textured quads of the same sizes. A second pair adds the 160
// floor cells under the pieces.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

using namespace drift;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kPieces = 30, kWidgets = 20, kCols = 10, kRows = 16;

const char* kArt[] = {"floor", "wall", "target", "box", "button", "panel"};

fs::path FixtureArt() {
    static fs::path root = [] {
        fs::path r = fs::temp_directory_path() / ("drift-bench-draw-" + std::to_string(::getpid()));
        fs::create_directories(r / "art");
        const char* fills[] = {"#3b4a66", "#8a94a8", "#f2c94c", "#c77d3a", "#4caf7a", "#263043"};
        for (int i = 0; i < 6; ++i)
            std::ofstream(r / "art" / (std::string(kArt[i]) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                << "<rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"10\" fill=\"" << fills[i]
                << "\"/>"
                << "<circle cx=\"32\" cy=\"32\" r=\"14\" fill=\"#ffffff\" "
                   "fill-opacity=\"0.4\"/></svg>";
        return r;
    }();
    return root;
}

struct Target {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BuildScene(bool withFloor) {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // The board sits under a top bar and above a bottom bar, as in play.
    cam->FitRect({0, 0, kCols, kRows}, {0.02f, 0.1f, 0.96f, 0.78f});
    auto sprite = [](const char* art, float x, float y, int order) {
        auto* s = GameObject::Create(art)->AddComponent<SpriteRenderer>();
        s->sprite = std::string("art/") + art;
        s->sortingOrder = order;
        s->transform().SetPosition({x + 0.5f, y + 0.5f, 0});
    };
    if (withFloor)
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kCols; ++x)
                sprite("floor", x, y, 0);
    for (int i = 0; i < kPieces; ++i)
        sprite(kArt[1 + i % 3], (i * 7) % kCols, (i * 5) % kRows, 1);

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kWidgets; ++i) {
        auto* w = GameObject::Create("w", canvas);
        auto* rt = w->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {180, 90};
        rt->SetAnchoredPosition(
            {120.0f + (i % 5) * 210, 1780.0f - (i / 5) * 120 - (i >= 10 ? 1300 : 0)});
        if (i % 4 == 3) {
            auto* t = w->AddComponent<Text>();
            t->text = "LEVEL " + std::to_string(i);
            t->fontSize = 40;
        } else {
            auto* img = w->AddComponent<Image>();
            img->sprite = i % 2 ? "art/button" : "art/panel";
            if (i % 4 == 1) w->AddComponent<Button>();
        }
    }
}

void EngineFrame(benchmark::State& state, bool withFloor) {
    Log::SetQuiet(true);
    Assets::SetRoot(FixtureArt());
    Target target;
    Engine engine;
    InstallPresentation(engine);
    engine.GetSystem<RenderSystem>()->SetBackend(
        std::make_unique<sdl::SdlRenderer>(target.renderer, false));
    engine.SetBuildList({{"Main", [withFloor](Scene&) { BuildScene(withFloor); }}});
    engine.LoadSceneAsync(0);
    engine.StepFrames(3); // textures and text are cached after the first frame
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        SDL_RenderFlush(target.renderer);
    }
    state.counters["quads"] =
        static_cast<double>(engine.GetSystem<RenderSystem>()->lastFrame().items.size());
    engine.GetSystem<RenderSystem>()->SetBackend(nullptr);
}

// The bare loop: the same quads (taken from the engine's draw list of the same scene, so sizes
// and places match), textures made once, no scene, no draw list, no text layout.
void BareFrame(benchmark::State& state, bool withFloor) {
    Log::SetQuiet(true);
    Assets::SetRoot(FixtureArt());
    std::vector<DrawItem> items;
    {
        Engine engine;
        InstallPresentation(engine);
        engine.SetBuildList({{"Main", [withFloor](Scene&) { BuildScene(withFloor); }}});
        engine.LoadSceneAsync(0);
        engine.Step(1.0f / 60.0f);
        items = engine.GetSystem<RenderSystem>()->Build().items;
    }
    Target target;
    std::map<std::string, SDL_Texture*> textures;
    auto texture = [&](const std::string& art, float drawn) {
        int px = drawn > 64 ? 128 : 64;
        std::string key = art + std::to_string(px);
        if (auto it = textures.find(key); it != textures.end()) return it->second;
        fs::path file = FixtureArt() / (art + ".svg");
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, px, px);
        SDL_RWclose(rw);
        SDL_Texture* t = SDL_CreateTextureFromSurface(target.renderer, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear); // as the engine's, or the blits differ
        return textures[key] = t;
    };
    struct Quad {
        SDL_Texture* tex;
        SDL_FRect dst;
    };
    std::vector<Quad> quads;
    for (const DrawItem& it : items) {
        // Text stands as a quad of its label's size.
        std::string art = it.kind == DrawItem::Kind::Sprite ? it.texture : "art/panel";
        SDL_FRect dst{it.center.x - it.size.x / 2, it.center.y - it.size.y / 2, it.size.x,
                      it.size.y};
        if (it.kind == DrawItem::Kind::Text) dst = {it.center.x - 60, it.center.y - 14, 120, 28};
        quads.push_back({texture(art, std::max(it.size.x, it.size.y)), dst});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        for (auto& q : quads) {
            SDL_SetTextureColorMod(q.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(q.tex, 255);
            SDL_RenderCopyExF(target.renderer, q.tex, nullptr, &q.dst, 0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(target.renderer);
    }
    state.counters["quads"] = static_cast<double>(quads.size());
    for (auto& [k, t] : textures)
        SDL_DestroyTexture(t);
}

void BM_EngineFrame_Pieces(benchmark::State& s) {
    EngineFrame(s, false);
}
void BM_BareSdl_Pieces(benchmark::State& s) {
    BareFrame(s, false);
}
void BM_EngineFrame_WithFloor(benchmark::State& s) {
    EngineFrame(s, true);
}
void BM_BareSdl_WithFloor(benchmark::State& s) {
    BareFrame(s, true);
}
BENCHMARK(BM_EngineFrame_Pieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdl_Pieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame_WithFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdl_WithFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
