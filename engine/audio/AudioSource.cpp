/*
 * Gives an object one main voice and a list of overlapping one-shots, all of them voices of the
 * audio system. The source holds only voice numbers, where -1 means none; the system starts and
 * stops the voices, and each frame reads the source's fields to update them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace drift {

void AudioSource::Awake() {
    AudioSystem::Get().Track(this);
    if (playOnAwake) Play();
}

float AudioSource::effectiveVolume() const {
    return mute ? 0 : Clamp01(volume);
}

void AudioSource::Play() {
    auto& sys = AudioSystem::Get();
    sys.Track(this);
    // The old voice stops before the clip is checked, so playing with no clip set silences the
    // source.
    sys.StopVoice(voice_);
    voice_ = -1;
    if (!clip) return;
    voice_ = sys.StartVoice(*clip, loop, effectiveVolume());
}

void AudioSource::Stop() {
    if (!Engine::Exists()) return;
    auto& sys = AudioSystem::Get();
    sys.StopVoice(voice_);
    voice_ = -1;
    for (auto& [v, scale] : oneShots_)
        sys.StopVoice(v);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) return;
    auto& sys = AudioSystem::Get();
    sys.Track(this);
    int v = sys.StartVoice(*c, false, effectiveVolume() * volumeScale);
    // The scale is kept because the system recomputes the one-shot's volume every frame.
    if (v >= 0) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
    return Engine::Exists() && AudioSystem::Get().IsVoicePlaying(voice_);
}

int AudioSource::oneShotsPlaying() const {
    int n = 0;
    for (auto& [v, s] : oneShots_)
        if (AudioSystem::Get().IsVoicePlaying(v)) ++n;
    return n;
}

Tween AudioSource::FadeTo(float endVolume, float duration) {
    return Tweens::Float(
        *this, [this] { return volume; }, [this](float v) { volume = v; }, endVolume, duration);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    // The system is looked up directly because AudioSystem::Get() would also run the presentation
    // install during teardown.
    if (Engine::Exists())
        if (auto* sys = Engine::Get().GetSystem<AudioSystem>()) sys->Untrack(this);
}

} // namespace drift
