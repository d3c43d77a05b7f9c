/*
 * Saves the time scale and master volume on the first Begin and restores them on the last End. For
 * Begin, Begin, End, End only the outer two calls touch the engine.
 */
#include "game/ads/AdvertPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameContext.h"

AdvertPause* AdvertPause::Current() {
    GameContext* context = GameContext::Current();
    return context ? &context->advertPause() : nullptr;
}

void AdvertPause::Begin() {
    if (depth_++ > 0) return;
    timeScale_ = drift::Time::timeScale();
    drift::AudioSystem& audio = drift::AudioSystem::Get();
    masterVolume_ = audio.masterVolume;
    drift::Time::SetTimeScale(0);
    audio.masterVolume = 0;
    drift::Log::Info("Game paused under a full-screen advert");
}

void AdvertPause::End() {
    // A stray End at depth 0 is ignored, so the depth never goes negative.
    if (depth_ == 0 || --depth_ > 0) return;
    drift::Time::SetTimeScale(timeScale_);
    drift::AudioSystem::Get().masterVolume = masterVolume_;
    drift::Log::Info("Game resumed after the advert");
}
