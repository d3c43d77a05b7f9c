#include "game/ui/UiMainLobby.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ads/WaitingRewardVideo.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/LevelManager.h"
#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/services/Analytics.h"
#include "game/ui/LobbyGift.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/WaitingCanvas.h"
#include "platform/ads/AdNetworks.h"

#include <algorithm>
#include <optional>

namespace {

PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

// One item of the list that is not owned yet and not kept for the lucky wheel, or none.
std::optional<int> DrawFreeItem(PlayerDataManager& data, const std::vector<DataShop>& list,
                                TypeEquipment type) {
    std::vector<int> candidates;
    for (const DataShop& entry : list)
        if (!data.GetUnlockSkin(type, entry.idSkin) &&
            !HasFlag(entry.typeUnlock, TypeUnlockSkin::SPIN))
            candidates.push_back(entry.idSkin);
    if (candidates.empty()) return std::nullopt;
    return candidates[drift::Random::Range(0, static_cast<int>(candidates.size()))];
}

} // namespace

std::optional<RewardEndGame> DrawGiftItem(PlayerDataManager& data, const DataShopSkin& shop,
                                          int roll) {
    if (roll < UiMainLobby::kGiftItemChanceFrom) return std::nullopt;
    // Both lists are drawn before either is used.
    std::optional<int> skin = DrawFreeItem(data, shop.listDataShopSkins, TypeEquipment::SKIN);
    std::optional<int> hat = DrawFreeItem(data, shop.listDataShopHats, TypeEquipment::HAT);
    RewardEndGame reward;
    if (skin) {
        reward.Type = TypeEquipment::SKIN;
        reward.Id = *skin;
    } else if (hat) {
        reward.Type = TypeEquipment::HAT;
        reward.Id = *hat;
    } else {
        return std::nullopt;
    }
    return reward;
}

void FillKeyStrip(const std::vector<drift::Ref<drift::Image>>& slots, int keys) {
    auto* data = PlayerData();
    const DataTexture* icons = data ? data->dataTexture : nullptr;
    const std::string full = icons ? icons->GetIconKey(true) : std::string();
    const std::string empty = icons ? icons->GetIconKey(false) : std::string();
    for (auto& slot : slots)
        if (slot) slot->sprite = empty;
    if (keys <= 0) return;
    const int filled = std::min<int>(keys, std::min<int>(3, static_cast<int>(slots.size())));
    for (int i = 0; i < filled; ++i)
        if (slots[i]) slots[i]->sprite = full;
}

void UiMainLobby::Awake() {
    UICanvas::Awake();
    if (btnHide) btnHide->onClick.AddListener(this, &UiMainLobby::OnClickBtnPlay);
    if (btnLuckySpin) btnLuckySpin->onClick.AddListener(this, &UiMainLobby::OnClickBtnLuckySpin);
    if (btnSkin) btnSkin->onClick.AddListener(this, &UiMainLobby::OnClickBtnSkin);
    if (btnSetting) btnSetting->onClick.AddListener(this, &UiMainLobby::OnClickBtnSetting);
    if (btnGift) btnGift->onClick.AddListener(this, &UiMainLobby::OnClickBtnGift);
    if (btnMoreGames) btnMoreGames->onClick.AddListener(this, &UiMainLobby::OnClickBtnMoreGames);
}

void UiMainLobby::Show(bool isShown, bool isHideMain) {
    UICanvas::Show(isShown, isHideMain);
    if (isShow) {
        Init();
    } else if (btnHide) {
        // Only the loaded level switches the play area on again, so a level that is not
        // ready cannot be started.
        btnHide->gameObject().SetActive(false);
    }
}

void UiMainLobby::Init() {
    SetLayoutKey();
    SetLayoutNote();
    // A video that closed without paying leaves nothing pending in a lobby shown anew.
    giftPending_ = false;
    RefreshGift();
}

void UiMainLobby::SetLayoutNote() {
    auto* gm = GameManager::Instance;
    const LevelManager* level = gm ? gm->CurrentLevelManager() : nullptr;
    const std::string note = level ? level->tutorialNote : std::string();
    if (txtNote) txtNote->SetText(note);
    if (objNote) objNote->SetActive(!note.empty());
    if (!note.empty()) drift::Log::Info("Lobby note: {}", note);
}

void UiMainLobby::Update() {
    if (giftDue_ && drift::WallClock::Now() >= *giftDue_) RefreshGift();
}

void UiMainLobby::RefreshGift() {
    auto* data = PlayerData();
    if (!data || !btnGift) return;
    isFistOpen = LobbyGift::IsFirst(*data);
    const long long wait = LobbyGift::SecondsUntilNext(*data);
    btnGift->gameObject().SetActive(wait == 0);
    giftDue_.reset();
    if (wait > 0) giftDue_ = drift::WallClock::Now() + std::chrono::seconds(wait);
}

void UiMainLobby::SetLayoutKey() {
    auto* gm = GameManager::Instance;
    FillKeyStrip(listImgKeys, gm ? gm->Profile().GetKey() : 0);
}

void UiMainLobby::Hack() {
    if (auto* gm = GameManager::Instance) gm->Profile().AddGold(100000, "");
}

void UiMainLobby::OnClickBtnPlay() {
    auto* gm = GameManager::Instance;
    if (!gm || !gm->CurrentLevelManager()) return;
    drift::Log::Info("Lobby: play level {}", gm->CurrentLevel());
    gm->StartCurrentLevel();
    Show(false);
    UiSound::Button();
}

void UiMainLobby::OnClickBtnLuckySpin() {
    if (auto* ui = UiController::Main()) ui->OpenLuckyWheel();
    UiSound::Button();
}

void UiMainLobby::OnClickBtnSkin() {
    if (auto* ui = UiController::Main()) ui->OpenShopCharacter();
    UiSound::Button();
}

void UiMainLobby::OnClickBtnSetting() {
    if (auto* ui = UiController::Main()) ui->OpenSetting();
    UiSound::Button();
}

void UiMainLobby::OnClickBtnMoreGames() {
    if (auto* ui = UiController::Main()) ui->OpenMoreGames();
    UiSound::Button();
}

void UiMainLobby::OnClickBtnGift() {
    auto* data = PlayerData();
    // One request at a time, and only while a gift can be claimed.
    if (giftPending_ || !data || LobbyGift::SecondsUntilNext(*data) > 0) return;
    giftPending_ = true;
    // The payout may come after the lobby is gone: it is bound to the lobby. Without a video
    // to pay it (none, no network, or an interstitial in its place) the gift stays on offer.
    WaitingRewardVideo::Request(gameObject(), kGiftPlacement, {this, &UiMainLobby::OnRewardGift},
                                {*this, [this](RewardAdStatus status) {
                                     if (status != RewardAdStatus::ShowVideoReward)
                                         giftPending_ = false;
                                 }});
}

void UiMainLobby::OnRewardGift(int /*amount*/) {
    auto* gm = GameManager::Instance;
    auto* data = PlayerData();
    if (!gm || !data) return;
    // A second payout for the same gift, or any payout before the next gift is due, pays
    // nothing.
    if (LobbyGift::SecondsUntilNext(*data) > 0) return;
    giftPending_ = false;
    const bool first = LobbyGift::IsFirst(*data);
    auto markOpened = [&] {
        data->SetTimeLoginOpenGift(Helper::NowText());
        RefreshGift();
    };

    // The very first gift is an item whenever one is free.
    const int roll = first ? kGiftItemChanceFrom : drift::Random::Range(0, 100);
    std::optional<RewardEndGame> item =
        data->Tables() ? DrawGiftItem(*data, data->Tables()->shopSkin, roll) : std::nullopt;
    if (item) {
        if (auto* ui = UiController::Main())
            ui->OpenPopupReward(*item, TypeDialogReward::LUCKY_WHEEL);
        data->SetUnlockSkin(item->Type, item->Id);
        drift::Log::Info("Gift: {} {}", drift::EnumName(item->Type), item->Id);
        markOpened();
        return;
    }
    const int coins = drift::Random::Range(kGiftCoinsMin, kGiftCoinsEnd);
    // Coins that could not be stored are not shown as paid, and the gift stays available.
    if (!gm->Profile().AddGold(coins, "gift_box")) return;
    UiSound::Reward();
    drift::Log::Info("Gift: {} coins", coins);
    markOpened();
}

UiMainLobby* UiMainLobby::Build(drift::GameObject& canvas) {
    // The call to play sits between the board and the banner's band at the bottom.
    constexpr float kCallHeight = drift::platform::kBannerReferenceHeight + 50;
    using namespace UiWidgets;
    using drift::GameObject;
    auto* lobby = ScreenRoot<UiMainLobby>(canvas, "UiMainLobby");
    GameObject* root = &lobby->gameObject();

    // The play area covers the screen behind the other buttons, the level included: tapping
    // the board starts it. Its pressed look shows on the call to play under the board.
    GameObject* area = Stretched("PlayArea", root);
    auto* areaImage = AddImage(area, "", drift::Color::Clear(), true);
    areaImage->preserveAspect = false;
    auto* play = area->AddComponent<drift::Button>();
    play->targetGraphic = areaImage;
    play->pressedScale = 1;
    GameObject* call = Widget("TapToPlay", area, {{0.5f, 0}, {0, kCallHeight}, {640, 120}});
    auto* tint = area->AddComponent<UiPressTint>();
    tint->button = play;
    tint->graphic = AddText(call, "TAP TO PLAY", 68, kWhite);
    UiLoopMotion::Add(call, UiLoopMotion::Kind::Pulse, 0.06f, 1.1f, true);
    lobby->btnHide = play;

    // One row under the top bar, above the part of the view the board is fitted into: the lucky
    // wheel and the shop on the left, the key strip in the middle, the settings and the gift on
    // the right. No board reaches up to it, whatever its shape.
    constexpr float kRowY = -235;
    constexpr float kRowScale = 0.8f;
    auto rowButton = [&](const char* name, drift::Vec2 anchor, float x, const char* icon,
                         const char* caption) {
        drift::Button* button = IconButton(root, name, anchor, {x, kRowY}, icon, caption);
        button->transform().SetLocalScale({kRowScale, kRowScale, 1});
        return button;
    };
    lobby->btnLuckySpin = rowButton("BtnLuckySpin", {0, 1}, 95, "art/ui/spin.svg", "SPIN");
    lobby->btnSkin = rowButton("BtnSkin", {0, 1}, 260, "art/ui/shop_bag.svg", "SHOP");
    lobby->btnSetting = rowButton("BtnSetting", {1, 1}, -260, "art/ui/gear.svg", "SETTINGS");
    lobby->btnGift = rowButton("BtnGift", {1, 1}, -95, "art/ui/gift.svg", "GIFT");
    // The more-games panel from the top bar's line, in the place of the top bar's settings,
    // which show only in play.
    lobby->btnMoreGames = MakeButton(root, "BtnMoreGames", {{1, 1}, {-180, -40}, {120, 122}, {1, 1}},
                                     "art/ui/button_round.svg");
    AddImage(Widget("Icon", &lobby->btnMoreGames->gameObject(), {{0.5f, 0.5f}, {0, 6}, {84, 84}}),
             "art/ui/more_games.svg");
    // The gift is paid by a video: a small video badge on its corner.
    AddImage(Widget("VideoBadge", &lobby->btnGift->gameObject(), {{1, 0}, {-6, 40}, {74, 74}}),
             "art/ui/video.svg");

    // Play arrows on both sides of the call point at it.
    GameObject* left = Widget("AnimationLeft", area, {{0.5f, 0}, {-420, kCallHeight}, {110, 110}});
    AddImage(left, "art/ui/play.svg");
    UiLoopMotion::Add(left, UiLoopMotion::Kind::Bob, 14, 0.9f, true);
    GameObject* right = Widget("AnimationRight", area, {{0.5f, 0}, {420, kCallHeight}, {110, 110}});
    AddImage(right, "art/ui/play.svg");
    right->transform().SetLocalScale({-1, 1, 1});
    UiLoopMotion::Add(right, UiLoopMotion::Kind::Bob, 14, 0.9f, true);
    lobby->AnimationLeft = left;
    lobby->AnimationRight = right;

    // The key strip: three slots on a panel in the middle of the row.
    GameObject* strip = Widget("KeyStrip", root, {{0.5f, 1}, {0, kRowY - 15}, {360, 120}});
    AddImage(strip, "art/ui/panel.svg", drift::Color{1, 1, 1, 0.92f})->preserveAspect = false;
    lobby->listImgKeys = KeySlots(strip, 100, 120);

    // The level's note: a card under the board, above the call to play.
    GameObject* note = Widget("Note", root, {{0.5f, 0}, {0, 290}, {980, 130}});
    AddImage(note, "art/ui/panel.svg", drift::Color{1, 1, 1, 0.92f})->preserveAspect = false;
    lobby->txtNote = Label(note, "TxtNote", {{0.5f, 0.5f}, {0, 0}, {920, 110}}, "", 40, kInk);
    note->SetActive(false);
    lobby->objNote = note;
    return lobby;
}
