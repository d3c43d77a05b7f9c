/*
 * Works out how a sprite looks before it is drawn: its colour, its texture offset and the material
 * each slot uses. The drawn values are computed on request from the plain fields, then the
 * property block, then the material of slot 0, so nothing has to be refreshed when one of them
 * changes.
 */
#include "engine/gfx/SpriteRenderer.h"

#include "engine/gfx/RenderSystem.h"

#include <cmath>

namespace drift {

void SpriteRenderer::Awake() {
    InstallPresentation(Engine::Get());
}

Tween SpriteRenderer::Fade(float endOpacity, float duration) {
    return Tweens::Float(
        *this, [this] { return opacity; }, [this](float v) { opacity = v; }, endOpacity, duration);
}

Material* SpriteRenderer::sharedMaterial(int slot) const {
    if (slot < 0 || slot >= materialCount()) return nullptr;
    return sharedMaterials[static_cast<size_t>(slot)].get();
}

Material* SpriteRenderer::material(int slot) {
    if (slot < 0 || slot >= materialCount()) return nullptr;
    const auto i = static_cast<size_t>(slot);
    if (ownsMaterial_.size() < sharedMaterials.size()) ownsMaterial_.resize(sharedMaterials.size());
    // The copy happens once per slot, and the flag then keeps later calls on the same material. An
    // empty slot gets a fresh Material instead of a copy.
    if (!ownsMaterial_[i] || !sharedMaterials[i]) {
        sharedMaterials[i] = sharedMaterials[i] ? std::make_shared<Material>(*sharedMaterials[i])
                                                : std::make_shared<Material>();
        ownsMaterial_[i] = true;
    }
    return sharedMaterials[i].get();
}

namespace {
// A property block wins over the material of slot 0.
template <class T, class Find>
std::optional<T> Drawn(const MaterialPropertyBlock& block, const Material* material, Find find) {
    if (auto v = find(block)) return v;
    if (material) return find(*material);
    return std::nullopt;
}
} // namespace

Color SpriteRenderer::drawnColor() const {
    Color c = color;
    // Alpha factors multiply: a tint alpha of 0.8, opacity 0.5 and "_Alpha" 0.5 end at 0.2.
    c.a *= opacity;
    const Material* m = sharedMaterial(0);
    if (block_.empty() && (!m || m->empty())) return c;
    if (auto tint = Drawn<Color>(block_, m, [](auto& p) { return p.FindColor("_Color"); }))
        c = {c.r * tint->r, c.g * tint->g, c.b * tint->b, c.a * tint->a};
    if (auto k = Drawn<float>(block_, m, [](auto& p) { return p.FindFloat("_Brightness"); })) {
        // Negative brightness counts as 0 (black); values above 1 are kept and brighten. Alpha is
        // not touched.
        const float b = *k < 0 ? 0 : *k;
        c = {c.r * b, c.g * b, c.b * b, c.a};
    }
    if (auto a = Drawn<float>(block_, m, [](auto& p) { return p.FindFloat("_Alpha"); }))
        c.a *= Clamp01(*a);
    return c;
}

Vec2 SpriteRenderer::drawnTextureOffset() const {
    const Material* m = sharedMaterial(0);
    if (block_.empty() && (!m || m->empty())) return {};
    auto offset = Drawn<Vec2>(block_, m, [](auto& p) { return p.FindTextureOffset("_MainTex"); });
    if (!offset) return {};
    // Only the part within one image matters; the picture wraps around.
    auto wrap = [](float v) { return v - std::floor(v); };
    // Subtracting the floor also brings negative offsets into range: 1.25 becomes 0.25 and -0.25
    // becomes 0.75.
    return {wrap(offset->x), wrap(offset->y)};
}

} // namespace drift
