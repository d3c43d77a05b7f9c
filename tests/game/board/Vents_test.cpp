// Vents and line teleporters on fixture levels: what goes in comes out of the partner still
// sliding, once, and the vent looks in use only for the character.
#include "game/board/BoardFixture.h"

#include "game/board/VentScript.h"

using namespace drift;
using drift::test::AtCell;
using drift::test::Board;
using MD = MovingDirection;

namespace {

GameObject* Named(const std::string& name) {
    for (auto* vent : FindObjectsOfType<VentScript>(true))
        if (vent->gameObject().name() == name) return &vent->gameObject();
    return nullptr;
}

bool InUse(GameObject* vent) {
    return vent->transform().GetChild(1).gameObject().activeSelf() &&
           !vent->transform().GetChild(0).gameObject().activeSelf();
}

TEST(Vents, TheCharacterComesOutOfTheExitAtTheSpeedAndWayItWentIn) {
    Board b("#######\n"
            "#@.1###\n"
            "#######\n"
            "#2....#\n"
            "#######\n"
            "###*###\n"
            "###E###\n",
            "name: Vent\nvent: 1 -> 2\n");
    GameObject* entry = Named("Vent1");
    GameObject* exit = Named("Vent2");
    ASSERT_TRUE(entry && exit);
    const Vec3 out = exit->transform().position();
    b.Swipe(MD::RIGHT);
    bool seenIn = false, seenOut = false;
    ASSERT_TRUE(b.StepUntil([&] {
        const Vec3 p = b.player->transform().position();
        const Vec2 v = b.player->rgbd->velocity();
        if (!seenIn && std::abs(p.y - out.y) < 1e-3f) {
            seenIn = true;
            EXPECT_NEAR(v.x, 50, 1e-3f) << "in the frame it came out";
            EXPECT_NEAR(v.y, 0, 1e-3f);
            EXPECT_TRUE(InUse(entry));
            EXPECT_TRUE(InUse(exit));
        }
        if (seenIn && p.x > out.x + 3 && !seenOut) {
            seenOut = true;
            EXPECT_NEAR(v.x, 50, 1e-3f) << "past the exit vent";
            EXPECT_NEAR(v.y, 0, 1e-3f);
        }
        return b.player->isAcceptingMoveInput;
    }));
    EXPECT_TRUE(seenIn && seenOut);
    EXPECT_TRUE(AtCell(b, {5, 3}));
    b.StepSeconds(0.3f);
    EXPECT_FALSE(InUse(entry)) << "idle again 0.2 s after the character left";
    EXPECT_FALSE(InUse(exit));
}

} // namespace

namespace {

PushBox* OnlyBox() {
    auto boxes = FindObjectsOfType<PushBox>();
    return boxes.size() == 1 ? boxes.front() : nullptr;
}

TEST(Vents, ABoxAndTheCharacterGoThroughOnePairOnceEachAndOnlyTheCharacterLightsIt) {
    Board b("#########\n"
            "#@$.1####\n"
            "#########\n"
            "#2......#\n"
            "#######E#\n"
            "#########\n",
            "name: Vent\nvent: 1 -> 2\n");
    GameObject* entry = Named("Vent1");
    PushBox* box = OnlyBox();
    ASSERT_TRUE(entry && box);
    const float ventRow = b.CellCentre({1, 3}).y;
    int boxThrough = 0, playerThrough = 0;
    bool litForTheBox = false, litForTheCharacter = false;
    bool boxWasAbove = true, playerWasAbove = true;
    b.Swipe(MD::RIGHT);
    ASSERT_TRUE(b.StepUntil([&] {
        const bool boxAbove = box->transform().position().y > ventRow + 1;
        const bool playerAbove = b.player->transform().position().y > ventRow + 1;
        boxThrough += boxWasAbove && !boxAbove;
        playerThrough += playerWasAbove && !playerAbove;
        boxWasAbove = boxAbove;
        playerWasAbove = playerAbove;
        if (!boxAbove && playerAbove) litForTheBox = litForTheBox || InUse(entry);
        if (!playerAbove) litForTheCharacter = litForTheCharacter || InUse(entry);
        return b.player->isAcceptingMoveInput;
    }));
    EXPECT_EQ(boxThrough, 1);
    EXPECT_EQ(playerThrough, 1);
    EXPECT_FALSE(litForTheBox) << "a box leaves the vent's look alone";
    EXPECT_TRUE(litForTheCharacter);
    EXPECT_EQ(drift::test::BoxAt(b, {7, 3}), box);
    EXPECT_TRUE(AtCell(b, {6, 3})) << "right behind the box";
}

// Out of an exit that stands on no floor cell straight into another vent: still just teleported,
// the character passes it, and the floor after it makes vents take it again.
TEST(Vents, WhatWentThroughPassesTheNextVentUntilItCrossesAFloorCell) {
    Board b("#######\n"
            "#@.1###\n"
            "#######\n"
            "#23..##\n"
            "#4#E###\n"
            "#######\n",
            "name: Vents\nvent: 1 -> 2\nvent: 3 -> 4\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {4, 3})) << "over vent 3 to the wall";
    EXPECT_FALSE(b.player->isJustTeleported) << "cleared by the floor and the wall";
    ASSERT_TRUE(b.Move(MD::LEFT));
    EXPECT_TRUE(AtCell(b, {1, 4})) << "vent 3 takes it now";
}

// Each cell of one row leads to the cell of the same index in the other, both ways; the extra
// cell of a longer row leads nowhere.
TEST(Vents, LineTeleporterRowsPairCellByCell) {
    const std::string header = "name: Rows\nteleport: a <-> b\n";
    Board b("#########\n"
            "#.a...b.#\n"
            "#.a...b.#\n"
            "#.a...b.#\n"
            "#@a.....#\n"
            "####E####\n"
            "#########\n",
            header);
    for (int row = 1; row <= 3; ++row) {
        b.player->transform().SetPosition(b.CellCentre({1, row}));
        b.Step(2);
        ASSERT_TRUE(b.Move(MD::RIGHT));
        EXPECT_TRUE(AtCell(b, {7, row})) << "a" << row << " to b" << row;
        EXPECT_NEAR(b.player->transform().position().y, b.CellCentre({7, row}).y, 1e-3f);
        ASSERT_TRUE(b.Move(MD::LEFT));
        EXPECT_TRUE(AtCell(b, {1, row})) << "b" << row << " back to a" << row;
    }
    b.player->transform().SetPosition(b.CellCentre({1, 4}));
    b.Step(2);
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {7, 4})) << "the fourth 'a' has no partner: the character slides over it";
}

// Sent through a second time while it still shrinks from the first, the character reaches the
// floor beyond the exit cell in the very step its exit first sees it; the exit must not send it
// back.
TEST(Vents, AnExitDoesNotSendBackWhatItHasJustReceived) {
    Board b("#######\n"
            "###.@##\n"
            "###bb##\n"
            "#a#####\n"
            "#a##.##\n"
            "####E##\n"
            "#######\n",
            "name: Rows\nteleport: a <-> b\n");
    ASSERT_TRUE(b.Move(MD::DOWN));
    EXPECT_TRUE(AtCell(b, {1, 4})) << "through b2 to a2 and to the wall under it";
    ASSERT_TRUE(b.Move(MD::UP));
    EXPECT_TRUE(AtCell(b, {3, 1})) << "through a1 to b1 and on up";
}

} // namespace
