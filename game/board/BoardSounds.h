#pragma once
// The sounds and vibrations of the board, played through the game's sound manager when there
// is one (a bare test scene has none).
namespace BoardSounds {
void FootStep();
void PlayerDie();
void BoxDrag(bool dragging);
void HitCutObject();
void VibrateHitCutObject();
void GateOpen();
void GateEnter();
} // namespace BoardSounds
