// The physical board against the grid's slide rules that the level solver uses: on every
// shipped level, random swipes must leave the character, the boxes and the targets exactly
// where the rules put them.
#include "game/board/BoardFixture.h"

#include "game/board/CutObject.h"
#include "game/level/Catalogue.h"
#include "game/level/Rules.h"
#include "game/level/pieces/Box.h"
#include "game/level/pieces/Target.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <random>

using namespace drift;
using drift::test::Board;

namespace {

std::vector<int> BoxCells(const Board& b) {
    std::vector<int> out;
    for (auto* box : FindObjectsOfType<PushBox>())
        out.push_back(b.levelData().Index(b.CellOf(box->transform())));
    std::sort(out.begin(), out.end());
    return out;
}

int TargetsLeft(const Board& b) {
    int n = 0;
    for (auto* t : FindObjectsOfType<CutObjectInnerCollider>())
        n += t->gameObject().activeInHierarchy();
    return n;
}

TEST(SlideRules, RandomSwipesOnEveryShippedLevelMatchTheRules) {
    const level::Catalogue catalogue =
        level::LoadCatalogue(drift::test::GameHarness::SourceAssets());
    ASSERT_FALSE(catalogue.levels.empty());
    std::mt19937 random(7);
    int checkedMoves = 0;
    for (const auto& entry : catalogue.levels) {
        if (!entry.level) continue; // the level checker reports it
        const level::Level& lvl = *entry.level;
        if (!level::Rules::WhyNotModelled(lvl).empty()) continue;
        const level::Rules rules(lvl);
        level::Position expected = rules.Start();
        Board b(lvl);
        for (int move = 0; move < 60 && !expected.won; ++move) {
            const level::Direction d = level::kDirections[random() % 4];
            level::SlideOutcome slide = rules.Slide(expected, d);
            // The rules stop a box at another box; the game pushes a row of boxes as one.
            // Levels never need it (their hints avoid it), so a random walk that does it ends
            // its comparison there.
            if (!slide.doubt.empty()) break;
            const std::string before = rules.Draw(expected);
            expected = std::move(slide.after);
            ASSERT_TRUE(b.Move(static_cast<MovingDirection>(d)))
                << lvl.fileName << " move " << move;
            const std::string where = lvl.fileName + " after move " + std::to_string(move + 1) +
                                      " (" + level::DirectionName(d) + ")\n" + before + "\n" +
                                      rules.Draw(expected);
            if (expected.won) {
                ASSERT_TRUE(b.won()) << where;
                break;
            }
            ASSERT_EQ(lvl.Index(b.playerCell()), expected.player) << where;
            ASSERT_TRUE(drift::test::AtCell(b, b.playerCell())) << where;
            ASSERT_EQ(BoxCells(b), level::pieces::BoxCells(rules, expected)) << where;
            ASSERT_EQ(TargetsLeft(b), level::pieces::TargetsLeft(rules, expected)) << where;
            ++checkedMoves;
        }
    }
    EXPECT_GT(checkedMoves, 100);
}

} // namespace
