#pragma once
// Music, sound effects and vibration under the player's settings. Music plays on one looping
// source with 1 s fades; one-shots share the effects source; footsteps, a dragged box and
// moving enemies loop on sources of their own, each started at most once until stopped.
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundData.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

#include <functional>
#include <string>
#include <variant>

enum class GameSound { BGM = 0, BGM_BONUS = 1, BGM_BONUS_2 = 2, Footstep = 3, Spin = 4, Lobby = 5 };
enum class Other { MineExplode = 0, FireExtinguished = 1, ObjectExploded = 2 };
enum class BreakableObjectSound { Metal = 0, Wood = 1, Rock = 2 };
enum class TypeSoundIngame { NONE = 0, PICK_COIN = 1, COLLECT_SPEED = 2 };
// Weapons have no sounds of their own; stopping one stops the effects source.
enum class WeaponType { NONE = 0 };

constexpr auto EnumNamesOf(GameSound) {
    return drift::EnumNameTable<GameSound>({{GameSound::BGM, "BGM"},
                                            {GameSound::BGM_BONUS, "BGM_BONUS"},
                                            {GameSound::BGM_BONUS_2, "BGM_BONUS_2"},
                                            {GameSound::Footstep, "Footstep"},
                                            {GameSound::Spin, "Spin"},
                                            {GameSound::Lobby, "Lobby"}});
}
constexpr auto EnumNamesOf(Other) {
    return drift::EnumNameTable<Other>({{Other::MineExplode, "MineExplode"},
                                        {Other::FireExtinguished, "FireExtinguished"},
                                        {Other::ObjectExploded, "ObjectExploded"}});
}
constexpr auto EnumNamesOf(BreakableObjectSound) {
    return drift::EnumNameTable<BreakableObjectSound>({{BreakableObjectSound::Metal, "Metal"},
                                                       {BreakableObjectSound::Wood, "Wood"},
                                                       {BreakableObjectSound::Rock, "Rock"}});
}
constexpr auto EnumNamesOf(TypeSoundIngame) {
    return drift::EnumNameTable<TypeSoundIngame>(
        {{TypeSoundIngame::NONE, "NONE"},
         {TypeSoundIngame::PICK_COIN, "PICK_COIN"},
         {TypeSoundIngame::COLLECT_SPEED, "COLLECT_SPEED"}});
}
constexpr auto EnumNamesOf(WeaponType) {
    return drift::EnumNameTable<WeaponType>({{WeaponType::NONE, "NONE"}});
}

// Any of the values PlayFxSound and StopSound are given.
using SoundValue =
    std::variant<GameSound, LevelResult, Other, TypeSoundIngame, BreakableObjectSound, WeaponType>;
std::string SoundValueName(const SoundValue& value);

class SoundManager : public Singleton<SoundManager> {
public:
    static inline const SingletonAttribute singletonAttribute{"SoundManager", true};

    SoundData soundData;
    drift::Ref<drift::AudioSource> bgMusic, fxSound, fxSoundFootStep, fxSoundBoxDrag,
        fxSoundEnemiesMoving;

    float bgVol = 0;
    bool isPlayFootStep = false;
    bool isPlayBoxDrag = false;
    bool isPlayEnemyMove = false;
    bool isViberate = false;

    // The sources as children of `root` (music, effects, and the three loops with their
    // clips) and the clips: what the "SoundManager" template builds. The template is
    // registered at program start; RegisterTemplate puts it back after Templates::Clear.
    static SoundManager& BuildInto(drift::GameObject& root);
    static void RegisterTemplate();

    // Settings.
    void SettingFxSound(bool isOn);
    void SettingMusic(bool isOn);
    void SettingViberation(bool isOn);

    // Music.
    void PlayBGM();
    void PlaySoundWin();
    void PlaySoundLose();

    // Loops.
    void PlayFootStep();
    void StopFootStep();
    void PlaySoundBoxDrag();
    void StopSoundBoxDrag();
    void PlaySoundEnemyMove();
    void StopSoundEnemyMove();

    // One-shots.
    void PlaySoundGoVent();
    void PlaySoundGoBlackHole();
    void PlaySoundGateOpen();
    void PlaySoundGateEnter();
    void PlaySoundBDGateOpen();
    void PlaySoundBDGateClose();
    void PlaySoundRoadBlocker();
    void PlaySoundEscalator();
    void PlaySoundSpikes();
    void PlaySoundHitCutObject();
    void PlaySoundPlayerDie();
    void PlaySoundRobotExplode();
    void PlaySoundRobotShot();
    void PlaySoundRobotShotHitWall();
    void PlaySoundClickButton();
    void PlaySoundButton();
    void PlaySoundResetLevel();
    void PlaySoundCoinGold();
    void PlaySoundReceiveCoin();
    void PlaySoundReward();
    void PlaySoundReceiveReward();
    void PlaySoundRevive();
    void PlaySoundSpin();
    void PlaySoundOverTime();
    void PlaySoundCollectible(TypeSoundIngame type);
    void StopFxSound();

    // By enum value. A value these do not handle throws std::invalid_argument
    // "<value> is not supported".
    void PlayFxSound(const SoundValue& value);
    void StopSound(const SoundValue& value);

    // Vibration, when isViberate is set.
    void PlayViberateHitCutObject();
    void PlayViberateEndGame();
    void PlayViberateSpinner(int milliseconds);

    static constexpr float kMusicFade = 1.0f;
    static constexpr float kFootStepVolume = 0.1f;
    static constexpr float kBoxDragVolume = 0.5f;
    static constexpr float kEnemyMoveVolume = 0.8f;

protected:
    void OnAwake() override;

private:
    void PlayBGM(const SoundData::Clip& clip);
    void PlayOneShot(const SoundData::Clip& clip, float volumeScale);
    void StartLoop(drift::AudioSource* source, bool& mark, float volume);
    void StopLoop(drift::AudioSource* source, bool& mark);
};
