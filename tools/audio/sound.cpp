/*
 * Builds and reshapes single-channel sounds sample by sample. Sources and effects alike pass a
 * function to `generate`, which calls it once per sample in rising order; oscillators, filters and
 * random clicks rely on that order because they carry state from one call to the next. Operations
 * return a new Sound and leave their operands as they were, so they can be chained. Pitch, cutoff
 * and gain come as curves over the seconds since the sound began. Random engines are seeded from
 * the length, which makes repeated runs give the same samples.
 */
#include "audio/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

namespace Audio {
namespace {

constexpr double Tau = 2 * std::numbers::pi;

/// Too short to hear as a fade, long enough not to click.
constexpr double ClickFreeSeconds = 0.002;

template <typename Generator>
Sound generate(std::size_t count, Generator next)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(next(i, static_cast<double>(i) / SampleRate));
    return Sound(std::move(samples));
}

/// A saw with its edge rounded over one sample each way, which keeps high notes from aliasing.
double saw(double phase, double step)
{
    // `phase` runs from 0 up to 1 and `step` is its advance per sample. At the wrap the bare ramp
    // would jump from 1 to -1; the corrections pull both ends to 0, as at phase 0, where -1 + 1 =
    // 0.
    const double ramp = 2 * phase - 1;
    if (phase < step)
        return ramp + std::pow(1 - phase / step, 2);
    if (phase > 1 - step)
        return ramp - std::pow(1 - (1 - phase) / step, 2);
    return ramp;
}

double waveAt(Wave wave, double phase, double step)
{
    switch (wave) {
    case Wave::Triangle:
        // Starts at 0 and rises like the sine: phase 0.25 gives 1 and phase 0.75 gives -1.
        return 1 - 4 * std::abs(std::fmod(phase + 0.25, 1) - 0.5);
    case Wave::Square:
        // Two saws half a cycle apart cancel each other's slope and leave two flat levels: at
        // phase 0.25 this is -0.5 - 0.5 = -1, at 0.75 it is 1. Both edges inherit the saw's
        // rounding.
        return saw(phase, step) - saw(std::fmod(phase + 0.5, 1), step);
    case Wave::Saw:
        return saw(phase, step);
    case Wave::Sine:
        break;
    }
    return std::sin(Tau * phase);
}

/// The standard's distributions differ between libraries; its engines do not.
double randomFraction(std::mt19937& engine)
{
    return static_cast<double>(engine()) / std::mt19937::max();
}

}  // namespace

std::size_t sampleCount(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

int noteNumber(std::string_view name)
{
    // A letter's position is its distance from C in semitones, with blanks for the black keys.
    // "A4" gives 12 * 5 + 9 = 69 and "Bb2" gives 12 * 3 + 11 - 1 = 46. The octave is a single
    // digit.
    constexpr std::string_view Scale = "C D EF G A B";
    const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    const int octave = name.back() - '0';
    return 12 * (octave + 1) + static_cast<int>(Scale.find(name[0])) + accidental;
}

double pitchOf(int noteNumber)
{
    // Note 69 is 440 Hz, and 12 notes more or less double or halve that.
    return 440 * std::exp2((noteNumber - 69) / 12.0);
}

double pitchOf(std::string_view name)
{
    return pitchOf(noteNumber(name));
}

Curve glide(double from, double to, double seconds)
{
    // Moves by equal ratios in equal times, so a glide from 170 to 48 is near 90 halfway. Both
    // ends must be above zero. With no duration it is at `to` from the start.
    return [=](double time) { return time < seconds ? from * std::pow(to / from, time / seconds) : to; };
}

Curve wobble(Curve centre, double depth, double rate)
{
    return [=](double time) { return centre.at(time) * (1 + depth * std::sin(Tau * rate * time)); };
}

Sound tone(Wave wave, const Curve& pitch, double seconds)
{
    // Adding up the phase, rather than multiplying pitch by time, keeps the wave unbroken while
    // the pitch moves.
    double phase = 0;
    return generate(sampleCount(seconds), [&](std::size_t, double time) {
        const double step = pitch.at(time) / SampleRate;
        const double value = waveAt(wave, phase, step);
        phase += step;
        phase -= std::floor(phase);
        return value;
    });
}

Sound noise(double seconds)
{
    // Two noises of equal length are therefore identical.
    std::mt19937 engine(sampleCount(seconds));
    return generate(sampleCount(seconds), [&](std::size_t, double) { return 2 * randomFraction(engine) - 1; });
}

Sound crackle(double rate, double seconds)
{
    constexpr double ClickDecay = 0.99;
    // The seed differs from that of `noise`, so the clicks do not follow the very numbers they are
    // shaping.
    std::mt19937 engine(sampleCount(seconds) + 1);
    double level = 0;
    return noise(seconds).shaped([&](double) {
        // The chance per sample makes for about `rate` clicks a second. Each jumps to a level
        // between 0.3 and 1 and falls to half in about 69 samples.
        level = randomFraction(engine) < rate / SampleRate ? 0.3 + 0.7 * randomFraction(engine) : level * ClickDecay;
        return level;
    });
}

Sound modulated(const Curve& pitch, double ratio, const Curve& depth, double seconds)
{
    double angle = 0;
    return generate(sampleCount(seconds), [&](std::size_t, double time) {
        // The angle is not wrapped, because with a ratio that is not whole a wrap would make the
        // inner sine jump.
        angle += Tau * pitch.at(time) / SampleRate;
        return std::sin(angle + depth.at(time) * std::sin(angle * ratio));
    });
}

Sound Sound::shaped(const Curve& gain) const
{
    return generate(mSamples.size(), [&](std::size_t i, double time) { return mSamples[i] * gain.at(time); });
}

Sound Sound::decaying() const
{
    constexpr double Steepness = 3;
    return shaped([length = seconds()](double time) {
        // The last factor brings the end down to zero, which the exponential alone would not
        // reach. Halfway through, the level is about 0.22 * 0.5 = 0.11, whatever the length.
        return std::min(time / ClickFreeSeconds, 1.0) * std::exp(-Steepness * time / length) * (1 - time / length);
    });
}

Sound Sound::swelling(double attack, double release) const
{
    return shaped([=, length = seconds()](double time) {
        // In a sound shorter than attack and release together the two ramps overlap and full level
        // is not reached. The attack must be above zero.
        return std::min(time / attack, 1.0) * std::min((length - time) / release, 1.0);
    });
}

/// A two-pole state-variable filter, which stays stable while its frequency sweeps.
Sound Sound::filtered(Band band, const Curve& frequency, double resonance) const
{
    constexpr std::size_t RetuneInterval = 16;
    const double damping = 1 / resonance;
    double gain = 0;
    double middleState = 0;
    double lowState = 0;

    return generate(mSamples.size(), [&](std::size_t i, double time) {
        // The tangent grows without bound towards half the sample rate, so the frequency is held
        // to 0.45 of it. Retuning every 16 samples spares most of the curve and tangent calls.
        if (i % RetuneInterval == 0)
            gain = std::tan(std::numbers::pi * std::min(frequency.at(time) / SampleRate, 0.45));

        // `high` depends on this sample's own `middle` and `low`, so the three equations are
        // solved for it first. The states move on only after all three outputs are known.
        const double high = (mSamples[i] - (damping + gain) * middleState - lowState) / (1 + gain * (damping + gain));
        const double middle = gain * high + middleState;
        const double low = gain * middle + lowState;
        middleState = gain * high + middle;
        lowState = gain * middle + low;
        return band == Band::Low ? low : band == Band::High ? high : middle;
    });
}

Sound Sound::lowPass(const Curve& cutoff, double resonance) const
{
    return filtered(Band::Low, cutoff, resonance);
}

Sound Sound::highPass(const Curve& cutoff, double resonance) const
{
    return filtered(Band::High, cutoff, resonance);
}

Sound Sound::bandPass(const Curve& centre, double resonance) const
{
    return filtered(Band::Middle, centre, resonance);
}

Sound Sound::driven(double amount) const
{
    // Quiet samples grow by nearly `amount` while loud ones flatten below 1: at 1.8, 0.1 becomes
    // 0.18 and 1 becomes 0.95.
    return generate(mSamples.size(), [&](std::size_t i, double) { return std::tanh(mSamples[i] * amount); });
}

Sound Sound::delayed(double seconds) const
{
    const std::size_t delay = sampleCount(seconds);
    return generate(delay + mSamples.size(),
                    [&](std::size_t i, double) { return i < delay ? 0 : mSamples[i - delay]; });
}

Sound Sound::echoed(double delay, double feedback, int repeats) const
{
    // Two repeats give the sound, then `feedback` times it after one delay and `feedback` squared
    // times it after two. A negative count would never reach the end of the recursion.
    return repeats == 0 ? *this : *this + (echoed(delay, feedback, repeats - 1) * feedback).delayed(delay);
}

Sound Sound::looped(double length) const
{
    constexpr double BlendSeconds = 0.03;
    const std::size_t count = sampleCount(length);
    // Keeps the end of the sound, so its beginning is cut away. What lies before `start` supplies
    // the blend and must last at least `BlendSeconds`.
    const std::size_t start = mSamples.size() - count;

    return generate(count, [&](std::size_t i, double time) {
        const double blend = 1 - (length - time) / BlendSeconds;
        // Towards the end this fades into the stretch leading up to `start`; the last index reads
        // `start` - 1, so the loop runs smoothly into its first sample.
        return blend <= 0 ? mSamples[start + i] : std::lerp(mSamples[start + i], mSamples.at(start + i - count), blend);
    });
}

Sound Sound::normalized(double peak) const
{
    // The offset is removed first, so the gain is set by the larger swing around the mean. The
    // sound must not be empty or constant.
    const double mean = std::accumulate(mSamples.begin(), mSamples.end(), 0.0) / static_cast<double>(mSamples.size());
    const auto [lowest, highest] = std::ranges::minmax(mSamples);
    const double gain = peak / std::max(highest - mean, mean - lowest);
    return generate(mSamples.size(), [&](std::size_t i, double) { return (mSamples[i] - mean) * gain; });
}

Sound operator+(const Sound& a, const Sound& b)
{
    std::vector<float> sum = a.mSamples;
    // The shorter sound is padded with silence. Nothing is clipped, so the sum may go beyond 1.
    sum.resize(std::max(sum.size(), b.mSamples.size()));
    std::transform(b.mSamples.begin(), b.mSamples.end(), sum.begin(), sum.begin(), std::plus<>());
    return Sound(std::move(sum));
}

}  // namespace Audio
