#include "game/ui/UiWidgets.h"

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace drift;

namespace UiWidgets {

GameObject* Widget(const std::string& name, GameObject* parent, const Place& place) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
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
    Label(&button->gameObject(), "Caption", {{0.5f, 0}, {0, -34}, {240, 56}}, caption, 40, kWhite);
    return button;
}

Button* WideButton(GameObject* parent, const std::string& name, const Place& place,
                   const std::string& background, const std::string& caption, float fontSize,
                   Text** captionOut) {
    Place wide = place;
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
    Text* label = nullptr;
    Button* button =
        WideButton(parent, name, place, "art/ui/button_video.svg", caption, fontSize, &label);
    const Vec2 size = button->GetComponent<RectTransform>()->sizeDelta;
    AddImage(Widget("IconVideo", &button->gameObject(),
                    {{0, 0.5f}, {size.y * 0.55f, size.y * 0.06f}, {size.y * 0.6f, size.y * 0.6f}}),
             "art/ui/video.svg");
    // The caption moves over to make room for the icon.
    auto* rect = label->GetComponent<RectTransform>();
    rect->SetAnchoredPosition({size.y * 0.3f, rect->anchoredPosition().y});
    rect->SetSize({size.x - size.y * 1.2f, rect->sizeDelta.y});
    if (captionOut) *captionOut = label;
    return button;
}

GameObject* PopupFrame(GameObject* parent, const std::string& name, Vec2 size,
                       const std::string& title) {
    GameObject* frame = Widget(name, parent, {{0.5f, 0.5f}, {0, 0}, size});
    AddImage(frame, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    Label(frame, "Title", {{0.5f, 1}, {0, -76}, {size.x - 160, 110}}, title, 74, kWhite);
    return frame;
}

std::vector<Ref<Image>> KeySlots(GameObject* strip, float slot, float spacing) {
    std::vector<Ref<Image>> slots;
    for (int i = 0; i < 3; ++i) {
        GameObject* key = Widget("Key" + std::to_string(i + 1), strip,
                                 {{0.5f, 0.5f}, {(i - 1) * spacing, 0}, {slot, slot}});
        slots.push_back(AddImage(key, "art/ui/key_slot.svg"));
    }
    return slots;
}

void FlyTo(GameObject& target, const std::string& sprite, Vec2 size, Vec2 fromCanvas, float seconds,
           float delay, Callback<void()> arrived) {
    GameObject* parent = target.parent();
    if (!parent) return;
    // Positions in the parent's own rectangle, whose origin is its lower-left corner.
    const Affine2 toParent = UILocalToCanvas(*parent).Inverse();
    const Vec2 from = toParent.Apply(fromCanvas);
    const Vec2 to = toParent.Apply(UILocalToCanvas(target).Apply(UISize(target) * 0.5f));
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
            arrived();
            Object::Destroy(flyer);
        });
}

} // namespace UiWidgets

void UiLoopMotion::Add(GameObject* object, Kind kind, float amount, float period) {
    auto* motion = object->AddComponent<UiLoopMotion>();
    motion->kind = kind;
    motion->amount = amount;
    motion->period = period;
}

void UiLoopMotion::OnEnable() {
    Tweens::Kill(gameObject(), true);
    Transform& t = transform();
    if (kind == Kind::Spin) return;
    Tween tween = kind == Kind::Bob
                      ? Tweens::LocalMove(t, t.localPosition() + Vec3(0, amount, 0), period / 2)
                      : Tweens::Scale(t, t.localScale() * (1 + amount), period / 2);
    tween.SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

void UiLoopMotion::Update() {
    if (kind != Kind::Spin) return;
    Vec3 e = transform().localEulerAngles();
    e.z -= amount * Time::unscaledDeltaTime();
    transform().SetLocalEulerAngles(e);
}

void UiPressTint::LateUpdate() {
    if (!button || !graphic) return;
    const Color tint = button->currentTint();
    graphic->color = {normal.r * tint.r, normal.g * tint.g, normal.b * tint.b, normal.a};
}
