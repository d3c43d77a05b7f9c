// Buttons and their gates, road blockers and pop-up gates on fixture levels.
#include "game/board/BoardFixture.h"

#include "engine/physics/Collider2D.h"
#include "game/board/BDGate.h"
#include "game/board/RoadBlocker.h"

using namespace drift;
using drift::test::AtCell;
using drift::test::Board;
using MD = MovingDirection;

namespace {

// Ties two letters on the maps together: a is the button and G the gate it opens. Each map given
// this header has one of each.
const char* const kGateHeader = "name: Gate\ngate: G\nbutton: a -> G\n";

// Open means that the gate's collider is off, wherever the leaves are at that moment. It looks at
// a single gate, so it suits maps with no more than one, and a map without a gate counts as not
// open.
bool GateOpen() {
    auto* gate = FindObjectOfType<BDGate>();
    return gate && !gate->GetComponent<BoxCollider2D>()->enabled();
}

TEST(Gates, ABoxOnAButtonHoldsTheGateOpenUntilItIsPushedOff) {
    Board b("#######\n"
            "#...###\n"
            "#@$a###\n"
            "#...###\n"
            "###.###\n"
            "###G###\n"
            "###E###\n"
            "#######\n",
            kGateHeader);
    EXPECT_FALSE(GateOpen());
    // The box goes from column 2 onto the button in column 3, against the wall. The character
    // stays in column 2, off the button, so the box alone holds the gate.
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(GateOpen()) << "the box rests on the button";
    for (MD m : {MD::UP, MD::LEFT, MD::RIGHT}) {
        ASSERT_TRUE(b.Move(m));
        EXPECT_TRUE(GateOpen()) << "the character walked away";
    }
    EXPECT_TRUE(AtCell(b, {3, 1}));
    // From {3,1} the character pushes the box down off the button and crosses the button itself.
    // It rests in row 3 with the box in row 4, in front of the gate in row 5.
    ASSERT_TRUE(b.Move(MD::DOWN));
    EXPECT_FALSE(GateOpen()) << "the box pushed off";
    EXPECT_NE(drift::test::BoxAt(b, {3, 4}), nullptr) << "it stops at the gate it closed";
    EXPECT_TRUE(AtCell(b, {3, 3}));
}

TEST(Gates, SlidingAcrossAButtonOpensTheGateAndClosesItOnceThroughAtOnce) {
    Board b("#########\n"
            "#@.a....#\n"
            "#######G#\n"
            "#######E#\n"
            "#########\n",
            kGateHeader);
    auto* gate = FindObjectOfType<BDGate>();
    Transform& leaf = gate->transform().GetChild(0);
    const Vec3 closed = leaf.localPosition();
    b.Swipe(MD::RIGHT);
    // Here -1 means not seen yet. The gate is closed at the start too, so a closing counts only
    // once an opening has been noted.
    float openedAt = -1, closedAt = -1;
    ASSERT_TRUE(b.StepUntil([&] {
        if (openedAt < 0 && GateOpen()) openedAt = Time::time();
        if (openedAt >= 0 && closedAt < 0 && !GateOpen()) closedAt = Time::time();
        return b.player->isAcceptingMoveInput;
    }));
    ASSERT_GE(openedAt, 0) << "the button opened the gate";
    ASSERT_GE(closedAt, 0) << "and closed it as the character went on";
    EXPECT_LT(closedAt - openedAt, 0.1f) << "while on the button only";
    EXPECT_TRUE(AtCell(b, {7, 1}));
    // The leaves move more slowly than the collider switches, so they get one full run and a small
    // margin to come back.
    b.StepSeconds(BDGate::kLeafTime + 0.05f);
    EXPECT_TRUE(drift::test::Near(leaf.localPosition(), closed)) << "the leaves closed again";
}

TEST(Gates, TheColliderSwitchesAtOnceAndTheLeavesTakeAThirdOfASecond) {
    Board b("#####\n"
            "#@a##\n"
            "#.###\n"
            "#G###\n"
            "#E###\n"
            "#####\n",
            kGateHeader);
    auto* gate = FindObjectOfType<BDGate>();
    Transform& leaf = gate->transform().GetChild(0);
    // The checks below read the leaf's x, so they make sense only for a gate that opens sideways.
    ASSERT_FALSE(gate->isY) << "in a corridor running up and down the leaves open sideways";
    auto* button = FindObjectOfType<BDButton>();
    const float buttonX = button->transform().position().x;
    b.Swipe(MD::RIGHT);
    ASSERT_TRUE(b.StepUntil([&] { return GateOpen(); }, 30));
    EXPECT_GT(b.player->transform().position().x, buttonX - 1.1f) << "as the character came on";
    EXPECT_NEAR(leaf.localPosition().x, gate->leftBefore.x, 0.1f) << "the leaves only start";
    // Half way through, the leaf must be at least 0.05 clear of both ends, which tells a gradual
    // move from a jump. The open place lies at the smaller x.
    b.StepSeconds(BDGate::kLeafTime / 2);
    EXPECT_LT(leaf.localPosition().x, gate->leftBefore.x - 0.05f) << "on its way";
    EXPECT_GT(leaf.localPosition().x, gate->leftAfter.x + 0.05f);
    b.StepSeconds(BDGate::kLeafTime / 2 + 0.05f);
    EXPECT_TRUE(drift::test::Near(leaf.localPosition(), gate->leftAfter));
    ASSERT_TRUE(b.StepUntil([&] { return b.player->isAcceptingMoveInput; }));
    EXPECT_TRUE(AtCell(b, {2, 1}));
    EXPECT_TRUE(GateOpen()) << "while the character rests on the button";

    b.Swipe(MD::LEFT);
    ASSERT_TRUE(b.StepUntil([&] { return !GateOpen(); }, 30));
    EXPECT_FALSE(drift::test::Near(leaf.localPosition(), gate->leftBefore)) << "closing";
    b.StepSeconds(BDGate::kLeafTime + 0.05f);
    EXPECT_TRUE(drift::test::Near(leaf.localPosition(), gate->leftBefore));
}

TEST(Gates, ARoadBlockerLetsTheCharacterPassOnceAndThenStopsIt) {
    Board b("#########\n"
            "#@..+..*#\n"
            "####E####\n"
            "#########\n");
    auto* blocker = FindObjectOfType<RoadBlocker>();
    // The slide from column 1 to 7 crosses the blocker in column 4. The blocker must be solid by
    // the time the character stops, while its full size is checked only after the growing time.
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {7, 1})) << "not stopped on the way through";
    EXPECT_TRUE(blocker->isWall());
    EXPECT_FALSE(blocker->GetComponent<BoxCollider2D>()->isTrigger());
    b.StepSeconds(RoadBlocker::kGrowTime);
    EXPECT_NEAR(blocker->transform().localScale().x, 1, 1e-3f) << "grown into its cell";
    ASSERT_TRUE(b.Move(MD::LEFT));
    EXPECT_TRUE(AtCell(b, {5, 1})) << "on the way back it is a wall";
}

TEST(Gates, APopUpGateRaisesItsBarrierAFifthOfASecondAfterTheCharacterLeft) {
    Board b("#########\n"
            "#@..=..*#\n"
            "####E####\n"
            "#########\n");
    auto* popUp = FindObjectOfType<PopUpGate>();
    GameObject& barrier = popUp->transform().GetChild(2).gameObject();
    b.Swipe(MD::RIGHT);
    float leftAt = -1, raisedAt = -1;
    ASSERT_TRUE(b.StepUntil([&] {
        const bool inside =
            std::abs(b.player->transform().position().x - popUp->transform().position().x) < 1.2f;
        if (inside) {
            EXPECT_FALSE(barrier.activeSelf()) << "never while the character is in the cell";
        }
        // Each time is taken at the first frame that shows the change: the gate's own flag for the
        // leaving, the active barrier for the raise. The tolerance of 1.5 / 60, or 0.025 seconds,
        // allows for both being seen only at whole steps.
        if (leftAt < 0 && popUp->isPoppedUpLikeRoadBlocker) leftAt = Time::time();
        if (raisedAt < 0 && barrier.activeSelf()) raisedAt = Time::time();
        return raisedAt >= 0;
    }));
    EXPECT_NEAR(raisedAt - leftAt, PopUpGate::kRaiseDelay, 1.5f / 60) << "left at " << leftAt;
    // The wait above ends as soon as the barrier is up, perhaps with the character still sliding,
    // so it is brought to rest before the next move.
    ASSERT_TRUE(b.StepUntil([&] { return b.player->isAcceptingMoveInput; }));
    EXPECT_TRUE(AtCell(b, {7, 1}));
    b.StepSeconds(PopUpGate::kSlideTime);
    ASSERT_TRUE(b.Move(MD::LEFT));
    EXPECT_TRUE(AtCell(b, {5, 1})) << "the barrier stops it";
}

// A character back in the cell before the barrier is due is let out first.
TEST(Gates, APopUpGatesBarrierWaitsForACharacterThatCameStraightBack) {
    Board b("#####\n"
            "##@##\n"
            "##=.#\n"
            "###E#\n"
            "#####\n",
            "name: Back\n");
    auto* popUp = FindObjectOfType<PopUpGate>();
    GameObject& barrier = popUp->transform().GetChild(2).gameObject();
    // Down into the gate's cell {2,2}, right to {3,2}, which is the first leaving, and left again
    // before the barrier is up.
    ASSERT_TRUE(b.Move(MD::DOWN));
    ASSERT_TRUE(b.Move(MD::RIGHT));
    ASSERT_TRUE(b.Move(MD::LEFT));
    EXPECT_TRUE(AtCell(b, {2, 2})) << "back in the gate's cell before its barrier rose";
    // Gives a barrier that went by time alone the chance to rise on the character, which it must
    // not do.
    b.StepSeconds(0.5f);
    EXPECT_FALSE(barrier.activeSelf());
    ASSERT_TRUE(b.Move(MD::UP));
    b.StepSeconds(PopUpGate::kRaiseDelay + 0.05f);
    EXPECT_TRUE(barrier.activeSelf()) << "raised once the character is out";
}

} // namespace
