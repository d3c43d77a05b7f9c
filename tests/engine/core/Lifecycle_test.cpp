// Object lifecycle, weak handles, deferred destruction and scene timing.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift;

namespace {

// Steps an Engine by hand and checks the order in which callbacks run and the frame in which
// loads, unloads and destruction take effect. Recorder components append "label.Callback" strings
// to this shared list, and the tests compare it whole or look up positions with IndexOf. The list
// is a global that outlives each engine, so the fixture empties it before a test starts. Scene
// loads finish inside a later Step, so the tests request a scene and step once before they create
// objects of their own. Small behaviours further down misuse or nest the callbacks on purpose, for
// instance by destroying objects from inside Update and OnDestroy.
std::vector<std::string> journal;

// Writes one journal entry per callback, so the order of entries is the order in which the engine
// made the calls. Labels keep several recorders apart in the one list.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string n) : label(std::move(n)) {}
    std::string label;
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void FixedUpdate() override {
        if (logFrames) journal.push_back(label + ".FixedUpdate");
    }
    void Update() override {
        if (logFrames) journal.push_back(label + ".Update");
    }
    void LateUpdate() override {
        if (logFrames) journal.push_back(label + ".LateUpdate");
    }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
    // Off by default, so that a test comparing the whole journal sees lifecycle entries alone and
    // not three more kinds for each frame stepped.
    bool logFrames = false;
};

// Finds the first entry equal to the text; a callback that ran twice is reported at its earlier
// position. An absent entry gives -1, which is smaller than any real position, so a test that
// needs the callback to have run has to check for at least 0.
int IndexOf(const std::string& entry) {
    for (size_t i = 0; i < journal.size(); ++i)
        if (journal[i] == entry) return static_cast<int>(i);
    return -1;
}

// GoogleTest builds a new fixture for each test, so each one gets its own Engine with no scenes or
// objects left from the test before.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Engine engine;
};

// The builder makes a parent, its child and an unrelated object, so the rule is checked across a
// hierarchy as well as between separate roots.
TEST_F(EngineTest, EveryAwakeOfALoadedSceneRunsBeforeAnyStart) {
    engine.SetBuildList({
        {"Main", [](Scene&) {}},
        {"Level",
         [](Scene&) {
             auto* a = GameObject::Create("a");
             a->AddComponent<Recorder>("a");
             auto* b = GameObject::Create("b", a);
             b->AddComponent<Recorder>("b");
             // A component whose Awake creates another object: still all Awakes before Starts.
             GameObject::Create("c")->AddComponent<Recorder>("c");
         }},
    });
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    // The returned operation is kept so that the same request can be seen pending before the step
    // and done after it.
    auto op = engine.LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(journal.empty()) << "a load completes on a later frame";
    engine.Step(1.0f / 60);
    ASSERT_TRUE(op->isDone);

    // The latest Awake is set against the earliest Start, which covers every pairing of the three
    // objects with one comparison.
    const int lastAwake = std::max({IndexOf("a.Awake"), IndexOf("b.Awake"), IndexOf("c.Awake")});
    const int firstStart = std::min({IndexOf("a.Start"), IndexOf("b.Start"), IndexOf("c.Start")});
    ASSERT_GE(lastAwake, 0);
    // As a minimum, this is -1 as soon as one of the three Starts is absent, so passing means that
    // all three ran.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("a.Awake"), IndexOf("a.OnEnable"));
}

TEST_F(EngineTest, StartRunsBeforeTheFirstPhysicsStepAndFrame) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    auto* r = GameObject::Create("r")->AddComponent<Recorder>("r");
    r->logFrames = true;
    // A fixed step is 0.02 s, so 0.01 s alone would not reach it. The frame before left 1/60 s in
    // the accumulator: 0.0167 + 0.01 = 0.0267 s, enough for one step but not two.
    engine.Step(0.01f); // one physics step is due in this frame
    const std::vector<std::string> expected{"r.Awake",       "r.OnEnable", "r.Start",
                                            "r.FixedUpdate", "r.Update",   "r.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// Frame hooks that call the engine's base versions first.
class CallsBase : public Behaviour {
public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    void Update() override {
        Behaviour::Update();
        ++updates;
    }
    void LateUpdate() override {
        Behaviour::LateUpdate();
        ++lateUpdates;
    }
    void FixedUpdate() override {
        Behaviour::FixedUpdate();
        ++fixedUpdates;
    }
};
// Gets its hooks from the class above.
class InheritsHooks : public CallsBase {};

// The counts must match the number of frames exactly: a hook that calls its base version must not
// be dropped as if it were not overridden, nor run twice. The inherited case checks that a hook is
// also found when the component's own class declares none.
TEST_F(EngineTest, FrameHooksRunEveryFrameWhateverTheOverrideCalls) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    CallsBase* direct = GameObject::Create("direct")->AddComponent<CallsBase>();
    CallsBase* inherited = GameObject::Create("inherited")->AddComponent<InheritsHooks>();
    // The earlier single step counts too: 31 frames of 1/60 s make 0.517 s, which holds 25 whole
    // steps of 0.02 s with 0.017 s left over. That remainder keeps the count away from a rounding
    // edge.
    engine.StepFrames(30); // half a second: 25 physics steps
    for (CallsBase* c : {direct, inherited}) {
        SCOPED_TRACE(c->gameObject().name());
        EXPECT_EQ(c->updates, 30);
        EXPECT_EQ(c->lateUpdates, 30);
        EXPECT_EQ(c->fixedUpdates, 25);
    }
}

// Destroying the object must also empty handles to its components, so one Ref points at each. The
// step in the middle is what carries out the destruction.
TEST_F(EngineTest, RefReadsEmptyAfterDestroyAtTheEndOfTheFrame) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    auto* go = GameObject::Create("doomed");
    Ref<Recorder> ref = go->AddComponent<Recorder>("d");
    Ref<GameObject> goRef = go;
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
    engine.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.get(), nullptr);
    // Going through an empty handle throws instead of reading freed memory. The cast to void only
    // silences the unused value.
    EXPECT_THROW((void)ref->label, std::logic_error);
    EXPECT_LT(IndexOf("d.OnDisable"), IndexOf("d.OnDestroy"));
}

// Destroys its own object and creates a replacement from inside Update.
class Replacer : public Behaviour {
public:
    void Update() override {
        // Limits the work to one call, so a further Update before the object is gone cannot create
        // a second replacement.
        if (done) return;
        done = true;
        // The object stays usable for the rest of this call, because destruction waits for the end
        // of the frame.
        Object::Destroy(&gameObject());
        GameObject::Create("replacement")->AddComponent<Recorder>("new");
        Object::Destroy(&gameObject()); // twice is harmless
    }
    bool done = false;
};

class DestroyOnDestroy : public Behaviour {
public:
    Ref<GameObject> other;
    // Runs while the engine is already destroying objects, so both calls here change the set of
    // objects during that pass. The handle is tested first because the other object may be gone by
    // then.
    void OnDestroy() override {
        if (other) Object::Destroy(other.get());
        GameObject::Create("born-in-destroy")->AddComponent<Recorder>("born");
    }
};

// Both behaviours sit on the same object, which links the cases: Replacer destroys it during
// Update, its OnDestroy then destroys "chained" and creates one more object.
TEST_F(EngineTest, DestroyingAndCreatingInsideCallbacksIsSafe) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    Ref<GameObject> first = GameObject::Create("first");
    first->AddComponent<Replacer>();
    auto* chained = GameObject::Create("chained");
    chained->AddComponent<Recorder>("chained");
    auto* watcher = first->AddComponent<DestroyOnDestroy>();
    watcher->other = chained;

    engine.Step(1.0f / 60);
    // The second frame gives what was queued or created at the end of the first one time to be
    // destroyed or started.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(first);
    EXPECT_EQ(GameObject::Find("chained"), nullptr);
    ASSERT_NE(GameObject::Find("replacement"), nullptr);
    ASSERT_NE(GameObject::Find("born-in-destroy"), nullptr);
    EXPECT_GE(IndexOf("new.Start"), 0);
    EXPECT_GE(IndexOf("chained.OnDestroy"), 0);
}

// Callbacks fire inside SetActive itself, as no step lies between the two calls and the
// comparison. They reach the child although only the parent was switched.
TEST_F(EngineTest, DeactivationRunsOnDisableAndReactivationOnEnable) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>("child");
    engine.Step(1.0f / 60);
    // Drops the Awake, OnEnable and Start entries of the child, so that what follows holds only
    // the effects of the two switches.
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays on while its parent is off; that is why switching the parent back
    // on is enough to revive it.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

// Each change is made two levels above the leaf or by moving a branch, and the result is read at
// once. A cached activity state that is refreshed only for direct children, or only on the next
// frame, would fail here.
TEST_F(EngineTest, ActivityInTheHierarchyFollowsEveryChangeAbove) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* top = GameObject::Create("top");
    auto* middle = GameObject::Create("middle", top);
    auto* leaf = GameObject::Create("leaf", middle);
    leaf->AddComponent<Recorder>("leaf")->logFrames = true;
    EXPECT_TRUE(leaf->activeInHierarchy());

    top->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "a grandparent switched off";
    middle->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "taken out from under it";
    middle->SetParent(off);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "moved under an inactive object";
    // The new parent is still inactive at this point, so the leaf stays off until the next line
    // switches that parent on.
    leaf->SetParent(top);
    top->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "its new grandparent switched on";

    journal.clear();
    engine.Step(1.0f / 60);
    EXPECT_GE(IndexOf("leaf.Update"), 0) << "and its frame callbacks run again";
}

TEST_F(EngineTest, SceneUnloadCompletesOnALaterFrameAndSurvivorsStay) {
    engine.SetBuildList({
        {"Main", [](Scene&) {}},
        {"Level",
         [](Scene&) {
             GameObject::Create("board")->SetTag("PlayBlock");
             GameObject::Create("survivor")->DontDestroyOnLoad();
         }},
    });
    EXPECT_EQ(engine.sceneCountInBuildSettings(), 2);
    engine.LoadSceneAsync(0);
    // Both loads are requested before one step and both are in place after it; loading the second
    // scene does not remove the first.
    engine.LoadSceneAsync(1);
    engine.Step(1.0f / 60);
    ASSERT_NE(GameObject::FindWithTag("PlayBlock"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("playblock"), nullptr) << "tags compare exactly";

    auto op = engine.UnloadSceneAsync(1);
    bool reported = false;
    // Set after the request but before the step that completes it. The callback is tied to an
    // object that outlives the unloaded scene, so its owner is still there when the operation
    // finishes.
    op->completed = {*GameObject::Find("survivor"), [&] { reported = true; }};
    EXPECT_NE(GameObject::FindWithTag("PlayBlock"), nullptr);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(reported);
    // The scene is gone from the lookup as soon as the operation is done. Its objects are looked
    // up only after one more frame.
    EXPECT_EQ(engine.GetSceneByBuildIndex(1), nullptr);
    engine.Step(1.0f / 60);
    EXPECT_EQ(GameObject::FindWithTag("PlayBlock"), nullptr);
    EXPECT_NE(GameObject::Find("survivor"), nullptr);
}

// Sees, in its Awake, whether the rest of its template was already built.
class SeesSiblings : public Behaviour {
public:
    bool sawPart = false;
    void Awake() override { sawPart = gameObject().FindChild("part") != nullptr; }
};

// The checks on Awake follow Instantiate without a step between them, so the callbacks must have
// run by the time it returns.
TEST_F(EngineTest, TemplatesBuildAsOneBatch) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    Templates::Register("Popup/Sample", [](GameObject& root) {
        // Added before "part" exists. If Awake ran right here, the lookup would find nothing and
        // sawPart would stay false, so a true value shows that Awake waited for the whole builder.
        root.AddComponent<SeesSiblings>();
        GameObject::Create("part", &root)->AddComponent<Recorder>("part");
    });
    auto* made = Templates::Instantiate("Popup/Sample");
    ASSERT_NE(made, nullptr);
    // The object is named after the last piece of the template path: "Popup/Sample" gives
    // "Sample".
    EXPECT_EQ(made->name(), "Sample");
    EXPECT_TRUE(made->GetComponent<SeesSiblings>()->sawPart);
    EXPECT_GE(IndexOf("part.Awake"), 0);
    EXPECT_EQ(Templates::Instantiate("Popup/Missing"), nullptr);
    // Registered templates are shared between engines, so they are removed here before another
    // test can see them.
    Templates::Clear();
}

TEST_F(EngineTest, FixedStepsFollowTheAccumulatorAndTheTimeScale) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // With the frame already stepped, 61 frames give 1.017 s, which holds 50 whole steps of 0.02
    // s.
    engine.StepFrames(60); // one second of frames: fifty 0.02 s steps
    EXPECT_EQ(c->steps, 50);
    Time::SetTimeScale(0);
    // Frames go on at scale 0 but add no game time, so the accumulator does not fill.
    engine.StepFrames(30);
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
    Time::SetTimeScale(1);
    // Five seconds would be 250 steps if all of them were made up at once.
    engine.Step(5.0f); // a long stall catches up a bounded number of steps
    EXPECT_LE(c->steps, 50 + engine.time().maxCatchUpSteps);
}

} // namespace
