/*
 * Builds the top bar and keeps its coin count, key strip and level label in step with the game.
 * Awake subscribes to the player data's actionUITop event and OnDestroy removes that listener; the
 * event tells only the kind of item that changed, and the bar reads the amount from the profile
 * itself. A coin event counts from the number on screen to the new total, while a key event
 * repaints the strip and slides it into view. The two flights add motion only and change no stored
 * amount.
 */
#include "game/ui/UiTop.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/LevelPagesSelectorGroup.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

#include <cmath>
#include <fmt/format.h>
#include <string>

namespace {
int CurrentGold() {
    auto* gm = GameManager::Instance;
    return gm ? gm->Profile().GetGold() : 0;
}
int CurrentKeys() {
    auto* gm = GameManager::Instance;
    return gm ? gm->Profile().GetKey() : 0;
}
} // namespace

void UiTop::Awake() {
    UICanvas::Awake();
    if (btnSetting) btnSetting->onClick.AddListener(this, &UiTop::OnClickBtnSetting);
    if (btnSelectLevel) btnSelectLevel->onClick.AddListener(this, &UiTop::OnClickBtnSelectLevel);
    if (auto* gm = GameManager::Instance; gm && gm->GetPlayerDataManager()) {
        // Remembered so that OnDestroy unsubscribes from this same object without asking the game
        // manager for it again.
        subscribedTo_ = gm->GetPlayerDataManager();
        actionToken_ = subscribedTo_->actionUITop.AddListener(this, &UiTop::OnActionUITop);
    }
    // The first values appear at once, without the count-up or the slide.
    tmpCoin = CurrentGold();
    if (txtGold) txtGold->SetText(std::to_string(tmpCoin));
    UpdateLayoutKey(false);
}

void UiTop::OnDestroy() {
    if (subscribedTo_) subscribedTo_->actionUITop.RemoveListener(actionToken_);
    subscribedTo_.reset();
    actionToken_ = 0;
}

// Every type other than Key takes the coin branch; with unchanged gold that merely counts to the
// same number and pulses the icon.
void UiTop::OnActionUITop(TypeItem type) {
    if (type == TypeItem::Key) {
        UpdateLayoutKey(true);
    } else {
        SetTextCoin(CurrentGold());
        PlayAnimationScale();
    }
}

// The frame is found as the label's direct parent, so hiding it takes the panel and the text
// together. Putting another object between the two would make the level methods switch the wrong
// one.
drift::GameObject* UiTop::LevelFrame() const {
    return textLevel ? textLevel->gameObject().parent() : nullptr;
}

void UiTop::UpdateUILevel() {
    auto* gm = GameManager::Instance;
    const int level = gm ? gm->dataLevel.displayLevel : 1;
    if (textLevel) textLevel->SetText(fmt::format("LEVEL {0}", level));
    if (auto* frame = LevelFrame()) frame->SetActive(true);
    drift::Log::Info("Top bar shows LEVEL {}", level);
}

void UiTop::DisableUILevel() {
    if (auto* frame = LevelFrame()) frame->SetActive(false);
}

void UiTop::CloseLevelSelector() {
    // Through the selector, which resumes the game it paused.
    if (levelSelectorGroups)
        levelSelectorGroups->Close();
    else if (levelSelector)
        levelSelector->SetActive(false);
}

void UiTop::SetTextCoin(int coin) {
    // Restarted from the value on screen, so quick gains never jump back.
    if (tweenCoin) tweenCoin.Kill(false);
    // The start is copied because the setter below overwrites tmpCoin on each step; the tween
    // itself only runs a fraction from 0 to 1.
    countFrom_ = tmpCoin;
    countTo_ = coin;
    countValue_ = 0;
    tweenCoin = drift::Tweens::Float(
                    *this, [this] { return countValue_; },
                    [this](float t) {
                        countValue_ = t;
                        // From 100 to 250 coins, a fraction of 0.5 shows 100 + 150 * 0.5 = 175.
                        // The sum is done in double, since a float cannot hold every whole number
                        // above 16,777,216.
                        tmpCoin = static_cast<int>(std::lround(
                            countFrom_ + (countTo_ - countFrom_) * static_cast<double>(t)));
                        if (txtGold) txtGold->SetText(std::to_string(tmpCoin));
                    },
                    1.0f, kCoinCountSeconds)
                    .SetUpdate(true)
                    .OnComplete(*this, [this] {
                        // The profile is read again instead of using countTo_, so the count ends
                        // on the gold held now even if it changed during the tween.
                        tmpCoin = CurrentGold();
                        if (txtGold) txtGold->SetText(std::to_string(tmpCoin));
                        drift::Log::Info("Top bar shows {} coins", tmpCoin);
                    });
}

void UiTop::PlayAnimationScale() {
    if (!transCoin) return;
    drift::Transform& t = transCoin->transform();
    // Coins landing in quick succession restart the pulse. Both steps aim at fixed scales, 1.4 and
    // then 1, so repeated restarts cannot enlarge the icon for good.
    drift::Tweens::Kill(t, false);
    auto seq = drift::Tweens::Sequence(*transCoin);
    seq.Append(drift::Tweens::Scale(t, drift::Vec3(1.4f, 1.4f, 1), 0.1f))
        .Append(drift::Tweens::Scale(t, drift::Vec3(1, 1, 1), 0.05f))
        .SetUpdate(true);
}

void UiTop::UpdateLayoutKey(bool isAni) {
    FillKeyStrip(listImgKeys, CurrentKeys());
    if (!isAni || !objKey) return;
    drift::RectTransform* rect = objKey.get();
    // Only one slide may drive the strip; two at once would both write its height.
    drift::Tweens::Kill(rect->gameObject(), false);
    auto getY = [rect] { return rect->anchoredPosition().y; };
    auto setY = [rect](float y) { rect->SetAnchoredPosition({rect->anchoredPosition().x, y}); };
    auto seq = drift::Tweens::Sequence(rect->gameObject());
    // One second down, one second in view, one second back up. The start is read from the strip's
    // current position, so a key arriving while it is out continues from there.
    seq.Append(drift::Tweens::Float(rect->gameObject(), getY, setY, kKeyStripShown, 1.0f))
        .AppendInterval(1.0f)
        .Append(drift::Tweens::Float(rect->gameObject(), getY, setY, kKeyStripHidden, 1.0f))
        .SetUpdate(true);
}

// Expects the new key to be in the profile already, because the target slot follows from the
// number held.
void UiTop::FlyKeyFrom(drift::Vec2 canvasPoint) {
    auto* gm = GameManager::Instance;
    const DataTexture* icons =
        gm && gm->GetPlayerDataManager() ? gm->GetPlayerDataManager()->dataTexture : nullptr;
    const int keys = CurrentKeys();
    if (!icons || keys <= 0 || listImgKeys.empty()) return;
    // Two keys give index 1, the second slot. With five keys and three slots, min(5, 3) - 1 gives
    // index 2, so further keys land on the last slot.
    const auto slot = static_cast<std::size_t>(std::min<int>(keys, listImgKeys.size()) - 1);
    drift::Image* image = listImgKeys[slot].get();
    if (!image) return;
    // The key event's repaint fills this slot, so it is emptied again until the flying key lands.
    // Call this after that event, or the slot shows full during the flight.
    image->sprite = icons->GetIconKey(false);
    const drift::Vec2 size = drift::UISize(image->gameObject());
    UiWidgets::FlyTo(
        image->gameObject(), icons->GetIconKey(true), size, canvasPoint, kKeyFlightSeconds, 0,
        {*this, [this, slot] {
             // The landing repaints from the profile rather than filling this one slot, so keys
             // gained or spent during the flight are counted as well.
             UpdateLayoutKey(false);
             if (slot < listImgKeys.size() && listImgKeys[slot])
                 drift::Tweens::PunchScale(listImgKeys[slot]->transform(), {0.3f, 0.3f, 0}, 0.3f, 6)
                     .SetUpdate(true);
         }});
}

void UiTop::FlyCoinsFrom(drift::Vec2 canvasPoint) {
    auto* icon = transCoin ? transCoin->GetComponent<drift::Image>() : nullptr;
    if (!icon) return;
    const drift::Vec2 size = drift::UISize(*transCoin) * 0.8f;
    // Six coins start in two rows of three, 60 apart and 50 between rows: coin 4 has offsets (4 %
    // 3 - 1) * 60 = 0 and (4 / 3) * 50 = 50, where the integer division picks the row.
    for (int i = 0; i < kFlyingCoins; ++i) {
        // A small spread, so the coins leave as a handful rather than one pile.
        const drift::Vec2 from = canvasPoint + drift::Vec2{(i % 3 - 1) * 60.0f, (i / 3) * 50.0f};
        // Starts are 0.05 seconds apart, so the last coin leaves at 0.25 and lands at 0.7 seconds.
        // Each landing pulses the icon.
        UiWidgets::FlyTo(*transCoin, icon->sprite, size, from, kCoinFlightSeconds,
                         0.05f * static_cast<float>(i), {*this, [this] { PlayAnimationScale(); }});
    }
}

void UiTop::OnClickBtnSetting() {
    if (auto* ui = UiController::Main()) ui->OpenSetting();
}

void UiTop::OnClickBtnSelectLevel() {
    if (auto* ui = UiController::Main()) ui->OpenLevelSelector();
    UiSound::Button();
}

UiTop* UiTop::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    using drift::GameObject;
    auto* top = ScreenRoot<UiTop>(canvas, "UiTop");
    GameObject* root = &top->gameObject();

    // One row along the top edge, left to right: coins, the level label, the slot the key strip
    // slides into, the level selector.
    GameObject* coins = Widget("Coins", root, {{0, 1}, {24, -40}, {300, 116}, {0, 1}});
    AddImage(coins, "art/ui/panel.svg")->preserveAspect = false;
    GameObject* coinIcon = Widget("IconCoin", coins, {{0, 0.5f}, {56, 0}, {92, 92}});
    AddImage(coinIcon, "art/ui/coin.svg");
    top->transCoin = coinIcon;
    top->txtGold = Label(coins, "TxtGold", {{0, 0.5f}, {200, 0}, {196, 100}}, "0", 58, kInk);
    top->coinGameObject = coins;

    // The pivot is the top left corner, so x is a left edge: the coins end at 24 + 300 = 324, and
    // 340 leaves a gap of 16.
    GameObject* frame = Widget("LevelFrame", root, {{0, 1}, {340, -40}, {320, 116}, {0, 1}});
    AddImage(frame, "art/ui/button_secondary.svg")->preserveAspect = false;
    top->textLevel =
        Label(frame, "TextLevel", {{0.5f, 0.5f}, {0, 4}, {300, 100}}, "LEVEL 1", 54, kWhite);
    top->textLevel->wrap = false;

    // The level selector at the top right.
    top->btnSelectLevel =
        MakeButton(root, "BtnSelectLevel", {{1, 1}, {-30, -40}, {120, 122}, {1, 1}},
                   "art/ui/button_round.svg");
    // Its icon: a two-by-two grid of level tiles.
    for (int i = 0; i < 4; ++i) {
        // Columns lie at -17 and 17, rows at 23 and -11, so the grid is centred 6 above the
        // button's middle, like the gear icon below. Tiles of 28 at steps of 34 leave gaps of 6.
        GameObject* tile =
            Widget("Tile" + std::to_string(i + 1), &top->btnSelectLevel->gameObject(),
                   {{0.5f, 0.5f}, {(i % 2 ? 17.0f : -17.0f), (i < 2 ? 23.0f : -11.0f)}, {28, 28}});
        AddImage(tile, "", kCream)->preserveAspect = false;
    }

    // The settings of the top bar, shown in play: the lobby has its own button.
    top->btnSetting = MakeButton(root, "BtnSetting", {{1, 1}, {-180, -40}, {120, 122}, {1, 1}},
                                 "art/ui/button_round.svg");
    AddImage(Widget("Icon", &top->btnSetting->gameObject(), {{0.5f, 0.5f}, {0, 6}, {78, 78}}),
             "art/ui/gear.svg");
    top->btnSetting->gameObject().SetActive(false);

    // The key strip slides down from above the screen into its slot when a key arrives.
    GameObject* keys =
        Widget("ObjKey", root, {{1, 1}, {-170, kKeyStripHidden}, {236, 100}, {1, 1}});
    // The strip hangs from its top edge: hidden at 135 with a height of 100, its lower edge is
    // still 35 above the screen. A taller strip needs a larger kKeyStripHidden.
    AddImage(keys, "art/ui/panel.svg")->preserveAspect = false;
    top->listImgKeys = KeySlots(keys, 62, 70);
    top->objKey = keys->GetComponent<drift::RectTransform>();
    return top;
}
