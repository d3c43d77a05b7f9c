/*
 * Builds the bullet template and ends a bullet on contact with level objects. The enter and stay
 * callbacks share gone_, so whichever handles a contact first destroys the bullet and later
 * callbacks do nothing. Only the enter path shows the hit effect, turned by the body's velocity.
 */
#include "game/enemies/Bullet.h"

#include "engine/core/Templates.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/PieceKit.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/KillScript.h"

using namespace drift;

void Bullet::RegisterTemplate() {
    if (Templates::Has(kTemplate)) return;
    Templates::Register(kTemplate, [](GameObject& root) {
        auto* body = root.AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto* circle = root.AddComponent<CircleCollider2D>();
        circle->SetRadius(kRadius);
        circle->SetIsTrigger(true);
        board::AddSprite(root, "art/board/bullet", {0.8f, 0.8f}, board::kArrow);
        root.AddComponent<KillScript>()->isDestroyableSolo = true;
        // Added after the body, which Awake looks up on the same object.
        root.AddComponent<Bullet>();
    });
}

void Bullet::Awake() {
    if (!rgbd) rgbd = GetComponent<Rigidbody2D>();
}

void Bullet::ShowExplodeVFX() {
    float angle = 0;
    if (auto* body = rgbd.get()) {
        const Vec2 v = body->velocity();
        // Vertical movement is tested first, so a velocity of (3, 1) gives -90, not 180. Without a
        // body, or at rest, the angle stays 0.
        if (v.y > 0)
            angle = -90;
        else if (v.x < 0)
            angle = 0;
        else if (v.y < 0)
            angle = 90;
        else if (v.x > 0)
            angle = 180;
    }
    EnemyEffects::RobotShotHitWall();
    EnemyEffects::Show(explodeVFX.empty() ? EnemyEffects::kBulletHit : explodeVFX.c_str(),
                       gameObject(), transform().position(), angle);
}

void Bullet::OnTriggerEnter2D(Collider2D& other) {
    // A bullet touching two walls at once shows a single effect.
    if (gone_) return;
    GameObject& thing = other.gameObject();
    if (!thing.parent()) return;
    if (thing.CompareTag("CollisionBlock") || thing.CompareTag("Gate") ||
        thing.CompareTag("PushBox")) {
        gone_ = true;
        ShowExplodeVFX();
        Object::Destroy(&gameObject());
    }
}

void Bullet::OnTriggerStay2D(Collider2D& other) {
    // Catches an overlap with a box that the enter callback passed over, such as a box without a
    // parent.
    if (gone_ || !other.CompareTag("PushBox")) return;
    gone_ = true;
    Object::Destroy(&gameObject());
}
