// Robots on fixture levels: a spike's straight move, its front and its body, bullets, what
// destroys a robot, its pooled effects and how it is drawn facing either way.
#include "game/enemies/EnemyFixture.h"

#include "engine/core/ObjectPool.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardEffects.h"
#include "game/board/PieceKit.h"
#include "game/board/SpikeBlock.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/KillScript.h"

#include <optional>
#include <set>
#include <utility>

using namespace drift;
using namespace drift::test;
using MD = MovingDirection;

namespace {

// Level12AIScript: move RIGHT 6 in 0.75 s, wait 1, turn 180 in 0.75 s, move LEFT 6 in 0.75 s...
const char* kPatrol = "name: Patrol\nscript: Level12AIScript\nenemy: s spike right\n\n";
const char* kPatrolGrid = "##########\n"
                          "#s......E#\n"
                          "#@########\n"
                          "##########\n";

} // namespace

TEST(Spike, AMoveAsksAFixedStepPerPhysicsStepAndSnapsOntoItsEnd) {
    Board b(kPatrolGrid, kPatrol);
    auto* spike = Robot<MovingSpikeEnemy>('s');
    ASSERT_NE(spike, nullptr);
    // Copied before any step, because initialPosition moves on with the robot: by the end of the
    // first leg it holds start.x + 6.
    const Vec2 start = spike->initialPosition;
    std::vector<float> xs;
    std::vector<bool> moving;
    Probe([&] {
        xs.push_back(spike->rgbd->position().x - start.x);
        moving.push_back(spike->isMoving);
    });
    // The leg, the wait and the turn take 0.75 + 1 + 0.75 = 2.5 s, so 3 s also takes in the start
    // of the way back, which the last checks need.
    b.StepSeconds(3.0f);
    ASSERT_GT(xs.size(), 100u);
    // Every step of the move asks for 6 / 0.75 * 0.02 = 0.16; the last one overshoots and the
    // next call puts the robot exactly on the end.
    size_t end = 0;
    // Leaves end on the first sample that is no longer moving. A robot not yet moving at the first
    // sample gives end = 0, and the check for 6.0 below then fails.
    while (end < xs.size() && moving[end])
        ++end;
    ASSERT_LT(end, xs.size());
    // 37 steps of 0.16 make 5.92 and the 38th would make 6.08, past the end of 6. The bound i + 1
    // < end leaves out the difference that leads into the last moving sample.
    for (size_t i = 1; i + 1 < end; ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], 0.16f, 1e-4f) << "step " << i;
    EXPECT_EQ(xs[end], 6.0f);
    EXPECT_EQ(spike->initialPosition, (Vec2{start.x + 6, start.y}));
    // The next move (after the wait and the turn) starts from there.
    const auto back = std::find_if(xs.begin() + static_cast<long>(end), xs.end(),
                                   [](float x) { return x < 6.0f; });
    ASSERT_NE(back, xs.end());
    // The search starts at end, so the samples below 6 from the way out are skipped; the first one
    // found is one step back, 6 - 0.16 = 5.84.
    EXPECT_NEAR(*back, 6.0f - 0.16f, 1e-4f);
    EXPECT_EQ(spike->facing(), MD::LEFT);
}

// A robot that turned round and walks back has its front ahead of it in the world.
TEST(Spike, AfterATurnTheFrontLeadsTheWayBack) {
    Board b(kPatrolGrid, kPatrol);
    auto* spike = Robot<MovingSpikeEnemy>('s');
    // Both conditions are needed: the facing alone doesn't tell that the walk back has begun, and
    // isMoving alone is already true on the way out.
    ASSERT_TRUE(b.StepUntil([&] { return spike->facing() == MD::LEFT && spike->isMoving; }));
    EXPECT_NEAR(spike->rgbd->rotation(), 180.0f, 1e-3f);
    const Vec2 centre = spike->rgbd->position();
    // A half turn of the body mirrors an offset carried round with it, so -kFrontOffset would come
    // out as +kFrontOffset. Comparing the front's own position with the body's centre shows which
    // side it is on.
    const Vec3 front = spike->leftArrow->transform().position();
    EXPECT_NEAR(front.x, centre.x - MovingSpikeEnemy::kFrontOffset, 1e-3f);
    EXPECT_NEAR(front.y, centre.y, 1e-3f);
    EXPECT_FALSE(spike->rightArrow->activeSelf());
}

// One approach to robot a. characterDies settles both outcomes, since exactly one of the two is
// lost: true means the robot is still there, false means it is gone and the character lives.
struct Encounter {
    const char* name;
    const char* grid;
    MD swipe;
    bool characterDies;
};

class SpikeEncounter : public testing::TestWithParam<Encounter> {};

// LevelNew5Script keeps both spikes standing with their start fronts (facing left).
TEST_P(SpikeEncounter, TheFrontKillsAndTheBodyIsDestroyed) {
    const Encounter& e = GetParam();
    Board b(e.grid, "name: Meet\nscript: LevelNew5Script\nenemy: a spike left\n"
                    "enemy: b spike left\n\n");
    b.Step(5);
    ASSERT_NE(Robot('a'), nullptr);
    std::vector<bool> invulnerable;
    Probe([&] {
        // Sampled only while a exists. Where the character dies the robot stays, so the last entry
        // is then the state at the end of the run.
        if (auto* a = Robot('a')) invulnerable.push_back(a->isJustKilledSomethingSoInvulnerable);
    });
    b.Swipe(e.swipe);
    b.StepUntil([&] { return Dead(b) || !Robot('a'); }, 60);
    // Looked up before the extra second runs: an explosion is played out and inactive again within
    // 0.6 s, as the pool test below shows, so a later look could miss it.
    const bool exploded = GameObject::Find("RobotExplode") != nullptr;
    b.StepSeconds(1.0f);
    EXPECT_EQ(Dead(b), e.characterDies);
    EXPECT_EQ(Robot('a') == nullptr, !e.characterDies) << "the robot survives only its front";
    EXPECT_NE(Robot('b'), nullptr) << "the other robot is untouched";
    if (e.characterDies) {
        EXPECT_EQ(b.player->transform().position(), b.player->somewhere);
        // Invulnerable from the kill (in a step's reports) through the next physics step.
        const auto steps = std::count(invulnerable.begin(), invulnerable.end(), true);
        // The probe runs in the step's fixed update, ahead of the reports in which the kill
        // happens, so the flag first shows one step later and is seen once.
        EXPECT_EQ(steps, 1);
        EXPECT_FALSE(invulnerable.back());
    } else {
        EXPECT_TRUE(b.player->isAcceptingMoveInput) << "it slid on through and stopped";
        EXPECT_TRUE(exploded) << "the explosion shows";
    }
}

// Robot a faces left in each case. Moving right from its left meets the front, moving left from
// its right meets the back, and moving down from above meets the side. Robot b stands off the
// character's line in all three, so it must survive.
INSTANTIATE_TEST_SUITE_P(Enemies, SpikeEncounter,
                         testing::Values(Encounter{"IntoItsFront",
                                                   "########\n"
                                                   "#@...a.#\n"
                                                   "#b######\n"
                                                   "#E######\n"
                                                   "########\n",
                                                   MD::RIGHT, true},
                                         Encounter{"FromBehind",
                                                   "########\n"
                                                   "#..a..@#\n"
                                                   "#b######\n"
                                                   "#E######\n"
                                                   "########\n",
                                                   MD::LEFT, false},
                                         Encounter{"FromTheSide",
                                                   "########\n"
                                                   "#b..@..#\n"
                                                   "#...a..#\n"
                                                   "#...####\n"
                                                   "#E######\n"
                                                   "########\n",
                                                   MD::DOWN, false}),
                         [](const testing::TestParamInfo<Encounter>& info) {
                             return std::string(info.param.name);
                         });

// Level16AIScript fires left at once, then turns to fire down.
const char* kGun = "name: Gun\nscript: Level16AIScript\nenemy: g gun left\n\n";

TEST(Bullet, FliesAtItsSpeedAlongTheWayItWasFired) {
    Board b("###########\n"
            "#@#########\n"
            "#....g...E#\n"
            "###########\n"
            "###########\n",
            kGun);
    auto* gun = Robot<GunShootingEnemy>('g');
    // The gun's cell is the middle one, column 5 of 0 to 10 and row 2 of 0 to 4, and the grid is
    // centred on the origin. A bullet's x is thus its offset from the gun.
    ASSERT_EQ(gun->transform().position(), (Vec3{0, 0, 0}));
    Ref<Bullet> left;
    std::optional<Vec3> atOneSecond;
    Probe([&] {
        // The gun later fires down as well, so a negative x velocity picks out the first shot.
        for (Bullet* bullet : Live<Bullet>())
            if (!left && bullet->rgbd->velocity().x < 0) left = bullet;
        // Taken once, at the first step with a level time of 1 s or more. The optional keeps later
        // steps from overwriting the sample, and stays empty for the assert below to catch if no
        // bullet was sampled.
        if (left && !atOneSecond && b.level->LevelTime() >= 1.0f) {
            atOneSecond = left->transform().position();
            EXPECT_EQ(left->gameObject().parent(), &gun->gameObject()) << "a child of its gun";
        }
    });
    b.StepSeconds(1.2f);
    ASSERT_TRUE(atOneSecond);
    EXPECT_NEAR(atOneSecond->x, -5.0f, 1e-3f);
    EXPECT_NEAR(atOneSecond->y, 0.0f, 1e-4f);
    EXPECT_FALSE(Dead(b));
}

TEST(Bullet, IsGoneWhenItReachesABoxOrAWallAndMovesNeither) {
    Board b("###########\n"
            "#...$.g..E#\n"
            "#@#########\n"
            "###########\n",
            kGun);
    PushBox* box = FindObjectOfType<PushBox>();
    const Vec3 boxAt = box->transform().position();
    b.StepSeconds(0.2f);
    // Shows that a bullet was in flight at all; without this, the check that no left-flying one
    // remains would also pass for a gun that never fired.
    ASSERT_EQ(Live<Bullet>().size(), 1u);
    b.StepSeconds(1.0f);
    for (Bullet* bullet : Live<Bullet>())
        EXPECT_GE(bullet->rgbd->velocity().x, 0) << "the one fired left is gone";
    EXPECT_EQ(box->transform().position(), boxAt);
    EXPECT_NE(GameObject::Find("BulletHit"), nullptr);
    b.StepSeconds(2.0f);
    EXPECT_TRUE(Live<Bullet>().empty()) << "the ones fired down met the wall below";
}

// A deadly cell in a patrol's way destroys the robot, unless the zone is solo (a bullet's).
TEST(Spike, APatrolIntoADeadlyCellExplodesButNotIntoASoloOne) {
    for (bool solo : {false, true}) {
        SCOPED_TRACE(solo ? "solo" : "not solo");
        Board b(kPatrolGrid, kPatrol);
        const Vec3 cell = b.CellCentre({4, 1});
        GameObject* deadly = GameObject::Create("Deadly");
        deadly->transform().SetPosition(cell);
        board::AddBox(*deadly, {2, 2}, true);
        deadly->AddComponent<KillScript>()->isDestroyableSolo = solo;
        b.StepSeconds(1.0f);
        EXPECT_EQ(Robot('s') == nullptr, !solo);
    }
}

// A won level stays won on screen: a deadly touch on the character in the open exit is ignored.
TEST(KillZone, SparesTheCharacterOnceTheLevelIsDecided) {
    Board b("#####\n"
            "#@.E#\n"
            "#####\n");
    b.Step();
    b.Swipe(MD::RIGHT);
    // The win has to be reached first. The zone is then put right on top of the character, so the
    // two overlap from the start and only the decided result can spare it.
    ASSERT_TRUE(b.StepUntil([&] { return b.level->Result == LevelResult::Win; }, 60));
    GameObject* deadly = GameObject::Create("Deadly");
    deadly->transform().SetPosition(b.player->transform().position());
    board::AddBox(*deadly, {2, 2}, true);
    deadly->AddComponent<KillScript>();
    b.StepSeconds(0.2f);
    EXPECT_EQ(b.score->lifeLeft, 1);
    EXPECT_NE(b.player->transform().position(), b.player->somewhere);
}

// What a patrol runs into on a shipped board: a spike block, or another robot's front head on
// (LevelNew2Script walks its two spikes towards each other, each with its front ahead).
struct Crash {
    const char* name;
    const char* header;
    const char* grid;
    std::string gone;
};

TEST(Spike, APatrolIntoASpikeBlockOrAnotherRobotsFrontExplodes) {
    const Crash cases[] = {
        {"into a spike block", kPatrol,
         "##########\n"
         "#s..X...E#\n"
         "#@########\n"
         "##########\n",
         "s"},
        {"head on into another robot",
         "name: HeadOn\nscript: LevelNew2Script\nenemy: a spike left\nenemy: b spike right\n\n",
         "##########\n"
         "#.b....a.#\n"
         "#@########\n"
         "#E########\n"
         "##########\n",
         "ab"},
    };
    for (const Crash& c : cases) {
        SCOPED_TRACE(c.name);
        Board b(c.grid, c.header);
        int explosionsSeen = 0;
        Probe([&] {
            for (ObjectPool* pool : FindObjectsOfType<ObjectPool>())
                for (const GameObject* fx : pool->gameObject().children())
                    explosionsSeen += fx->activeSelf() && fx->name() == "RobotExplode";
        });
        b.StepSeconds(1.0f);
        for (char robot : c.gone) {
            EXPECT_EQ(Robot(robot), nullptr) << robot << " exploded";
        }
        EXPECT_GT(explosionsSeen, 0);
        EXPECT_FALSE(Dead(b));
        if (std::string(c.grid).find('X') != std::string::npos) {
            EXPECT_NE(FindObjectOfType<SpikeBlockScript>(), nullptr) << "the spike block stays";
        }
    }
}

// Explosions and bullet hits come from the level's pool and go back to it: once the pool is
// warm, a run of them builds nothing new.
TEST(Effects, ExplosionsAndBulletHitsReuseTheLevelsPool) {
    {
        SCOPED_TRACE("robots exploding one after another");
        // Robots without a script stand still.
        Board b("#########\n"
                "#@a.b.c.#\n"
                "#.d.e.f.#\n"
                "#E#######\n"
                "#########\n",
                "name: Pool\nenemy: a spike left\nenemy: b spike up\nenemy: c gun left\n"
                "enemy: d spike right\nenemy: e gun down\nenemy: f spike down\n\n");
        ObjectPool& pool = BoardEffects::LevelPool(b.level->gameObject());
        for (char letter : std::string("abcdef")) {
            EnemyBase* robot = Robot(letter);
            ASSERT_NE(robot, nullptr);
            const Vec3 at = robot->transform().position();
            robot->Explode();
            GameObject* fx = GameObject::Find("RobotExplode");
            ASSERT_NE(fx, nullptr);
            EXPECT_EQ(fx->transform().position(), (Vec3{at.x, at.y, 0})) << letter;
            EXPECT_EQ(fx->parent(), &pool.gameObject()) << "not left on the robot";
            // Long enough for the effect to play out, so the next robot explodes only once this
            // one is idle again. With two playing at the same time the pool would need a second,
            // and the count of 1 below would fail.
            b.StepSeconds(0.6f);
            EXPECT_FALSE(fx->activeSelf()) << "back in the pool once played";
        }
        EXPECT_EQ(pool.builtCount(), 1);
        EXPECT_EQ(pool.IdleCount(EnemyEffects::kExplosion), 1);
    }
    {
        SCOPED_TRACE("bullets ending on walls");
        Board b("#######\n"
                "#@#####\n"
                "#..g.E#\n"
                "#######\n",
                kGun);
        ObjectPool& pool = BoardEffects::LevelPool(b.level->gameObject());
        std::vector<Ref<Bullet>> fired;
        Probe([&] {
            // A bullet is seen on each step it flies, so it is added only if not yet listed;
            // fired.size() is then the number of different bullets.
            for (Bullet* bullet : Live<Bullet>())
                if (std::none_of(fired.begin(), fired.end(), [&](auto& r) { return r == bullet; }))
                    fired.emplace_back(bullet);
        });
        b.StepSeconds(2.5f);
        // Noted after a warm-up of 2.5 s. From here on the number built must not grow, though at
        // least ten more bullets are fired in the next 12 s.
        const int warm = pool.builtCount();
        const size_t firedWarm = fired.size();
        b.StepSeconds(12.0f);
        EXPECT_GE(fired.size(), firedWarm + 10);
        EXPECT_LE(Live<Bullet>().size(), 2u) << "the others ended on the walls";
        // Without this, a pool that never built a hit would pass the next check as 0 == 0.
        EXPECT_GE(warm, 1);
        EXPECT_EQ(pool.builtCount(), warm) << "every later hit reused a pooled one";
        EXPECT_FALSE(Dead(b));
    }
}

// Facing right, a robot shows its left pictures mirrored: the drawn frame holds each picture it
// uses with its mirror flag. Robots without a script keep the facing of the level file.
struct Look {
    const char* enemy;
    // The whole set is compared, so an extra picture or a wrong flag fails as well as a missing
    // one. A picture drawn twice with the same flag counts once.
    std::set<std::pair<std::string, bool>> drawn; // picture, mirrored
};

TEST(Robot, FacingRightIsItsLeftPictureMirrored) {
    // Only side pictures are mirrored: facing up has pictures of its own, and a gun robot's
    // robot_gun stays as it is while gun_side flips.
    const Look cases[] = {
        {"enemy: a spike right",
         {{"art/board/robot_spike_left", true}, {"art/board/robot_face_side", true}}},
        {"enemy: a spike left",
         {{"art/board/robot_spike_left", false}, {"art/board/robot_face_side", false}}},
        {"enemy: a spike up",
         {{"art/board/robot_spike_up", false}, {"art/board/robot_face_up", false}}},
        {"enemy: a gun right", {{"art/board/robot_gun", false}, {"art/board/gun_side", true}}},
        {"enemy: a gun left", {{"art/board/robot_gun", false}, {"art/board/gun_side", false}}},
    };
    for (const Look& c : cases) {
        SCOPED_TRACE(c.enemy);
        Board b("#####\n"
                "#@.a#\n"
                "#E###\n"
                "#####\n",
                std::string("name: Look\n") + c.enemy + "\n\n",
                [] { GameObject::Create("Camera")->AddComponent<Camera>(); });
        std::set<std::pair<std::string, bool>> drawn;
        for (const DrawItem& item : RenderSystem::Get().Build().items)
            if (item.texture.starts_with("art/board/robot") ||
                item.texture.starts_with("art/board/gun"))
                drawn.insert({item.texture, item.flipX});
        EXPECT_EQ(drawn, c.drawn);
    }
}
