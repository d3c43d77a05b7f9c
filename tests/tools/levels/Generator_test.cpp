// The level generator: what it hands out is a level that parses, passes its checks and is won
// in the asked number of moves; a seed gives the same board again; bad requests say what is wrong.
#include "tools/levels/Generator.h"

#include "ScratchAssets.h"

#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/level/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace drift::levels_tool;
using namespace drift::level;

namespace {

// ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with an
// empty Level.
Level ParseOrFail(const std::string& text) {
    auto parsed = Parse(text, "generated.lvl");
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        ADD_FAILURE() << e->Message() << "\n" << text;
        return {};
    }
    return std::get<Level>(parsed);
}

} // namespace

TEST(Generator, BoardsAreProvenInTheAskedRangesAndRepeatBySeed) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        GenerateOptions o{.seed = seed, .width = 8, .height = 10};
        o.pieces = {{"target", 3}, {"box", 1}, {"vent", 1}, {"key", 1}};
        o.minMoves = 7;
        o.maxMoves = 12;
        o.minDeadShare = 0.05;
        o.maxDeadShare = 0.6;
        auto result = Generate(o);
        // Generate returns either a board or a message saying why there is none; the message is
        // printed when the assertion fails.
        ASSERT_TRUE(std::holds_alternative<Generated>(result)) << std::get<std::string>(result);
        const Generated& g = std::get<Generated>(result);
        const Level level = ParseOrFail(g.text);
        // The asked size is treated as an upper limit, so a smaller board passes too.
        EXPECT_LE(level.width, 8);
        EXPECT_LE(level.height, 10);
        EXPECT_EQ(level.CellsOf("target").size(), 3u);
        EXPECT_EQ(level.CellsOf("key").size(), 1u);
        for (const PieceType* piece : level.Kinds()) {
            // A piece type may have no check, hence the test for null. An empty result means the
            // check found nothing to object to.
            if (piece->check) {
                EXPECT_TRUE(piece->check(level).empty()) << g.text;
            }
        }
        // The text is parsed and solved afresh, so the move range is proven on what a player would
        // load and not on figures reported by the generator.
        const SolveResult solved = Solve(level);
        ASSERT_TRUE(solved.solved()) << g.text;
        EXPECT_GE(solved.moves.size(), 7u);
        EXPECT_LE(solved.moves.size(), 12u);
        // The key lies on the route of the shortest solution.
        const Rules rules(level);
        // Replays the solution: each slide starts from the position the last one left, and
        // `crossed` lists the cells passed on the way. Checking only where slides end would
        // overlook a key picked up in passing.
        Position at = rules.Start();
        bool keyCrossed = false;
        for (Direction d : solved.moves) {
            SlideOutcome s = rules.Slide(at, d);
            for (int cell : s.crossed)
                keyCrossed = keyCrossed || level.CellOf(cell) == level.CellsOf("key").front();
            at = s.after;
        }
        EXPECT_TRUE(keyCrossed) << g.text;
        EXPECT_GE(g.difficulty.deadShare(), 0.05);
        EXPECT_LE(g.difficulty.deadShare(), 0.6);

        // The options are unchanged, so the same seed has to give the same text, character for
        // character.
        auto again = Generate(o);
        ASSERT_TRUE(std::holds_alternative<Generated>(again));
        EXPECT_EQ(std::get<Generated>(again).text, g.text);
    }
}

// A gate the route never goes through, or a vent it never takes, would be decoration: the level
// would count a mechanic it does not use. (These seeds once gave exactly such gates.)
TEST(Generator, TheRouteGoesThroughEveryAskedPiece) {
    for (std::uint64_t seed : {402u, 701u}) {
        GenerateOptions o{.seed = seed, .width = 8, .height = 11, .tries = 8000};
        o.pieces = {{"target", 2}, {"box", 1}, {"vent", 1}, {"gate", 1}, {"teleporter", 1}};
        o.minMoves = 9;
        o.maxMoves = 14;
        auto result = Generate(o);
        ASSERT_TRUE(std::holds_alternative<Generated>(result)) << std::get<std::string>(result);
        const std::string& text = std::get<Generated>(result).text;
        const Level level = ParseOrFail(text);
        const Rules rules(level);
        Position at = rules.Start();
        // Collects the index of each cell crossed over the whole solution, so the pieces can be
        // looked up afterwards in any order.
        std::set<int> entered;
        for (Direction d : Solve(level).moves) {
            SlideOutcome s = rules.Slide(at, d);
            entered.insert(s.crossed.begin(), s.crossed.end());
            at = s.after;
        }
        for (const char* kind : {"vent", "gate", "teleporter"}) {
            const std::vector<Cell> cells = level.CellsOf(kind);
            // One cell of a kind is enough, since a piece such as a vent has two ends. A kind
            // absent from the board fails as well, because any_of is false for an empty list.
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                                    [&](Cell c) { return entered.contains(level.Index(c)); }))
                << kind << " is off the route of\n"
                << text;
        }
    }
}

TEST(Generator, BadPieceListsSayWhatIsWrong) {
    // One bad entry turns the whole list into a message, even beside a good one: "target=2,lava=1"
    // yields no pieces. An exit is refused with the same words as the unknown lava.
    const struct {
        const char* list;
        const char* says;
    } cases[] = {
        {"target=2,lava=1", "no such piece to place"},
        {"target=x", "the count is a number"},
        {"key=2", "one key at most"},
        {"target=1,enemy=1", "needs a timed proof"},
        {"exit=1", "no such piece to place"},
    };
    for (const auto& c : cases) {
        auto r = ParsePieceList(c.list);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.list;
        EXPECT_NE(std::get<std::string>(r).find(c.says), std::string::npos)
            << c.list << ": " << std::get<std::string>(r);
    }
    // A name without a count means one, so "box" becomes {"box", 1}, and the pieces keep the order
    // in which they were written.
    auto good = ParsePieceList("target=3,box,gate=1");
    // The extra parentheses keep the comma inside the pair's template arguments from splitting the
    // macro's arguments.
    ASSERT_TRUE((std::holds_alternative<std::vector<std::pair<std::string, int>>>(good)));
    EXPECT_EQ((std::get<std::vector<std::pair<std::string, int>>>(good)),
              (std::vector<std::pair<std::string, int>>{{"target", 3}, {"box", 1}, {"gate", 1}}));
}

TEST(Generator, ImpossibleRequestsFailWithTheClosestBoard) {
    // Thirty moves are out of reach in these 60 tries on a 5 x 5 board, and the low limit makes
    // the search give up quickly.
    GenerateOptions o{
        .seed = 5, .width = 5, .height = 5, .minMoves = 30, .maxMoves = 40, .tries = 60};
    auto r = Generate(o);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_NE(std::get<std::string>(r).find("no board in 60 tries met the ranges"),
              std::string::npos);

    // This assignment resets the other fields to their defaults, so the message shows the default
    // height of 9. A width of 11 is refused, although the route test above uses a height of 11.
    o = {.width = 11};
    r = Generate(o);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_NE(std::get<std::string>(r).find("--size 11x9"), std::string::npos);
}

class GenerateFile : public drift::levels_tool::test::ScratchAssets {};

TEST_F(GenerateFile, KeepsAnExistingFileUnlessForced) {
    Write("mine.lvl", "hand-finished");
    std::ostringstream out, err;
    const GenerateOptions o{};
    // Without force the command returns 1, names the option that would replace the file, and
    // leaves its content as it was.
    EXPECT_EQ(GenerateCommand(o, root / "mine.lvl", false, out, err), 1);
    EXPECT_NE(err.str().find("--force replaces it"), std::string::npos);
    EXPECT_EQ(Read("mine.lvl"), "hand-finished");
    EXPECT_EQ(GenerateCommand(o, root / "mine.lvl", true, out, err), 0) << err.str();
    // The result is not needed: ParseOrFail itself fails the test if the old text, or anything
    // else that is not a level, is still in the file.
    ParseOrFail(Read("mine.lvl"));
}
