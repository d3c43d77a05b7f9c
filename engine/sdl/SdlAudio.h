#pragma once
// Audio sources on SDL_mixer: every voice is a mixer channel playing a decoded WAV chunk.
#include "engine/audio/AudioSystem.h"

#include <vector>

namespace drift::sdl {

class SdlAudio : public AudioBackend {
public:
    // Opens the default device; ok() is false (and the game stays silent) when there is none.
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return open_; }

    bool Prepare(AudioClip& clip) override;
    int Start(AudioClip& clip, bool loop, float volume) override;
    void SetVolume(int voice, float volume) override;
    void StopVoice(int voice) override;
    bool IsVoicePlaying(int voice) const override;

private:
    int ChannelOf(int voice) const;
    bool open_ = false;
    std::vector<int> channelVoice_; // the voice each channel plays now
    int next_ = 1;
};

} // namespace drift::sdl
