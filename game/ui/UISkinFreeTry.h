#pragma once
// The free skin trial. After every fifth won level the next level offers a random character look
// (HAT 0 to 9) the player does not own, worn for free during that level. Accepted, it stays on
// across lost attempts until the next won level, where the keep-it panel decides: the player
// keeps it through a rewarded video watched to the end, or gives it back, and the win screen
// comes back either way. Refused, the old look comes back at once.
//
// While a trial look is worn it is stored as owned and equipped (the character reads what is
// equipped), and the trial itself is stored too: a game that stops before the trial is decided
// gives the look back at its next start, so a look is never kept without the video.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UICanvas.h"

class PlayerDataManager;
struct DataTexture;

class UISkinFreeTry : public UICanvas {
public:
    // Lays the screen out under the popups' canvas, inactive until offered.
    static UISkinFreeTry* Build(drift::GameObject& canvas);

    static constexpr const char* kPlacement = "video_reward_random_skin";
    // The look on trial and the look worn before it, stored while a trial is running.
    static constexpr const char* kTrialSkinKey = "FreeSkinTrial";
    static constexpr const char* kTrialSkinBeforeKey = "FreeSkinTrialBefore";

    drift::Ref<drift::GameObject> freeTryUI;
    drift::Ref<drift::Button> btnNice;
    drift::Ref<drift::Button> btnNope;
    drift::Ref<drift::Image> imgHolderForFreeTryBefore;
    drift::Ref<drift::GameObject> watchToGetUI;
    drift::Ref<drift::Button> btnAcceptReward;
    drift::Ref<drift::Button> btnDontWantToAcceptReward;
    drift::Ref<drift::Image> imgHolderForFreeTryAfter;
    // The icon table; the player data's when not set.
    const ::DataTexture* DataTexture = nullptr;

    bool isAcceptedTheReward = false;
    int skinIdBefore = -1;
    int skinIdIfRandom = -1;

    void Awake() override;

    // Prepares an offer: false when every look is owned. Otherwise draws a look not owned,
    // shows its icon, and stores it owned and equipped so that the level's character wears it.
    bool RandomSkinNext();
    // After a won level with an accepted trial: the keep-it panel with the look's icon.
    void SetWatchToGetUIActive();

    void OnClickBtnNice();
    void OnClickBtnNope();
    void OnClickBtnAcceptReward();
    void OnClickBtnDontWantToAcceptReward();
    // The advert facade pays the keep-it video here; the amount is ignored.
    void OnRewardKeepSkin(int amount);

    // At start: a trial the last run did not decide gives its look back.
    static void GiveBackUndecidedTrial(PlayerDataManager& data);

private:
    const ::DataTexture* Icons() const;
    // Back to the look worn before the offer: equipped again, the trial look locked again.
    void GiveBack();
    void EndTrial();
    void ShowWinScreenAgain();
};
