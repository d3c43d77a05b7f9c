// The input cycle of the character: slides, stops, death, the vent hole and skins.
#include "game/board/BoardFixture.h"
#include "game/player/PlayerFixture.h"

#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/LevelObjects.h"

using namespace drift;
using drift::test::AtCell;
using drift::test::Board;
using drift::test::DirectionOf;
using drift::test::kRoom;

namespace {

// Moves chain: each starts on the cell where the last one ended, so the order of the path matters.
// From (3,3) it runs up to (3,1), then round by the corners (1,1), (1,5) and (5,5). The target at
// (5,1) is not on the way.
TEST(Player, SlidesUntilAWallAndSnapsOntoTheLastCell) {
    Board b(kRoom);
    const struct {
        MovingDirection move;
        level::Cell cell;
    } path[] = {{MovingDirection::UP, {3, 1}},
                {MovingDirection::LEFT, {1, 1}},
                {MovingDirection::DOWN, {1, 5}},
                {MovingDirection::RIGHT, {5, 5}}};
    for (const auto& step : path) {
        ASSERT_TRUE(b.Move(step.move));
        EXPECT_TRUE(AtCell(b, step.cell)) << drift::EnumName(step.move);
        EXPECT_EQ(b.speed(), 0);
        // Compared exactly: the block the character stands in has to be the one of the final cell,
        // not one it passed.
        EXPECT_EQ(b.player->lastPlayBlockStandingIn->transform().position(),
                  b.CellCentre(step.cell));
    }
}

TEST(Player, ALevelsThrustChangesTheSpeedButNotWhereTheCharacterStops) {
    for (float thrust : {20.0f, 37.0f, 50.0f, 80.0f, 99.0f}) {
        level::Level lvl =
            Board::Parse("name: Fast\n\n##########\n#@.......#\n#*########\n#E########\n");
        // The thrust has to be in the level before the board is built from it, as the player's own
        // value is checked against it below.
        lvl.thrust = thrust;
        Board b(lvl);
        EXPECT_EQ(b.player->thrust, thrust);
        // Speed and starting column together vary how far the character is from the wall when the
        // last step of a slide begins. Slides of 7 down to 4 cells must all end on column 8, the
        // last one before the wall at column 9.
        for (int from = 1; from <= 4; ++from) {
            b.player->transform().SetPosition(b.CellCentre({from, 1}));
            b.Step(2);
            ASSERT_TRUE(b.Move(MovingDirection::RIGHT)) << thrust;
            EXPECT_TRUE(AtCell(b, {8, 1})) << "thrust " << thrust << " from column " << from;
        }
    }
}

TEST(Player, ASwipeWithinFiftyMillisecondsOfAStopIsDropped) {
    Board b(kRoom);
    Input::QueueKey(Key::Up);
    ASSERT_TRUE(b.StepUntil([&] { return b.speed() > 0; }, 5));
    ASSERT_TRUE(b.StepUntil([&] { return b.speed() == 0; }, 60));
    const float stoppedAt = Time::time();
    EXPECT_FALSE(b.player->isAcceptingMoveInput);

    Input::QueueKey(Key::Down);
    // A single frame is shorter than the pause after a stop, so this key arrives while input is
    // still off.
    b.Step();
    EXPECT_EQ(b.speed(), 0) << "dropped " << Time::time() - stoppedAt << " s after the stop";
    EXPECT_TRUE(AtCell(b, {3, 1}));

    ASSERT_TRUE(b.StepUntil([&] { return b.player->isAcceptingMoveInput; }, 10));
    // The small tolerance takes up rounding in the float clock.
    EXPECT_GE(Time::time() - stoppedAt, Player::kInputReturnDelay - 1e-4f);
    Input::QueueKey(Key::Down);
    // The same key from the same cell now works, which shows that the pause and nothing else held
    // back the earlier one.
    b.Step();
    EXPECT_EQ(DirectionOf(b.player->rgbd->velocity()), MovingDirection::DOWN);
}

TEST(Player, SwipesAndStopsSetTheAnimationParameters) {
    Board b(kRoom);
    auto* anim = b.player->animator.get();
    ASSERT_NE(anim, nullptr);
    b.Swipe(MovingDirection::LEFT);
    // The direction is readable straight after the swipe, while the speed below is read one frame
    // later.
    EXPECT_EQ(anim->GetInteger("MovingDirection"), static_cast<int>(MovingDirection::LEFT));
    b.Step();
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), b.player->thrust);
    b.StepUntil([&] { return b.player->isAcceptingMoveInput; });
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0);
    // Called without a slide, SetAnimator still writes the direction it is given.
    b.player->SetAnimator(MovingDirection::DOWN);
    EXPECT_EQ(anim->GetInteger("MovingDirection"), static_cast<int>(MovingDirection::DOWN));
}

TEST(Player, DeathParksTheCharacterAndLosesTheLevel) {
    Board b(kRoom);
    b.Swipe(MovingDirection::UP);
    b.player->reviveAndTeleportBackToInitialPosition();
    // The parking spot is far outside the board.
    EXPECT_EQ(b.player->transform().position(), (Vec3{99, 99, 0}));
    EXPECT_EQ(b.speed(), 0);
    EXPECT_EQ(b.score->lifeLeft, 0);
    EXPECT_FALSE(b.player->isAcceptingMoveInput);
    EXPECT_EQ(b.player->lastMove, MovingDirection::STAY);
    GameObject* vfx = b.player->explodeVFX.get();
    ASSERT_NE(vfx, nullptr);
    EXPECT_TRUE(vfx->activeSelf());
    // Had it stayed a child of the character, the effect would have been carried off to the
    // parking spot with it.
    EXPECT_EQ(vfx->parent(), nullptr) << "the effect stays where the character died";

    b.Step();
    EXPECT_EQ(b.level->Result, LevelResult::Lose);
    // Waiting well past the usual pause after a stop means that the swipe below is refused because
    // of the death, not because of that pause.
    b.StepSeconds(0.2f);
    b.Swipe(MovingDirection::DOWN);
    b.Step(3);
    EXPECT_EQ(b.player->transform().position(), (Vec3{99, 99, 0}));
}

TEST(Player, ShrinksItsColliderForAVentHoleForATenthOfASecond) {
    Board b(kRoom);
    GameObject* vent = GameObject::Create("Vent", &LevelRootOf(b.player->gameObject()));
    vent->SetTag("Vent");
    // Cell (3,2) lies between the start at (3,3) and the wall, so the upward slide must cross the
    // vent.
    vent->transform().SetPosition(b.CellCentre({3, 2}));
    // As a trigger it reports the contact without stopping the slide.
    vent->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* circle = b.player->GetComponent<CircleCollider2D>();
    b.Swipe(MovingDirection::UP);
    ASSERT_TRUE(b.StepUntil([&] { return circle->radius() == Player::kRadiusInHole; }, 10));
    // The vent takes the place of the floor block as the thing the character stands in.
    EXPECT_EQ(b.player->lastPlayBlockStandingIn.get(), vent);
    // The extra 0.02 s is a little more than one frame, so the radius has been put back by the
    // time it is read.
    b.StepSeconds(Player::kHoleTime + 0.02f);
    EXPECT_EQ(circle->radius(), Player::kRadius);
}

struct SkinCase {
    int index;
    const char* skin;
    const char* art;
};

TEST(Player, ChangeSkinShowsTheNamedSkinInItsSetupPose) {
    Board b(kRoom);
    auto* skeleton = b.player->skeleton.get();
    ASSERT_NE(skeleton, nullptr);
    auto* figure = skeleton->GetComponent<SpriteRenderer>();
    ASSERT_NE(figure, nullptr);
    // Indices 12 and -1 both fall back to the look of index 0. They come one after the other, so
    // the last change asks for a skin that is already worn, and the setup pose must be applied
    // again all the same.
    for (SkinCase c :
         {SkinCase{0, "hero", "art/skins/look_0.svg"}, SkinCase{3, "chick", "art/skins/look_3.svg"},
          SkinCase{11, "captain", ""}, SkinCase{12, "hero", "art/skins/look_0.svg"},
          SkinCase{-1, "hero", "art/skins/look_0.svg"}}) {
        const int poses = skeleton->setupPoseCount();
        b.player->ChangeSkin(c.index);
        EXPECT_EQ(skeleton->skinName(), c.skin) << c.index;
        EXPECT_EQ(skeleton->setupPoseCount(), poses + 1);
        EXPECT_EQ(figure->sprite, c.art) << c.index;
    }
}

} // namespace
