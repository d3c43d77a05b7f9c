#include "game/enemies/KillScript.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/LevelObjects.h"
#include "game/core/LevelManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/Player.h"

using namespace drift;

EnemyBase* KillScript::Enemy() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<EnemyBase>() : nullptr;
}

void KillScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& thing = other.gameObject();
    if (!thing.CompareTag("Player")) return;
    if (EnemyBase* enemy = Enemy()) {
        StrikeForEnemy(*enemy, thing);
        return;
    }
    Kill(thing);
}

void KillScript::OnTriggerStay2D(Collider2D& other) {
    GameObject& thing = other.gameObject();
    if (!thing.CompareTag("Player")) return;
    if (EnemyBase* enemy = Enemy(); enemy && !enemy->isJustKilledSomethingSoInvulnerable)
        StrikeForEnemy(*enemy, thing);
}

void KillScript::StrikeForEnemy(EnemyBase& enemy, GameObject& player) {
    // A front strikes only what it meets head on; from the side the robot's body is hit.
    if (enemy.exploded() || !enemy.Strikes(*this, player)) return;
    enemy.killedSomethingSoInvulnerable();
    Kill(player);
    if (isDestroyableSolo) Object::Destroy(&gameObject());
}

// A solid deadly cell kills on contact and on every step the contact lasts.
void KillScript::OnCollisionEnter2D(const Collision2D& collision) {
    Kill(collision.gameObject());
}
void KillScript::OnCollisionStay2D(const Collision2D& collision) {
    Kill(collision.gameObject());
}

void KillScript::Kill(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    auto* player = other.GetComponent<Player>();
    if (!player) return;
    // A decided level stays decided on screen: a bullet that reaches the character on its way
    // into the open exit does not take it away.
    if (auto* level = FindInLevel<LevelManager>(other);
        level && level->Result != LevelResult::NotDecided)
        return;
    player->reviveAndTeleportBackToInitialPosition();
    if (auto* body = player->rgbd.get()) body->SetVelocity({0, 0});
}
