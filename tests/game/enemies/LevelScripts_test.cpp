// The level scripts: every one the level format names exists and drives the robots it takes,
// and the rhythms of their trees hold over a minute of game time.
#include "game/enemies/EnemyFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/LevelScripts.h"
#include "game/level/LevelScripts.h"

#include <cmath>
#include <memory>

using namespace drift;
using namespace drift::test;
using MD = MovingDirection;

namespace {

// The script's robots on one row, three cells apart, facing left, in a room of their own.
std::string LevelFor(const level::LevelScriptSignature& script) {
    std::string header =
        "name: " + std::string(script.name) + "\nscript: " + std::string(script.name) + "\n";
    const size_t n = script.enemies.size(), width = 3 * n + 4;
    const std::string wall(width, '#'), pad = "#" + std::string(width - 2, '.') + "#";
    std::string robots = pad;
    for (size_t i = 0; i < n; ++i) {
        const char letter = static_cast<char>('a' + i);
        header += std::string("enemy: ") + letter + " " +
                  level::pieces::EnemyKindName(script.enemies[i]) + " left\n";
        robots[3 + 3 * i] = letter;
    }
    return header + "\n" + wall + "\n#@" + std::string(width - 2, '#') + "\n" + pad + "\n" +
           robots + "\n" + pad + "\n#E" + std::string(width - 2, '#') + "\n" + wall + "\n";
}

struct Shot {
    char gun;
    MD direction;
    float time;
};

// Every bullet the level's guns fire, with the level time of the step that fired it. The probe
// lives in the main scene from before the level's first step, so it runs first in every step:
// it finds the bullets of the step before while the level's clock still reads that step.
struct ShotRecorder {
    std::vector<Shot> shots;
    std::vector<Ref<Bullet>> seen;

    std::function<void()> Install() {
        return [this] {
            Probe([this] {
                auto* level = FindObjectOfType<LevelManager>();
                for (Bullet* bullet : Live<Bullet>()) {
                    if (std::any_of(seen.begin(), seen.end(), [&](auto& r) { return r == bullet; }))
                        continue;
                    seen.push_back(bullet);
                    const Vec2 v = bullet->rgbd->velocity();
                    const MD d = v.x < 0   ? MD::LEFT
                                 : v.x > 0 ? MD::RIGHT
                                 : v.y > 0 ? MD::UP
                                           : MD::DOWN;
                    shots.push_back(
                        {bullet->gameObject().parent()->name().back(), d, level->LevelTime()});
                }
            });
        };
    }
};

} // namespace

TEST(LevelScripts, EveryScriptTheLevelsNameExistsAndDrivesEachRobotItTakes) {
    std::vector<std::string_view> signatures;
    for (const auto& s : level::LevelScriptSignatures())
        signatures.push_back(s.name);
    EXPECT_EQ(LevelScripts::Names(), signatures);
    EXPECT_EQ(signatures.size(), 23u);

    for (const auto& script : level::LevelScriptSignatures()) {
        SCOPED_TRACE(script.name);
        Board b(Board::Parse(LevelFor(script)));
        auto* manager = FindObjectOfType<AIManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Name(), script.name);
        const auto robots = Live<EnemyBase>();
        ASSERT_EQ(robots.size(), script.enemies.size());
        for (EnemyBase* robot : robots)
            EXPECT_TRUE(robot->behaviorTree) << robot->gameObject().name();
        b.StepSeconds(12.0f); // every tree loops at least once
        for (EnemyBase* robot : Live<EnemyBase>())
            EXPECT_GT(robot->behaviorTree.TickCount(), 590u);
    }
}

// A list filled in a scene by hand can still be wrong: the script says so and drives nothing.
TEST(LevelScripts, AListTooShortOrOfTheWrongKindDrivesNoRobot) {
    Log::ClearRecent();
    Board b("#######\n"
            "#@.a.b#\n"
            "#E#####\n"
            "#######\n",
            "name: Hand made\nenemy: a spike left\nenemy: b gun left\n\n");
    auto* spike = Robot<MovingSpikeEnemy>('a');
    auto* gun = Robot<GunShootingEnemy>('b');
    // Made in one batch, as a scene makes it: the list is there when the script wakes.
    auto make = [](auto* script, std::vector<Ref<EnemyBase>> list) {
        Engine::Get().BeginBatch();
        GameObject::Create("Script")
            ->AddComponent<std::remove_pointer_t<decltype(script)>>()
            ->enemyOfThisRound = std::move(list);
        Engine::Get().EndBatch();
    };
    make(static_cast<LevelNew8Script*>(nullptr), {gun, spike}); // two guns wanted
    EXPECT_TRUE(
        Log::Contains(LogLevel::Error, "LevelNew8Script: entry 1 of its enemies should be a gun"));
    EXPECT_FALSE(gun->behaviorTree);
    EXPECT_FALSE(spike->behaviorTree);

    make(static_cast<Level8AIScript*>(nullptr), {spike});
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level8AIScript: entry 1 of its enemies"));
    EXPECT_FALSE(spike->behaviorTree);
}

// The first gun fires up at once and right a second later, the second left at 1.5 s and down
// at 2.5 s, each every 2 s after, within a physics step of its beat for a whole minute.
TEST(LevelScripts, LevelNew6ScriptsGunsKeepTheirBeatForAMinute) {
    ShotRecorder recorder;
    Board b("#########\n"
            "#@#######\n"
            "#.......#\n"
            "#..a..b.#\n"
            "#.......#\n"
            "#E#######\n"
            "#########\n",
            "name: Beat\nscript: LevelNew6Script\nenemy: a gun up\nenemy: b gun left\n\n",
            recorder.Install());
    auto* script = FindObjectOfType<LevelNew6Script>();
    const auto* shots = &recorder.shots;
    b.StepSeconds(61.0f);
    EXPECT_FALSE(script->isDelay);
    struct Beat {
        char gun;
        MD direction;
        float first;
    };
    size_t matched = 0;
    for (Beat beat : {Beat{'a', MD::UP, 0}, Beat{'a', MD::RIGHT, 1}, Beat{'b', MD::LEFT, 1.5f},
                      Beat{'b', MD::DOWN, 2.5f}}) {
        SCOPED_TRACE(std::string(1, beat.gun) + " " + std::string(drift::EnumName(beat.direction)));
        std::vector<float> times;
        for (const Shot& s : *shots)
            if (s.gun == beat.gun && s.direction == beat.direction) times.push_back(s.time);
        ASSERT_GE(times.size(), 29u);
        matched += times.size();
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_NEAR(times[k], beat.first + 2.0f * static_cast<float>(k), 0.021f)
                << "shot " << k;
    }
    EXPECT_EQ(matched, shots->size()) << "nothing else is fired";
}

TEST(LevelScripts, Level8ScriptsSpikesMoveOppositeWaysAtTheSameMoments) {
    Board b("#######\n"
            "#@#####\n"
            "#.a.b.#\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            "#E#####\n"
            "#######\n",
            "name: Pair\nscript: Level8AIScript\nenemy: a spike up\nenemy: b spike down\n\n");
    auto* a = Robot<MovingSpikeEnemy>('a');
    auto* c = Robot<MovingSpikeEnemy>('b');
    Vec2 lastA = a->rgbd->position(), lastB = c->rgbd->position();
    int movingSteps = 0;
    Probe([&] {
        const Vec2 pa = a->rgbd->position(), pb = c->rgbd->position();
        EXPECT_EQ(a->isMoving, c->isMoving) << "at " << b.level->LevelTime();
        EXPECT_NEAR(pa.y - lastA.y, -(pb.y - lastB.y), 1e-4f) << "at " << b.level->LevelTime();
        if (a->isMoving) {
            ++movingSteps;
            EXPECT_EQ(a->facing(), a->facing() == MD::UP ? MD::UP : MD::DOWN);
            EXPECT_NE(a->facing(), c->facing());
        }
        lastA = pa;
        lastB = pb;
    });
    b.StepSeconds(11.0f); // two rounds of 5.5 s
    EXPECT_GT(movingSteps, 150);
}

TEST(LevelScripts, LevelNew28ScriptsTwelveSpikesNeverMoveAndEachShowsOneFront) {
    std::string header = "name: Twelve\nscript: LevelNew28Script\n";
    std::string row = "#";
    for (int i = 0; i < 12; ++i) {
        const char letter = static_cast<char>('a' + i);
        header += std::string("enemy: ") + letter + " spike up\n";
        row += std::string(".") + letter;
    }
    row += ".#";
    const std::string wall(row.size(), '#'), pad = "#" + std::string(row.size() - 2, '.') + "#";
    Board b(wall + "\n#@" + std::string(row.size() - 2, '#') + "\n" + pad + "\n" + row + "\n" +
                pad + "\n#E" + std::string(row.size() - 2, '#') + "\n" + wall + "\n",
            header + "\n");
    std::vector<MovingSpikeEnemy*> spikes;
    std::vector<Vec2> starts;
    for (int i = 0; i < 12; ++i) {
        spikes.push_back(Robot<MovingSpikeEnemy>(static_cast<char>('a' + i)));
        starts.push_back(spikes.back()->rgbd->position());
    }
    b.StepSeconds(12.0f);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const MD front = i < 3 ? MD::DOWN : i < 8 ? MD::LEFT : i < 10 ? MD::UP : MD::RIGHT;
        EXPECT_EQ(spikes[static_cast<size_t>(i)]->facing(), front);
        EXPECT_EQ(spikes[static_cast<size_t>(i)]->rgbd->position(), starts[static_cast<size_t>(i)]);
        int fronts = 0;
        for (int child = 1; child <= 4; ++child)
            fronts += spikes[static_cast<size_t>(i)]
                          ->transform()
                          .GetChild(child)
                          .gameObject()
                          .activeSelf();
        EXPECT_EQ(fronts, 1);
    }
}

// LevelNew27Script: the first spike walks left and back, the second down and up. The character
// catches the first one from behind; the second goes on with its rhythm.
TEST(LevelScripts, ASpikeDestroyedByTheCharacterStopsItsTreeAndTheOthersGoOn) {
    Board b("##########\n"
            "#....a..@#\n"
            "#E########\n"
            "##########\n"
            "####b#####\n"
            "####.#####\n"
            "####.#####\n"
            "####.#####\n"
            "##########\n",
            "name: Chase\nscript: LevelNew27Script\nenemy: a spike left\nenemy: b spike down\n\n");
    auto* other = Robot<MovingSpikeEnemy>('b');
    b.Swipe(MD::LEFT);
    ASSERT_TRUE(b.StepUntil([] { return Robot('a') == nullptr; }, 30));
    EXPECT_FALSE(Dead(b));
    const auto ticks = other->behaviorTree.TickCount();
    int moves = 0;
    bool was = other->isMoving;
    Probe([&] {
        moves += other->isMoving && !was;
        was = other->isMoving;
    });
    b.StepSeconds(3.0f);
    EXPECT_GE(moves, 3) << "its moves every 0.75 s went on";
    EXPECT_GT(other->behaviorTree.TickCount(), ticks + 140);
}
