/*
 * Runs the prize wheel screen: spins paid by a timed free spin or a rewarded video, the prize
 * under the pointer, and the extra prizes given for a number of spins. A click ends in
 * StartRotateWheel, which picks the slot and counts the spin before the wheel moves; when the turn
 * ends, PayPrize pays that slot and calls Init, which redraws the screen from the saved player
 * data and hands out milestones reached. The spinning_ flag ties these together: while it is set
 * no second spin starts, the screen does not close and the buttons stay off. The badge asks the
 * same FreeSpinReady question as the free spin button. Build creates the widgets in the index
 * order that Init and the landing angle rely on.
 */
#include "game/ui/shop/LuckyWheel.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/WaitingRewardVideo.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/shop/ShopLayout.h"
#include "game/ui/shop/ShopRewards.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace drift;

namespace {

// Null while there is no GameManager, so callers test the result before using it.
PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

const DataTexture* Icons() {
    PlayerDataManager* data = PlayerData();
    return data ? data->dataTexture : nullptr;
}

// The item kind a wheel prize gives, or none for coins and unknown kinds.
std::optional<TypeEquipment> ItemOf(TypeGift type) {
    switch (type) {
    case TypeGift::HAT:
        return TypeEquipment::HAT;
    case TypeGift::SKIN:
        return TypeEquipment::SKIN;
    case TypeGift::PET:
        return TypeEquipment::PET;
    // Coins end up here too, so callers handle GOLD before asking, or treat an empty result as
    // nothing to show or give.
    default:
        return std::nullopt;
    }
}

void SetTappable(const Ref<Button>& button, bool tappable) {
    if (button) button->interactable = tappable;
}

} // namespace

// A slot's display.

void RewardLuckyWheel::Awake() {
    if (iconReward && !transIcon) transIcon = &iconReward->gameObject();
    if (txtNumberCoin && !tranNumberCoin) tranNumberCoin = &txtNumberCoin->gameObject();
}

// Draws one slot from its table row and from what the player owns now. It has to run again after a
// prize is given, because a slot whose item has become owned changes from the item's picture to
// its replacement coins.
void RewardLuckyWheel::Init(const DataRewardLuckyWheel& row) {
    if (txtNumberCoin) txtNumberCoin->gameObject().SetActive(true);
    const DataTexture* icons = Icons();
    PlayerDataManager* data = PlayerData();
    // An empty coins value hides the count, which is how an item still to be won appears; a value
    // shows it, even when it is 0.
    auto show = [&](const Sprite& sprite, std::optional<int> coins) {
        if (iconReward) iconReward->sprite = sprite;
        if (!txtNumberCoin) return;
        txtNumberCoin->gameObject().SetActive(coins.has_value());
        if (coins) txtNumberCoin->SetText(std::to_string(*coins));
    };
    if (!icons) return;
    if (row.Type == TypeGift::GOLD) {
        show(icons->IconCoinLuckyWheel, row.Amount);
        return;
    }
    const std::optional<TypeEquipment> item = ItemOf(row.Type);
    if (!item) return; // other kinds: left as they were
    if (data && data->GetUnlockSkin(*item, row.IdType)) {
        // An owned look shows the wheel's coin pile, an owned skin or pet a plain coin.
        show(*item == TypeEquipment::HAT ? icons->IconCoinLuckyWheel : icons->IconCoin,
             row.NumberCoinReplace);
    } else {
        show(icons->GetIcon(*item, row.IdType), std::nullopt);
    }
}

// The slots are children of the wheel and turn with it. Setting the angles back to zero every
// frame, after the updates, keeps pictures and counts readable during the spin as well as at rest.
void RewardLuckyWheel::LateUpdate() {
    if (transIcon) transIcon->transform().SetEulerAngles({0, 0, 0});
    if (tranNumberCoin) tranNumberCoin->transform().SetEulerAngles({0, 0, 0});
}

// A milestone.

void ItemFreeReward::Init(const RewardEndGame& row) {
    if (txtNumberSpin) txtNumberSpin->SetText(std::to_string(row.NumberWin));
    PlayerDataManager* data = PlayerData();
    // Stays true when the item is already owned, however the player got it: the milestone then
    // looks done and gives nothing more. Ownership is the only record of a milestone having been
    // paid, which is why this can run on every refresh without giving the prize twice.
    bool given = true;
    if (data && !data->GetUnlockSkin(row.Type, row.Id)) {
        // Reached or passed both count, so a milestone is still given if the total went beyond its
        // number before this ran.
        if (data->GetNumberWatchVideoSpin() >= row.NumberWin) {
            ShopRewards::ShowPrize(row);
            data->SetUnlockSkin(row.Type, row.Id);
            ShopRewards::RaisePurchase(row.Type, row.Id, "spin", 0);
            Log::Info("Lucky wheel: milestone {} gives {} {}", row.NumberWin, EnumName(row.Type),
                      row.Id);
        } else {
            given = false;
        }
    }
    if (imgBg) {
        // Sprite 0 is the done look and 1 the pending one, the order in which Build fills
        // listSprBg.
        const std::size_t sprite = given ? 0 : 1;
        if (sprite < listSprBg.size()) imgBg->sprite = listSprBg[sprite];
    }
    if (const DataTexture* icons = Icons(); icons && icon)
        icon->sprite = icons->GetIcon(row.Type, row.Id);
    // Places the milestone along the bar on the same scale as the spin marker: with 20 spins
    // across the bar, a prize for 10 spins stands at half of WidthBar. The marker reaches that
    // point when the prize is due.
    if (auto* rect = GetComponent<RectTransform>())
        rect->SetAnchoredPosition(
            {WidthBar * static_cast<float>(row.NumberWin) / LuckyWheel::kSpinsAcrossBar, 10});
}

// The wheel.

const DataLuckyWheel* LuckyWheel::Table() const {
    PlayerDataManager* data = PlayerData();
    return data ? data->dataLuckyWheel : nullptr;
}

// Ready when the saved flag is still set, or when the full wait has passed since the last free
// spin. A stored time that cannot be read, or one in the future, counts as not ready here;
// KeepClockSane restarts such a wait when the screen refreshes.
bool LuckyWheel::FreeSpinReady() {
    PlayerDataManager* data = PlayerData();
    if (!data) return false;
    if (data->GetFreeSpin()) return true;
    const std::optional<long long> since = Helper::SecondsSince(data->GetTimeLoginSpinFreeWheel());
    return since && *since >= kFreeSpinWaitSeconds;
}

void LuckyWheel::Awake() {
    UICanvasPopup::Awake();
    if (btnFreeSpin) btnFreeSpin->onClick.AddListener(this, &LuckyWheel::OnClickBtnFreeSpin);
    if (btnVideoSpin) btnVideoSpin->onClick.AddListener(this, &LuckyWheel::OnClickBtnVideoSpin);
    if (btnClose) btnClose->onClick.AddListener(this, &LuckyWheel::OnBackPressed);
}

void LuckyWheel::Show(bool _isShown, bool isHideMain) {
    const bool wasShown = isShow;
    UICanvas::Show(_isShown, isHideMain);
    // The flag is read again after the base call, which may have changed it. Showing a screen that
    // is already open still refreshes it, but is not logged as an opening.
    if (!isShow) return;
    if (!wasShown) Log::Info("Lucky wheel opened");
    Init();
}

void LuckyWheel::OnBackPressed() {
    // A turning wheel pays when it stops: the screen stays until then.
    if (spinning_) return;
    UICanvas::OnBackPressed();
    UiSound::Button();
}

// Repairs the two stored times when the device clock has gone backwards. Init calls it before it
// works out the remaining wait and the daily refill, since both are computed from these times.
void LuckyWheel::KeepClockSane() {
    PlayerDataManager* data = PlayerData();
    if (!data) return;
    const std::string now = Helper::NowText();
    if (!data->GetFreeSpin()) {
        // Earlier than the last free spin, or a stored time that cannot be read: the wait
        // starts again now, so it lasts at most 7 hours and gives nothing early.
        const std::optional<long long> since =
            Helper::SecondsSince(data->GetTimeLoginSpinFreeWheel());
        if (!since || *since < 0) {
            Log::Warn("Lucky wheel: the clock is before the last free spin; the wait starts now");
            data->SetTimeLoginSpinFreeWheel(now);
        }
    }
    // A refill stamped on a day after today would hold the allowance back until that day.
    if (auto refilled = Helper::ParseDateTime(data->GetTimeLoginSpinVideo()))
        if (WallClock::LocalDay(*refilled) > WallClock::LocalDay(WallClock::Now())) {
            Log::Warn("Lucky wheel: the clock is before the last refill; today counts as that day");
            data->SetTimeLoginSpinVideo(now);
        }
}

// Redraws everything from the saved data, and also changes that data: it can give milestone
// prizes, correct stored times and refill the daily video spins. It runs on showing the screen and
// after each finished spin, and may run while the wheel turns, hence the spinning_ tests on the
// buttons.
void LuckyWheel::Init() {
    PlayerDataManager* data = PlayerData();
    const DataLuckyWheel* table = Table();
    isCoutdown = false;
    if (!data || !table) return;
    // Rows and displays are paired by index up to the shorter list, so a table with more or fewer
    // rows than the screen has slots does not read past either end.
    for (std::size_t i = 0; i < table->ListDataRewrds.size() && i < listItemRewards.size(); ++i)
        if (listItemRewards[i]) listItemRewards[i]->Init(table->ListDataRewrds[i]);
    // A first answer from the flag alone. When the flag is cleared but the wait is over, the clock
    // part below turns the button on.
    SetTappable(btnFreeSpin, data->GetFreeSpin() && !spinning_);

    // Milestones and the spin bar: 20 spins fill it.
    for (std::size_t i = 0; i < table->ListDataReceiveFrees.size() && i < listItemFreeSpin.size();
         ++i)
        if (listItemFreeSpin[i]) listItemFreeSpin[i]->Init(table->ListDataReceiveFrees[i]);
    const int spins = data->GetNumberWatchVideoSpin();
    if (txtNumberWatchVideo) txtNumberWatchVideo->SetText(std::to_string(spins));
    // Only the bar and its marker stop at the end; the number goes on. 5 spins give 0.25, while 25
    // spins show "25" on a full bar.
    const float f = std::min(static_cast<float>(spins) / kSpinsAcrossBar, 1.0f);
    if (imgBarProcessWatchVideo) imgBarProcessWatchVideo->SetFillAmount(f);
    if (rectPointNumberWatchVideoSpin)
        rectPointNumberWatchVideoSpin->SetAnchoredPosition({f * WidthBar, 55});

    KeepClockSane();
    if (!data->GetFreeSpin()) {
        const long long since = Helper::SecondsSince(data->GetTimeLoginSpinFreeWheel()).value_or(0);
        // KeepClockSane has just ruled out a negative elapsed time, so what is left cannot exceed
        // the whole wait. One hour into the 7 hours, 25200 - 3600 leaves 21600 seconds.
        const long long left = kFreeSpinWaitSeconds - since;
        if (left <= 0) {
            totalTimeReset = 0;
            if (objClockFreeSpin) objClockFreeSpin->SetActive(false);
            SetTappable(btnFreeSpin, !spinning_);
        } else {
            totalTimeReset = static_cast<float>(left);
            isCoutdown = true;
            WriteClock();
            if (objClockFreeSpin) objClockFreeSpin->SetActive(true);
        }
    } else if (objClockFreeSpin) {
        objClockFreeSpin->SetActive(false);
    }

    // The allowance is set, not added to, so unused spins do not carry over to the next day. The
    // test is made only here: a screen left open past midnight gets its refill at the next
    // refresh.
    if (Helper::CheckNewDay(data->GetTimeLoginSpinVideo())) {
        data->SetNumberWatchDailyVideo(table->NumberSpinDaily);
        data->SetTimeLoginSpinVideo(Helper::NowText());
    }
    const int left = data->GetNumberWatchDailyVideo();
    if (txtNumberDaily) txtNumberDaily->SetText(std::to_string(left) + " LEFT TODAY");
    SetTappable(btnVideoSpin, left > 0 && !spinning_);
}

void LuckyWheel::WriteClock() {
    if (!txtClockFreeSpin) return;
    // Whole hours and minutes, with the seconds dropped: 5430 seconds become 1 hour and 30
    // minutes. The lower limit keeps a negative rest from being written.
    const int seconds = std::max(0, static_cast<int>(totalTimeReset));
    txtClockFreeSpin->SetText(
        Helper::FormatTimeIgnoreSecond(seconds / 3600, seconds / 60 % 60, true));
}

void LuckyWheel::Update() {
    // A running countdown goes on while the screen is hidden; with neither a countdown nor an open
    // screen there is nothing to tick.
    if (!isShow && !isCoutdown) return;
    _time += Time::unscaledDeltaTime();
    // At most one second is taken off per frame. After a frame of 3.5 seconds, _time goes to 2.5,
    // and the next frames work off the rest one second at a time.
    if (_time < 1) return;
    // What is left over counts towards the next second, so the clock keeps real time.
    _time -= 1;
    totalTimeReset -= 1;
    if (totalTimeReset <= 0) {
        totalTimeReset = 0;
        isCoutdown = false;
        // While the wheel turns its buttons wait for the prize.
        SetTappable(btnFreeSpin, !spinning_);
        if (objClockFreeSpin) objClockFreeSpin->SetActive(false);
    }
    WriteClock();
}

void LuckyWheel::OnClickBtnFreeSpin() {
    PlayerDataManager* data = PlayerData();
    // The stored time decides, not the look of the button: Update turns the button on from its own
    // countdown, and that may run slightly apart from the clock.
    if (!data || spinning_ || !FreeSpinReady()) return;
    UiSound::Button();
    // The time first: "FreeSpin" = 0 marks the free spin as used.
    data->SetTimeLoginSpinFreeWheel(Helper::NowText());
    data->SetFreeSpin(false);
    StartRotateWheel(true);
    isCoutdown = true;
    // Starts the new wait from its full length without asking the clock. The clock panel itself
    // appears when Init runs after the spin, and Init then replaces this value with one computed
    // from the stored time.
    totalTimeReset = kFreeSpinWaitSeconds;
}

void LuckyWheel::OnClickBtnVideoSpin() {
    if (spinning_) return;
    UiSound::Button();
    // Nothing is spent by asking for the video. The daily allowance goes down in StartRotateWheel,
    // once the spin really starts, and Init keeps this button off when none is left.
    WaitingRewardVideo::Request(gameObject(), kVideoPlacement,
                                {this, &LuckyWheel::OnRewardVideoSpin});
}

void LuckyWheel::OnRewardVideoSpin(int amount) {
    if (amount > 0 || isShow) StartRotateWheel(false);
}

void LuckyWheel::StartRotateWheel(bool isFree) {
    PlayerDataManager* data = PlayerData();
    const DataLuckyWheel* table = Table();
    if (spinning_ || !data || !table || !wheel) return;
    // The result is fixed here, before the wheel moves; the animation only shows it. A negative
    // slot means none was picked, and the call ends before any button, counter or angle has
    // changed.
    const int slot = table->GetIdLuckyWheel();
    if (slot < 0) return;
    UiSound::Spin();
    SetTappable(btnFreeSpin, false);
    SetTappable(btnVideoSpin, false);
    // Kept for PayPrize, which runs when the turn ends and has no other way to know the slot.
    slotWheel = slot;
    // Six turns back from 0, then 45 degrees a slot: at rest the wheel stands at 45 x slot.
    angleTarget = {0, 0, 45.0f * static_cast<float>(slot) - 2160.0f};
    // From where it rests, taken within one turn, so every spin turns the wheel a good while.
    Transform& t = wheel->transform();
    Vec3 from = t.localEulerAngles();
    from.z = std::fmod(from.z, 360.0f);
    // fmod keeps the sign of its input, so a negative angle needs one more turn to land in 0 to
    // 360. For slot 3 the target is 135 - 2160 = -2025; from a rest at 90 the wheel turns 2115
    // degrees, nearly six turns, and stops at an angle equal to 135.
    if (from.z < 0) from.z += 360.0f;
    t.SetLocalEulerAngles(from);
    spinning_ = true;
    spin_ = Tweens::LocalRotate(t, angleTarget, TIME_ROTATE)
                .SetEase(Ease::InOutCubic)
                .SetUpdate(true)
                .OnComplete(*this, [this] { PayPrize(); });
    // Both counters move when the spin starts, not when it lands. Free spins leave the daily
    // allowance alone but do count towards the milestones.
    if (!isFree) data->UseDailyVideoSpin();
    data->AddNumberWatchVideoSpin();
    Log::Info("Lucky wheel: {} spin lands on slot {}", isFree ? "free" : "video", slot);
    if (GameEvents* events = GameEvents::Current()) {
        const DataRewardLuckyWheel& row = table->ListDataRewrds[static_cast<std::size_t>(slot)];
        // For an item the event carries its replacement coins even if the player does not own it
        // yet; whether they are paid is settled only in PayPrize.
        events->wheelSpun.Raise({isFree, slot, std::string(EnumName(row.Type)), row.IdType,
                                 row.Type == TypeGift::GOLD ? row.Amount : row.NumberCoinReplace});
    }
}

void LuckyWheel::PayPrize() {
    // Cleared first, because Init at the end of this method leaves the buttons off while the flag
    // is set.
    spinning_ = false;
    PlayerDataManager* data = PlayerData();
    const DataLuckyWheel* table = Table();
    auto* gm = GameManager::Instance;
    // The table is fetched again after the turn, so the remembered slot is checked against its
    // present size before it is used as an index.
    if (data && table && gm && slotWheel >= 0 &&
        slotWheel < static_cast<int>(table->ListDataRewrds.size())) {
        const DataRewardLuckyWheel& row =
            table->ListDataRewrds[static_cast<std::size_t>(slotWheel)];
        if (row.Type == TypeGift::GOLD) {
            if (gm->Profile().AddGold(row.Amount, "lucky_wheel")) UiSound::Reward();
            Log::Info("Lucky wheel: {} coins", row.Amount);
        } else if (const std::optional<TypeEquipment> item = ItemOf(row.Type)) {
            RewardEndGame reward;
            reward.Type = *item;
            reward.Id = row.IdType;
            reward.NumberCoinReplace = row.NumberCoinReplace;
            if (data->GetUnlockSkin(*item, row.IdType)) {
                // Already owned: its coins, shown by the reward popup as the prize.
                if (gm->Profile().AddGold(row.NumberCoinReplace, "lucky_wheel")) {
                    UiSound::Reward();
                    ShopRewards::ShowPrize(reward);
                }
                Log::Info("Lucky wheel: {} {} owned, {} coins instead", EnumName(*item), row.IdType,
                          row.NumberCoinReplace);
            } else {
                // The popup is asked for before the unlock. Both branches hand it the same reward
                // fields, so whether the item is owned at that moment is what sets the two cases
                // apart; keep this order.
                ShopRewards::ShowPrize(reward);
                data->SetUnlockSkin(*item, row.IdType);
                ShopRewards::RaisePurchase(*item, row.IdType, "spin", 0);
                Log::Info("Lucky wheel: {} {}", EnumName(*item), row.IdType);
            }
        }
    }
    // Runs even when nothing could be paid, so the buttons come back. It also gives any milestone
    // this spin has reached and redraws the slot of an item just won as coins.
    Init();
}

// The lobby's badge.

void LuckyWheelBadge::OnEnable() {
    Refresh();
}

void LuckyWheelBadge::Update() {
    sinceCheck_ += Time::unscaledDeltaTime();
    // A free spin becomes ready by time passing, with no event to announce it, so the badge looks
    // once a second.
    if (sinceCheck_ >= 1) Refresh();
}

void LuckyWheelBadge::Refresh() {
    sinceCheck_ = 0;
    if (badge) badge->SetActive(LuckyWheel::FreeSpinReady());
}

// The layout.

namespace {
using namespace UiWidgets;

// Slot i sits at 45 x i degrees clockwise from the top, where the pointer is: turning the wheel
// 45 x i degrees (counter-clockwise, as angles go) brings it under the pointer. The coin count
// hangs under its icon, which is kept upright, so the count stays below the picture however the
// wheel stands; the radius keeps both inside the rim in every position.
constexpr float kSlotRadius = 210;
} // namespace

// Creates the whole screen in code and returns it with its fields filled in. Texts and pictures
// that depend on the player start empty or with placeholders, until Init writes them.
LuckyWheel* LuckyWheel::Build(GameObject& canvas) {
    auto* screen = ScreenRoot<LuckyWheel>(canvas, "LuckyWheel");
    GameObject* panel = ShopLayout::TitledPanel(*screen, "LUCKY WHEEL", screen->btnClose);

    GameObject* wheel = Widget("Wheel", panel, {{0.5f, 1}, {0, -570}, {760, 760}});
    AddImage(wheel, "art/ui/wheel.svg");
    screen->wheel = wheel;
    for (int i = 0; i < NUMBER_PIECE_OF_WHEEL; ++i) {
        // Sine gives x and cosine gives y, so the angle runs clockwise from the top: slot 0 is at
        // (0, 210) and slot 2, at 90 degrees, at (210, 0).
        const float a = 45.0f * static_cast<float>(i) * kDeg2Rad;
        GameObject* slot = Widget(
            "Slot" + std::to_string(i), wheel,
            {{0.5f, 0.5f}, {kSlotRadius * std::sin(a), kSlotRadius * std::cos(a)}, {150, 170}});
        auto* display = slot->AddComponent<RewardLuckyWheel>();
        GameObject* icon = Widget("Icon", slot, {{0.5f, 0.5f}, {0, 18}, {112, 112}});
        display->iconReward = AddImage(icon, "");
        // The count is a child of the icon, not of the slot, so it stays 70 below the picture when
        // the icon is turned upright.
        display->txtNumberCoin =
            Label(icon, "TxtNumberCoin", {{0.5f, 0.5f}, {0, -70}, {150, 50}}, "", 40, kInk);
        // The position in this list must equal the slot number, which is also the table row and
        // the multiple of 45 degrees the wheel stops at. Another order would show one prize and
        // pay a different one.
        screen->listItemRewards.push_back(display);
    }
    AddImage(Widget("Pointer", panel, {{0.5f, 1}, {0, -178}, {120, 120}}),
             "art/ui/wheel_pointer.svg");

    // The spin buttons: free (or the time to the next free spin) and by video.
    Button* free = MakeButton(panel, "BtnFreeSpin", {{0.5f, 0}, {-245, 575}, {460, 140}},
                              "art/ui/button_primary.svg");
    free->GetComponent<Image>()->preserveAspect = false;
    Label(&free->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {420, 100}}, "FREE SPIN", 54, kWhite);
    // Lies over the button's caption and nearly fills the button, so during the wait the time is
    // seen in place of "FREE SPIN".
    GameObject* clock = Widget("Clock", &free->gameObject(), {{0.5f, 0.5f}, {0, 4}, {440, 124}});
    AddImage(clock, "art/ui/panel.svg")->preserveAspect = false;
    Label(clock, "Caption", {{0.5f, 1}, {0, -30}, {420, 44}}, "FREE SPIN IN", 32, kInk);
    screen->txtClockFreeSpin =
        Label(clock, "TxtClockFreeSpin", {{0.5f, 0}, {0, 40}, {420, 64}}, "07H 00M", 52, kInk);
    clock->SetActive(false);
    screen->objClockFreeSpin = clock;
    screen->btnFreeSpin = free;

    Button* video = MakeButton(panel, "BtnVideoSpin", {{0.5f, 0}, {245, 575}, {460, 140}},
                               "art/ui/button_video.svg");
    video->GetComponent<Image>()->preserveAspect = false;
    AddImage(Widget("Icon", &video->gameObject(), {{0.5f, 0.5f}, {-120, 8}, {84, 84}}),
             "art/ui/video.svg");
    Label(&video->gameObject(), "Text", {{0.5f, 0.5f}, {40, 8}, {280, 100}}, "SPIN", 54, kWhite);
    screen->btnVideoSpin = video;
    screen->txtNumberDaily =
        Label(panel, "TxtNumberDaily", {{0.5f, 0}, {245, 470}, {460, 56}}, "", 38, kInk);

    // The spin bar, its marker and the milestone prizes above it.
    Label(panel, "SpinsCaption", {{0.5f, 0}, {0, 380}, {700, 52}}, "PRIZES FOR SPINS", 38, kInk);
    // The pivot is on the left edge: from -350, a width of 700 centres the bar in the panel.
    // Marker and milestones are measured from this same left end.
    GameObject* bar = Widget("SpinBar", panel, {{0.5f, 0}, {-350, 160}, {700, 44}, {0, 0.5f}});
    AddImage(bar, "art/ui/bar_track.svg")->preserveAspect = false;
    GameObject* fill = Widget("Fill", bar, {{0.5f, 0.5f}, {0, 0}, {680, 26}});
    auto* fillImage = AddImage(fill, "", Color::Hex(0x3DD68C));
    fillImage->preserveAspect = false;
    // The fill amount set by Init works on an image of the filled type; the widget's size stays
    // the same.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    screen->imgBarProcessWatchVideo = fillImage;
    // A container without size at the bar's top left corner, so a milestone's x is its distance
    // from the start of the bar. The zero positions given below are replaced in
    // ItemFreeReward::Init.
    GameObject* milestones = Widget("Milestones", bar, {{0, 1}, {0, 40}, {0, 0}, {0, 0}});
    const int kMilestones = 3;
    for (int i = 0; i < kMilestones; ++i) {
        GameObject* item =
            Widget("Milestone" + std::to_string(i + 1), milestones, {{0, 0}, {0, 0}, {110, 150}});
        auto* reward = item->AddComponent<ItemFreeReward>();
        reward->imgBg = AddImage(Widget("Bg", item, {{0.5f, 1}, {0, 0}, {110, 110}, {0.5f, 1}}),
                                 "art/ui/milestone.svg");
        reward->icon =
            AddImage(Widget("Icon", item, {{0.5f, 1}, {0, -14}, {82, 82}, {0.5f, 1}}), "");
        reward->txtNumberSpin =
            Label(item, "TxtNumberSpin", {{0.5f, 0}, {0, 18}, {110, 40}}, "", 34, kInk);
        reward->listSprBg = {"art/ui/milestone_done.svg", "art/ui/milestone.svg"};
        screen->listItemFreeSpin.push_back(reward);
    }
    GameObject* marker = Widget("Marker", bar, {{0, 0}, {0, 55}, {64, 64}});
    AddImage(marker, "art/ui/dot.svg");
    screen->txtNumberWatchVideo =
        Label(marker, "TxtNumberWatchVideo", {{0.5f, 0.5f}, {0, 0}, {64, 44}}, "0", 30, kWhite);
    screen->rectPointNumberWatchVideoSpin = marker->GetComponent<RectTransform>();
    return screen;
}

void LuckyWheel::AttachBadge(Button& spinButton) {
    GameObject* badge =
        Widget("SpinBadge", &spinButton.gameObject(), {{1, 1}, {6, 10}, {118, 58}, {1, 1}});
    AddImage(badge, "art/ui/badge.svg")->preserveAspect = false;
    Label(badge, "Text", {{0.5f, 0.5f}, {0, 3}, {110, 50}}, "FREE", 32, kWhite);
    badge->SetActive(false);
    // The component sits on the button and not on the badge, so hiding the badge does not switch
    // off the object that has to show it again.
    spinButton.gameObject().AddComponent<LuckyWheelBadge>()->badge = badge;
}
