// A game left alone comes to rest: the lobby's decorations and the board's hopping pots, spike
// glints and belts finish their cycle and stop, so the frame stops changing and nothing is
// drawn; the next input sets them going again.
#include "support/GameHarness.h"

#include "engine/core/Input.h"
#include "engine/gfx/RenderSystem.h"
#include "game/board/Jumper.h"
#include "game/core/AmbientRest.h"
#include "game/ui/UiWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// Frames, of the next `frames`, whose draw list differs from the one before.
int ChangedFrames(GameHarness& game, int frames) {
    auto& render = drift::RenderSystem::Get();
    int changed = 0;
    for (int i = 0; i < frames; ++i) {
        const drift::DrawList before = render.lastFrame();
        game.Step();
        if (!(render.lastFrame() == before)) ++changed;
    }
    return changed;
}

TEST(AmbientRest, ALobbyOrLevelLeftAloneStopsChangingAndTheNextInputWakesIt) {
    HarnessOptions options;
    // A target's hopping pot, a spike's glint and a belt's chevrons on the lobby's board.
    options.levels = {{"rest.lvl", "name: Rest\n\n#####E#\n#@..*X#\n#.....#\n#..>..#\n#######\n"}};
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());
    drift::RenderSystem::Get().buildWithoutBackend = true;

    const auto motions = game.FindAll<UiLoopMotion>(false);
    const auto jumpers = game.FindAll<Jumper>(false);
    ASSERT_FALSE(jumpers.empty());
    ASSERT_GE(std::count_if(motions.begin(), motions.end(), [](auto* m) { return m->ambient; }), 3);
    EXPECT_GT(ChangedFrames(game, 60), 50) << "the lobby moves while the player is about";

    game.StepSeconds(AmbientRest::kAfterSeconds + 2.5f); // every cycle here is 2 s at most
    EXPECT_EQ(ChangedFrames(game, 120), 0) << "a lobby left alone draws nothing";
    for (auto* m : motions) {
        if (m->ambient) {
            EXPECT_TRUE(m->resting()) << m->gameObject().name();
        }
    }
    for (auto* j : jumpers)
        EXPECT_TRUE(j->resting());
    EXPECT_FLOAT_EQ(jumpers.front()->transform().localPosition().y, Jumper::kRestHeight)
        << "the pot landed before it stopped";

    drift::Input::QueueScroll({0, 1}); // the wheel does nothing in the lobby but wake it
    EXPECT_GT(ChangedFrames(game, 60), 50) << "the next input sets it going again";
    for (auto* j : jumpers)
        EXPECT_FALSE(j->resting());

    // In play, the same board comes to rest too.
    game.Play();
    game.StepSeconds(AmbientRest::kAfterSeconds + 2.5f);
    EXPECT_EQ(ChangedFrames(game, 120), 0) << "a level left alone draws nothing";
}

} // namespace
