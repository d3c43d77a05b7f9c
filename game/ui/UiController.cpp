/*
 * Opens the main scene's screens for the game flow and decides what the back key closes. Screens
 * held as a UICanvas go through ShowScreen, which reports whether the screen exists, so data is
 * handed only to one that was shown; the win, reward and chest screens receive theirs through an
 * interface found by dynamic_cast. Update watches for the back key and passes it to CloseTopPopup.
 * Other code reaches the controller through a pointer that Awake sets.
 */
#include "game/ui/UiController.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITree.h"
#include "game/ads/MaxMediationController.h"
#include "game/ui/LevelPagesSelectorGroup.h"
#include "game/ui/LoadingCover.h"
#include "game/ui/PopUpWarningHint.h"
#include "game/ui/PopupAdConsent.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupSetting.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UIIngame.h"
#include "game/ui/UiLose.h"
#include "game/ui/UISkinFreeTry.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

namespace {
// Does not own the controller; null until one has run Awake.
UiController* mainController = nullptr;
}

UiController* UiController::Main() {
    return mainController;
}

void UiController::Awake() {
    mainController = this;
}

// Clears only its own entry: if a newer controller has already run Awake, the pointer names that
// one and must survive the end of the old one.
void UiController::OnDestroy() {
    if (mainController == this) mainController = nullptr;
}

// Both tests return without closing anything, so a press meant for the advert or the question does
// not also close a popup beneath it.
void UiController::Update() {
    if (!drift::Input::GetKeyDown(drift::Key::Back)) return;
    // An advert on screen, or the consent question, takes the back key for itself.
    if (MaxMediationController::AnyFullScreenAdvertUp()) return;
    if (PopupAdConsent* consent = PopupAdConsent::Find(); consent && consent->isShow()) return;
    CloseTopPopup();
}

// The name serves the log line alone. Callers with data to hand over have to test the result
// first, since the reference may be empty.
bool UiController::ShowScreen(const drift::Ref<UICanvas>& screen, const char* name) {
    if (!screen) {
        drift::Log::Warn("{} is not in this scene: nothing opens", name);
        return false;
    }
    screen->Show(true, true);
    return true;
}

void UiController::OpenUIIngame() {
    ShowScreen(UIIngame, "The in-game bar");
}
void UiController::OpenUiLose() {
    ShowScreen(UiLose, "The lose screen");
}
void UiController::OpenShopCharacter() {
    ShowScreen(ShopCharater, "The character shop");
}
void UiController::OpenLuckyWheel() {
    ShowScreen(LuckeyWheel, "The lucky wheel");
}
void UiController::OpenUISkinFreeTry() {
    ShowScreen(UISkinFreeTry, "The free skin trial");
}

void UiController::OpenUiWin(int gold) {
    drift::Log::Info("Win screen with {} coins", gold);
    if (!ShowScreen(UiWin, "The win screen")) return;
    if (auto* win = dynamic_cast<IUiWinScreen*>(UiWin.get())) win->Init(gold);
}

// Null means the popup already shows a prize, is not in the scene, or does not implement the
// interface; the callers then drop the new reward. The already-shown test has to come before
// ShowScreen, which shows the popup itself.
IPopupRewardScreen* UiController::ShowRewardPopup() {
    if (PopupRewardEndGame && PopupRewardEndGame->IsShow()) return nullptr;
    if (!ShowScreen(PopupRewardEndGame, "The reward popup")) return nullptr;
    return dynamic_cast<IPopupRewardScreen*>(PopupRewardEndGame.get());
}

void UiController::OpenPopupReward(RewardEndGame reward, TypeDialogReward type) {
    if (IPopupRewardScreen* popup = ShowRewardPopup()) popup->Init(reward, type);
}

void UiController::OpenPopupRewardGiven(RewardEndGame reward) {
    if (IPopupRewardScreen* popup = ShowRewardPopup()) popup->InitGiven(reward);
}

void UiController::OpenPopupRateGame() {
    ShowScreen(PopupRateGame, "The rating popup");
}

void UiController::OpenPopupChestKey(RewardEndGame reward) {
    if (!ShowScreen(PopupChestKey, "The chest of keys")) return;
    if (auto* popup = dynamic_cast<IPopupChestKeyScreen*>(PopupChestKey.get())) popup->Init(reward);
}

void UiController::OpenPopUpWarningHint() {
    ShowScreen(PopUpWarningHint, "The hint notice");
}

// An object with a LoadingCover leaves the change to that component; one without it is simply
// switched on or off.
void UiController::OpenLoading(bool isLoading) {
    if (auto* cover = Loading ? Loading->GetComponent<LoadingCover>() : nullptr)
        cover->SetLoading(isLoading);
    else if (Loading)
        Loading->SetActive(isLoading);
    drift::Log::Info("SDSDDS");
}

void UiController::ActiveTutHand(bool isActive) {
    if (ObjTutHand) ObjTutHand->SetActive(isActive);
}

// The register holds a plain object, so the component is looked up here. One test covers both an
// empty reference and an object without the component.
void UiController::OpenSetting() {
    auto* setting = PopUpSettingObj ? PopUpSettingObj->GetComponent<UISetting>() : nullptr;
    if (!setting) {
        drift::Log::Warn("The settings popup is not in this scene: nothing opens");
        return;
    }
    setting->Open();
}

void UiController::OpenMoreGames() {
    ShowScreen(MoreGamePanel, "The more-games panel");
}

void UiController::OpenLevelSelector() {
    if (!UiTop || !UiTop->levelSelectorGroups) {
        drift::Log::Warn("The level selector is not in this scene: nothing opens");
        return;
    }
    UiTop->levelSelectorGroups->Open();
}

// Closes at most one thing per call and stops at the first match. A popup is closed through its
// own OnBackPressed, so a class such as IngameBoards can decide what closing means for it.
bool UiController::CloseTopPopup() {
    if (auto* dialog = drift::FindObjectOfType<PopupDialogCanvas>(); dialog && dialog->isShow()) {
        dialog->Hide();
        return true;
    }
    // The front-most popup is the last one the canvases draw.
    UICanvasPopup* top = nullptr;
    for (drift::Canvas* canvas : drift::Canvas::RootCanvasesInDrawOrder()) {
        drift::VisitCanvas(*canvas,
                           [&top](drift::GameObject& object, const drift::Affine2&, drift::Vec2) {
                               // Each shown popup replaces the one found before, so the last in
                               // draw order remains. Of three popups met in turn with the third
                               // hidden, the second is closed. Nothing may close until the walk
                               // has covered all the canvases.
                               for (auto* popup : object.GetComponents<UICanvasPopup>())
                                   if (popup->IsShow()) top = popup;
                           });
    }
    if (top) {
        top->OnBackPressed();
        return true;
    }
    if (UiTop && UiTop->levelSelectorGroups && UiTop->levelSelectorGroups->IsOpen()) {
        UiTop->levelSelectorGroups->OnClickClose();
        return true;
    }
    return false;
}
