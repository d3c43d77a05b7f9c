#include "game/ui/LoadingCover.h"

#include "engine/ui/Graphic.h"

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
        for (drift::Graphic* graphic : graphics)
            graphic->color.a = 1;
        gameObject().SetActive(true);
        return;
    }
    if (!gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    fading_ = true;
    for (drift::Graphic* graphic : graphics)
        fades_.push_back(graphic->Fade(0, kFadeOutSeconds).SetUpdate(true));
    fades_.push_back(drift::Tweens::DelayedCall(
        *this, kFadeOutSeconds,
        [this] {
            fading_ = false;
            fades_.clear();
            gameObject().SetActive(false);
        },
        /*realTime=*/true));
}
