// One drawn 540 x 960 frame of the real game on SDL's software renderer: the largest shipped
// level in play, with its full-screen background canvas, the board's art and the in-game bar.
// Through the engine (the game's frame, the draw list, SdlRenderer), drawn every frame even
// though nothing changes, against a bare SDL loop copying the same quads: the ones the engine
// drew, with the engine's own textures, so only the engine's work differs.
#include "GameBench.h"

#include "engine/gfx/RenderSystem.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

using namespace drift;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Target {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The game in play on the largest level, drawn into `target`, at rest after a second.
struct DrawnGame : bench::GameBench {
    explicit DrawnGame(Target& target) {
        auto& render = *engine.GetSystem<RenderSystem>();
        auto backend = std::make_unique<sdl::SdlRenderer>(target.renderer, false);
        renderer = backend.get();
        render.SetBackend(std::move(backend));
        render.redrawUnchanged = true;
        Restart();
        engine.StepFrames(60);
    }
    ~DrawnGame() { engine.GetSystem<RenderSystem>()->SetBackend(nullptr); }
    sdl::SdlRenderer* renderer = nullptr;
};

void BM_EngineFrame(benchmark::State& state) {
    Target target;
    DrawnGame game(target);
    for (auto _ : state)
        game.engine.Step(bench::kFrame);
    state.SetLabel(game.levelName);
    state.counters["quads"] = static_cast<double>(game.renderer->drawnItems());
    state.counters["items"] =
        static_cast<double>(game.engine.GetSystem<RenderSystem>()->lastFrame().items.size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareSdlFrame(benchmark::State& state) {
    Target target;
    DrawnGame game(target);
    const DrawList& list = game.engine.GetSystem<RenderSystem>()->lastFrame();
    // The items the engine drew are the last ones of its list (what a cover hides is left out).
    std::vector<sdl::SdlRenderer::Quad> quads;
    for (size_t i = list.items.size() - game.renderer->drawnItems(); i < list.items.size(); ++i)
        if (auto q = game.renderer->QuadOf(list.items[i])) quads.push_back(*q);
    SDL_Renderer* r = target.renderer;
    // The same SDL calls the renderer makes for a quad, and nothing else.
    for (auto _ : state) {
        for (const auto& q : quads) {
            if (!q.texture) {
                SDL_SetRenderDrawColor(r, q.color.r, q.color.g, q.color.b, q.color.a);
                SDL_RenderFillRectF(r, &q.dst);
                continue;
            }
            SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(q.texture, q.color.a);
            SDL_SetTextureBlendMode(q.texture, q.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderCopyExF(r, q.texture, nullptr, &q.dst, q.angle, nullptr, q.flip);
        }
        SDL_RenderFlush(r);
    }
    state.SetLabel(game.levelName);
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
