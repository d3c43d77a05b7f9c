/*
 * Connects audio sources to whichever backend is installed and includes the silent backend, which
 * only counts time. Sources register themselves and ask for voices here; at each frame end the
 * backend advances, finished voices are forgotten and current volumes are pushed to the rest.
 * Voice numbers belong to the backend that issued them, so replacing it invalidates all of them.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/RenderSystem.h"

#include <algorithm>

namespace drift {

bool SilentAudioBackend::Prepare(AudioClip& clip) {
    return clip.loaded();
}

int SilentAudioBackend::Start(AudioClip& clip, bool loop, float volume) {
    // Numbers count up and are not handed out again, so one kept after its voice ended cannot
    // reach a newer voice.
    int id = next_++;
    voices_[id] = {clip.length(), loop, volume};
    return id;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}
void SilentAudioBackend::StopVoice(int voice) {
    voices_.erase(voice);
}
bool SilentAudioBackend::IsVoicePlaying(int voice) const {
    return voices_.count(voice) != 0;
}
float SilentAudioBackend::VoiceVolume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.volume;
}

void SilentAudioBackend::Update(float realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop) {
            it->second.remaining -= realSeconds;
            if (it->second.remaining <= 0) {
                // Erasing yields the next element, hence the skipped increment. A voice with 0.03
                // s left survives a 0.02 s step and goes on the second.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

AudioSystem& AudioSystem::Get() {
    InstallPresentation(Engine::Get());
    return *Engine::Get().GetSystem<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // Sources keep their state; what was sounding is restarted on the new device.
    std::vector<AudioSource*> playing;
    // The old backend must be asked before it is replaced, as it alone knows which voices still
    // sound.
    for (AudioSource* s : sources_)
        if (s->voice_ >= 0 && backend_->IsVoicePlaying(s->voice_)) playing.push_back(s);
    backend_ = std::move(backend);
    for (AudioSource* s : sources_) {
        s->voice_ = -1;
        s->oneShots_.clear();
    }
    // Play starts each clip from its beginning, not from where it was. One-shots were dropped
    // above and do not come back.
    for (AudioSource* s : playing)
        s->Play();
}

void AudioSystem::OnFrameEnd() {
    // Time advances first, so voices that end in this frame are cleared below instead of getting a
    // volume.
    backend_->Update(Engine::Get().time().unscaledDeltaTime);
    for (AudioSource* s : sources_) {
        // Factors multiply: volume 0.5, master 0.5 and a one-shot scale of 0.5 give 0.125.
        float v = s->effectiveVolume() * masterVolume;
        if (s->voice_ >= 0) {
            if (backend_->IsVoicePlaying(s->voice_))
                backend_->SetVolume(s->voice_, v);
            else
                s->voice_ = -1;
        }
        auto& shots = s->oneShots_;
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [&](auto& p) { return !backend_->IsVoicePlaying(p.first); }),
                    shots.end());
        for (auto& [voice, scale] : shots)
            backend_->SetVolume(voice, v * scale);
    }
}

int AudioSystem::StartVoice(AudioClip& clip, bool loop, float volume) {
    // A clip that cannot be read plays on neither backend, so headless runs see what players get.
    if (!backend_->Prepare(clip)) return -1;
    return backend_->Start(clip, loop, volume * masterVolume);
}

void AudioSystem::StopVoice(int voice) {
    // Sources pass their voice number unchecked, so -1 has to be harmless here.
    if (voice >= 0) backend_->StopVoice(voice);
}

bool AudioSystem::IsVoicePlaying(int voice) const {
    return voice >= 0 && backend_->IsVoicePlaying(voice);
}

void AudioSystem::Track(AudioSource* s) {
    // Sources register again on every play; a second entry would update them twice per frame. The
    // pointers are not owned, so a source must untrack itself before it dies.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Untrack(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

} // namespace drift
