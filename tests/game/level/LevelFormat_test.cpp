// The level file format: what a good file gives, and where a bad one is wrong.
#include "game/level/Level.h"
#include "game/level/Pieces.h"
#include "game/level/pieces/Enemy.h"
#include "game/level/pieces/Gate.h"

#include <gtest/gtest.h>

using namespace drift::level;

namespace {

// Parses a text that is expected to be good. On an error it first records the message with its
// place, then std::get throws and ends the test, so callers can use the level without checking.
// The tests below use it for the pieces, the links between them, the defaults and the mapping to
// world positions; the table at the end calls Parse directly, because there the error is the
// result wanted.
Level MustParse(std::string_view text) {
    auto parsed = Parse(text, "good.lvl");
    if (auto* e = std::get_if<ParseError>(&parsed)) ADD_FAILURE() << e->Message();
    return std::get<Level>(parsed);
}

} // namespace

TEST(LevelFormat, ReadsEveryPieceAndTheHeader) {
    const Level l = MustParse("name: Every piece\n"
                              "script: LevelDemo5AIScript\n"
                              "tutorial: hint-skip target=2 active=false score=1\n"
                              "thrust: 40\n"
                              "; enemies are declared by their letter, in their script's order\n"
                              "enemy: g gun down\n"
                              "enemy: s spike right\n"
                              "timed: 6@0.50 2@1.04\n"
                              "spinner: true\n"
                              "\n"
                              "#######\n"
                              "#@.*.$#\n"
                              "#s.*.g#\n"
                              "#####E#\n"
                              "_____#_\n");
    EXPECT_EQ(l.name, "Every piece");
    EXPECT_EQ(l.script, "LevelDemo5AIScript");
    EXPECT_EQ(l.scriptLine, 2);
    // The digits are keypad directions, 6 for right and 2 for down, and the number after the @ is
    // the time of the move.
    EXPECT_EQ(l.timed,
              (std::vector<TimedMove>{{Direction::Right, 0.5f}, {Direction::Down, 1.04f}}));
    EXPECT_EQ(l.timedLine, 8);
    EXPECT_EQ(l.tutorial.kind, TutorialKind::HintSkip);
    // The file counts targets from one and the level from zero, so target=2 becomes index 1.
    EXPECT_EQ(l.tutorial.target, 1);
    EXPECT_FALSE(l.tutorial.targetActive);
    EXPECT_EQ(l.tutorial.score, 1);
    EXPECT_FLOAT_EQ(l.thrust, 40.0f);
    EXPECT_TRUE(l.spinner);
    EXPECT_EQ(l.width, 7);
    EXPECT_EQ(l.height, 5);
    EXPECT_EQ(l.gridLine, 11);
    // A cell is column first, then row, both from zero at the top left corner of the grid.
    EXPECT_EQ(l.start, (Cell{1, 1}));
    EXPECT_EQ(l.exit, (Cell{5, 3}));
    // Cells come in reading order, row by row from the top: the target in row 1 precedes the one
    // in row 2.
    EXPECT_EQ(l.CellsOf("target"), (std::vector<Cell>{{3, 1}, {3, 2}}));
    EXPECT_EQ(l.CellsOf("box"), (std::vector<Cell>{{5, 1}}));
    // Here s comes before g, since this list follows the grid. EnemiesOf below follows the header
    // and gives g first, the order a level script relies on to tell its robots apart.
    EXPECT_EQ(l.CellsOf("enemy"), (std::vector<Cell>{{1, 2}, {5, 2}}));
    const std::vector<pieces::EnemyEntry> enemies = pieces::EnemiesOf(l);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0].letter, 'g') << "in the order the header declares them";
    EXPECT_EQ(enemies[0].kind, pieces::EnemyKind::Gun);
    EXPECT_EQ(enemies[0].facing, Direction::Down);
    EXPECT_EQ(enemies[0].cell, (Cell{5, 2}));
    // The line of the declaration in the header, not of the letter on the grid, so that an error
    // about an enemy can point at its declaration.
    EXPECT_EQ(enemies[0].line, 6);
    EXPECT_EQ(enemies[1].kind, pieces::EnemyKind::Spike);
    EXPECT_EQ(enemies[1].facing, Direction::Right);
    // A square stores the index of its label, not the letter; g is declared first and so has index
    // 0.
    EXPECT_EQ(l.squares[static_cast<size_t>(l.Index({5, 2}))].label, 0);
    EXPECT_EQ(l.GroundAt({5, 2}).kind, "floor") << "an enemy stands on floor";
    EXPECT_EQ(l.GroundAt({5, 3}).kind, "exit");
    // The underscore in the bottom left corner is a cell outside the walls. It reads the same as a
    // position off the grid, so callers can ask about neighbours without checking bounds first.
    EXPECT_EQ(l.PieceAt({0, 4}).kind, "nothing");
    EXPECT_EQ(l.PieceAt({-1, 0}).kind, "nothing") << "off the grid";
}

TEST(LevelFormat, ReadsThePiecesThatPairCells) {
    // Partners are tied together through label indexes: each declared character has one label,
    // whose link holds the index of the label it leads to. Several cells may share a label, as the
    // teleport rows do.
    const Level l = MustParse("name: Pairs\n"
                              "note: Vents carry you to their partner.\n"
                              "vent: 1 -> 2\n"
                              "vent: 3 <-> 4\n"
                              "teleport: a <-> b\n"
                              "gate: G\n"
                              "gate: H x\n"
                              "button: k -> G\n"
                              "button: m -> H\n"
                              "\n"
                              "##########\n"
                              "#@1.2.3.4#\n"
                              "#a.b.k.m.#\n"
                              "#a.b##.#G#\n"
                              "####H#E#.#\n"
                              "##########\n");
    EXPECT_EQ(l.note, "Vents carry you to their partner.");
    // Returns a reference into the level, which outlives the lambda. The index is used unchecked,
    // so pass just characters that the header declares.
    auto label = [&](char c) -> const Label& {
        return l.labels[static_cast<size_t>(l.LabelOf(c))];
    };
    EXPECT_EQ(label('1').link, l.LabelOf('2')) << "one way";
    // A link of -1 means that the label leads nowhere. Vent 2 is only an arrival point, because
    // its pair was declared with a one-way arrow.
    EXPECT_EQ(label('2').link, -1);
    EXPECT_EQ(label('3').link, l.LabelOf('4')) << "both ways";
    EXPECT_EQ(label('4').link, l.LabelOf('3'));
    // For vents the variant numbers the pairs from zero: 1 and 2 form pair 0, 3 and 4 form pair 1.
    EXPECT_EQ(label('3').variant, 1) << "the second pair of vents";
    // The letter a stands in column 1 of rows 2 and 3, so this row of teleports runs downwards and
    // its cells are listed from the top.
    EXPECT_EQ(label('a').cells, (std::vector<Cell>{{1, 2}, {1, 3}})) << "a row, in reading order";
    EXPECT_EQ(label('a').link, l.LabelOf('b'));
    EXPECT_EQ(label('b').link, l.LabelOf('a'));
    EXPECT_EQ(label('k').link, l.LabelOf('G'));
    // G is declared without an axis, so it is derived from the surroundings: G is at column 8 of
    // row 3, between walls at columns 7 and 9.
    EXPECT_EQ(label('G').variant, static_cast<int>(pieces::GateLeaves::X))
        << "walls left and right: the leaves open sideways";
    EXPECT_EQ(label('H').variant, static_cast<int>(pieces::GateLeaves::X)) << "as declared";
    // Ground tells what lies beneath a piece. A vent replaces the floor, while a gate, like an
    // enemy, leaves floor under it.
    EXPECT_EQ(l.GroundAt({2, 1}).kind, "vent") << "a vent is a cell of its own";
    EXPECT_EQ(l.GroundAt({8, 3}).kind, "floor") << "a gate stands on floor";
}

// A width of 4 shows that the carriage return is not taken for a fifth column, and a height of 3
// that the blank lines at the end add no rows. The last two checks pin the defaults of a header
// with no thrust or tutorial line.
TEST(LevelFormat, CarriageReturnsAndTrailingBlankLinesAreHarmless) {
    const Level l = MustParse("name: Windows\r\n\r\n####\r\n#@E#\r\n####\r\n\r\n\r\n");
    EXPECT_EQ(l.width, 4);
    EXPECT_EQ(l.height, 3);
    EXPECT_EQ(l.thrust, 50.0f);
    EXPECT_EQ(l.tutorial.kind, TutorialKind::None);
}

// Row 0 is the top line; the board is centred on the origin with y up and 2-unit cells.
TEST(LevelFormat, CellToWorldCentresTheBoardWithYUp) {
    // Five columns by four rows. The middle column is 2, so x is (col - 2) * 2. The middle of the
    // rows lies between 1 and 2, so y is (1.5 - row) * 2: row 0 is at 3, row 1 at 1 and row 3 at
    // -3.
    const Level l = MustParse("name: Map\n\n#####\n#@..#\n#...#\n###E#\n");
    EXPECT_EQ(CellToWorld(l, {0, 0}), (WorldPoint{-4.0f, 3.0f}));
    EXPECT_EQ(CellToWorld(l, {4, 3}), (WorldPoint{4.0f, -3.0f}));
    EXPECT_EQ(CellToWorld(l, {2, 1}), (WorldPoint{0.0f, 1.0f}));
    for (Cell c : {Cell{0, 0}, Cell{3, 2}, Cell{4, 3}}) {
        const WorldPoint p = CellToWorld(l, c);
        EXPECT_EQ(WorldToCell(l, p), c);
        // A cell reaches one unit from its centre in each direction, so a point 0.9 to the right
        // and 0.9 down still belongs to it.
        EXPECT_EQ(WorldToCell(l, {p.x + 0.9f, p.y - 0.9f}), c);
    }
    // Positions outside the board are not clamped to its edge: x = -6 is one cell left of column 0
    // and gives -1.
    EXPECT_EQ(WorldToCell(l, {-6.0f, 0.0f}).col, -1);
}

struct BadLevel {
    const char* what;
    const char* text;
    int line;
    int column;
    const char* message;
};

class LevelFormatErrors : public testing::TestWithParam<BadLevel> {};

// ASSERT stops the test before the null pointer would be used when a text parses after all. The
// checks that follow print the full message, so a failing row shows what was reported instead.
TEST_P(LevelFormatErrors, NameTheFileLineAndColumn) {
    const BadLevel& c = GetParam();
    auto parsed = Parse(c.text, "levels/bad.lvl");
    const ParseError* e = std::get_if<ParseError>(&parsed);
    ASSERT_NE(e, nullptr) << "parsed without error";
    EXPECT_EQ(e->line, c.line) << e->Message();
    EXPECT_EQ(e->column, c.column) << e->Message();
    EXPECT_NE(e->what.find(c.message), std::string::npos) << e->Message();
    // Searching backwards from position 0 can match nowhere but at the very start, so this
    // requires the message to begin with file, line and column.
    EXPECT_EQ(e->Message().rfind("levels/bad.lvl:" + std::to_string(c.line) + ":" +
                                     std::to_string(c.column) + ": ",
                                 0),
              0u)
        << e->Message();
}

// Each text should hold one fault, or another error may be reported first. Places follow a
// pattern. A fault in a value points at the value: in "enemy: s dragon up" the kind starts at
// column 10. A repeated piece or label points at the second one. A missing start or exit points at
// the first grid line, a missing name or grid at 1:1. A short row points just past its end, so a
// row of four in a grid five wide gives column 5. The row names become test names and must stay
// unique.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFormatErrors,
    testing::Values(
        BadLevel{"UnknownCharacter", "name: x\n\n#####\n#@?E#\n#####\n", 4, 3,
                 "unknown character '?'"},
        // Pieces this build does not have yet are unknown, never plain floor.
        BadLevel{"UndeclaredDigit", "name: x\n\n######\n#@.1E#\n######\n", 4, 4,
                 "unknown character '1' (a letter or digit must be declared in the header)"},
        BadLevel{"UnknownSymbol", "name: x\n\n######\n#@!.E#\n######\n", 4, 3,
                 "unknown character '!' (no piece of this build is drawn so)"},
        // The one that leads into the circle, reading order, is the one named.
        BadLevel{"EscalatorsInACircle", "name: x\n\n#######\n#@>.v.#\n#.^.<.#\n#....E#\n#######\n",
                 4, 3, "round in a circle for ever (back here from line 5, column 3)"},
        BadLevel{"UndeclaredLetter", "name: x\n\n#####\n#@kE#\n#####\n", 4, 3, "must be declared"},
        BadLevel{"UnknownKey", "name: x\nportal: 1 -> 2\n\n####\n#@E#\n####\n", 2, 1,
                 "unknown key 'portal'"},
        BadLevel{"NoStart", "name: x\n\n####\n#.E#\n####\n", 3, 1, "no character start"},
        BadLevel{"TwoStarts", "name: x\n\n#####\n#@@E#\n#####\n", 4, 3, "second character start"},
        BadLevel{"NoExit", "name: x\n\n####\n#@.#\n####\n", 3, 1, "no exit"},
        BadLevel{"TwoExits", "name: x\n\n#E###\n#@..#\n###E#\n", 5, 4, "second exit"},
        BadLevel{"TwoKeys", "name: x\n\n######\n#@KKE#\n######\n", 4, 4,
                 "a second key 'K' (a level has one at most; the first is at line 4, column 3)"},
        BadLevel{"ExitNotADeadEnd", "name: x\n\n#####\n#@E.#\n#####\n", 4, 3, "dead end"},
        BadLevel{"RaggedGrid", "name: x\n\n#####\n#@.E#\n####\n", 5, 5, "ragged grid"},
        BadLevel{"OpenToTheOutside", "name: x\n\n#####\n#@.E#\n#.###\n", 5, 2,
                 "open to the outside"},
        BadLevel{"EnemyNotOnGrid", "name: x\nenemy: s spike up\n\n####\n#@E#\n####\n", 2, 8,
                 "link to nowhere: enemy 's' is not on the grid"},
        BadLevel{"EnemyTwiceOnGrid", "name: x\nenemy: s gun up\n\n######\n#@ssE#\n######\n", 5, 4,
                 "enemy 's' is on the grid twice"},
        BadLevel{"LabelTwice",
                 "name: x\nenemy: G spike up\nenemy: G gun up\n\n######\n#@G.E#\n######\n", 3, 8,
                 "already declared on line 2"},
        BadLevel{"LabelThatIsAPiecesCharacter", "name: x\nenemy: E spike up\n\n####\n#@E#\n####\n",
                 2, 8, "not a free letter or digit"},
        BadLevel{"BadEnemyKind", "name: x\nenemy: s dragon up\n\n####\n#@E#\n####\n", 2, 10,
                 "expected 'enemy: s spike left'"},
        BadLevel{"EnemyWithoutFacing", "name: x\nenemy: s spike\n\n####\n#@E#\n####\n", 2, 10,
                 "and the way it faces"},
        BadLevel{"BadFacing", "name: x\nenemy: s spike north\n\n####\n#@E#\n####\n", 2, 16,
                 "up, down, left or right"},
        // A level script is given exactly the robots it drives, in its order.
        BadLevel{"UnknownScript", "name: x\nscript: Level99\n\n####\n#@E#\n####\n", 2, 1,
                 "unknown level script 'Level99'"},
        BadLevel{"ScriptGivenTooFewEnemies",
                 "name: x\nscript: LevelNew6Script\nenemy: a gun up\n\n#####\n#@aE#\n#####\n", 2, 1,
                 "LevelNew6Script takes 2 enemies (gun, gun); the level declares 1"},
        BadLevel{"ScriptGivenAnEnemyOfTheWrongKind",
                 "name: x\nscript: LevelDemo5AIScript\nenemy: a gun up\nenemy: b gun up\n\n"
                 "######\n#@abE#\n######\n",
                 4, 1, "LevelDemo5AIScript takes a spike as enemy 2; 'b' is a gun"},
        BadLevel{"ScriptGivenTooManyEnemies",
                 "name: x\nscript: LevelNew7Script\nenemy: a gun up\nenemy: b gun up\n\n"
                 "######\n#@abE#\n######\n",
                 4, 1, "enemy 'b' is one too many"},
        BadLevel{"TimedMoveWithoutATime", "name: x\ntimed: 6@0.5 4\n\n####\n#@E#\n####\n", 2, 14,
                 "a timed move is a keypad digit"},
        BadLevel{"TimedMovesOutOfOrder", "name: x\ntimed: 6@1.5 4@0.5\n\n####\n#@E#\n####\n", 2, 16,
                 "the moves' times must grow"},
        BadLevel{"TimedMoveAtANegativeTime", "name: x\ntimed: 6@-1\n\n####\n#@E#\n####\n", 2, 10,
                 "0 or more"},
        BadLevel{"TutorialTargetMissing",
                 "name: x\ntutorial: hint-skip target=2\n\n#####\n#@*E#\n#####\n", 2, 28,
                 "has 1 targets"},
        BadLevel{"HintSkipWithoutTargets", "name: x\ntutorial: hint-skip\n\n####\n#@E#\n####\n", 2,
                 11, "has 0 targets"},
        BadLevel{"NoName", "thrust: 30\n\n####\n#@E#\n####\n", 1, 1, "no 'name:' line"},
        BadLevel{"KeyTwice", "name: x\nname: y\n\n####\n#@E#\n####\n", 2, 1, "given twice"},
        BadLevel{"BadThrust", "name: x\nthrust: -3\n\n####\n#@E#\n####\n", 2, 9, "positive number"},
        BadLevel{"BadSpinner", "name: x\nspinner: yes\n\n####\n#@E#\n####\n", 2, 10,
                 "spinner is true or false"},
        BadLevel{"MissingBlankLine", "name: x\n####\n#@E#\n####\n", 2, 1, "blank line separates"},
        BadLevel{"TextAfterGrid", "name: x\n\n####\n#@E#\n####\n\nnotes\n", 7, 1,
                 "text after the grid"},
        BadLevel{"NoGrid", "name: x\n", 1, 1, "no grid"},
        BadLevel{
            "NoteTooLong",
            "name: x\nnote: "
            "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\n\n####\n#@E#\n####\n",
            2, 7, "a note is at most 60 characters"},
        // Pieces that pair cells.
        BadLevel{"VentsAreDigits", "name: x\nvent: a -> 2\n\n#####\n#@a2E\n#####\n", 2, 7,
                 "vents are digits"},
        BadLevel{"VentWithoutArrow", "name: x\nvent: 1 2\n\n#####\n#@12E\n#####\n", 2, 7,
                 "expected 'vent: 1 -> 2' or 'vent: 1 <-> 2'"},
        BadLevel{"VentsExitNotOnGrid", "name: x\nvent: 1 -> 2\n\n#####\n#@1.E\n#####\n", 2, 12,
                 "link to nowhere: vent '2' is not on the grid"},
        BadLevel{"VentInTwoPairs",
                 "name: x\nvent: 1 -> 2\nvent: 2 -> 3\n\n######\n#@123E\n######\n", 3, 7,
                 "'2' is already declared on line 2"},
        BadLevel{"TeleportRowsOneWay", "name: x\nteleport: a -> b\n\n#####\n#@abE\n#####\n", 2, 11,
                 "the two rows always lead to each other"},
        BadLevel{"ButtonBeforeItsGate",
                 "name: x\nbutton: a -> G\ngate: G\n\n######\n#@aGE#\n######\n", 2, 14,
                 "'G' is not a gate declared above"},
        BadLevel{"GateWithoutButton", "name: x\ngate: G\n\n#####\n#@G.E\n#####\n", 2, 7,
                 "gate 'G' has no button"},
        BadLevel{"GateLeavesUnknown",
                 "name: x\ngate: G z\nbutton: a -> G\n\n######\n#@aG.E\n######\n", 2, 7,
                 "expected 'gate: G', 'gate: G x' or 'gate: G y'"}),
    [](const testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.what); });
