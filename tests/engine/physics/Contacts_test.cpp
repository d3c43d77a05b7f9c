// Trigger and collision reports: their sequences for every kind of partner, flag and size changes
// mid-contact, and the exits owed when an object goes away.
#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <box2d/b2_world.h>

#include <algorithm>
#include <stdexcept>

using namespace drift;
using namespace drift::test;

namespace {

// Checks which enter, stay and exit reports colliders send, to whom and on which step. Journals
// attached with Listen write each report into the shared lines list behind its step number, and
// Heard picks out one object's reports without that number. The parameterised suite runs one
// crossing through many pairings of body and trigger. The Overlap fixture starts from a settled
// contact and disturbs it, clearing lines between phases so that each check sees only what came
// after. The remaining tests change the world from inside a report, tear the engine down, throw
// from a script and inspect contact details.
enum class Zone { StaticCollider, StaticBody, KinematicBody, DynamicBody };

struct SequenceCase {
    const char* label;
    Zone zone;
    // Either side being a trigger makes the pair report as Trigger; in the table, Collision needs
    // both flags false.
    bool zoneTrigger;
    RigidbodyType2D mover;
    bool moverTrigger;
    const char* kind; // "Trigger" or "Collision"
};

// WithParamInterface is used rather than TestWithParam, which would bring in a second Test base
// beside the one PhysicsTest already has.
class Sequences : public PhysicsTest, public ::testing::WithParamInterface<SequenceCase> {};

// A small circle crosses a 1 x 1 box at 5 units per second. Whatever the pairing, both sides
// hear one enter on the same step, a stay on every step while they overlap, and one exit.
TEST_P(Sequences, EnterStaysExitOnBothSides) {
    const SequenceCase& c = GetParam();
    GameObject* zone = Make("zone", {0, 0});
    Box(zone, {1, 1}, c.zoneTrigger);
    // Zone::StaticCollider matches none of these three lines, leaving the box without a
    // Rigidbody2D.
    if (c.zone == Zone::StaticBody) Body(zone, RigidbodyType2D::Static);
    if (c.zone == Zone::KinematicBody) Body(zone, RigidbodyType2D::Kinematic);
    if (c.zone == Zone::DynamicBody) Body(zone, RigidbodyType2D::Dynamic);
    Listen(zone);
    GameObject* mover = Make("mover", {-3, 0});
    Circle(mover, 0.25f, c.moverTrigger);
    // At 50 steps a second this is 0.1 per step, so after step n the centre is at -3 + 0.1n: -0.7
    // after step 23 and 0.8 after step 38.
    Body(mover, c.mover, {5, 0});
    Listen(mover);

    // Carries the circle to x = 4, well clear of the box. No pairing in the table blocks it, as
    // each has a trigger or two kinematic bodies.
    Step(70);

    auto heard = Heard("mover");
    // Stops the test here if too little was heard, because front and back on an empty vector are
    // undefined.
    ASSERT_GE(heard.size(), 3u) << c.label;
    std::string verb = c.kind;
    EXPECT_EQ(heard.front(), "mover " + verb + "Enter zone");
    EXPECT_EQ(heard.back(), "mover " + verb + "Exit zone");
    // Written as i + 1 < size so that the last entry, the exit, is left out without subtracting
    // from an unsigned size.
    for (size_t i = 1; i + 1 < heard.size(); ++i)
        EXPECT_EQ(heard[i], "mover " + verb + "Stay zone");
    auto zoneHeard = Heard("zone");
    ASSERT_EQ(zoneHeard.size(), heard.size());
    EXPECT_EQ(zoneHeard.front(), "zone " + verb + "Enter mover");

    // The circle's edge (with Box2D's skin of 0.01) reaches the box at x = -0.76 and leaves it
    // at x = 0.76: step 23 in, steps 24 to 37 inside, step 38 out.
    EXPECT_EQ(lines.front().substr(0, 3), "23 ");
    EXPECT_EQ(lines.back().substr(0, 3), "38 ");
    // One enter on step 23, 14 stays on steps 24 to 37 and one exit on step 38.
    EXPECT_EQ(heard.size(), 16u);
}

// Box2D alone makes contacts only when at least one body is dynamic, so the rows pairing a
// kinematic mover with a static or kinematic zone cover reports it would not give by itself. Tests
// are named by row index because the labels contain spaces, which GoogleTest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(
    Partners, Sequences,
    ::testing::Values(SequenceCase{"dynamic through a static trigger", Zone::StaticCollider, true,
                                   RigidbodyType2D::Dynamic, false, "Trigger"},
                      SequenceCase{"dynamic through a static body's trigger", Zone::StaticBody,
                                   true, RigidbodyType2D::Dynamic, false, "Trigger"},
                      SequenceCase{"dynamic trigger through a resting dynamic body",
                                   Zone::DynamicBody, false, RigidbodyType2D::Dynamic, true,
                                   "Trigger"},
                      SequenceCase{"kinematic through a static trigger", Zone::StaticCollider, true,
                                   RigidbodyType2D::Kinematic, false, "Trigger"},
                      SequenceCase{"kinematic trigger through a static wall", Zone::StaticCollider,
                                   false, RigidbodyType2D::Kinematic, true, "Trigger"},
                      SequenceCase{"kinematic through a kinematic trigger", Zone::KinematicBody,
                                   true, RigidbodyType2D::Kinematic, false, "Trigger"},
                      SequenceCase{"kinematic trigger through a resting dynamic body",
                                   Zone::DynamicBody, false, RigidbodyType2D::Kinematic, true,
                                   "Trigger"},
                      SequenceCase{"kinematic through a static wall", Zone::StaticCollider, false,
                                   RigidbodyType2D::Kinematic, false, "Collision"},
                      SequenceCase{"kinematic through a kinematic block", Zone::KinematicBody,
                                   false, RigidbodyType2D::Kinematic, false, "Collision"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A circle resting inside a 2 x 2 zone.
class Overlap : public PhysicsTest {
protected:
    void SetUp() override {
        zone = Make("zone", {0, 0});
        zoneBox = Box(zone, {2, 2}, true);
        Listen(zone);
        // Covers x from 0.35 to 0.85, inside the zone's right edge at 1; the size tests below work
        // from these numbers.
        mover = Make("mover", {0.6f, 0});
        moverCircle = Circle(mover, 0.25f);
        moverBody = Body(mover, RigidbodyType2D::Dynamic);
        Listen(mover);
        // Gets the enter and the first stays out of the way. Clearing lines does not reset the
        // step number, so a report sent before the next step still carries a 3.
        Step(3);
        lines.clear();
    }
    GameObject* zone = nullptr;
    BoxCollider2D* zoneBox = nullptr;
    GameObject* mover = nullptr;
    CircleCollider2D* moverCircle = nullptr;
    Rigidbody2D* moverBody = nullptr;
};

TEST_F(Overlap, TriggerFlagSwitchedMidOverlapEndsOneKindAndBeginsTheOther) {
    zoneBox->SetIsTrigger(false);
    zoneBox->SetIsTrigger(false); // no change, no report
    // The exit of the old kind and the enter of the new one both arrive in this single step, in
    // that order.
    Step();
    EXPECT_EQ(Heard("mover"),
              (std::vector<std::string>{"mover TriggerExit zone", "mover CollisionEnter zone"}));
    lines.clear();
    moverBody->SetBodyType(RigidbodyType2D::Kinematic); // hold it in place inside the solid box
    // Drops whatever speed the solid box gave the circle while pushing it out; a kinematic body
    // would keep drifting with it.
    moverBody->SetVelocity({});
    Step();
    zoneBox->SetIsTrigger(true);
    // Clearing after the switch shows that SetIsTrigger itself need not report: both lines
    // expected below come from the step.
    lines.clear();
    Step();
    EXPECT_EQ(Heard("zone"),
              (std::vector<std::string>{"zone CollisionExit mover", "zone TriggerEnter mover"}));
}

TEST_F(Overlap, SizeSwitchedMidOverlapKeepsTheContactWhileItStillOverlaps) {
    zoneBox->SetSize({1.6f, 1.6f}); // edge at 0.8, circle from 0.35: still inside
    Step(2);
    // Two plain stays: the new size must not show up as an exit followed by a fresh enter.
    EXPECT_EQ(Heard("mover"),
              (std::vector<std::string>{"mover TriggerStay zone", "mover TriggerStay zone"}));
    lines.clear();
    zoneBox->SetSize({0.6f, 0.6f}); // edge at 0.3: apart
    Step();
    EXPECT_EQ(Heard("mover"), (std::vector<std::string>{"mover TriggerExit zone"}));
    lines.clear();
    moverCircle->SetRadius(0.5f); // reaches 0.1: overlapping again
    Step();
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone TriggerEnter mover"}));
}

TEST_F(Overlap, DeactivatingSendsTheExitAtOnceAndReactivatingANewEnter) {
    mover->SetActive(false);
    // Sent inside SetActive, before any step, hence the number of the last step run. Only the zone
    // hears it, as the mover is already off.
    EXPECT_EQ(lines, (std::vector<std::string>{"3 zone TriggerExit mover"}));
    Step(3);
    // The exit is not repeated by later steps.
    EXPECT_EQ(lines.size(), 1u);
    lines.clear();
    mover->SetActive(true);
    Step();
    EXPECT_EQ(Heard("mover"), (std::vector<std::string>{"mover TriggerEnter zone"}));
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone TriggerEnter mover"}));
}

TEST_F(Overlap, DisablingAColliderSendsExitsToBothObjects) {
    zoneBox->SetEnabled(false);
    // Unlike a deactivated object, both objects stay active when just the collider is disabled, so
    // both sides get their exit, again without a step.
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone TriggerExit mover"}));
    EXPECT_EQ(Heard("mover"), (std::vector<std::string>{"mover TriggerExit zone"}));
    Step(2);
    EXPECT_EQ(lines.size(), 2u);
    lines.clear();
    zoneBox->SetEnabled(true);
    Step();
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone TriggerEnter mover"}));
}

TEST_F(Overlap, DestroyingSendsTheExitWhenTheObjectGoes) {
    Object::Destroy(mover);
    Step(); // the step still sees it; the end of the frame takes it away
    EXPECT_EQ(Heard("zone"),
              (std::vector<std::string>{"zone TriggerStay mover", "zone TriggerExit mover"}));
    Step(2);
    EXPECT_EQ(Heard("zone").size(), 2u);
    // The one collider left at this point is the zone's own box.
    EXPECT_TRUE(Physics2D::OverlapPointAll({0.6f, 0}).size() == 1);
}

TEST_F(Overlap, ObjectsDeactivatedAndDestroyedFromInsideAReport) {
    // Spans x from -0.85 to -0.35, inside the zone but clear of the mover, so the zone has two
    // separate contacts to report in one step.
    GameObject* second = Make("second", {-0.6f, 0});
    Circle(second, 0.25f);
    Body(second, RigidbodyType2D::Dynamic);
    Listen(second);
    Step();
    lines.clear();
    // The zone, on its first stay report, destroys the mover and switches the second one off.
    zone->GetComponent<Journal>()->onReport = [&](const std::string& verb, Collider2D& other) {
        if (verb != "TriggerStay") return;
        if (&other.gameObject() == mover) Object::Destroy(mover);
        // Takes effect in the middle of the reports: the second's exit is owed at once, while the
        // destroyed mover lasts until the end of the frame.
        if (&other.gameObject() == second) second->SetActive(false);
    };
    Step();
    auto zoneHeard = Heard("zone");
    // Counted rather than compared as a whole list, so the check does not depend on which contact
    // is reported first.
    EXPECT_EQ(std::count(zoneHeard.begin(), zoneHeard.end(), "zone TriggerExit second"), 1);
    EXPECT_EQ(std::count(zoneHeard.begin(), zoneHeard.end(), "zone TriggerExit mover"), 1);
    // The zone's side of the stay switched this object off, so its own side of the same stay must
    // be dropped.
    for (auto& l : Heard("second"))
        EXPECT_NE(l, "second TriggerStay zone") << "heard while off";
    lines.clear();
    // Neither contact may leave anything behind to be reported later.
    Step(3);
    EXPECT_TRUE(lines.empty());

    // The receiver switching itself off on an enter ends that contact before the other side
    // hears of it: no enter, and no exit without an enter.
    GameObject* third = Make("third", {0, 0.6f});
    Circle(third, 0.25f);
    Body(third, RigidbodyType2D::Dynamic);
    Listen(third);
    // Replaces the earlier handler; this one reacts to enters and ignores which collider came in.
    zone->GetComponent<Journal>()->onReport = [&](const std::string& verb, Collider2D&) {
        if (verb == "TriggerEnter") zone->SetActive(false);
    };
    Step(3);
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone TriggerEnter third"}));
    EXPECT_TRUE(Heard("third").empty());
}

// Reports run with the world unlocked: a report may build, reshape and remove bodies at will.
TEST_F(PhysicsTest, AReportMayChangeTheWorld) {
    GameObject* wall = Make("wall", {2, 0});
    Box(wall, {2, 2});
    GameObject* ball = Make("ball", {0, 0});
    CircleCollider2D* circle = Circle(ball, 0.5f);
    // Moves 0.4 per step towards the wall's face at x = 1, which the ball's edge reaches when its
    // centre is at 0.5, so the hit comes within the first few steps.
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, {20, 0});
    Journal* journal = Listen(ball);
    GameObject* spawned = nullptr;
    journal->onReport = [&](const std::string& verb, Collider2D& other) {
        // Box2D refuses to create or destroy bodies while its world is locked, so the changes
        // below depend on this.
        EXPECT_FALSE(PhysicsWorld::Get().nativeWorld().IsLocked());
        // Also ends the nested call: disabling the wall below sends its exit at once, which runs
        // this handler again from within itself.
        if (verb != "CollisionEnter") return;
        // Placed at the origin with radius 0.5, it overlaps the ball, which has stopped near x =
        // 0.5 and shrinks to radius 0.25.
        spawned = Make("spawned", {0, 0});
        Circle(spawned, 0.5f, true);
        Body(spawned, RigidbodyType2D::Kinematic, {0, 1});
        circle->SetRadius(0.25f);
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetVelocity({-1, 0});
        other.SetEnabled(false);
    };
    Step(10);
    // The pointer is set only if the collision was reported, and it is dereferenced below.
    ASSERT_NE(spawned, nullptr);
    auto heard = Heard("ball");
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[0], "ball CollisionEnter wall");
    EXPECT_EQ(heard[1], "ball CollisionExit wall");         // owed when the wall was switched off
    EXPECT_EQ(heard[2], "ball TriggerEnter spawned");       // two kinematic bodies, overlapping
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr); // the wall is gone
    // Rising at 1 unit per second is 0.02 per step, so passing 0.1 takes more than five steps
    // after the report.
    EXPECT_GT(spawned->transform().position().y, 0.1f);
    EXPECT_LT(rb->velocity().x, 0);
}

TEST(Teardown, AnEngineGoingAwayReportsNoExits) {
    // Declared outside the inner scope so that it outlives the engine; the journals hold a pointer
    // to it and could still write during teardown.
    std::vector<std::string> lines;
    {
        Engine engine;
        for (const char* name : {"zone", "mover"}) {
            GameObject* g = GameObject::Create(name);
            // Both circles sit at the origin, so they overlap from the first step, and that one
            // step gives one enter per side.
            g->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
            g->AddComponent<Rigidbody2D>();
            g->AddComponent<Journal>()->lines = &lines;
        }
        engine.Step(Time::fixedDeltaTime());
        ASSERT_EQ(lines.size(), 2u);
    }
    // Still just the two enters: destroying the engine ends the contact without a report.
    EXPECT_EQ(lines.size(), 2u);
}

// Reports go to the collider's own object; a script that throws does not stop the others.
class Thrower : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, AThrowingReportIsLoggedAndTheOthersStillRun) {
    GameObject* zone = Make("zone", {0, 0});
    Box(zone, {2, 2}, true);
    // Added ahead of the journal on the same object, so an exception that escaped could keep the
    // journal from hearing its enter.
    zone->AddComponent<Thrower>();
    Listen(zone);
    GameObject* mover = Make("mover", {0, 0});
    Circle(mover, 0.5f);
    Body(mover, RigidbodyType2D::Dynamic);
    Step();
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone TriggerEnter mover"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "OnTriggerEnter2D of a component on 'zone' threw"));
}

TEST_F(PhysicsTest, CollisionReportCarriesTheOtherSideAndAContactFacingTheReceiver) {
    GameObject* wall = Make("wall", {2, 0});
    wall->SetTag("CollisionBlock");
    Box(wall, {2, 2});
    GameObject* ball = Make("ball", {0, 0});
    Circle(ball, 0.5f);
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, {10, 0});
    struct Catch : Component {
        // A copy, because the report is read after the steps have finished and not inside the
        // callback.
        Collision2D seen;
        int enters = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            seen = c;
            ++enters;
        }
    };
    auto* got = ball->AddComponent<Catch>();
    Step(10);
    // The ball stays against the wall for the rest of the ten steps, which must not count as
    // further enters.
    ASSERT_EQ(got->enters, 1);
    EXPECT_EQ(&got->seen.gameObject(), wall);
    EXPECT_EQ(got->seen.tag(), "CollisionBlock");
    // The wall has a collider but no body, so the other side's body is null, while otherRigidbody
    // is the receiver's own.
    EXPECT_EQ(got->seen.rigidbody, nullptr);
    EXPECT_EQ(got->seen.otherRigidbody, rb);
    ASSERT_GE(got->seen.contactCount, 1);
    // Points from the wall back to the ball, which came from the left.
    EXPECT_NEAR(got->seen.GetContact(0).normal.x, -1, 1e-4);
    // The wall's near face is at 2 - 1 = 1; the tolerance leaves room for the small skin Box2D
    // keeps around shapes.
    EXPECT_NEAR(got->seen.GetContact(0).point.x, 1, 0.02);
}

} // namespace
