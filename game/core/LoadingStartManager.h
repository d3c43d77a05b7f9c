#pragma once
// The main scene's start overlay: it starts the mobile ads SDK (through AppOpenAdManager, which
// loads an app-open advert once the SDK is ready), fills its bar over timeLoading seconds, fades
// out in 0.2 s and stays hidden for the rest of the run. It also shows an app-open advert when
// the app comes back from the background.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class LoadingStartManager : public drift::Behaviour {
public:
    drift::Ref<drift::GameObject> group; // the overlay, faded as one
    drift::Ref<drift::Image> imgLoading; // the progress bar, filled from its amount to 1
    float timeLoading = 5;

    static constexpr float kFadeOut = 0.2f;

    // The overlay as its own root canvas: cover, bar and its frame, with this manager on it.
    static LoadingStartManager& Build();

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Opacity of the whole group, 1 until the fade.
    float GroupAlpha() const { return groupAlpha_; }

private:
    void SetGroupAlpha(float alpha);
    void FadeOut();

    float groupAlpha_ = 1;
    std::vector<std::pair<drift::Ref<drift::Graphic>, float>> graphics_; // with their own alpha
};
