// Music fades, one-shot scales, loops started once, the settings and the two vibrations.
#include "game/audio/SoundManager.h"
#include "support/Scenes.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Vibration.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "game/core/GameContext.h"
#include "game/data/PlayerDataManager.h"
#include "game/ads/AdConsent.h"
#include "game/services/GameService.h"
#include "platform/FakeServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// One start as the device received it. The volume is the one passed at that moment, so later fades
// have to be read from the source instead.
struct Started {
    std::string clip;
    bool loop;
    float volume;
};

// The device end of the audio system: remembers what was started.
class RecordingBackend : public drift::SilentAudioBackend {
public:
    explicit RecordingBackend(std::vector<Started>& log) : log_(log) {}
    int Start(drift::AudioClip& clip, bool loop, float volume) override {
        // Logs first, then lets the silent backend do the start, so the handle it returns and its
        // idea of what is playing stay its own.
        log_.push_back({clip.name(), loop, volume});
        return SilentAudioBackend::Start(clip, loop, volume);
    }

private:
    std::vector<Started>& log_;
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folders;
        // the removal below clears what an earlier process with the same id left behind.
        folder =
            std::filesystem::temp_directory_path() / ("drift-sound-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        drift::Settings::ResetMain();
        drift::Files::SetDataFolder(folder);
        drift::Vibration::ResetCounters();
        // The synthesised clips of this build.
        drift::Assets::SetRoot(std::filesystem::path(DRIFT_TEST_BINARY_DIR) / "assets");
        // Emptied once the root is set, so clips are looked up under this root instead of being
        // carried over from an earlier test.
        drift::AudioClip::ClearCache();
        GameContext::Install(engine, fakes.services());
        drift::test::LoadScene(engine);
        drift::AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(started));
    }
    void TearDown() override {
        drift::Settings::ResetMain();
        std::filesystem::remove_all(folder);
    }
    // The manager as the main scene holds it, first active after the settings are stored.
    SoundManager& Make() {
        // The manager gets one frame to start up and read its settings. The log is cleared after
        // that, so a test counts just the starts it causes itself.
        SoundManager& s = SoundManager::BuildInto(*drift::GameObject::Create("SoundManager"));
        engine.StepFrames(1);
        started.clear();
        return s;
    }
    // Takes a second as 60 frames and rounds to the nearest: 0.4 s gives 24 frames. Without the
    // added half, a product that lands just under a whole number would lose a frame in the cast.
    void Step(float seconds) { engine.StepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    std::filesystem::path folder;
    drift::platform::FakeServices fakes;
    drift::Engine engine;
    std::vector<Started> started;
    // Tests that need music or sound off write it here before calling Make, since a manager takes
    // up the stored settings when it starts.
    PlayerDataManager data;
};

TEST_F(SoundManagerTest, OneShotsPlayTheirClipOnceAtTheirScale) {
    SoundManager& s = Make();
    struct Case {
        void (SoundManager::*play)();
        const char* clip;
        float scale;
    };
    // The recorded volume equals the scale because the effect source itself stands at 1 while
    // sound is on. Some rows share a clip, such as click at 0.5 and at 1, so there the scale is
    // what tells two calls apart.
    const Case cases[] = {
        {&SoundManager::PlaySoundGoVent, "vent", 0.8f},
        {&SoundManager::PlaySoundGoBlackHole, "blackhole", 0.8f},
        {&SoundManager::PlaySoundGateOpen, "gate_open", 1},
        {&SoundManager::PlaySoundGateEnter, "gate_enter", 0.8f},
        {&SoundManager::PlaySoundBDGateOpen, "bd_gate_open", 0.5f},
        {&SoundManager::PlaySoundBDGateClose, "bd_gate_close", 0.5f},
        {&SoundManager::PlaySoundRoadBlocker, "spikes", 0.4f},
        {&SoundManager::PlaySoundEscalator, "slide", 0.85f},
        {&SoundManager::PlaySoundHitCutObject, "hit_zombie", 0.5f},
        {&SoundManager::PlaySoundPlayerDie, "player_die", 0.85f},
        {&SoundManager::PlaySoundRobotExplode, "robot_explode", 0.5f},
        {&SoundManager::PlaySoundRobotShot, "robot_shot", 0.3f},
        {&SoundManager::PlaySoundRobotShotHitWall, "robot_shot_wall", 0.3f},
        {&SoundManager::PlaySoundClickButton, "click", 0.5f},
        {&SoundManager::PlaySoundButton, "click", 1},
        {&SoundManager::PlaySoundResetLevel, "btn_replay", 1},
        {&SoundManager::PlaySoundCoinGold, "coin_button", 1},
        {&SoundManager::PlaySoundReceiveCoin, "coin_button", 1},
        {&SoundManager::PlaySoundReward, "reward", 1},
        {&SoundManager::PlaySoundReceiveReward, "reward", 1},
        {&SoundManager::PlaySoundRevive, "AudioRevive", 1},
        {&SoundManager::PlaySoundSpin, "AudioSpinWheel", 1},
        {&SoundManager::PlaySoundOverTime, "AudioOverTime", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        started.clear();
        (s.*c.play)();
        // A fatal check, since the lines below read the first entry and would run off an empty log
        // if the call had started nothing.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].clip, c.clip);
        EXPECT_FALSE(started[0].loop);
        EXPECT_FLOAT_EQ(started[0].volume, c.scale);
    }
}

TEST_F(SoundManagerTest, EachLoopStartsOnceUntilStopped) {
    // Analytics has started and the player consents, so the first footstep is reported.
    drift::Settings::Main().SetInt(AdConsent::kKey, 1);
    // Created after the consent value is stored, then given three frames to finish starting. The
    // assertion stops the test here if analytics is not ready, as the count at the end would then
    // mean nothing.
    auto* services = drift::GameObject::Create("GameService")->AddComponent<GameService>();
    engine.StepFrames(3);
    ASSERT_TRUE(services->AnalyticsInitialized);
    SoundManager& s = Make();
    // Source and mark are pointers to members, so one loop body can read the right field of the
    // manager for each kind of loop.
    struct Case {
        void (SoundManager::*play)();
        void (SoundManager::*stop)();
        drift::Ref<drift::AudioSource> SoundManager::*source;
        bool SoundManager::*mark;
        const char* clip;
        float volume;
    };
    for (Case c :
         {Case{&SoundManager::PlayFootStep, &SoundManager::StopFootStep,
               &SoundManager::fxSoundFootStep, &SoundManager::isPlayFootStep, "fxSoundFootStep",
               0.1f},
          Case{&SoundManager::PlaySoundBoxDrag, &SoundManager::StopSoundBoxDrag,
               &SoundManager::fxSoundBoxDrag, &SoundManager::isPlayBoxDrag, "fxSoundBoxDrag", 0.5f},
          Case{&SoundManager::PlaySoundEnemyMove, &SoundManager::StopSoundEnemyMove,
               &SoundManager::fxSoundEnemiesMoving, &SoundManager::isPlayEnemyMove,
               "fxSoundEnemiesMoving", 0.8f}}) {
        SCOPED_TRACE(c.clip);
        started.clear();
        (s.*c.stop)(); // stopping a loop that is not playing is fine
        (s.*c.play)();
        (s.*c.play)();
        // Two plays in a row have to leave a single start in the log. Game code may therefore ask
        // for a loop again while it is running without stacking a second copy of it.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].clip, c.clip);
        EXPECT_TRUE(started[0].loop);
        drift::AudioSource& source = *(s.*c.source);
        // Read from the source, not from the log: this is the loop's own level, which has to
        // survive muting and unmuting.
        EXPECT_FLOAT_EQ(source.volume, c.volume);
        EXPECT_TRUE(s.*c.mark);
        Step(3);
        EXPECT_TRUE(source.isPlaying());
        (s.*c.stop)();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_FALSE(s.*c.mark);
        (s.*c.play)();
        // The log was not cleared after the first start, so 2 means one start before the stop and
        // one after it.
        EXPECT_EQ(started.size(), 2u) << "started again after a stop";
        (s.*c.stop)();
    }
    // The very first footstep of an installation is reported once, however often it starts.
    EXPECT_EQ(fakes.analytics().Count("first_use_joystik"), 1);
    // The mark for this report sits in the settings under the same name as the event, not in a
    // field of the manager, so a manager built later can still find it.
    EXPECT_EQ(drift::Settings::Main().GetInt("first_use_joystik"), 1);
}

TEST_F(SoundManagerTest, MusicFadesInToTheMusicSettingAndLoops) {
    SoundManager& s = Make();
    s.PlayBGM();
    drift::AudioSource& music = *s.bgMusic;
    ASSERT_EQ(started.size(), 1u);
    // rfind with position 0 is a starts-with test. It accepts whichever of the background tracks
    // was picked.
    EXPECT_EQ(started[0].clip.rfind("audioBGM_", 0), 0u);
    EXPECT_TRUE(music.loop);
    // Checked before a frame has passed: PlayBGM has to drop the volume to 0 itself, or the music
    // would be heard at full level until the fade's first step.
    EXPECT_FLOAT_EQ(music.volume, 0);
    // After 30 frames the fade must be under way but unfinished. The bounds are wide so that the
    // curve may change; the 36 frames that follow carry it past its end, where the volume must be
    // exactly the setting's 1.
    Step(0.5f);
    EXPECT_GT(music.volume, 0.2f);
    EXPECT_LT(music.volume, 1.0f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(music.volume, 1);

    s.PlaySoundWin();
    EXPECT_EQ(music.clip->name(), "win");
    Step(30);
    EXPECT_TRUE(music.isPlaying()) << "the end music loops until replaced";
    // Values of different enums go through the same call, and both of these land on the music
    // source, where the new clip takes the place of the old one.
    s.PlayFxSound(LevelResult::Lose);
    EXPECT_EQ(music.clip->name(), "AudioLose");
    s.PlayFxSound(GameSound::Lobby);
    EXPECT_EQ(music.clip->name(), "AudioLobby");
}

TEST_F(SoundManagerTest, WithMusicOffTheMusicStartsMutedAndAimsAtSilence) {
    data.SetMusicSetting(false);
    SoundManager& s = Make();
    // The level the fade aims at. It is 0 here because the setting was stored before the manager
    // started.
    EXPECT_FLOAT_EQ(s.bgVol, 0);
    s.PlayBGM();
    Step(1.5f);
    // Music that is off still runs, muted and with its volume at 0. A check of isPlaying therefore
    // says nothing about whether the music can be heard.
    EXPECT_TRUE(s.bgMusic->isPlaying());
    EXPECT_TRUE(s.bgMusic->mute);
    EXPECT_FLOAT_EQ(s.bgMusic->volume, 0);
    EXPECT_FLOAT_EQ(s.bgMusic->effectiveVolume(), 0);
}

TEST_F(SoundManagerTest, NewMusicRightAfterAFadeOutKeepsPlaying) {
    SoundManager& s = Make();
    s.PlayBGM();
    Step(1.2f);
    s.StopSound(GameSound::BGM);
    Step(0.4f);
    EXPECT_LT(s.bgMusic->volume, 1.0f);
    // Comes 24 frames into the fade-out, while the volume is still on its way down, so the fade-in
    // has to take over from a fade that has not ended.
    s.PlayBGM();
    // Three seconds reach well past the end of the interrupted fade-out. If its closing stop were
    // still pending, the new music would fall silent within this time.
    Step(3);
    EXPECT_TRUE(s.bgMusic->isPlaying());
    EXPECT_FLOAT_EQ(s.bgMusic->volume, 1);

    // Lobby is not what is playing, yet the stop works: the music values share one source, and
    // stopping one of them fades out whatever runs there. The 66 frames that follow cover the
    // fade.
    s.StopSound(GameSound::Lobby);
    Step(1.1f);
    EXPECT_FALSE(s.bgMusic->isPlaying()) << "a fade-out left alone stops the music";
}

TEST_F(SoundManagerTest, WithSoundOffNoEffectSourceIsAudible) {
    data.SetSoundSetting(false);
    SoundManager& s = Make();
    s.PlayFootStep();
    s.PlaySoundBoxDrag();
    s.PlaySoundEnemyMove();
    s.PlaySoundReward();
    // The source for one-shots and the three loop sources. Each has been started by now, so the
    // silence has to come from the mute and not from a lack of sound.
    for (drift::AudioSource* source : {s.fxSound.get(), s.fxSoundFootStep.get(),
                                       s.fxSoundBoxDrag.get(), s.fxSoundEnemiesMoving.get()}) {
        SCOPED_TRACE(source->gameObject().name());
        EXPECT_TRUE(source->mute);
        EXPECT_FLOAT_EQ(source->effectiveVolume(), 0);
    }
    EXPECT_FALSE(s.bgMusic->mute) << "music has its own setting";

    // Switched on a live manager, with the loops still running. Only the mute may change: the
    // footstep source must come back at its 0.1, not at the 1 of the one-shot source.
    s.SettingFxSound(true);
    EXPECT_FLOAT_EQ(s.fxSound->effectiveVolume(), 1);
    EXPECT_FLOAT_EQ(s.fxSoundFootStep->effectiveVolume(), 0.1f)
        << "a playing loop returns at its own level";
}

TEST_F(SoundManagerTest, VibrationFollowsItsSetting) {
    SoundManager& s = Make();
    ASSERT_TRUE(s.isViberate);
    s.PlayViberateHitCutObject();
    EXPECT_EQ(drift::Vibration::lastDuration(), 75);
    s.PlayViberateEndGame();
    EXPECT_EQ(drift::Vibration::lastDuration(), 500);
    s.SettingViberation(false);
    s.PlayViberateHitCutObject();
    s.PlayViberateEndGame();
    // Counted since SetUp reset the counters: the two calls made while vibration was on. The two
    // made after it was switched off must add nothing.
    EXPECT_EQ(drift::Vibration::requestCount(), 2);

    data.SetViberateSetting(false);
    // The frame after Destroy lets the old manager go before Make builds the next one, which then
    // has to take the stored setting and not a value left over from its predecessor.
    drift::Object::Destroy(&s.gameObject());
    engine.StepFrames(1);
    SoundManager& next = Make();
    EXPECT_FALSE(next.isViberate);
}

TEST_F(SoundManagerTest, SoundsByEnumValue) {
    SoundManager& s = Make();
    // Both music values are accepted without an exception though they play nothing. StopSound,
    // further down, refuses BGM_BONUS, so the two calls do not take the same set of values.
    s.PlayFxSound(GameSound::BGM);
    s.PlayFxSound(GameSound::BGM_BONUS);
    EXPECT_TRUE(started.empty()) << "music values play nothing";
    EXPECT_FALSE(s.bgMusic->isPlaying());

    struct Case {
        SoundValue value;
        const char* clip;
    };
    // The two collect values pick entries 0 and 1 of the collect list, so reordering that list
    // changes what the player hears. Footstep goes to its loop instead of a one-shot.
    for (Case c :
         {Case{GameSound::Spin, "AudioSpinWheel"}, Case{Other::MineExplode, "AudioMineExplode"},
          Case{Other::FireExtinguished, "AudioFireExtinguished"},
          Case{Other::ObjectExploded, "ObjectExploded"},
          Case{TypeSoundIngame::PICK_COIN, "ListAudioCollects_0"},
          Case{TypeSoundIngame::COLLECT_SPEED, "ListAudioCollects_1"},
          Case{GameSound::Footstep, "fxSoundFootStep"}}) {
        SCOPED_TRACE(c.clip);
        started.clear();
        s.PlayFxSound(c.value);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].clip, c.clip);
    }
    // Has to end the loop as StopFootStep does and clear its mark; with the mark left set, the
    // next play would be taken for a repeat.
    s.StopSound(GameSound::Footstep);
    EXPECT_FALSE(s.isPlayFootStep);

    // None of these values names the reward sound that is playing, yet each must end it: stopping
    // an effect clears all one-shots on the shared source. The check for more than zero beforehand
    // keeps the zero afterwards from passing on an idle source.
    for (SoundValue stopsEffects :
         {SoundValue{GameSound::Spin}, SoundValue{LevelResult::Win}, SoundValue{WeaponType::NONE},
          SoundValue{TypeSoundIngame::NONE}, SoundValue{Other::MineExplode}}) {
        SCOPED_TRACE(SoundValueName(stopsEffects));
        s.PlaySoundReward();
        ASSERT_GT(s.fxSound->oneShotsPlaying(), 0);
        s.StopSound(stopsEffects);
        EXPECT_EQ(s.fxSound->oneShotsPlaying(), 0);
    }

    struct Bad {
        bool play;
        SoundValue value;
        const char* message;
    };
    // Play and stop refuse different values: WeaponType::NONE can be stopped, as shown above, but
    // not played. The message holds the bare value name without its enum.
    for (Bad b : {Bad{true, BreakableObjectSound::Metal, "Metal is not supported"},
                  Bad{false, BreakableObjectSound::Rock, "Rock is not supported"},
                  Bad{true, WeaponType::NONE, "NONE is not supported"},
                  Bad{false, GameSound::BGM_BONUS, "BGM_BONUS is not supported"},
                  Bad{false, Other::ObjectExploded, "ObjectExploded is not supported"}}) {
        SCOPED_TRACE(b.message);
        try {
            b.play ? s.PlayFxSound(b.value) : s.StopSound(b.value);
            // Reached when the call did not throw. Other exception types are not caught here, so
            // they fail the test on their own.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST_F(SoundManagerTest, TheTemplateBuildsTheInstanceWhenNoneExists) {
    SoundManager::RegisterTemplate(); // other tests of this program may have cleared it
    // This test does not call Make, so there is no manager yet and the lookup has to build one
    // from the template, with its sources and clips filled in.
    SoundManager* s = SoundManager::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "SoundManager");
    ASSERT_TRUE(s->fxSoundBoxDrag);
    EXPECT_EQ(s->fxSoundBoxDrag->clip->name(), "fxSoundBoxDrag");
    EXPECT_EQ(s->soundData.player_die->name(), "player_die");
}

TEST(SoundData, EveryClipHasARecipe) {
    const std::filesystem::path sounds = std::filesystem::path(DRIFT_SOURCE_ASSETS) / "sounds";
    drift::Engine engine;
    const SoundData d = SoundData::Load();
    std::vector<SoundData::Clip> clips = d.audioBGM;
    clips.insert(clips.end(), d.ListAudioCollects.begin(), d.ListAudioCollects.end());
    for (const auto& c : {d.btn_replay,
                          d.click,
                          d.coin_button,
                          d.hit_zombie,
                          d.reward,
                          d.spikes,
                          d.win,
                          d.blackhole,
                          d.gate_enter,
                          d.gate_open,
                          d.player_die,
                          d.robot_explode,
                          d.robot_shot,
                          d.robot_shot_wall,
                          d.slide,
                          d.vent,
                          d.bd_gate_open,
                          d.bd_gate_close,
                          d.AudioRevive,
                          d.AudioSpinWheel,
                          d.AudioWin,
                          d.AudioLose,
                          d.AudioLobby,
                          d.AudioOverTime,
                          d.AudioMineExplode,
                          d.AudioFireExtinguished,
                          d.ObjectExploded})
        clips.push_back(c);
    for (const char* loop :
         {SoundData::kFootStepLoop, SoundData::kBoxDragLoop, SoundData::kEnemiesMovingLoop})
        clips.push_back(drift::AudioClip::Load(loop));
    // 27 single clips and 3 loops leave 5 for the two lists. Adding to a list changes this total
    // and fails here, but a new single field goes unchecked until it is also written into the list
    // above.
    EXPECT_EQ(clips.size(), 35u);
    for (const auto& c : clips)
        EXPECT_TRUE(std::filesystem::exists(sounds / (c->name() + ".sfx"))) << c->name();
}

} // namespace
