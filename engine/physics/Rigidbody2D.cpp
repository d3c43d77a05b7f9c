/*
 * Keeps one Box2D body in step with its game object's transform and with settings that must work
 * before the body exists. Setters store the value in a member and forward it to the body if there
 * is one; velocity and pose getters prefer the body's live value. The transform's version,
 * recorded after each write here, tells whether game code has moved the object since. Mass takes
 * more care, because Box2D recomputes it from the fixtures on several calls, so ApplyMass has to
 * run after those.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace drift {

namespace {
unsigned NextBodyId() {
    static unsigned next = 0;
    return ++next;
}
} // namespace

Rigidbody2D::Rigidbody2D() : id_(NextBodyId()) {}

Rigidbody2D::~Rigidbody2D() {
    if (body_ && world_) world_->impl().RemoveBody(*this);
}

void Rigidbody2D::EnsureBody() {
    if (!world_) world_ = &PhysicsWorld::Get();
    if (!body_) {
        world_->impl().AddBody(*this);
        return;
    }
    // AddBody covers the first enable; this covers later ones, where the disabled body still holds
    // its old pose.
    bool wanted = isActiveAndEnabled();
    if (wanted && !body_->IsEnabled()) {
        // Coming back: start from wherever game code left the transform.
        Transform& t = transform();
        body_->SetTransform(drift::ToB2(t.position().xy()), t.eulerAngles().z * kDeg2Rad);
        body_->SetEnabled(true);
        body_->SetAwake(true);
        syncedVersion_ = t.version();
    }
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
}

void Rigidbody2D::OnDisable() {
    // A pending move is dropped, or its old target would pull the body when it is enabled again.
    hasMove_ = hasMoveRotation_ = false;
    if (!body_) return;
    world_->impl().EndContacts(*this);
    // Ending contacts delivers exits to game code, which may take the body away, hence the second
    // test.
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    destroyed_ = true;
    if (body_) world_->impl().RemoveBody(*this);
}

bool Rigidbody2D::simulated() const {
    return body_ && body_->IsEnabled();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // SetType makes Box2D recompute the mass from the fixtures, so a mass set by hand is put back.
    ApplyMass();
}

// Until the next step picks it up, a transform moved by game code is where the body is.
Vec2 Rigidbody2D::position() const {
    if (body_ && transform().version() == syncedVersion_) return FromB2(body_->GetPosition());
    return transform().position().xy();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    hasMove_ = false;
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (body_) {
        body_->SetTransform(drift::ToB2(p), body_->GetAngle());
        body_->SetAwake(true); // a teleported body's contacts are found again on the next step
        // Read after the transform write, so this teleport is not taken for a move by game code.
        syncedVersion_ = t.version();
    }
}

float Rigidbody2D::rotation() const {
    if (body_ && transform().version() == syncedVersion_) return body_->GetAngle() * kRad2Deg;
    return transform().eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
    hasMoveRotation_ = false;
    Transform& t = transform();
    Vec3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, e.y, degrees});
    if (body_) {
        body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
        body_->SetAwake(true);
        syncedVersion_ = t.version();
    }
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(drift::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (bodyType_ == RigidbodyType2D::Static) {
        SetPosition(target);
        return;
    }
    // Only the target is stored, for the next step to use; a second call before then replaces it.
    hasMove_ = true;
    moveTarget_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (bodyType_ == RigidbodyType2D::Static) {
        SetRotation(degrees);
        return;
    }
    hasMoveRotation_ = true;
    moveRotationTarget_ = degrees;
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

float Rigidbody2D::mass() const {
    // Box2D reports zero mass for static and kinematic bodies, so those answer with the stored
    // value.
    if (body_ && bodyType_ == RigidbodyType2D::Dynamic) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float m) {
    // The floor keeps the divisions by mass in AddForce finite.
    mass_ = std::max(0.0001f, m);
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
    ApplyMass();
}

void Rigidbody2D::SetContinuousCollision(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        // With no body yet, an impulse becomes velocity at once: 6 on a mass of 2 adds 3. A
        // continuous force has no step to act over and is dropped.
        if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(drift::ToB2(force), true);
    else
        body_->ApplyForceToCenter(drift::ToB2(force), true);
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    body_->ResetMassData();
    if (useAutoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0) {
        // Inertia scales with mass, keeping the shape's distribution: fixtures giving mass 4 and
        // inertia 2, with mass_ 1, end at inertia 0.5.
        float ratio = mass_ / md.mass;
        md.mass = mass_;
        md.I *= ratio;
    } else {
        md.mass = mass_;
        // Without fixture mass there is no shape to derive inertia from; zero makes Box2D ignore
        // torque on the body.
        md.I = 0;
    }
    body_->SetMassData(&md);
}

} // namespace drift
