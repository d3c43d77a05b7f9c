// drift-levels check and hints on a scratch assets folder.
#include "tools/levels/LevelsTool.h"

#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace drift::levels_tool;

namespace {

// Gives each test its own assets folder with two solvable levels and no hint table, so a test that
// wants a table writes one or lets WriteHints make it. The move digits follow a numeric keypad: 2
// down, 4 left, 6 right, 8 up. Level a is won by 8 alone. In level b, 4 8 6 2 6 slides left, up to
// the first target, right to the second, down, then right into the exit.
class LevelsTool : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // do not share files. A parameterised test has a slash in its name and gets a nested
        // folder, which create_directories can make.
        root = fs::path(testing::TempDir()) /
               ("drift_levels_tool_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left; an old hint table would
        // break the tests that expect none.
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        fs::create_directories(root / "hints");
        Write("levels/levels.txt", "a.lvl\nb.lvl\n");
        Write("levels/a.lvl", "name: A\n\n###\n#E#\n#.#\n#*#\n#@#\n###\n");
        // Either target first: two shortest solutions of five moves.
        Write("levels/b.lvl", "name: B\n\n#######\n#*...*#\n#.###.#\n#..@..E\n#######\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // tool can read it at once. An existing file is replaced. Folders are not created, so name
    // must lie in one that SetUp made.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
    std::string Read(const std::string& name) {
        return drift::Files::Read(root / name).value_or("<missing>");
    }

    // Empties both streams first, so after a second call the assertions see that run's text alone.
    // No prover is passed to Check, which matters for levels with enemies.
    int RunCheck() {
        out.str("");
        err.str("");
        return Check(root, out, err);
    }

    fs::path root;
    std::ostringstream out, err;
};

} // namespace

TEST_F(LevelsTool, HintsWritesShortestSolutionsAndCheckAcceptsThem) {
    // SetUp wrote no hint table, so the first check has to fail; WriteHints then creates the file
    // that the second check accepts.
    EXPECT_NE(RunCheck(), 0);
    EXPECT_NE(err.str().find("cannot read the hint table"), std::string::npos);

    std::ostringstream o, e;
    ASSERT_EQ(WriteHints(root, o, e), 0) << e.str();
    EXPECT_EQ(Read("hints/hints.txt"), "1 8\n2 4 8 6 2 6\n");
    EXPECT_EQ(RunCheck(), 0) << err.str();
    EXPECT_NE(out.str().find("2 levels, 2 ok, 0 failed; shortest solutions from 1 to 5 moves"),
              std::string::npos)
        << out.str();
}

TEST_F(LevelsTool, HintsKeepsAnAuthorsEqualSolution) {
    // Without a table the tool writes 4 8 6 2 6 for level b. This line goes round the other way in
    // the same five moves, so finding it unchanged afterwards shows that the old table was read
    // and respected.
    Write("hints/hints.txt", "1 8\n2 6 8 4 2 6\n");
    std::ostringstream o, e;
    ASSERT_EQ(WriteHints(root, o, e), 0) << e.str();
    EXPECT_EQ(Read("hints/hints.txt"), "1 8\n2 6 8 4 2 6\n");
    EXPECT_NE(o.str().find("2 kept, 0 new"), std::string::npos) << o.str();
}

struct BadHint {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* what;
    const char* table;
    const char* message;
};

// LevelsTool already is a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class LevelsToolBadHints : public LevelsTool, public testing::WithParamInterface<BadHint> {};

TEST_P(LevelsToolBadHints, FailTheCheckWithTheirLine) {
    Write("hints/hints.txt", GetParam().table);
    EXPECT_NE(RunCheck(), 0);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
}

// The levels stay those of SetUp and only the table varies. 4 8 6 stops on the second target, two
// moves short of the exit. 4 8 6 2 4 6 wins, but wastes a move by sliding left again along the
// bottom row. A blank line ends the table, so the good line after it does not count for level 2.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelsToolBadHints,
    testing::Values(BadHint{"DoesNotSolve", "1 8\n2 4 8 6\n",
                            "hints.txt:2:1: the hint '4 8 6' does not solve the level"},
                    BadHint{"NotShortest", "1 8\n2 4 8 6 2 4 6\n",
                            "hints.txt:2:1: the hint has 6 moves; the shortest solution has 5"},
                    BadHint{"GoesOnAfterTheWin", "1 8 2\n2 4 8 6 2 6\n",
                            "hints.txt:1:1: the hint goes on after the level is won"},
                    BadHint{"MissingLine", "1 8\n", "hints.txt:2:1: no hint line for level 2"},
                    BadHint{"WrongNumber", "1 8\n3 4 8 6 2 6\n", "numbered 3 but it is line 2"},
                    BadHint{"CutShortByABlankLine", "1 8\n\n2 4 8 6 2 6\n",
                            "no hint line for level 2"}),
    [](const testing::TestParamInfo<BadHint>& info) { return std::string(info.param.what); });

TEST_F(LevelsTool, CheckReportsBrokenUnsolvableAndRepeatedLevels) {
    // One good level and seven bad ones, to show that the check goes on after a failure and
    // reports each in the same run.
    Write("levels/levels.txt", "a.lvl\nbroken.lvl\nstuck.lvl\nagain.lvl\ndoorstep.lvl\nvent.lvl\n"
                               "guard.lvl\nhidden.lvl\n");
    // A piece this build does not know, and one only a timed replay can prove.
    Write("levels/vent.lvl", "name: Vent\n\n######\n#@1.E#\n######\n");
    Write("levels/guard.lvl", "name: Guard\nenemy: s spike left\n\n######\n#@.sE#\n######\n");
    Write("levels/doorstep.lvl", "name: Doorstep\n\n#####\n#@.*E\n#####\n");
    // A key no slide reaches: the first slide runs into the exit.
    Write("levels/hidden.lvl", "name: Hidden\n\n######\n#@..E#\n##.###\n##K.##\n######\n");
    Write("levels/broken.lvl", "name: Broken\n\n####\n#@E#\n###\n");
    Write("levels/stuck.lvl", "name: Stuck\n\n#######\n#@..#*#\n###E###\n");
    Write("levels/again.lvl", "name: A mirrored\n\n###\n#E#\n#.#\n#*#\n#@#\n###\n");
    Write("hints/hints.txt", "1 8\n2\n3\n4 8\n5 6\n6\n7 6\n8 6\n");
    EXPECT_NE(RunCheck(), 0);
    const std::string e = err.str();
    EXPECT_NE(e.find("levels/broken.lvl:5:4: ragged grid"), std::string::npos) << e;
    EXPECT_NE(e.find("levels/stuck.lvl:3:1: unsolvable"), std::string::npos) << e;
    EXPECT_NE(e.find("levels/again.lvl:3:1: the same board as level 1"), std::string::npos) << e;
    EXPECT_NE(e.find("levels/doorstep.lvl:4:4: a target in front of the exit"), std::string::npos)
        << e;
    EXPECT_NE(e.find("levels/vent.lvl:4:3: unknown character '1'"), std::string::npos) << e;
    EXPECT_NE(e.find("levels/guard.lvl:5:4: enemy 's' acts on its own timing: the level needs a "
                     "timed proof by replaying its solution through the game"),
              std::string::npos)
        << e;
    EXPECT_NE(out.str().find("Guard                        -   replay     -        -  FAILED"),
              std::string::npos)
        << out.str();
    EXPECT_NE(e.find("levels/hidden.lvl:6:3: no slide ever reaches the key 'K'"), std::string::npos)
        << e;
    EXPECT_NE(out.str().find("8 levels, 1 ok, 7 failed"), std::string::npos) << out.str();
}

TEST_F(LevelsTool, CheckRefusesBeltsWithABoxAndBeltsAtASpeedTheyDoNotCarry) {
    Write("levels/levels.txt", "a.lvl\ncrate.lvl\nslow.lvl\nfast.lvl\n");
    const std::string belt = "\n\n######\n#@.>.#\n#....#\n####E#\n";
    Write("levels/crate.lvl", "name: Crate\n\n######\n#@.>.#\n#..$.#\n#....#\n####E#\n");
    Write("levels/slow.lvl", "name: Slow\nthrust: 40" + belt);
    Write("levels/fast.lvl", "name: Fast\nthrust: 99" + belt);
    Write("hints/hints.txt", "1 8\n2 6 2\n3 6 2\n4 6 2\n");
    EXPECT_NE(RunCheck(), 0);
    const std::string e = err.str();
    EXPECT_NE(e.find("levels/crate.lvl:5:4: a box in a level with escalators"), std::string::npos)
        << e;
    // 40 lies under the lower bound, and 99 is the upper bound itself, which is excluded.
    for (const char* level : {"slow", "fast"})
        EXPECT_NE(e.find(std::string("levels/") + level +
                         ".lvl:5:4: escalators need a thrust from 50 to below 99"),
                  std::string::npos)
            << e;
    EXPECT_NE(out.str().find("4 levels, 1 ok, 3 failed"), std::string::npos) << out.str();
}

TEST_F(LevelsTool, HintsLeavesTheTableAloneWhenALevelFails) {
    // The table is valid before level b breaks. Comparing the whole text afterwards shows that a
    // single bad level stops the write for the good one too.
    Write("hints/hints.txt", "1 8\n2 4 8 6 2 6\n");
    Write("levels/b.lvl", "name: B\n\n#####\n#@.?E\n#####\n");
    std::ostringstream o, e;
    EXPECT_NE(WriteHints(root, o, e), 0);
    EXPECT_NE(e.str().find("b.lvl:4:4: unknown character '?'"), std::string::npos) << e.str();
    EXPECT_EQ(Read("hints/hints.txt"), "1 8\n2 4 8 6 2 6\n");
}

TEST_F(LevelsTool, SolvePrintsAShortestSolution) {
    std::ostringstream o, e;
    ASSERT_EQ(Solve(root / "levels" / "b.lvl", false, o, e), 0) << e.str();
    // The moves go to the output stream without a level number, and the move count goes to the
    // error stream, so the output holds nothing but the solution.
    EXPECT_EQ(o.str(), "4 8 6 2 6\n");
    EXPECT_NE(e.str().find("5 moves"), std::string::npos);
    std::ostringstream o2, e2;
    EXPECT_NE(Solve(root / "levels" / "nothing.lvl", false, o2, e2), 0);
    EXPECT_NE(e2.str().find("cannot read the level"), std::string::npos);
}
