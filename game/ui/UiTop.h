#pragma once
// The top bar over every screen of the main scene: the coins, a key strip that slides into view
// when a key arrives, the level label and the button of the level selector.
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Types.h"
#include "game/ui/UICanvas.h"

#include <cstdint>
#include <vector>

class LevelPagesSelectorGroup;
class PlayerDataManager;

class UiTop : public UICanvas {
public:
    // Lays the top bar out under its canvas, inactive until the game shows it.
    static UiTop* Build(drift::GameObject& canvas);

    drift::Ref<drift::Text> txtGold;
    drift::Ref<drift::Button> btnSetting;
    drift::Ref<drift::GameObject> transCoin;
    std::vector<drift::Ref<drift::Image>> listImgKeys;
    drift::Ref<drift::RectTransform> objKey;
    drift::Ref<drift::Text> textLevel;
    drift::Ref<drift::Button> btnSelectLevel;
    drift::Ref<drift::GameObject> levelSelector;
    drift::Ref<LevelPagesSelectorGroup> levelSelectorGroups; // the selector's page controller
    drift::Ref<drift::GameObject> coinGameObject;

    static constexpr float kCoinCountSeconds = 0.3f;
    static constexpr float kKeyStripShown = -50;
    static constexpr float kKeyStripHidden = 135;

    void Awake() override;
    void OnDestroy() override;

    void UpdateUILevel();
    void DisableUILevel();
    void CloseLevelSelector();

    void SetTextCoin(int coin);
    void UpdateLayoutKey(bool isAni);
    void PlayAnimationScale();

    // A key collected on the board flies from that point of the reference canvas into the key
    // strip as it slides into view; its slot fills when it lands.
    void FlyKeyFrom(drift::Vec2 canvasPoint);
    // Coins fly from that point into the coin counter while it counts up.
    void FlyCoinsFrom(drift::Vec2 canvasPoint);
    static constexpr float kKeyFlightSeconds = 0.9f;
    static constexpr float kCoinFlightSeconds = 0.45f;
    static constexpr int kFlyingCoins = 6;

    void OnClickBtnSetting();
    void OnClickBtnSelectLevel();

    int TmpCoin() const { return tmpCoin; }

private:
    void OnActionUITop(TypeItem type);
    drift::GameObject* LevelFrame() const;

    drift::Tween tweenCoin;
    int tmpCoin = 0;
    int countFrom_ = 0;
    int countTo_ = 0;
    float countValue_ = 0;
    drift::Ref<PlayerDataManager> subscribedTo_;
    std::uint64_t actionToken_ = 0;
};
