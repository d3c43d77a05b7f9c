#include "game/board/BoardSounds.h"

#if __has_include("game/audio/SoundManager.h")
#include "game/audio/SoundManager.h"
#define DRIFT_HAS_SOUND_MANAGER 1
#endif

namespace BoardSounds {
#ifdef DRIFT_HAS_SOUND_MANAGER
namespace {
SoundManager* S() { return SoundManager::Instance(); }
} // namespace
void FootStep() { if (auto* s = S()) s->PlayFootStep(); }
void PlayerDie() { if (auto* s = S()) s->PlaySoundPlayerDie(); }
void BoxDrag(bool dragging) {
    if (auto* s = S()) dragging ? s->PlaySoundBoxDrag() : s->StopSoundBoxDrag();
}
void HitCutObject() { if (auto* s = S()) s->PlaySoundHitCutObject(); }
void VibrateHitCutObject() { if (auto* s = S()) s->PlayViberateHitCutObject(); }
void GateOpen() { if (auto* s = S()) s->PlaySoundGateOpen(); }
void GateEnter() { if (auto* s = S()) s->PlaySoundGateEnter(); }
#else
void FootStep() {}
void PlayerDie() {}
void BoxDrag(bool) {}
void HitCutObject() {}
void VibrateHitCutObject() {}
void GateOpen() {}
void GateEnter() {}
#endif
} // namespace BoardSounds
