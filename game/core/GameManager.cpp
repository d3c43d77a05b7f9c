/*
 * Loads level scenes and moves the game's state machine along with them. Each load path calls
 * BeginLoad, settles dataLevel and calls FinishLoad; the outcome comes back through
 * OnLevelFinishedLoading or OnLevelFailedToLoad. A finished load settles any bought help and
 * enters LOBBY, StartCurrentLevel enters IN_GAME, and EndCurrentLevel enters END_GAME and advances
 * the record after a win. The state actions call back into the screen and sound helpers, which
 * tolerate a missing UI controller or sound manager.
 */
#include "game/core/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/CameraController.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/enemies/HintFunction.h"
#include "game/services/TavrelRemoteConfig.h"
#include "game/ui/UIIngame.h"
#include "game/ui/UISkinFreeTry.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

// Level 3 gives false whatever the remote setting says; level 4 follows the setting.
bool ShouldShowInterEndGame(int level, bool remoteShowInter) {
    return level > 3 && remoteShowInter;
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
    drift::Log::Info("{}", drift::Files::DataFolder().string());
    Instance = this;
    drift::Time::SetTargetFrameRate(60);
    // The machine starts without a current state, so GetCurrentState gives -1 until the first
    // level has loaded and the lobby is entered.
    gameStateController_ = std::make_unique<GameFSM>(*this);
    if (!playerDataManager) playerDataManager = drift::FindObjectOfType<PlayerDataManager>(true);
    if (!playerDataManager) playerDataManager = gameObject().AddComponent<PlayerDataManager>();
    // The profile takes a reference to the player data, so a PlayerDataManager must have been
    // found or added by now.
    profile_ = std::make_unique<::Profile>(*playerDataManager);
    UISkinFreeTry::GiveBackUndecidedTrial(*playerDataManager);
    hintTotalManager.LoadHintListFile();
    hintTotalManager.Init();
    dataLevel = playerDataManager->GetDataLevel();
    drift::Log::Info("GameManager Awake {}", dataLevel.displayLevel);
}

void GameManager::Start() {
    if (AdManager::Instance) AdManager::Instance->Init();
    PlayBGM();
    ProgressSaveLoad::Load();
    LoadBannerAds();
    if (startLevelAtOnce > 0)
        LoadLevelWithIndex(startLevelAtOnce);
    else
        LoadLevel();
    if (uiController) uiController->Init();
    if (mainCamera) mainCamera->Init();
}

void GameManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has since taken Instance in its
    // own Awake keeps it.
    if (Instance == this) Instance = nullptr;
}

void GameManager::Update() {
    if (startPlayPending_ && currentLevelManager) {
        // Cleared before play starts, so the automatic start happens once.
        startPlayPending_ = false;
        // Starting at once plays as a tap on play would: the lobby goes with it.
        if (uiController && uiController->UiMainLobby) uiController->UiMainLobby->Show(false);
        StartCurrentLevel();
    }
    // Between BeginLoad and the end of the load there is no level manager, so the machine keeps
    // its old state but none of that state's update actions run.
    if (currentLevelManager) gameStateController_->Update();
}

void GameManager::LateUpdate() {
    if (currentLevelManager) gameStateController_->LateUpdate();
}

void GameManager::FixedUpdate() {
    if (currentLevelManager) gameStateController_->FixedUpdate();
}

// --- loading ---

bool GameManager::LevelInBuild(int level) const {
    // Scene 0 is not a level. With 11 scenes in the build, levels 1 to 10 pass and 11 does not.
    return level >= 1 && level < drift::SceneManager::sceneCountInBuildSettings();
}

void GameManager::BeginLoad() {
    // While this is set, BuyHint and BuySkip refuse; OnLevelFinishedLoading clears it.
    IsLevelLoading = true;
    // An end decided in the level being replaced must not land on the next one.
    if (pendingEnd_) {
        StopRoutine(pendingEnd_);
        pendingEnd_ = 0;
    }
    auto& engine = drift::Engine::Get();
    if (levelLoad_ && !levelLoad_->isDone) {
        // A level asked for earlier is still on its way: scene requests complete in order, so
        // it is unloaded right after it is built and only the latest level stays.
        engine.UnloadSceneAsync(levelLoadIndex_);
    } else {
        // Only scenes with index 1 or higher are levels; others stay loaded across level changes.
        for (drift::Scene* scene : engine.LoadedScenes())
            if (scene->buildIndex() >= 1) engine.UnloadSceneAsync(scene->buildIndex());
    }
    currentLevelManager.reset();
}

// Loads whatever dataLevel.level holds, so callers must settle the record first.
void GameManager::FinishLoad() {
    StopSoundLoops();
    if (!LevelInBuild(dataLevel.level)) {
        // Only when the build has no level scene at all; the record was already reset.
        drift::Log::Error("There is no level scene to load");
        return;
    }
    // Remembered apart from the record, which may have moved on by the time BeginLoad has to
    // unload a level that is still loading.
    levelLoadIndex_ = dataLevel.level;
    levelLoad_ =
        drift::SceneManager::LoadSceneAsync(dataLevel.level, drift::LoadSceneMode::Additive);
    OpenLoading(true);
}

// Opens the recorded level. After a win the record has already advanced, so this is the next
// level; after a loss or reset it is the same one. Unlike the other two load methods it leaves
// resetAdsBaitCounter alone, so retries keep adding up.
void GameManager::LoadLevel() {
    BeginLoad();
    drift::Log::Info("datalevel is {}", dataLevel.ToString());
    drift::Log::Info("{}", dataLevel.level);
    // Past the last level play starts over: with levels 1 to 10, a record of 11 becomes 1 before
    // it is loaded.
    if (!LevelInBuild(dataLevel.level)) ResetDataLevelToFirst();
    FinishLoad();
}

void GameManager::LoadLevelWithIndex(int index) {
    BeginLoad();
    drift::Log::Info("{}", index);
    // The selector only offers level scenes. Anything else (a --level given by mistake) opens
    // the recorded level, or level 1, and stores nothing: it never changes stored progress.
    if (!LevelInBuild(index)) {
        // The scene count includes scene 0, so the highest level is one less than the count.
        drift::Log::Warn("Level {} is not a level of this build (1 to {}); opening the recorded "
                         "level",
                         index, drift::SceneManager::sceneCountInBuildSettings() - 1);
        if (!LevelInBuild(dataLevel.level)) {
            dataLevel.level = 1;
            dataLevel.displayLevel = 1;
        }
        resetAdsBaitCounter = 0;
        FinishLoad();
        return;
    }
    // A fresh record, so fields not set here, such as isKeyCollected, take their defaults.
    DataLevel record;
    record.level = index;
    record.displayLevel = index;
    dataLevel = record;
    playerDataManager->SetDataLevel(dataLevel);
    resetAdsBaitCounter = 0;
    FinishLoad();
}

// Serves a bought skip and a level that failed to load. A normal win does not come through here,
// since EndCurrentLevel advances the record itself and going through both would skip a level.
void GameManager::LoadNextLevel() {
    BeginLoad();
    AdvanceDataLevel();
    if (!LevelInBuild(dataLevel.level)) ResetDataLevelToFirst();
    resetAdsBaitCounter = 0;
    FinishLoad();
}

void GameManager::AdvanceDataLevel() {
    dataLevel.level += 1;
    dataLevel.displayLevel += 1;
    dataLevel.isKeyCollected = false; // the next level's key is still to be found
    // The maximum only rises: moving on from level 4 with a maximum of 4 makes it 5, while moving
    // on from level 2 with a maximum of 9 leaves 9.
    if (dataLevel.maxLevelReached < dataLevel.level) dataLevel.maxLevelReached = dataLevel.level;
    playerDataManager->SetDataLevel(dataLevel);
}

// Puts back only the two level numbers; maxLevelReached and the key flag keep their values.
void GameManager::ResetDataLevelToFirst() {
    dataLevel.level = 1;
    dataLevel.displayLevel = 1;
    playerDataManager->SetDataLevel(dataLevel);
}

void GameManager::OnLevelFinishedLoading(LevelManager* levelManager) {
    // A null manager has no scene, so it passes the check below and the lobby still opens, without
    // a level to update.
    const drift::Scene* scene = levelManager ? levelManager->gameObject().scene() : nullptr;
    // If level 3 was asked for and then level 5, the arrival of 3 stops here: the loading screen
    // stays up and bought help waits for 5.
    if (scene && scene->buildIndex() != dataLevel.level) {
        // A level replaced by a later request before it finished loading; it is unloaded next.
        drift::Log::Info("Level {} was replaced while loading", scene->buildIndex());
        return;
    }
    failedLoadsInARow_ = 0;
    currentLevelManager = levelManager;
    // Bought help is settled before the lobby is entered, so the coins are already taken when the
    // lobby's bars appear.
    if (levelManager) SettleHelp(*levelManager);
    gameStateController_->ChangeState(GameState::LOBBY);
    OpenLoading(false);
    IsLevelLoading = false;
    ShowLobbyScreen();
    // Play starts on the next frame, once the level manager has finished its own set-up.
    if (startLevelAtOnce > 0) {
        // Cleared so that only the first level loaded starts by itself; later ones wait in the
        // lobby.
        startLevelAtOnce = 0;
        startPlayPending_ = true;
    }
}

void GameManager::OnLevelFailedToLoad(int buildIndex) {
    if (buildIndex != dataLevel.level) return; // replaced by a later request already
    // A hint was to come with this very level: nothing is charged for it. A skip has still
    // moved the player on, to whichever level loads next.
    if (pendingHelp_ && pendingHelp_->kind == HelpBought::Kind::Hint) {
        drift::Log::Warn("The level of the hint bought did not load; nothing is charged");
        pendingHelp_.reset();
        // Both marks of the hint go together; otherwise the level loaded in its place would still
        // be asked to come with a hint.
        isNextLoadWillBeWithHint = false;
    }
    ++failedLoadsInARow_;
    const int levels = drift::SceneManager::sceneCountInBuildSettings() - 1;
    // LoadNextLevel wraps round to level 1, so without this limit a build with no loadable level
    // would go on trying forever. With 10 levels, the tenth failure in a row stops it; one success
    // sets the count back to 0.
    if (failedLoadsInARow_ >= levels) {
        drift::Log::Error("No level of the build could be loaded");
        return;
    }
    drift::Log::Error("Level {} could not be built; going on with the next level", buildIndex);
    LoadNextLevel();
}

// --- play ---

void GameManager::StartCurrentLevel() {
    // Raised before the state changes, so subscribers hear of the start before the in-game bars
    // open.
    if (GameEvents* events = GameEvents::Current())
        events->levelStarted.Raise({dataLevel.level, dataLevel.displayLevel});
    gameStateController_->ChangeState(GameState::IN_GAME);
    if (LevelManager* levelManager = CurrentLevelManager()) levelManager->SetSwipeInputActive(true);
}

void GameManager::DelayedEndgame(LevelResult result) {
    // The routine's handle is kept so that BeginLoad can stop it if another level is asked for
    // during the delay.
    pendingEnd_ = StartRoutine(EndGameAfterDelay(result));
}

drift::Routine GameManager::EndGameAfterDelay(LevelResult result) {
    co_await drift::Wait(kEndGameDelay);
    // Cleared before the level ends: BeginLoad stops the routine held here, and a load begun while
    // ending the level would otherwise stop the very routine that is running.
    pendingEnd_ = 0;
    EndCurrentLevel(result);
}

// The result given here only decides whether the record advances; the screens follow the level
// manager's Result, so the two must agree. The state changes first because its actions report the
// level just played: a win on level 7 is reported as 7, and then the record becomes 8.
void GameManager::EndCurrentLevel(LevelResult result) {
    gameStateController_->ChangeState(GameState::END_GAME);
    if (result == LevelResult::Win) AdvanceDataLevel();
}

// The level is revived before the machine enters REVIVE, whose action restarts its countdown and
// turns the joystick on.
void GameManager::Revive() {
    if (LevelManager* levelManager = CurrentLevelManager()) levelManager->Revive();
    gameStateController_->ChangeState(GameState::REVIVE);
    PlaySoundRevive();
}

void GameManager::Pause() {
    drift::Time::SetTimeScale(0);
    EnableJoystick(false);
}

void GameManager::Resume() {
    drift::Time::SetTimeScale(1);
    // The joystick returns only in the states where the player moves. In the lobby, at the end of
    // a level or before the first state (-1), it stays as Pause left it.
    const int state = gameStateController_->GetCurrentState();
    if (state == static_cast<int>(GameState::IN_GAME) ||
        state == static_cast<int>(GameState::REVIVE))
        EnableJoystick(true);
}

void GameManager::EnableJoystick(bool enabled) {
    if (movementJoystick) movementJoystick->SetActive(enabled);
}

// --- adverts: forwarded to the advert facade and the remote configuration ---

void GameManager::LoadBannerAds() {
    if (AdManager::Instance) AdManager::Instance->ShowBanner(1);
}

void GameManager::ShowInterAds(const std::string& placement) {
    drift::Log::Info("Interstitial requested for {}", placement);
    if (AdManager::Instance) AdManager::Instance->ShowInterstitial(placement, 1);
}

void GameManager::ShowInterAdsEndGame(const std::string& placement) {
    if (dataLevel.level <= 3) {
        drift::Log::Info("Endgamme < dataLevel 4");
        return;
    }
    // Levels up to 3 have already returned, so only the remote setting decides here.
    if (!ShouldShowInterEndGame(
            dataLevel.level, TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false))) {
        drift::Log::Info("config_show_ads_inter false");
        return;
    }
    ShowInterAds(placement);
}

bool GameManager::CheckLoseRetryInter() {
    // The count must go past the threshold; a count equal to it does nothing yet. Losses and
    // resets both raise it.
    if (loseRetryInterCounter <= kLoseRetryInterThreshold) return false;
    ShowInterAdsEndGame("end_game_lose");
    loseRetryInterCounter = 0;
    // True says the count was passed and cleared, not that an advert appeared: ShowInterAdsEndGame
    // may still decline for an early level or because of the remote setting.
    return true;
}

void GameManager::ResetLevel() {
    // Both counters rise before the advert check below, so this reset counts towards it.
    ++resetAdsBaitCounter;
    ++loseRetryInterCounter;
    if (GameEvents* events = GameEvents::Current())
        events->levelReset.Raise({dataLevel.level, dataLevel.displayLevel});
    CheckLoseRetryInter();
    LoadLevel();
}

// --- hints and skips ---

bool GameManager::BuyHint(const HelpPayment& payment) {
    if (IsLevelLoading || !currentLevelManager) return false;
    drift::Log::Info("Hint bought for level {} ({})", dataLevel.level, payment.paidWith);
    pendingHelp_ = PendingHelp{HelpBought::Kind::Hint, dataLevel.level, payment};
    // Set before LoadLevel so that the level being loaded can already see it.
    isNextLoadWillBeWithHint = true;
    LoadLevel();
    return true;
}

bool GameManager::BuySkip(const HelpPayment& payment) {
    if (IsLevelLoading || !currentLevelManager) return false;
    drift::Log::Info("Skip bought for level {} ({})", dataLevel.level, payment.paidWith);
    // The level is stored before LoadNextLevel advances the record: a skip bought on level 7 is
    // reported for 7 although level 8 is the one loading.
    pendingHelp_ = PendingHelp{HelpBought::Kind::Skip, dataLevel.level, payment};
    LoadNextLevel();
    return true;
}

void GameManager::SettleHelp(LevelManager& levelManager) {
    if (!pendingHelp_) return;
    const PendingHelp help = std::move(*pendingHelp_);
    // Emptied before any of the returns below, so one purchase is settled at most once, whatever
    // the outcome.
    pendingHelp_.reset();
    if (help.kind == HelpBought::Kind::Hint) {
        const HintFunction* hint = levelManager.hintFunction.get();
        // A hint counts as delivered only when its object exists, is active and has directions
        // queued.
        if (!hint || !hint->gameObject().activeSelf() || hint->directionQueue.empty()) {
            drift::Log::Warn("Level {} loaded without its hint; nothing is charged", help.level);
            return;
        }
    }
    const int price = help.payment.price;
    // A price of 0 takes no coins but still raises helpBought.
    if (price > 0) {
        // The balance may have changed while the level loaded, so it is read again: 80 coins
        // against a price of 100 takes nothing and raises no event.
        if (profile_->GetGold() < price) {
            drift::Log::Warn("Not enough coins left for the {} of level {}", help.payment.source,
                             help.level);
            return;
        }
        profile_->AddGold(-price, help.payment.source);
    }
    if (GameEvents* events = GameEvents::Current())
        events->helpBought.Raise({help.kind, help.level, help.payment.paidWith});
}

// --- screens and sound ---

namespace {

void ShowCanvas(const drift::Ref<UICanvas>& canvas, bool shown) {
    if (canvas) canvas->Show(shown, true);
}

void SetCoinDisplay(UiController& ui, bool active) {
    if (ui.UiTop && ui.UiTop->coinGameObject) ui.UiTop->coinGameObject->SetActive(active);
}

// The lobby has its own settings button; in play the top bar's stands in for it.
void SetTopBarSettings(UiController& ui, bool active) {
    if (ui.UiTop && ui.UiTop->btnSetting) ui.UiTop->btnSetting->gameObject().SetActive(active);
}

void HideBars(UiController& ui) {
    if (ui.UiTop) ui.UiTop->Show(false, true);
    ShowCanvas(ui.UIIngame, false);
}

} // namespace

// Called on entry to LOBBY, before the loading screen closes; ShowLobbyScreen follows once it has
// closed.
void GameManager::ShowLobbyBars() {
    if (!uiController) return;
    if (uiController->UiTop) uiController->UiTop->Show(true, true);
    SetCoinDisplay(*uiController, true);
    SetTopBarSettings(*uiController, false);
    ShowCanvas(uiController->UIIngame, false);
}

void GameManager::ShowLobbyScreen() {
    if (!uiController) return;
    if (uiController->UiMainLobby) uiController->UiMainLobby->Show(true, true);
    if (uiController->UiTop) uiController->UiTop->UpdateUILevel();
}

void GameManager::ShowLobbyPlayArea() {
    if (uiController && uiController->UiMainLobby && uiController->UiMainLobby->btnHide)
        uiController->UiMainLobby->btnHide->gameObject().SetActive(true);
}

void GameManager::ShowInGameBars(bool baitAnimation) {
    if (!uiController) return;
    SetCoinDisplay(*uiController, false);
    SetTopBarSettings(*uiController, true);
    // The bar is opened before its bait animation is started or paused.
    uiController->OpenUIIngame();
    drift::Log::Info("Level {} in play with the in-game bar", dataLevel.level);
    if (UIIngame* bar = uiController->UIIngame.get()) {
        if (baitAnimation)
            bar->StartBaitAnim();
        else
            bar->PauseBaitAnim();
    }
}

void GameManager::OpenChestKey(const RewardEndGame& reward) {
    drift::Log::Info("Chest of keys with reward {} {}", drift::EnumName(reward.Type), reward.Id);
    if (uiController) uiController->OpenPopupChestKey(reward);
}

void GameManager::ShowLoseScreen() {
    if (!uiController) return;
    HideBars(*uiController);
    uiController->OpenUiLose();
}

// Returns true when the skin trial's panel stands in for the win screen. Without a UI controller
// it returns false, so the caller counts the win as one without a trial.
bool GameManager::ShowWinScreen(int gold) {
    if (uiController) {
        HideBars(*uiController);
        // Opened with its coins even when the panel below hides it at once: ShowWinScreenAgain
        // only shows it again and passes no amount.
        uiController->OpenUiWin(gold);
    }
    UISkinFreeTry* trial = uiController ? uiController->UISkinFreeTry.get() : nullptr;
    if (trial && trial->isAcceptedTheReward) {
        // The keep-it panel decides first, in the win screen's place; it brings it back.
        if (uiController->UiWin) uiController->UiWin->Show(false, true);
        trial->SetWatchToGetUIActive();
        return true;
    }
    return false;
}

void GameManager::ShowWinScreenAgain() {
    if (uiController && uiController->UiWin)
        uiController->UiWin->Show(true, true);
    else
        LoadLevel(); // no win screen to go back to: on to the next level
}

void GameManager::OpenLoading(bool isLoading) {
    if (uiController) uiController->OpenLoading(isLoading);
}

void GameManager::PlayBGM() {
    if (auto* sound = SoundManager::Instance()) sound->PlayBGM();
}

void GameManager::StopBGM() {
    if (auto* sound = SoundManager::Instance()) sound->StopSound(GameSound::BGM);
}

// Run by FinishLoad, so loops started in the level being replaced do not sound on under the
// loading screen.
void GameManager::StopSoundLoops() {
    if (auto* sound = SoundManager::Instance()) {
        sound->StopSoundBoxDrag();
        sound->StopSoundEnemyMove();
        sound->StopFootStep();
    }
}

void GameManager::StopLoopsAndVibrateForEnd() {
    if (auto* sound = SoundManager::Instance()) {
        sound->StopFootStep();
        sound->StopSoundEnemyMove();
        sound->PlayViberateEndGame();
    }
}

void GameManager::PlaySoundRevive() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundRevive();
}
void GameManager::OfferFreeSkin() {
    UISkinFreeTry* trial = uiController ? uiController->UISkinFreeTry.get() : nullptr;
    if (!trial) {
        drift::Log::Warn("The free skin trial is not in this scene: no look is offered");
        return;
    }
    // The look is picked before anything is shown, so a player who owns them all sees no empty
    // offer.
    if (!trial->RandomSkinNext()) {
        drift::Log::Info("Every look is owned: no free skin to offer");
        return;
    }
    if (trial->freeTryUI) trial->freeTryUI->SetActive(true);
    // The controller needs no check here, because the trial was reached through it.
    uiController->OpenUISkinFreeTry();
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundReward();
}
