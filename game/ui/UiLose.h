#pragma once
// The lose screen: retry the level, or for ten seconds after it opens skip the level through a
// rewarded video. Once six failures (losses and resets together) have gathered since the last
// such advert, the retry asks for the interstitial between levels.
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UICanvas.h"

class UiLose : public UICanvas {
public:
    // Lays the screen out under the screens' canvas, inactive until a level is lost.
    static UiLose* Build(drift::GameObject& canvas);

    static constexpr float kSkipOfferSeconds = 10;
    static constexpr const char* kSkipPlacement = "video_reward_revive";

    drift::Ref<drift::Button> btnRetry;
    drift::Ref<drift::Button> btnSkipLevel;
    // The skip button's timer ring; its fill runs from 0 to 1 while the offer lasts.
    drift::Ref<drift::Image> imgSkipLevelBg;
    // The seconds left, on the skip button.
    drift::Ref<drift::Text> txtCountdown;
    drift::Tween tween;

    void Awake() override;
    // Opening starts the skip offer afresh; closing ends it where it is.
    void Show(bool isShown, bool isHideMain = true) override;
    void Update() override;

    void OnClickBtnRetry();
    void OnClickBtnSkipLevel();
    // The advert facade calls it when the video has paid out. Only a screen still shown skips.
    void OnRewardSkip(int amount);

private:
    void StartSkipOffer();
    void StopSkipOffer();
};
