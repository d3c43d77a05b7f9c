#include "game/ui/UiTop.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiSound.h"

#include <cmath>
#include <fmt/format.h>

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
    if (btnSetting) btnSetting->onClick.AddListener([this] { OnClickBtnSetting(); });
    if (btnSelectLevel) btnSelectLevel->onClick.AddListener([this] { OnClickBtnSelectLevel(); });
    if (auto* gm = GameManager::Instance; gm && gm->GetPlayerDataManager()) {
        subscribedTo_ = gm->GetPlayerDataManager();
        actionToken_ =
            subscribedTo_->actionUITop.Subscribe([this](TypeItem type) { OnActionUITop(type); });
    }
    tmpCoin = CurrentGold();
    if (txtGold) txtGold->SetText(std::to_string(tmpCoin));
    UpdateLayoutKey(false);
}

void UiTop::OnDestroy() {
    if (subscribedTo_) subscribedTo_->actionUITop.Unsubscribe(actionToken_);
    subscribedTo_.reset();
    actionToken_ = 0;
}

void UiTop::OnActionUITop(TypeItem type) {
    if (type == TypeItem::Key) {
        UpdateLayoutKey(true);
    } else {
        SetTextCoin(CurrentGold());
        PlayAnimationScale();
    }
}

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
    if (levelSelector) levelSelector->SetActive(false);
}

void UiTop::SetTextCoin(int coin) {
    // Restarted from the value on screen, so quick gains never jump back.
    if (tweenCoin) tweenCoin.Kill(false);
    countFrom_ = tmpCoin;
    countTo_ = coin;
    countValue_ = 0;
    tweenCoin = drift::Tweens::Float(
                    *this, [this] { return countValue_; },
                    [this](float t) {
                        countValue_ = t;
                        tmpCoin = static_cast<int>(std::lround(
                            countFrom_ + (countTo_ - countFrom_) * static_cast<double>(t)));
                        if (txtGold) txtGold->SetText(std::to_string(tmpCoin));
                    },
                    1.0f, kCoinCountSeconds)
                    .SetUpdate(true)
                    .OnComplete([this] {
                        tmpCoin = CurrentGold();
                        if (txtGold) txtGold->SetText(std::to_string(tmpCoin));
                    });
}

void UiTop::PlayAnimationScale() {
    if (!transCoin) return;
    drift::Transform& t = transCoin->transform();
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
    drift::Tweens::Kill(rect->gameObject(), false);
    auto getY = [rect] { return rect->anchoredPosition().y; };
    auto setY = [rect](float y) { rect->SetAnchoredPosition({rect->anchoredPosition().x, y}); };
    auto seq = drift::Tweens::Sequence(rect->gameObject());
    seq.Append(drift::Tweens::Float(rect->gameObject(), getY, setY, kKeyStripShown, 1.0f))
        .AppendInterval(1.0f)
        .Append(drift::Tweens::Float(rect->gameObject(), getY, setY, kKeyStripHidden, 1.0f))
        .SetUpdate(true);
}

void UiTop::OnClickBtnSetting() {
    if (auto* ui = UiController::Main()) ui->OpenSetting();
}

void UiTop::OnClickBtnSelectLevel() {
    if (auto* ui = UiController::Main()) ui->OpenLevelSelector();
    UiSound::Button();
}
