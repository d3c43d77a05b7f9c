/*
 * Shows one prize and settles it at most once per opening. Init and InitGiven both go through
 * Open, which resets the state, picks the buttons for the mode and starts the entrance that ends
 * in ActiveReward. From there the prize is either closed, which may move the chain on, or paid by
 * a rewarded video, which grants it and moves the chain. The opening_ counter and settled_ are
 * shared by these paths and keep late or repeated events from acting twice.
 */
#include "game/ui/PopupRewardEndGame.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/services/TavrelRemoteConfig.h"
#include "game/ui/EndGameRewards.h"
#include "game/ui/RewardedVideo.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

#include <fmt/format.h>

namespace {
PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}
} // namespace

void PopupRewardEndGame::Awake() {
    UICanvasPopup::Awake();
    if (btnVideo) btnVideo->onClick.AddListener(this, &PopupRewardEndGame::OnClickBtnVideo);
    if (btnClose) btnClose->onClick.AddListener(this, &PopupRewardEndGame::OnClickBtnClose);
    if (btnClaim) btnClaim->onClick.AddListener(this, &PopupRewardEndGame::OnClickBtnClaim);
}

void PopupRewardEndGame::Init(const RewardEndGame& reward, TypeDialogReward type) {
    Open(reward, type, true);
}

// Uses the claim-button layout, and closing leaves the chain where it is.
void PopupRewardEndGame::InitGiven(const RewardEndGame& reward) {
    Open(reward, TypeDialogReward::LUCKY_WHEEL, false);
}

// Does not show the popup itself: the caller has to have it shown before the entrance ends, since
// ActiveReward does nothing while isShow is false.
void PopupRewardEndGame::Open(const RewardEndGame& reward, TypeDialogReward type,
                              bool movesChainOnClose) {
    // A new number cuts off videos asked for by earlier openings: a payout carrying 4 is refused
    // once the popup has been opened as 5.
    ++opening_;
    settled_ = false;
    _reward = reward;
    type_ = type;
    movesChainOnClose_ = movesChainOnClose;
    if (objParentRewards) objParentRewards->SetActive(false);
    if (txtCoinReplace) txtCoinReplace->gameObject().SetActive(false);

    PlayerDataManager* data = PlayerData();
    // Without player data the prize counts as not owned, so the title reads as a new item and no
    // coins are shown.
    const bool owned = data && EndGameRewards::IsOwned(*data, reward);
    if (imgIcon && data && data->dataTexture)
        imgIcon->sprite = EndGameRewards::Icon(*data, *data->dataTexture, reward);
    if (owned && txtCoinReplace) {
        txtCoinReplace->SetText(fmt::format("+{0}", reward.NumberCoinReplace));
        txtCoinReplace->gameObject().SetActive(true);
    }
    const bool endGame = type == TypeDialogReward::END_GAME;
    if (btnClaim) btnClaim->gameObject().SetActive(!endGame);
    if (btnVideo) btnVideo->gameObject().SetActive(endGame);
    if (btnClose) btnClose->gameObject().SetActive(endGame);
    // A prize the caller gave already is never owned before, except a chest's, which shows the
    // coins it paid.
    if (!endGame && movesChainOnClose_ && txtCoinReplace)
        txtCoinReplace->gameObject().SetActive(false);
    if (txtTitle) txtTitle->SetText(owned ? "REWARD!" : "NEW ITEM!");

    // The entrance: the panel pops in, then the prize appears.
    if (!panel_) {
        ActiveReward();
        return;
    }
    drift::Transform& t = panel_->transform();
    // An entrance still running from an earlier opening is stopped first; otherwise two animations
    // would drive the same scale and the prize could be revealed early.
    drift::Tweens::Kill(t, false);
    t.SetLocalScale({0.6f, 0.6f, 1});
    drift::Tweens::Scale(t, {1, 1, 1}, 0.3f)
        .SetEase(drift::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete(*this, [this] { ActiveReward(); });
}

void PopupRewardEndGame::ActiveReward() {
    // The popup may have been closed during the 0.3 second entrance; the reward sound must not
    // play then.
    if (!isShow) return;
    if (objParentRewards) objParentRewards->SetActive(true);
    UiSound::Reward();
}

// Grants nothing: in this mode the caller deals with the prize, so claiming is the same as
// closing.
void PopupRewardEndGame::OnClickBtnClaim() {
    OnClickBtnClose();
}

void PopupRewardEndGame::OnClickBtnClose() {
    if (!isShow) return;
    if (!settled_) {
        // Set before the chain moves, so one opening cannot advance it twice.
        settled_ = true;
        PlayerDataManager* data = PlayerData();
        // The setting defaults to true, so a declined prize is passed over. When it is false, the
        // chain stays put and the same prize remains its current one.
        if (data && movesChainOnClose_ && TavrelRemoteConfig::GetBoolConfig(kLoseItKey, true))
            EndGameRewards::MoveOn(*data);
    }
    UICanvas::Show(false, true);
    UiSound::Button();
}

void PopupRewardEndGame::OnClickBtnVideo() {
    if (settled_) return;
    // Copied so the callback carries the number of this opening; reading opening_ when the payout
    // arrives would always match.
    const std::uint64_t opening = opening_;
    AskRewardedVideo({*this, [this, opening](int amount) { OnRewardVideo(opening, amount); }},
                     kPlacement);
}

void PopupRewardEndGame::OnRewardVideo(std::uint64_t opening, int amount) {
    // Paid once, to the opening that asked: a second payout, or one arriving after the popup
    // was closed or opened again for another prize, gives nothing.
    if (opening != opening_ || settled_ || !isShow || amount <= 0) return;
    auto* gm = GameManager::Instance;
    PlayerDataManager* data = PlayerData();
    // Leaves before settled_ is set, so a payout that cannot be granted does not use up the
    // opening.
    if (!gm || !data) return;
    settled_ = true;
    EndGameRewards::Grant(*data, gm->Profile(), _reward, "reward_end_game");
    // Moves the chain whatever the kLoseItKey setting says: that setting covers only prizes let go
    // by closing.
    EndGameRewards::MoveOn(*data);
    UICanvas::Show(false, true);
}

PopupRewardEndGame* PopupRewardEndGame::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    using drift::GameObject;
    auto* popup = ScreenRoot<PopupRewardEndGame>(canvas, "PopupRewardEndGame");
    GameObject* root = &popup->gameObject();
    popup->btnBG = drift::CreateDimmedBackground(*root, 0.7f, "BG");

    GameObject* panel = Widget("Panel", root, {{0.5f, 0.5f}, {0, 0}, {780, 980}});
    AddImage(panel, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    // Open scales this object for the entrance.
    popup->panel_ = panel;
    popup->txtTitle =
        Label(panel, "TxtTitle", {{0.5f, 1}, {0, -76}, {700, 110}}, "NEW ITEM!", 72, kWhite);

    // The rays, the icon and the coin text all hang under this object, so ActiveReward reveals
    // them with one switch.
    GameObject* prize = Widget("Rewards", panel, {{0.5f, 0.5f}, {0, 90}, {560, 560}});
    GameObject* rays = Stretched("Rays", prize);
    AddImage(rays, "art/ui/win_rays.svg");
    UiLoopMotion::Add(rays, UiLoopMotion::Kind::Spin, 20, 1, true);
    popup->imgIcon = AddImage(Widget("ImgIcon", prize, {{0.5f, 0.5f}, {0, 0}, {340, 340}}), "");
    popup->txtCoinReplace =
        Label(prize, "TxtCoinReplace", {{0.5f, 0}, {0, 40}, {400, 100}}, "", 76, kInk);
    popup->objParentRewards = prize;

    popup->btnVideo = VideoButton(panel, "BtnVideo", {{0.5f, 0}, {0, 270}, {520, 0}}, "GET IT", 70);
    popup->btnClaim = WideButton(panel, "BtnClaim", {{0.5f, 0}, {0, 190}, {520, 0}},
                                 "art/ui/button_primary.svg", "CLAIM", 70);
    popup->btnClose = MakeButton(panel, "BtnClose", {{0.5f, 0}, {0, 100}, {420, 100}}, "");
    // With no sprite and a clear colour, only the label below is visible, so the button looks like
    // plain text.
    popup->btnClose->GetComponent<drift::Image>()->color = drift::Color::Clear();
    Label(&popup->btnClose->gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {420, 100}}, "NO, THANKS",
          50, kInk);
    return popup;
}
