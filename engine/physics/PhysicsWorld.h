#pragma once
// The physics world: one Box2D world per engine, stepped once per fixed step.
//
// Each step: bodies moved by game code are teleported, kinematic moves are turned into velocities,
// static colliders follow their transforms, Box2D steps, the bodies' poses are written back to
// their transforms, and then the reports of the step are delivered (exits, then trigger enters
// and stays, then collision enters and stays; within each group, older contacts first). No game
// code ever runs inside Box2D. Contacts Box2D does not make itself (a kinematic body against
// static or other kinematic colliders) are found by overlap tests and reported the same way.
//
// Deactivating or destroying an object, or disabling a collider or body, delivers the exits its
// contacts are owed at once; the components of the object going away do not hear them.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class b2World;

namespace drift {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, installed on first use.
    static PhysicsWorld& Get();
    // The running engine's world if one was installed.
    static PhysicsWorld* Find();

    void OnFixedStep(float dt) override;

    // Brings bodies and static colliders up to date with transforms moved by game code.
    // Runs before every step and every query.
    void SyncTransforms();

    int velocityIterations = 8;
    int positionIterations = 3;

    // Steps taken so far.
    long stepCount() const;
    b2World& nativeWorld();

    // Internal: called by bodies and colliders.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Queries over every simulated collider, triggers included. Results are in creation order.
namespace Physics2D {
Collider2D* OverlapPoint(Vec2 point);
std::vector<Collider2D*> OverlapPointAll(Vec2 point);
Collider2D* OverlapCircle(Vec2 center, float radius);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius);
Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees = 0);
std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees = 0);
// The distinct bodies whose colliders contain the point, in creation order.
std::vector<Rigidbody2D*> BodiesAtPoint(Vec2 point);
} // namespace Physics2D

} // namespace drift
