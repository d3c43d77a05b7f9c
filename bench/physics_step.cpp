// One physics step of a level-sized world: a 10 x 16 board of 160 static colliders (walls and
// floor-cell triggers), a sliding character, 4 push boxes and 2 kinematic patrols, stepped
// 10,000 times. Through the bridge (PhysicsWorld: transform sync, kinematic moves, contact
// tracking and report delivery to components) against a raw Box2D world holding the same bodies
// and shapes with the same settings, moved the same way.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>
#include <vector>

using namespace drift;

namespace {

// '#' is a wall, 'P' the character, 'B' a push box and '.' bare floor; P and B cells get a floor
// trigger as well. Both benchmarks build from this map, so an edit changes both worlds alike. It
// must keep one 'P', because the loops use the player without checking for null, and its size must
// agree with kRows and kCols.
const char* kBoard[] = {"##########", "#P.......#", "#........#", "#..B..B..#",
                        "#...##...#", "#........#", "#.#....#.#", "#........#",
                        "#..#..#..#", "#........#", "#..B.....#", "#...##...#",
                        "#.....B..#", "#........#", "#.#....#.#", "##########"};
constexpr int kRows = 16, kCols = 10;
constexpr float kDt = 0.02f;
// Both rows are open floor between the side walls, so the patrols' path crosses no wall cell.
constexpr int kPatrolRows[] = {7, 13};

// Cells are 2 units wide and rows count downwards while y points up, hence the minus: column 3,
// row 10 lies at (6, -20).
b2Vec2 Cell(int c, int r) {
    return {c * 2.0f, -r * 2.0f};
}

// The character's swipes: a new direction every 20 steps.
b2Vec2 Swipe(long step) {
    // Each direction holds for 20 steps and the cycle repeats after 120: step 130 gives 130 / 20 =
    // 6, and 6 % 6 = 0, so right again. At 50 units a second and 0.02 s a step, an unhindered
    // character covers 1 unit, half a cell, per step.
    static const b2Vec2 dirs[] = {{50, 0}, {0, -50}, {-50, 0}, {0, 50}, {0, -50}, {50, 0}};
    return dirs[(step / 20) % 6];
}
// The patrols go 5 cells right and back over 100 steps.
float PatrolX(long step) {
    // A triangle wave: step 0 gives x = 4, step 25 gives 9, step 50 the far end at 14, step 75
    // gives 9 again and step 100 is back at 4. In cells that is column 2 to column 7.
    float phase = static_cast<float>(step % 100) / 100.0f;
    return 4 + (phase < 0.5f ? phase : 1 - phase) * 20;
}

// Overrides all six contact callbacks, so each report the bridge delivers to its object costs a
// real call and is counted. Only the moving pieces carry one; the static cells do not.
struct Counter : Component {
    long reports = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++reports; }
    void OnTriggerStay2D(Collider2D&) override { ++reports; }
    void OnTriggerExit2D(Collider2D&) override { ++reports; }
    void OnCollisionEnter2D(const Collision2D&) override { ++reports; }
    void OnCollisionStay2D(const Collision2D&) override { ++reports; }
    void OnCollisionExit2D(const Collision2D&) override { ++reports; }
};

// Calls the physics world's fixed step directly and never steps the engine, so the timing leaves
// out the rest of a frame. The scene is built before the loop and is not timed.
void BM_BridgeStep(benchmark::State& state) {
    Engine engine;
    Rigidbody2D* player = nullptr;
    std::vector<Rigidbody2D*> patrols;
    std::vector<Counter*> counters;
    auto make = [](Vec2 at) {
        GameObject* g = GameObject::Create("piece");
        g->transform().SetPosition({at.x, at.y, 0});
        return g;
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            b2Vec2 p = Cell(c, r);
            GameObject* cell = make({p.x, p.y});
            auto* box = cell->AddComponent<BoxCollider2D>();
            if (kBoard[r][c] == '#') {
                cell->SetTag("CollisionBlock");
                box->SetSize({2, 2});
                // A wall cell ends here: it keeps its solid collider and gets neither the trigger
                // settings nor a piece.
                continue;
            }
            cell->SetTag("PlayBlock");
            // SetSize takes full widths while Box2D's SetAsBox takes half widths, so 0.2 here
            // matches 0.1 in the raw world, and 1.9 matches 0.95. Change such pairs together.
            box->SetSize({0.2f, 0.2f});
            box->SetIsTrigger(true);
            if (kBoard[r][c] == 'P') {
                GameObject* g = make({p.x, p.y});
                // Slightly less than half a cell, which leaves 0.02 units on each side in a
                // corridor one cell wide.
                g->AddComponent<CircleCollider2D>()->SetRadius(0.98f);
                player = g->AddComponent<Rigidbody2D>();
                counters.push_back(g->AddComponent<Counter>());
            } else if (kBoard[r][c] == 'B') {
                GameObject* g = make({p.x, p.y});
                g->AddComponent<BoxCollider2D>()->SetSize({1.9f, 1.9f});
                g->AddComponent<Rigidbody2D>();
                counters.push_back(g->AddComponent<Counter>());
            }
        }
    for (int row : kPatrolRows) {
        GameObject* g = make({PatrolX(0), Cell(0, row).y});
        g->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        patrols.push_back(rb);
        counters.push_back(g->AddComponent<Counter>());
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    long step = 0;
    for (auto _ : state) {
        // The velocity is set only when the direction changes; for the other 19 steps the solver
        // alone decides it, so a character stopped by a wall is not pushed on.
        if (step % 20 == 0) {
            b2Vec2 v = Swipe(step);
            player->SetVelocity({v.x, v.y});
        }
        // The target is the position for the end of this step, hence step + 1, and it must be
        // given before the world steps. The row's y is kept.
        for (auto* rb : patrols)
            rb->MovePosition({PatrolX(step + 1), rb->position().y});
        world.OnFixedStep(kDt);
        ++step;
    }
    long reports = 0;
    for (auto* c : counters)
        reports += c->reports;
    // An average over the whole run, so the uneven load of hits, pushes and rests shows as one
    // figure.
    state.counters["reports/step"] = static_cast<double>(reports) / static_cast<double>(step);
    state.counters["contacts"] = world.nativeWorld().GetContactCount();
}

void BM_RawBox2DStep(benchmark::State& state) {
    b2World world(b2Vec2(0, 0)); // bodies at rest sleep, as in the bridge
    auto body = [&](b2BodyType type, b2Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        // Bullet bodies also get continuous collision against other moving bodies, so the fast
        // character cannot skip through a push box between two steps.
        def.bullet = type == b2_dynamicBody;
        return world.CreateBody(&def);
    };
    // CreateFixture copies the shape, so callers may pass one that lives on their own stack.
    auto fixture = [](b2Body* b, const b2Shape& shape, bool sensor) {
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = sensor;
        def.friction = 0.4f;
        def.density = 1;
        b->CreateFixture(&def);
        // Gives every dynamic body mass 1 while keeping the inertia its shape implies per unit of
        // mass. A 1.9 x 1.9 box at density 1 starts with mass 3.61 and inertia about 2.17, and
        // ends with 1 and about 0.60. This must follow CreateFixture, which recomputes the mass
        // from the density.
        if (b->GetType() == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            md.I /= md.mass;
            md.mass = 1;
            b->SetMassData(&md);
        }
    };
    b2Body* player = nullptr;
    std::vector<b2Body*> patrols;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            b2PolygonShape box;
            bool wall = kBoard[r][c] == '#';
            box.SetAsBox(wall ? 1 : 0.1f, wall ? 1 : 0.1f);
            fixture(body(b2_staticBody, Cell(c, r)), box, !wall);
            if (kBoard[r][c] == 'P') {
                b2CircleShape circle;
                circle.m_radius = 0.98f;
                player = body(b2_dynamicBody, Cell(c, r));
                fixture(player, circle, false);
            } else if (kBoard[r][c] == 'B') {
                b2PolygonShape pushBox;
                pushBox.SetAsBox(0.95f, 0.95f);
                fixture(body(b2_dynamicBody, Cell(c, r)), pushBox, false);
            }
        }
    for (int row : kPatrolRows) {
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2Body* b = body(b2_kinematicBody, {PatrolX(0), Cell(0, row).y});
        fixture(b, circle, true);
        patrols.push_back(b);
    }
    long step = 0;
    for (auto _ : state) {
        if (step % 20 == 0) player->SetLinearVelocity(Swipe(step));
        // A kinematic body moves by its velocity, so the distance to the target is divided by the
        // step time: from 4 to 4.2 in 0.02 s needs 10 units a second. Measuring from the actual
        // position keeps rounding errors from adding up.
        for (auto* b : patrols)
            b->SetLinearVelocity({(PatrolX(step + 1) - b->GetPosition().x) / kDt, 0});
        world.Step(kDt, 8, 3);
        // Leaves the patrols without velocity between steps; the next pass works out a new one
        // from where they stand.
        for (auto* b : patrols)
            b->SetLinearVelocity({0, 0});
        ++step;
    }
    state.counters["contacts"] = world.GetContactCount();
}

// The fixed count makes both worlds run the same 10,000 steps, which is 500 swipes and 100 patrol
// rounds, so their times and final contact counts can be compared. Each repetition calls the
// function again and so starts from a newly built board.
BENCHMARK(BM_BridgeStep)->Iterations(10000)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)->Iterations(10000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
