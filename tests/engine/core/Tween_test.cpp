// Tweens complete, loop, are killed with or without completing, follow real time when asked and
// die with their target.
#include "support/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

using namespace drift;

namespace {

// Runs tweens against a stepped engine and checks the values they write and the callbacks they
// fire. The fixture loads a scene and keeps one Behaviour as owner, which the tests pass as
// callback target and take the moved transform from. Values change as frames are stepped, so the
// expectations rest on frame counts at 60 a second. The easing test needs no engine and calls
// Evaluate directly.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadScene(engine);
        owner = GameObject::Create("owner")->AddComponent<Behaviour>();
        engine.Step(1.0f / 60);
    }
    Engine engine;
    Behaviour* owner = nullptr;
};

TEST_F(TweenTest, TweensCompleteKillAndDieWithTheirTarget) {
    auto& t = owner->gameObject().transform();
    t.SetPosition({0, 0, 0});
    int completed = 0;
    Tweens::Move(t, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(*owner, [&] {
        ++completed;
    });
    // Half of the 30 frames a 0.5 s tween takes, so linear x is 5. One frame is worth 10 / 30 =
    // 0.33, which the 0.4 tolerance covers.
    engine.StepFrames(15); // a quarter second
    EXPECT_NEAR(t.position().x, 5.0f, 0.4f);
    engine.StepFrames(20);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(completed, 1);

    // Killing without completing leaves the value where it is; completing jumps to the end.
    Tweens::Move(t, {20, 0, 0}, 1.0f).OnComplete(*owner, [&] { ++completed; });
    engine.StepFrames(6);
    const float midway = t.position().x;
    EXPECT_EQ(Tweens::Kill(t, false), 1);
    engine.StepFrames(6);
    EXPECT_FLOAT_EQ(t.position().x, midway);
    EXPECT_EQ(completed, 1);
    Tweens::Move(t, {30, 0, 0}, 1.0f).OnComplete(*owner, [&] { ++completed; });
    // No frame runs in between: the jump to 30 and the callback both happen inside Kill.
    Tweens::Kill(t, true);
    EXPECT_FLOAT_EQ(t.position().x, 30.0f);
    EXPECT_EQ(completed, 2);

    // A delayed call on an object destroyed before it fires never runs.
    auto* doomed = GameObject::Create("doomed");
    bool fired = false;
    Tweens::DelayedCall(*doomed, 0.1f, [&] { fired = true; });
    Object::Destroy(doomed);
    engine.StepFrames(20);
    EXPECT_FALSE(fired);
}

TEST_F(TweenTest, SequencesLoopAndRealTimeTweensIgnoreThePause) {
    float value = 0;
    int laps = 0;
    auto seq = Tweens::Sequence(*owner);
    // A lap lasts 0.1 s, or 6 frames, so three laps take about 18 of the 30 frames stepped below.
    seq.Append(Tweens::Float(
                   *owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f)
                   .SetEase(Ease::Linear))
        .AppendCallback(*owner, [&] { ++laps; })
        .SetLoops(3);
    engine.StepFrames(30);
    EXPECT_EQ(laps, 3);
    EXPECT_FALSE(seq.IsActive());

    float realValue = 0;
    Tweens::Float(
        *owner, [&] { return realValue; }, [&](float v) { realValue = v; }, 1.0f, 0.2f)
        .SetUpdate(true);
    Time::SetTimeScale(0);
    // 20 frames are 0.33 s of real time, enough for the 0.2 s tween although scaled time stands
    // still.
    engine.StepFrames(20);
    EXPECT_FLOAT_EQ(realValue, 1.0f);
    // The scale is set through a static call, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST(Ease, EndsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                   Ease::OutCubic, Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
    }
    // Cubing 0.5 gives 0.125 for the slow start; the mirrored curve gives 0.875.
    EXPECT_LT(Evaluate(Ease::InCubic, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutCubic, 0.5f), 0.5f);
    EXPECT_NEAR(Evaluate(Ease::InOutCubic, 0.5f), 0.5f, 1e-6);
}

} // namespace
