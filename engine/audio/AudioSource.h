#pragma once
// A sound source on an object. Its fields are read every frame, so a tween on volume fades it:
//   Tweens::Kill(*source); source->FadeTo(1, 1.0f);
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

#include <memory>
#include <vector>

namespace drift {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1; // 0..1
    bool mute = false;
    bool playOnAwake = false;

    void SetClip(const std::string& name) { clip = AudioClip::Load(name); }
    // Starts the clip from its beginning (restarts it when playing).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays a clip once on top of whatever plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The clip is playing (a looping clip until stopped, another until its end). Muted sources
    // still play.
    bool isPlaying() const;
    // One-shots still sounding.
    int oneShotsPlaying() const;
    // What the device hears from this source: volume, or 0 when muted.
    float effectiveVolume() const;

    Tween FadeTo(float endVolume, float duration);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    int voice_ = -1;
    std::vector<std::pair<int, float>> oneShots_; // voice, volume scale
};

} // namespace drift
