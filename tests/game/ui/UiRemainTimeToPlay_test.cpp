// The countdown label: its text, and the warning pulse once per second in the last five.
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UiRemainTimeToPlay.h"

#include <gtest/gtest.h>

using namespace drift;

namespace {

// Checks the countdown label in two parts: the text made from a number of seconds, and the colour
// and pulse as the time runs down. The first needs no engine. The second builds a bare one,
// because the pulse is a tween that needs frames to finish.
struct TimeText {
    float seconds;
    const char* text;
};

class CountdownTextTest : public ::testing::TestWithParam<TimeText> {};

TEST_P(CountdownTextTest, FormatsMinutesAndSeconds) {
    EXPECT_EQ(UiRemainTimeToPlay::FormatTime(GetParam().seconds), GetParam().text);
}

// Times are rounded to whole seconds before the split, so 599.6 becomes 600 and reads 10:00. Exact
// halves go to the even second: 2.5 gives 2 and 3.5 gives 4. Negative times read as zero, and 3665
// seconds, 61 minutes and 5 seconds, drop the hour.
INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest,
                         ::testing::Values(TimeText{7.4f, "00:07"}, TimeText{65, "01:05"},
                                           TimeText{4.6f, "00:05"}, TimeText{2.5f, "00:02"},
                                           TimeText{3.5f, "00:04"}, TimeText{0, "00:00"},
                                           TimeText{-3, "00:00"}, TimeText{599.6f, "10:00"},
                                           TimeText{3665, "01:05"}));

TEST(CountdownTest, PulsesRedOncePerNewTextBelowFiveSeconds) {
    Engine engine;
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    GameObject* object = GameObject::Create("Countdown");
    auto* countdown = object->AddComponent<UiRemainTimeToPlay>();
    auto* label = GameObject::Create("Time", object)->AddComponent<Text>();
    countdown->txtTime = label;

    countdown->SetLayout(7.4f);
    EXPECT_EQ(label->text, "00:07");
    EXPECT_EQ(label->color, Color::White());
    EXPECT_EQ(Tweens::CountOf(label->gameObject()), 0);

    countdown->SetLayout(4.6f);
    EXPECT_EQ(label->text, "00:05");
    EXPECT_NE(label->color, Color::White()) << "red below five seconds";
    EXPECT_EQ(Tweens::CountOf(label->gameObject()), 1) << "one pulse";

    engine.StepFrames(30);
    EXPECT_EQ(Tweens::CountOf(label->gameObject()), 0);
    EXPECT_EQ(label->transform().localScale(), Vec3(1, 1, 1)) << "the pulse settles back";
    // Still rounds to 5, so the text does not change.
    countdown->SetLayout(4.55f);
    EXPECT_EQ(Tweens::CountOf(label->gameObject()), 0) << "same second, no second pulse";
    // Rounds to 4, a new text.
    countdown->SetLayout(3.6f);
    EXPECT_EQ(Tweens::CountOf(label->gameObject()), 1);

    countdown->ActiveUI(true);
    EXPECT_EQ(label->color, Color::White());
    countdown->SetLayout(-1);
    EXPECT_EQ(countdown->timeRemain, 0);
}

} // namespace
