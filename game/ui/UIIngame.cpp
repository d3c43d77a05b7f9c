/*
 * Drives the bar shown during a level: reset, hint and skip, with a board each for hint and skip
 * where the help is bought with coins or a video. A purchase passes Ready, closes the boards and
 * calls BuyHint or BuySkip with a HelpPayment saying how it was paid. Coins are settled within the
 * click, while a video pays out in a later callback, so the level is remembered in videoLevel_ and
 * compared then. Opening a board also brings up the coins of the top bar, and closing it hides
 * them.
 */
#include "game/ui/UIIngame.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "game/ads/MaxMediationController.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/Profile.h"
#include "game/enemies/HintFunction.h"
#include "game/ui/RewardedVideo.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWidgets.h"

#include <string>

namespace {

GameManager* Game() {
    return GameManager::Instance;
}

// On this one level help bought with coins is free: OpenBoard writes FREE on the button and
// PayWithCoins passes a price of 0.
bool IsFreeHelpLevel() {
    return Game() && Game()->CurrentLevel() == UIIngame::kFreeHelpLevel;
}

// The shipped table has a hint for every level; a level past its end offers none.
bool LevelHasHint() {
    // Needs both the level's hint function and a list of moves that is not empty. With no game
    // manager both pointers stay null and the answer is no.
    GameManager* gm = Game();
    LevelManager* level = gm ? gm->CurrentLevelManager() : nullptr;
    const auto* moves = gm ? HintFunction::MovesOfLevel(gm->CurrentLevel()) : nullptr;
    return level && level->hintFunction && moves && !moves->empty();
}

void PlayReset() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundResetLevel();
}

// Finds the label by the child name that MakeBoard gives it. A changed name there would give null
// here, and OpenBoard would then leave the price unwritten.
drift::Text* PriceText(drift::Button* pay) {
    drift::GameObject* label = pay ? pay->gameObject().FindChild("Price") : nullptr;
    return label ? label->GetComponent<drift::Text>() : nullptr;
}

} // namespace

// Replaces the plain hide of the base, which would leave the coins showing and the board's own
// object active. Closing through the bar puts all of them back.
void IngameBoards::OnClickBG() {
    if (bar) bar->CloseBoards();
}

void IngameBoards::OnBackPressed() {
    if (bar) bar->CloseBoards();
}

void UIIngame::Awake() {
    UICanvas::Awake();
    auto bind = [this](const drift::Ref<drift::Button>& button, void (UIIngame::*handler)()) {
        if (button) button->onClick.AddListener(this, handler);
    };
    bind(btnResetLevel, &UIIngame::OnClickBtnResetLevel);
    bind(btnHint, &UIIngame::OnClickBtnHint);
    bind(btnSkip, &UIIngame::OnClickBtnSkip);
    bind(btnBoardHintPayGold, &UIIngame::OnClickBtnBoardHintPayGold);
    bind(btnBoardHintWatchAds, &UIIngame::OnClickBtnBoardHintWatchAds);
    bind(btnBoardSkipPayGold, &UIIngame::OnClickBtnBoardSkipPayGold);
    bind(btnBoardSkipWatchAds, &UIIngame::OnClickBtnBoardSkipWatchAds);
}

void UIIngame::Show(bool isShown, bool isHideMain) {
    // Has to come before the base hides the bar: the open tests ask for activeInHierarchy, which
    // is false under an inactive parent. The isShow test keeps a repeated hide from touching coins
    // that another screen may be showing.
    if (!isShown && isShow) CloseBoards();
    UICanvas::Show(isShown, isHideMain);
    // Set again on each showing, because the answer depends on the current level.
    if (isShow && btnHint) btnHint->interactable = LevelHasHint();
}

// The gate for each action of the bar. True also proves that Game() is not null, which is why
// callers use it without a check right after.
bool UIIngame::Ready() const {
    GameManager* gm = Game();
    // While a level loads, its manager counts as absent, so no button acts on a level that is
    // being replaced.
    LevelManager* level = gm && !gm->IsLevelLoading ? gm->CurrentLevelManager() : nullptr;
    // A level already won or lost ends as it was decided.
    return isShow && level && level->Result == LevelResult::NotDecided;
}

// --- attention animation ---

void UIIngame::StartBaitAnim() {
    // A second start leaves the running wiggles as they are.
    if (baitPlaying_) return;
    baitPlaying_ = true;
    if (lightGameObject) lightGameObject->SetActive(true);
    float delay = 0;
    for (const auto& button : {btnHint, btnSkip}) {
        drift::GameObject* icon = button ? button->gameObject().FindChild("Icon") : nullptr;
        if (!icon) continue;
        drift::Transform& t = icon->transform();
        // The sequence is started on the icon and its turns on the transform, so both are cleared
        // before a new one begins.
        drift::Tweens::Kill(t, false);
        drift::Tweens::Kill(*icon, false);
        auto wiggle = drift::Tweens::Sequence(*icon);
        // One loop lasts delay + 0.55 + (1 - delay) = 1.55 seconds whatever the delay. With both
        // icons present, skip therefore stays 0.25 behind hint in each loop instead of drifting.
        wiggle.AppendInterval(delay)
            .Append(drift::Tweens::LocalRotate(t, {0, 0, 14}, 0.1f))
            .Append(drift::Tweens::LocalRotate(t, {0, 0, -14}, 0.2f))
            .Append(drift::Tweens::LocalRotate(t, {0, 0, 8}, 0.15f))
            .Append(drift::Tweens::LocalRotate(t, {0, 0, 0}, 0.1f))
            .AppendInterval(1.0f - delay)
            .SetLoops(-1)
            .SetUpdate(true);
        // Grows only after an icon that was found, so a skip icon on its own starts without delay.
        delay += 0.25f;
    }
}

void UIIngame::PauseBaitAnim() {
    baitPlaying_ = false;
    if (lightGameObject) lightGameObject->SetActive(false);
    for (const auto& button : {btnHint, btnSkip}) {
        drift::GameObject* icon = button ? button->gameObject().FindChild("Icon") : nullptr;
        if (!icon) continue;
        drift::Tweens::Kill(icon->transform(), false);
        drift::Tweens::Kill(*icon, false);
        // The wiggle may be stopped in the middle of a turn, so the icon is set upright by hand.
        icon->transform().SetLocalEulerAngles({0, 0, 0});
    }
}

// --- boards ---

bool UIIngame::IsHintBoardOpen() const {
    // Asks the hierarchy and not just the board's own flag, so a board under a hidden layer or bar
    // counts as closed and nothing can be bought from it.
    return boardHintWatchAds && boardHintWatchAds->activeInHierarchy();
}

bool UIIngame::IsSkipBoardOpen() const {
    return boardSkipLevel && boardSkipLevel->activeInHierarchy();
}

void UIIngame::ShowCoins(bool shown) {
    UiController* ui = UiController::Main();
    UiTop* top = ui ? ui->UiTop.get() : nullptr;
    if (!top || !top->coinGameObject) return;
    top->coinGameObject->SetActive(shown);
    // Hiding touches the coins only; the top bar itself stays as it is.
    if (!shown) return;
    top->coinGameObject->transform().SetAsLastSibling();
    top->Show(true, true);
}

void UIIngame::OpenBoard(drift::GameObject* board, drift::Button* pay, int price) {
    if (!Ready() || !board) return;
    if (boards) boards->Show(true, true);
    // At most one board stays active, so going from hint to skip needs no closing in between.
    if (boardHintWatchAds) boardHintWatchAds->SetActive(board == boardHintWatchAds.get());
    if (boardSkipLevel) boardSkipLevel->SetActive(board == boardSkipLevel.get());
    if (pay) {
        drift::Text* text = PriceText(pay);
        if (IsFreeHelpLevel()) {
            pay->interactable = true;
            if (text) text->SetText("FREE");
        } else {
            // Having exactly the price is enough: at a price of 50, say, 50 coins enable the
            // button and 49 do not.
            pay->interactable = Game()->Profile().GetGold() >= price;
            if (text) text->SetText(std::to_string(price));
        }
    }
    ShowCoins(true);
    UiSound::Button();
}

void UIIngame::CloseBoards() {
    // The coins go with a board; with none open they stay as the screen shown has them.
    if (!(boards && boards->IsShow()) && !IsHintBoardOpen() && !IsSkipBoardOpen()) return;
    // Calls Show directly, because OnBackPressed and OnClickBG of the layer lead back to this
    // method.
    if (boards && boards->IsShow()) boards->Show(false, true);
    if (boardHintWatchAds) boardHintWatchAds->SetActive(false);
    if (boardSkipLevel) boardSkipLevel->SetActive(false);
    ShowCoins(false);
}

void UIIngame::OnClickBtnHint() {
    OpenBoard(boardHintWatchAds.get(), btnBoardHintPayGold.get(), goldHint);
}

void UIIngame::OnClickBtnSkip() {
    OpenBoard(boardSkipLevel.get(), btnBoardSkipPayGold.get(), goldSkip);
}

// --- buying ---

void UIIngame::PayWithCoins(bool boardOpen, int price, const char* source,
                            bool (GameManager::*buy)(const HelpPayment&)) {
    // boardOpen was worked out by the caller before this call, so the CloseBoards below cannot
    // change it.
    if (!Ready() || !boardOpen) return;
    const bool free = IsFreeHelpLevel();
    // The balance is read again: the board may have been opened before coins were spent.
    if (!free && Game()->Profile().GetGold() < price) return;
    // The boards close whether or not the purchase goes through; a refused one ends at the next
    // line without the button sound.
    CloseBoards();
    // Calls BuyHint or BuySkip, whichever was passed. The price travels inside the payment; this
    // method takes no coins itself.
    if (!(Game()->*buy)(HelpPayment{"coin", free ? 0 : price, source})) return;
    UiSound::Button();
    // Reached only after a purchase that succeeded, so a refused one leaves the counter alone.
    if (free) Game()->level9Counter = 0;
}

void UIIngame::OnClickBtnBoardHintPayGold() {
    PayWithCoins(IsHintBoardOpen(), goldHint, "paid_gold_hint", &GameManager::BuyHint);
}

void UIIngame::OnClickBtnBoardSkipPayGold() {
    PayWithCoins(IsSkipBoardOpen(), goldSkip, "paid_gold_skip", &GameManager::BuySkip);
}

void UIIngame::AskVideo(const char* placement, void (UIIngame::*reward)(int)) {
    // A second tap while the first one's video comes is no new request (and no "No Video!").
    if (!Ready() || MaxMediationController::AnyFullScreenAdvertUp()) return;
    // Set before the request, so it is in place however soon the callback comes. Hint and skip
    // share this one field, and a new request overwrites it.
    videoLevel_ = Game()->CurrentLevel();
    // These two buttons make no sound of their own.
    AskRewardedVideo(drift::Callback<void(int)>(this, reward), placement, false);
}

void UIIngame::OnClickBtnBoardHintWatchAds() {
    if (IsHintBoardOpen()) AskVideo(kHintPlacement, &UIIngame::OnRewardHint);
}

void UIIngame::OnClickBtnBoardSkipWatchAds() {
    if (IsSkipBoardOpen()) AskVideo(kSkipPlacement, &UIIngame::OnRewardSkip);
}

bool UIIngame::RewardStillWanted(int amount) const {
    // A payout for a level that has been left (or a bar that has closed) buys nothing.
    if (amount > 0 && Ready() && Game()->CurrentLevel() == videoLevel_) return true;
    drift::Log::Info("In-game bar: a video paid out after its level was left; nothing given");
    return false;
}

void UIIngame::OnRewardHint(int amount) {
    if (!RewardStillWanted(amount)) return;
    CloseBoards();
    // The video was the payment, so the price is 0. The reward sound plays only when the hint was
    // really given.
    if (Game()->BuyHint(HelpPayment{"video", 0, ""})) UiSound::Reward();
}

void UIIngame::OnRewardSkip(int amount) {
    if (!RewardStillWanted(amount)) return;
    CloseBoards();
    if (Game()->BuySkip(HelpPayment{"video", 0, ""})) UiSound::Reward();
}

// --- reset ---

void UIIngame::OnClickBtnResetLevel() {
    // Also keeps a level that is loading or already decided from being reset.
    if (!Ready()) return;
    drift::Log::Info("In-game bar: reset level {}", Game()->CurrentLevel());
    CloseBoards();
    PlayReset();
    Game()->ResetLevel();
    UiSound::Button();
}

// --- layout ---

namespace {

using namespace UiWidgets;
using drift::GameObject;

constexpr float kRowY = UIIngame::kRowY;
constexpr drift::Vec2 kButtonSize{136, 138};

drift::Button* RoundButton(GameObject* parent, const std::string& name, drift::Vec2 anchor, float x,
                           const std::string& icon) {
    // x counts from the anchor: reset hangs on the top left corner {0, 1}, hint and skip on the
    // top right {1, 1}, so they keep to their sides on a screen of another width.
    drift::Button* button =
        MakeButton(parent, name, {anchor, {x, kRowY}, kButtonSize}, "art/ui/button_round.svg");
    AddImage(Widget("Icon", &button->gameObject(), {{0.5f, 0.5f}, {0, 8}, {88, 88}}), icon);
    return button;
}

// A wide action button of a board: an icon, then its text.
drift::Button* BoardButton(GameObject* board, const std::string& name, float y,
                           const std::string& background, const std::string& icon,
                           const std::string& textName, const std::string& text) {
    drift::Button* button = MakeButton(board, name, {{0.5f, 0}, {0, y}, {560, 136}}, background);
    // Lets the background fill the full 560 by 136 instead of keeping the proportions of its
    // picture.
    button->GetComponent<drift::Image>()->preserveAspect = false;
    AddImage(Widget("Icon", &button->gameObject(), {{0, 0.5f}, {90, 8}, {92, 92}}), icon);
    Label(&button->gameObject(), textName, {{0.5f, 0.5f}, {50, 8}, {380, 110}}, text, 60, kWhite);
    return button;
}

// Carries the pointers from MakeBoard to Build and owns none of them.
struct Board {
    GameObject* object;
    drift::Button* pay;
    drift::Button* video;
    drift::Button* close;
};

Board MakeBoard(GameObject* parent, const std::string& name, const std::string& title,
                const std::string& icon, const std::string& text, const std::string& payIcon) {
    GameObject* board = Widget(name, parent, {{0.5f, 0.5f}, {0, 60}, {760, 950}});
    AddImage(board, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    Label(board, "Title", {{0.5f, 1}, {0, -78}, {640, 110}}, title, 72, kWhite);
    AddImage(Widget("Picture", board, {{0.5f, 1}, {0, -300}, {220, 220}}), icon);
    Label(board, "Text", {{0.5f, 1}, {0, -500}, {640, 170}}, text, 46, kInk)->bold = false;
    Board out{board, nullptr, nullptr, nullptr};
    // Made with an empty price, which OpenBoard fills in on each opening. The two action buttons
    // are 136 high and 160 apart (250 and 90), which leaves a gap of 24.
    out.pay =
        BoardButton(board, "BtnPayGold", 250, "art/ui/button_primary.svg", payIcon, "Price", "");
    out.video = BoardButton(board, "BtnWatchAds", 90, "art/ui/button_video.svg", "art/ui/video.svg",
                            "Text", "WATCH");
    out.close = MakeButton(board, "BtnClose", {{1, 1}, {-10, -10}, {110, 110}, {0.5f, 0.5f}},
                           "art/ui/close.svg");
    // Both boards start inactive, and OpenBoard turns on the one asked for.
    board->SetActive(false);
    return out;
}

} // namespace

UIIngame* UIIngame::Build(drift::GameObject& canvas) {
    auto* bar = ScreenRoot<UIIngame>(canvas, "UIIngame");
    GameObject* root = &bar->gameObject();

    // The glow behind hint and skip while they call for attention.
    GameObject* light = Widget("Light", root, {{1, 1}, {(kHintX + kSkipX) / 2, kRowY}, {360, 220}});
    // The glow sits at the mean of kHintX and kSkipX, so it follows when either button is moved.
    AddImage(light, "art/ui/glow.svg")->preserveAspect = false;
    UiLoopMotion::Add(light, UiLoopMotion::Kind::Pulse, 0.08f, 1.0f);
    light->SetActive(false);
    bar->lightGameObject = light;

    bar->btnResetLevel = RoundButton(root, "BtnResetLevel", {0, 1}, kResetX, "art/ui/reset.svg");
    bar->btnHint = RoundButton(root, "BtnHint", {1, 1}, kHintX, "art/ui/hint.svg");
    bar->btnSkip = RoundButton(root, "BtnSkip", {1, 1}, kSkipX, "art/ui/skip.svg");

    // The boards, over a dim that cancels.
    GameObject* boardsObject = Stretched("Boards", root);
    auto* boards = boardsObject->AddComponent<IngameBoards>();
    drift::Button* cancel = drift::CreateDimmedBackground(*boardsObject, 0.6f, "BtnGetBack");
    // The layer's Awake binds this button, so it has to be set by the time the layer wakes.
    boards->btnBG = cancel;
    // The link goes both ways: the bar shows and hides the layer, and the layer sends its dim and
    // back press to the bar's CloseBoards.
    boards->bar = bar;
    bar->btnGetBack = cancel;
    bar->boards = boards;

    Board hint =
        MakeBoard(boardsObject, "BoardHint", "HINT", "art/ui/hint.svg",
                  "The level starts again with arrows that show you the way.", "art/ui/coin.svg");
    Board skip = MakeBoard(boardsObject, "BoardSkipLevel", "SKIP LEVEL", "art/ui/skip.svg",
                           "Go straight on to the next level.", "art/ui/coin.svg");
    bar->boardHintWatchAds = hint.object;
    bar->btnBoardHintPayGold = hint.pay;
    bar->btnBoardHintWatchAds = hint.video;
    bar->boardSkipLevel = skip.object;
    bar->btnBoardSkipPayGold = skip.pay;
    bar->btnBoardSkipWatchAds = skip.video;
    // The bar has no fields for these two buttons, so Awake cannot bind them and it is done here.
    for (drift::Button* close : {hint.close, skip.close})
        close->onClick.AddListener(bar, &UIIngame::CloseBoards);
    // Matches isShow, which starts false. Left active, the layer would cover the bar, and
    // Show(false) would return early without hiding it.
    boardsObject->SetActive(false);
    return bar;
}
