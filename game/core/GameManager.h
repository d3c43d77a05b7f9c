#pragma once
// The one long-lived object of the main scene: owns the state machine and the wallet, holds the
// level record, loads level scenes one at a time beside the main scene, ends levels and decides
// the next one. Reached from anywhere as GameManager::Instance.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/GameEvents.h"
#include "game/core/GameFSM.h"
#include "game/core/Types.h"
#include "game/data/DataLevel.h"
#include "game/enemies/HintTotalManager.h"

#include <memory>
#include <optional>
#include <string>

namespace drift {
struct AsyncOperation;
}

class CameraController;
struct DataTextureSkin;
class LevelManager;
class PlayerDataManager;
class Profile;
class UiController;

// The interstitial between levels: never up to level 3, and only when remote configuration
// allows it.
bool ShouldShowInterEndGame(int level, bool remoteShowInter);
// How long a decided level waits before its end screen.
constexpr float kEndGameDelay = 0.5f;
// Wins without an accepted trial before the next level offers a free skin.
constexpr int kFreeSkinEveryWins = 5;
// Losses and in-game resets after which the retry asks for an interstitial.
constexpr int kLoseRetryInterThreshold = 5;
constexpr int kAdsBaitThreshold = 4;

// How a hint or a skip is paid: "coin" (the price in coins, under the wallet's source name) or
// "video" (nothing to charge).
struct HelpPayment {
    std::string paidWith;
    int price = 0;
    std::string source;
};

class GameManager : public drift::Behaviour {
public:
    static inline GameManager* Instance = nullptr;

    // Main scene references.
    drift::Ref<UiController> uiController;
    drift::Ref<CameraController> mainCamera;
    drift::Ref<PlayerDataManager> playerDataManager;
    // Read by the character's skin display.
    const DataTextureSkin* dataTextureSkin = nullptr;
    // The hint catalogue, read when the manager is created.
    HintTotalManager hintTotalManager;

    drift::Ref<LevelManager> currentLevelManager;
    bool IsLevelLoading = false;
    DataLevel dataLevel;
    bool isNextLoadWillBeWithHint = false;
    // Set before the first frame to open this level and start playing it at once (--level N).
    int startLevelAtOnce = 0;

    int freeSkinChangeCounter = 0;
    int resetAdsBaitCounter = 0;
    int loseRetryInterCounter = 0;
    int level9Counter = 0;

    UiController* GetUiController() const { return uiController.get(); }
    CameraController* MainCamera() const { return mainCamera.get(); }
    PlayerDataManager* GetPlayerDataManager() const { return playerDataManager.get(); }
    LevelManager* CurrentLevelManager() const { return currentLevelManager.get(); }
    int CurrentLevel() const { return dataLevel.level; }
    GameFSM& GameStateController() { return *gameStateController_; }
    ::Profile& Profile() { return *profile_; }

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void LoadLevel();
    void LoadLevelWithIndex(int index);
    void LoadNextLevel();
    void OnLevelFinishedLoading(LevelManager* levelManager);
    // A level scene whose file could not be built reports here instead; the game goes on
    // with the next level.
    void OnLevelFailedToLoad(int buildIndex);

    void StartCurrentLevel();
    void EndCurrentLevel(LevelResult result);
    void DelayedEndgame(LevelResult result);
    void Revive();
    void Pause();
    void Resume();

    void LoadBannerAds();
    void ShowInterAds(const std::string& placement);
    void ShowInterAdsEndGame(const std::string& placement);

    // The lose screen's retry and the in-game reset: past five losses and resets in a row the
    // interstitial between levels is asked for and the count starts again. True when it asked.
    bool CheckLoseRetryInter();
    // The in-game reset: one more failure in this level (which may ask for the failure
    // interstitial), reported as a reset, then the level reloads. The bar plays its sounds.
    void ResetLevel();

    // A hint: the level reloads with its hint on. A skip: the next level loads. Either is paid
    // (and reported) only once the level it brings has loaded, a hint only when that level
    // really has its hint on; a load that fails charges nothing. False, buying nothing, while
    // a level is loading.
    bool BuyHint(const HelpPayment& payment);
    bool BuySkip(const HelpPayment& payment);

    // The record moves on one level; the first level again after a reset.
    void AdvanceDataLevel();
    void ResetDataLevelToFirst();

    // The on-screen joystick control "Movement" of the main scene.
    drift::Ref<drift::GameObject> movementJoystick;
    void EnableJoystick(bool enabled);

    // What the states show and play, kept here beside the references they go through.
    void ShowLobbyBars();
    void ShowLobbyScreen();
    // The lobby's play area, the tap that starts a level.
    void ShowLobbyPlayArea();
    void ShowInGameBars(bool baitAnimation);
    void OpenChestKey(const RewardEndGame& reward);
    void ShowLoseScreen();
    // False unless the free skin trial was accepted (the trial then takes the win screen's place).
    bool ShowWinScreen(int gold);
    // The win screen back as it was opened, after the trial's keep-it panel has decided; without
    // a win screen in the build the game goes on to the next level.
    void ShowWinScreenAgain();
    void OpenLoading(bool isLoading);
    void PlayBGM();
    void StopBGM();
    void StopSoundLoops();
    void StopLoopsAndVibrateForEnd();
    void PlaySoundRevive();
    // The level scene's free skin offer: the trial screen with a look to try, and the reward sound.
    void OfferFreeSkin();

private:
    drift::Routine EndGameAfterDelay(LevelResult result);
    void BeginLoad();
    void FinishLoad();
    bool LevelInBuild(int level) const;
    // Charges and reports the hint or skip waiting for the level that has just loaded.
    void SettleHelp(LevelManager& levelManager);

    struct PendingHelp {
        HelpBought::Kind kind = HelpBought::Kind::Hint;
        int level = 0; // the level it was bought in
        HelpPayment payment;
    };
    std::optional<PendingHelp> pendingHelp_;

    std::unique_ptr<GameFSM> gameStateController_;
    std::unique_ptr<::Profile> profile_;
    int failedLoadsInARow_ = 0;
    RoutineId pendingEnd_ = 0;
    bool startPlayPending_ = false;
    // The level scene last asked for, while it is still being built.
    std::shared_ptr<drift::AsyncOperation> levelLoad_;
    int levelLoadIndex_ = 0;
};
