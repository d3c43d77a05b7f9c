#pragma once
// A sprite drawn in the world at its object's position, rotation and scale.
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/gfx/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace drift {

class SpriteRenderer : public Component {
public:
    // Asset path under the asset root, e.g. "art/wall.svg"; without an extension ".svg" and then
    // ".png" are tried. Empty draws nothing.
    std::string sprite;
    Color color = Color::White(); // tint; its alpha multiplies with opacity
    float opacity = 1;
    int sortingOrder = 0;
    Vec2 size{1, 1}; // world units at scale 1
    bool flipX = false, flipY = false;

    // Material slots as authored; a slot may be shared with other sprites. The sprite is drawn
    // with slot 0 (see Material.h for the properties drawn); further slots are kept for game code.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int materialCount() const { return static_cast<int>(sharedMaterials.size()); }
    Material* sharedMaterial(int slot = 0) const;
    // This sprite's own material in the slot: on first use the shared one is copied into the
    // slot, so later changes reach this sprite alone. Null when the slot does not exist.
    Material* material(int slot = 0);

    // Values for this sprite alone, over its materials; the materials stay untouched.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }

    // What the renderer draws: the tint with opacity, "_Color", "_Brightness" and "_Alpha"
    // applied, and the "_MainTex" offset (x right, y up, wrapped into 0..1).
    Color drawnColor() const;
    Vec2 drawnTextureOffset() const;

    void Awake() override;

    // Fades the opacity over time (a tween owned by this sprite).
    Tween Fade(float endOpacity, float duration);

private:
    std::vector<bool> ownsMaterial_;
    MaterialPropertyBlock block_;
};

} // namespace drift
