/*
 * Runs one free trial of a character look from offer to decision. RandomSkinNext draws a look and
 * puts it on record and into the player's data; the offer panel's two buttons then mark it
 * accepted or undo it. An accepted trial waits in the stored record until SetWatchToGetUIActive
 * opens the second panel, where a paid video or a refusal leads through EndTrial back to the win
 * screen. The later steps work with the ids set by RandomSkinNext, so it has to run first.
 * GiveBackUndecidedTrial needs no screen and works from the stored record alone.
 */
#include "game/ui/UISkinFreeTry.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "game/ads/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/DataTables.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

#include <algorithm>

namespace {

// Null while there is no game manager, so callers test the result before they touch the data.
PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

// The character of the level that is loaded, if any.
Player* CurrentCharacter() {
    auto* gm = GameManager::Instance;
    LevelManager* level = gm ? gm->CurrentLevelManager() : nullptr;
    return level ? level->player.get() : nullptr;
}

// The trial key goes first because GiveBackUndecidedTrial looks for that key alone: once it is
// gone, a leftover entry for the look before starts nothing. It may be called with no record
// stored, as EndTrial does after GiveBack.
void ClearTrialRecord() {
    drift::Settings& settings = drift::Settings::Main();
    settings.DeleteKey(UISkinFreeTry::kTrialSkinKey);
    settings.DeleteKey(UISkinFreeTry::kTrialSkinBeforeKey);
}

} // namespace

// Rebuilds the state before the offer from the two stored keys, since the ids held by the screen
// do not outlive a run. With trial 7 and before 3, look 7 is locked and look 3 is equipped; if 3
// is not owned, look 0 is worn instead.
void UISkinFreeTry::GiveBackUndecidedTrial(PlayerDataManager& data) {
    drift::Settings& settings = drift::Settings::Main();
    if (!settings.HasKey(kTrialSkinKey)) return;
    const int trial = settings.GetInt(kTrialSkinKey, -1);
    const int before = settings.GetInt(kTrialSkinBeforeKey, 0);
    drift::Log::Warn("A free skin trial of look {} was not decided; look {} is worn again", trial,
                     before);
    data.SetDelockSkin(TypeEquipment::HAT, trial);
    data.SetIdEquipSkin(TypeEquipment::HAT,
                        data.GetUnlockSkin(TypeEquipment::HAT, before) ? before : 0);
    // Cleared last: if the game stops during the steps above, the record is still there and the
    // next start repeats them.
    ClearTrialRecord();
}

void UISkinFreeTry::Awake() {
    UICanvas::Awake();
    if (btnNice) btnNice->onClick.AddListener(this, &UISkinFreeTry::OnClickBtnNice);
    if (btnNope) btnNope->onClick.AddListener(this, &UISkinFreeTry::OnClickBtnNope);
    if (btnAcceptReward)
        btnAcceptReward->onClick.AddListener(this, &UISkinFreeTry::OnClickBtnAcceptReward);
    if (btnDontWantToAcceptReward)
        btnDontWantToAcceptReward->onClick.AddListener(
            this, &UISkinFreeTry::OnClickBtnDontWantToAcceptReward);
}

// Inside the class the member DataTexture hides the type of the same name, hence the leading ::
// where the type is meant. The result may be null, and the callers then leave the icon as it is.
const DataTexture* UISkinFreeTry::Icons() const {
    if (DataTexture) return DataTexture;
    PlayerDataManager* data = PlayerData();
    return data ? data->dataTexture : nullptr;
}

// Draws a position in the list of missing looks, not an id. With looks 2, 5 and 9 missing the list
// has size 3, and a draw of 1 offers look 5. Without player data, or with nothing left to offer,
// it returns before anything is stored.
bool UISkinFreeTry::RandomSkinNext() {
    PlayerDataManager* data = PlayerData();
    if (!data) return false;
    std::vector<int> notOwned;
    for (int id = 0; id < PlayerDataManager::kCharacterLookCount; ++id)
        if (!data->GetUnlockSkin(TypeEquipment::HAT, id)) notOwned.push_back(id);
    if (notOwned.empty()) return false;

    // Read before the new look is unlocked below, because this is the look GiveBack equips again.
    skinIdBefore = data->GetIdEquipSkin(TypeEquipment::HAT);
    // One uniform draw among the looks not owned.
    skinIdIfRandom = notOwned[drift::Random::Range(0, static_cast<int>(notOwned.size()))];
    if (const ::DataTexture* icons = Icons(); icons && imgHolderForFreeTryBefore)
        imgHolderForFreeTryBefore->sprite = icons->GetIconHat(skinIdIfRandom);
    // The trial is on record before the look is owned, so a stop at any point gives it back.
    drift::Settings& settings = drift::Settings::Main();
    // Stored ahead of the trial key, whose presence alone marks a running trial: a stop between
    // the two lines cannot leave a trial without the look to return to.
    settings.SetInt(kTrialSkinBeforeKey, skinIdBefore);
    settings.SetInt(kTrialSkinKey, skinIdIfRandom);
    data->SetUnlockSkin(TypeEquipment::HAT, skinIdIfRandom);
    drift::Log::Info("Free skin trial offers look {}", skinIdIfRandom);
    return true;
}

// Accepting leaves the record stored, since the trial is still undecided; the flag is what later
// lets OnRewardKeepSkin pay. With no level loaded there is no character to change and that step is
// skipped.
void UISkinFreeTry::OnClickBtnNice() {
    isAcceptedTheReward = true;
    if (Player* player = CurrentCharacter()) player->ChangeSkin(skinIdIfRandom);
    if (freeTryUI) freeTryUI->SetActive(false);
    Show(false, true);
    UiSound::Button();
}

// Restores the stored data first, then the character in the loaded level, which has to be told of
// the change separately.
void UISkinFreeTry::OnClickBtnNope() {
    GiveBack();
    if (Player* player = CurrentCharacter()) player->ChangeSkin(skinIdBefore);
    if (freeTryUI) freeTryUI->SetActive(false);
    Show(false, true);
    UiSound::Button();
}

// Accepting the offer hid the screen, so it is shown again with the panels switched.
// OnRewardKeepSkin also requires the keep-it panel to be active, so a payout counts only between
// this call and EndTrial.
void UISkinFreeTry::SetWatchToGetUIActive() {
    Show(true, true);
    if (freeTryUI) freeTryUI->SetActive(false);
    if (const ::DataTexture* icons = Icons(); icons && imgHolderForFreeTryAfter)
        imgHolderForFreeTryAfter->sprite = icons->GetIconHat(skinIdIfRandom);
    if (watchToGetUI) watchToGetUI->SetActive(true);
}

// Only asks for the video; the look is kept in OnRewardKeepSkin once the payout is reported. A
// failed request leaves the panel open, so the player can try again or give the look back. A
// missing advert manager is treated like a missing video.
void UISkinFreeTry::OnClickBtnAcceptReward() {
    const RewardAdStatus status = AdManager::Instance
                                      ? AdManager::Instance->ShowAdsReward(
                                            {this, &UISkinFreeTry::OnRewardKeepSkin}, kPlacement)
                                      : RewardAdStatus::NoVideoNoInterstitialReward;
    if (status == RewardAdStatus::NoVideoNoInterstitialReward) {
        if (auto* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Video!");
    } else if (status == RewardAdStatus::NoInternet) {
        if (auto* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Internet!");
    }
    UiSound::Button();
}

// EndTrial resets the flag and hides the panel, so a second payout for the same trial stops at the
// first test.
void UISkinFreeTry::OnRewardKeepSkin(int /*amount*/) {
    // Only the keep-it panel's own video pays.
    if (!isAcceptedTheReward || !watchToGetUI || !watchToGetUI->activeSelf()) return;
    // Off the record first: a stop from here on leaves the paid look with the player.
    ClearTrialRecord();
    if (PlayerDataManager* data = PlayerData())
        data->SetUnlockSkin(TypeEquipment::HAT, skinIdIfRandom);
    drift::Log::Info("Free skin trial: look {} kept", skinIdIfRandom);
    EndTrial();
    UiSound::Reward();
}

void UISkinFreeTry::OnClickBtnDontWantToAcceptReward() {
    GiveBack();
    drift::Log::Info("Free skin trial: look {} given back", skinIdIfRandom);
    EndTrial();
    UiSound::Button();
}

// Equips the earlier look before locking the trial one, so the look being locked is no longer the
// one worn.
void UISkinFreeTry::GiveBack() {
    if (PlayerDataManager* data = PlayerData()) {
        data->SetIdEquipSkin(TypeEquipment::HAT, skinIdBefore);
        data->SetDelockSkin(TypeEquipment::HAT, skinIdIfRandom);
    }
    ClearTrialRecord();
}

// The common ending for both answers of the keep-it panel. This screen is hidden before the win
// screen is asked for again.
void UISkinFreeTry::EndTrial() {
    ClearTrialRecord();
    isAcceptedTheReward = false;
    if (watchToGetUI) watchToGetUI->SetActive(false);
    Show(false, true);
    ShowWinScreenAgain();
}

void UISkinFreeTry::ShowWinScreenAgain() {
    if (auto* gm = GameManager::Instance) gm->ShowWinScreenAgain();
}

// --- layout ---

namespace {

// One of the screen's two panels: the look's icon on a card, a line of text, the main action
// and a way to say no under it.
struct TrialPanel {
    drift::GameObject* root = nullptr;
    drift::Image* icon = nullptr;
    drift::Button* yes = nullptr;
    drift::Button* no = nullptr;
};

// Both panels share their positions and differ in texts and main button, which yesByVideo selects.
// The icon starts without art because the look is not known until an offer is drawn. The panel
// starts inactive, so the screen can be shown with just one of the two.
TrialPanel BuildPanel(drift::GameObject* screen, const std::string& name, const std::string& title,
                      const std::string& line, const std::string& yes, bool yesByVideo,
                      const std::string& no) {
    using namespace UiWidgets;
    TrialPanel panel;
    panel.root = PopupFrame(screen, name, {900, 1200}, title);
    drift::GameObject* card = Widget("Card", panel.root, {{0.5f, 1}, {0, -440}, {340, 396}});
    AddImage(card, "art/ui/card.svg")->preserveAspect = false;
    panel.icon = AddImage(Widget("Icon", card, {{0.5f, 0.5f}, {0, 10}, {260, 260}}), "");
    Label(panel.root, "Text", {{0.5f, 0}, {0, 470}, {780, 130}}, line, 50, kInk);
    const Place yesPlace{{0.5f, 0}, {0, 300}, {460, 0}};
    panel.yes = yesByVideo ? VideoButton(panel.root, "BtnYes", yesPlace, yes, 58)
                           : WideButton(panel.root, "BtnYes", yesPlace, "art/ui/button_primary.svg",
                                        yes, 62);
    panel.no = WideButton(panel.root, "BtnNo", {{0.5f, 0}, {0, 130}, {400, 0}},
                          "art/ui/button_secondary.svg", no, 46);
    panel.root->SetActive(false);
    return panel;
}

} // namespace

UISkinFreeTry* UISkinFreeTry::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    auto* screen = ScreenRoot<UISkinFreeTry>(canvas, "UISkinFreeTry");
    drift::GameObject* root = &screen->gameObject();
    // The choice is the player's to make: the dim keeps taps off the lobby and does not close.
    AddImage(Stretched("Dim", root), "", drift::Color{0, 0, 0, 0.65f}, true);

    TrialPanel offer = BuildPanel(root, "FreeTryUI", "FREE SKIN!", "Wear it for this level",
                                  "NICE!", false, "NO, THANKS");
    // Awake adds listeners only to buttons that are set, so these fields must be filled before it
    // runs.
    screen->freeTryUI = offer.root;
    screen->imgHolderForFreeTryBefore = offer.icon;
    screen->btnNice = offer.yes;
    screen->btnNope = offer.no;

    TrialPanel keep = BuildPanel(root, "WatchToGetUI", "KEEP IT?", "Watch a video to keep it",
                                 "KEEP IT", true, "GIVE IT BACK");
    screen->watchToGetUI = keep.root;
    screen->imgHolderForFreeTryAfter = keep.icon;
    screen->btnAcceptReward = keep.yes;
    screen->btnDontWantToAcceptReward = keep.no;
    return screen;
}
