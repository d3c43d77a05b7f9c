/*
 * Runs a round of nine chests paid for with keys. PopupChestKey::Init starts the round by
 * resetting the counters, the buttons and the chests. A click then goes through
 * ItemChest::OnClickBtnChest, which pays coins or the prize, takes one key and calls SetLayoutKey
 * to redraw the keys and pick the button on offer. Chests and popup share NumberWatchVideo and
 * IsOpenPrize, which decide what a chest holds. Starting with three keys, chests one to three pay
 * coins, a video brings three more keys, chest four pays the prize, and after a second video the
 * next chest opened brings up the done button.
 */
#include "game/ui/PopupChestKey.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/EndGameRewards.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/RewardedVideo.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

#include <fmt/format.h>

namespace {

PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

// Reads as 0 without a GameManager, so a chest then counts as unaffordable instead of failing.
int Keys() {
    auto* gm = GameManager::Instance;
    return gm ? gm->Profile().GetKey() : 0;
}

void SetActive(const drift::Ref<drift::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// Switches the component's whole object, children included, not just the component.
template <class C> void SetActive(const drift::Ref<C>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

} // namespace

// --- one chest ---

void ItemChest::Awake() {
    if (btnChest) btnChest->onClick.AddListener(this, &ItemChest::OnClickBtnChest);
}

// Also clears the popup's IsOpenPrize, so call it for the whole row at the start of a round:
// resetting one chest after the prize is out would make the next chest opened pay it again.
void ItemChest::Init(PopupChestKey& popup, const RewardEndGame& reward) {
    popupChestKey = &popup;
    _reward = reward;
    SetActive(btnChest, true);
    SetActive(objRewardCoin, false);
    SetActive(txtAmountCoin, false);
    SetActive(imgIconReward, false);
    popup.IsOpenPrize = false;
}

// The closed-chest button is the only record of the state: inactive means opened. A chest without
// a button never counts as opened.
bool ItemChest::IsOpened() const {
    return btnChest && !btnChest->gameObject().activeSelf();
}

void ItemChest::OnClickBtnChest() {
    auto* gm = GameManager::Instance;
    PlayerDataManager* data = PlayerData();
    PopupChestKey* popup = popupChestKey.get();
    // The IsOpened test keeps a repeated click from taking a second key for the same chest.
    if (!gm || !data || !popup || IsOpened()) return;
    if (Keys() <= 0) {
        if (auto* dialog = PopupDialogCanvas::Instance()) dialog->Show("Not Enough Key");
        return;
    }
    UiSound::Reward();
    SetActive(btnChest, false);
    // Coins before the first video, and again once the prize is out. With one video watched and
    // IsOpenPrize still false, the other branch runs exactly once.
    if (popup->NumberWatchVideo == 0 || popup->IsOpenPrize) {
        // The upper bound is exclusive, so a chest pays 100 to 249 coins.
        const int coins = drift::Random::Range(kCoinsMin, kCoinsEnd);
        SetActive(objRewardCoin, true);
        SetActive(imgIconReward, false);
        if (txtAmountCoin) txtAmountCoin->SetText(fmt::format("+{0}", coins));
        SetActive(txtAmountCoin, true);
        gm->Profile().AddGold(coins, "chest_key");
        drift::Log::Info("Chest: {} coins", coins);
    } else {
        // The first chest after a video holds the prize.
        popup->IsOpenPrize = true;
        SetActive(objRewardCoin, false);
        // Read before Grant below, which would make a new item look owned and wrongly show the
        // coin amount beside it.
        const bool owned = EndGameRewards::IsOwned(*data, _reward);
        if (imgIconReward && data->dataTexture)
            imgIconReward->sprite = EndGameRewards::Icon(*data, *data->dataTexture, _reward);
        SetActive(imgIconReward, true);
        if (txtAmountCoin) txtAmountCoin->SetText(fmt::format("+{0}", _reward.NumberCoinReplace));
        SetActive(txtAmountCoin, owned);
        // Shown before it is given, so the popup still tells an item from its coins.
        if (auto* ui = UiController::Main()) ui->OpenPopupRewardGiven(_reward);
        EndGameRewards::Grant(*data, gm->Profile(), _reward, "chest_key");
        // The chain moves to its next prize; the wins counted toward it stay.
        data->SetCurrentIndexRewardEndGame(data->GetCurrentIndexRewardEndGame() + 1);
        drift::Log::Info("Chest: the prize {} {}", drift::EnumName(_reward.Type), _reward.Id);
    }
    // The key is taken before the layout is refreshed, because SetLayoutKey reads the balance from
    // the profile: the last of three keys leaves 0 and brings up the video button at once.
    gm->Profile().AddKey(-1, "chest_key");
    popup->SetLayoutKey();
}

// --- the popup ---

void PopupChestKey::Awake() {
    UICanvasPopup::Awake();
    if (btnVideo) btnVideo->onClick.AddListener(this, &PopupChestKey::OnClickBtnVideo);
    if (btnClose) btnClose->onClick.AddListener(this, &PopupChestKey::OnClickBtnClose);
    if (btnDone) btnDone->onClick.AddListener(this, &PopupChestKey::OnClickBtnDone);
}

void PopupChestKey::Show(bool isShown, bool isHideMain) {
    UICanvasPopup::Show(isShown, isHideMain);
    // Tests isShow as the base call left it, so the lobby is woken on hiding and not on opening.
    if (!isShow)
        if (auto* ui = UiController::Main(); ui && ui->UiMainLobby)
            ui->UiMainLobby->ActiveMainLobby();
}

// The same popup object serves every round, so whatever the last round changed has to be reset
// here. Clearing pendingVideo_ also makes a payout still owed to an earlier round worthless.
void PopupChestKey::Init(const RewardEndGame& prize) {
    UiSound::Reward();
    IsOpenPrize = false;
    NumberWatchVideo = 0;
    pendingVideo_ = 0;
    SetActive(btnDone, false);
    SetActive(btnVideo, false);
    // Draws every slot full whatever the balance is; the real count appears from the first chest
    // opened, through SetLayoutKey.
    FillKeyStrip(listObjKeys, static_cast<int>(listObjKeys.size()));
    reward = prize;
    if (PlayerDataManager* data = PlayerData(); data && data->dataTexture && imgIconReward)
        imgIconReward->sprite = EndGameRewards::Icon(*data, *data->dataTexture, reward);
    for (auto& chest : listChest)
        if (chest) chest->Init(*this, reward);
    drift::Log::Info("Chest of keys with {} keys", Keys());
}

void PopupChestKey::SetLayoutKey() {
    const int keys = Keys();
    FillKeyStrip(listObjKeys, keys);
    if (keys <= 0) SetActive(btnVideo, true);
    // Runs after the video button may have been switched on above: the two buttons sit at the same
    // place, so done has to replace it. Two videos are the limit of a round.
    if (NumberWatchVideo > 1) {
        SetActive(btnDone, true);
        SetActive(btnVideo, false);
    }
}

void PopupChestKey::OnClickBtnVideo() {
    // Requests are numbered from 1, so 0 in pendingVideo_ can stand for no payout owed.
    const std::uint64_t request = ++requests_;
    const RewardAdStatus status = AskRewardedVideo(
        {*this, [this, request](int amount) { OnRewardVideo(request, amount); }}, kPlacement);
    // Only a request that really put an advert on screen may pay. A later one that does so takes
    // over the token, and the earlier request then pays nothing; a failed one leaves the token as
    // it was.
    if (status == RewardAdStatus::ShowVideoReward ||
        status == RewardAdStatus::ShowInterstitialReward)
        pendingVideo_ = request;
}

void PopupChestKey::OnRewardVideo(std::uint64_t request, int amount) {
    // One payout per video asked for, while the popup is up.
    if (request != pendingVideo_ || !isShow || amount <= 0) return;
    auto* gm = GameManager::Instance;
    if (!gm) return;
    // Cleared before the keys are added, so a repeated callback for the same request fails the
    // test above. The amount only has to be positive: the payout is kKeysPerVideo whatever it
    // says.
    pendingVideo_ = 0;
    gm->Profile().AddKey(kKeysPerVideo, "video_reward_chest_key");
    FillKeyStrip(listObjKeys, static_cast<int>(listObjKeys.size()));
    ++NumberWatchVideo;
    // The done button is not offered here even after the second video; SetLayoutKey does that when
    // the next chest is opened.
    SetActive(btnVideo, false);
}

void PopupChestKey::OnClickBtnClose() {
    if (!isShow) return;
    if (auto* gm = GameManager::Instance) {
        const int left = gm->Profile().GetKey();
        drift::Log::Info("Chest of keys closed, {} keys left behind", left);
        // Brings the balance to exactly zero: with 2 keys left it adds -2. The isShow test above
        // keeps a popup that is already closed from taking keys.
        if (left > 0) gm->Profile().AddKey(-left, "chest_key_close");
    }
    UICanvasPopup::Show(false, true);
    UiSound::Button();
}

void PopupChestKey::OnClickBtnDone() {
    if (!isShow) return;
    UICanvasPopup::Show(false, true);
    UiSound::Button();
}

PopupChestKey* PopupChestKey::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    using drift::GameObject;
    auto* popup = ScreenRoot<PopupChestKey>(canvas, "PopupChestKey");
    GameObject* root = &popup->gameObject();
    popup->btnBG = drift::CreateDimmedBackground(*root, 0.7f, "BG");

    GameObject* panel = Widget("Panel", root, {{0.5f, 0.5f}, {0, -20}, {960, 1520}});
    AddImage(panel, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    Label(panel, "TxtTitle", {{0.5f, 1}, {0, -104}, {760, 120}}, "OPEN A CHEST", 78, kWhite);
    popup->btnClose =
        MakeButton(panel, "BtnClose", {{1, 1}, {-30, 20}, {130, 130}, {1, 1}}, "art/ui/close.svg");

    // The top prize, over the keys held.
    GameObject* prize = Widget("Prize", panel, {{0.5f, 1}, {0, -300}, {240, 240}});
    AddImage(prize, "art/ui/win_rays.svg");
    popup->imgIconReward =
        AddImage(Widget("ImgIconReward", prize, {{0.5f, 0.5f}, {0, 0}, {190, 190}}), "");
    Label(panel, "TxtTopPrize", {{0.5f, 1}, {0, -450}, {600, 70}}, "TOP PRIZE", 50, kInk);
    GameObject* keys = Widget("Keys", panel, {{0.5f, 1}, {0, -540}, {420, 110}});
    popup->listObjKeys = KeySlots(keys, 96, 126);

    // Three rows of three chests.
    for (int i = 0; i < 9; ++i) {
        // The remainder picks the column and the integer division the row: i = 5 gives column 2
        // and row 1, so x = 250 and y = 60 - 220 = -160.
        const drift::Vec2 at{(i % 3 - 1) * 250.0f, 60.0f - (i / 3) * 220.0f};
        GameObject* item =
            Widget("Chest" + std::to_string(i + 1), panel, {{0.5f, 0.5f}, at, {210, 192}});
        // The item itself carries the open chest and the button of the same size carries the
        // closed one, so opening a chest only takes switching the button off.
        AddImage(item, "art/ui/chest_open.svg");
        auto* chest = item->AddComponent<ItemChest>();
        GameObject* coin = Widget("Coin", item, {{0.5f, 0.5f}, {0, 30}, {100, 100}});
        AddImage(coin, "art/ui/coin.svg");
        chest->objRewardCoin = coin;
        chest->imgIconReward =
            AddImage(Widget("ImgIconReward", item, {{0.5f, 0.5f}, {0, 30}, {120, 120}}), "");
        chest->txtAmountCoin =
            Label(item, "TxtAmountCoin", {{0.5f, 0}, {0, 40}, {210, 64}}, "", 50, kWhite);
        chest->btnChest = MakeButton(item, "BtnChest", {{0.5f, 0.5f}, {0, 0}, {210, 192}},
                                     "art/ui/chest_closed.svg");
        popup->listChest.push_back(chest);
    }

    popup->btnVideo =
        VideoButton(panel, "BtnVideo", {{0.5f, 0}, {0, 130}, {480, 0}}, "+3 KEYS", 60);
    popup->btnDone = WideButton(panel, "BtnDone", {{0.5f, 0}, {0, 130}, {480, 0}},
                                "art/ui/button_primary.svg", "DONE", 70);
    return popup;
}
