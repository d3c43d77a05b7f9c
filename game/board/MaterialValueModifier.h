#pragma once
// Moves one float property of a sprite's material back and forth between valueMin and
// valueMax by `speed` every frame (a glow that pulses). The step is per frame, not per second.
// Ambient: once the player leaves the game alone it stops when it next reaches valueMin, until
// the next input.
#include "engine/core/Object.h"
#include "game/board/MaterialSlot.h"

#include <string>

class MaterialValueModifier : public drift::Behaviour {
public:
    int targetMaterialSlot = 0;
    std::string propertyName = "_MainTex";
    float valueMin = 0, valueMax = 1;
    float speed = 0.1f;
    float value = 0; // taken from the material when first active
    bool resting = false;

    void Start() override;
    void Update() override;

private:
    MaterialSlot material_;
};
