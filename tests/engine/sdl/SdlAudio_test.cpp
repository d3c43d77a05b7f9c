// The SDL_mixer backend on SDL's dummy audio device: sources play, loop, stop and end on mixer
// channels, and a clip that cannot be decoded stays silent.
#include "support/ScratchAssets.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace drift;

namespace {

// Plays clips from an AudioSource through the SDL_mixer backend, on SDL's dummy device and with
// scratch WAV files. SetUp writes the clips, builds a scene with one source and hands the backend
// to the AudioSystem; the tests then drive that source. The mixer runs in real time while the
// source's state is refreshed by engine frames, so the tests both sleep and step.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioClip::ClearCache();
        assets.WriteWav("sounds/blip.wav", 0.1f, 22050);
        assets.WriteWav("sounds/loop.wav", 0.1f, 22050);
        assets.Write("sounds/broken.wav", "RIFF....WAVEfmt junk");
        test::LoadScene(engine,
                        [&] { source = GameObject::Create("s")->AddComponent<AudioSource>(); });
        auto mixer = std::make_unique<sdl::SdlAudio>();
        // gtest still calls TearDown after a skip here, so TearDown has to cope with a backend
        // that was never set.
        if (!mixer->ok()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
        AudioSystem::Get().SetBackend(std::move(mixer));
    }
    void TearDown() override {
        if (Engine::Exists()) AudioSystem::Get().SetBackend(nullptr);
        AudioClip::ClearCache();
    }
    // Real time passes for the mixer's thread; frames keep the sources' state up to date.
    bool WaitUntil(const std::function<bool()>& done) {
        // At most 300 sleeps of 10 ms, about 3 s, so a clip that never ends fails the test instead
        // of hanging it.
        for (int i = 0; i < 300 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.Step(1.0f / 60.0f);
        }
        return done();
    }

    test::ScratchAssets assets;
    Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(MixerAudio, SourcesPlayOnChannelsUntilTheirEndOrAStop) {
    source->SetClip("blip");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(WaitUntil([&] { return !source->isPlaying(); })) << "a 0.1 s clip never ended";

    source->SetClip("loop");
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip::Load("blip"), 0.5f);
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    // 300 ms is three times the clip's 0.1 s, so a source that did not loop would be over by now;
    // the step after it refreshes the state.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(source->isPlaying()) << "the loop ended";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(MixerAudio, AnUndecodableClipStaysSilent) {
    source->SetClip("broken");
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip("blip");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

} // namespace
