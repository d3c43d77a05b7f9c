// The board geometry the game stands on: 2-unit cells, solid 2 x 2 walls, a sliding circle of
// radius 0.98 and small floor triggers at the cell centres.
#include "PhysicsFixture.h"

#include <cmath>
#include <cstring>

using namespace drift;
using namespace drift::test;

namespace {

constexpr float kCell = 2;
constexpr float kRadius = 0.98f;

Vec2 CellCentre(int col, int row) {
    return {col * kCell, -row * kCell};
}

// Stops a slide the way the game's character and push boxes do: on touching a wall, velocity 0
// and back onto the centre of the last floor cell overlapped. The character also stops behind a
// box that has slowed below 3 units per second.
class Slider : public Component {
public:
    Ref<GameObject> lastCell;
    std::vector<std::pair<long, std::string>> hits; // step and name of every wall hit
    void OnTriggerStay2D(Collider2D& other) override { Track(other); }
    void OnTriggerEnter2D(Collider2D& other) override { Track(other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (c.CompareTag("CollisionBlock"))
            hits.push_back({PhysicsWorld::Get().stepCount(), c.gameObject().name()});
        Stop(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Stop(c); }

private:
    void Track(Collider2D& other) {
        if (other.CompareTag("PlayBlock")) lastCell = &other.gameObject();
    }
    void Stop(const Collision2D& c) {
        bool slowBox = c.CompareTag("PushBox") && c.rigidbody && c.rigidbody->speed() < 3;
        if (!c.CompareTag("CollisionBlock") && !slowBox) return;
        auto* rb = GetComponent<Rigidbody2D>();
        rb->SetVelocity({});
        if (lastCell) rb->SetPosition(lastCell->transform().position().xy());
    }
};

class Board : public PhysicsTest {
protected:
    // '#' wall, '.' floor, 'P' the character on a floor cell, 'B' a push box on a floor cell.
    void Build(const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                char ch = rows[r][c];
                std::string at = std::to_string(c) + "," + std::to_string(r);
                if (ch == '#') {
                    GameObject* wall = Make("wall " + at, CellCentre(c, r));
                    wall->SetTag("CollisionBlock");
                    Box(wall, {2, 2});
                    continue;
                }
                GameObject* cell = Make("cell " + at, CellCentre(c, r));
                cell->SetTag("PlayBlock");
                Box(cell, {0.2f, 0.2f}, true);
                if (ch == 'P') {
                    player = Make("player", CellCentre(c, r));
                    player->SetTag("Player");
                    Circle(player, kRadius);
                    playerBody = Body(player, RigidbodyType2D::Dynamic);
                    slider = player->AddComponent<Slider>();
                }
                if (ch == 'B') {
                    box = Make("box", CellCentre(c, r));
                    box->SetTag("PushBox");
                    Box(box, {1.9f, 1.9f});
                    boxBody = Body(box, RigidbodyType2D::Dynamic);
                    boxSlider = box->AddComponent<Slider>();
                }
            }
    }
    GameObject* player = nullptr;
    Rigidbody2D* playerBody = nullptr;
    Slider* slider = nullptr;
    GameObject* box = nullptr;
    Rigidbody2D* boxBody = nullptr;
    Slider* boxSlider = nullptr;
};

// A cross of four one-cell corridors, each four cells long, around the start cell (5, 5).
const std::vector<std::string> kCross = {"###########", "#####.#####", "#####.#####", "#####.#####",
                                         "#####.#####", "#....P....#", "#####.#####", "#####.#####",
                                         "#####.#####", "#####.#####", "###########"};

struct SlideCase {
    Vec2 direction;
    float speed;
    const char* endWall;
};

class Slide : public Board, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slide, StopsOnTheLastCellOnTheStepItMeetsTheEndWall) {
    const SlideCase& s = GetParam();
    Build(kCross);
    Vec2 start = CellCentre(5, 5);
    Vec2 last = start + s.direction * 8; // the fourth cell along the arm
    playerBody->SetVelocity(s.direction * s.speed);

    // The circle touches the end wall once its centre is within 0.99 (radius and Box2D's skin)
    // of the wall face, 9 units out: the first step that would carry it past 8.01.
    float perStep = s.speed * Time::fixedDeltaTime();
    long contactStep = static_cast<long>(std::floor(8.01f / perStep)) + 1;
    for (int i = 0; i < 60; ++i) {
        Step();
        // Never past the end wall's face, whatever the speed.
        float along = Vec2::Dot(playerBody->position() - start, s.direction);
        ASSERT_LE(along, 9 - kRadius + 0.011f) << "step " << i + 1;
    }
    ASSERT_EQ(slider->hits.size(), 1u) << "side walls must never be touched";
    EXPECT_EQ(slider->hits[0].first, contactStep);
    EXPECT_EQ(slider->hits[0].second, s.endWall);
    // Put back on the last cell, it stays there.
    EXPECT_NEAR(playerBody->position().x, last.x, 1e-5);
    EXPECT_NEAR(playerBody->position().y, last.y, 1e-5);
    EXPECT_EQ(playerBody->velocity(), Vec2{});
    EXPECT_NEAR(player->transform().position().x, last.x, 1e-5);
    EXPECT_NEAR(player->transform().position().y, last.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Corridors, Slide,
    ::testing::Values(SlideCase{{0, -1}, 50, "wall 5,10"}, SlideCase{{0, 1}, 50, "wall 5,0"},
                      SlideCase{{1, 0}, 50, "wall 10,5"}, SlideCase{{-1, 0}, 50, "wall 0,5"},
                      SlideCase{{0, -1}, 25, "wall 5,10"}, SlideCase{{-1, 0}, 25, "wall 0,5"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Board, ABoxPushedByTheCircleStopsAtTheWall) {
    Build({"#########", "#P..B...#", "#########"});
    playerBody->SetVelocity({50, 0});
    float wallFace = CellCentre(8, 1).x - 1;
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_LE(boxBody->position().x + 0.95f, wallFace + 0.011f) << "step " << i + 1;
        ASSERT_LE(playerBody->position().x + kRadius, boxBody->position().x - 0.95f + 0.011f)
            << "step " << i + 1;
    }
    EXPECT_EQ(slider->hits.size(), 0u);
    ASSERT_EQ(boxSlider->hits.size(), 1u);
    EXPECT_EQ(boxSlider->hits[0].second, "wall 8,1");
    // The box rests on the last cell before the wall, the character on the cell behind it.
    EXPECT_NEAR(boxBody->position().x, CellCentre(7, 1).x, 1e-4);
    EXPECT_NEAR(boxBody->position().y, CellCentre(7, 1).y, 1e-4);
    EXPECT_NEAR(boxBody->rotation(), 0, 0.5);
    EXPECT_NEAR(playerBody->position().x, CellCentre(6, 1).x, 1e-4);
    EXPECT_NEAR(playerBody->position().y, CellCentre(6, 1).y, 1e-4);
    EXPECT_LT(boxBody->speed(), 0.01f);
    EXPECT_EQ(playerBody->velocity(), Vec2{});
}

// Everything the game's bodies do in a level, twice: the same positions bit for bit.
std::vector<std::uint64_t> PlayLevel(int steps) {
    Engine engine;
    auto make = [](const char* name, Vec2 at) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition({at.x, at.y, 0});
        return g;
    };
    for (int r = 0; r < static_cast<int>(kCross.size()); ++r)
        for (int c = 0; c < static_cast<int>(kCross[r].size()); ++c) {
            GameObject* g = make(kCross[r][c] == '#' ? "wall" : "cell", CellCentre(c, r));
            g->SetTag(kCross[r][c] == '#' ? "CollisionBlock" : "PlayBlock");
            auto* b = g->AddComponent<BoxCollider2D>();
            if (kCross[r][c] == '#')
                b->SetSize({2, 2});
            else
                b->SetSize({0.2f, 0.2f}), b->SetIsTrigger(true);
        }
    // A character that turns a quarter on every wall it meets.
    struct Turner : Slider {
        int turn = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            Slider::OnCollisionEnter2D(c);
            const Vec2 dirs[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, 1}, {1, 0}};
            GetComponent<Rigidbody2D>()->SetVelocity(dirs[turn++ % 6] * 50);
        }
    };
    GameObject* player = make("player", CellCentre(5, 5));
    player->AddComponent<CircleCollider2D>()->SetRadius(kRadius);
    auto* rb = player->AddComponent<Rigidbody2D>();
    player->AddComponent<Turner>();
    rb->SetVelocity({0, 50});
    GameObject* box = make("box", CellCentre(7, 5));
    box->AddComponent<BoxCollider2D>()->SetSize({1.9f, 1.9f});
    auto* boxBody = box->AddComponent<Rigidbody2D>();
    // A kinematic patrol moved by position across the lower arm.
    GameObject* enemy = make("enemy", CellCentre(5, 8));
    enemy->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* enemyBody = enemy->AddComponent<Rigidbody2D>();
    enemyBody->SetBodyType(RigidbodyType2D::Kinematic);

    std::vector<std::uint64_t> hashes;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        h = (h ^ u) * 1099511628211ull;
    };
    for (int i = 0; i < steps; ++i) {
        float phase = static_cast<float>(i % 100) / 100.0f;
        enemyBody->MovePosition(CellCentre(5, 8) +
                                Vec2{phase < 0.5f ? phase * 4 : (1 - phase) * 4, 0});
        engine.Step(Time::fixedDeltaTime());
        for (Rigidbody2D* b : {rb, boxBody, enemyBody}) {
            mix(b->position().x);
            mix(b->position().y);
            mix(b->rotation());
        }
        hashes.push_back(h);
    }
    return hashes;
}

TEST(Determinism, AThousandStepsGiveTheSamePositionsStepByStep) {
    auto first = PlayLevel(1000);
    auto second = PlayLevel(1000);
    ASSERT_EQ(first.size(), 1000u);
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "step " << i + 1;
}

} // namespace
