// Bodies at rest fall asleep (an idle board costs no solving), keep reporting what touches them,
// and wake for whatever could begin a new contact: a collider appearing or moving beside them, a
// teleport, a push.
#include "PhysicsFixture.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <functional>

using namespace drift;
using namespace drift::test;

namespace {

// A box resting on a floor trigger, against a wall, long enough to fall asleep.
class Resting : public PhysicsTest {
protected:
    // The box's right face is at 0.49 and the wall's left face at 0.9 - 0.4 = 0.5. The tests count
    // on that gap of 0.01 being small enough to be reported as a contact, without the two shapes
    // overlapping.
    void SetUp() override {
        pad = Make("Pad", {0, 0});
        Box(pad, {1, 1}, true);
        wall = Make("Wall", {0.9f, 0});
        Box(wall, {0.8f, 1});
        box = Make("Box", {0, 0});
        Box(box, {0.98f, 0.98f});
        body = Body(box, RigidbodyType2D::Dynamic);
        Listen(box);
        // Box2D lets a body sleep after it has been still for a while, so the scene runs well
        // beyond the moment of settling. The tests assert the sleep first, as their results would
        // mean nothing with a body still awake.
        Step(60);
        // Drops the Enter and Stay reports of settling, so that a match can only come from what
        // the test does next.
        lines.clear();
    }
    // Hides the fixture's method of the same name: this one takes a whole report without its step
    // number and wants an exact match.
    bool Heard(const std::string& line) const {
        auto all = PhysicsTest::Heard("Box");
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    GameObject *pad = nullptr, *wall = nullptr, *box = nullptr;
    Rigidbody2D* body = nullptr;
};

// The last check matters as much as the reports: delivering them must not wake the body.
TEST_F(Resting, ABoxAtRestSleepsAndStillHearsWhatTouchesIt) {
    ASSERT_FALSE(body->nativeBody()->IsAwake());
    Step();
    EXPECT_TRUE(Heard("Box TriggerStay Pad"));
    EXPECT_TRUE(Heard("Box CollisionStay Wall"));
    EXPECT_FALSE(body->nativeBody()->IsAwake());
}

// WakeCase needs this name for its callback, while the class itself derives from a template over
// WakeCase, so one of them has to be declared ahead.
class Waking;

struct WakeCase {
    const char* label;
    std::function<void(Waking&)> change;
    const char* heard; // what the box hears on the next step
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.label;
}

// The cases' lambdas stand outside the class and cannot reach protected members, hence the public
// wrappers.
class Waking : public Resting, public ::testing::WithParamInterface<WakeCase> {
public:
    // A static box collider on an object of its own.
    BoxCollider2D* Add(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        return Box(Make(name, at), size, trigger);
    }
    void Steps(int n) { Step(n); }
    GameObject* boxObject() const { return box; }
    Rigidbody2D* boxBody() const { return body; }
};

TEST_P(Waking, ASleepingBoxHearsANewContactOnTheNextStep) {
    ASSERT_FALSE(body->nativeBody()->IsAwake());
    GetParam().change(*this);
    Step();
    // The list is not cleared after the change, so a report heard during steps the change runs
    // itself counts too.
    EXPECT_TRUE(Heard(GetParam().heard)) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Waking,
    ::testing::Values(
        WakeCase{"a trigger appears over it",
                 [](Waking& w) { w.Add("Spikes", {0, 0.2f}, {0.5f, 0.5f}, true); },
                 "Box TriggerEnter Spikes"},
        WakeCase{"a disabled trigger under it is enabled",
                 [](Waking& w) {
                     auto* gate = w.Add("Gate", {0, -0.2f}, {0.5f, 0.5f}, true);
                     // Disabled before any step has run, so the box cannot have met it earlier and
                     // enabling it is the whole change.
                     gate->SetEnabled(false);
                     w.Steps(1);
                     gate->SetEnabled(true);
                 },
                 "Box TriggerEnter Gate"},
        WakeCase{"a static trigger is moved onto it by its transform",
                 [](Waking& w) {
                     auto* vent = w.Add("Vent", {-3, 0}, {0.5f, 0.5f}, true);
                     w.Steps(1);
                     // The trigger then spans x from -0.45 to 0.05 and overlaps the box, whose
                     // left face is at -0.49.
                     vent->transform().SetPosition({-0.2f, 0, 0});
                 },
                 "Box TriggerEnter Vent"},
        WakeCase{"it is teleported by its transform",
                 [](Waking& w) {
                     w.Add("Far", {-5, 0}, {1, 1}, true);
                     w.Steps(1);
                     w.boxObject()->transform().SetPosition({-5, 0, 0});
                 },
                 "Box TriggerEnter Far"},
        WakeCase{"it is teleported through its body",
                 [](Waking& w) {
                     w.Add("Far", {-5, 0}, {1, 1}, true);
                     w.Steps(1);
                     w.boxBody()->SetPosition({-5, 0});
                 },
                 "Box TriggerEnter Far"},
        WakeCase{"its own collider grows into another trigger",
                 [](Waking& w) {
                     w.Add("Near", {0, 1.2f}, {1, 0.5f}, true);
                     w.Steps(1);
                     // The box's top rises from 0.49 to 1.0, past the trigger's lower edge at 1.2
                     // - 0.25 = 0.95.
                     w.boxObject()->GetComponent<BoxCollider2D>()->SetSize({0.98f, 2});
                 },
                 "Box TriggerEnter Near"},
        WakeCase{"a kinematic block slides into it",
                 [](Waking& w) {
                     auto* ram = w.Add("Ram", {-1.2f, 0}, {1, 1}, false);
                     auto* rb = ram->gameObject().AddComponent<Rigidbody2D>();
                     rb->SetBodyType(RigidbodyType2D::Kinematic);
                     rb->SetVelocity({3, 0});
                     // The ram's face at -0.7 has 0.21 to go to the box at -0.49, which takes 0.07
                     // seconds at speed 3. These three steps and the one in the test body have to
                     // cover that.
                     w.Steps(3);
                 },
                 "Box CollisionEnter Ram"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
