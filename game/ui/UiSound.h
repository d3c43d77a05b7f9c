#pragma once
// The few sounds the screens play, through the sound manager when there is one.
namespace UiSound {
void Button();
void Reward();
void CoinGold();
void OverTime();
void Spin();
} // namespace UiSound
