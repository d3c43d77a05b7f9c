// Animation parameters choosing what a figure shows, and skins by name.
#include "support/ScratchAssets.h"

#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"

using namespace drift;

namespace {

TEST(Figures, ParametersDriveTransitionsAndTriggersAreSpentOnce) {
    Engine engine;
    Animator* anim = nullptr;
    SpriteRenderer* sprite = nullptr;
    test::LoadScene(engine, [&] {
        auto* o = GameObject::Create("player");
        sprite = o->AddComponent<SpriteRenderer>();
        anim = o->AddComponent<Animator>();
        anim->AddState("Idle", "art/idle");
        anim->AddState("Run", "art/run");
        anim->AddState("Die", "art/die");
        anim->AddTransition("Idle", "Run", {"Speed", AnimatorCondition::Greater, 0.1f});
        anim->AddTransition("Run", "Idle", {"Speed", AnimatorCondition::Less, 0.1f});
        anim->AddTransition("", "Die", {"Die", AnimatorCondition::Trigger});
        anim->AddTransition(
            "Die", "Idle",
            {{"Alive", AnimatorCondition::If}, {"MovingDirection", AnimatorCondition::Equals, 0}});
    });
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(sprite->sprite, "art/idle");
    anim->SetFloat("Speed", 4);
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_EQ(sprite->sprite, "art/run");
    anim->SetTrigger("Die");
    EXPECT_EQ(anim->currentState(), "Die");
    EXPECT_FALSE(anim->GetTrigger("Die")); // consumed by the transition it fired
    anim->SetInteger("MovingDirection", 2);
    anim->SetBool("Alive", true);
    EXPECT_EQ(anim->currentState(), "Die"); // both conditions must hold
    anim->SetInteger("MovingDirection", 0);
    EXPECT_EQ(anim->currentState(), "Run"); // back to Idle, and Speed 4 carries on to Run
    engine.StepFrames(3);
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_NEAR(anim->stateTime(), 3 / 60.0f, 1e-4);
    EXPECT_EQ(anim->GetInteger("unknown"), 0);
}

TEST(Figures, SkinsPickTheirSpriteAndTheSetupPoseClearsTheAnimation) {
    Engine engine;
    SkeletonSkin* skin = nullptr;
    test::LoadScene(engine,
                    [&] { skin = GameObject::Create("figure")->AddComponent<SkeletonSkin>(); });
    auto* sprite = skin->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, "art/skins/default");
    skin->SetSkin("HAT_3");
    skin->SetAnimation("run", true);
    EXPECT_EQ(sprite->sprite, "art/skins/HAT_3");
    skin->SetToSetupPose();
    EXPECT_EQ(skin->animationName(), "");
    EXPECT_EQ(skin->setupPoseCount(), 1);
    skin->SetSkin("");
    EXPECT_EQ(sprite->sprite, "");
}

} // namespace
