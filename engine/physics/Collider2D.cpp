/*
 * Holds the collider settings and passes changes on to the Box2D fixture while there is one.
 * Friction, bounciness, density and the trigger flag are set on the live fixture, while a new
 * offset, radius or size rebuilds it through ShapeChanged. Without a fixture the setters just
 * store the value, which Attach reads when it builds one.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <stdexcept>

namespace drift {

namespace {
// Ids start at 1 and grow with each collider constructed, so a smaller id means an older collider.
unsigned NextColliderId() {
    static unsigned next = 0;
    return ++next;
}
} // namespace

// ---- Collision2D

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}
Transform& Collision2D::transform() const {
    return collider->transform();
}
const std::string& Collision2D::tag() const {
    return collider->tag();
}
bool Collision2D::CompareTag(const std::string& t) const {
    return collider->CompareTag(t);
}
const ContactPoint2D& Collision2D::GetContact(int index) const {
    if (index < 0 || index >= contactCount) throw std::out_of_range("Collision2D::GetContact");
    return contacts[index];
}

// ---- Collider2D

Collider2D::Collider2D() : id_(NextColliderId()) {}

Collider2D::~Collider2D() {
    if (!world_) return;
    // Contacts are dropped without exit reports, since the object is already being destroyed.
    // Passing false to Detach keeps it silent too.
    world_->impl().Forget(*this);
    if (fixture_) world_->impl().Detach(*this, false);
}

void Collider2D::OnEnable() {
    if (!world_) world_ = &PhysicsWorld::Get();
    world_->impl().Attach(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->impl().Detach(*this, true);
}

void Collider2D::OnDestroy() {
    // The fixture test makes this a no-op when OnDisable has already detached the collider.
    if (world_ && fixture_) world_->impl().Detach(*this, true);
}

void Collider2D::ShapeChanged() {
    // A new shape keeps the collider's contacts: the next step decides whether they go on.
    if (fixture_ && world_) world_->impl().Attach(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value again must not disturb running contacts.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Contacts that change kind end and begin again as the other kind on the next step.
    if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 o) {
    if (o == offset_) return;
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetFriction(float f) {
    friction_ = std::max(0.0f, f);
    if (fixture_) fixture_->SetFriction(friction_);
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    if (fixture_) fixture_->SetRestitution(bounciness_);
}

void Collider2D::SetDensity(float d) {
    d = std::max(0.0f, d);
    if (d == density_) return;
    density_ = d;
    if (fixture_) {
        // Box2D does not recompute a body's mass when a density changes, so the body is asked to.
        fixture_->SetDensity(d);
        if (rigidbody_) rigidbody_->ApplyMass();
    }
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!fixture_) return false;
    return fixture_->TestPoint(drift::ToB2(worldPoint));
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return world_ && world_->impl().IsTouching(*this, other);
}

void CircleCollider2D::SetRadius(float r) {
    r = std::max(0.0f, r);
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void BoxCollider2D::SetSize(Vec2 s) {
    // Negative sides become 0 before the comparison, so setting -1 on a side that is already 0
    // rebuilds nothing.
    s = {std::max(0.0f, s.x), std::max(0.0f, s.y)};
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

} // namespace drift
