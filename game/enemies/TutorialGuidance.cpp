#include "game/enemies/TutorialGuidance.h"

#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PieceKit.h"
#include "game/level/Level.h"
#include "game/ui/UIIngame.h"
#include "game/ui/UiWidgets.h"
#include "platform/ads/AdNetworks.h"

#include <algorithm>
#include <cmath>

using namespace drift;

namespace TutorialGuidance {

namespace {

constexpr const char* kHand = "art/ui/hand";
constexpr float kHandSize = 2.6f; // world units
// The fingertip's place in the hand's picture, up from its centre, as a share of its size.
constexpr float kFingertip = 0.47f;

// A hand whose object sits at its fingertip, pointing up (turned by its parent).
GameObject* Hand(GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* hand = board::Child(parent, name, at);
    GameObject* picture = board::Child(hand, "Picture", {0, -kHandSize * kFingertip, 0});
    board::AddSprite(*picture, kHand, {kHandSize, kHandSize}, board::kFx + 1);
    return hand;
}

// A canvas of the guidance's own with its caption on a panel, between the board and the
// banner's band.
GameObject* Canvas(GameObject* parent) {
    GameObject* canvas = GameObject::Create("Canvas", parent);
    canvas->AddComponent<RectTransform>()->StretchToParent();
    canvas->AddComponent<drift::Canvas>()->sortingOrder = kCanvasOrder;
    return canvas;
}

void Caption(GameObject* canvas, const std::string& text) {
    using namespace UiWidgets;
    constexpr float kY = platform::kBannerReferenceHeight + 60;
    GameObject* panel = Widget("Caption", canvas, {{0.5f, 0}, {0, kY}, {900, 110}});
    AddImage(panel, "art/ui/panel.svg", Color{1, 1, 1, 0.95f})->preserveAspect = false;
    Label(panel, "Text", {{0.5f, 0.5f}, {0, 0}, {860, 100}}, text, 48, kInk);
    UiLoopMotion::Add(panel, UiLoopMotion::Kind::Pulse, 0.03f, 1.4f);
}

} // namespace

Swipe BuildSwipe(GameObject* parent, Vec3 from, Vec2 way, const std::string& caption) {
    Swipe out;
    out.root = GameObject::Create("TutSwipe", parent);
    const float reach = 2.5f * drift::level::kCellSize;
    // The trail: a faint arrow along the swipe, under the hand.
    out.trail =
        board::Child(out.root, "SwipeShadow", from + Vec3(way.x, way.y, 0) * (reach * 0.5f));
    out.trail->transform().SetLocalEulerAngles(
        {0, 0, std::atan2(way.y, way.x) * 180.0f / 3.14159265f});
    auto* arrow = board::AddSprite(*out.trail, "art/board/hint_arrow", {reach, 1.6f}, board::kFx);
    arrow->opacity = 0.45f;
    out.hand = Hand(out.root, "SwipeHand", from);
    auto* gesture = out.hand->AddComponent<SwipeGesture>();
    gesture->from = from;
    gesture->way = way;
    gesture->reach = reach;
    Caption(Canvas(out.root), caption);
    out.root->SetActive(false);
    return out;
}

GameObject* BuildWorldPointer(GameObject* parent, Vec3 at, const std::string& caption) {
    GameObject* root = GameObject::Create("TutTarget", parent);
    // Pointing down at the point from above it.
    GameObject* hand = Hand(root, "Hand", at + Vec3(0, 0.6f, 0));
    hand->transform().SetLocalEulerAngles({0, 0, 180});
    UiLoopMotion::Add(hand, UiLoopMotion::Kind::Bob, 0.5f, 0.8f);
    Caption(Canvas(root), caption);
    root->SetActive(false);
    return root;
}

GameObject* BuildButtonPointer(GameObject* parent, const std::string& name, float buttonX,
                               const std::string& caption) {
    using namespace UiWidgets;
    GameObject* root = GameObject::Create(name, parent);
    GameObject* canvas = Canvas(root);
    // Just under the button, its fingertip at the button's lower edge.
    GameObject* hand =
        Widget("Hand", canvas, {{1, 1}, {buttonX, UIIngame::kRowY - 150}, {170, 170}});
    AddImage(hand, "art/ui/hand.svg");
    UiLoopMotion::Add(hand, UiLoopMotion::Kind::Bob, 22, 0.8f);
    Caption(canvas, caption);
    root->SetActive(false);
    return root;
}

} // namespace TutorialGuidance

void SwipeGesture::OnEnable() {
    phase_ = 0;
    transform().SetPosition(from);
}

void SwipeGesture::Update() {
    phase_ = std::fmod(phase_ + Time::unscaledDeltaTime(), kPeriod);
    // Press (fade in), draw the swipe, lift (fade out), rest.
    const float t = phase_ / kPeriod;
    const float travel = std::clamp((t - 0.15f) / 0.45f, 0.0f, 1.0f);
    const float eased = 1 - (1 - travel) * (1 - travel);
    const float alpha = t < 0.15f  ? t / 0.15f
                        : t < 0.6f ? 1.0f
                                   : std::max(0.0f, 1 - (t - 0.6f) / 0.15f);
    transform().SetPosition(from + Vec3(way.x, way.y, 0) * (reach * eased));
    if (auto* sprite = gameObject().GetComponentInChildren<SpriteRenderer>())
        sprite->opacity = alpha;
}
