#include "game/board/MaterialValueModifier.h"

using namespace drift;

void MaterialValueModifier::Start() {
    if (material_.Find(*this, targetMaterialSlot)) value = material_.get()->GetFloat(propertyName);
}

void MaterialValueModifier::Update() {
    drift::Material* material = material_.get();
    if (!material) return;
    value += speed;
    if (value < valueMin) {
        value = valueMin;
        speed = -speed;
    } else if (value > valueMax) {
        value = valueMax;
        speed = -speed;
    }
    material->SetFloat(propertyName, value);
}
