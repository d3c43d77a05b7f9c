/*
 * Lets callers handle a piece of flat art without knowing whether it is a UI image or a world
 * sprite. Create makes that choice once from the parent, and the other functions find it again by
 * looking for an Image first and a SpriteRenderer second, so no record of the kind is kept.
 */
#include "game/player/FigureLayer.h"

#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

using namespace drift;

namespace FigureLayer {

bool InCanvas(const GameObject& object) {
    return object.GetComponentInParent<Canvas>() != nullptr;
}

GameObject* Create(const std::string& name, GameObject& parent, const std::string& sprite,
                   Vec2 size, int order) {
    GameObject* layer = GameObject::Create(name, &parent);
    if (InCanvas(parent)) {
        auto* rect = layer->AddComponent<RectTransform>();
        rect->SetSize(size);
        auto* image = layer->AddComponent<Image>();
        image->sprite = sprite;
        image->preserveAspect = true;
        // Keeps the art from catching pointer input meant for controls behind it.
        image->raycastTarget = false;
    } else {
        auto* renderer = layer->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->size = size;
        renderer->sortingOrder = order;
    }
    return layer;
}

bool SetSprite(GameObject& layer, const std::string& sprite) {
    if (auto* image = layer.GetComponent<Image>()) {
        image->sprite = sprite;
        return true;
    }
    if (auto* renderer = layer.GetComponent<SpriteRenderer>()) {
        renderer->sprite = sprite;
        return true;
    }
    return false;
}

std::string Sprite(const GameObject& layer) {
    if (auto* image = layer.GetComponent<Image>()) return image->sprite;
    if (auto* renderer = layer.GetComponent<SpriteRenderer>()) return renderer->sprite;
    return {};
}

bool SetColor(GameObject& layer, Color color) {
    if (auto* image = layer.GetComponent<Image>()) {
        image->color = color;
        return true;
    }
    if (auto* renderer = layer.GetComponent<SpriteRenderer>()) {
        renderer->color = color;
        return true;
    }
    return false;
}

// Without a SpriteRenderer the mirroring is done by the sign of the x scale. Taking the absolute
// value first makes repeated calls harmless: -2 flipped again stays -2, and unflipped becomes 2.
// FigureMotion overwrites the scale of its visual, so such a flip lasts only on another object,
// such as a layer below it.
void SetFlipX(GameObject& layer, bool flip) {
    if (auto* renderer = layer.GetComponent<SpriteRenderer>()) {
        renderer->flipX = flip;
        return;
    }
    Vec3 scale = layer.transform().localScale();
    scale.x = flip ? -std::abs(scale.x) : std::abs(scale.x);
    layer.transform().SetLocalScale(scale);
}

} // namespace FigureLayer
