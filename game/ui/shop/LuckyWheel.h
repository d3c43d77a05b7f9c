#pragma once
// The lucky wheel: eight prize slots from the wheel table. One free spin, then the next free
// spin 7 hours after the last (a countdown shows the wait), and a daily allowance of spins paid
// by rewarded videos, refilled on the first look at the wheel on a new calendar day. The slot a
// spin lands on is drawn uniformly before the wheel turns to it; coins are paid at once, an item
// through the reward popup (an item already owned pays its coins instead). Every spin counts
// towards the milestone prizes under the wheel, each given once.
//
// The wait reads the game's wall clock. A clock set back before the stored time neither gives
// spins nor locks the wheel: the stored time is moved to now, so the wait is never longer than
// 7 hours from the moment the wheel sees the clock, and a stored refill day after today is moved
// to today without a refill.
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataTables.h"
#include "game/ui/UICanvasPopup.h"

#include <string>
#include <vector>

// One slot's display on the wheel: the prize's icon and, for coins, the amount. Both stay
// upright while the wheel turns.
class RewardLuckyWheel : public drift::Behaviour {
public:
    drift::Ref<drift::Image> iconReward;
    drift::Ref<drift::Text> txtNumberCoin;
    drift::Ref<drift::GameObject> transIcon;
    drift::Ref<drift::GameObject> tranNumberCoin;

    void Awake() override;
    void Init(const DataRewardLuckyWheel& row);
    void LateUpdate() override;
};

// A milestone prize under the wheel, placed along the spin bar at its spin count.
class ItemFreeReward : public drift::Behaviour {
public:
    drift::Ref<drift::Image> icon;
    drift::Ref<drift::Text> txtNumberSpin;
    drift::Ref<drift::Image> imgBg;
    std::vector<std::string> listSprBg; // 0 given or owned, 1 still to win
    float WidthBar = 630;

    // Gives the prize (through the reward popup) when the spin count has reached it and the item
    // is not owned yet.
    void Init(const RewardEndGame& row);
};

// Escape closes it, as its close button does, once the wheel has stopped; a tap beside its panel
// does nothing.
class LuckyWheel : public UICanvasPopup {
public:
    // Lays the wheel out under the screens' canvas, inactive until opened.
    static LuckyWheel* Build(drift::GameObject& canvas);
    // Puts the SPIN badge on the lobby's wheel button.
    static void AttachBadge(drift::Button& spinButton);

    static constexpr int NUMBER_PIECE_OF_WHEEL = 8;
    static constexpr int NUMBER_ROTATE_AROUND = 5;
    static constexpr float TIME_ROTATE = 3.0f;
    static constexpr int kFreeSpinWaitSeconds = 25200; // 7 hours
    static constexpr int kSpinsAcrossBar = 20;
    static constexpr const char* kVideoPlacement = "video_reward_lucky_wheel";

    drift::Ref<drift::GameObject> wheel;
    drift::Ref<drift::Button> btnFreeSpin;
    drift::Ref<drift::Button> btnVideoSpin;
    drift::Ref<drift::Button> btnClose;
    int slotWheel = 0;
    drift::Vec3 angleTarget{};
    std::vector<drift::Ref<RewardLuckyWheel>> listItemRewards;
    std::vector<drift::Ref<ItemFreeReward>> listItemFreeSpin;
    drift::Ref<drift::Text> txtNumberDaily;
    drift::Ref<drift::Text> txtNumberWatchVideo;
    drift::Ref<drift::Image> imgBarProcessWatchVideo;
    drift::Ref<drift::RectTransform> rectPointNumberWatchVideoSpin;
    drift::Ref<drift::GameObject> objClockFreeSpin;
    drift::Ref<drift::Text> txtClockFreeSpin;
    float WidthBar = 700;
    float totalTimeReset = 0;
    bool isCoutdown = false;
    float _time = 0;

    void Awake() override;
    void Show(bool _isShown, bool isHideMain = true) override;
    void OnBackPressed() override;
    void OnClickBG() override {}
    void Update() override;

    void Init();
    // Draws the slot, turns the wheel to it and pays it when the turn ends. Refused while the
    // wheel is still turning.
    void StartRotateWheel(bool isFree = true);
    bool IsSpinning() const { return spinning_; }

    void OnClickBtnFreeSpin();
    void OnClickBtnVideoSpin();
    // The video spin's payout.
    void OnRewardVideoSpin(int amount);

    // Whether a free spin can be taken now (the first one, or 7 hours after the last).
    static bool FreeSpinReady();
    const DataLuckyWheel* Table() const;

private:
    void PayPrize();
    void SetButtons();
    void WriteClock();
    void KeepClockSane();

    bool spinning_ = false;
    drift::Tween spin_;
};

// The lobby's SPIN badge: shown on the lucky wheel's button while a free spin is ready.
class LuckyWheelBadge : public drift::Behaviour {
public:
    drift::Ref<drift::GameObject> badge;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    float sinceCheck_ = 0;
};
