/*
 * Forwards each request for a board sound or vibration to the SoundManager that S() returns. When
 * there is none the call does nothing, so callers need not check for a manager themselves.
 */
#include "game/board/BoardSounds.h"

#include "game/audio/SoundManager.h"

namespace BoardSounds {
namespace {
// Asked for again on each call and not stored, so no pointer to an earlier manager is kept.
SoundManager* S() {
    return SoundManager::Instance();
}
} // namespace

void FootStep() {
    if (auto* s = S()) s->PlayFootStep();
}
void PlayerDie() {
    if (auto* s = S()) s->PlaySoundPlayerDie();
}
// A drag has a start and a stop: true plays the sound and false calls the matching stop.
void BoxDrag(bool dragging) {
    if (auto* s = S()) dragging ? s->PlaySoundBoxDrag() : s->StopSoundBoxDrag();
}
void HitCutObject() {
    if (auto* s = S()) s->PlaySoundHitCutObject();
}
void VibrateHitCutObject() {
    if (auto* s = S()) s->PlayViberateHitCutObject();
}
void GateOpen() {
    if (auto* s = S()) s->PlaySoundGateOpen();
}
void GateEnter() {
    if (auto* s = S()) s->PlaySoundGateEnter();
}
void GoVent() {
    if (auto* s = S()) s->PlaySoundGoVent();
}
void GoBlackHole() {
    if (auto* s = S()) s->PlaySoundGoBlackHole();
}
void BDGateOpen() {
    if (auto* s = S()) s->PlaySoundBDGateOpen();
}
void BDGateClose() {
    if (auto* s = S()) s->PlaySoundBDGateClose();
}
void RoadBlocker() {
    if (auto* s = S()) s->PlaySoundRoadBlocker();
}
void Escalator() {
    if (auto* s = S()) s->PlaySoundEscalator();
}
void Spikes() {
    if (auto* s = S()) s->PlaySoundSpikes();
}
void VibrateSpinner(int milliseconds) {
    if (auto* s = S()) s->PlayViberateSpinner(milliseconds);
}
} // namespace BoardSounds
