// Animation parameters choosing what a figure shows, layers and state behaviours, skins by name.
#include "support/ScratchAssets.h"

#include "engine/core/NavAgent.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace drift;

namespace {

// Writes down what it hears, with the state and layer.
struct Recorder : StateMachineBehaviour {
    // Borrowed from the test and written through without a null check, so it must be set before
    // the animator starts and enters its first state.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what, const AnimatorStateInfo& info) {
        log->push_back(std::string(what) + " " + info.name + "@" + std::to_string(info.layer));
    }
    bool updated = false; // only the first update after each entry is noted
    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override {
        Note("enter", info);
        // Rearms the note, so a state entered again logs one more update.
        updated = false;
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override { Note("exit", info); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info) override {
        if (!updated) Note("update", info);
        updated = true;
    }
    // Carries no state or layer, so each recorder on the animator adds an identical line.
    void OnStateMachineExit(Animator&) override { log->push_back("stop"); }
};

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
        // Fires from Run below, though no transition from Run to Die is declared by name.
        anim->AddTransition("", "Die", {"Die", AnimatorCondition::Trigger});
        anim->AddTransition(
            "Die", "Idle",
            {{"Alive", AnimatorCondition::If}, {"MovingDirection", AnimatorCondition::Equals, 0}});
    });
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(sprite->sprite, "art/idle");
    // Setting a parameter evaluates transitions at once: the state and the sprite have changed
    // before any frame is stepped.
    anim->SetFloat("Speed", 4);
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_EQ(sprite->sprite, "art/run");
    anim->SetTrigger("Die");
    EXPECT_EQ(anim->currentState(), "Die");
    EXPECT_FALSE(anim->GetTrigger("Die")); // consumed by the transition it fired
    // Set to 2 before Alive goes true. An integer never set reads as 0, so the Equals 0 condition
    // could otherwise hold already and let the figure leave Die too early.
    anim->SetInteger("MovingDirection", 2);
    anim->SetBool("Alive", true);
    EXPECT_EQ(anim->currentState(), "Die"); // both conditions must hold
    anim->SetInteger("MovingDirection", 0);
    EXPECT_EQ(anim->currentState(), "Run"); // back to Idle, and Speed 4 carries on to Run
    engine.StepFrames(3);
    EXPECT_EQ(anim->currentState(), "Run");
    // State time counts from the entry into Run, and three frames have been stepped since then.
    EXPECT_NEAR(anim->stateTime(), 3 / 60.0f, 1e-4);
    // Reading a parameter nobody has set gives zero instead of failing.
    EXPECT_EQ(anim->GetInteger("unknown"), 0);
}

TEST(Figures, SkinsPickTheirSpriteAndTheSetupPoseClearsTheAnimation) {
    Engine engine;
    SkeletonSkin* skin = nullptr;
    test::LoadScene(engine,
                    [&] { skin = GameObject::Create("figure")->AddComponent<SkeletonSkin>(); });
    // The test added only the SkeletonSkin, so the renderer has to have come along with it.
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

TEST(Figures, LayersRunTheirOwnStatesAndBehavioursHearEachStep) {
    Engine engine;
    Animator* anim = nullptr;
    std::vector<std::string> log;
    test::LoadScene(engine, [&] {
        anim = GameObject::Create("pet")->AddComponent<Animator>();
        anim->AddState("Idle", "", 0.5f);
        anim->AddState("Hop", "", 0.5f);
        anim->AddTransition("Idle", "Hop", {"Hop", AnimatorCondition::Trigger});
        // Back on its own once one pass through the hop has run.
        anim->AddTransition("Hop", "Idle", std::vector<AnimatorCondition>{}, 1.0f);
        // The returned index is what AddState and AddBehaviour take to address the new layer.
        // Layer 0 exists from the start, which makes the count below 2.
        const int legs = anim->AddLayer("Legs");
        anim->AddState("Paddle", "", 0.3f, legs);
        // One recorder per state, all sharing one log, so the order of reports across layers can
        // be compared as a single list.
        for (auto [state, layer] : {std::pair{"Idle", 0}, {"Hop", 0}, {"Paddle", legs}})
            anim->AddBehaviour<Recorder>(state, layer)->log = &log;
    });
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->GetLayerWeight(0), 1);
    // An added layer starts with no weight, yet its states are still entered and updated, as the
    // log below shows.
    EXPECT_EQ(anim->GetLayerWeight(1), 0);
    // Two frames run but each update appears once, because the recorder notes only the first after
    // an entry.
    engine.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle@0", "enter Paddle@1", "update Idle@0",
                                             "update Paddle@1"}))
        << "states are entered when the animator starts, each layer its own";
    log.clear();
    // The trigger set by hash reaches the transition declared by name, and only layer 0 reacts,
    // again without a step.
    anim->SetTrigger(Animator::StringToHash("Hop"));
    EXPECT_EQ(anim->currentState(0), "Hop");
    EXPECT_EQ(anim->currentState(1), "Paddle");
    // 29 frames are 0.483 s, just short of the 0.5 s length of Hop. Two more make 0.517 s, past
    // the end even with rounding.
    engine.StepFrames(29);
    EXPECT_EQ(anim->currentState(), "Hop") << "half a second of exit time has not run yet";
    engine.StepFrames(2);
    EXPECT_EQ(anim->currentState(), "Idle");
    // Paddle runs through its 0.3 s more than once in this time without being left or entered
    // again, so layer 1 adds nothing to the log.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Idle@0", "enter Hop@0", "update Hop@0",
                                             "exit Hop@0", "enter Idle@0", "update Idle@0"}));
    log.clear();
    anim->gameObject().SetActive(false);
    // Three recorders hear the machine stop, one line each, and no state exit is sent with it.
    EXPECT_EQ(log, (std::vector<std::string>{"stop", "stop", "stop"}));
}

TEST(Figures, ParametersAreKeptUnderTheHashOfTheirName) {
    Engine engine;
    Animator* anim = nullptr;
    test::LoadScene(engine, [&] { anim = GameObject::Create("o")->AddComponent<Animator>(); });
    // A literal and a std::string of the same text must agree, since callers mix both forms.
    EXPECT_EQ(Animator::StringToHash("Run"), Animator::StringToHash(std::string("Run")));
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("Idle"));
    // Written by name and read by hash here, then the other way round below: both forms reach the
    // same parameter.
    anim->SetBool("Run", true);
    EXPECT_TRUE(anim->GetBool(Animator::StringToHash("Run")));
    anim->SetInteger(Animator::StringToHash("RandomValue"), 3);
    EXPECT_EQ(anim->GetInteger("RandomValue"), 3);
    EXPECT_TRUE(anim->HasParameter("RandomValue"));
}

TEST(Figures, ANavAgentStepsTowardsItsDestinationAtItsPace) {
    NavAgent agent;
    agent.speed = 2;
    agent.Warp({0, 0, 0});
    agent.SetDestination({3, 4, 0});
    // The target is 5 away in direction (0.6, 0.8), and speed 2 for 0.5 s covers 1 unit, giving
    // (0.6, 0.8).
    const Vec3 next = agent.NextPosition(0.5f);
    EXPECT_NEAR(next.x, 0.6f, 1e-5);
    EXPECT_NEAR(next.y, 0.8f, 1e-5);
    EXPECT_EQ(agent.position(), Vec3(0, 0, 0)) << "it plans; the owner moves";
    agent.Move(next);
    // Ten seconds at speed 2 would cover 20 units with only 4 left, so the step is cut off at the
    // destination.
    EXPECT_EQ(agent.NextPosition(10), Vec3(3, 4, 0)) << "never past the destination";
    agent.Move({3, 4, 0});
    // The remaining distance is zero here, so there is no direction to normalise; the answer must
    // still be the destination.
    EXPECT_EQ(agent.NextPosition(1), Vec3(3, 4, 0));
}

} // namespace
