#include "engine/gfx/SpriteRenderer.h"

#include "engine/gfx/RenderSystem.h"

namespace drift {

void SpriteRenderer::Awake() {
    InstallPresentation(Engine::Get());
}

Tween SpriteRenderer::Fade(float endOpacity, float duration) {
    return Tweens::Float(
        *this, [this] { return opacity; }, [this](float v) { opacity = v; }, endOpacity, duration);
}

} // namespace drift
