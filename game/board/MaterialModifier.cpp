/*
 * Tints one sprite at Awake through its property block, with the colour chosen by PickColor.
 */
#include "game/board/MaterialModifier.h"

#include "engine/core/Random.h"
#include "engine/gfx/SpriteRenderer.h"

using namespace drift;

Color MaterialModifier::PickColor() const {
    if (!isRandom) return mainColor;
    const Hsv hsv = RGBToHSV(mainColor);
    return HSVToRGB(Random::Value(), hsv.s, hsv.v, mainColor.a);
}

void MaterialModifier::Awake() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) return;
    MaterialPropertyBlock block;
    // The current block is read first so that other properties already set on it survive the
    // write.
    renderer->GetPropertyBlock(block);
    block.SetColor("_Color", PickColor());
    renderer->SetPropertyBlock(block);
}
