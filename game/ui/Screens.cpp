#include "game/ui/Screens.h"

#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "game/ui/LoadingCover.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UIPopUpTop.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/WaitingCanvas.h"

using namespace drift;
using namespace UiWidgets;

namespace Screens {

void RegisterTemplates() {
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
    GameObject* topCanvas = RootCanvas("TopCanvas", kTopBarOrder);
    UiTop* top = UiTop::Build(*topCanvas);
    // Later popups go here, above the top bar.
    RootCanvas("PopupsCanvas", kPopupsOrder)->AddComponent<UIPopUpTop>();
    GameObject* loading = LoadingCover::Build(*RootCanvas("LoadingCanvas", kLoadingOrder));

    GameObject* controllerObject = GameObject::Create("UiController");
    auto* ui = controllerObject->AddComponent<UiController>();
    ui->UiMainLobby = lobby;
    ui->UiTop = top;
    ui->Loading = loading;
    return ui;
}

} // namespace Screens
