#pragma once
// The reward popup: one item (a look, a body skin, a pet or a skill), or its coins when the item
// is owned already. END_GAME mode offers a prize of the end-of-level chain for a rewarded video
// (or lets it go); LUCKY_WHEEL mode shows a prize the caller has given already, with a claim
// button. Shared by the win screen's prize, the lobby gift, the chest of keys, the lucky wheel
// and the shop's free items.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Types.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UiController.h"

#include <cstdint>

class PopupRewardEndGame : public UICanvasPopup, public IPopupRewardScreen {
public:
    // Lays the popup out under the popups' canvas, inactive until opened.
    static PopupRewardEndGame* Build(drift::GameObject& canvas);

    drift::Ref<drift::Image> imgIcon;
    drift::Ref<drift::Button> btnVideo;
    drift::Ref<drift::Button> btnClose;
    drift::Ref<drift::Button> btnClaim;
    drift::Ref<drift::Text> txtCoinReplace; // "+{0}"
    drift::Ref<drift::Text> txtTitle;       // "NEW ITEM!", or "REWARD!" for coins
    drift::Ref<drift::GameObject> objParentRewards;
    RewardEndGame _reward;

    static constexpr const char* kPlacement = "video_reward_end_game";
    static constexpr const char* kLoseItKey = "next_reward_end_game_user_lose_it";

    void Awake() override;
    void Init(const RewardEndGame& reward, TypeDialogReward type) override;
    void InitGiven(const RewardEndGame& reward) override;
    // Reveals the prize with the reward sound, at the end of the entrance animation.
    void ActiveReward();

    void OnClickBtnClaim();
    void OnClickBtnClose();
    void OnClickBtnVideo();
    // The dimmed background does not close the popup: a prize is not lost by a stray tap.
    void OnClickBG() override {}
    // Escape is the close button.
    void OnBackPressed() override { OnClickBtnClose(); }

    TypeDialogReward type() const { return type_; }

private:
    void Open(const RewardEndGame& reward, TypeDialogReward type, bool movesChainOnClose);
    void OnRewardVideo(std::uint64_t opening, int amount);

    TypeDialogReward type_ = TypeDialogReward::END_GAME;
    bool movesChainOnClose_ = true;
    // Each opening settles once: claimed, closed or paid by its video.
    std::uint64_t opening_ = 0;
    bool settled_ = false;
    drift::Ref<drift::GameObject> panel_;
};
