// Owner-bound callbacks: every kind the engine keeps for later runs while its owner lives and is
// dropped once the owner is destroyed, whatever becomes of the thing that holds it.
#include "support/Scenes.h"

#include "engine/core/BehaviourTree.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace drift;

namespace {

// What holds the callbacks; it outlives every owner.
struct Holders {
    Engine engine;
    GameObject* source = nullptr;
    Button* button = nullptr;
    Event<int> event;
    float value = 0;
    std::vector<BT::Tree> trees;
    std::vector<BT::Status> answers;
    std::vector<Callback<void()>> completions;

    Holders() {
        test::LoadScene(engine);
        source = GameObject::Create("source");
        button = source->AddComponent<Button>();
    }
    Tween CountUp() {
        return Tweens::Float(
            *source, [this] { return value; }, [this](float x) { value = x; }, 1.0f, 0.1f);
    }
    void TickTrees() {
        for (auto& tree : trees)
            answers.push_back(tree.Tick(0.02f));
    }
};

class CallbackTest : public ::testing::Test {
protected:
    Holders h;
    Engine& engine = h.engine;
};

struct Kind {
    const char* name;
    // Registers a callback owned by `owner` that counts its calls.
    void (*arm)(Holders& h, GameObject& owner, int& calls);
    // Makes the holder call its callbacks.
    void (*fire)(Holders& h);
};

const Kind kKinds[] = {
    {"event listener",
     [](Holders& h, GameObject& owner, int& calls) {
         h.event.AddListener(owner, [&calls](int) { ++calls; });
     },
     [](Holders& h) { h.event.Invoke(7); }},
    {"button click",
     [](Holders& h, GameObject& owner, int& calls) {
         h.button->onClick.AddListener(owner, [&calls] { ++calls; });
     },
     [](Holders& h) { h.button->Click(); }},
    {"tween completion",
     [](Holders& h, GameObject& owner, int& calls) {
         h.CountUp().OnComplete(owner, [&calls] { ++calls; });
     },
     [](Holders& h) { h.engine.StepFrames(10); }},
    {"tween update",
     [](Holders& h, GameObject& owner, int& calls) {
         h.CountUp().OnUpdate(owner, [&calls] { ++calls; });
     },
     [](Holders& h) { h.engine.StepFrames(2); }},
    {"sequence callback",
     [](Holders& h, GameObject& owner, int& calls) {
         Tweens::Sequence(*h.source).AppendInterval(0.1f).AppendCallback(owner,
                                                                         [&calls] { ++calls; });
     },
     [](Holders& h) { h.engine.StepFrames(10); }},
    {"behaviour-tree action",
     [](Holders& h, GameObject& owner, int& calls) {
         h.trees.emplace_back(BT::Action(owner, [&calls] { ++calls; }));
     },
     [](Holders& h) { h.TickTrees(); }},
    {"behaviour-tree condition",
     [](Holders& h, GameObject& owner, int& calls) {
         h.trees.emplace_back(BT::Condition(owner, [&calls] { return ++calls > 0; }));
     },
     [](Holders& h) { h.TickTrees(); }},
    {"scene operation completion",
     [](Holders& h, GameObject& owner, int& calls) {
         h.completions.emplace_back(owner, [&calls] { ++calls; });
     },
     [](Holders& h) {
         for (auto& completion : h.completions)
             h.engine.UnloadSceneAsync(9)->completed = completion; // not loaded: done next frame
         h.engine.Step(1.0f / 60);
     }},
};

TEST_F(CallbackTest, EachKindRunsWhileItsOwnerLivesAndIsDroppedWhenItGoes) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        h.trees.clear();
        h.answers.clear();
        h.completions.clear();
        Ref<GameObject> kept = GameObject::Create("kept");
        GameObject* doomed = GameObject::Create("doomed");
        int keptCalls = 0, doomedCalls = 0;
        kind.arm(h, *kept, keptCalls);
        kind.arm(h, *doomed, doomedCalls);
        Object::Destroy(doomed);
        engine.Step(1.0f / 60); // the owner is really gone at the end of this frame
        keptCalls = doomedCalls = 0;

        kind.fire(h);
        EXPECT_GE(keptCalls, 1);
        EXPECT_EQ(doomedCalls, 0);
        if (!h.answers.empty()) {
            EXPECT_EQ(h.answers.front(), BT::Status::Success);
            EXPECT_EQ(h.answers.back(), BT::Status::Failure) << "an owner-less node fails";
        }
        Object::Destroy(kept.get());
        engine.Step(1.0f / 60);
    }
}

TEST_F(CallbackTest, AnEventForgetsListenersOfDestroyedOwnersAndKeepsItsOrder) {
    std::vector<int> heard;
    Ref<GameObject> a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    h.event.AddListener(*a, [&](int v) { heard.push_back(10 + v); });
    h.event.AddListener(*b, [&](int v) { heard.push_back(20 + v); });
    const auto third = h.event.AddListener(*c, [&](int v) { heard.push_back(30 + v); });
    EXPECT_EQ(h.event.listenerCount(), 3u);

    Object::Destroy(b);
    engine.Step(1.0f / 60);
    EXPECT_EQ(h.event.listenerCount(), 2u);
    h.event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{11, 31}));
    EXPECT_TRUE(h.event.RemoveListener(third));
    EXPECT_FALSE(h.event.RemoveListener(third));

    // An owner that is already gone registers nothing.
    Ref<GameObject> gone = GameObject::Create("gone");
    GameObject& goneObject = *gone;
    Callback<void(int)> late(goneObject, [&](int) { heard.push_back(99); });
    Object::Destroy(&goneObject);
    engine.Step(1.0f / 60);
    EXPECT_EQ(h.event.AddListener(std::move(late)), 0u);
    h.event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{11, 31, 12}));

    // Something that is not a scene object owns its listeners through a Lifetime.
    auto service = std::make_unique<Lifetime>();
    h.event.AddListener(*service, [&](int v) { heard.push_back(40 + v); });
    h.event.Invoke(3);
    service.reset();
    h.event.Invoke(4);
    EXPECT_EQ(heard, (std::vector<int>{11, 31, 12, 13, 43, 14}));
    EXPECT_EQ(h.event.listenerCount(), 1u);
}

} // namespace
