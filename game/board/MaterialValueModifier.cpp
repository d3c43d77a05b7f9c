/*
 * Each frame steps a material property by speed, turning round at either limit.
 */
#include "game/board/MaterialValueModifier.h"

#include "game/core/AmbientRest.h"

using namespace drift;

void MaterialValueModifier::Start() {
    if (material_.Find(*this, targetMaterialSlot)) value = material_.get()->GetFloat(propertyName);
}

void MaterialValueModifier::Update() {
    drift::Material* material = material_.get();
    if (!material) return;
    const bool rest = AmbientRest::Resting();
    // Both must hold: a rest that begins mid-swing lets the value run on down to valueMin.
    if (resting && rest) return;
    resting = false;
    value += speed;
    if (value < valueMin) {
        value = valueMin;
        // Speed is already positive when the value rests here, so it rises again on waking.
        speed = -speed;
        resting = rest;
    } else if (value > valueMax) {
        value = valueMax;
        speed = -speed;
    }
    material->SetFloat(propertyName, value);
}
