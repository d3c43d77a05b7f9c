// Bodies: velocity, teleports, kinematic moves, world-space motion, which body a collider
// belongs to, static colliders following their transforms, and the queries.
#include "PhysicsFixture.h"

#include <box2d/box2d.h>

using namespace drift;
using namespace drift::test;

namespace {

TEST_F(PhysicsTest, VelocityIsSetAndStaysUntilSomethingChangesIt) {
    // Configured inside a batch, before the body exists.
    engine.BeginBatch();
    GameObject* ball = Make("ball", {0, 0});
    Circle(ball, 0.98f);
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, {10, 0});
    rb->SetVelocity({0, 0});
    rb->SetVelocity({50, 0}); // set, not added
    EXPECT_EQ(rb->velocity(), (Vec2{50, 0}));
    engine.EndBatch();
    Step(100);
    EXPECT_EQ(rb->velocity(), (Vec2{50, 0})); // no gravity, no drag
    EXPECT_NEAR(rb->position().x, 100, 1e-3);
    EXPECT_NEAR(ball->transform().position().x, 100, 1e-3);
    EXPECT_FLOAT_EQ(rb->speed(), 50);
    EXPECT_FLOAT_EQ(rb->mass(), 1);

    rb->SetDrag(2);
    Step(10);
    EXPECT_LT(rb->speed(), 40);
}

TEST_F(PhysicsTest, MovingTheBodyOrItsTransformTeleportsAndKeepsTheVelocity) {
    GameObject* ball = Make("ball", {0, 0});
    Circle(ball, 0.5f);
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, {50, 0});
    Step(2);
    rb->SetPosition({0, 10});
    EXPECT_EQ(rb->position(), (Vec2{0, 10}));
    EXPECT_EQ(ball->transform().position(), (Vec3{0, 10, 0}));
    EXPECT_EQ(rb->velocity(), (Vec2{50, 0}));
    Step();
    EXPECT_NEAR(rb->position().x, 1, 1e-5);
    EXPECT_NEAR(rb->position().y, 10, 1e-5);

    ball->transform().SetPosition({-20, 3, 0}); // game code moving the object itself
    EXPECT_EQ(rb->position(), (Vec2{-20, 3}));
    Step();
    EXPECT_NEAR(rb->position().x, -19, 1e-5);
    EXPECT_NEAR(rb->position().y, 3, 1e-5);
    EXPECT_EQ(rb->velocity(), (Vec2{50, 0}));
}

TEST_F(PhysicsTest, ABodyMovesInWorldSpaceWhateverItsParentDoes) {
    GameObject* gun = Make("gun", {0, 0});
    GameObject* bullet = Make("bullet", {0, 0}, gun);
    Circle(bullet, 0.2f, true);
    Rigidbody2D* rb = Body(bullet, RigidbodyType2D::Kinematic, {-5, 0});
    Step(10);
    gun->transform().SetPosition({10, 10, 0});
    Step(40);
    EXPECT_NEAR(rb->position().x, -5, 1e-3);
    EXPECT_NEAR(rb->position().y, 0, 1e-5);
    EXPECT_NEAR(bullet->transform().position().x, -5, 1e-3);
    EXPECT_NEAR(bullet->transform().position().y, 0, 1e-4);
}

TEST_F(PhysicsTest, KinematicMovesLandOnTheTargetAndPushWhatIsInTheWay) {
    GameObject* spike = Make("spike", {0, 0});
    Box(spike, {1, 1});
    Rigidbody2D* rb = Body(spike, RigidbodyType2D::Kinematic);
    GameObject* ball = Make("ball", {1.2f, 0});
    Circle(ball, 0.5f);
    Rigidbody2D* ballBody = Body(ball, RigidbodyType2D::Dynamic);

    rb->MovePosition({0.16f, 0});
    EXPECT_EQ(rb->position(), (Vec2{0, 0})); // only on the next step
    Step();
    EXPECT_NEAR(rb->position().x, 0.16f, 1e-6);
    EXPECT_EQ(rb->velocity(), (Vec2{}));
    Vec2 there = rb->position();
    Step(3);
    EXPECT_EQ(rb->position(), there); // a move lasts one step

    for (int i = 2; i <= 5; ++i) {
        rb->MovePosition({0.16f * i, 0});
        Step();
    }
    EXPECT_NEAR(rb->position().x, 0.8f, 1e-6);
    EXPECT_GT(ballBody->position().x, 1.2f); // pushed along

    rb->MoveRotation(90);
    Step();
    EXPECT_NEAR(rb->rotation(), 90, 1e-4);
    EXPECT_NEAR(spike->transform().eulerAngles().z, 90, 1e-4);

    // A position set after a move request wins: the move is dropped.
    rb->MovePosition({5, 0});
    rb->SetPosition({2, 2});
    Step();
    EXPECT_EQ(rb->position(), (Vec2{2, 2}));
}

TEST_F(PhysicsTest, AChildColliderBelongsToTheNearestBodyAbove) {
    GameObject* enemy = Make("enemy", {0, 0});
    GameObject* front = Make("front", {0.8f, 0}, enemy);
    Box(front, {0.4f, 0.4f}, true); // made before the body: adopted when the body comes
    Listen(front);
    Circle(enemy, 0.5f, true);
    Rigidbody2D* rb = Body(enemy, RigidbodyType2D::Kinematic);
    Listen(enemy);
    GameObject* bullet = Make("bullet", {0, 0}, enemy);
    Rigidbody2D* bulletBody = Body(bullet, RigidbodyType2D::Kinematic);
    CircleCollider2D* bulletCircle = Circle(bullet, 0.1f, true);

    EXPECT_EQ(front->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(enemy->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(bulletCircle->attachedRigidbody(), bulletBody);

    // The front rides on the body, even on a move longer than Box2D takes in one step.
    rb->MovePosition({0, 3});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 3}), front->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), nullptr);

    // A player touching only the front is reported to the front's object, not the body's.
    GameObject* player = Make("player", {1.4f, 3});
    Circle(player, 0.5f);
    Body(player, RigidbodyType2D::Dynamic);
    Step();
    EXPECT_EQ(Heard("front"), (std::vector<std::string>{"front TriggerEnter player"}));
    EXPECT_TRUE(Heard("enemy").empty());

    // A body destroyed on its own leaves its colliders static where they are.
    Object::Destroy(rb);
    Step();
    EXPECT_EQ(front->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 3}), front->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsTransform) {
    GameObject* board = Make("board", {0, 0});
    GameObject* wall = Make("wall", {0, 0}, board);
    BoxCollider2D* box = Box(wall, {2, 0.2f});
    Step();
    ASSERT_EQ(Physics2D::OverlapPoint({0.9f, 0}), box);

    board->transform().SetPosition({5, 0, 0}); // the parent moves: the wall goes with it
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5.9f, 0}), box);

    wall->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0.9f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({5.9f, 0}), nullptr);

    wall->transform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1.9f}), box);

    // Several moved at once all follow, on the step itself (not only when queried).
    std::vector<GameObject*> posts;
    for (int i = 0; i < 4; ++i) {
        posts.push_back(Make("post", {20.0f + i, 0}));
        Box(posts.back(), {0.5f, 0.5f});
    }
    Step();
    for (int i = 0; i < 4; ++i)
        posts[i]->transform().SetPosition({20.0f + i, 10, 0});
    Step();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(posts[i]->GetComponent<Collider2D>()->nativeFixture()->GetBody()->GetPosition().y,
                  10)
            << i;

    // And a body sliding into it after the move meets it there.
    GameObject* ball = Make("ball", {5, 5});
    Circle(ball, 0.5f);
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, {0, -10});
    Step(50);
    EXPECT_NEAR(rb->position().y, 2 + 0.5f, 0.05f);
}

TEST_F(PhysicsTest, BodiesAtPointComeInCreationOrderWhateverTheirAddresses) {
    // Box2D hands a freed body's memory to the next body made, so the later body here sits
    // at the lower address.
    GameObject* gone = Make("gone", {0, 0});
    Box(gone, {1, 1});
    Body(gone, RigidbodyType2D::Dynamic);
    GameObject* older = Make("older", {0, 0});
    Box(older, {1, 1});
    Rigidbody2D* olderBody = Body(older, RigidbodyType2D::Dynamic);
    Step();
    Object::Destroy(gone);
    Step();
    GameObject* newer = Make("newer", {0, 0});
    Box(newer, {1, 1});
    Rigidbody2D* newerBody = Body(newer, RigidbodyType2D::Dynamic);
    Step();
    ASSERT_LT(newerBody->nativeBody(), olderBody->nativeBody()) << "the fixture lost its point";
    EXPECT_EQ(Physics2D::BodiesAtPoint({0, 0}), (std::vector<Rigidbody2D*>{olderBody, newerBody}));
}

TEST_F(PhysicsTest, QueriesFindSimulatedCollidersInCreationOrder) {
    GameObject* a = Make("a", {0, 0});
    CircleCollider2D* ca = Circle(a, 1, true);
    GameObject* b = Make("b", {1, 0});
    BoxCollider2D* cb = Box(b, {1, 1});
    Rigidbody2D* rbB = Body(b, RigidbodyType2D::Dynamic);
    GameObject* c = Make("c", {0.5f, 0});
    CircleCollider2D* cc = Circle(c, 0.3f);
    GameObject* far = Make("far", {10, 0});
    Circle(far, 0.5f);

    EXPECT_EQ(Physics2D::OverlapCircleAll({0.6f, 0}, 0.1f), (std::vector<Collider2D*>{ca, cb, cc}));
    EXPECT_EQ(Physics2D::OverlapCircle({0.6f, 0}, 0.1f), ca);
    EXPECT_EQ(Physics2D::OverlapBoxAll({1.4f, 0}, {0.2f, 0.2f}), (std::vector<Collider2D*>{cb}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0.6f, 0}), (std::vector<Collider2D*>{ca, cb, cc}));
    EXPECT_EQ(Physics2D::BodiesAtPoint({0.6f, 0}), (std::vector<Rigidbody2D*>{rbB}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({5, 5}, 0.5f).empty());

    // Switched off, they are not found.
    cc->SetEnabled(false);
    a->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.6f, 0}), (std::vector<Collider2D*>{cb}));
    a->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.6f, 0}), (std::vector<Collider2D*>{ca, cb}));
}

} // namespace
