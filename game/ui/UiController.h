#pragma once
// The main scene's register of screens and the operations the game flow opens them with.
// Every open operation shows its screen first (Show(true, true)) and then hands it its data.
// A screen whose own feature has not been built yet is an empty reference: opening it logs
// that and does nothing else.
#include "engine/core/Object.h"
#include "game/core/Types.h"
#include "game/ui/UICanvas.h"

#include <string>

class PopUpWarningHint;
class UIIngame;
class UiLose;
class UISkinFreeTry;
class UiMainLobby;
class UiTop;

// Screens that take data when they open implement the matching interface.
class IUiWinScreen {
public:
    virtual ~IUiWinScreen() = default;
    virtual void Init(int gold) = 0;
};

class IPopupRewardScreen {
public:
    virtual ~IPopupRewardScreen() = default;
    virtual void Init(const RewardEndGame& reward, TypeDialogReward type) = 0;
    // A prize already given and already counted in the reward chain (a chest's): shown with
    // its claim button, which must not move the chain on a second time.
    virtual void InitGiven(const RewardEndGame& reward) {
        Init(reward, TypeDialogReward::LUCKY_WHEEL);
    }
};

class IPopupChestKeyScreen {
public:
    virtual ~IPopupChestKeyScreen() = default;
    virtual void Init(const RewardEndGame& reward) = 0;
};

class UiController : public drift::Behaviour {
public:
    drift::Ref<::UIIngame> UIIngame;
    drift::Ref<::UiMainLobby> UiMainLobby;
    drift::Ref<::UiLose> UiLose;
    drift::Ref<UICanvas> UiWin; // an IUiWinScreen
    drift::Ref<UICanvas> ShopCharater;
    drift::Ref<::UiTop> UiTop;
    drift::Ref<::UISkinFreeTry> UISkinFreeTry;
    drift::Ref<drift::GameObject> PopUpSettingObj;
    drift::Ref<UICanvas> PopupRewardEndGame; // an IPopupRewardScreen
    drift::Ref<UICanvas> PopupChestKey;      // an IPopupChestKeyScreen
    drift::Ref<UICanvas> LuckeyWheel;
    drift::Ref<UICanvas> PopupRateGame; // the one-time rating request
    drift::Ref<UICanvas> MoreGamePanel; // the more-games popup (game/services/promo)
    drift::Ref<drift::GameObject> Loading;
    drift::Ref<drift::GameObject> ObjTutHand;
    drift::Ref<drift::GameObject> ObjJoyStick;
    // The notice shown when a level opens with its hint on.
    drift::Ref<::PopUpWarningHint> PopUpWarningHint;

    // The controller of the main scene (the last one created), or null.
    static UiController* Main();

    void Awake() override;
    void OnDestroy() override;
    // Escape (the desktop's back) closes the front-most popup.
    void Update() override;

    void Init() {}

    void OpenUIIngame();
    void OpenUiLose();
    void OpenShopCharacter();
    void OpenLuckyWheel();
    void OpenUISkinFreeTry();
    void OpenUiWin(int gold);
    // Keeps the popup's first reward when it is already shown.
    void OpenPopupReward(RewardEndGame reward, TypeDialogReward type);
    void OpenPopupChestKey(RewardEndGame reward);
    // The same popup for a prize that is given already and moved the chain on
    // (IPopupRewardScreen::InitGiven).
    void OpenPopupRewardGiven(RewardEndGame reward);
    void OpenPopupRateGame();
    void OpenPopUpWarningHint();
    void OpenLoading(bool isLoading);
    void ActiveTutHand(bool isActive);

    // The settings popup and the level selector, for the lobby's and the top bar's buttons.
    void OpenSetting();
    void OpenLevelSelector();
    // The more-games popup, for the lobby's button.
    void OpenMoreGames();

    // What Escape closes now: the message dialog, else the front-most shown popup, else the
    // level selector. False when nothing was open.
    bool CloseTopPopup();

private:
    // Shows the screen; false (with a log line) when that screen does not exist yet.
    bool ShowScreen(const drift::Ref<UICanvas>& screen, const char* name);
    // Shows the reward popup for a new prize; null while it shows one already.
    IPopupRewardScreen* ShowRewardPopup();
};
