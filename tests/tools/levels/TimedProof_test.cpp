// drift-levels on levels with enemies: the timed proof through the game and the search for a
// timed solution, on a scratch assets folder whose levels are the test's own.
#include "tools/levels/TimedProof.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/level/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace drift::levels_tool;

namespace {

// LevelNew1Script: the spike walks up its column into the corner in 1 s, waits 1 s, walks back
// down in 1 s and waits 1 s. Sliding down the column while its front faces up is death. The key
// on the way is reached on the board without the robot, as the key's check asks.
constexpr const char* kGuardHeader = "name: Guard\nscript: LevelNew1Script\nenemy: s spike up\n";
constexpr const char* kGuardGrid = "\n#######\n"
                                   "#@.K..#\n"
                                   "#####.#\n"
                                   "#####.#\n"
                                   "#####.#\n"
                                   "#####s#\n"
                                   "#####.#\n"
                                   "#####E#\n"
                                   "#######\n";

class TimedProof : public testing::Test {
protected:
    void SetUp() override {
        drift::Log::SetQuiet(true);
        root = fs::path(testing::TempDir()) /
               ("drift_timed_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        fs::create_directories(root / "hints");
        // The game needs its tables, art and sounds; the levels are the test's.
        const fs::path built = fs::path(DRIFT_TEST_BINARY_DIR) / "assets";
        for (const char* folder : {"data", "art", "sounds"})
            if (fs::exists(built / folder))
                fs::create_directory_symlink(built / folder, root / folder);
        Write("levels/levels.txt", "guard.lvl\n");
    }
    void TearDown() override {
        fs::remove_all(root);
        drift::Log::SetQuiet(false);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
    std::string Read(const std::string& name) {
        return drift::Files::Read(root / name).value_or("<missing>");
    }
    int RunCheck() {
        out.str("");
        err.str("");
        const GameReplayProver prover(root);
        return Check(root, out, err, &prover);
    }

    fs::path root;
    std::ostringstream out, err;
};

} // namespace

TEST_F(TimedProof, TimedFindsASolutionThroughTheGameAndCheckProvesIt) {
    Write("levels/guard.lvl", std::string(kGuardHeader) + kGuardGrid);
    std::ostringstream o, e;
    ASSERT_EQ(FindTimed(root, {}, false, o, e), 0) << e.str();
    const std::string text = Read("levels/guard.lvl");
    const size_t timed = text.find("timed: 6@");
    ASSERT_NE(timed, std::string::npos) << text;
    EXPECT_LT(timed, text.find("\n\n")) << "a header line";
    EXPECT_NE(text.find(kGuardGrid), std::string::npos) << "the grid is as it was";

    ASSERT_EQ(WriteHints(root, o, e), 0) << e.str();
    EXPECT_EQ(Read("hints/hints.txt"), "1 6 2\n");
    EXPECT_EQ(RunCheck(), 0) << err.str();
    EXPECT_NE(out.str().find("Guard                        2   replay"), std::string::npos)
        << out.str();

    // A solution that still wins is kept; the search runs again only when asked to.
    std::ostringstream o2, e2;
    ASSERT_EQ(FindTimed(root, {}, false, o2, e2), 0);
    EXPECT_NE(o2.str().find("0 timed solutions written, 1 kept"), std::string::npos) << o2.str();
}

struct BadTimed {
    const char* what;
    const char* header; // after the level's own lines
    const char* hints;
    const char* message;
};

class TimedProofFails : public TimedProof, public testing::WithParamInterface<BadTimed> {};

TEST_P(TimedProofFails, WithThePlaceAndTheReason) {
    Write("levels/guard.lvl", std::string(kGuardHeader) + GetParam().header + kGuardGrid);
    Write("hints/hints.txt", GetParam().hints);
    EXPECT_NE(RunCheck(), 0);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimedProofFails,
    testing::Values(
        // Straight down into the spike coming up.
        BadTimed{"ItLoses", "timed: 6@0.10 2@0.40\n", "1 6 2\n",
                 "levels/guard.lvl:4:1: the timed solution does not win through the game: lost "
                 "at"},
        BadTimed{"ItIsMissing", "", "1 6 2\n",
                 "levels/guard.lvl:1:1: the level has no timed solution"},
        BadTimed{"TheHintIsNotItsMoves", "timed: 6@1.50 2@1.80\n", "1 2 6\n",
                 "hints.txt:1:1: the hint '2 6' is not the timed solution's moves '6 2'"},
        BadTimed{"ASwipeComesWhileTheCharacterSlides", "timed: 6@1.50 2@1.52\n", "1 6 2\n",
                 "move 2 was dropped at 1.52 s"}),
    [](const testing::TestParamInfo<BadTimed>& info) { return std::string(info.param.what); });

// A character that cannot stand at its start loses a level for a player who waits in the lobby.
TEST_F(TimedProof, ACharacterThatCannotStandAtItsStartFailsTheCheck) {
    // Level7AIScript walks the spike left along the start's row into the character.
    Write("levels/guard.lvl", "name: Doorway\nscript: Level7AIScript\nenemy: s spike left\n"
                              "timed: 2@0.10\n\n"
                              "#########\n"
                              "###@...s#\n"
                              "###.#####\n"
                              "###E#####\n"
                              "#########\n");
    Write("hints/hints.txt", "1 2\n");
    EXPECT_NE(RunCheck(), 0);
    EXPECT_NE(err.str().find("levels/guard.lvl:7:4: the character standing at its start does not "
                             "last 30 s (lost at"),
              std::string::npos)
        << err.str();
}
