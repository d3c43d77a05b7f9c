/*
 * Handles two contacts of the character: touching a floor cell whitens its sprite, and hitting a
 * wall clears isJustTeleported.
 */
#include "game/board/Blocks.h"

#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/player/Player.h"

using namespace drift;

void PlayBlock::OnTriggerEnter2D(Collider2D& other) {
    // Testing the child count here keeps GetChild(0) below from being asked for a missing child.
    if (!other.CompareTag("Player") || transform().childCount() < 1) return;
    if (auto* sprite = transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>())
        sprite->color = Color::White();
}

void CollisionBlock::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject().CompareTag("Player")) return;
    if (auto* player = collision.gameObject().GetComponent<Player>())
        player->isJustTeleported = false;
}
