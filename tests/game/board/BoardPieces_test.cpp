// The scene half of the piece registry: every piece of the build has a scene, and a level
// holding a piece the game cannot build is skipped with its place in the log.
#include "support/GameHarness.h"
#include "support/Scenes.h"

#include "engine/core/Log.h"
#include "game/board/BoardPieces.h"
#include "game/board/LevelBuilder.h"
#include "game/core/GameManager.h"
#include "game/level/Pieces.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// A kind name spelt differently in the two halves would pass drift-levels and fail in the game.
TEST(ScenePieces, EveryPieceHasASceneOfItsKind) {
    for (const drift::level::PieceType* piece : drift::level::Pieces().all()) {
        EXPECT_NE(board::ScenePieces().ByKind(piece->kind), nullptr) << piece->kind;
    }
}

// Every piece of this build has a scene, so a piece without one is a test's own.
TEST(ScenePieces, ALevelWithAPieceTheGameCannotBuildIsRefusedWithItsPlaceBeforeAnythingIsBuilt) {
    static const drift::level::PieceRegistry registry = [] {
        drift::level::PieceRegistry r;
        drift::level::pieces::RegisterAll(r);
        r.Add({.kind = "widget", .glyphs = "W", .layer = drift::level::Layer::OnFloor});
        return r;
    }();
    auto parsed =
        drift::level::Parse("name: Widget\n\n######\n#@.WE#\n######\n", "widget.level", registry);
    const auto& level = std::get<drift::level::Level>(parsed);
    drift::Engine engine;
    std::string error;
    drift::test::LoadScene(engine, [&] {
        try {
            LevelBuilder::Build(level);
        } catch (const LevelBuilder::UnbuildablePiece& e) {
            error = e.what();
        }
    });
    EXPECT_EQ(error, "widget.level:4:4: widget 'W': this build has no scene for the piece");
    EXPECT_TRUE(engine.AllObjects().empty()) << "nothing of the level was built";
}

TEST(ScenePieces, LevelsThatDoNotParseAreLoggedWithTheirPlaceAndSkipped) {
    const std::string small = "\n\n#####\n#@.*#\n###E#\n";
    HarnessOptions options;
    options.levels = {{"a.level", "name: A" + small},
                      // A piece this build does not know at all.
                      {"vent.level", "name: Vent\n\n######\n#@1.E#\n######\n"},
                      {"d.level", "name: D" + small}};
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());

    game.gameManager()->LoadNextLevel();
    ASSERT_TRUE(game.WaitForLobby());
    using drift::Log::Contains;
    EXPECT_TRUE(Contains(drift::LogLevel::Error, "vent.level:4:3: unknown character '1'"));
    EXPECT_EQ(game.gameManager()->CurrentLevel(), 3) << "went on past it";
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 3}));
}

} // namespace
