/*
 * Forwards each interface sound to the sound manager, looked up anew on every call, so without a
 * manager the request is dropped silently and callers need no check.
 */
#include "game/ui/UiSound.h"

#include "game/audio/SoundManager.h"

namespace UiSound {
void Button() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundButton();
}
void Reward() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundReward();
}
void CoinGold() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundCoinGold();
}
void OverTime() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundOverTime();
}
void Spin() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundSpin();
}
} // namespace UiSound
