#pragma once

// A small synthesiser: sources, envelopes and filters that chain into a description of a sound.
// Times are in seconds and pitches in hertz. The same description always gives the same samples.

#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace Audio {

constexpr int SampleRate = 44100;

std::size_t sampleCount(double seconds);

/// The number of a note such as "A4", "F#3" or "Bb2", in semitones with "A4" at 69.
int noteNumber(std::string_view name);
double pitchOf(int noteNumber);
double pitchOf(std::string_view name);

/// A value that may change over time.
class Curve
{
public:
    Curve(double constant) : mFunction([constant](double) { return constant; }) {}

    template <std::invocable<double> Function>
    Curve(Function function) : mFunction(function)
    {}

    double at(double seconds) const { return mFunction(seconds); }

private:
    std::function<double(double)> mFunction;
};

/// Slides evenly in pitch, then stays.
Curve glide(double from, double to, double seconds);

/// Swings around a centre by a fraction of it.
Curve wobble(Curve centre, double depth, double rate);

enum class Wave
{
    Sine,
    Triangle,
    Square,
    Saw
};

/// Mono samples, nominally within -1..1.
class Sound
{
public:
    Sound() = default;
    explicit Sound(std::vector<float> samples) : mSamples(std::move(samples)) {}

    const std::vector<float>& samples() const { return mSamples; }
    double seconds() const { return static_cast<double>(mSamples.size()) / SampleRate; }

    Sound shaped(const Curve& gain) const;

    /// Starts at once and dies away to nothing over its length.
    Sound decaying() const;

    /// Fades in and out.
    Sound swelling(double attack, double release) const;

    Sound lowPass(const Curve& cutoff, double resonance = 0.7) const;
    Sound highPass(const Curve& cutoff, double resonance = 0.7) const;
    Sound bandPass(const Curve& centre, double resonance) const;

    /// Overdrives, which thickens a sound and evens out its level.
    Sound driven(double amount) const;

    Sound delayed(double seconds) const;
    Sound echoed(double delay, double feedback, int repeats) const;

    /// The last `length` seconds, with their end blended into what came before their start so that they loop.
    Sound looped(double length) const;

    /// Centred on zero, with this peak.
    Sound normalized(double peak) const;

    friend Sound operator+(const Sound& a, const Sound& b);
    friend Sound operator*(const Sound& sound, double gain) { return sound.shaped(gain); }

private:
    enum class Band
    {
        Low,
        High,
        Middle
    };

    Sound filtered(Band band, const Curve& frequency, double resonance) const;

    std::vector<float> mSamples;
};

Sound tone(Wave wave, const Curve& pitch, double seconds);
Sound noise(double seconds);

/// Random clicks, so many to the second.
Sound crackle(double rate, double seconds);

/// A sine whose phase another sine, at `ratio` times the pitch, shakes. Odd ratios sound like metal or glass.
Sound modulated(const Curve& pitch, double ratio, const Curve& depth, double seconds);

}  // namespace Audio
