#pragma once
// The sounds and vibrations of the board, through the game's sound manager.
namespace BoardSounds {
void FootStep();
void PlayerDie();
void BoxDrag(bool dragging);
void HitCutObject();
void VibrateHitCutObject();
void GateOpen();
void GateEnter();
void GoVent();
void GoBlackHole();
void BDGateOpen();
void BDGateClose();
void RoadBlocker();
void Escalator();
void Spikes();
void VibrateSpinner(int milliseconds);
} // namespace BoardSounds
