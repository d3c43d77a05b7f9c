#pragma once
// A physics body on a game object. The body lives in world space: once simulated, its object's
// world position and rotation follow the body, and a parent's later motion does not carry it.
// Colliders on this object and on children without a body of their own belong to it.
#include "engine/core/Object.h"

#include <vector>

class b2Body;

namespace drift {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    // World position and rotation (degrees around z). Setting them teleports the body at once
    // and keeps its velocity.
    Vec2 position() const;
    void SetPosition(Vec2 p);
    float rotation() const;
    void SetRotation(float degrees);

    // Velocity is set, never accumulated; it stays until a contact, drag or force changes it.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float speed() const { return velocity().magnitude(); }
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Reach this position / rotation (to rounding) by the end of the next physics step, sweeping
    // through (and pushing) what lies between; meant for kinematic bodies. A static body is
    // teleported.
    // Setting position or rotation directly cancels a pending move.
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);

    // Linear and angular damping; 0 unless set.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);

    // Mass is 1 unless set, whatever the collider sizes; with useAutoMass it comes from the
    // colliders' area and density.
    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool autoMass);

    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Continuous collision against other moving bodies too (static ones always are). On unless
    // set off: the game's bodies move up to half their size in one step.
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool on);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    // False while the object is inactive or this component is disabled.
    bool simulated() const;
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the bridge and diagnostics; null until the body is first simulated.
    b2Body* nativeBody() const { return body_; }
    // Creation order; orders query results deterministically.
    unsigned id() const { return id_; }

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void EnsureBody();
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_{};           // kept while there is no body yet
    float angularVelocity_ = 0; // degrees per second, same
    float drag_ = 0;
    float angularDrag_ = 0;
    float mass_ = 1;
    bool useAutoMass_ = false;
    bool freezeRotation_ = false;
    bool continuous_ = true;

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    unsigned id_ = 0;
    std::vector<Collider2D*> colliders_;
    // Transform version we last wrote or read; a different one means game code moved it.
    unsigned syncedVersion_ = 0;
    bool hasMove_ = false, hasMoveRotation_ = false;
    bool movedInStep_ = false; // its pose changed during the last world step
    bool destroyed_ = false;
    Vec2 moveTarget_{};
    float moveRotationTarget_ = 0;
};

} // namespace drift
