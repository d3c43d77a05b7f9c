#pragma once
// The cover over the screen while a level loads. It appears at once and fades out when the level
// is in, so a level that loads within a frame reads as a short transition instead of a flash.
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

#include <vector>

class LoadingCover : public drift::Behaviour {
public:
    static constexpr float kFadeOutSeconds = 0.35f;

    // Lays the cover out under its canvas, shown; returns the cover's object.
    static drift::GameObject* Build(drift::GameObject& canvas);

    // Shown at full opacity, or faded out and then deactivated.
    void SetLoading(bool isLoading);
    bool IsFading() const { return fading_; }

private:
    void StopFade();

    bool fading_ = false;
    std::vector<drift::Tween> fades_;
};
