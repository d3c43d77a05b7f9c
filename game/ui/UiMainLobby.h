#pragma once
// The lobby: shown while a level is loaded but not started. A full-screen play area starts the
// level; buttons open the lucky wheel, the character shop, the settings and a free gift paid by
// a rewarded video, and the more-games panel; a strip of three slots shows the keys held.
#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Types.h"
#include "game/ui/UICanvas.h"

#include <optional>
#include <vector>

class PlayerDataManager;
struct DataShopSkin;

class UiMainLobby : public UICanvas {
public:
    // Lays the lobby out under the screens' canvas, inactive until the game shows it.
    static UiMainLobby* Build(drift::GameObject& canvas);

    drift::Ref<drift::Button> btnHide; // the play area
    drift::Ref<drift::Button> btnLuckySpin;
    drift::Ref<drift::Button> btnSkin;
    drift::Ref<drift::Button> btnSetting;
    drift::Ref<drift::Button> btnGift;
    drift::Ref<drift::Button> btnMoreGames;
    drift::Ref<drift::GameObject> AnimationLeft;
    drift::Ref<drift::GameObject> AnimationRight;
    std::vector<drift::Ref<drift::Image>> listImgKeys;
    // The level's note, on a card above the call to play; hidden for a level without one.
    drift::Ref<drift::GameObject> objNote;
    drift::Ref<drift::Text> txtNote;
    // Only for the very first gift ever, which is an item when one is free.
    bool isFistOpen = false;

    static constexpr const char* kGiftPlacement = "video_reward_gift_box";
    static constexpr int kGiftItemChanceFrom = 80; // a draw in [0, 100) at or above this: an item
    static constexpr int kGiftCoinsMin = 200;
    static constexpr int kGiftCoinsEnd = 1000; // exclusive

    drift::Button* BtnPlay() const { return btnHide.get(); }

    void Awake() override;
    // Brings the gift button back once the next gift can be claimed.
    void Update() override;
    void Show(bool isShown, bool isHideMain = true) override;
    void Init();
    void SetLayoutKey();
    void SetLayoutNote();
    void ActiveMainLobby() { Show(true); }
    void ShowAniHide() { Show(false); }
    // Developer shortcut: no control of the lobby calls it.
    void Hack();

    void OnClickBtnPlay();
    void OnClickBtnLuckySpin();
    void OnClickBtnSkin();
    void OnClickBtnSetting();
    void OnClickBtnGift();
    void OnClickBtnMoreGames();

    // The advert facade calls it when the gift video has paid out; the amount is ignored.
    void OnRewardGift(int amount);

    // Shows the gift button exactly when a gift can be claimed now.
    void RefreshGift();

private:
    // From the tap until the video pays out or fails: further taps are ignored.
    bool giftPending_ = false;
    // When the hidden gift button comes back.
    std::optional<drift::WallClock::time_point> giftDue_;
};

// The gift's item for a roll in [0, 100): from kGiftItemChanceFrom on, a skin (else a hat) the
// player does not own and that is not kept for the lucky wheel, drawn uniformly; none means the
// gift pays coins.
std::optional<RewardEndGame> DrawGiftItem(PlayerDataManager& data, const DataShopSkin& shop,
                                          int roll);

// Fills a three-slot key strip: the first min(keys, 3) slots full, the rest empty.
void FillKeyStrip(const std::vector<drift::Ref<drift::Image>>& slots, int keys);
