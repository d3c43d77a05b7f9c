/*
 * Checks the synthesizer on three levels: the samples it renders, the WAV bytes it writes, and the
 * recipes in the sounds folder. The small tests parse a recipe from a string, render it and
 * measure stretches of the sample vector, so timing, loop wrap, fades and level are judged without
 * listening. The WAV test compares header fields and samples at fixed offsets, then loads the file
 * through SDL. The last tests walk the sounds folder and hold each recipe to limits on peak,
 * offset, length and its ends.
 */
#include "tools/sfxgen/Recipe.h"
#include "tools/sfxgen/Synth.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace drift::sfx {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(DRIFT_SOURCE_ASSETS) / "sounds";

std::vector<float> RenderText(const std::string& text) {
    return Render(ParseRecipe(text, "test.sfx"));
}

// Looks at samples from up to but not including to, cut off at the end of the vector. An empty
// range gives 0, the same as silence.
double MaxAbs(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        m = std::max(m, double(std::abs(s[i])));
    return m;
}

TEST(Synth, IsDeterministicAndTheSeedPicksTheNoise) {
    const std::string recipe = R"(duration 0.3
peak 0.8
seed 5
voice
wave noise
freq 3000 -> 500
voice
wave saw
lowpass 2000
freq 220
vibrato 6 0.3
)";
    std::vector<float> a = RenderText(recipe), b = RenderText(recipe);
    // Sizes and samples are compared exactly, so two renders of one recipe must agree bit for bit,
    // not just closely.
    ASSERT_EQ(a.size(), std::size_t(0.3 * kSampleRate));
    EXPECT_EQ(a, b);
    std::string reseeded = recipe;
    // Only the seed line changes, so a difference in the samples must come from it.
    reseeded.replace(reseeded.find("seed 5"), 6, "seed 6");
    EXPECT_NE(RenderText(reseeded), a);
    EXPECT_NEAR(Peak(a), 0.8, 1e-6);
}

TEST(Synth, TrackNotesStartOnTheirSteps) {
    // One beat a second; the first step is a rest, so the first second is silent.
    std::vector<float> s =
        RenderText("tempo 60\nduration 2\ntrack\nstep 1\nenvelope 5ms 0ms 1 10ms\nnotes - A4\n");
    // Compared with exactly 0, as a rest must add nothing at all, not merely something faint.
    EXPECT_EQ(MaxAbs(s, 0, kSampleRate), 0.0);
    EXPECT_GT(MaxAbs(s, kSampleRate + 441, 2 * kSampleRate), 0.5);
}

TEST(Synth, ALoopCarriesItsTailsRoundToTheStart) {
    // The note rings past the end of the half-second loop; that part must sound at its start.
    std::vector<float> s =
        RenderText("duration 0.5\nloop\nvoice\nstart 0.4\nlength 0.2\nenvelope 5ms 0ms 1 20ms\n");
    ASSERT_EQ(s.size(), std::size_t(kSampleRate / 2));
    // The note sounds from 0.4 s to 0.6 s in a clip of 0.5 s, so its last 0.1 s wraps to the
    // start. The first twentieth of a second lies inside that tail.
    EXPECT_GT(MaxAbs(s, 0, kSampleRate / 20), 0.5);
    EXPECT_EQ(MaxAbs(s, kSampleRate / 5, kSampleRate / 4),
              0.0); // silence between the tail and the note
}

TEST(Synth, AClipCutShortFadesOutInsteadOfClicking) {
    // The voice would run for 1 s, but the clip stops at 0.2 s. An unfaded square wave would end
    // near full level, so a last sample near zero shows the fade.
    std::vector<float> s = RenderText("duration 0.2\nvoice\nwave square\nlength 1\n");
    EXPECT_GT(MaxAbs(s, 0, s.size() / 2), 0.5);
    EXPECT_LT(std::abs(s.back()), 0.01);
}

TEST(Synth, SilenceAndClippingAreErrors) {
    EXPECT_THROW(RenderText("duration 0.1\nvoice\nvolume 0\n"), RecipeError);
    try {
        // Each voice fits the scale by itself; it is their sum that goes over.
        RenderText("duration 0.1\nvolume 1\nvoice\nvoice\nvoice\n"); // three full-scale sines
        FAIL();
    } catch (const RecipeError& e) {
        EXPECT_EQ(e.Line(), 2); // where the level is set
        EXPECT_NE(e.Message().find("above full scale"), std::string::npos) << e.what();
    }
}

TEST(Synth, WavFileIsPcmMono16Bit) {
    std::vector<float> samples = {0.f, 1.f, -1.f, 0.5f, 2.f};
    std::string wav = EncodeWav(samples);
    ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
    // Copies the bytes because the offset need not suit a direct integer read. The value comes out
    // in the host's byte order, so the comparisons need a little-endian machine, like the format.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, wav.data() + at, 4);
        return v;
    };
    auto i16 = [&](std::size_t at) {
        std::int16_t v;
        std::memcpy(&v, wav.data() + at, 2);
        return v;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself: five
    // samples make a 54-byte file and a field of 46.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), std::uint32_t(kSampleRate));
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 2 * samples.size());
    // Sample i sits at 44 + 2 * i, so 46, 48 and 52 are samples 1, 2 and 4. The scale is
    // symmetric: -1 becomes -32767, not -32768.
    EXPECT_EQ(i16(46), 32767);
    EXPECT_EQ(i16(48), -32767);
    EXPECT_EQ(i16(52), 32767); // out of range clamps, never wraps

    fs::path dir = fs::temp_directory_path() / "drift_sfx_test";
    fs::remove_all(dir);
    // The folder was just removed, so this also needs WriteWav to create the missing parents.
    WriteWav(dir / "sub" / "a.wav", samples);
    std::ifstream in(dir / "sub" / "a.wav", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), wav);
    // And SDL, under the game's mixer, reads it as written.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV((dir / "sub" / "a.wav").string().c_str(), &spec, &buffer, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, kSampleRate);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(length, 2 * samples.size());
    SDL_FreeWAV(buffer);
    // Here a.wav is a file and cannot serve as a folder, so creating the parent or opening the
    // file has to fail.
    EXPECT_THROW(WriteWav(dir / "sub" / "a.wav" / "b.wav", samples), std::runtime_error);
    fs::remove_all(dir);
}

// Splits at blanks. The lists below are joined string literals, so each piece must end in a blank
// or its last word would fuse with the next piece's first.
std::set<std::string> Words(const std::string& list) {
    std::istringstream words(list);
    std::set<std::string> out;
    for (std::string w; words >> w;)
        out.insert(w);
    return out;
}

// Every clip the sound manager plays: one-shots, the three loop sources, and the music.
const std::set<std::string> kClips =
    Words("btn_replay click coin_button hit_zombie reward spikes win blackhole gate_enter "
          "gate_open player_die robot_explode robot_shot robot_shot_wall slide vent "
          "bd_gate_open bd_gate_close AudioRevive AudioSpinWheel AudioWin AudioLose "
          "AudioLobby AudioOverTime AudioMineExplode AudioFireExtinguished ObjectExploded "
          "ListAudioCollects_0 ListAudioCollects_1 audioBGM_0 audioBGM_1 audioBGM_2 "
          "fxSoundFootStep fxSoundBoxDrag fxSoundEnemiesMoving ");
// Must match the recipes' loop flags in both directions: a looping recipe absent from this list
// fails, and so does a listed one that does not loop.
const std::set<std::string> kLoops =
    Words("win AudioWin AudioLose AudioLobby audioBGM_0 audioBGM_1 audioBGM_2 "
          "fxSoundFootStep fxSoundBoxDrag fxSoundEnemiesMoving ");

// Extra recipes in the folder are allowed here, but RenderCleanly walks the folder and tests them
// as well.
TEST(ShippedSounds, EveryClipHasARecipe) {
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(kSounds))
        if (e.path().extension() == ".sfx") found.insert(e.path().stem().string());
    for (const std::string& clip : kClips)
        EXPECT_TRUE(found.count(clip)) << clip << ".sfx is missing";
}

TEST(ShippedSounds, RenderCleanly) {
    for (const auto& e : fs::directory_iterator(kSounds)) {
        if (e.path().extension() != ".sfx") continue;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        Recipe r = LoadRecipe(e.path().string());
        std::vector<float> s = Render(r);
        ASSERT_GT(s.size(), 1000u);
        double peak = Peak(s);
        EXPECT_LE(peak, 0.9); // headroom for the mixer
        EXPECT_GE(peak, 0.3); // and not lost under the others
        double mean = 0;
        for (float x : s)
            mean += x;
        EXPECT_LT(std::abs(mean / s.size()), 0.01); // no offset to thump on start and stop
        EXPECT_EQ(r.loop, kLoops.count(name) == 1);
        if (r.loop) {
            // The wrap from the last sample to the first is no bigger a step than the clip's own.
            std::vector<float> steps;
            for (std::size_t i = 1; i < s.size(); ++i)
                steps.push_back(std::abs(s[i] - s[i - 1]));
            // Takes the step at the 99.9 % rank as the limit, so a few extreme jumps do not loosen
            // it. With 10000 steps that is index 9990, leaving nine ranked above. nth_element
            // reorders the vector and puts just that one index in its sorted place.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            EXPECT_LE(std::abs(s.back() - s.front()), steps[steps.size() * 999 / 1000]);
        } else {
            // A one-shot starts from silence and returns to it, so both ends must be near zero or
            // they would click.
            EXPECT_LT(std::abs(s.front()), 0.01);
            EXPECT_LT(std::abs(s.back()), 0.01);
            // Effects stay short; the longest follows the lucky wheel's 3 s turn.
            EXPECT_LE(s.size(), std::size_t(3.5 * kSampleRate));
        }
    }
}

} // namespace
} // namespace drift::sfx
