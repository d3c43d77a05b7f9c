// The physical board against the grid's slide rules that the level solver uses: on every
// shipped level, random swipes must leave the character, the boxes and the targets exactly
// where the rules put them.
#include "game/board/BoardFixture.h"

#include "engine/physics/Collider2D.h"
#include "game/board/BDGate.h"
#include "game/board/CutObject.h"
#include "game/board/RoadBlocker.h"
#include "game/level/Catalogue.h"
#include "game/level/Rules.h"
#include "game/level/pieces/Blocker.h"
#include "game/level/pieces/Box.h"
#include "game/level/pieces/Gate.h"
#include "game/level/pieces/Target.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <map>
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

// The pieces that change as the level is played, in reading order: a gate closed 'x' or open
// 'o', a road blocker or pop-up gate passable '.' or a wall '#'.
std::string ChangingPieces(const Board& b) {
    std::map<int, char> shown;
    const level::Level& lvl = b.levelData();
    for (auto* gate : FindObjectsOfType<BDGate>())
        shown[lvl.Index(b.CellOf(gate->transform()))] =
            gate->GetComponent<BoxCollider2D>()->enabled() ? 'x' : 'o';
    for (auto* blocker : FindObjectsOfType<RoadBlocker>())
        shown[lvl.Index(b.CellOf(blocker->transform()))] = blocker->isWall() ? '#' : '.';
    for (auto* popUp : FindObjectsOfType<PopUpGate>())
        shown[lvl.Index(b.CellOf(popUp->transform()))] =
            popUp->isPoppedUpLikeRoadBlocker ? '#' : '.';
    std::string out;
    for (const auto& [cell, c] : shown)
        out += c;
    return out;
}

std::string ChangingPieces(const level::Level& lvl, const level::Rules& rules, level::Position p) {
    p.player = -1; // drawn without the character in the way
    const std::string drawn = rules.Draw(p);
    std::string out;
    for (int i = 0; i < lvl.width * lvl.height; ++i) {
        const std::string_view kind = lvl.squares[static_cast<size_t>(i)].piece->kind;
        const char c = drawn[static_cast<size_t>(i / lvl.width * (lvl.width + 1) + i % lvl.width)];
        if (kind == level::pieces::kGate)
            out += c == ':' || c == '$' ? 'o' : 'x'; // a box stands only in an open gate
        else if (kind == level::pieces::kBlocker || kind == level::pieces::kPopUp)
            out += c == '#' ? '#' : '.';
    }
    return out;
}

// Each walk starts the level afresh: the pieces that close behind the character make one walk
// see only part of a level.
constexpr int kWalksPerLevel = 3;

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
        for (int walk = 0; walk < kWalksPerLevel; ++walk) {
            level::Position expected = rules.Start();
            Board b(lvl);
            std::string played; // the walk's moves in the hint table's notation, to replay it
            for (int move = 0; move < 60 && !expected.won; ++move) {
                // A deadly move ends the walk, so one is kept only now and then and otherwise
                // drawn again among the others: the walk goes on long enough to meet the level's
                // other pieces.
                level::Direction d = level::kDirections[random() % 4];
                if (rules.Slide(expected, d).after.lost && random() % 8 != 0) {
                    std::vector<level::Direction> safe;
                    for (level::Direction other : level::kDirections)
                        if (!rules.Slide(expected, other).after.lost) safe.push_back(other);
                    if (!safe.empty()) d = safe[random() % safe.size()];
                }
                level::SlideOutcome slide = rules.Slide(expected, d);
                // The rules stop a box at another box; the game pushes a row of boxes as one.
                // Levels never need it (their hints avoid it), so a random walk that does it ends
                // its comparison there.
                if (!slide.doubt.empty()) break;
                const std::string before = rules.Draw(expected);
                expected = std::move(slide.after);
                played += std::string(played.empty() ? "" : " ") + level::KeypadDigit(d);
                ASSERT_TRUE(b.Move(static_cast<MovingDirection>(d)))
                    << lvl.fileName << " move " << move;
                const std::string where = lvl.fileName + " walk " + std::to_string(walk + 1) +
                                          " after move " + std::to_string(move + 1) + " (" +
                                          level::DirectionName(d) + "), moves " + played + "\n" +
                                          before + "\n" + rules.Draw(expected);
                if (expected.won) {
                    ASSERT_TRUE(b.won()) << where;
                    break;
                }
                if (expected.lost) {
                    ASSERT_TRUE(b.lost()) << where;
                    break;
                }
                ASSERT_FALSE(b.lost()) << where;
                ASSERT_EQ(lvl.Index(b.playerCell()), expected.player) << where;
                ASSERT_TRUE(drift::test::AtCell(b, b.playerCell())) << where;
                ASSERT_EQ(BoxCells(b), level::pieces::BoxCells(rules, expected)) << where;
                ASSERT_EQ(TargetsLeft(b), level::pieces::TargetsLeft(rules, expected)) << where;
                ASSERT_EQ(ChangingPieces(b), ChangingPieces(lvl, rules, expected)) << where;
                ++checkedMoves;
            }
        }
    }
    EXPECT_GT(checkedMoves, 100);
}

} // namespace
