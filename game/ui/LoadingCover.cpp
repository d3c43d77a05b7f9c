/*
 * Covers the screen at once when loading starts and fades the cover away when it ends. SetLoading
 * first cancels any fade under way, so a load that starts during a fade is not hidden by the old
 * fade's delayed call.
 */
#include "game/ui/LoadingCover.h"

#include "engine/ui/Graphic.h"
#include "game/ui/UiWidgets.h"

void LoadingCover::StopFade() {
    for (drift::Tween& fade : fades_)
        fade.Kill(false);
    fades_.clear();
    fading_ = false;
}

void LoadingCover::SetLoading(bool isLoading) {
    StopFade();
    auto graphics = gameObject().GetComponentsInChildren<drift::Graphic>(true);
    // The cover swallows taps while loading, and lets them through while it fades.
    if (auto* own = GetComponent<drift::Graphic>()) own->raycastTarget = isLoading;
    if (isLoading) {
        // An earlier fade leaves these graphics at alpha 0, so they are made opaque again before
        // the cover is shown.
        for (drift::Graphic* graphic : graphics)
            graphic->color.a = 1;
        gameObject().SetActive(true);
        return;
    }
    // A cover that is not visible has nothing to fade. Its own flag is still cleared, so it does
    // not appear when a parent is activated later.
    if (!gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    fading_ = true;
    for (drift::Graphic* graphic : graphics)
        fades_.push_back(graphic->Fade(0, kFadeOutSeconds).SetUpdate(true));
    // The switch-off waits as long as the fades last and is stored with them, so StopFade cancels
    // it too.
    fades_.push_back(drift::Tweens::DelayedCall(
        *this, kFadeOutSeconds,
        [this] {
            fading_ = false;
            fades_.clear();
            gameObject().SetActive(false);
        },
        /*realTime=*/true));
}

drift::GameObject* LoadingCover::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    drift::GameObject* cover = Stretched("Loading", &canvas);
    // The cover swallows taps while a level loads.
    AddImage(cover, "art/ui/loading_cover.svg", kWhite, true)->preserveAspect = false;
    // The bar runs over the track drawn in the cover.
    drift::GameObject* bar = Widget("Bar", cover, {{0.5f, 0}, {0, 392}, {688, 44}});
    auto* fill = AddImage(bar, "", kGold);
    fill->preserveAspect = false;
    fill->type = drift::ImageType::Filled;
    fill->fillAmount = 0;
    // The bar fills over and over as a sign of activity; it does not measure the load.
    fill->FillTo(1, 0.9f).SetEase(drift::Ease::InOutQuad).SetLoops(-1).SetUpdate(true);
    Label(cover, "TextLoading", {{0.5f, 0}, {0, 300}, {800, 90}}, "LOADING...", 60, kWhite);
    cover->AddComponent<LoadingCover>();
    return cover;
}
