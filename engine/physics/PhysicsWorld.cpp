/*
 * Bridges the engine's colliders and rigid bodies to a Box2D world. A fixed step pushes moved
 * transforms into Box2D, steps it, writes poses back, collects the pairs that touch now and
 * compares them with the pairs of the step before to get Enter, Stay and Exit reports. Those
 * reports run game code that may detach colliders in the middle of delivery, so pairs are copied
 * and looked up again in `active` before use. Overlap queries sync the transforms first and return
 * colliders in creation order.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace drift {

namespace {
// The smallest half extent or radius we hand Box2D; a collider scaled to nothing stays valid.
constexpr float kMinExtent = 0.0005f;

// Counterclockwise for positive angles: (1, 0) turned by a quarter turn gives (0, 1).
b2Vec2 Rotate(b2Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The result depends on the order of the calls, so swapping the x and y scale of a body changes
// the signature.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
// Works on the exact bits, so the smallest change of a float counts as a change.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
// Null for the static bodies Attach makes for colliders without a Rigidbody2D, because their user
// data is left unset.
Rigidbody2D* BodyOf(b2Body* b) {
    return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

// Runs a report on every enabled component of the object, as the engine runs its hooks: a
// component that throws is logged and the others still hear the report.
template <class F> void ToComponents(GameObject& g, const char* hook, F&& f) {
    if (g.destroyRequested() || !g.activeInHierarchy()) return;
    const auto& comps = g.components();
    // The count is taken up front, so components added by a report do not hear that same report.
    // The second bound covers a list that shrinks meanwhile.
    size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsAlive() || !c->isActiveAndEnabled() || g.destroyRequested()) continue;
        try {
            f(*c);
        } catch (const std::exception& e) {
            Log::Error("{} of a component on '{}' threw: {}", hook, g.name(), e.what());
        }
    }
}
} // namespace

// ---- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Whatever still points into the world forgets it; b2World frees the rest.
    for (auto* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    // With world_ cleared, the destructor of such a collider returns at once instead of reaching
    // into the freed world.
    for (auto* c : impl_->colliders) {
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->world_ = nullptr;
    }
}

// Creates the system on first use. Code that only wants to look should call Find, which returns
// null rather than creating an engine system.
PhysicsWorld& PhysicsWorld::Get() {
    Engine& e = Engine::Get();
    if (auto* w = e.GetSystem<PhysicsWorld>()) return *w;
    return *e.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::Exists() ? Engine::Get().GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) {
    impl_->Step(dt);
}

long PhysicsWorld::stepCount() const {
    return impl_->steps;
}
b2World& PhysicsWorld::nativeWorld() {
    return impl_->world;
}

void PhysicsWorld::SyncTransforms() {
    // Bodies go before colliders: a rebuilt fixture takes its place from the body's current Box2D
    // pose, and Attach wakes the neighbours around that place.
    Impl& m = *impl_;
    for (auto* rb : m.bodies)
        m.SyncBody(*rb);
    // Rebuilding moves a collider to the end of the list; pick them all out first.
    m.stale.clear();
    for (auto* c : m.colliders)
        if (m.PoseSignature(*c) != c->pose_) m.stale.push_back(c);
    for (auto* c : m.stale)
        if (c->fixture_) m.Attach(*c);
}

// ---- bodies and colliders

void PhysicsWorld::Impl::AddBody(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = ToB2(t.position().xy());
    def.angle = t.eulerAngles().z * kDeg2Rad;
    // Velocities stored on the component go into the new body, so speed set before the body
    // existed is not lost. Angles are degrees on the engine side and radians in Box2D.
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.continuous_;
    def.enabled = rb.isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world.CreateBody(&def);
    // Records the pose just used, so the next SyncBody does not take it for a move made by game
    // code.
    rb.syncedVersion_ = t.version();
    bodies.push_back(&rb);
    rb.ApplyMass();
    // Colliders below that were static, or belonged to a body further up, are ours now.
    for (auto* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->fixture_ && c->rigidbody_ != &rb && NearestBody(*c) == &rb) Attach(*c);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // A copy, because Detach erases each collider from rb.colliders_ while the loop runs.
    std::vector<Collider2D*> orphans = rb.colliders_;
    for (auto* c : orphans)
        Detach(*c, true);
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
    // The body goes only after its colliders are detached, so their exit reports can still name it
    // and read its velocity.
    world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    // Colliders that outlive their body fall to the next body up, or become static.
    for (auto* c : orphans)
        if (c->IsAlive() && c->isActiveAndEnabled()) Attach(*c);
}

// Searches from the collider's own object upwards and takes the first usable body. A body counts
// if it already exists in Box2D or is enabled and could be created; destroyed ones are passed
// over.
Rigidbody2D* PhysicsWorld::Impl::NearestBody(const Collider2D& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()))
                if (rb->IsAlive() && !rb->destroyed_ && (rb->body_ || rb->isActiveAndEnabled()))
                    return rb;
    return nullptr;
}

std::uint64_t PhysicsWorld::Impl::PoseSignature(const Collider2D& c) const {
    // Runs for every collider before every step: versions and parents of the transforms the
    // fixture was built from, mixed cheaply.
    const GameObject* stop = c.rigidbody_ ? &c.rigidbody_->gameObject() : nullptr;
    std::uint64_t h = 0;
    // The walk stops below the body's object, so a moving body does not cause its own fixtures to
    // be rebuilt each step. A static collider walks to the root, because a move of any ancestor
    // moves it. Parent pointers are mixed in so that reparenting counts as well.
    for (const GameObject* g = &c.gameObject(); g && g != stop; g = g->parent())
        h = (h + g->transform().version()) * 0x100000001b3ull +
            reinterpret_cast<std::uintptr_t>(g->parent());
    // The body's scale is the exception: it resizes the fixtures, so it is part of the signature
    // although the body's position and rotation are not.
    if (stop) {
        Vec3 s = stop->transform().localScale();
        h = Mix(Mix(h, Bits(s.x)), Bits(s.y));
    }
    return h;
}

// Builds the collider's fixture, or rebuilds it when there is one. It is used for enabling, for
// changed shapes and poses, and for a change of body. Rebuilding sends no exits: pairs in `active`
// refer to colliders and not to fixtures, so a contact that still holds at the next step goes on
// as Stay.
void PhysicsWorld::Impl::Attach(Collider2D& c) {
    Rigidbody2D* rb = NearestBody(c);
    if (rb) {
        bool had = rb->body_ != nullptr;
        rb->EnsureBody();
        // Creating the body may already have attached this collider.
        if (!had && c.fixture_ && c.rigidbody_ == rb) return;
    }
    // Must come before the new body is chosen, because Detach clears rigidbody_ and destroys
    // staticBody_.
    if (c.fixture_) Detach(c, false);

    Transform& t = c.transform();
    Vec2 wp = t.position().xy();
    float wa = t.eulerAngles().z * kDeg2Rad;
    b2Body* body;
    b2Vec2 relPos(0, 0);
    float relAngle = 0;
    if (rb) {
        body = rb->body_;
        Transform& bt = rb->transform();
        float ba = bt.eulerAngles().z * kDeg2Rad;
        // Fixtures are placed in the body's local frame. With the body at (10, 0) turned 90
        // degrees and the collider at (10, 2), the difference (0, 2) turns back to (2, 0).
        relPos = Rotate(ToB2(wp - bt.position().xy()), -ba);
        relAngle = wa - ba;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(wp);
        def.angle = wa;
        body = world.CreateBody(&def);
        c.staticBody_ = body;
    }

    Vec3 ls = t.lossyScale();
    // Extents use the absolute scale, while the offset keeps the sign so that mirroring moves the
    // shape to the other side: offset (0.5, 0) at scale (-2, 1) gives (-1, 0).
    float sx = std::abs(ls.x), sy = std::abs(ls.y);
    b2Vec2 center = relPos + Rotate(b2Vec2(c.offset_.x * ls.x, c.offset_.y * ls.y), relAngle);
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (auto* cc = dynamic_cast<CircleCollider2D*>(&c)) {
        circle.m_p = center;
        // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 at
        // scale (2, 1) becomes 1.
        circle.m_radius = std::max(kMinExtent, cc->radius() * std::max(sx, sy));
        def.shape = &circle;
    } else if (auto* bc = dynamic_cast<BoxCollider2D*>(&c)) {
        // SetAsBox wants half extents: size (1, 1) at scale (2, 1) gives 1 and 0.5.
        Vec2 s = bc->size();
        box.SetAsBox(std::max(kMinExtent, s.x * sx * 0.5f), std::max(kMinExtent, s.y * sy * 0.5f),
                     center, relAngle);
        def.shape = &box;
    } else {
        // The collider is left without a fixture, so the static body made for it above would have
        // no owner and is destroyed again.
        if (c.staticBody_) {
            world.DestroyBody(c.staticBody_);
            c.staticBody_ = nullptr;
        }
        Log::Error("Collider on '{}' has no shape the physics world knows", c.gameObject().name());
        return;
    }
    def.isSensor = c.isTrigger_;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.density = c.density_;
    // ColliderOf reads this pointer back from contacts and queries.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    c.rigidbody_ = rb;
    // A fixture on a disabled body has no box in the broad phase, so GetAABB(0) may be asked only
    // when the body is enabled.
    if (body->IsEnabled()) WakeAround(c.fixture_->GetAABB(0)); // its own body too, when it moves
    // Needs rigidbody_ to be set already, because it decides where the signature's walk ends.
    c.pose_ = PoseSignature(c);
    colliders.push_back(&c);
    if (rb) {
        rb->colliders_.push_back(&c);
        rb->ApplyMass();
    }
}

void PhysicsWorld::Impl::Detach(Collider2D& c, bool owedExits) {
    // Exits go out while the fixture and the body link are still in place, so the reports can name
    // the body. A handler may detach this same collider, which is why fixture_ is tested only
    // afterwards.
    if (owedExits) EndContacts(c);
    if (!c.fixture_) return;
    if (c.staticBody_) {
        // Destroying the static body frees its fixture with it.
        world.DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    } else {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    }
    c.fixture_ = nullptr;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    if (Rigidbody2D* rb = c.rigidbody_) {
        rb->colliders_.erase(std::remove(rb->colliders_.begin(), rb->colliders_.end(), &c),
                             rb->colliders_.end());
        // The body has lost a shape, so its mass has to be worked out again.
        rb->ApplyMass();
    }
    c.rigidbody_ = nullptr;
}

void PhysicsWorld::Impl::SyncBody(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    // WriteBack stores the version it leaves behind, so a different version here means that
    // something other than the step changed the transform.
    if (!rb.body_ || t.version() == rb.syncedVersion_) return;
    // Game code moved the object: the body jumps there and keeps its velocity.
    rb.body_->SetTransform(ToB2(t.position().xy()), t.eulerAngles().z * kDeg2Rad);
    rb.body_->SetAwake(true);
    rb.syncedVersion_ = t.version();
}

void PhysicsWorld::Impl::WakeAround(const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            // Static bodies never sleep or wake in the simulation, so they are passed over.
            // Returning true lets the query go on to the next fixture.
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world.QueryAABB(&waker, box);
}

void PhysicsWorld::Impl::WriteBack(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    b2Vec2 p = rb.body_->GetPosition();
    // Physics owns x, y and the turn around z; depth and the other two angles stay as game code
    // set them.
    t.SetPosition({p.x, p.y, t.position().z});
    float deg = rb.body_->GetAngle() * kRad2Deg;
    Vec3 e = t.eulerAngles();
    if (e.z != deg) t.SetEulerAngles({e.x, e.y, deg});
    // Read after both writes, or the next SyncBody would push this pose back as if game code had
    // moved the object.
    rb.syncedVersion_ = t.version();
}

// ---- the step

void PhysicsWorld::Impl::Step(float dt) {
    // The order of this method matters: transforms in, requested moves, Box2D's step, poses out,
    // then reports. Game code runs only in Diff at the end, when the loops over `bodies` are done
    // and the transforms show the new poses.
    self.SyncTransforms();
    // Moves asked for by position become velocities for this one step.
    moved.clear();
    for (auto* rb : bodies) {
        if (!(rb->hasMove_ || rb->hasMoveRotation_) || !rb->body_->IsEnabled()) continue;
        b2Body* b = rb->body_;
        // The velocities are saved before they are replaced, so they can be put back after the
        // step.
        moved.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity()});
        // A body at x = 1 asked to go to x = 2 with dt 0.02 gets a velocity of 50 for this step. A
        // dt of 0 would divide by zero, so the velocity is then left alone.
        if (rb->hasMove_ && dt > 0)
            b->SetLinearVelocity(1.0f / dt * (ToB2(rb->moveTarget_) - b->GetPosition()));
        if (rb->hasMoveRotation_ && dt > 0)
            b->SetAngularVelocity((rb->moveRotationTarget_ * kDeg2Rad - b->GetAngle()) / dt);
    }
    for (auto* rb : bodies)
        rb->movedInStep_ = false;
    // before[i] belongs to bodies[i], so the list of bodies must not change until the comparison
    // after the step.
    before.clear();
    for (auto* rb : bodies)
        before.push_back(rb->body_->GetTransform());
    world.Step(dt, self.velocityIterations, self.positionIterations);
    ++steps;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const b2Transform& now = bodies[i]->body_->GetTransform();
        // The poses are compared bit by bit. The flag also catches a body that moved and fell
        // asleep within the same step, which would otherwise miss its WriteBack.
        bodies[i]->movedInStep_ = std::memcmp(&now, &before[i], sizeof now) != 0;
    }
    for (auto& s : moved) {
        b2Body* b = s.rb->body_;
        // Box2D caps a step's travel (2 units, a quarter turn); a longer move still lands.
        if (s.rb->bodyType_ == RigidbodyType2D::Kinematic) {
            // A kinematic body asked to move 5 units gets 2 from Box2D, and SetTransform covers
            // the remaining 3. An axis of motion that was not requested keeps what the step gave
            // it. Dynamic bodies are left where the solver put them, since something may have
            // blocked them.
            b2Vec2 p = s.rb->hasMove_ ? ToB2(s.rb->moveTarget_) : b->GetPosition();
            float a = s.rb->hasMoveRotation_ ? s.rb->moveRotationTarget_ * kDeg2Rad : b->GetAngle();
            if (b2DistanceSquared(p, b->GetPosition()) > 1e-8f ||
                std::abs(a - b->GetAngle()) > 1e-4f)
                b->SetTransform(p, a);
        }
        // The move was for this step alone: the earlier velocities return and the request is
        // cleared, so the body does not fly on.
        b->SetLinearVelocity(s.v);
        b->SetAngularVelocity(s.w);
        s.rb->hasMove_ = s.rb->hasMoveRotation_ = false;
    }
    for (auto* rb : bodies)
        if (rb->body_->IsEnabled() && (rb->body_->IsAwake() || rb->movedInStep_)) WriteBack(*rb);
    Collect();
    Diff();
}

void PhysicsWorld::Impl::AddCurrent(b2Fixture* fa, b2Fixture* fb, bool trigger,
                                    const b2Manifold* manifold) {
    // Turns a touching pair of fixtures into a Pair of colliders and adds it to `current`.
    // Triggers come with a null manifold and so have no contact points.
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    Pair p;
    p.trigger = trigger;
    if (!trigger && manifold && manifold->pointCount > 0) {
        b2WorldManifold wm;
        // The normal Box2D computes here points from the first fixture to the second.
        wm.Initialize(manifold, fa->GetBody()->GetTransform(), fa->GetShape()->m_radius,
                      fb->GetBody()->GetTransform(), fb->GetShape()->m_radius);
        p.info.count = manifold->pointCount;
        p.info.normal = wm.normal;
        for (int i = 0; i < manifold->pointCount; ++i) {
            p.info.points[i] = wm.points[i];
            p.info.separations[i] = wm.separations[i];
        }
    }
    // The older collider becomes a, whatever order Box2D used, so the two sides keep their meaning
    // from step to step. Swapping them turns the normal around as well.
    if (b->id() < a->id()) {
        std::swap(a, b);
        p.info.normal = -p.info.normal;
    }
    p.a = a;
    p.b = b;
    p.key = Key(*a, *b);
    current.push_back(p);
}

namespace {
// Box2D's own test of whether two shapes touch (its manifold, skins included), the same for
// triggers and solids. Cheaper than a distance query and exactly what a solid contact uses.
bool Touching(b2Fixture* fa, const b2Transform& xa, b2Fixture* fb, const b2Transform& xb,
              b2Manifold& m, bool& swapped) {
    m.pointCount = 0;
    swapped = false;
    b2Shape* sa = fa->GetShape();
    b2Shape* sb = fb->GetShape();
    b2Shape::Type ta = sa->GetType(), tb = sb->GetType();
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        b2CollideCircles(&m, static_cast<b2CircleShape*>(sa), xa, static_cast<b2CircleShape*>(sb),
                         xb);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sa), xa,
                                  static_cast<b2CircleShape*>(sb), xb);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon) {
        b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sb), xb,
                                  static_cast<b2CircleShape*>(sa), xa);
        // Box2D takes the polygon first, so the manifold describes the pair in reverse. The caller
        // has to hand the fixtures to AddCurrent in that same order, or points and normal would be
        // read against the wrong shape.
        swapped = true;
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon) {
        b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sa), xa,
                          static_cast<b2PolygonShape*>(sb), xb);
    }
    return m.pointCount > 0;
}
} // namespace

void PhysicsWorld::Impl::Collect() {
    current.clear();
    // Box2D updates its contacts at the start of a step, from the poses before it. Reports are
    // about the poses after it (the same ones the transforms now show), so each candidate pair
    // is tested again here.
    // Pairs whose bodies both stayed put keep what Box2D found; a pair that is new since Box2D's
    // update always has a body that moved.
    auto moved = [](b2Body* b) {
        // Static bodies count as unmoved. If game code moved one, SyncTransforms rebuilt its
        // fixture before the step, so Box2D's update already saw the new pose.
        Rigidbody2D* rb = BodyOf(b);
        return rb && rb->movedInStep_;
    };
    // Being in Box2D's contact list only means that the enlarged boxes of two fixtures overlap;
    // whether the shapes touch is decided below.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        bool trigger = fa->IsSensor() || fb->IsSensor();
        if (!moved(fa->GetBody()) && !moved(fb->GetBody())) {
            if (c->IsTouching()) AddCurrent(fa, fb, trigger, trigger ? nullptr : c->GetManifold());
            continue;
        }
        b2Manifold m;
        m.pointCount = 0;
        c->Evaluate(&m, fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform());
        if (m.pointCount > 0) AddCurrent(fa, fb, trigger, trigger ? nullptr : &m);
    }
    for (auto* rb : bodies)
        if (rb->bodyType_ == RigidbodyType2D::Kinematic && rb->body_->IsEnabled())
            CollectKinematic(*rb);
}

// Box2D makes no contacts between two bodies that are not dynamic; a kinematic body's overlaps
// with static and kinematic colliders are tested here instead.
void PhysicsWorld::Impl::CollectKinematic(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*>* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            found->push_back(f);
            return true;
        }
    } q;
    q.found = &found;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        found.clear();
        // The box query gives candidates only, and Touching makes the decision further down.
        world.QueryAABB(&q, f->GetAABB(0));
        for (size_t k = 0; k < found.size(); ++k) {
            b2Fixture* g = found[k];
            b2Body* other = g->GetBody();
            // Pairs with a dynamic body are already in Box2D's contact list and would be counted
            // twice.
            if (other == body || other->GetType() == b2_dynamicBody) continue;
            if (other->GetType() == b2_kinematicBody) {
                // Each kinematic pair once, from the body made first.
                Rigidbody2D* orb = BodyOf(other);
                if (orb && orb->id_ < rb.id_) continue;
            }
            b2Manifold m;
            bool swapped;
            if (!Touching(f, body->GetTransform(), g, other->GetTransform(), m, swapped)) continue;
            bool trigger = f->IsSensor() || g->IsSensor();
            if (swapped)
                AddCurrent(g, f, trigger, trigger ? nullptr : &m);
            else
                AddCurrent(f, g, trigger, trigger ? nullptr : &m);
        }
    }
}

// `index` maps a pair's key to its place in `active`. It has to be rebuilt whenever pairs are
// added, removed or moved there, or Find returns the wrong pair.
void PhysicsWorld::Impl::Reindex() {
    index.clear();
    for (size_t i = 0; i < active.size(); ++i)
        index.push_back({active[i].key, i});
    std::sort(index.begin(), index.end());
}

const PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::Find(std::uint64_t key) const {
    // Position 0 is the smallest possible, so the search lands on the first entry with this key.
    // The pointer returned is valid only until `active` changes.
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(key, std::size_t{0}));
    return it != index.end() && it->first == key ? &active[it->second] : nullptr;
}

void PhysicsWorld::Impl::Diff() {
    for (auto& p : active)
        p.seen = false;
    began.clear();
    for (auto& cur : current) {
        if (auto* found = const_cast<Pair*>(Find(cur.key))) {
            if (found->seen) continue;
            // A pair that goes on keeps its serial and its heard flags, and only its contact
            // points are refreshed. If the kind changed, the old pair stays unseen and gets an
            // exit, while the new one goes to `began`.
            if (found->trigger == cur.trigger) {
                found->seen = true;
                found->info = cur.info;
                continue;
            }
        }
        // `current` can hold the same pair more than once; one entry is enough.
        bool dup = false;
        for (auto& b : began)
            dup = dup || b.key == cur.key;
        if (dup) continue;
        // The serial tells this contact from an earlier or later one between the same two
        // colliders, which would have the same key.
        cur.serial = nextSerial++;
        began.push_back(cur);
    }

    events.clear();
    next.clear();
    for (auto& p : active) {
        if (p.seen)
            next.push_back(p);
        else
            events.push_back({Report::Exit, p});
    }
    // Pairs from this place on are new. With three old pairs, one of them ended, and two new ones,
    // firstNew is 2 and places 2 and 3 get Enter.
    size_t firstNew = next.size();
    next.insert(next.end(), began.begin(), began.end());
    // `active` is up to date before the first report goes out, so IsTouching called from a handler
    // answers for this step.
    active.swap(next);
    Reindex();
    // Exits are queued already; triggers follow in the first pass and solid contacts in the
    // second.
    for (int pass = 0; pass < 2; ++pass) {
        bool triggers = pass == 0;
        for (size_t i = 0; i < active.size(); ++i)
            if (active[i].trigger == triggers)
                events.push_back({i >= firstNew ? Report::Enter : Report::Stay, active[i]});
    }
    // Reports can end contacts, which delivers more reports; those use their own list.
    std::vector<Event> list;
    list.swap(events);
    Deliver(list);
    list.clear();
    // Hands the larger buffer back, so the next step need not allocate again.
    if (events.capacity() < list.capacity()) events.swap(list);
}

bool PhysicsWorld::Impl::StillActive(const Pair& p, Pair** live) {
    auto* found = const_cast<Pair*>(Find(p.key));
    // Same key but another serial means the contact ended and a new one began; events of the old
    // one no longer apply.
    if (!found || found->serial != p.serial) return false;
    *live = found;
    return true;
}

void PhysicsWorld::Impl::Deliver(std::vector<Event>& list) {
    for (const Event& e : list) {
        for (int side = 0; side < 2; ++side) {
            if (e.report == Report::Exit) {
                // An exit goes only to a side that was given the enter, so the two stay paired.
                if (e.pair.heard[side]) DeliverSide(e.pair, side, e.report);
                continue;
            }
            // Earlier reports may have ended this contact; then neither side hears more of it.
            Pair* live = nullptr;
            if (!StillActive(e.pair, &live)) break;
            // The flag is set before the handler runs. If the handler ends the contact, this side
            // still gets its exit, while a side whose turn had not come gets neither enter nor
            // exit.
            if (e.report == Report::Enter)
                live->heard[side] = true;
            else if (!live->heard[side])
                continue; // its enter was never heard (object was off)
            DeliverSide(*live, side, e.report);
        }
    }
}

void PhysicsWorld::Impl::DeliverSide(const Pair& pair, int side, Report report) {
    // Reports may end contacts and so rewrite `active`; work on a copy.
    const Pair p = pair;
    // A handler earlier in the same list may have destroyed one of the colliders.
    if (!p.a->IsAlive() || !p.b->IsAlive()) return;
    Collider2D& self = side == 0 ? *p.a : *p.b;
    Collider2D& other = side == 0 ? *p.b : *p.a;
    GameObject& g = self.gameObject();
    if (p.trigger) {
        switch (report) {
        case Report::Enter:
            ToComponents(g, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
            break;
        case Report::Stay:
            ToComponents(g, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(other); });
            break;
        case Report::Exit:
            ToComponents(g, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); });
            break;
        }
        return;
    }
    Collision2D col;
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = other.rigidbody_;
    col.otherRigidbody = self.rigidbody_;
    // A collider without a body counts as standing still. Our (3, 0) against their (-1, 0) gives a
    // relative velocity of (4, 0).
    Vec2 mine = self.rigidbody_ ? self.rigidbody_->velocity() : Vec2{};
    Vec2 theirs = other.rigidbody_ ? other.rigidbody_->velocity() : Vec2{};
    col.relativeVelocity = mine - theirs;
    // On an exit the stored points date from when the pair last touched, so none are passed on.
    if (report != Report::Exit) {
        col.contactCount = p.info.count;
        // The stored normal points from a to b; each side sees it pointing at itself.
        b2Vec2 n = side == 0 ? -p.info.normal : p.info.normal;
        // With a to the left of b the stored normal is (1, 0): a receives (-1, 0) and b receives
        // (1, 0).
        for (int i = 0; i < p.info.count; ++i)
            col.contacts[i] = {FromB2(p.info.points[i]), FromB2(n), p.info.separations[i]};
    }
    switch (report) {
    case Report::Enter:
        ToComponents(g, "OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(col); });
        break;
    case Report::Stay:
        ToComponents(g, "OnCollisionStay2D", [&](Component& c) { c.OnCollisionStay2D(col); });
        break;
    case Report::Exit:
        ToComponents(g, "OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(col); });
        break;
    }
}

void PhysicsWorld::Impl::EndContacts(Collider2D& c) {
    // The pairs are copied and taken out of `active` before any report. Handlers then see the
    // contact as ended, a nested call finds nothing left to end, and events still waiting in
    // Deliver fail StillActive.
    std::vector<Event> owed;
    bool any = false;
    for (auto& p : active) {
        if (p.a != &c && p.b != &c) continue;
        any = true;
        owed.push_back({Report::Exit, p});
    }
    if (!any) return;
    active.erase(std::remove_if(active.begin(), active.end(),
                                [&](const Pair& p) { return p.a == &c || p.b == &c; }),
                 active.end());
    Reindex();
    // Nobody is told of contacts ending because the whole engine is going away.
    if (Engine::Exists() && Engine::Get().shuttingDown()) return;
    Deliver(owed);
}

// Like EndContacts but silent, for a collider that is being destroyed: its pairs hold plain
// pointers to it and must not stay in `active`.
void PhysicsWorld::Impl::Forget(Collider2D& c) {
    auto mine = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    if (std::none_of(active.begin(), active.end(), mine)) return;
    active.erase(std::remove_if(active.begin(), active.end(), mine), active.end());
    Reindex();
}

void PhysicsWorld::Impl::EndContacts(Rigidbody2D& rb) {
    // A copy, since exit handlers may attach or detach colliders of this body.
    std::vector<Collider2D*> mine = rb.colliders_;
    for (auto* c : mine)
        EndContacts(*c);
}

bool PhysicsWorld::Impl::IsTouching(const Collider2D& a, const Collider2D& b) const {
    // Reads the pairs of the last comparison, so moves made since then do not show; triggers count
    // too.
    return Find(Key(a, b)) != nullptr;
}

// ---- queries

namespace {
struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Box2D returns fixtures in tree order, so sorting by id makes results repeatable. It also puts
// duplicates side by side, which std::unique needs.
std::vector<Collider2D*> Sorted(std::vector<Collider2D*> out) {
    std::sort(out.begin(), out.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->id() < y->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Finds candidates by bounding box, then keeps those whose shape really overlaps. Triggers are
// included, colliders of disabled bodies are not, and without a physics world the result is empty.
std::vector<Collider2D*> OverlapShape(const b2Shape& shape, const b2Transform& xf) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return {};
    // Moves made since the last step must reach Box2D first, or the query would answer for the old
    // poses.
    w->SyncTransforms();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    Collect q;
    w->nativeWorld().QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found)
        if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
            out.push_back(ColliderOf(f));
    return Sorted(std::move(out));
}

// Given a sorted list, this is the oldest collider hit, or null when there is none.
Collider2D* First(const std::vector<Collider2D*>& v) {
    return v.empty() ? nullptr : v.front();
}
} // namespace

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(Vec2 point) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return {};
    w->SyncTransforms();
    b2Vec2 p = ToB2(point);
    b2AABB box;
    // The small box only serves to gather candidates; TestPoint then decides with the exact point.
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    Collect q;
    w->nativeWorld().QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found)
        if (f->TestPoint(p)) out.push_back(ColliderOf(f));
    return Sorted(std::move(out));
}

Collider2D* OverlapPoint(Vec2 point) {
    return First(OverlapPointAll(point));
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius) {
    b2CircleShape circle;
    circle.m_p.SetZero();
    // A zero or negative radius still gives a tiny valid circle, which acts much like a point.
    circle.m_radius = std::max(kMinExtent, radius);
    b2Transform xf(ToB2(center), b2Rot(0));
    return OverlapShape(circle, xf);
}

Collider2D* OverlapCircle(Vec2 center, float radius) {
    return First(OverlapCircleAll(center, radius));
}

std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees) {
    b2PolygonShape box;
    // The box is built around the origin, and xf then turns and places it. Size (2, 1) gives half
    // extents 1 and 0.5.
    box.SetAsBox(std::max(kMinExtent, size.x * 0.5f), std::max(kMinExtent, size.y * 0.5f));
    b2Transform xf(ToB2(center), b2Rot(angleDegrees * kDeg2Rad));
    return OverlapShape(box, xf);
}

Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees) {
    return First(OverlapBoxAll(center, size, angleDegrees));
}

// A body hit through several of its colliders is listed once, and static colliders add nothing.
// The list is sorted again because the order of collider ids need not match that of body ids.
std::vector<Rigidbody2D*> BodiesAtPoint(Vec2 point) {
    std::vector<Rigidbody2D*> out;
    for (auto* c : OverlapPointAll(point))
        if (auto* rb = c->attachedRigidbody())
            if (std::find(out.begin(), out.end(), rb) == out.end()) out.push_back(rb);
    std::sort(out.begin(), out.end(),
              [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->id() < y->id(); });
    return out;
}

} // namespace Physics2D

} // namespace drift
