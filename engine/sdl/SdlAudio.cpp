#include "engine/sdl/SdlAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace drift::sdl {

namespace {
constexpr int kChannels = 32;
int ToMix(float v) {
    return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}
} // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("No audio device: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn("No audio device: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    AudioClip::ClearCache(); // frees the chunks no source holds while the device is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Prepare(AudioClip& clip) {
    if (!open_ || !clip.loaded()) return false;
    if (clip.backendData) return true;
    // Decoded from the bytes the asset layer reads (a folder, or the package on Android).
    auto bytes = Assets::Read(clip.file());
    Mix_Chunk* chunk =
        bytes ? Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)
              : nullptr;
    if (!chunk) {
        Log::Warn("Sound '{}' could not be decoded: {}", clip.name(), Mix_GetError());
        return false;
    }
    // Chunks outlive their voices and may outlive the device: a source can hold its clip after
    // the mixer closed, and then the chunk's memory is given back by hand, as the mixer would.
    clip.backendData = std::shared_ptr<void>(chunk, [](void* p) {
        auto* c = static_cast<Mix_Chunk*>(p);
        if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
            Mix_FreeChunk(c);
            return;
        }
        if (c->allocated) SDL_free(c->abuf);
        SDL_free(c);
    });
    return true;
}

int SdlAudio::Start(AudioClip& clip, bool loop, float volume) {
    if (!Prepare(clip)) return -1;
    auto* chunk = static_cast<Mix_Chunk*>(clip.backendData.get());
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    Mix_Volume(ch, ToMix(volume));
    int voice = next_++;
    channelVoice_[static_cast<size_t>(ch)] = voice;
    return voice;
}

int SdlAudio::ChannelOf(int voice) const {
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return static_cast<int>(i);
    return -1;
}

void SdlAudio::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToMix(volume));
}

void SdlAudio::StopVoice(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
}

bool SdlAudio::IsVoicePlaying(int voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch);
}

} // namespace drift::sdl
