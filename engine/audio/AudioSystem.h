#pragma once
// Keeps every source's sound going on a backend: the silent one headless (it keeps time, so
// isPlaying ends with the clip), SDL_mixer on the desktop. Sources' volume and mute are pushed
// to their voices every frame, and switching backends restarts what was playing on the new one.
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <vector>

namespace drift {

class AudioClip;
class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Prepares the clip (decodes it); false when it cannot be played.
    virtual bool Prepare(AudioClip& clip) = 0;
    // A new voice playing the clip, or -1 when none is free.
    virtual int Start(AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual bool IsVoicePlaying(int voice) const = 0;
    virtual void Update(float realSeconds) {}
    virtual bool silent() const { return false; }
};

// Headless: no device, but voices play for their clip's length in real (unscaled) time.
class SilentAudioBackend : public AudioBackend {
public:
    bool Prepare(AudioClip& clip) override;
    int Start(AudioClip& clip, bool loop, float volume) override;
    void SetVolume(int voice, float volume) override;
    void StopVoice(int voice) override;
    bool IsVoicePlaying(int voice) const override;
    void Update(float realSeconds) override;
    bool silent() const override { return true; }
    float VoiceVolume(int voice) const;

private:
    struct Voice {
        float remaining = 0;
        bool loop = false;
        float volume = 1;
    };
    std::map<int, Voice> voices_;
    int next_ = 1;
};

class AudioSystem : public EngineSystem {
public:
    // The running engine's audio system (silent until the front end sets a device backend).
    static AudioSystem& Get();

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Every sound at once (the settings' master switch is the game's; this is the device's).
    float masterVolume = 1;

    void OnFrameEnd() override;

    // Used by AudioSource.
    int StartVoice(AudioClip& clip, bool loop, float volume);
    void StopVoice(int voice);
    bool IsVoicePlaying(int voice) const;
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);

private:
    std::unique_ptr<AudioBackend> backend_ = std::make_unique<SilentAudioBackend>();
    std::vector<AudioSource*> sources_;
};

} // namespace drift
