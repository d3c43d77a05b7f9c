/*
 * Turns a recipe into sound in three stages. Strikes flattens voices, track repeats and chords
 * into a list of single notes, and Play adds each of them into one growing mix of doubles. Render
 * then fits the mix to its final length, by folding, trimming or padding, and only after that
 * measures the peak and picks the gain. EncodeWav and WriteWav work on the finished floats and do
 * not depend on the rendering stages.
 */
#include "tools/sfxgen/Synth.h"

#include "engine/core/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace drift::sfx {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Never start or stop a sound in zero time: that is an audible click.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.002;

// One sounding note: a plain voice, or one pitch of one note of a track.
struct Strike {
    // Points into the Recipe given to Strikes, so that recipe must outlive the list.
    const Voice* voice = nullptr;
    double start = 0; // seconds
    double gate = 0;  // seconds held before the release
    Glide freq;
    std::uint32_t seed = 1;
};

// A two-pole low-pass that carries its state from sample to sample, so one instance must serve one
// signal only. Coefficients are recomputed only when the cutoff changes, while the state is kept,
// which lets the cutoff glide without restarting the filter.
class Lowpass {
public:
    double Process(double in, double cutoff) {
        if (cutoff != cutoff_) {
            cutoff_ = cutoff;
            // tan runs off to infinity at half the sample rate, so the cutoff is held to 0.45 *
            // 44100 = 19845 Hz.
            double g =
                std::tan(std::numbers::pi * std::min(cutoff, 0.45 * kSampleRate) / kSampleRate);
            constexpr double k = std::numbers::sqrt2; // Butterworth damping
            a1_ = 1 / (1 + g * (g + k));
            a2_ = g * a1_;
            a3_ = g * a2_;
        }
        double v3 = in - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return v2;
    }

private:
    double cutoff_ = -1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Smooths the corners of square and saw waves so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. The result is nonzero only within
    // one step of the wrap: at t = 0 it is -1, which puts a saw's first sample at -1 + 1 = 0,
    // midway through its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Rises linearly to 1, falls along a parabola to the sustain level, then holds. With the default
// envelope, t = 0.045 is halfway through the decay: u = 0.5, so 0.7 + 0.3 * 0.25 = 0.775. A zero
// decay skips its branch and so never divides by zero.
double Level(const Envelope& e, double t) {
    double a = std::max(e.attack, kMinAttack);
    if (t < a) return t / a;
    t -= a;
    if (t < e.decay) {
        double u = 1 - t / e.decay;
        return e.sustain + (1 - e.sustain) * u * u;
    }
    return e.sustain;
}

double Release(const Envelope& e) {
    return std::max(e.release, kMinRelease);
}

// The release starts from whatever level was reached at the gate, so a note let go during its
// attack fades without a jump.
double Gain(const Envelope& e, double t, double gate) {
    if (t < gate) return Level(e, t);
    double u = (t - gate) / Release(e);
    if (u >= 1) return 0;
    return Level(e, gate) * (1 - u) * (1 - u);
}

void Play(const Strike& s, std::vector<double>& out) {
    const Voice& v = *s.voice;
    double sounding = s.gate + Release(v.env);
    auto first = static_cast<std::size_t>(std::llround(s.start * kSampleRate));
    auto count = static_cast<std::size_t>(std::ceil(sounding * kSampleRate));
    if (out.size() < first + count) out.resize(first + count, 0);

    // An odd multiplier maps different seeds to different starting states, and the 1 keeps seed 0
    // from giving zero, where the xorshift below would stick.
    std::uint32_t noise = s.seed * 2654435761u + 1;
    Lowpass noiseFilter, toneFilter;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        // Glides span the gate plus the release, so pitch and cutoff are still moving while the
        // note fades.
        double u = std::min(t / sounding, 1.0);
        double f = s.freq.At(u);
        if (v.vibratoDepth > 0)
            f *= std::pow(2.0, v.vibratoDepth / 12 * std::sin(kTwoPi * v.vibratoRate * t));
        // At most half a cycle per sample, which is also why a single subtraction is enough to
        // wrap the phase below.
        double dt = std::min(f / kSampleRate, 0.5);
        double x = 0;
        switch (v.wave) {
        case Wave::Sine:
            x = std::sin(kTwoPi * phase);
            break;
        case Wave::Triangle:
            x = 1 - 4 * std::abs(phase - 0.5);
            break;
        case Wave::Saw:
            x = 2 * phase - 1 - PolyBlep(phase, dt);
            break;
        case Wave::Square:
            // Less the mean of a lopsided square, so a narrow pulse adds no offset.
            x = (phase < v.duty ? 1 : -1) + PolyBlep(phase, dt) -
                PolyBlep(std::fmod(phase + 1 - v.duty, 1.0), dt) - (2 * v.duty - 1);
            break;
        case Wave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // For noise the frequency is the colour: a low-pass cutoff.
            x = noiseFilter.Process(double(noise) / 2147483648.0 - 1, f);
            break;
        }
        // Phase is accumulated rather than computed from f * t, so a glide or vibrato bends the
        // pitch without breaking the waveform.
        phase += dt;
        if (phase >= 1) phase -= 1;
        if (v.lowpass) x = toneFilter.Process(x, v.lowpass->At(u));
        out[first + i] += x * Gain(v.env, t, s.gate) * v.volume;
    }
}

// Each strike takes the next seed, so the same recipe gives the same noise on each run; reordering
// voices or notes changes it.
std::vector<Strike> Strikes(const Recipe& r) {
    std::vector<Strike> strikes;
    std::uint32_t seed = r.seed;
    for (const Voice& v : r.voices) {
        if (!v.isTrack) {
            // Without a length, a plain voice fills the recipe's duration: 1 s with start 0.25 and
            // release 0.06 gives a gate of 0.69. With neither, it lasts just its attack and decay.
            double gate = v.env.attack + v.env.decay;
            if (v.length)
                gate = *v.length;
            else if (r.duration)
                gate = std::max(*r.duration - v.start - Release(v.env), kMinAttack);
            strikes.push_back({&v, v.start, gate, v.freq, seed++});
            continue;
        }
        double stepSeconds = v.step * r.BeatSeconds();
        // The track repeats to fill the recipe's beats: 16 beats over 8 steps of 0.5 beat is 16 /
        // 4 = 4 passes. Without beats it plays once.
        int repeats = r.beats > 0 ? int(std::lround(r.beats / (v.trackSteps * v.step))) : 1;
        double shift = std::pow(2.0, v.transpose / 12);
        for (int rep = 0; rep < repeats; ++rep) {
            for (const Note& n : v.notes) {
                double start = (rep * v.trackSteps + n.startStep) * stepSeconds;
                double gate = n.steps * stepSeconds * v.gate;
                if (n.freqs.empty()) {
                    Glide g = v.freq;
                    g.from *= shift;
                    g.to *= shift;
                    strikes.push_back({&v, start, gate, g, seed++});
                }
                for (double f : n.freqs)
                    strikes.push_back({&v, start, gate, Glide{f * shift, f * shift}, seed++});
            }
        }
    }
    return strikes;
}

} // namespace

double Peak(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, double(std::abs(s)));
    return peak;
}

std::vector<float> Render(const Recipe& r) {
    std::vector<double> mix;
    for (const Strike& s : Strikes(r))
        Play(s, mix);

    // Without a duration the clip ends with its last release.
    std::size_t length =
        r.duration ? std::size_t(std::llround(*r.duration * kSampleRate)) : mix.size();
    if (r.loop) {
        // Tails that ring past the end come back in at the start, so the loop has no seam.
        for (std::size_t i = length; i < mix.size(); ++i)
            mix[i % length] += mix[i];
        mix.resize(length);
    } else if (mix.size() > length) {
        mix.resize(length);
        // Cutting a sounding mix would click, so the last 10 ms (441 samples) ramp down to zero; a
        // shorter clip fades over its whole length.
        std::size_t fade = std::min<std::size_t>(length, kSampleRate / 100);
        for (std::size_t i = 0; i < fade; ++i)
            mix[length - 1 - i] *= double(i) / fade;
    } else {
        mix.resize(length, 0);
    }

    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // Also protects the division by peak below.
    if (peak <= 1e-6) throw RecipeError(r.file, 1, 1, "the recipe renders silence");
    // A requested peak replaces the volume: a mix peaking at 1.6 with peak 0.8 gets a gain of 0.5.
    double gain = r.peak ? *r.peak / peak : r.volume;
    if (peak * gain > 1.0)
        throw RecipeError(r.file, r.volumeLine, 1,
                          fmt::format("the mix peaks at {:.2f}, above full scale: lower 'volume' "
                                      "or set 'peak'",
                                      peak * gain));
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = float(mix[i] * gain);
    return out;
}

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    std::string bytes;
    // Bytes are written lowest first, as RIFF requires, whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(char(v & 0xff));
        bytes.push_back(char(v >> 8));
    };
    auto dataBytes = std::uint32_t(samples.size() * 2);
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(std::uint32_t(sampleRate));
    u32(std::uint32_t(sampleRate) * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (float s : samples) {
        // Samples from other callers may exceed full scale and would overflow 16 bits.
        double clamped = std::clamp(double(s), -1.0, 1.0);
        u16(std::uint16_t(std::int16_t(std::lround(clamped * 32767))));
    }
    return bytes;
}

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!Files::WriteAtomic(path, EncodeWav(samples)))
        throw std::runtime_error(fmt::format("cannot write {}", path.string()));
}

} // namespace drift::sfx
