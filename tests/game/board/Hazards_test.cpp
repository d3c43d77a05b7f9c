// Spike blocks and escalators on fixture levels, played through the real level scene.
#include "game/board/BoardFixture.h"

#include "engine/core/ObjectPool.h"
#include "engine/gfx/Animator.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardEffects.h"
#include "game/board/SpikeBlock.h"

#include <algorithm>

using namespace drift;
using drift::test::AtCell;
using drift::test::Board;
using drift::test::BoxAt;
using MD = MovingDirection;

namespace {

BoxCollider2D& SpikeCell(const Board& b, level::Cell c) {
    for (auto* spike : FindObjectsOfType<SpikeBlockScript>(true))
        if (b.CellOf(spike->transform()) == c)
            return *spike->transform().GetChild(0).gameObject().GetComponent<BoxCollider2D>();
    throw std::runtime_error("no spike block there");
}

// Spike blocks ------------------------------------------------------------------------------

TEST(Spikes, TheCharacterThatSlidesInDiesAndTheFirstDeathLosesTheLevel) {
    Board b("#######\n"
            "#@...X#\n"
            "#.....#\n"
            "####E##\n");
    b.Swipe(MD::RIGHT);
    ASSERT_TRUE(b.StepUntil([&] { return b.score->lifeLeft == 0; }, 60));
    EXPECT_EQ(b.player->transform().position(), (Vec3{99, 99, 0}));
    b.Step(2);
    EXPECT_EQ(b.level->Result, LevelResult::Lose);
    EXPECT_EQ(b.player->transform().position(), (Vec3{99, 99, 0})) << "nothing brings it back";
    EXPECT_FALSE(b.player->isAcceptingMoveInput);
}

TEST(Spikes, ACharacterSlidingPastInTheNextRowIsUnharmed) {
    Board b("#######\n"
            "#@....#\n"
            "#..X..#\n"
            "####E##\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {5, 1}));
    EXPECT_EQ(b.score->lifeLeft, 1);
}

TEST(Spikes, ABoxStopsInFrontAndTheCellIsATriggerAgainOnceTheBoxHasLeft) {
    Board b("#########\n"
            "#.....#.#\n"
            "#@$...X.#\n"
            "#.......#\n"
            "#####.###\n"
            "#####.###\n"
            "#####E###\n");
    BoxCollider2D& spike = SpikeCell(b, {6, 2});
    EXPECT_TRUE(spike.isTrigger());
    ASSERT_TRUE(b.Move(MD::RIGHT));
    ASSERT_NE(BoxAt(b, {5, 2}), nullptr) << "the box stops on the cell before the spikes";
    EXPECT_TRUE(AtCell(b, {4, 2}));
    EXPECT_FALSE(spike.isTrigger()) << "solid while the box is near";
    EXPECT_EQ(b.score->lifeLeft, 1);

    // Up, right and down push the box down the shaft, out of the spikes' reach.
    for (MD d : {MD::UP, MD::RIGHT, MD::DOWN})
        ASSERT_TRUE(b.Move(d));
    ASSERT_NE(BoxAt(b, {5, 5}), nullptr);
    EXPECT_TRUE(spike.isTrigger()) << "passable, and so deadly, again";
}

// Escalators --------------------------------------------------------------------------------

// A character sliding onto an escalator pointing up leaves it going up at 25 units per second,
// whatever its own speed and direction were.
struct BeltCase {
    const char* what;
    const char* header;
    const char* middleRow; // the row of the belt, with the character's start
    MD swipe;
};

TEST(Escalators, SendTheCharacterOffAlongTheirWayAt25UnitsPerSecond) {
    for (const BeltCase& c :
         {BeltCase{"from the left", "name: t\n", "#@.^..#\n", MD::RIGHT},
          BeltCase{"faster, from the right", "name: t\nthrust: 80\n", "#..^.@#\n", MD::LEFT}}) {
        SCOPED_TRACE(c.what);
        Board b(std::string("#######\n###.###\n###.###\n") + c.middleRow + "####.##\n####E##\n",
                c.header);
        b.Swipe(c.swipe);
        ASSERT_TRUE(b.StepUntil([&] { return b.player->rgbd->velocity().y > 0; }, 60));
        b.Step(3);
        EXPECT_NEAR(b.player->rgbd->velocity().x, 0, 1e-4f);
        EXPECT_NEAR(b.player->rgbd->velocity().y, 25, 1e-3f);
        auto* anim = b.player->animatorHolder->GetComponent<Animator>();
        EXPECT_EQ(anim->GetInteger("MovingDirection"), static_cast<int>(MD::UP));
        EXPECT_FALSE(b.player->isAcceptingMoveInput) << "no swipe before it stops";
        ASSERT_TRUE(b.StepUntil([&] { return b.player->isAcceptingMoveInput; }, 120));
        EXPECT_TRUE(AtCell(b, {3, 1}));
    }
}

TEST(Escalators, ACharacterHeldOnABeltSwipesOffItAndABeltCarriesItIntoTheOpenExit) {
    // Right onto the belt, which runs into the wall: it is held there. Down at once takes it
    // off, all the way to the wall below; right and up bring it onto a belt into the exit.
    Board b("#######\n"
            "#@.>#E#\n"
            "#....^#\n"
            "#.....#\n"
            "#######\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {3, 1}));
    ASSERT_TRUE(b.Move(MD::DOWN));
    EXPECT_TRUE(AtCell(b, {3, 3})) << "no input came back before the slide had ended";
    ASSERT_TRUE(b.Move(MD::RIGHT));
    b.Swipe(MD::UP);
    ASSERT_TRUE(b.StepUntil([&] { return b.level->Result == LevelResult::Win; }, 120));
}

TEST(Escalators, ThrowUpAPuffOfDustFromTheLevelsPoolAtEachGrab) {
    Board b("######\n"
            "#@.>.#\n"
            "#....#\n"
            "####E#\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    auto* pool = b.level->gameObject().GetComponentInChildren<ObjectPool>(true);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->builtCount(), 1);
    b.Step(30);
    EXPECT_EQ(pool->IdleCount(BoardEffects::kDust), 1) << "back in the pool once it has played";
}

} // namespace
