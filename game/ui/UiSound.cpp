#include "game/ui/UiSound.h"

#if __has_include("game/audio/SoundManager.h")
#include "game/audio/SoundManager.h"
#define DRIFT_HAS_SOUND_MANAGER 1
#endif

namespace UiSound {
#ifdef DRIFT_HAS_SOUND_MANAGER
void Button() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundButton();
}
void Reward() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundReward();
}
void OverTime() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundOverTime();
}
#else
void Button() {}
void Reward() {}
void OverTime() {}
#endif
} // namespace UiSound
