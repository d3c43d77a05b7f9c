#pragma once
// Circle and box colliders, solid or trigger, and the reports they produce.
//
// A collider belongs to the nearest Rigidbody2D on its object or above it. Without one it is
// static and follows its object's transform (position, rotation, scale) between physics steps.
// Reports go to the enabled components of the collider's own object, after the world step:
// OnTriggerEnter2D/Stay2D/Exit2D when either collider is a trigger, OnCollision... otherwise.
#include "engine/core/Object.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace drift {

class Rigidbody2D;
class PhysicsWorld;

struct ContactPoint2D {
    Vec2 point;  // world position of the contact
    Vec2 normal; // unit normal pointing from the other collider toward the receiving one
    float separation = 0;
};

// What a collision report tells the receiving object about the other side.
struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // the receiving object's own collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body, null when static
    Rigidbody2D* otherRigidbody = nullptr; // the receiving collider's body
    Vec2 relativeVelocity;                 // our body's velocity minus the other's
    int contactCount = 0;                  // 0 on exits
    ContactPoint2D contacts[2];

    GameObject& gameObject() const; // the other collider's object
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    const ContactPoint2D& GetContact(int index) const;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Centre of the shape in the object's local space (scaled with it).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);

    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    float density() const { return density_; }
    void SetDensity(float d);

    // The body this collider is part of; null for a static collider without one.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // True while the collider takes part in the simulation.
    bool simulated() const { return fixture_ != nullptr; }

    bool OverlapPoint(Vec2 worldPoint) const;
    // Whether this collider currently reports a contact with the other (as of the last step).
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Fixture* nativeFixture() const { return fixture_; }
    // Creation order; orders reports and query results deterministically.
    unsigned id() const { return id_; }

protected:
    Collider2D();
    // Subclasses call this when their shape parameters change.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    PhysicsWorld* world_ = nullptr;
    unsigned id_ = 0;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* staticBody_ = nullptr; // own static body when there is no Rigidbody2D
    b2Fixture* fixture_ = nullptr;
    std::uint64_t pose_ = 0; // signature of the transforms the fixture was built from
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

private:
    Vec2 size_{1, 1};
};

} // namespace drift
