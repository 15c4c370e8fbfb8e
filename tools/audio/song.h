#pragma once

// Arranges notes into a stereo piece, in bars of four beats.
//
// A bar is written as steps of equal length, however many it has: "-" holds the note before and "." is a rest.

#include "audio/sound.h"

#include <array>
#include <map>
#include <string>
#include <tuple>

namespace Audio {

using Stereo = std::array<std::vector<float>, 2>;

/// Plays one note that is held for so long; it may ring on after that.
using Instrument = Sound (*)(double pitch, double seconds);

/// An instrument and its place in the mix.
struct Player
{
    Instrument instrument;
    double gain;
    double pan = 0;   ///< From -1 (left) to 1.
    double echo = 0;  ///< The share that goes to the echo.
};

/// One chord a bar, each as its notes from the root up: "A3 C4 E4".
using Progression = std::vector<std::string>;

class Song
{
public:
    /// In a piece that loops, what rings past the end is heard at the start; any other is given time to die away.
    enum class Ending
    {
        Loops,
        RingsOut
    };

    Song(double beatsPerMinute, int barCount, Ending ending);

    /// The steps are note names: "A4 - C5 . | E5 - - -".
    void melody(const Player& player, int firstBar, const std::string& bars);

    /// Holds each chord for its bar.
    void chords(const Player& player, int firstBar, const Progression& progression);

    /// Plays the pattern over each chord. Its digits count the chord's notes from 0, going on into higher octaves.
    void arpeggio(const Player& player, int firstBar, const Progression& progression, std::string_view pattern,
                  int octaves = 0);

    /// Repeats a pattern of beats, "X" for a strong one and "x" for a weak one.
    void rhythm(const Player& player, int firstBar, int barCount, std::string_view pattern);

    /// The finished piece, with a root mean square of about `loudness`.
    Stereo mixDown(double loudness) const;

private:
    /// `start` and `length` are in bars.
    void play(const Player& player, int note, double start, double length, double accent = 1);
    void addEchoes(Stereo& mix) const;

    double mBarSeconds;
    Stereo mDry;
    std::vector<float> mEchoSend;
    std::map<std::tuple<Instrument, int, double>, Sound> mRenderedNotes;
};

}  // namespace Audio
