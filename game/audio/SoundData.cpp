/*
 * Fills a SoundData by loading a clip for each field and returns it by value; asset names come
 * from the field names, with a number appended for the two lists.
 */
#include "game/audio/SoundData.h"

#include <string>

SoundData SoundData::Load() {
    using drift::AudioClip;
    SoundData d;
    for (int i = 0; i < kBgmCount; ++i)
        d.audioBGM.push_back(AudioClip::Load("audioBGM_" + std::to_string(i)));
    // Numbering starts at 0, so PICK_COIN, whose value is 1, finds ListAudioCollects_0.
    for (int i = 0; i < kCollectCount; ++i)
        d.ListAudioCollects.push_back(AudioClip::Load("ListAudioCollects_" + std::to_string(i)));
// #field turns the field's name into the asset name: DRIFT_CLIP(click) becomes d.click =
// AudioClip::Load("click"). Renaming a field therefore changes the asset it asks for.
#define DRIFT_CLIP(field) d.field = AudioClip::Load(#field)
    DRIFT_CLIP(btn_replay);
    DRIFT_CLIP(click);
    DRIFT_CLIP(coin_button);
    DRIFT_CLIP(hit_zombie);
    DRIFT_CLIP(reward);
    DRIFT_CLIP(spikes);
    DRIFT_CLIP(win);
    DRIFT_CLIP(blackhole);
    DRIFT_CLIP(gate_enter);
    DRIFT_CLIP(gate_open);
    DRIFT_CLIP(player_die);
    DRIFT_CLIP(robot_explode);
    DRIFT_CLIP(robot_shot);
    DRIFT_CLIP(robot_shot_wall);
    DRIFT_CLIP(slide);
    DRIFT_CLIP(vent);
    DRIFT_CLIP(bd_gate_open);
    DRIFT_CLIP(bd_gate_close);
    DRIFT_CLIP(AudioRevive);
    DRIFT_CLIP(AudioSpinWheel);
    DRIFT_CLIP(AudioWin);
    DRIFT_CLIP(AudioLose);
    DRIFT_CLIP(AudioLobby);
    DRIFT_CLIP(AudioOverTime);
    DRIFT_CLIP(AudioMineExplode);
    DRIFT_CLIP(AudioFireExtinguished);
    DRIFT_CLIP(ObjectExploded);
#undef DRIFT_CLIP
    return d;
}
