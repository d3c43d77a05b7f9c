#pragma once
// The game's clips, one per field; each loads sounds/<field name>.wav from the assets.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

struct SoundData {
    using Clip = std::shared_ptr<drift::AudioClip>;

    std::vector<Clip> audioBGM; // the in-game tunes; at least 3
    Clip btn_replay, click, coin_button, hit_zombie, reward, spikes, win, blackhole, gate_enter,
        gate_open, player_die, robot_explode, robot_shot, robot_shot_wall, slide, vent,
        bd_gate_open, bd_gate_close;
    Clip AudioRevive, AudioSpinWheel, AudioWin, AudioLose, AudioLobby, AudioOverTime,
        AudioMineExplode, AudioFireExtinguished, ObjectExploded;
    std::vector<Clip> ListAudioCollects; // entry t - 1 for TypeSoundIngame t

    // Every clip by its field's name ("click", "audioBGM_0", "ListAudioCollects_1").
    static SoundData Load();
    // The looping clips the three loop sources carry.
    static constexpr const char* kFootStepLoop = "fxSoundFootStep";
    static constexpr const char* kBoxDragLoop = "fxSoundBoxDrag";
    static constexpr const char* kEnemiesMovingLoop = "fxSoundEnemiesMoving";
    static constexpr int kBgmCount = 3;
    static constexpr int kCollectCount = 2;
};
