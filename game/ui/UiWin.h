#pragma once
// The win screen: the level's coins, collected as they are or tripled by a rewarded video, and
// the end-of-level prize the won levels work toward, as a bar filling under the prize's icon.
// Either way out closes the screen half a second later and loads the next level, whose lobby
// comes back with it; collecting without the video may be followed by an interstitial.
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"

#include <cstdint>

struct DataRewardEndGame;

class UiWin : public UICanvas, public IUiWinScreen {
public:
    // Lays the win screen out under the screens' canvas, inactive until a level is won.
    static UiWin* Build(drift::GameObject& canvas);

    drift::Ref<drift::Button> btnCollectGold;
    drift::Ref<drift::Button> btnX3Coin;
    drift::Ref<drift::Text> txtCoin;      // "COLLECT {0}"
    drift::Ref<drift::Text> txtCoinBonus; // "+{0}", three times the coins
    drift::Ref<drift::GameObject> objFx;  // the celebration, shown half a second after opening
    drift::Ref<drift::Image> iconReward;  // the prize, filled to the progress
    drift::Ref<drift::Image> iconRewardBg;
    drift::Ref<drift::Image> imgProcessReward;
    drift::Ref<drift::Text> txtProcessReward; // "{0}%"
    drift::Ref<drift::Text> txtCoinReward;    // "+{0}", an owned prize's coins
    // The reward chain; the player data's table when not set.
    const DataRewardEndGame* dataRewards = nullptr;

    int _gold = 0;
    int ratioBonus = 3;
    int percentReward = 0;

    static constexpr const char* kPlacementX3 = "video_x3_gold_end_game";
    static constexpr const char* kPlacementInter = "end_game_win";
    static constexpr const char* kShowRateKey = "showRate";
    static constexpr float kCloseDelay = 0.5f;
    static constexpr float kFxDelay = 0.5f;
    static constexpr float kRateDelay = 0.5f;
    static constexpr float kPrizePopupDelay = 1.0f;
    static constexpr float kProgressSeconds = 1.0f;
    static constexpr int kRateFromDisplayLevel = 5;

    void Awake() override;
    void Init(int gold) override;
    // One won level counted toward the current prize; runs once per opening, from Init.
    void SetupRewardEndGame();

    void OnClickBtnCollectGold();
    void OnClickBtnX3Coin();

    // The percentage the text shows now (it counts toward percentReward).
    int ShownPercent() const { return tmpPercent; }

private:
    void OnRewardX3(std::uint64_t opening, int amount);
    // The coins of this opening, once: false when they were paid already.
    bool Pay(int coins, const char* source);
    void CloseAndLoadNextLevel(bool askInterstitial);
    void SetTextPercent(int percent);
    void ShowTopBarCoins();

    drift::Tween tweenCoin;
    int tmpPercent = 0;
    float percentFrom_ = 0;
    float percentValue_ = 0;
    std::uint64_t opening_ = 0;
    bool paid_ = false;
    drift::Ref<drift::GameObject> panel_;
};
