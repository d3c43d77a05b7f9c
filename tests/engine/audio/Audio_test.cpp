// Audio sources on the silent backend keep the state the game reads; vibration.
#include "support/ScratchAssets.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Vibration.h"
#include "engine/core/Log.h"

using namespace drift;

namespace {

class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        AudioClip::ClearCache();
        assets.WriteWav("sounds/click.wav", 0.25f);
        assets.WriteWav("sounds/music.wav", 2.0f);
        test::LoadScene(engine,
                        [&] { source = GameObject::Create("fx")->AddComponent<AudioSource>(); });
    }
    void TearDown() override { AudioClip::ClearCache(); }
    void Seconds(float s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5f)); }

    test::ScratchAssets assets;
    Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(SilentAudio, AClipPlaysForItsLengthAndALoopUntilStopped) {
    source->SetClip("click");
    EXPECT_NEAR(source->clip->length(), 0.25f, 1e-4);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.2f);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->SetClip("music");
    source->loop = true;
    source->Play();
    Seconds(5);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Stop(); // stopping a stopped source is fine
}

TEST_F(SilentAudio, RealTimeKeepsSoundsGoingWhileTheGameIsPaused) {
    source->SetClip("click");
    source->Play();
    Time::SetTimeScale(0);
    Seconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1);
}

TEST_F(SilentAudio, MuteAndVolumeReachTheVoiceAndOneShotsScale) {
    auto& backend = static_cast<SilentAudioBackend&>(AudioSystem::Get().backend());
    source->SetClip("music");
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(AudioClip::Load("click"), 0.5f);
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    source->mute = true;
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(source->isPlaying()); // muted sources go on playing
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0);
    source->mute = false;
    source->volume = 0.8f;
    engine.Step(1.0f / 60.0f);
    // The looping voice is the first the backend started.
    EXPECT_FLOAT_EQ(backend.VoiceVolume(1), 0.8f);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(2), 0.4f);
    Seconds(0.5f);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    source->PlayOneShot(AudioClip::Load("click"));
    source->Stop(); // stops the one-shots too
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(SilentAudio, VolumeFadesRunOnTweensAndCanBeCancelled) {
    source->SetClip("music");
    source->loop = true;
    source->volume = 0;
    source->Play();
    source->FadeTo(1, 1);
    Seconds(0.5f);
    EXPECT_GT(source->volume, 0.2f);
    EXPECT_LT(source->volume, 1.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(source->volume, 1);
    source->FadeTo(0, 1).OnComplete(*source, [this] { source->Stop(); });
    Seconds(0.3f);
    Tweens::Kill(*source); // new music cancels a fade-out without its completion
    Seconds(1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SilentAudio, AMissingClipWarnsOnceAndStaysSilent) {
    Log::ClearRecent();
    source->SetClip("nope");
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "nope"));
    source->PlayOneShot(nullptr);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST(Devices, VibrationWithoutADeviceIsADebugLine) {
    Vibration::ResetCounters();
    Log::ClearRecent();
    Vibration::Vibrate(75);
    Vibration::Vibrate(0); // nothing to do
    EXPECT_EQ(Vibration::requestCount(), 1);
    EXPECT_EQ(Vibration::lastDuration(), 75);
    EXPECT_TRUE(Log::Contains("Vibrate 75 ms"));
}

} // namespace
