/*
 * Pins down what the recipe parser accepts and where it points when it refuses. A table of short
 * faulty recipes goes through one test body, which compares the file, line, column and message of
 * the RecipeError thrown. A full recipe is then parsed and its fields compared with values worked
 * out by hand. Note names and an unreadable file have tests of their own. Nothing is rendered to
 * samples here.
 */
#include "tools/sfxgen/Recipe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drift::sfx {
namespace {

struct BadRecipe {
    const char* name;
    const char* text;
    // Line and column count from 1, and leading blanks count: in "  colour red" the key is at
    // column 3.
    int line;
    int column;
    const char* message; // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecipe. Failures then show the case's name in place of its raw bytes.
void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << c.name;
}

class RecipeErrors : public testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrors, NameFileLineAndColumn) {
    const BadRecipe& c = GetParam();
    try {
        ParseRecipe(c.text, "sounds/test.sfx");
        FAIL() << "parsed without an error";
    } catch (const RecipeError& e) {
        // The name given to ParseRecipe has to come back unchanged in the error, although the text
        // itself came from a string.
        EXPECT_EQ(e.File(), "sounds/test.sfx");
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_EQ(e.Column(), c.column) << e.what();
        EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        // rfind with position 0 can match only at the very start, so this is a prefix test: what()
        // must begin like "sounds/test.sfx:2:3: ".
        EXPECT_EQ(std::string(e.what()).rfind("sounds/test.sfx:" + std::to_string(c.line) + ":" +
                                                  std::to_string(c.column) + ": ",
                                              0),
                  0u)
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parser, RecipeErrors,
    testing::Values(
        BadRecipe{"Empty", "# nothing here\n\n", 1, 1, "no 'voice' or 'track'"},
        BadRecipe{"UnknownKey", "voice\n  colour red\n", 2, 3, "unknown key 'colour'"},
        BadRecipe{"VoiceKeyBeforeVoice", "duration 1\nwave sine\nvoice\n", 2, 1,
                  "belongs to a voice"},
        BadRecipe{"GlobalAfterVoice", "voice\nduration 1\n", 2, 1, "before the first voice"},
        BadRecipe{"NotANumber", "duration 1\nvoice\nvolume loud\n", 3, 8, "'loud' is not a number"},
        BadRecipe{"OutOfRange", "voice\nduty 0.99\n", 2, 6, "between 0.05 and 0.95"},
        BadRecipe{"MissingArgument", "voice\nenvelope 5ms 20ms 0.5\n", 2, 23,
                  "needs a release time"},
        BadRecipe{"ExtraArgument", "voice\nwave sine square\n", 2, 11, "unexpected 'square'"},
        BadRecipe{"UnknownWave", "voice\nwave\tbuzz\n", 2, 6, "unknown waveform 'buzz'"},
        BadRecipe{"TwiceInAVoice", "voice\nvolume 0.5\nvolume 0.4\n", 3, 1, "first on line 2"},
        BadRecipe{"BadGlide", "voice\nfreq 200 to 400\n", 2, 10, "expected '->'"},
        BadRecipe{"TimeWithoutNumber", "voice\nlength ms\n", 2, 8, "'ms' is not a time"},
        BadRecipe{"StartOnTrack", "tempo 120\ntrack\nstart 0.5\n", 3, 1,
                  "belongs to a voice, not a track"},
        BadRecipe{"NotesOnVoice", "voice\nnotes C4\n", 2, 1, "belongs to a track"},
        BadRecipe{"BadNoteInChord", "tempo 120\ntrack\nnotes C4 E4+H4:2\n", 3, 13,
                  "'H4' is not a note"},
        BadRecipe{"NoteLengthMissing", "tempo 120\ntrack\nnotes C4:\n", 3, 10, "length is missing"},
        BadRecipe{"TrackWithoutTempo", "duration 1\ntrack\nnotes x\n", 2, 1, "needs a 'tempo'"},
        BadRecipe{"TrackWithoutNotes", "tempo 120\ntrack\nwave sine\n", 2, 1, "has no 'notes'"},
        BadRecipe{"BeatsAndDuration", "tempo 120\nbeats 4\nduration 2\nvoice\n", 3, 1, "not both"},
        BadRecipe{"BeatsWithoutTempo", "beats 4\nvoice\n", 1, 1, "needs a 'tempo'"},
        BadRecipe{"LoopWithoutLength", "loop\nvoice\n", 1, 1, "needs a 'duration' or 'beats'"},
        BadRecipe{"TrackDoesNotDivide", "tempo 120\nbeats 4\nloop\ntrack\nstep 1\nnotes x x x\n", 4,
                  1, "does not divide"},
        BadRecipe{"TooManyBeats", "tempo 20\nbeats 512\nvoice\n", 2, 1, "more than 60 s"},
        BadRecipe{"TrackTooLong", "tempo 20\ntrack\nstep 16\nnotes x:256\n", 2, 1,
                  "more than 60 s"},
        BadRecipe{"VoiceAfterEnd", "duration 0.5\nvoice\nstart 0.6\n", 2, 1,
                  "starts after the clip ends"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recipe, ReadsAFullRecipe) {
    // The track lasts 9 steps of half a beat, 4.5 beats, and so fits exactly twice into the 9
    // beats of the loop. Changing a note length without the beats would make the parser refuse the
    // recipe. The second notes line continues the first, unlike a repeated volume, which is an
    // error.
    Recipe r = ParseRecipe(R"(# a test tune
tempo 120
beats 9
loop
peak 0.5   # normalised
seed 7

track
wave square
duty 1/4
freq 300 -> 150 linear
step 1/2
transpose -12
notes C4 F#4+Bb4:2 - x:3 # a sharp is no comment
notes E4:0.5 -:1.5
)",
                           "tune.sfx");
    EXPECT_DOUBLE_EQ(*r.duration, 4.5); // 9 beats at 120 per minute
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.seed, 7u);
    // Stops the test here if no voice was read, since indexing an empty vector below would be
    // undefined.
    ASSERT_EQ(r.voices.size(), 1u);
    const Voice& v = r.voices[0];
    EXPECT_TRUE(v.isTrack);
    EXPECT_EQ(v.wave, Wave::Square);
    EXPECT_DOUBLE_EQ(v.duty, 0.25);
    EXPECT_EQ(v.freq.curve, Curve::Linear);
    EXPECT_DOUBLE_EQ(v.transpose, -12);
    // Rests take time but sound no note: 1 + 2 + 1 + 3 + 0.5 + 1.5 steps.
    EXPECT_DOUBLE_EQ(v.trackSteps, 9);
    ASSERT_EQ(v.notes.size(), 4u);
    EXPECT_EQ(v.notes[1].freqs.size(), 2u);
    // This is F#4 as written. The transpose of -12 would halve it to about 185 Hz, so parsing
    // keeps the shift apart in v.transpose and leaves the note's frequency alone.
    EXPECT_NEAR(v.notes[1].freqs[0], 369.99, 0.01);
    // The one-step C4, the two-step chord and the one-step rest come first: 1 + 2 + 1 = 4.
    EXPECT_DOUBLE_EQ(v.notes[2].startStep, 4);
    EXPECT_TRUE(v.notes[2].freqs.empty()); // "x": the track's own frequency
}

// The expected values are equal temperament from A4 = 440 Hz. C4 lies nine semitones lower: 440 *
// 2^(-9/12) = 261.626. The letter may be in either case, the sharp follows it, and the octave is a
// single digit, so C10 is refused.
TEST(Recipe, NoteNames) {
    struct Case {
        const char* name;
        double hz; // 0: not a note
    } cases[] = {{"A4", 440},      {"a4", 440},    {"C4", 261.626}, {"F#3", 184.997},
                 {"Bb5", 932.328}, {"C0", 16.352}, {"H4", 0},       {"C", 0},
                 {"C#", 0},        {"C10", 0},     {"C4x", 0},      {"#4", 0}};
    for (const Case& c : cases) {
        auto f = NoteFrequency(c.name);
        if (c.hz == 0) {
            EXPECT_FALSE(f) << c.name;
        } else {
            // Ends the test before the next line would dereference an empty result.
            ASSERT_TRUE(f) << c.name;
            EXPECT_NEAR(*f, c.hz, 0.001) << c.name;
        }
    }
}

TEST(Recipe, AnUnreadableFileIsAnErrorNamingIt) {
    try {
        LoadRecipe("no/such/recipe.sfx");
        FAIL();
    } catch (const RecipeError& e) {
        EXPECT_EQ(e.File(), "no/such/recipe.sfx");
        EXPECT_EQ(e.Line(), 1);
    }
}

} // namespace
} // namespace drift::sfx
