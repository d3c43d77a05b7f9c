// The level file format: what a good file gives, and where a bad one is wrong.
#include "game/level/Level.h"

#include <gtest/gtest.h>

using namespace drift::level;

namespace {

Level MustParse(std::string_view text) {
    auto parsed = Parse(text, "good.lvl");
    if (auto* e = std::get_if<ParseError>(&parsed)) ADD_FAILURE() << e->Message();
    return std::get<Level>(parsed);
}

} // namespace

TEST(LevelFormat, ReadsEveryPieceAndTheHeader) {
    const Level l = MustParse("name: Every piece\n"
                              "script: Level14\n"
                              "tutorial: hint-skip target=2 active=false score=1\n"
                              "thrust: 40\n"
                              "; vents go one way or both\n"
                              "vent: 1 <-> 2\n"
                              "button: a -> G\n"
                              "gate: G y\n"
                              "teleport: p <-> q\n"
                              "enemy: s spike\n"
                              "\n"
                              "#########\n"
                              "#@.*.$.1#\n"
                              "#a.G.*.2#\n"
                              "#^>v<X+=#\n"
                              "#pp.s.qq#\n"
                              "#######E#\n"
                              "_______#_\n");
    EXPECT_EQ(l.name, "Every piece");
    EXPECT_EQ(l.script, "Level14");
    EXPECT_EQ(l.tutorial.kind, TutorialKind::HintSkip);
    EXPECT_EQ(l.tutorial.target, 1);
    EXPECT_FALSE(l.tutorial.targetActive);
    EXPECT_EQ(l.tutorial.score, 1);
    EXPECT_FLOAT_EQ(l.thrust, 40.0f);
    EXPECT_EQ(l.width, 9);
    EXPECT_EQ(l.height, 7);
    EXPECT_EQ(l.gridLine, 12);
    EXPECT_EQ(l.start, (Cell{1, 1}));
    EXPECT_EQ(l.exit, (Cell{7, 5}));
    EXPECT_EQ(l.targets, (std::vector<Cell>{{3, 1}, {5, 2}}));
    EXPECT_EQ(l.boxes, (std::vector<Cell>{{5, 1}}));
    ASSERT_EQ(l.vents.size(), 2u);
    EXPECT_EQ(l.vents[0].destination, 1);
    EXPECT_EQ(l.vents[1].destination, 0);
    ASSERT_EQ(l.gates.size(), 1u);
    EXPECT_TRUE(l.gates[0].isY);
    EXPECT_EQ(l.gates[0].cell, (Cell{3, 2}));
    ASSERT_EQ(l.buttons.size(), 1u);
    EXPECT_EQ(l.buttons[0].gate, 0);
    ASSERT_EQ(l.teleportLines.size(), 1u);
    EXPECT_EQ(l.teleportLines[0].rowA, (std::vector<Cell>{{1, 4}, {2, 4}}));
    EXPECT_EQ(l.teleportLines[0].rowB, (std::vector<Cell>{{6, 4}, {7, 4}}));
    ASSERT_EQ(l.enemies.size(), 1u);
    EXPECT_EQ(l.enemies[0].cell, (Cell{4, 4}));
    ASSERT_EQ(l.escalators.size(), 4u);
    EXPECT_EQ(l.escalators[2].direction, Direction::Down);
    EXPECT_EQ(l.TileAt({5, 3}), Tile::SpikeBlock);
    EXPECT_EQ(l.TileAt({6, 3}), Tile::RoadBlocker);
    EXPECT_EQ(l.TileAt({7, 3}), Tile::PopUpGate);
    EXPECT_EQ(l.TileAt({0, 6}), Tile::Outside);
    EXPECT_EQ(l.TileAt({-1, 0}), Tile::Outside);
    EXPECT_FALSE(l.OnlyBasicPieces());
}

TEST(LevelFormat, CarriageReturnsAndTrailingBlankLinesAreHarmless) {
    const Level l = MustParse("name: Windows\r\n\r\n####\r\n#@E#\r\n####\r\n\r\n\r\n");
    EXPECT_EQ(l.width, 4);
    EXPECT_EQ(l.height, 3);
    EXPECT_TRUE(l.OnlyBasicPieces());
    EXPECT_EQ(l.thrust, 50.0f);
    EXPECT_EQ(l.tutorial.kind, TutorialKind::None);
}

// Row 0 is the top line; the board is centred on the origin with y up and 2-unit cells.
TEST(LevelFormat, CellToWorldCentresTheBoardWithYUp) {
    const Level l = MustParse("name: Map\n\n#####\n#@..#\n#...#\n###E#\n");
    EXPECT_EQ(CellToWorld(l, {0, 0}), (WorldPoint{-4.0f, 3.0f}));
    EXPECT_EQ(CellToWorld(l, {4, 3}), (WorldPoint{4.0f, -3.0f}));
    EXPECT_EQ(CellToWorld(l, {2, 1}), (WorldPoint{0.0f, 1.0f}));
    for (Cell c : {Cell{0, 0}, Cell{3, 2}, Cell{4, 3}}) {
        const WorldPoint p = CellToWorld(l, c);
        EXPECT_EQ(WorldToCell(l, p), c);
        EXPECT_EQ(WorldToCell(l, {p.x + 0.9f, p.y - 0.9f}), c);
    }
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

TEST_P(LevelFormatErrors, NameTheFileLineAndColumn) {
    const BadLevel& c = GetParam();
    auto parsed = Parse(c.text, "levels/bad.lvl");
    const ParseError* e = std::get_if<ParseError>(&parsed);
    ASSERT_NE(e, nullptr) << "parsed without error";
    EXPECT_EQ(e->line, c.line) << e->Message();
    EXPECT_EQ(e->column, c.column) << e->Message();
    EXPECT_NE(e->what.find(c.message), std::string::npos) << e->Message();
    EXPECT_EQ(e->Message().rfind("levels/bad.lvl:" + std::to_string(c.line) + ":" +
                                     std::to_string(c.column) + ": ",
                                 0),
              0u)
        << e->Message();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelFormatErrors,
    testing::Values(
        BadLevel{"UnknownCharacter", "name: x\n\n#####\n#@?E#\n#####\n", 4, 3,
                 "unknown character '?'"},
        BadLevel{"UndeclaredLetter", "name: x\n\n#####\n#@kE#\n#####\n", 4, 3, "must be declared"},
        BadLevel{"NoStart", "name: x\n\n####\n#.E#\n####\n", 3, 1, "no character start"},
        BadLevel{"TwoStarts", "name: x\n\n#####\n#@@E#\n#####\n", 4, 3, "second character start"},
        BadLevel{"NoExit", "name: x\n\n####\n#@.#\n####\n", 3, 1, "no exit"},
        BadLevel{"TwoExits", "name: x\n\n#E###\n#@..#\n###E#\n", 5, 4, "second exit"},
        BadLevel{"ExitNotADeadEnd", "name: x\n\n#####\n#@E.#\n#####\n", 4, 3, "dead end"},
        BadLevel{"RaggedGrid", "name: x\n\n#####\n#@.E#\n####\n", 5, 5, "ragged grid"},
        BadLevel{"OpenToTheOutside", "name: x\n\n#####\n#@.E#\n#.###\n", 5, 2,
                 "open to the outside"},
        BadLevel{"VentToNowhere", "name: x\nvent: 1 -> 2\n\n#####\n#@1E#\n#####\n", 2, 12,
                 "link to nowhere"},
        BadLevel{"VentWithoutLink", "name: x\n\n#####\n#@1E#\n#####\n", 4, 3, "leads nowhere"},
        BadLevel{"GateNotOnGrid", "name: x\nbutton: a -> G\n\n#####\n#@aE#\n#####\n", 2, 14,
                 "link to nowhere"},
        BadLevel{"ButtonToAnEnemy",
                 "name: x\nenemy: s gun\nbutton: a -> s\n\n#####\n#@asE\n#####\n", 3, 14,
                 "not a gate"},
        BadLevel{"LabelTwice", "name: x\ngate: G\nenemy: G spike\n\n######\n#@G.E#\n######\n", 3, 8,
                 "already declared"},
        BadLevel{"TutorialTargetMissing",
                 "name: x\ntutorial: hint-skip target=2\n\n#####\n#@*E#\n#####\n", 2, 28,
                 "has 1 targets"},
        BadLevel{"HintSkipWithoutTargets", "name: x\ntutorial: hint-skip\n\n####\n#@E#\n####\n", 2,
                 11, "has 0 targets"},
        BadLevel{"NoName", "thrust: 30\n\n####\n#@E#\n####\n", 1, 1, "no 'name:' line"},
        BadLevel{"UnknownKey", "name: x\ncolour: red\n\n####\n#@E#\n####\n", 2, 1,
                 "unknown key 'colour'"},
        BadLevel{"KeyTwice", "name: x\nname: y\n\n####\n#@E#\n####\n", 2, 1, "given twice"},
        BadLevel{"BadThrust", "name: x\nthrust: -3\n\n####\n#@E#\n####\n", 2, 9, "positive number"},
        BadLevel{"MissingBlankLine", "name: x\n####\n#@E#\n####\n", 2, 1, "blank line separates"},
        BadLevel{"TextAfterGrid", "name: x\n\n####\n#@E#\n####\n\nnotes\n", 7, 1,
                 "text after the grid"},
        BadLevel{"NoGrid", "name: x\n", 1, 1, "no grid"}),
    [](const testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.what); });
