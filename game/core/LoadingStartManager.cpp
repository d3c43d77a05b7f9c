/*
 * Builds the start overlay and runs it from filling bar to hidden group. Start sets off two
 * independent things: the wait for the advert consent answer, and the bar, whose end triggers the
 * fade without waiting for adverts. Later returns to the app are handled by the same manager.
 */
#include "game/core/LoadingStartManager.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AppOpenAdManager.h"

namespace {

// Above every screen: the overlay covers the lobby while the game starts.
constexpr int kStartOverlayOrder = 1000;

drift::GameObject* Stretched(const char* name, drift::GameObject* parent) {
    drift::GameObject* object = drift::GameObject::Create(name, parent);
    object->AddComponent<drift::RectTransform>()->StretchToParent();
    return object;
}

drift::GameObject* Placed(const char* name, drift::GameObject* parent, drift::Vec2 position,
                          drift::Vec2 size) {
    drift::GameObject* object = drift::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<drift::RectTransform>();
    // Both anchors are the same point, centred and a fifth of the way along the parent's height,
    // so the size stays fixed whatever the parent's size.
    rect->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
    rect->SetSize(size);
    rect->SetAnchoredPosition(position);
    return object;
}

} // namespace

LoadingStartManager& LoadingStartManager::Build() {
    drift::Engine::Get().BeginBatch();
    drift::GameObject* root = Stretched("LoadingStart", nullptr);
    root->AddComponent<drift::Canvas>()->sortingOrder = kStartOverlayOrder;
    auto* manager = root->AddComponent<LoadingStartManager>();

    drift::GameObject* overlay = Stretched("Group", root);
    auto* cover = overlay->AddComponent<drift::Image>();
    cover->sprite = "art/ui/loading_cover.svg";
    cover->raycastTarget = true; // nothing under the overlay takes taps while it shows

    // The frame is 640 by 56 and the bar 620 by 40 around the same point, leaving a border of 10
    // at the sides and 8 above and below.
    auto* frame = Placed("BarFrame", overlay, {0, 0}, {640, 56})->AddComponent<drift::Image>();
    frame->color = {0.18f, 0.19f, 0.28f, 1};
    frame->raycastTarget = false;
    auto* bar = Placed("Bar", overlay, {0, 0}, {620, 40})->AddComponent<drift::Image>();
    bar->color = {0.91f, 0.64f, 0.11f, 1};
    bar->type = drift::ImageType::Filled;
    bar->fillAmount = 0;
    bar->raycastTarget = false;

    // Both references are set before the batch ends. Without imgLoading, Start would skip the bar
    // and fade at once; without group, FadeOut would do nothing.
    manager->group = overlay;
    manager->imgLoading = bar;
    drift::Engine::Get().EndBatch();
    return *manager;
}

void LoadingStartManager::Start() {
    // The mobile ads SDK starts once the player has said whether adverts may be personalised.
    AdConsent::WhenKnown({*this, [] {
                              if (AppOpenAdManager* ads = AppOpenAdManager::Instance())
                                  ads->InitializeMobileAds();
                          }});
    if (!imgLoading) {
        FadeOut();
        return;
    }
    imgLoading->FillTo(1, timeLoading).SetEase(drift::kDefaultEase).OnComplete(*this, [this] {
        FadeOut();
    });
}

void LoadingStartManager::FadeOut() {
    if (!group) return;
    // Each graphic's own alpha is recorded before the tween changes it, since SetGroupAlpha scales
    // from these values.
    graphics_.clear();
    for (drift::Graphic* g : group->GetComponentsInChildren<drift::Graphic>(true))
        graphics_.push_back({g, g->color.a});
    drift::Tweens::Float(
        *this, [this] { return groupAlpha_; }, [this](float a) { SetGroupAlpha(a); }, 0, kFadeOut)
        .OnComplete(*this, [this] {
            // Only the group is switched off. The root, which holds this manager, stays active.
            if (group) group->SetActive(false);
            drift::Log::Info("Start overlay hidden");
        });
}

void LoadingStartManager::SetGroupAlpha(float alpha) {
    groupAlpha_ = alpha;
    // Scaling the recorded alpha rather than the current one keeps steps from compounding: an
    // alpha of 0.8 at group opacity 0.5 becomes 0.4. Graphics that no longer exist are skipped.
    for (auto& [graphic, own] : graphics_)
        if (graphic) graphic->color.a = own * alpha;
}

void LoadingStartManager::OnApplicationPause(bool paused) {
    AppOpenAdManager* ads = AppOpenAdManager::Instance();
    if (paused || !ads) return;
    // A false IsShowAds suppresses the advert for one return only, as the next line sets it again
    // for the following one.
    if (ads->IsShowAds) ads->ShowAdIfAvailable();
    ads->IsShowAds = true;
}
