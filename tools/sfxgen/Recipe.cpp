/*
 * Reads the text form of a sound recipe into a Recipe, or throws a RecipeError that names file,
 * line and column. The parser cuts each line into words, and the first word decides whether the
 * line sets something for the whole recipe, opens a voice or track, or sets something on the one
 * opened last. Order in the text therefore matters: global keys come before the first voice. Rules
 * that span several lines, such as a loop needing a length, are checked in Finish once the whole
 * text is read.
 */
#include "tools/sfxgen/Recipe.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace drift::sfx {

// The exponential curve covers equal ratios in equal times: from 200 to 800, halfway is 400, where
// the linear one gives 500. A ratio needs both ends above zero, so other values fall back to
// linear.
double Glide::At(double u) const {
    if (from == to) return from;
    if (curve == Curve::Linear || from <= 0 || to <= 0) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

// The exception's text carries the position in front, while message_ keeps the bare words.
RecipeError::RecipeError(std::string file, int line, int column, const std::string& message)
    : std::runtime_error(fmt::format("{}:{}:{}: {}", file, line, column, message)),
      file_(std::move(file)), line_(line), column_(column), message_(message) {}

// Reads a letter in either case, an optional # or b, and an octave from 0 to 9. The pitch is
// equal-tempered from A4 = 440 Hz, which is MIDI note 69: C4 is 12 * 5 + 0 = 60, nine semitones
// lower, about 261.6 Hz.
std::optional<double> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // The second character decides: 'b3' is the note B, 'bb3' is B flat. A semitone may leave
    // 0..11, which needs no wrapping: Cb4 becomes 59, the same as B3.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    int octave = 0;
    auto rest = name.substr(i);
    if (rest.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    // The number must use up the rest of the name, so 'C4x' is refused.
    if (ec != std::errc() || end != rest.data() + rest.size() || octave < 0 || octave > 9)
        return std::nullopt;
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

constexpr double kMaxSeconds = 60;

// A word as a view into the recipe's text, with its column counted from 1.
struct Token {
    std::string_view text;
    int column = 0;
};

struct Position {
    int line = 0;
    int column = 0;
};

// Good for one run: Run moves the finished recipe out of the parser.
class Parser {
public:
    Parser(std::string_view text, std::string file) : text_(text) {
        recipe_.file = std::move(file);
    }

    Recipe Run() {
        int number = 0;
        std::size_t pos = 0;
        // The <= gives an empty text one empty line, so Finish still reports it as a recipe
        // without voices. At the end of the text the position passes the size and the loop stops.
        while (pos <= text_.size()) {
            std::size_t eol = text_.find('\n', pos);
            if (eol == std::string_view::npos) eol = text_.size();
            ++number;
            ParseLine(number, text_.substr(pos, eol - pos));
            pos = eol + 1;
        }
        Finish();
        return std::move(recipe_);
    }

private:
    [[noreturn]] void Fail(int line, int column, const std::string& message) const {
        throw RecipeError(recipe_.file, line, column, message);
    }
    [[noreturn]] void Fail(const Token& t, const std::string& message) const {
        Fail(line_, t.column, message);
    }

    void ParseLine(int number, std::string_view raw) {
        line_ = number;
        tokens_.clear();
        std::size_t i = 0;
        while (i < raw.size()) {
            char c = raw[i];
            if (c == '#') break;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            std::size_t start = i;
            // '#' opens a comment only where a word would start: inside one it is a sharp (F#3).
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r')
                ++i;
            tokens_.push_back({raw.substr(start, i - start), static_cast<int>(start) + 1});
        }
        // Where a missing argument would have gone.
        endColumn_ =
            tokens_.empty() ? 1 : tokens_.back().column + int(tokens_.back().text.size()) + 1;
        if (tokens_.empty()) return;
        Dispatch();
    }

    // A missing argument is reported one blank after the last word: 'gate' alone on a line points
    // to column 6.
    const Token& Arg(std::size_t i, std::string_view what) const {
        if (i >= tokens_.size())
            Fail(line_, endColumn_, fmt::format("'{}' needs {}", tokens_[0].text, what));
        return tokens_[i];
    }
    // The count includes the key itself, so a key with one value passes 2.
    void NoMoreThan(std::size_t count) const {
        if (tokens_.size() > count)
            Fail(tokens_[count], fmt::format("unexpected '{}'", tokens_[count].text));
    }

    // Takes a plain number or one fraction, such as 1/3, which suits steps in beats. '1/2/3' is
    // refused because '2/3' is not a plain number, and so are a zero divisor, infinity and NaN.
    // Both limits are allowed values.
    double Number(const Token& t, double min, double max, std::string_view what) const {
        double value = 0;
        std::string_view s = t.text;
        std::size_t slash = s.find('/');
        auto parse = [&](std::string_view part, double& out) {
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
            return ec == std::errc() && end == part.data() + part.size() && std::isfinite(out);
        };
        bool ok = false;
        if (slash == std::string_view::npos) {
            ok = parse(s, value);
        } else {
            double num = 0, den = 0;
            ok = parse(s.substr(0, slash), num) && parse(s.substr(slash + 1), den) && den != 0;
            value = ok ? num / den : 0;
        }
        if (!ok) Fail(t, fmt::format("'{}' is not a number", t.text));
        if (value < min || value > max)
            Fail(t, fmt::format("{} must be between {} and {}", what, min, max));
        return value;
    }

    // Seconds, or milliseconds with an "ms" suffix.
    double Time(const Token& t, double max, std::string_view what) const {
        // The copy keeps the column, so an error still points to the start of the word.
        Token bare = t;
        double scale = 1;
        // Tested before the plain 's', with which such a word ends too.
        if (t.text.ends_with("ms")) {
            bare.text = t.text.substr(0, t.text.size() - 2);
            scale = 0.001;
        } else if (t.text.ends_with("s")) {
            bare.text = t.text.substr(0, t.text.size() - 1);
        }
        if (bare.text.empty()) Fail(t, fmt::format("'{}' is not a time", t.text));
        // The limit is turned into the unit written, so the range check and its message speak of
        // that unit: with a limit of 60 s, '250ms' is checked against 60000 and returned as 0.25.
        return Number(bare, 0, max / scale, what) * scale;
    }

    // Note names are tried first; they start with a letter, so they cannot be mistaken for
    // numbers. A word starting otherwise than with a digit or a dot gets the broader message, '-5'
    // among them.
    double Frequency(const Token& t) const {
        if (auto f = NoteFrequency(t.text)) return *f;
        if (!t.text.empty() &&
            (std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text[0] == '.'))
            return Number(t, 1, 20000, "a frequency");
        Fail(t, fmt::format("'{}' is neither a frequency nor a note name", t.text));
    }

    // Reads 'A', 'A -> B' and either with a curve word after it. With one frequency both ends are
    // equal, and Glide::At then returns it unchanged whatever the curve.
    Glide ParseGlide(std::size_t first) const {
        Glide g;
        g.from = g.to = Frequency(Arg(first, "a frequency"));
        std::size_t next = first + 1;
        if (next < tokens_.size() && tokens_[next].text == "->") {
            g.to = Frequency(Arg(next + 1, "a frequency after '->'"));
            next += 2;
        }
        if (next < tokens_.size()) {
            if (tokens_[next].text == "linear")
                g.curve = Curve::Linear;
            else if (tokens_[next].text == "exp")
                g.curve = Curve::Exp;
            else
                Fail(tokens_[next],
                     fmt::format("expected '->', 'linear' or 'exp', not '{}'", tokens_[next].text));
            ++next;
        }
        NoMoreThan(next);
        return g;
    }

    // The insertion leaves an existing entry alone, so on a repeat it yields the place of the
    // first use for the message.
    void Once(std::map<std::string, Position, std::less<>>& seen, const Token& key,
              std::string_view scope) {
        auto [it, fresh] = seen.emplace(std::string(key.text), Position{line_, key.column});
        if (!fresh)
            Fail(key, fmt::format("'{}' given twice {} (first on line {})", key.text, scope,
                                  it->second.line));
    }

    // The one key with two meanings is 'volume': before the first voice or track it sets the whole
    // recipe's level, after it the level of that voice.
    void Dispatch() {
        const Token& key = tokens_[0];
        std::string_view k = key.text;
        if (k == "voice" || k == "track") {
            NoMoreThan(1);
            Voice v;
            v.line = line_;
            v.isTrack = k == "track";
            recipe_.voices.push_back(v);
            // Repeats are counted per voice, so the next one may give the same keys again.
            voiceKeys_.clear();
            return;
        }
        bool globalOnly = k == "duration" || k == "tempo" || k == "beats" || k == "peak" ||
                          k == "loop" || k == "seed";
        if (globalOnly && !recipe_.voices.empty())
            Fail(key, fmt::format("'{}' belongs before the first voice or track", k));
        if (globalOnly || (k == "volume" && recipe_.voices.empty())) {
            Once(globalKeys_, key, "in this recipe");
            return GlobalKey(key);
        }
        // A known voice key before any voice gets a hint on how to start one; other words are
        // plainly unknown.
        if (recipe_.voices.empty()) {
            if (IsVoiceKey(k))
                Fail(key,
                     fmt::format("'{}' belongs to a voice: start one with 'voice' or 'track'", k));
            Fail(key, fmt::format("unknown key '{}'", k));
        }
        VoiceKey(key);
    }

    // This list and the branches of VoiceKey must agree. A key handled there but absent here is
    // refused as unknown; one listed here without a branch would be accepted and do nothing.
    static bool IsVoiceKey(std::string_view k) {
        for (std::string_view name :
             {"wave", "duty", "freq", "lowpass", "envelope", "volume", "vibrato", "start", "length",
              "step", "gate", "transpose", "notes"})
            if (k == name) return true;
        return false;
    }

    void GlobalKey(const Token& key) {
        std::string_view k = key.text;
        if (k == "duration") {
            recipe_.duration = Time(Arg(1, "a time"), kMaxSeconds, "the duration");
            // The time reader lets 0 through, as a voice may start at 0, so an empty clip is
            // refused here.
            if (*recipe_.duration <= 0) Fail(tokens_[1], "the duration must be above 0");
            NoMoreThan(2);
        } else if (k == "tempo") {
            recipe_.tempo = Number(Arg(1, "beats per minute"), 20, 2000, "the tempo");
            NoMoreThan(2);
        } else if (k == "beats") {
            recipe_.beats = Number(Arg(1, "a number of beats"), 1, 512, "the number of beats");
            NoMoreThan(2);
        } else if (k == "volume") {
            recipe_.volume = Number(Arg(1, "a level"), 0, 1, "the volume");
            recipe_.volumeLine = line_;
            NoMoreThan(2);
        } else if (k == "peak") {
            recipe_.peak = Number(Arg(1, "a level"), 0.01, 1, "the peak");
            NoMoreThan(2);
        } else if (k == "loop") {
            recipe_.loop = true;
            NoMoreThan(1);
        } else if (k == "seed") {
            // The range fits 32 bits, and a fraction is cut off: 2.7 becomes 2.
            recipe_.seed =
                static_cast<std::uint32_t>(Number(Arg(1, "a number"), 1, 1e9, "the seed"));
            NoMoreThan(2);
        }
        // Noted for Finish, whose messages point back to these keys. It looks up just those that
        // were given, since a missing entry would throw another kind of error.
        positions_[std::string(k)] = {line_, key.column};
    }

    // Works on the voice or track opened last. The kind is checked before the repeat, so a track
    // key in a voice is reported as misplaced.
    void VoiceKey(const Token& key) {
        Voice& v = recipe_.voices.back();
        std::string_view k = key.text;
        const char* kind = v.isTrack ? "track" : "voice";
        if (!IsVoiceKey(k)) Fail(key, fmt::format("unknown key '{}'", k));
        if ((k == "start" || k == "length") && v.isTrack)
            Fail(key, fmt::format("'{}' belongs to a voice, not a track", k));
        if ((k == "step" || k == "gate" || k == "transpose" || k == "notes") && !v.isTrack)
            Fail(key, fmt::format("'{}' belongs to a track, not a voice", k));
        // A long tune may spread over several 'notes' lines, each going on where the last ended.
        if (k != "notes") Once(voiceKeys_, key, fmt::format("in this {}", kind));

        if (k == "wave") {
            const Token& t = Arg(1, "a waveform");
            static const std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                       {"square", Wave::Square},
                                                                       {"triangle", Wave::Triangle},
                                                                       {"saw", Wave::Saw},
                                                                       {"noise", Wave::Noise}};
            bool found = false;
            for (auto& [name, w] : kWaves)
                if (t.text == name) {
                    v.wave = w;
                    found = true;
                }
            if (!found)
                Fail(t, fmt::format("unknown waveform '{}' (sine, square, triangle, saw, noise)",
                                    t.text));
            NoMoreThan(2);
        } else if (k == "duty") {
            v.duty = Number(Arg(1, "a fraction"), 0.05, 0.95, "the duty");
            NoMoreThan(2);
        } else if (k == "freq") {
            v.freq = ParseGlide(1);
        } else if (k == "lowpass") {
            v.lowpass = ParseGlide(1);
        } else if (k == "envelope") {
            // The four values come in a fixed order, and each text names what is still missing:
            // after 'envelope 10ms 50ms' the message asks for sustain and release.
            v.env.attack = Time(Arg(1, "attack, decay, sustain and release"), 10, "the attack");
            v.env.decay = Time(Arg(2, "decay, sustain and release"), 10, "the decay");
            v.env.sustain = Number(Arg(3, "sustain and release"), 0, 1, "the sustain level");
            v.env.release = Time(Arg(4, "a release time"), 10, "the release");
            NoMoreThan(5);
        } else if (k == "volume") {
            v.volume = Number(Arg(1, "a level"), 0, 1, "the volume");
            NoMoreThan(2);
        } else if (k == "vibrato") {
            v.vibratoRate =
                Number(Arg(1, "a rate in Hz and a depth in semitones"), 0, 40, "the vibrato rate");
            v.vibratoDepth = Number(Arg(2, "a depth in semitones"), 0, 12, "the vibrato depth");
            NoMoreThan(3);
        } else if (k == "start") {
            v.start = Time(Arg(1, "a time"), kMaxSeconds, "the start");
            NoMoreThan(2);
        } else if (k == "length") {
            v.length = Time(Arg(1, "a time"), kMaxSeconds, "the length");
            NoMoreThan(2);
        } else if (k == "step") {
            v.step = Number(Arg(1, "a number of beats"), 1.0 / 64, 16, "the step");
            NoMoreThan(2);
        } else if (k == "gate") {
            v.gate = Number(Arg(1, "a fraction"), 0.05, 1, "the gate");
            NoMoreThan(2);
        } else if (k == "transpose") {
            v.transpose = Number(Arg(1, "semitones"), -48, 48, "the transposition");
            NoMoreThan(2);
        } else if (k == "notes") {
            Arg(1, "at least one note");
            for (std::size_t i = 1; i < tokens_.size(); ++i)
                ParseNote(v, tokens_[i]);
        }
    }

    // "C4", "C4+E4+G4" (a chord), "x" (the track's own frequency), "-" (a rest); ":n" holds for
    // n steps.
    void ParseNote(Voice& v, const Token& t) {
        std::string_view body = t.text;
        double steps = 1;
        std::size_t colon = body.find(':');
        // The length applies to the whole chord, so it is cut off before the notes are split. Its
        // column is worked out for messages: in 'C4:y' at column 7 the length stands at column 10.
        if (colon != std::string_view::npos) {
            Token len{body.substr(colon + 1), t.column + int(colon) + 1};
            if (len.text.empty()) Fail(len, "a note length is missing after ':'");
            steps = Number(len, 1.0 / 16, 256, "a note length");
            body = body.substr(0, colon);
        }
        Note note;
        // trackSteps is the running length of the track. In 'C4 -:2 E4' the first note starts at
        // step 0, the rest moves the total from 1 to 3, and E4 starts at 3.
        note.startStep = v.trackSteps;
        note.steps = steps;
        v.trackSteps += steps;
        // A rest has already moved the total on and leaves no note behind.
        if (body == "-") return;
        // An 'x' is stored with an empty list of frequencies, the mark for the track's own one.
        if (body != "x") {
            std::size_t from = 0;
            while (true) {
                std::size_t plus = body.find('+', from);
                std::string_view part =
                    body.substr(from, plus == std::string_view::npos ? body.npos : plus - from);
                // An empty part, as in 'C4+', is too short for a note name, so a stray plus is
                // refused at its own column.
                auto f = NoteFrequency(part);
                if (!f)
                    Fail(line_, t.column + int(from),
                         fmt::format("'{}' is not a note (like C4, F#3, Bb5, x or -)", part));
                note.freqs.push_back(*f);
                if (plus == std::string_view::npos) break;
                from = plus + 1;
            }
        }
        v.notes.push_back(note);
    }

    // The order of these checks counts: tempo is known to be above 0 before a beat is turned into
    // seconds, and a track is known to have steps before its length divides anything.
    void Finish() {
        Recipe& r = recipe_;
        if (r.voices.empty()) Fail(1, 1, "the recipe has no 'voice' or 'track'");
        auto at = [&](const char* key) { return positions_.at(key); };
        // Both together are refused even when they agree; the message points to whichever was
        // written later.
        if (r.beats > 0 && r.duration) {
            Position p = std::max(at("beats").line, at("duration").line) == at("beats").line
                             ? at("beats")
                             : at("duration");
            Fail(p.line, p.column, "give either 'duration' or 'beats', not both");
        }
        if (r.beats > 0 && r.tempo <= 0)
            Fail(at("beats").line, at("beats").column, "'beats' needs a 'tempo'");
        if (r.loop && !r.duration && r.beats <= 0)
            Fail(at("loop").line, at("loop").column, "a loop needs a 'duration' or 'beats'");
        if (r.beats > 0) {
            // From here on a recipe given in beats has a duration as well: 16 beats at 120 a
            // minute make 8 s.
            r.duration = r.beats * r.BeatSeconds();
            // Clips are short; this also keeps a slip of the pen from asking for hours of samples.
            if (*r.duration > kMaxSeconds)
                Fail(at("beats").line, at("beats").column,
                     fmt::format("{} beats at {} a minute last {:.0f} s, more than {:.0f} s",
                                 r.beats, r.tempo, *r.duration, kMaxSeconds));
        }

        for (std::size_t i = 0; i < r.voices.size(); ++i) {
            Voice& v = r.voices[i];
            if (v.isTrack) {
                if (r.tempo <= 0) Fail(v.line, 1, "a track needs a 'tempo'");
                if (v.trackSteps <= 0) Fail(v.line, 1, "the track has no 'notes'");
                // Checked for tracks in recipes without a length of their own too.
                if (v.trackSteps * v.step * r.BeatSeconds() > kMaxSeconds)
                    Fail(v.line, 1, fmt::format("the track lasts more than {:.0f} s", kMaxSeconds));
                if (r.beats > 0) {
                    double trackBeats = v.trackSteps * v.step;
                    double times = r.beats / trackBeats;
                    // The track must fill the recipe a whole number of times. For 16 beats, 8
                    // steps of half a beat last 4 beats and fit 4 times; a track of 6 beats fits
                    // 2.67 times and one of 32 fits half a time, so both are refused. The
                    // tolerances absorb rounding in steps such as 1/3.
                    if (times < 1 - 1e-9 || std::abs(times - std::round(times)) > 1e-6)
                        Fail(v.line, 1,
                             fmt::format("the track lasts {} beats, which does not divide the {} "
                                         "beats of the recipe",
                                         trackBeats, r.beats));
                }
            } else if (r.duration && v.start >= *r.duration) {
                // A start exactly at the end is refused as well, since nothing would be heard.
                // Without a given duration there is no end to compare with.
                Fail(v.line, 1, "the voice starts after the clip ends");
            }
        }
    }

    // A view, not a copy: the caller's text must outlive the run, as the tokens point into it too.
    std::string_view text_;
    Recipe recipe_;
    // The line being read; errors about a token take their line from here.
    int line_ = 0;
    int endColumn_ = 1;
    std::vector<Token> tokens_;
    std::map<std::string, Position, std::less<>> globalKeys_;
    std::map<std::string, Position, std::less<>> voiceKeys_;
    // Where the global keys stood, filled in after their values have been accepted.
    std::map<std::string, Position> positions_;
};

} // namespace

// The file name goes into the recipe and its error messages; nothing is opened here.
Recipe ParseRecipe(std::string_view text, const std::string& file) {
    return Parser(text, file).Run();
}

// Read in binary, so carriage returns stay in the text, where the line splitter treats them as
// blanks. A file that cannot be opened is reported as a RecipeError at 1:1, so callers have one
// kind of error to handle.
Recipe LoadRecipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path, 1, 1, "cannot read the recipe");
    std::ostringstream s;
    s << in.rdbuf();
    return ParseRecipe(s.str(), path);
}

} // namespace drift::sfx
