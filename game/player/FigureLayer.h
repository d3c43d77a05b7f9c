#pragma once
// The presentation figures are drawn in 2D as layers of flat art: the body, the look over it, the
// pet beside it. The same figure stands on the board (world sprites) and in the shop's preview
// (UI images); a layer is whichever of the two its object carries, and a new layer is made as
// the one that fits where it goes: a UI image under a canvas, a sprite in the world.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace FigureLayer {

// Under a canvas (a UI parent)?
bool InCanvas(const drift::GameObject& object);

// A child layer of `parent` showing `sprite`: `size` is in world units for sprites and reference
// pixels for UI images; `order` is the sprite's sorting order (UI layers draw in child order).
drift::GameObject* Create(const std::string& name, drift::GameObject& parent,
                          const std::string& sprite, drift::Vec2 size, int order = 0);

// The picture and tint of a layer object (its Image or SpriteRenderer); false when it has none.
bool SetSprite(drift::GameObject& layer, const std::string& sprite);
std::string Sprite(const drift::GameObject& layer);
bool SetColor(drift::GameObject& layer, drift::Color color);
// Mirrored left to right (a figure turning to face the other way).
void SetFlipX(drift::GameObject& layer, bool flip);

} // namespace FigureLayer
