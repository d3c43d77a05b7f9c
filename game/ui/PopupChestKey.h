#pragma once
// The chest of keys: opened by the lobby when the player brings three keys or more. Each key
// opens one chest of the row; ordinary chests hold a few coins. The prize shown at the top (the
// current prize of the end-of-level chain) is in the first chest opened after a rewarded video
// for three more keys. Close throws the keys left away; done, offered after the second video,
// only closes.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Types.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UiController.h"

#include <cstdint>
#include <vector>

class PopupChestKey;

// One chest of the popup.
class ItemChest : public drift::Behaviour {
public:
    drift::Ref<drift::Button> btnChest; // the closed chest
    drift::Ref<drift::Image> imgIconReward;
    drift::Ref<drift::GameObject> objRewardCoin;
    drift::Ref<drift::Text> txtAmountCoin; // "+{0}"
    drift::Ref<PopupChestKey> popupChestKey;
    RewardEndGame _reward;

    static constexpr int kCoinsMin = 100;
    static constexpr int kCoinsEnd = 250; // exclusive

    void Awake() override;
    void Init(PopupChestKey& popup, const RewardEndGame& reward);
    void OnClickBtnChest();
    bool IsOpened() const;
};

class PopupChestKey : public UICanvasPopup, public IPopupChestKeyScreen {
public:
    // Lays the popup out under the popups' canvas, inactive until opened.
    static PopupChestKey* Build(drift::GameObject& canvas);

    std::vector<drift::Ref<drift::Image>> listObjKeys;
    std::vector<drift::Ref<ItemChest>> listChest;
    drift::Ref<drift::Image> imgIconReward;
    drift::Ref<drift::Button> btnVideo;
    drift::Ref<drift::Button> btnClose;
    drift::Ref<drift::Button> btnDone;
    RewardEndGame reward;
    int NumberWatchVideo = 0;
    bool IsOpenPrize = false;

    static constexpr const char* kPlacement = "video_reward_chest_key";
    static constexpr int kKeysPerVideo = 3;

    void Awake() override;
    void Show(bool isShown, bool isHideMain = true) override;
    void Init(const RewardEndGame& reward) override;
    void SetLayoutKey();

    void OnClickBtnVideo();
    void OnClickBtnClose();
    void OnClickBtnDone();
    // A stray tap beside the chests throws no keys away; Escape is the close button.
    void OnClickBG() override {}
    void OnBackPressed() override { OnClickBtnClose(); }

private:
    void OnRewardVideo(std::uint64_t request, int amount);
    // The video request whose payout is still owed; 0 when none is.
    std::uint64_t pendingVideo_ = 0;
    std::uint64_t requests_ = 0;
};
