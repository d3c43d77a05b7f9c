#pragma once
// The in-game bar, over a level while it is played: reset the level, get a hint, skip the
// level. Hint and skip each open a small board that offers the service for coins or for a
// rewarded video; a hint reloads the level with its hint on (game/enemies/HintFunction.h).
// After repeated failures in a level the hint and skip buttons play an attention animation.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UICanvasPopup.h"

#include <string>

class GameManager;
struct HelpPayment;
class UIIngame;

// The open board and the cancel area behind it, closed by the cancel area and by Escape.
class IngameBoards : public UICanvasPopup {
public:
    drift::Ref<UIIngame> bar;

    void OnClickBG() override;
    void OnBackPressed() override;
};

class UIIngame : public UICanvas {
public:
    // Lays the bar out under the screens' canvas, inactive until play starts.
    static UIIngame* Build(drift::GameObject& canvas);

    static constexpr int kGoldHint = 2500;
    static constexpr int kGoldSkip = 500;
    // The level where hint and skip cost nothing.
    static constexpr int kFreeHelpLevel = 9;
    static constexpr const char* kHintPlacement = "video_hint";
    static constexpr const char* kSkipPlacement = "video_skip_level";
    // The buttons' row under the top bar, in canvas units from the top; reset from the left
    // edge, hint and skip from the right (where tutorials point).
    static constexpr float kRowY = -250;
    static constexpr float kResetX = 110;
    static constexpr float kHintX = -270;
    static constexpr float kSkipX = -110;

    drift::Ref<drift::Button> btnResetLevel;
    drift::Ref<drift::Button> btnHint;
    drift::Ref<drift::Button> btnSkip;
    drift::Ref<drift::GameObject> boardHintWatchAds;
    drift::Ref<drift::Button> btnBoardHintPayGold;
    drift::Ref<drift::Button> btnBoardHintWatchAds;
    drift::Ref<drift::GameObject> boardSkipLevel;
    drift::Ref<drift::Button> btnBoardSkipPayGold;
    drift::Ref<drift::Button> btnBoardSkipWatchAds;
    // The cancel area behind an open board.
    drift::Ref<drift::Button> btnGetBack;
    drift::Ref<IngameBoards> boards;
    // Shown while the attention animation plays.
    drift::Ref<drift::GameObject> lightGameObject;
    int goldHint = kGoldHint;
    int goldSkip = kGoldSkip;

    void Awake() override;
    // Hiding the bar closes an open board with it.
    void Show(bool isShown, bool isHideMain = true) override;

    void StartBaitAnim();
    void PauseBaitAnim();
    bool IsBaitAnimPlaying() const { return baitPlaying_; }

    bool IsHintBoardOpen() const;
    bool IsSkipBoardOpen() const;
    // Hides the cancel area, the top bar's coins and both boards.
    void CloseBoards();

    void OnClickBtnResetLevel();
    void OnClickBtnHint();
    void OnClickBtnSkip();
    void OnClickBtnBoardHintPayGold();
    void OnClickBtnBoardHintWatchAds();
    void OnClickBtnBoardSkipPayGold();
    void OnClickBtnBoardSkipWatchAds();
    void OnClickBtnGetBack() { CloseBoards(); }

    // The advert facade calls these when the video has paid out.
    void OnRewardHint(int amount);
    void OnRewardSkip(int amount);

private:
    void OpenBoard(drift::GameObject* board, drift::Button* pay, int price);
    // Whether the bar may act now: a level is loaded, not being replaced and not yet decided.
    bool Ready() const;
    // Free in level 9; elsewhere only with the coins for it, read again at the tap.
    void PayWithCoins(bool boardOpen, int price, const char* source,
                      bool (GameManager::*buy)(const HelpPayment&));
    void AskVideo(const char* placement, void (UIIngame::*reward)(int));
    bool RewardStillWanted(int amount) const;
    void ShowCoins(bool shown);

    bool baitPlaying_ = false;
    int videoLevel_ = 0; // the level a video was asked for in
};
