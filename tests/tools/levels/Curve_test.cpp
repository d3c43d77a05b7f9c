// drift-levels curve on a scratch catalogue: the rules of a good order, and the picture.
#include "tools/levels/Curve.h"

#include "ScratchAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace drift::levels_tool;
using drift::level::LoadCatalogue;

namespace {

constexpr const char* kOneSwipe = "#####\n#@.*E\n#####\n";
constexpr const char* kOneSwipeWithKey = "######\n#@K.*E\n######\n";
// Three moves; pushing the box first ruins it (7 of 11 positions are dead ends).
constexpr const char* kJammedBox = "######\n#*...#\n#.##.#\n#@$..#\n####E#\n";
// Through a vent, across a floor cell, through a teleporter row, onto the target and out.
// A spike robot by the way: two moves on the board without it.
constexpr const char* kRobotByTheWay = "######\n#@..*#\n###s.#\n####E#\n######\n";
constexpr const char* kVentAndRow = "###########\n#@1#2.a#b*E\n###########\n";

class CurveRulesTest : public drift::levels_tool::test::ScratchAssets {
protected:
    void Level(const std::string& file, const std::string& header, const std::string& grid) {
        Write("levels/" + file, "name: " + file + "\n" + header + "\n" + grid);
    }
    Curve Measure(const CurveRules& rules) { return MeasureCurve(LoadCatalogue(root), rules); }

    // Small numbers so that four levels show every rule.
    CurveRules rules{.window = 1,
                     .hardRatio = 2.0,
                     .hardFloor = 0.0,
                     .breatherRatio = 0.8,
                     .mechanicLevels = 2,
                     .keyEvery = 2,
                     .swipeLevel = 1,
                     .swipeTargetLevel = 2,
                     .freeHelpLevel = 3,
                     .everyScript = false};
};

} // namespace

TEST_F(CurveRulesTest, ReportsEachRuleTheOrderBreaks) {
    Write("levels/levels.txt", "a.lvl\nb.lvl\nc.lvl\nd.lvl\n");
    Level("a.lvl", "tutorial: swipe\n", kOneSwipeWithKey);
    Level("b.lvl", "", kJammedBox);
    Level("c.lvl", "", kJammedBox); // as hard again: no breather
    Level("d.lvl", "vent: 1 <-> 2\nteleport: a <-> b\ntutorial: hint-skip\n", kVentAndRow);
    const Curve curve = Measure(rules);

    ASSERT_EQ(curve.points.size(), 4u);
    EXPECT_TRUE(curve.points[0].key);
    EXPECT_EQ(curve.points[1].difficulty.deadEnds, 7u);
    EXPECT_TRUE(curve.points[1].hard);
    EXPECT_FALSE(curve.points[2].breather);
    EXPECT_EQ(curve.points[3].mechanics, (std::vector<std::string>{"teleporter", "vent"}));
    const std::vector<std::string> expected{
        "level 2: hard",
        "level 2: brings in box without a note: saying what it does",
        "level 4: teleporter, vent are all new at once",
        "level 4: brings in teleporter, vent without a note: saying what it does",
        "teleporter is on 1 levels; every mechanic needs 2",
        "vent is on 1 levels; every mechanic needs 2",
        "levels 3 to 4: no key",
        "level 2: its tutorial is none, the game expects swipe-target",
        "level 3: its tutorial is none, the game expects hint-skip",
        "level 4: a hint-skip tutorial where hint and skip are not free (they are on level 3)"};
    ASSERT_EQ(curve.problems.size(), expected.size()) << testing::PrintToString(curve.problems);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(curve.problems[i].rfind(expected[i], 0), 0u) << curve.problems[i];
}

TEST_F(CurveRulesTest, AnEnemyLevelIsMeasuredOnItsBoardWithoutEnemiesAndScriptsAreAccountedFor) {
    Write("levels/levels.txt", "a.lvl\n");
    Level("a.lvl", "script: LevelNew1Script\nenemy: s spike up\n", kRobotByTheWay);
    rules.everyScript = true;
    const Curve curve = Measure(rules);

    ASSERT_EQ(curve.points.size(), 1u);
    const CurvePoint& robot = curve.points[0];
    EXPECT_TRUE(robot.timed);
    ASSERT_TRUE(robot.difficulty.solved) << robot.difficulty.message;
    EXPECT_EQ(robot.difficulty.moves, 2u);
    EXPECT_DOUBLE_EQ(robot.score,
                     drift::level::DifficultyScore(robot.difficulty) + drift::level::kTimedBonus);
    EXPECT_EQ(robot.mechanics, (std::vector<std::string>{"spike robot"}));
    auto reported = [&](const std::string& text) {
        return std::find(curve.problems.begin(), curve.problems.end(), text) !=
               curve.problems.end();
    };
    EXPECT_FALSE(reported("level script LevelNew1Script is on no level"));
    EXPECT_TRUE(reported("level script Level7AIScript is on no level"));
    EXPECT_TRUE(reported("level script LevelNew48Script is on no level"));
}

TEST_F(CurveRulesTest, AGoodOrderHasNoProblemsAndTheCommandPassesStrict) {
    Write("levels/levels.txt", "a.lvl\nb.lvl\nc.lvl\n");
    Level("a.lvl", "tutorial: swipe\n", kOneSwipeWithKey);
    Level("b.lvl", "tutorial: swipe-target\n", kOneSwipe);
    Level("c.lvl", "tutorial: hint-skip\nnote: A pushed box slides until it meets something.\n",
          kJammedBox);
    rules.mechanicLevels = 1;
    rules.keyEvery = 3;
    const Curve curve = Measure(rules);
    EXPECT_TRUE(curve.problems.empty()) << testing::PrintToString(curve.problems);
    EXPECT_TRUE(curve.points[2].hard); // the last level needs no breather after it

    std::ostringstream out, err;
    const std::filesystem::path png = root / "curve.png";
    ASSERT_EQ(CurveCommand(root, png.string(), false, out, err), 0) << err.str();
    // A PNG of the plot's size: the signature, then the header chunk's width and height.
    const std::string bytes = Read("curve.png");
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 1400u);
    EXPECT_EQ(be32(20), 760u);
    // The default rules want the hint-skip tutorial on level 9: strict fails on it.
    EXPECT_EQ(CurveCommand(root, "", true, out, err), 1);
    EXPECT_NE(out.str().find("problem: level 3: a hint-skip tutorial"), std::string::npos);
}
