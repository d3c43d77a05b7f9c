#pragma once
// Scrolls a sprite's picture: the texture offset of one property of one material slot moves by
// scrollSpeed every second (a conveyor belt running). The picture wraps around. Ambient: it
// stands still while the player leaves the game alone, and runs on at the next input.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/MaterialSlot.h"

#include <string>

class AutoScrollUV : public drift::Behaviour {
public:
    int targetMaterialSlot = 0;
    std::string propertyName = "_MainTex";
    drift::Vec2 scrollSpeed{}; // images per second
    drift::Vec2 offset{};      // taken from the material when first active

    void Start() override;
    void Update() override;

private:
    MaterialSlot material_;
};
