/*
 * Start reads the material's current offset, and each Update advances it by speed times frame time
 * and writes it back.
 */
#include "game/board/AutoScrollUV.h"

#include "engine/core/Engine.h"
#include "game/core/AmbientRest.h"

#include <cmath>

using namespace drift;

void AutoScrollUV::Start() {
    if (material_.Find(*this, targetMaterialSlot))
        offset = material_.get()->GetTextureOffset(propertyName);
}

void AutoScrollUV::Update() {
    drift::Material* material = material_.get();
    // Returning before the offset moves lets the picture resume where it stood, without a jump.
    if (!material || AmbientRest::Resting()) return;
    offset += scrollSpeed * Time::deltaTime();
    // Whole images change nothing on screen; dropping them keeps the offset precise.
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    material->SetTextureOffset(propertyName, offset);
}
