// The slide rules on small boards: where one swipe ends, and replays of several; and the rules
// extended by pieces of a test's own.
#include "game/level/Boards.h"

#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/level/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace drift::level;
using drift::level::test::Board;

namespace {

// Characters that are no direction digit give no value and are skipped, so moves can be written
// with spaces: "6 2 4 8" becomes right, down, left, up.
std::vector<Direction> Moves(std::string_view keypad) {
    std::vector<Direction> out;
    for (char c : keypad)
        if (auto d = FromKeypadDigit(c)) out.push_back(*d);
    return out;
}

} // namespace

// One swipe on a small board: where the character and the boxes end, and what it smashed.
struct SlideCase {
    const char* what;
    const char* grid;
    // This must be a direction digit of the keypad (8 up, 2 down, 4 left, 6 right), because the
    // test dereferences the converted value without checking it.
    char move;
    const char* after; // the board drawn after the move ('O' is the open exit)
    bool won;
    // This field and the next have defaults and stand last, so that rows without header lines or a
    // lost ending can leave them out.
    const char* header = ""; // header lines for the pieces that need them
    bool lost = false;
};

class Slides : public testing::TestWithParam<SlideCase> {};

TEST_P(Slides, EndWhereThePhysicalGameStops) {
    const SlideCase& c = GetParam();
    const Level level = Board(c.grid, c.header);
    const Rules rules(level);
    const SlideOutcome s = rules.Slide(rules.Start(), *FromKeypadDigit(c.move));
    // Comparing the whole drawing checks the boxes, gates and exit along with the character.
    EXPECT_EQ(rules.Draw(s.after), c.after);
    EXPECT_EQ(s.after.won, c.won);
    // Each slide in this table must be one the rules are sure of. Moves they flag as doubtful are
    // tested in the Doubts table.
    EXPECT_EQ(s.doubt, "");
    EXPECT_EQ(s.after.lost, c.lost);
}

// The boards going in always write the exit as E. The drawing shows O once no target is left, and
// a ':' for a gate that is held open. In SmashesInPassingAndEntersTheOpenedExit the character
// starts in column 1, smashes the last target in column 3, and so finds the exit in column 5 open
// within the same swipe. In VentSendsTheCharacterOnFromItsExit it enters label 1 in row 1, comes
// out at label 2 in row 3 and slides on to the right until the wall stops it in column 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Slides,
    testing::Values(
        SlideCase{"StopsOnTheLastFloorBeforeAWall", "######\n#..@.E\n######\n", '4',
                  "######\n#@...O\n######\n", false},
        SlideCase{"ClosedExitStopsTheSlideBeforeIt", "######\n#*.@.E\n######\n", '6',
                  "######\n#*..@E\n######\n", false},
        // The last target smashed on the way opens the gate before the character reaches it.
        SlideCase{"SmashesInPassingAndEntersTheOpenedExit", "######\n#@.*.E\n######\n", '6',
                  "######\n#....@\n######\n", true},
        SlideCase{"TargetNextRowIsNotSmashed", "######\n#@..##\n#..*.E\n######\n", '6',
                  "######\n#..@##\n#..*.E\n######\n", false},
        SlideCase{"BoxSlidesToTheWallAndTheCharacterStopsBehind", "#######\n#@$...#\n####E##\n",
                  '6', "#######\n#...@$#\n####O##\n", false},
        SlideCase{"BoxAgainstAWallDoesNotMove", "#####\n#@.$#\n##E##\n", '6',
                  "#####\n#.@$#\n##O##\n", false},
        SlideCase{"BoxStopsBeforeATarget", "#######\n#@$..*#\n####E##\n", '6',
                  "#######\n#..@$*#\n####E##\n", false},
        SlideCase{"BoxStopsBeforeTheExit", "######\n#@$..E\n######\n", '6',
                  "######\n#..@$O\n######\n", false},
        SlideCase{"BlockedSwipeChangesNothing", "#####\n#@..#\n###E#\n", '8',
                  "#####\n#@..#\n###O#\n", false},
        // Vents and line teleporters: out of the partner, sliding on the same way.
        SlideCase{"VentSendsTheCharacterOnFromItsExit",
                  "#######\n#@.1###\n#######\n#2..###\n###E###\n#######\n", '6',
                  "#######\n#..1###\n#######\n#2.@###\n###O###\n#######\n", false,
                  "vent: 1 -> 2\n"},
        SlideCase{"TheFarEndOfAOneWayVentTakesNothing", "#######\n#1.@.2#\n###E###\n", '6',
                  "#######\n#1...@#\n###O###\n", false, "vent: 1 -> 2\n"},
        SlideCase{"JustTeleportedItPassesAVentUntilItsNextFloor",
                  "#######\n#@.1###\n#######\n#23..##\n#4#E###\n#######\n", '6',
                  "#######\n#..1###\n#######\n#23.@##\n#4#O###\n#######\n", false,
                  "vent: 1 -> 2\nvent: 3 -> 4\n"},
        SlideCase{"ABoxGoesThroughAVentToo",
                  "########\n#@$.1###\n########\n#2...###\n####E###\n########\n", '6',
                  "########\n#...1###\n########\n#2.@$###\n####O###\n########\n", false,
                  "vent: 1 -> 2\n"},
        SlideCase{"TeleporterCellsPairByIndex", "#######\n#.a.b.#\n#@a.b.#\n###E###\n#######\n",
                  '6', "#######\n#.a.b.#\n#.a.b@#\n###O###\n#######\n", false,
                  "teleport: a <-> b\n"},
        SlideCase{"AButtonInALevelWithVentsIsNoVent",
                  "########\n#@.k..1#\n########\n#2..G.E#\n########\n", '6',
                  "########\n#..k..1#\n########\n#2.@G.O#\n########\n", false,
                  "vent: 1 -> 2\ngate: G\nbutton: k -> G\n"},
        // Gates and buttons.
        SlideCase{"AClosedGateStopsTheCharacter", "#######\n#@.G.a#\n###E###\n#######\n", '6',
                  "#######\n#.@G.a#\n###O###\n#######\n", false, "gate: G\nbutton: a -> G\n"},
        SlideCase{"AGateClosesBehindACharacterThatCrossedItsButton",
                  "########\n#@a..G.#\n####E###\n########\n", '6',
                  "########\n#.a.@G.#\n####O###\n########\n", false, "gate: G\nbutton: a -> G\n"},
        SlideCase{"ABoxLeftOnAButtonHoldsItsGateOpen",
                  "#######\n#@$a#.#\n#...G.#\n####E##\n#######\n", '6',
                  "#######\n#.@$#.#\n#...:.#\n####O##\n#######\n", false,
                  "gate: G\nbutton: a -> G\n"},
        // Road blockers and pop-up gates close behind the character; a box stops at a pop-up.
        SlideCase{"ARoadBlockerIsAWallOnceLeft", "#######\n#@.+..#\n###E###\n#######\n", '6',
                  "#######\n#..#.@#\n###O###\n#######\n", false},
        SlideCase{"APopUpGateRisesOnceLeft", "#######\n#@.=..#\n###E###\n#######\n", '6',
                  "#######\n#..#.@#\n###O###\n#######\n", false},
        SlideCase{"ABoxStopsBeforeAPopUpGate", "#######\n#@$.=.#\n###E###\n#######\n", '6',
                  "#######\n#.@$=.#\n###O###\n#######\n", false},
        SlideCase{"SpikesKillTheCharacterThatSlidesIn", "#######\n#@..X.#\n####E##\n", '6',
                  "#######\n#...@.#\n####O##\n", false, "", true},
        SlideCase{"SpikesInTheNextRowAreHarmless", "######\n#@...#\n#..X.#\n####E#\n", '6',
                  "######\n#...@#\n#..X.#\n####O#\n", false},
        SlideCase{"SpikesStopABoxInFront", "#######\n#@$.X.#\n####E##\n", '6',
                  "#######\n#.@$X.#\n####O##\n", false},
        SlideCase{"AnEscalatorTurnsTheCharacterIntoItsWay", "#####\n###E#\n#...#\n#@.^#\n#####\n",
                  '6', "#####\n###@#\n#...#\n#..^#\n#####\n", true},
        SlideCase{"EscalatorsTurnInTurn", "#######\n#>...v#\n#^###.#\n#@##E<#\n#######\n", '8',
                  "#######\n#>...v#\n#^###.#\n#.##@<#\n#######\n", true},
        SlideCase{"ABlockedEscalatorKeepsTheCharacterOnIt", "######\n#@.>##\n#...E#\n######\n", '6',
                  "######\n#..@##\n#...O#\n######\n", false}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.what); });

TEST(Rules, ASmashedTargetNoLongerStopsABox) {
    // Right smashes the target; down, left and up then push the box up across its cell.
    const Level level = Board("#######\n"
                              "#.....#\n"
                              "#@.*..#\n"
                              "#.....#\n"
                              "#..$..#\n"
                              "###...#\n"
                              "###E###\n");
    const Rules rules(level);
    // Right ends at column 5 of row 2 and smashes the target in column 3 on the way. Down leads to
    // row 5, and left to column 3, below the box. Up then pushes the box from row 4 to row 1,
    // through the target's old cell in row 2. A target still there would have stopped the box in
    // row 3.
    const ReplayOutcome r = rules.Replay(Moves("6 2 4 8"));
    EXPECT_EQ(r.blockedMoves, 0);
    EXPECT_EQ(rules.Draw(r.final), "#######\n"
                                   "#..$..#\n"
                                   "#..@..#\n"
                                   "#.....#\n"
                                   "#.....#\n"
                                   "###...#\n"
                                   "###O###\n");
}

TEST(Rules, ReplayCountsBlockedMovesAndStopsAtTheWin) {
    const Level level = Board("######\n#@.*.E\n######\n");
    const ReplayOutcome r = Rules(level).Replay(Moves("4 6 4"));
    EXPECT_TRUE(r.won);
    // The swipe into the wall counts as a move here, so the win on the second swipe gives 2
    // although the character moved once.
    EXPECT_EQ(r.wonAfter, 2);
    EXPECT_EQ(r.blockedMoves, 1);
}

TEST(Rules, ACharacterAtRestOnAnEscalatorSwipesOffItLikeOffFloor) {
    const Level level = Board("######\n#@.>##\n#...E#\n######\n");
    // The first 6 ends on the escalator, which points at a wall. The second 6 is blocked by that
    // same wall, 2 leaves the escalator downwards, and the last 6 enters the exit, which is open
    // because the board has no target.
    const ReplayOutcome r = Rules(level).Replay(Moves("6 6 2 6"));
    EXPECT_EQ(r.blockedMoves, 1) << "the escalator's own way is blocked";
    EXPECT_TRUE(r.won);
}

TEST(Rules, FlagsABoxPushedOntoAnEscalator) {
    const Level level = Board("#######\n#@$>..#\n####E##\n");
    const ReplayOutcome r = Rules(level).Replay(Moves("6"));
    // One swipe can count both as doubtful and as blocked: the push is flagged, and nothing moves.
    EXPECT_EQ(r.doubtful, 1);
    EXPECT_EQ(r.blockedMoves, 1) << "the box is not carried";
    EXPECT_NE(r.doubt.find("onto an escalator"), std::string::npos) << r.doubt;
}

TEST(Rules, FlagsABoxPushedIntoAnotherBox) {
    const Level level = Board("#######\n#@$.$.#\n####E##\n");
    // The first box has one free cell to slide over, from column 2 to column 3, before it meets
    // the second box in column 4.
    const ReplayOutcome r = Rules(level).Replay(Moves("6"));
    EXPECT_EQ(r.doubtful, 1);
    EXPECT_NE(r.doubt.find("pushes a box into another box"), std::string::npos) << r.doubt;
}

// What a button's gate does over several moves, and the moves the rules cannot be sure of.
TEST(Rules, ABoxPushedOffAButtonClosesTheGateEvenWithTheCharacterOnTheButton) {
    // The character follows the box onto the button; the box leaving it comes last.
    const Level level = Board("#######\n"
                              "#@.$a.#\n"
                              "###G###\n"
                              "###E###\n"
                              "#######\n",
                              "gate: G\nbutton: a -> G\n");
    const Rules rules(level);
    // The box slides from column 3 over the button in column 4 to column 5, and the character
    // stops behind it on the button. If the character's arrival were counted after the box's
    // leaving, the gate would be drawn open.
    ReplayOutcome r = rules.Replay(Moves("6"));
    EXPECT_EQ(rules.Draw(r.final), "#######\n#...@$#\n###G###\n###O###\n#######\n")
        << "the character on the button, the gate closed";
    // The order of arriving and leaving is a settled rule, so the move must not be flagged as
    // doubtful.
    EXPECT_EQ(r.doubtful, 0);
}

struct DoubtCase {
    const char* what;
    const char* header;
    const char* grid;
    const char* moves;
    // A part of the expected message, searched for within the reported doubt.
    const char* doubt;
};

class Doubts : public testing::TestWithParam<DoubtCase> {};

TEST_P(Doubts, AreFlaggedSoThatNoHintReliesOnThem) {
    const DoubtCase& c = GetParam();
    const Level level = Board(c.grid, c.header);
    const ReplayOutcome r = Rules(level).Replay(Moves(c.moves));
    // Exactly one move may be doubtful. In the cases with two moves the first merely brings the
    // character into place and must not be flagged.
    EXPECT_EQ(r.doubtful, 1) << r.doubt;
    EXPECT_NE(r.doubt.find(c.doubt), std::string::npos) << r.doubt;
}

// In StraightBackIntoAPopUpGate the first swipe crosses the gate in column 2 and ends in column 4,
// so the way back starts two cells from it. In ABoxThroughAGateTheCharacterHolds the character
// stands on the button in column 2 while the box it pushes from column 3 enters the gate in column
// 4. In AnEndlessRoundOfVents it slides over label 2, enters label 1 in column 4, comes out at
// label 2 and slides right again, so the slide has to be cut off.
INSTANTIATE_TEST_SUITE_P(
    Table, Doubts,
    testing::Values(
        // The barrier rises 0.2 s after the character left: coming straight back from a cell or
        // two away beats it.
        DoubtCase{"StraightBackIntoAPopUpGate", "", "######\n#@=..#\n##E###\n######\n", "6 4",
                  "straight back into a pop-up gate"},
        DoubtCase{"AGateClosingOnWhatPassesIt", "gate: G\nbutton: a -> G\n",
                  "#######\n#@aG..#\n####E##\n#######\n", "6", "closes a gate on"},
        DoubtCase{"ABoxThroughAGateTheCharacterHolds", "gate: G\nbutton: a -> G\n",
                  "#######\n#.a$G.#\n#@##E##\n#######\n", "8 6",
                  "whose button the character is leaving"},
        // The box stops on the exit vent; the character following it lands there too.
        DoubtCase{"TeleportedOntoABox", "vent: 1 -> 2\n",
                  "#######\n#@$1###\n#######\n#.2####\n#E#####\n#######\n", "6",
                  "onto the character or a box"},
        DoubtCase{"AnEndlessRoundOfVents", "vent: 1 -> 2\n", "######\n#@2.1#\n#E####\n######\n",
                  "6", "never stops"}),
    [](const testing::TestParamInfo<DoubtCase>& info) { return std::string(info.param.what); });

// A piece needs no edit outside its own registration to keep state in the position, react to
// the character leaving its cell, or end the level as lost. Two pieces of the test's own: a
// floor that crumbles into a wall behind the character, and a pit.
namespace {

// Which cells have crumbled is kept in the position and not in this object, whose hooks are const.
// One rule object can therefore serve many positions, and two positions that differ in a crumbled
// cell compare as different, which the solver relies on to tell them apart.
class Crumble final : public GridRule {
public:
    // Reserve gives the place in the position's state that belongs to this piece. The cells are
    // stored as indexes because the hooks below receive them in that form.
    explicit Crumble(RuleSetup& setup) : slot_(setup.Reserve(1)) {
        for (const Cell& c : setup.cells)
            cells_.push_back(setup.level.Index(c));
    }
    // A crumbled cell blocks whatever tries to enter it, a box as well as the character.
    Entry Enter(SlideContext& slide, int cell) const override {
        return Gone(slide.position, cell) ? Entry::Block : Entry::Pass;
    }
    void Left(SlideContext& slide, int cell) const override {
        // Only the character makes the floor crumble; a box leaves it whole. The bit is set on
        // leaving, so the cell can still be crossed once and becomes a wall behind the character.
        if (slide.mover.character()) slide.position.state[slot_] |= Bit(cell);
    }
    char Draw(const Rules&, const Position& p, int cell) const override {
        return Gone(p, cell) ? '#' : 'o';
    }

private:
    // Each crumbling cell has one bit, numbered by its place in cells_: the first gives 1, the
    // second 2, the third 4. The cell must be in cells_, and one int limits how many such cells a
    // board can have.
    int Bit(int cell) const {
        return 1 << (std::find(cells_.begin(), cells_.end(), cell) - cells_.begin());
    }
    bool Gone(const Position& p, int cell) const { return p.state[slot_] & Bit(cell); }
    int slot_;
    // The order must not change after construction, since the bits in existing positions depend on
    // it.
    std::vector<int> cells_;
};

// The pit keeps no state and overrides a single hook. It acts once the mover is in the cell, so
// the lost position has the character in the pit and not in front of it.
class Pit final : public GridRule {
public:
    void Entered(SlideContext& slide, int) const override { slide.Lose(); }
};

const PieceRegistry& WithTestPieces() {
    // The static is built on the first call and then shared, so the returned reference stays valid
    // for the tests that follow.
    static const PieceRegistry registry = [] {
        PieceRegistry r;
        pieces::RegisterAll(r);
        r.Add({.kind = "crumble",
               .glyphs = "o",
               .rule = [](RuleSetup& s) -> std::unique_ptr<GridRule> {
                   return std::make_unique<Crumble>(s);
               }});
        r.Add({.kind = "pit", .glyphs = "%", .rule = [](RuleSetup&) -> std::unique_ptr<GridRule> {
                   return std::make_unique<Pit>();
               }});
        return r;
    }();
    return registry;
}

Level TestBoard(std::string_view grid) {
    auto parsed = Parse("name: t\n\n" + std::string(grid), "t.lvl", WithTestPieces());
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        // A bad board is recorded as a failure with its place, and an empty level is returned,
        // because the fatal GoogleTest macros cannot be used in a function that returns a value.
        ADD_FAILURE() << e->Message();
        return {};
    }
    return std::get<Level>(parsed);
}

} // namespace

TEST(RulesOfNewPieces, StateOfTheirOwnIsPartOfThePosition) {
    // Only the crumbled cell stops the way back above the exit.
    const Level level = TestBoard("#######\n#@.o..#\n####E##\n");
    const Rules rules(level);
    // The swipe starts in column 1, crosses the crumbling floor in column 3 and ends at the wall
    // in column 5, leaving column 3 drawn as a wall.
    const SlideOutcome right = rules.Slide(rules.Start(), Direction::Right);
    EXPECT_EQ(rules.Draw(right.after), "#######\n#..#.@#\n####O##\n");
    EXPECT_NE(right.after, rules.Start());
    // Solve receives nothing but the level, so the test's own piece has to reach it through that
    // level.
    const SolveResult r = Solve(level);
    ASSERT_TRUE(r.solved()) << r.message;
    // Left from column 5 now stops in column 4 against the crumbled cell, right above the exit,
    // and down enters it. On floor that did not crumble the swipe would run on to column 1.
    EXPECT_EQ(KeypadMoves(r.moves), "6 4 2");
}

TEST(RulesOfNewPieces, ALostPositionEndsTheSlideAndIsNoWayToTheExit) {
    const Level level = TestBoard("#######\n#@.%.E#\n#######\n");
    const Rules rules(level);
    // The swipe to the left comes after the character is lost. It would lead back to column 1 if
    // it were still played, so the check for column 3 below also shows that a lost position does
    // not move on.
    const ReplayOutcome replay = rules.Replay({Direction::Right, Direction::Left});
    EXPECT_TRUE(replay.final.lost);
    EXPECT_FALSE(replay.won);
    EXPECT_EQ(replay.final.player, level.Index({3, 1})) << "it ended in the pit";
    // The pit lies in the one corridor between the start and the exit, so a solver that went on
    // from a lost position would wrongly find a way.
    EXPECT_EQ(Solve(level).status, SolveResult::Status::Unsolvable);
}
