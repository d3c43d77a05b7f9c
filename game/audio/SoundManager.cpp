/*
 * Drives music and effects through five audio sources under one object, and vibration through a
 * flag. Music goes through the private PlayBGM, which swaps the clip and fades it in; one-shots go
 * through PlayOneShot; the three loops go through StartLoop and StopLoop, whose marks record what
 * is running. PlayFxSound and StopSound map an enum value to those same calls. The sound and music
 * settings act on the sources' volume and mute, not on the play calls, so a loop or tune started
 * while switched off is heard once switched on.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/Vibration.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "game/core/GameEvents.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/Analytics.h"

#include <fmt/format.h>
#include <stdexcept>

namespace {

// Merges several lambdas into one callable, so std::visit picks a branch by the type held in the
// variant. A lambda for the exact type beats the generic [&](auto) one, which gets just the types
// without a branch of their own.
template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;

// For BreakableObjectSound::Wood the message reads "Wood is not supported". Being noreturn, it
// needs no return or break after a call.
[[noreturn]] void NotSupported(const SoundValue& value) {
    throw std::invalid_argument(fmt::format("{} is not supported", SoundValueName(value)));
}

drift::AudioSource* AddSource(drift::GameObject& root, const char* name, const char* loopClip) {
    auto* source = drift::GameObject::Create(name, &root)->AddComponent<drift::AudioSource>();
    if (loopClip) {
        source->SetClip(loopClip);
        source->loop = true;
    }
    return source;
}

} // namespace

std::string SoundValueName(const SoundValue& value) {
    return std::visit([](auto v) { return std::string(drift::EnumName(v)); }, value);
}

SoundManager& SoundManager::BuildInto(drift::GameObject& root) {
    // One batch: the manager's creation hook runs once its sources exist.
    drift::Engine::Get().BeginBatch();
    auto* manager = root.AddComponent<SoundManager>();
    manager->soundData = SoundData::Load();
    manager->bgMusic = AddSource(root, "bgMusic", nullptr);
    manager->fxSound = AddSource(root, "fxSound", nullptr);
    manager->fxSoundFootStep = AddSource(root, "fxSoundFootStep", SoundData::kFootStepLoop);
    manager->fxSoundBoxDrag = AddSource(root, "fxSoundBoxDrag", SoundData::kBoxDragLoop);
    manager->fxSoundEnemiesMoving =
        AddSource(root, "fxSoundEnemiesMoving", SoundData::kEnemiesMovingLoop);
    // The sources must be assigned before this line: the settings applied in OnAwake skip a null
    // source, so one added later would miss the stored volume and mute.
    drift::Engine::Get().EndBatch();
    return *manager;
}

void SoundManager::RegisterTemplate() {
    drift::Templates::Register(singletonAttribute.Name,
                               [](drift::GameObject& root) { BuildInto(root); });
}

namespace {
// The template is part of the game like the clips are: there from program start.
[[maybe_unused]] const bool templateRegistered = (SoundManager::RegisterTemplate(), true);
} // namespace

// An instance marked isDestroy returns early, so it neither applies the settings nor subscribes to
// the end of a level.
void SoundManager::OnAwake() {
    // Applied at creation rather than at the first frame, so music started by whoever first
    // asks for the instance already fades toward the stored music setting.
    if (isDestroy) return;
    // The player data manager reads the store on every get, so any one reads the same values.
    PlayerDataManager fallback;
    PlayerDataManager* data = drift::FindObjectOfType<PlayerDataManager>(true);
    if (!data) data = &fallback;
    SettingFxSound(data->GetSoundSetting());
    SettingMusic(data->GetMusicSetting());
    isViberate = data->GetViberateSetting();
    isPlayFootStep = isPlayBoxDrag = isPlayEnemyMove = false;
    // The end of a level plays its music.
    if (GameEvents* events = GameEvents::Current())
        events->levelEnded.Subscribe(*this, [this](const LevelEnded& e) {
            if (e.result == LevelResult::Win) PlaySoundWin();
            if (e.result == LevelResult::Lose) PlaySoundLose();
        });
}

// Volume and mute are both set because StartLoop overwrites the volume when a loop starts; the
// mute is what keeps that loop silent while effects are off. Switching on with only the footsteps
// running gives them 0.1 and the other three sources 1.0.
void SoundManager::SettingFxSound(bool isOn) {
    struct Effect {
        drift::AudioSource* source;
        bool playing;
        float loopVolume;
    };
    for (Effect e : {Effect{fxSound.get(), false, 1.0f},
                     Effect{fxSoundFootStep.get(), isPlayFootStep, kFootStepVolume},
                     Effect{fxSoundBoxDrag.get(), isPlayBoxDrag, kBoxDragVolume},
                     Effect{fxSoundEnemiesMoving.get(), isPlayEnemyMove, kEnemyMoveVolume}}) {
        if (!e.source) continue;
        // A loop that is playing comes back at its own level, not at full volume.
        e.source->volume = isOn ? (e.playing ? e.loopVolume : 1.0f) : 0.0f;
        e.source->mute = !isOn;
    }
}

// bgVol is stored before the null check because PlayBGM uses it as the target of its fade. With
// music off the target is 0: the tune runs silently, and switching on makes it audible without
// restarting it.
void SoundManager::SettingMusic(bool isOn) {
    bgVol = isOn ? 1.0f : 0.0f;
    if (!bgMusic) return;
    bgMusic->volume = bgVol;
    bgMusic->mute = !isOn;
}

void SoundManager::SettingViberation(bool isOn) {
    isViberate = isOn;
}

void SoundManager::PlayBGM() {
    if (soundData.audioBGM.size() < SoundData::kBgmCount) {
        drift::Log::Warn("SoundManager: {} music clips, {} needed", soundData.audioBGM.size(),
                         SoundData::kBgmCount);
        if (soundData.audioBGM.empty()) return;
    }
    // Too few clips give a warning but still play: with 2 loaded, count is 2. The result of Range
    // is used directly as an index, so this relies on Range leaving out its upper bound.
    const int count =
        std::min<int>(SoundData::kBgmCount, static_cast<int>(soundData.audioBGM.size()));
    PlayBGM(soundData.audioBGM[static_cast<std::size_t>(drift::Random::Range(0, count))]);
}

// Replaces whatever the music source was playing. The volume starts at 0 and rises to bgVol over
// kMusicFade, so the old tune is cut at once and just the new one fades.
void SoundManager::PlayBGM(const SoundData::Clip& clip) {
    if (!bgMusic) return;
    drift::AudioSource& music = *bgMusic;
    music.loop = true;
    music.clip = clip;
    music.volume = 0;
    // Killing without completing: a fade-out's stop must never reach the new music.
    drift::Tweens::Kill(music, false);
    music.FadeTo(bgVol, kMusicFade);
    music.Play();
}

// Uses the win clip, while PlayFxSound with LevelResult::Win uses AudioWin. Both go through
// PlayBGM, so they loop and replace the current music.
void SoundManager::PlaySoundWin() {
    PlayBGM(soundData.win);
}
void SoundManager::PlaySoundLose() {
    PlayBGM(soundData.AudioLose);
}

// The mark makes repeated calls harmless: a loop already running is not restarted from its
// beginning. It is set even without a source, so it records that the loop was asked for, and
// SettingFxSound reads it to choose the volume.
void SoundManager::StartLoop(drift::AudioSource* source, bool& mark, float volume) {
    if (mark) return;
    mark = true;
    if (!source) return;
    source->Play();
    source->volume = volume;
}

// Clears the mark whether or not a source exists; without that, the next StartLoop would return at
// once and the loop would stay silent.
void SoundManager::StopLoop(drift::AudioSource* source, bool& mark) {
    if (source) source->Stop();
    mark = false;
}

void SoundManager::PlayFootStep() {
    // StartLoop makes the same check, but it is needed here too so that the analytics call runs
    // only when the footsteps start, not on each call while they are running.
    if (isPlayFootStep) return;
    StartLoop(fxSoundFootStep.get(), isPlayFootStep, kFootStepVolume);
    Analytics::LogFirstLogJoystick();
}
void SoundManager::StopFootStep() {
    StopLoop(fxSoundFootStep.get(), isPlayFootStep);
}
void SoundManager::PlaySoundBoxDrag() {
    StartLoop(fxSoundBoxDrag.get(), isPlayBoxDrag, kBoxDragVolume);
}
void SoundManager::StopSoundBoxDrag() {
    StopLoop(fxSoundBoxDrag.get(), isPlayBoxDrag);
}
void SoundManager::PlaySoundEnemyMove() {
    StartLoop(fxSoundEnemiesMoving.get(), isPlayEnemyMove, kEnemyMoveVolume);
}
void SoundManager::StopSoundEnemyMove() {
    StopLoop(fxSoundEnemiesMoving.get(), isPlayEnemyMove);
}

// A missing source or clip is skipped silently. The sound setting needs no check here, as
// SettingFxSound mutes the shared source.
void SoundManager::PlayOneShot(const SoundData::Clip& clip, float volumeScale) {
    if (fxSound && clip) fxSound->PlayOneShot(clip, volumeScale);
}

void SoundManager::PlaySoundGoVent() {
    PlayOneShot(soundData.vent, 0.8f);
}
void SoundManager::PlaySoundGoBlackHole() {
    PlayOneShot(soundData.blackhole, 0.8f);
}
void SoundManager::PlaySoundGateOpen() {
    PlayOneShot(soundData.gate_open, 1.0f);
}
void SoundManager::PlaySoundGateEnter() {
    PlayOneShot(soundData.gate_enter, 0.8f);
}
void SoundManager::PlaySoundBDGateOpen() {
    PlayOneShot(soundData.bd_gate_open, 0.5f);
}
void SoundManager::PlaySoundBDGateClose() {
    PlayOneShot(soundData.bd_gate_close, 0.5f);
}
// Shares the spikes clip with PlaySoundSpikes, at 0.4 instead of 0.6, so replacing that clip
// changes both sounds.
void SoundManager::PlaySoundRoadBlocker() {
    PlayOneShot(soundData.spikes, 0.4f);
}
void SoundManager::PlaySoundEscalator() {
    PlayOneShot(soundData.slide, 0.85f);
}
void SoundManager::PlaySoundSpikes() {
    PlayOneShot(soundData.spikes, 0.6f);
}
void SoundManager::PlaySoundHitCutObject() {
    PlayOneShot(soundData.hit_zombie, 0.5f);
}
void SoundManager::PlaySoundPlayerDie() {
    PlayOneShot(soundData.player_die, 0.85f);
}
void SoundManager::PlaySoundRobotExplode() {
    PlayOneShot(soundData.robot_explode, 0.5f);
}
void SoundManager::PlaySoundRobotShot() {
    PlayOneShot(soundData.robot_shot, 0.3f);
}
void SoundManager::PlaySoundRobotShotHitWall() {
    PlayOneShot(soundData.robot_shot_wall, 0.3f);
}
void SoundManager::PlaySoundClickButton() {
    PlayOneShot(soundData.click, 0.5f);
}
void SoundManager::PlaySoundButton() {
    PlayOneShot(soundData.click, 1.0f);
}
void SoundManager::PlaySoundResetLevel() {
    PlayOneShot(soundData.btn_replay, 1.0f);
}
void SoundManager::PlaySoundCoinGold() {
    PlayOneShot(soundData.coin_button, 1.0f);
}
void SoundManager::PlaySoundReceiveCoin() {
    PlayOneShot(soundData.coin_button, 1.0f);
}
void SoundManager::PlaySoundReward() {
    PlayOneShot(soundData.reward, 1.0f);
}
void SoundManager::PlaySoundReceiveReward() {
    PlayOneShot(soundData.reward, 1.0f);
}
void SoundManager::PlaySoundRevive() {
    PlayOneShot(soundData.AudioRevive, 1.0f);
}
void SoundManager::PlaySoundSpin() {
    PlayOneShot(soundData.AudioSpinWheel, 1.0f);
}
void SoundManager::PlaySoundOverTime() {
    PlayOneShot(soundData.AudioOverTime, 1.0f);
}

void SoundManager::PlaySoundCollectible(TypeSoundIngame type) {
    // PICK_COIN (1) gives index 0 and COLLECT_SPEED (2) gives 1; NONE gives -1 and ends in the
    // warning.
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(soundData.ListAudioCollects.size())) {
        drift::Log::Warn("SoundManager: no collect sound for {}", drift::EnumName(type));
        return;
    }
    PlayOneShot(soundData.ListAudioCollects[static_cast<std::size_t>(index)], 1.0f);
}

// Acts on the source shared by the one-shots, so it is not limited to the sound the caller has in
// mind.
void SoundManager::StopFxSound() {
    if (fxSound) fxSound->Stop();
}

void SoundManager::PlayFxSound(const SoundValue& value) {
    std::visit(Overload{
                   [&](GameSound v) {
                       switch (v) {
                       // These values are accepted and start nothing; in-game music is started
                       // through PlayBGM instead.
                       case GameSound::BGM:
                       case GameSound::BGM_BONUS:
                       case GameSound::BGM_BONUS_2:
                           break;
                       case GameSound::Footstep:
                           PlayFootStep();
                           break;
                       case GameSound::Spin:
                           PlaySoundSpin();
                           break;
                       case GameSound::Lobby:
                           PlayBGM(soundData.AudioLobby);
                           break;
                       }
                   },
                   [&](LevelResult v) {
                       if (v == LevelResult::Win)
                           PlayBGM(soundData.AudioWin);
                       else if (v == LevelResult::Lose)
                           PlayBGM(soundData.AudioLose);
                       else
                           NotSupported(value);
                   },
                   [&](Other v) {
                       switch (v) {
                       case Other::MineExplode:
                           PlayOneShot(soundData.AudioMineExplode, 1.0f);
                           break;
                       case Other::FireExtinguished:
                           PlayOneShot(soundData.AudioFireExtinguished, 1.0f);
                           break;
                       case Other::ObjectExploded:
                           PlayOneShot(soundData.ObjectExploded, 1.0f);
                           break;
                       }
                   },
                   [&](TypeSoundIngame v) {
                       // NONE throws here, whereas a direct call to PlaySoundCollectible with it
                       // just logs a warning.
                       if (v == TypeSoundIngame::NONE) NotSupported(value);
                       PlaySoundCollectible(v);
                   },
                   [&](auto) { NotSupported(value); },
               },
               value);
}

void SoundManager::StopSound(const SoundValue& value) {
    std::visit(Overload{
                   [&](GameSound v) {
                       switch (v) {
                       case GameSound::BGM:
                       case GameSound::Lobby:
                           if (bgMusic) {
                               // A fade-in still running is dropped first, so that two fades do
                               // not pull the volume in opposite directions.
                               drift::Tweens::Kill(*bgMusic, false);
                               drift::AudioSource* music = bgMusic.get();
                               music->FadeTo(0, kMusicFade).OnComplete(*music, [music] {
                                   music->Stop();
                               });
                           }
                           break;
                       case GameSound::Footstep:
                           StopFootStep();
                           break;
                       case GameSound::Spin:
                           StopFxSound();
                           break;
                       // BGM_BONUS and BGM_BONUS_2 end here and throw, although PlayFxSound
                       // accepts them.
                       default:
                           NotSupported(value);
                       }
                   },
                   [&](LevelResult) { StopFxSound(); },
                   [&](WeaponType) { StopFxSound(); },
                   [&](TypeSoundIngame) { StopFxSound(); },
                   [&](Other v) {
                       // FireExtinguished and ObjectExploded can be played but not stopped by
                       // value: they throw.
                       if (v != Other::MineExplode) NotSupported(value);
                       StopFxSound();
                   },
                   [&](BreakableObjectSound) { NotSupported(value); },
               },
               value);
}

// The flag is read at the moment of the call, so changing the setting affects the next vibration,
// not one already running. The length is in milliseconds, as in PlayViberateSpinner.
void SoundManager::PlayViberateHitCutObject() {
    if (isViberate) drift::Vibration::Vibrate(75);
}

void SoundManager::PlayViberateEndGame() {
    if (isViberate) drift::Vibration::Vibrate(500);
}

void SoundManager::PlayViberateSpinner(int milliseconds) {
    if (isViberate) drift::Vibration::Vibrate(milliseconds);
}
