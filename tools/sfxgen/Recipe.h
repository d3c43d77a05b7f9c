#pragma once
// A sound recipe: a few lines of text that describe one clip (layered voices) or one music loop
// (tracks of notes on a beat grid). The format is described in docs/art.md.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drift::sfx {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Curve { Exp, Linear };

// A value that may glide from one end to the other over a voice's sounding time.
struct Glide {
    double from = 0;
    double to = 0;
    Curve curve = Curve::Exp;
    double At(double u) const;
};

struct Envelope {
    double attack = 0.005;
    double decay = 0.08;
    double sustain = 0.7;
    double release = 0.06;
};

// One struck note of a track: its start and length in steps, and its pitches (a chord has several;
// none means the track's own frequency, as for a drum hit).
struct Note {
    double startStep = 0;
    double steps = 1;
    std::vector<double> freqs;
};

struct Voice {
    int line = 0; // where it starts, for error messages
    bool isTrack = false;
    Wave wave = Wave::Sine;
    double duty = 0.5;
    Glide freq{440, 440};
    std::optional<Glide> lowpass;
    Envelope env;
    double volume = 1;
    double vibratoRate = 0;  // Hz
    double vibratoDepth = 0; // semitones
    // Plain voices: seconds.
    double start = 0;
    std::optional<double> length;
    // Tracks: beats and steps.
    double step = 0.5;
    double gate = 0.85;
    double transpose = 0;
    std::vector<Note> notes;
    double trackSteps = 0; // the track's length, rests included
};

struct Recipe {
    std::string file;
    std::optional<double> duration; // seconds
    double tempo = 0;               // beats per minute
    double beats = 0;
    double volume = 1;
    int volumeLine = 1;
    std::optional<double> peak;
    bool loop = false;
    std::uint32_t seed = 1;
    std::vector<Voice> voices;

    double BeatSeconds() const { return tempo > 0 ? 60.0 / tempo : 0; }
};

// "file:line:column: message".
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string file, int line, int column, const std::string& message);
    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    int Column() const { return column_; }
    const std::string& Message() const { return message_; }

private:
    std::string file_;
    int line_;
    int column_;
    std::string message_;
};

Recipe ParseRecipe(std::string_view text, const std::string& file);
Recipe LoadRecipe(const std::string& path);

// Frequency of a note name such as "A4", "F#3" or "Bb5"; empty when the text is not one.
std::optional<double> NoteFrequency(std::string_view name);

} // namespace drift::sfx
