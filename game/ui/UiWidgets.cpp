/*
 * Supplies the pieces that screens are laid out from in code, and the small motions they share.
 * Widget makes a rectangle of fixed size; labels, buttons, popup frames and key slots are such
 * rectangles with images and text added, and the richer buttons are built by adjusting plainer
 * ones. FlyTo sends a temporary sprite to a target and reports its arrival. UiLoopMotion and
 * UiPressTint are components that, once attached, do their work in per-frame callbacks.
 */
#include "game/ui/UiWidgets.h"

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AmbientRest.h"

#include <cmath>

using namespace drift;

namespace UiWidgets {

GameObject* Widget(const std::string& name, GameObject* parent, const Place& place) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors are the same point, so the size is absolute and does not follow the parent's;
    // the position runs from that point to the pivot.
    rect->SetAnchors(place.anchor, place.anchor);
    rect->pivot = place.pivot;
    rect->SetSize(place.size);
    rect->SetAnchoredPosition(place.position);
    return object;
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<RectTransform>()->StretchToParent();
    return object;
}

GameObject* RootCanvas(const std::string& name, int order) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>()->StretchToParent();
    object->AddComponent<Canvas>()->sortingOrder = order;
    return object;
}

Image* AddImage(GameObject* object, const std::string& sprite, Color color, bool takesTaps) {
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    // Art keeps its proportions by default; callers that stretch a panel to a free shape turn this
    // off on the returned image.
    image->preserveAspect = true;
    image->raycastTarget = takesTaps;
    return image;
}

Text* AddText(GameObject* object, const std::string& text, float size, Color color, bool bold) {
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    // Text takes no taps, so a caption leaves them to the button image beneath it.
    label->raycastTarget = false;
    return label;
}

Text* Label(GameObject* parent, const std::string& name, const Place& place,
            const std::string& text, float size, Color color) {
    return AddText(Widget(name, parent, place), text, size, color);
}

Button* MakeButton(GameObject* parent, const std::string& name, const Place& place,
                   const std::string& background) {
    GameObject* object = Widget(name, parent, place);
    auto* image = AddImage(object, background, kWhite, true);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

Button* IconButton(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                   const std::string& icon, const std::string& caption) {
    Button* button =
        MakeButton(parent, name, {anchor, position, {170, 172}}, "art/ui/button_round.svg");
    AddImage(Widget("Icon", &button->gameObject(), {{0.5f, 0.5f}, {0, 8}, {104, 104}}), icon);
    // The caption sits below the button's lower edge, outside its rectangle, so a layout must
    // leave room there.
    Label(&button->gameObject(), "Caption", {{0.5f, 0}, {0, -34}, {240, 56}}, caption, 40, kWhite);
    return button;
}

Button* WideButton(GameObject* parent, const std::string& name, const Place& place,
                   const std::string& background, const std::string& caption, float fontSize,
                   Text** captionOut) {
    Place wide = place;
    // The height passed in is ignored and follows from the width at 320 to 120: a width of 400
    // gives 150.
    wide.size.y = place.size.x * 120.0f / 320.0f;
    Button* button = MakeButton(parent, name, wide, background);
    Text* label =
        Label(&button->gameObject(), "Caption",
              {{0.5f, 0.5f}, {0, wide.size.y * 0.06f}, {wide.size.x * 0.9f, wide.size.y * 0.7f}},
              caption, fontSize, kWhite);
    label->wrap = false;
    if (captionOut) *captionOut = label;
    return button;
}

Button* VideoButton(GameObject* parent, const std::string& name, const Place& place,
                    const std::string& caption, float fontSize, Text** captionOut) {
    // A local pointer is used because the caption must be moved even when the caller passes no
    // captionOut.
    Text* label = nullptr;
    Button* button =
        WideButton(parent, name, place, "art/ui/button_video.svg", caption, fontSize, &label);
    const Vec2 size = button->GetComponent<RectTransform>()->sizeDelta;
    AddImage(Widget("IconVideo", &button->gameObject(),
                    {{0, 0.5f}, {size.y * 0.55f, size.y * 0.06f}, {size.y * 0.6f, size.y * 0.6f}}),
             "art/ui/video.svg");
    // The caption moves over to make room for the icon.
    auto* rect = label->GetComponent<RectTransform>();
    // At 320 by 120 the icon covers 30 to 102 from the left. The caption moves 36 right and
    // narrows to 176, covering 108 to 284, so it clears the icon by 6.
    rect->SetAnchoredPosition({size.y * 0.3f, rect->anchoredPosition().y});
    rect->SetSize({size.x - size.y * 1.2f, rect->sizeDelta.y});
    if (captionOut) *captionOut = label;
    return button;
}

GameObject* PopupFrame(GameObject* parent, const std::string& name, Vec2 size,
                       const std::string& title) {
    GameObject* frame = Widget(name, parent, {{0.5f, 0.5f}, {0, 0}, size});
    // The frame takes taps itself, so those between its controls do not fall through to what lies
    // behind.
    AddImage(frame, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    Label(frame, "Title", {{0.5f, 1}, {0, -76}, {size.x - 160, 110}}, title, 74, kWhite);
    return frame;
}

std::vector<Ref<Image>> KeySlots(GameObject* strip, float slot, float spacing) {
    std::vector<Ref<Image>> slots;
    for (int i = 0; i < 3; ++i) {
        // Centres lie at -spacing, 0 and +spacing, so a spacing below the slot size makes the
        // slots overlap.
        GameObject* key = Widget("Key" + std::to_string(i + 1), strip,
                                 {{0.5f, 0.5f}, {(i - 1) * spacing, 0}, {slot, slot}});
        slots.push_back(AddImage(key, "art/ui/key_slot.svg"));
    }
    return slots;
}

void FlyTo(GameObject& target, const std::string& sprite, Vec2 size, Vec2 fromCanvas, float seconds,
           float delay, Callback<void()> arrived) {
    GameObject* parent = target.parent();
    // Without a parent nothing flies and arrived is never called, so no essential state change
    // should depend on it.
    if (!parent) return;
    // Positions in the parent's own rectangle, whose origin is its lower-left corner.
    const Affine2 toParent = UILocalToCanvas(*parent).Inverse();
    const Vec2 from = toParent.Apply(fromCanvas);
    // The target's centre is taken once, at launch. The flyer shares the target's parent, so it
    // follows a moving parent, such as the sliding key strip, but not a target moving within it.
    const Vec2 to = toParent.Apply(UILocalToCanvas(target).Apply(UISize(target) * 0.5f));
    // The anchor at the lower-left corner matches the origin in which from and to are measured.
    GameObject* flyer = Widget("Flying", parent, {{0, 0}, from, size});
    AddImage(flyer, sprite);
    auto* rect = flyer->GetComponent<RectTransform>();
    Tweens::Vector(
        *flyer, [rect] { return Vec3(rect->anchoredPosition()); },
        [rect](Vec3 p) {
            rect->SetAnchoredPosition({p.x, p.y});
        },
        Vec3(to), seconds)
        .SetEase(Ease::InQuad)
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete(*flyer, [flyer, arrived = std::move(arrived)] {
            // Arrival is reported before the flyer is removed, so the target can be updated while
            // the sprite still covers it.
            arrived();
            Object::Destroy(flyer);
        });
}

} // namespace UiWidgets

UiLoopMotion* UiLoopMotion::Add(GameObject* object, Kind kind, float amount, float period,
                                bool ambient) {
    auto* motion = object->AddComponent<UiLoopMotion>();
    // OnEnable reads none of these settings, so it does not matter whether it runs before they are
    // assigned.
    motion->kind = kind;
    motion->amount = amount;
    motion->period = period;
    motion->ambient = ambient;
    return motion;
}

void UiLoopMotion::OnEnable() {
    Transform& t = transform();
    // The resting pose is taken only once, so a later enabling cannot mistake a displaced pose for
    // it. Position and scale must be final before the first enabling, as Apply builds on the
    // stored values.
    if (!hasRest_) {
        restPosition_ = t.localPosition();
        restScale_ = t.localScale();
        hasRest_ = true;
    }
    phase_ = 0;
    resting_ = false;
}

void UiLoopMotion::OnDisable() {
    // Shown again, it starts from its resting pose, not from wherever it was hidden.
    phase_ = 0;
    // At phase 0 this restores the resting pose. A spin has none and keeps its angle.
    if (kind != Kind::Spin) Apply();
}

void UiLoopMotion::Update() {
    // A rest request stops a spin at once, but a bob or pulse first finishes its cycle, so it
    // halts in its resting pose without a jump.
    const bool rest = ambient && AmbientRest::Resting();
    if (resting_) {
        if (rest) return;
        resting_ = false;
    }
    const float dt = realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (kind == Kind::Spin) {
        if (rest) {
            resting_ = true; // a turn looks the same stopped anywhere
            return;
        }
        Vec3 e = transform().localEulerAngles();
        e.z -= amount * dt;
        transform().SetLocalEulerAngles(e);
        return;
    }
    // A period of zero or less advances a whole cycle per frame, which avoids the division and
    // holds the object at rest.
    phase_ += period > 0 ? dt / period : 1;
    if (phase_ >= 1) {
        // Dropping all whole cycles copes with a long frame: 3.4 becomes 0.4.
        phase_ -= std::floor(phase_);
        if (rest) {
            phase_ = 0;
            resting_ = true;
        }
    }
    Apply();
}

void UiLoopMotion::Apply() {
    // Out to the far pose in the first half of the cycle and back in the second, eased both ways.
    const float there = Evaluate(Ease::InOutQuad, phase_ < 0.5f ? phase_ * 2 : 2 - phase_ * 2);
    // With an amount of 14, a bob is 7 up at phase 0.25, 14 at 0.5 and 7 again at 0.75. Offsets
    // start from the stored pose, so nothing accumulates.
    Transform& t = transform();
    if (kind == Kind::Bob)
        t.SetLocalPosition(restPosition_ + Vec3(0, amount * there, 0));
    else
        t.SetLocalScale(restScale_ * (1 + amount * there));
}

void UiPressTint::LateUpdate() {
    if (!button || !graphic) return;
    const Color tint = button->currentTint();
    // The tint multiplies normal, not the current colour, so a held press does not darken further
    // each frame. A colour set directly on the graphic is overwritten here; change normal instead.
    graphic->color = {normal.r * tint.r, normal.g * tint.g, normal.b * tint.b, normal.a};
}
