#include "game/ui/UiWin.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/services/TavrelRemoteConfig.h"
#include "game/ui/EndGameRewards.h"
#include "game/ui/RewardedVideo.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWidgets.h"

#include <cmath>
#include <fmt/format.h>

namespace {

PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

int DisplayLevel() {
    auto* gm = GameManager::Instance;
    return gm ? gm->dataLevel.displayLevel : 1;
}

// Offers the rating once, from the given display level on: "showRate" is stored at once, so a
// second win (or the prize step of the same win) never asks again.
void AskRatingFrom(UICanvas& screen, int fromDisplayLevel) {
    drift::Settings& store = drift::Settings::Main();
    if (store.GetInt(UiWin::kShowRateKey, 0) != 0 || DisplayLevel() < fromDisplayLevel) return;
    store.SetInt(UiWin::kShowRateKey, 1);
    drift::Tweens::DelayedCall(screen, UiWin::kRateDelay, [] {
        if (auto* ui = UiController::Main()) ui->OpenPopupRateGame();
    });
}

} // namespace

void UiWin::Awake() {
    UICanvas::Awake();
    if (btnCollectGold) btnCollectGold->onClick.AddListener(this, &UiWin::OnClickBtnCollectGold);
    if (btnX3Coin) btnX3Coin->onClick.AddListener(this, &UiWin::OnClickBtnX3Coin);
}

void UiWin::Init(int gold) {
    ++opening_;
    paid_ = false;
    _gold = gold;
    ratioBonus = 3;
    if (objFx) objFx->SetActive(false);
    if (txtCoin) txtCoin->SetText(fmt::format("COLLECT {0}", _gold));
    if (txtCoinBonus) txtCoinBonus->SetText(fmt::format("+{0}", _gold * ratioBonus));
    if (btnX3Coin) btnX3Coin->gameObject().SetActive(true);
    if (btnCollectGold) btnCollectGold->interactable = true;
    drift::Tweens::DelayedCall(*this, kFxDelay, [this] {
        if (objFx && isShow) objFx->SetActive(true);
    });
    AskRatingFrom(*this, kRateFromDisplayLevel);
    if (panel_) {
        // The panel pops in.
        drift::Transform& t = panel_->transform();
        drift::Tweens::Kill(t, false);
        t.SetLocalScale({0.8f, 0.8f, 1});
        drift::Tweens::Scale(t, {1, 1, 1}, 0.3f).SetEase(drift::Ease::OutBack).SetUpdate(true);
    }
    SetupRewardEndGame();
}

void UiWin::SetupRewardEndGame() {
    PlayerDataManager* data = PlayerData();
    const DataRewardEndGame* table = dataRewards ? dataRewards
                                     : data      ? data->dataRewardEndGame
                                                 : nullptr;
    if (txtCoinReward) txtCoinReward->gameObject().SetActive(false);
    const std::optional<EndGameRewards::Step> step =
        data && table ? EndGameRewards::CountWin(*data, *table) : std::nullopt;
    // Without a reward chain there is no prize to show.
    if (panel_) panel_->SetActive(step.has_value());
    if (!step) return;

    const bool owned = EndGameRewards::IsOwned(*data, step->reward);
    const Sprite icon = data->dataTexture
                            ? EndGameRewards::Icon(*data, *data->dataTexture, step->reward)
                            : Sprite();
    if (owned && txtCoinReward) {
        txtCoinReward->SetText(fmt::format("+{0}", step->reward.NumberCoinReplace));
        txtCoinReward->gameObject().SetActive(true);
    }
    if (iconReward) iconReward->sprite = icon;
    if (iconRewardBg) iconRewardBg->sprite = icon;
    drift::Log::Info("Prize {} {}: {} of {} wins", drift::EnumName(step->reward.Type),
                     step->reward.Id, std::min(step->wins, step->reward.NumberWin),
                     step->reward.NumberWin);

    if (!step->reached) {
        AskRatingFrom(*this, TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000));
    } else {
        // The popup belongs to the screen controller, which lives for the run: the player may
        // have collected and left this screen before the second is up.
        if (auto* ui = UiController::Main()) {
            const RewardEndGame reward = step->reward;
            drift::Tweens::DelayedCall(*ui, kPrizePopupDelay, [reward] {
                if (auto* controller = UiController::Main())
                    controller->OpenPopupReward(reward, TypeDialogReward::END_GAME);
            });
        }
    }

    percentReward = step->percent;
    for (drift::Image* image : {imgProcessReward.get(), iconReward.get()}) {
        if (!image) continue;
        drift::Tweens::Kill(*image, false);
        image->SetFillAmount(0);
        image->FillTo(step->ratio, kProgressSeconds).SetUpdate(true);
    }
    SetTextPercent(percentReward);
}

void UiWin::SetTextPercent(int percent) {
    // One counting animation, made once and restarted from the value on screen.
    if (tweenCoin) tweenCoin.Kill(false);
    percentFrom_ = static_cast<float>(tmpPercent);
    percentValue_ = 0;
    const float to = static_cast<float>(percent);
    tweenCoin = drift::Tweens::Float(
                    *this, [this] { return percentValue_; },
                    [this, to](float t) {
                        percentValue_ = t;
                        tmpPercent = static_cast<int>(percentFrom_ + (to - percentFrom_) * t);
                        if (txtProcessReward)
                            txtProcessReward->SetText(fmt::format("{0}%", tmpPercent));
                    },
                    1.0f, kProgressSeconds)
                    .SetEase(drift::Ease::Linear)
                    .SetUpdate(true)
                    .OnComplete(*this, [this] {
                        tmpPercent = percentReward;
                        if (txtProcessReward)
                            txtProcessReward->SetText(fmt::format("{0}%", tmpPercent));
                    });
}

bool UiWin::Pay(int coins, const char* source) {
    auto* gm = GameManager::Instance;
    if (paid_ || !gm) return false;
    // Coins that could not be stored are not paid: the screen stays, and collect with it.
    if (!gm->Profile().AddGold(coins, source)) return false;
    paid_ = true;
    if (btnCollectGold) btnCollectGold->interactable = false;
    ShowTopBarCoins();
    drift::Log::Info("Win paid {} coins ({})", coins, source);
    return true;
}

void UiWin::ShowTopBarCoins() {
    auto* ui = UiController::Main();
    UiTop* top = ui ? ui->UiTop.get() : nullptr;
    if (!top) return;
    // The coins count up in the top bar, over the win screen; its level label waits for the
    // next level.
    top->Show(true, true);
    top->DisableUILevel();
    if (top->coinGameObject) top->coinGameObject->SetActive(true);
    if (btnCollectGold)
        if (auto* rect = btnCollectGold->GetComponent<drift::RectTransform>())
            top->FlyCoinsFrom(rect->CanvasBounds().center());
}

void UiWin::OnClickBtnCollectGold() {
    if (!Pay(_gold, "end_game")) return;
    UiSound::CoinGold();
    CloseAndLoadNextLevel(true);
}

void UiWin::OnClickBtnX3Coin() {
    if (paid_) return;
    const std::uint64_t opening = opening_;
    AskRewardedVideo({*this, [this, opening](int amount) { OnRewardX3(opening, amount); }},
                     kPlacementX3);
}

void UiWin::OnRewardX3(std::uint64_t opening, int amount) {
    // Only the opening that asked, once, and only while it is on screen: a second payout of the
    // same video, or one after the player collected, pays nothing.
    if (opening != opening_ || !isShow || amount <= 0) return;
    if (!Pay(_gold * ratioBonus, "video_reward_end_game")) return;
    if (btnX3Coin) btnX3Coin->gameObject().SetActive(false);
    UiSound::Reward();
    CloseAndLoadNextLevel(false);
}

void UiWin::CloseAndLoadNextLevel(bool askInterstitial) {
    const std::uint64_t opening = opening_;
    drift::Tweens::DelayedCall(*this, kCloseDelay, [this, opening, askInterstitial] {
        if (opening != opening_ || !isShow) return;
        OnBackPressed();
        auto* gm = GameManager::Instance;
        if (!gm) return;
        // The record has moved on already: loading it loads the next level.
        if (askInterstitial) gm->ShowInterAdsEndGame(kPlacementInter);
        gm->LoadLevel();
    });
}

UiWin* UiWin::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    using drift::GameObject;
    auto* win = ScreenRoot<UiWin>(canvas, "UiWin");
    GameObject* root = &win->gameObject();
    drift::CreateDimmedBackground(*root, 0.7f, "Dim");

    // The celebration: turning rays behind the title.
    GameObject* fx = Widget("Fx", root, {{0.5f, 0.5f}, {0, 640}, {1000, 1000}});
    AddImage(fx, "art/ui/win_rays.svg");
    UiLoopMotion::Add(fx, UiLoopMotion::Kind::Spin, 12, 1, true);
    win->objFx = fx;
    Label(root, "TxtTitle", {{0.5f, 0.5f}, {0, 640}, {1000, 160}}, "LEVEL COMPLETE!", 100, kGold)
        ->wrap = false;

    // The next prize: its icon filling up as the wins come, the bar and its percentage.
    GameObject* panel = Widget("Panel", root, {{0.5f, 0.5f}, {0, 80}, {820, 740}});
    AddImage(panel, "art/ui/panel.svg")->preserveAspect = false;
    win->panel_ = panel;
    Label(panel, "TxtNextPrize", {{0.5f, 1}, {0, -90}, {700, 90}}, "NEXT PRIZE", 60, kInk);
    GameObject* prize = Widget("Prize", panel, {{0.5f, 0.5f}, {0, 40}, {320, 320}});
    win->iconRewardBg =
        AddImage(Stretched("IconRewardBg", prize), "", drift::Color{0.18f, 0.19f, 0.28f, 0.3f});
    drift::Image* front = AddImage(Stretched("IconReward", prize), "");
    front->type = drift::ImageType::Filled;
    front->fillMethod = drift::FillMethod::Vertical;
    win->iconReward = front;
    win->iconRewardBg->preserveAspect = front->preserveAspect = true;
    win->txtCoinReward =
        Label(prize, "TxtCoinReward", {{0.5f, 0}, {0, -20}, {320, 90}}, "", 64, kInk);
    GameObject* track = Widget("Bar", panel, {{0.5f, 0}, {0, 150}, {640, 76}});
    AddImage(track, "", drift::Color{0.18f, 0.19f, 0.28f, 0.25f});
    drift::Image* fill = AddImage(Stretched("Fill", track), "", drift::Color::Hex(0x3DD68C));
    fill->type = drift::ImageType::Filled;
    fill->preserveAspect = false;
    win->imgProcessReward = fill;
    win->txtProcessReward =
        Label(track, "TxtProcessReward", {{0.5f, 0.5f}, {0, 2}, {640, 76}}, "0%", 54, kWhite);

    // Three times the coins for a video, or the coins as they are. The coin sits at the video
    // button's right end and its caption between the video icon and the coin, so that the coin
    // never covers the last digit.
    drift::Text* bonus = nullptr;
    win->btnX3Coin =
        VideoButton(root, "BtnX3Coin", {{0.5f, 0.5f}, {0, -430}, {560, 0}}, "+300", 72, &bonus);
    win->txtCoinBonus = bonus;
    AddImage(Widget("IconCoin", &win->btnX3Coin->gameObject(), {{1, 0.5f}, {-80, 12}, {110, 110}}),
             "art/ui/coin.svg");
    if (auto* caption = bonus->GetComponent<drift::RectTransform>()) {
        const drift::Vec2 size = caption->sizeDelta;
        caption->SetAnchoredPosition({22, caption->anchoredPosition().y});
        caption->SetSize({246, size.y});
    }
    drift::Text* collect = nullptr;
    win->btnCollectGold = WideButton(root, "BtnCollectGold", {{0.5f, 0.5f}, {0, -650}, {500, 0}},
                                     "art/ui/button_primary.svg", "COLLECT 100", 58, &collect);
    win->txtCoin = collect;
    return win;
}
