/*
 * Turns written bars into a stereo mix. The four public ways to add notes split their text into
 * steps and hand each note to `play`, which renders it or reuses an earlier rendering, then adds
 * it to two dry tracks and a single echo track. These three tracks share one length, fixed by the
 * constructor, and whatever runs past the end wraps to the start. `mixDown` works on a copy of the
 * dry tracks, lays the echoes over it and sets the level, so it belongs after the notes have been
 * added.
 */
#include "audio/song.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <numeric>
#include <sstream>

namespace Audio {
namespace {

constexpr int BeatsPerBar = 4;
constexpr int Octave = 12;
constexpr double RingOutSeconds = 4;

std::vector<std::string> splitWords(const std::string& text)
{
    std::istringstream stream(text);
    // Runs of blanks count as one gap. The empty braces become the iterator that marks the end of
    // the stream.
    return {std::istream_iterator<std::string>(stream), {}};
}

std::vector<std::string> splitLetters(std::string_view text)
{
    std::vector<std::string> letters;
    for (const char letter : text)
        letters.emplace_back(1, letter);
    return letters;
}

/// Calls `visit` with each step that starts a note, and with the note's start and length as fractions of the bar.
template <typename Visitor>
void forEachNote(const std::vector<std::string>& steps, Visitor visit)
{
    // "A4 - C5 ." has four steps of 0.25: A4 starts at 0 and lasts 0.5, C5 starts at 0.5 and lasts
    // 0.25. A bar without steps visits nothing.
    const double stepLength = 1.0 / static_cast<double>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Held steps were already counted into their note. A "-" that opens a bar or follows a
        // rest has nothing to hold and stays silent, so no note crosses a bar line.
        if (steps[i] == "-" || steps[i] == ".")
            continue;

        std::size_t end = i + 1;
        while (end < steps.size() && steps[end] == "-")
            ++end;
        visit(steps[i], static_cast<double>(i) * stepLength, static_cast<double>(end - i) * stepLength);
    }
}

/// What does not fit goes round to the start.
void addInto(std::vector<float>& track, const std::vector<float>& samples, std::size_t start, double gain)
{
    // Echoes can start beyond the end, hence the remainder. The track must not be empty.
    std::size_t position = start % track.size();
    for (const float sample : samples) {
        track[position] += static_cast<float>(sample * gain);
        if (++position == track.size())
            position = 0;
    }
}

}  // namespace

Song::Song(double beatsPerMinute, int barCount, Ending ending) : mBarSeconds(BeatsPerBar * 60 / beatsPerMinute)
{
    // A loop gets exactly its bars, so that sound wrapping round stays in time with the beat.
    mEchoSend.resize(sampleCount(barCount * mBarSeconds + (ending == Ending::RingsOut ? RingOutSeconds : 0)));
    mDry.fill(mEchoSend);
}

void Song::melody(const Player& player, int firstBar, const std::string& bars)
{
    std::istringstream stream(bars);
    int bar = firstBar;
    // A "|" at the very end of the text adds no further bar.
    for (std::string steps; std::getline(stream, steps, '|'); ++bar)
        forEachNote(splitWords(steps), [&](const std::string& note, double start, double length) {
            play(player, noteNumber(note), bar + start, length);
        });
}

void Song::chords(const Player& player, int firstBar, const Progression& progression)
{
    int bar = firstBar;
    for (const std::string& chord : progression) {
        // A fresh copy for each chord puts its first note back on the player's own side: a pan of
        // 0.6 gives 0.6, -0.6, 0.6 and so on.
        Player voice = player;
        for (const std::string& note : splitWords(chord)) {
            play(voice, noteNumber(note), bar, 1);
            voice.pan = -voice.pan;  // spreads the chord over both sides
        }
        ++bar;
    }
}

void Song::arpeggio(const Player& player, int firstBar, const Progression& progression, std::string_view pattern,
                    int octaves)
{
    int bar = firstBar;
    for (const std::string& chord : progression) {
        const std::vector<std::string> notes = splitWords(chord);
        forEachNote(splitLetters(pattern), [&](const std::string& digit, double start, double length) {
            // The quotient is the octave and the remainder the note: digit 4 over three notes is
            // the second note, one octave up.
            const auto [octave, index] = std::div(std::stoi(digit), static_cast<int>(notes.size()));
            play(player, noteNumber(notes[index]) + Octave * (octaves + octave), bar + start, length);
        });
        ++bar;
    }
}

void Song::rhythm(const Player& player, int firstBar, int barCount, std::string_view pattern)
{
    constexpr double WeakAccent = 0.5;
    for (int bar = firstBar; bar < firstBar + barCount; ++bar)
        forEachNote(splitLetters(pattern), [&](const std::string& beat, double start, double length) {
            play(player, 0, bar + start, length, beat == "X" ? 1 : WeakAccent);
        });
}

void Song::play(const Player& player, int note, double start, double length, double accent)
{
    // Tempo is fixed for a song, so a length in bars is enough for the key. Gain, pan and accent
    // are left out of it because they are applied while mixing, which lets loud and soft beats
    // share one rendering.
    const auto [entry, isNew] = mRenderedNotes.try_emplace({player.instrument, note, length});
    if (isNew)
        entry->second = player.instrument(pitchOf(note), length * mBarSeconds);

    const std::vector<float>& samples = entry->second.samples();
    const std::size_t position = sampleCount(start * mBarSeconds);
    const double gain = player.gain * accent;
    // Runs from 0 at the left to a quarter circle at the right. In the centre both sides get about
    // 0.71, and as the squares of cosine and sine add up to 1, the power stays the same wherever
    // the player sits.
    const double angle = (player.pan + 1) * std::numbers::pi / 4;

    addInto(mDry[0], samples, position, gain * std::cos(angle));
    addInto(mDry[1], samples, position, gain * std::sin(angle));
    addInto(mEchoSend, samples, position, gain * player.echo);
}

/// Echoes a dotted eighth apart, on alternate sides.
void Song::addEchoes(Stereo& mix) const
{
    constexpr int EchoCount = 5;
    constexpr double Feedback = 0.5;
    constexpr double SpacingInBars = 3.0 / 16;

    const Sound muffled = Sound(mEchoSend).lowPass(2600);
    // The first echo is on the left at full send level, and each later one has half the strength
    // of the one before: 1, 0.5, 0.25, 0.125, 0.0625.
    for (int i = 0; i < EchoCount; ++i)
        addInto(mix[i % 2], muffled.samples(), sampleCount((i + 1) * SpacingInBars * mBarSeconds),
                std::pow(Feedback, i));
}

Stereo Song::mixDown(double loudness) const
{
    Stereo mix = mDry;
    addEchoes(mix);

    // Adds up the mean square of each side; dividing by the number of sides later gives the mean
    // over both. The piece must contain some sound, since the gain divides by its level.
    double power = 0;
    for (const std::vector<float>& side : mix)
        power += std::inner_product(side.begin(), side.end(), side.begin(), 0.0) / static_cast<double>(side.size());

    // Overdriving this gently only rounds off the highest peaks.
    const double gain = loudness / std::sqrt(power / static_cast<double>(mix.size()));
    for (std::vector<float>& side : mix)
        side = Sound(std::move(side)).driven(gain).samples();
    return mix;
}

}  // namespace Audio
