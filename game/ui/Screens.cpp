/*
 * Builds the interface of the main scene in one pass. Root canvases are made with their sorting
 * orders, the Build of each screen hangs its objects under one of them, and the pointers are then
 * handed to a UiController, through which the in-game bar, for one, reaches the top bar. Links
 * between screens are set as soon as both ends exist, so the order of the steps matters. The
 * controller comes last, when all it refers to has been built.
 */
#include "game/ui/Screens.h"

#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "game/services/promo/MoreGamePanel.h"
#include "game/ui/LevelPagesSelectorGroup.h"
#include "game/ui/LoadingCover.h"
#include "game/ui/PopUpWarningHint.h"
#include "game/ui/PopupChestKey.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UIIngame.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/PopupSetting.h"
#include "game/ui/UIPopUpTop.h"
#include "game/ui/UISkinFreeTry.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/UiWin.h"
#include "game/ui/WaitingCanvas.h"
#include "game/ui/shop/LuckyWheel.h"
#include "game/ui/shop/ShopCharacter.h"

using namespace drift;
using namespace UiWidgets;

namespace Screens {

void RegisterTemplates() {
    // Hands over the build functions without calling them, so neither popup exists yet.
    Templates::Register(WaitingCanvas::kTemplate, WaitingCanvas::Build);
    Templates::Register(PopupDialogCanvas::kTemplate, PopupDialogCanvas::Build);
}

UiController* BuildMainScreens() {
    RegisterTemplates();

    // The lobby's background, drawn behind the level.
    GameObject* backdrop = RootCanvas("Backdrop", kBackdropOrder);
    AddImage(Stretched("LobbyBackground", backdrop), "art/ui/lobby_background.svg")
        ->preserveAspect = false;

    // Each screen lays itself out under its root canvas, back to front.
    GameObject* screens = RootCanvas("ScreensCanvas", kScreensOrder);
    UiMainLobby* lobby = UiMainLobby::Build(*screens);
    UIIngame* ingame = UIIngame::Build(*screens);
    UiWin* win = UiWin::Build(*screens);
    UiLose* lose = UiLose::Build(*screens);
    ShopCharacter* shop = ShopCharacter::Build(*screens);
    LuckyWheel* wheel = LuckyWheel::Build(*screens);
    // The badge hangs on a button of the lobby, so the lobby has to be built first; without that
    // button there is no badge.
    if (lobby->btnLuckySpin) LuckyWheel::AttachBadge(*lobby->btnLuckySpin);
    GameObject* topCanvas = RootCanvas("TopCanvas", kTopBarOrder);
    UiTop* top = UiTop::Build(*topCanvas);
    // Popups, above the top bar.
    GameObject* popups = RootCanvas("PopupsCanvas", kPopupsOrder);
    // This component sits on the canvas itself and not on a popup under it.
    popups->AddComponent<UIPopUpTop>();
    PopupChestKey* chest = PopupChestKey::Build(*popups);
    PopupRewardEndGame* reward = PopupRewardEndGame::Build(*popups);
    PopUpWarningHint* hintNotice = PopUpWarningHint::Build(*popups);
    UISkinFreeTry* freeTry = UISkinFreeTry::Build(*popups);
    UISetting* setting = UISetting::Build(*popups);
    LevelPagesSelectorGroup* selector = LevelPagesSelectorGroup::Build(*popups);
    PopupRateGame* rate = PopupRateGame::Build(*popups);
    // The selector is built after the top bar and on another canvas, so the bar cannot find it in
    // its own Build. It gets both the object and the component.
    top->levelSelector = &selector->gameObject();
    top->levelSelectorGroups = selector;
    MoreGamePanel* moreGames = MoreGamePanel::Build(*popups);
    // The cover has a canvas of its own at order 100, above the popups at 20.
    GameObject* loading = LoadingCover::Build(*RootCanvas("LoadingCanvas", kLoadingOrder));

    GameObject* controllerObject = GameObject::Create("UiController");
    auto* ui = controllerObject->AddComponent<UiController>();
    ui->UiMainLobby = lobby;
    ui->UIIngame = ingame;
    ui->UiLose = lose;
    ui->PopUpWarningHint = hintNotice;
    ui->ShopCharater = shop;
    ui->LuckeyWheel = wheel;
    ui->UiTop = top;
    ui->UiWin = win;
    ui->PopupChestKey = chest;
    ui->PopupRewardEndGame = reward;
    ui->UISkinFreeTry = freeTry;
    // The field holds the object, so a caller has to get UISetting from it to reach Open.
    // Activating the object alone would neither pause the game nor mark the popup as shown.
    ui->PopUpSettingObj = &setting->gameObject();
    ui->PopupRateGame = rate;
    ui->Loading = loading;
    ui->MoreGamePanel = moreGames;
    return ui;
}

} // namespace Screens
