#pragma once
// Inside of the physics bridge, shared by its sources. Not for game code.
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace drift {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

struct PhysicsWorld::Impl {
    // What one side of a contact needs to build its report.
    struct ContactInfo {
        int count = 0;
        b2Vec2 normal{0, 0}; // from a toward b
        b2Vec2 points[2];
        float separations[2] = {0, 0};
    };
    struct Pair {
        std::uint64_t key = 0;
        Collider2D* a = nullptr; // the lower id
        Collider2D* b = nullptr;
        bool trigger = false;
        bool heard[2] = {false, false}; // side a / b heard the enter, so it is owed an exit
        bool seen = false;
        std::uint64_t serial = 0;
        ContactInfo info;
    };
    enum class Report { Enter, Stay, Exit };
    struct Event {
        Report report;
        Pair pair;
    };

    explicit Impl(PhysicsWorld& owner) : self(owner), world(b2Vec2(0, 0)) {}

    PhysicsWorld& self;
    b2World world;
    long steps = 0;
    std::uint64_t nextSerial = 1;
    std::vector<Rigidbody2D*> bodies;   // with a Box2D body, in the order they got one
    std::vector<Collider2D*> colliders; // with a fixture, in the order they got one
    // Contacts reported so far, oldest first. A collider leaving the world takes its pairs out
    // of here at once, so the pointers in it are always to live colliders.
    std::vector<Pair> active;
    std::vector<std::pair<std::uint64_t, std::size_t>> index; // key -> place in active, sorted
    // Scratch, kept to spare the allocations of every step.
    std::vector<Pair> current, began, next;
    std::vector<Event> events;
    std::vector<b2Fixture*> found;
    std::vector<Collider2D*> stale;
    struct Saved {
        Rigidbody2D* rb;
        b2Vec2 v;
        float w;
    };
    std::vector<Saved> moved;
    std::vector<b2Transform> before;

    // Bodies and colliders.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c, bool owedExits);
    Rigidbody2D* NearestBody(const Collider2D& c) const;
    std::uint64_t PoseSignature(const Collider2D& c) const;
    void SyncBody(Rigidbody2D& rb);
    // Wakes the dynamic and kinematic bodies whose shapes' boxes meet this box: a resting body
    // next to a collider that appeared or moved must take part in the next step.
    void WakeAround(const b2AABB& box);
    void WriteBack(Rigidbody2D& rb);

    // Contacts.
    void Step(float dt);
    void Collect();
    void CollectKinematic(Rigidbody2D& rb);
    void AddCurrent(b2Fixture* fa, b2Fixture* fb, bool trigger, const b2Manifold* manifold);
    void Diff();
    void Deliver(std::vector<Event>& list);
    void DeliverSide(const Pair& p, int side, Report report);
    bool StillActive(const Pair& p, Pair** live);
    void EndContacts(Collider2D& c);
    void Forget(Collider2D& c); // drops its contacts without a word
    void EndContacts(Rigidbody2D& rb);
    void Reindex();
    const Pair* Find(std::uint64_t key) const;
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    static std::uint64_t Key(const Collider2D& a, const Collider2D& b) {
        std::uint64_t lo = a.id() < b.id() ? a.id() : b.id();
        std::uint64_t hi = a.id() < b.id() ? b.id() : a.id();
        return (hi << 32) | lo;
    }
};

} // namespace drift
