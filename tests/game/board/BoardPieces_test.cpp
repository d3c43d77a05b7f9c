// The scene half of the piece registry: what the solver can prove the game can build, and a
// level holding a piece the game cannot build is skipped with its place in the log.
#include "support/GameHarness.h"

#include "engine/core/Log.h"
#include "game/board/BoardPieces.h"
#include "game/core/GameManager.h"
#include "game/level/Pieces.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// A kind name spelt differently in the two halves would pass drift-levels and fail in the game.
TEST(ScenePieces, EveryPieceTheSolverProvesHasASceneOfItsKind) {
    for (const drift::level::PieceType* piece : drift::level::Pieces().all()) {
        if (piece->proof != drift::level::Proof::Grid) continue;
        EXPECT_NE(board::ScenePieces().ByKind(piece->kind), nullptr) << piece->kind;
    }
}

TEST(ScenePieces, LevelsWithPiecesTheGameCannotBuildAreLoggedWithTheirPlaceAndSkipped) {
    const std::string small = "\n\n#####\n#@.*#\n###E#\n";
    HarnessOptions options;
    options.levels = {{"a.level", "name: A" + small},
                      // A piece this build does not know at all, and one it has no scene for.
                      {"vent.level", "name: Vent\n\n######\n#@1.E#\n######\n"},
                      {"guard.level", "name: Guard\nenemy: s spike\n\n######\n#@.sE#\n######\n"},
                      {"d.level", "name: D" + small}};
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());

    game.gameManager()->LoadNextLevel();
    ASSERT_TRUE(game.WaitForLobby());
    using drift::Log::Contains;
    EXPECT_TRUE(Contains(drift::LogLevel::Error, "vent.level:4:3: unknown character '1'"));
    EXPECT_TRUE(Contains(drift::LogLevel::Error,
                         "guard.level:5:4: enemy 's': this build has no scene for the piece"));
    EXPECT_EQ(game.gameManager()->CurrentLevel(), 4) << "went on past both";
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 4}));
}

} // namespace
