// The debug overlays: the on-screen log and the frame-rate text.
#include "game/core/ConsoleToGUI.h"
#include "game/core/FpsCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Installs the debug overlays in a one-scene engine and checks what they show: logged lines
// gathered newest first into one text, and a frame rate worked out at intervals. The log text is
// static and outlives a scene, so tests empty it before they count on its contents.
class DebugOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConsoleToGUI::myLog.clear();
        engine.SetBuildList({{"Main", [](drift::Scene&) { InstallDebugOverlays(); }}});
        engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
        engine.StepFrames(2);
        console = drift::FindObjectOfType<ConsoleToGUI>();
        fps = drift::FindObjectOfType<FpsCounter>();
        ASSERT_TRUE(console && fps);
        // Drops whatever was logged while the scene loaded.
        ConsoleToGUI::myLog.clear();
    }
    drift::Engine engine;
    ConsoleToGUI* console = nullptr;
    FpsCounter* fps = nullptr;
};

TEST_F(DebugOverlayTest, TheConsoleShowsEveryLineNewestFirstWhileActive) {
    drift::Log::Info("first");
    // Joining at once fixes the order of the three lines although one comes from another thread.
    std::thread([] { drift::Log::Warn("from a worker"); }).join();
    drift::Log::Error("third");
    engine.StepFrames(1);
    EXPECT_EQ(ConsoleToGUI::myLog, "third\nfrom a worker\nfirst\n");
    EXPECT_EQ(console->textArea->text, ConsoleToGUI::myLog);
    EXPECT_EQ(console->lastMessage, "third");

    console->gameObject().SetActive(false);
    drift::Log::Info("unseen");
    console->gameObject().SetActive(true);
    engine.StepFrames(1);
    EXPECT_EQ(ConsoleToGUI::myLog.find("unseen"), std::string::npos);
}

TEST(ConsoleToGUI, ALongLogKeepsItsNewest4000Characters) {
    ConsoleToGUI::myLog.clear();
    const std::string line(99, 'a');
    for (int i = 0; i < 50; ++i)
        ConsoleToGUI::Prepend(line); // 5000 characters: kept whole
    EXPECT_EQ(ConsoleToGUI::myLog.size(), 5000u);
    ConsoleToGUI::Prepend("newest");
    EXPECT_EQ(ConsoleToGUI::myLog.size(), 4000u);
    EXPECT_EQ(ConsoleToGUI::myLog.rfind("newest\n", 0), 0u);

    ConsoleToGUI::myLog = std::string(4999, 'x');
    // The cut after 4000 bytes would keep only the first of the letter's two bytes, so the whole
    // letter goes and 3999 remain.
    ConsoleToGUI::Prepend(std::string(3999, 'y') + "\xC3\xA9"); // é straddles the cut
    EXPECT_EQ(ConsoleToGUI::myLog, std::string(3999, 'y'));
}

TEST_F(DebugOverlayTest, FrameRateIsFramesOverTimeAtEachRefresh) {
    fps->m_refreshTime = 0.5f;
    // Frames from loading must not count towards the first interval.
    fps->m_frameCounter = 0;
    fps->m_timeCounter = 0;
    engine.StepFrames(31, 1.0f / 60.0f); // 30 frames counted, the 31st computes
    EXPECT_NEAR(fps->m_lastFramerate, 60.0f, 0.5f);
    EXPECT_EQ(fps->m_frameCounter, 0);
    EXPECT_EQ(fps->fpsCounter->text, "60.0");
    // 15 frames of 1/30 s fill the 0.5 s and the 16th computes 15 / 0.5 = 30.
    engine.StepFrames(16, 1.0f / 30.0f);
    EXPECT_NEAR(fps->m_lastFramerate, 30.0f, 0.5f);
}

} // namespace
