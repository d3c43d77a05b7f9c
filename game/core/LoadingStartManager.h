#pragma once
// The main scene's start overlay: it starts the mobile ads SDK, fills its bar over
// timeLoading seconds, fades out in 0.2 s and stays hidden for the rest of the run. It also
// shows an app-open advert when the app comes back from the background.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <functional>

// What the start overlay needs of the mobile ads SDK and the app-open advert manager; the
// advert manager implements it and registers itself in LoadingStartManager::appOpenAds.
class IAppOpenAdManager {
public:
    virtual ~IAppOpenAdManager() = default;
    // Starts the mobile ads SDK; onInitialized runs once it is ready.
    virtual void InitializeMobileAds(std::function<void()> onInitialized) = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAdIfAvailable() = 0;
    // Cleared by whatever must not be followed by an app-open advert on the next resume.
    virtual bool IsShowAds() const = 0;
    virtual void SetIsShowAds(bool isShowAds) = 0;
};

class LoadingStartManager : public drift::Behaviour {
public:
    drift::Ref<drift::GameObject> group; // the overlay, faded as one
    drift::Ref<drift::Image> imgLoading; // the progress bar, filled from its amount to 1
    float timeLoading = 5;

    static inline IAppOpenAdManager* appOpenAds = nullptr;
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
