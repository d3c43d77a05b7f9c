#pragma once
// The key of a level: the character picks it up by sliding over it or stopping on it. A level
// gives its key once and for all (the level record's isKeyCollected and the player data's
// per-level flag), so replaying the level, by a retry or from the level selector, shows no key.
// The key joins the wallet and flies into the top bar's key strip.
#include "engine/core/Object.h"

class KeyPickup : public drift::Behaviour {
public:
    static constexpr const char* kSource = "level_key";

    // A key this level has given already is not there.
    void Start() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;

    bool collected() const { return collected_; }

private:
    // The build index of the level scene the key belongs to; 0 outside a level scene.
    int LevelIndex() const;
    bool collected_ = false;
};
