// The instruments and the scores. Each piece is built in sections of eight bars that add and drop players, and the
// pieces for play keep their melodies sparse so that the sound effects stay easy to hear.

#include "audio/music.h"

#include <stdexcept>

namespace Audio {
namespace {

using enum Wave;

constexpr int Section = 8;

// The two saws are slightly out of tune and drift in and out of phase: for 440 Hz they sound at
// about 438.7 and 441.8 Hz and beat some three times a second. The release equals the added
// length, so the fade begins just as the held time ends.
Sound pad(double pitch, double seconds)
{
    constexpr double Release = 0.9;
    const double length = seconds + Release;
    const Sound strings = tone(Saw, pitch * 0.997, length) + tone(Saw, pitch * 1.004, length);
    return strings.lowPass(wobble(1100, 0.35, 0.3)).swelling(0.5, Release);
}

// The cutoff is a multiple of the pitch, so high and low notes share the same bright start and
// dull end. The decay spans the whole sound, so a longer note also fades more slowly.
Sound pluck(double pitch, double seconds)
{
    const double length = seconds + 0.25;
    return tone(Square, pitch, length).lowPass(glide(pitch * 7, pitch * 1.2, 0.2), 1.4).decaying();
}

Sound chime(double pitch, double seconds)
{
    const double length = seconds + 1.2;
    return modulated(pitch, 3, glide(1.1, 0.05, 0.9), length).decaying();
}

// Both waves follow one vibrato curve and so stay in phase. The 0.14 second fade is longer than
// the 0.08 seconds added, so it starts 0.06 seconds before the held time is over.
Sound lead(double pitch, double seconds)
{
    const double length = seconds + 0.08;
    const Curve vibrato = wobble(pitch, 0.004, 5.5);
    const Sound voice = tone(Saw, vibrato, length) * 0.6 + tone(Triangle, vibrato, length);
    return voice.lowPass(glide(3400, 1700, 0.4), 1.1).swelling(0.015, 0.14);
}

// Adds no time after the note: the fade falls inside the held time, and successive bass notes do
// not overlap.
Sound softBass(double pitch, double seconds)
{
    return tone(Triangle, pitch, seconds).driven(1.3).swelling(0.012, 0.1);
}

Sound sawBass(double pitch, double seconds)
{
    const Sound growl = tone(Saw, pitch, seconds).lowPass(glide(1300, 240, 0.16), 1.8);
    // A rising saw's fundamental is an inverted sine; this one reinforces it.
    return (growl * 0.7 + tone(Sine, pitch, seconds) * -0.5).swelling(0.004, 0.04);
}

Sound kick(double, double)
{
    return tone(Sine, glide(170, 48, 0.06), 0.3).decaying().driven(1.8);
}

Sound snare(double, double)
{
    return noise(0.2).bandPass(2600, 0.8).decaying() * 1.6 +
           tone(Triangle, glide(240, 170, 0.04), 0.11).decaying() * 0.7;
}

Sound hat(double, double)
{
    return noise(0.06).highPass(7500).decaying();
}

Sound cymbal(double, double)
{
    return noise(2).highPass(4500).lowPass(glide(14000, 6000, 2)).decaying();
}

// The numbers are gain, pan and echo. Those left out are 0, which keeps both basses and the kick
// in the centre and without echo. In chords the pan is just the first note's side, since it flips
// from note to note.
constexpr Player Pad{pad, 0.06, 0.6, 0.2};
constexpr Player Pluck{pluck, 0.13, -0.3, 0.45};
constexpr Player Chime{chime, 0.3, 0.2, 0.4};
constexpr Player Lead{lead, 0.2, 0.15, 0.35};
constexpr Player SoftBass{softBass, 0.22};
constexpr Player SawBass{sawBass, 0.27};
constexpr Player Kick{kick, 0.42};
constexpr Player Snare{snare, 0.24, 0.05, 0.08};
constexpr Player Hat{hat, 0.1, 0.35};
constexpr Player Cymbal{cymbal, 0.11, -0.25};

/// Slow and spacious, in D minor.
Stereo menu()
{
    const Progression drift = {"D3 A3 E4 F4", "Bb2 F3 D4 A4", "F3 A3 C4 E4",  "C3 G3 D4 E4",
                               "D3 A3 C4 F4", "Bb2 F3 D4 A4", "G2 F3 Bb3 D4", "A2 E3 C4 G4"};
    // A looping piece gets no extra time: 24 bars at 92 beats a minute last about 62.6 seconds,
    // and the last notes ring on into the first bar.
    Song song(92, 3 * Section, Song::Ending::Loops);
    for (int bar = 0; bar < 3 * Section; bar += Section) {
        song.chords(Pad, bar, drift);
        // A lone "0" is a single step and holds the root for the whole bar, while "0--0--0-"
        // divides eight steps into 3, 3 and 2.
        song.arpeggio(SoftBass, bar, drift, bar == 0 ? "0" : "0--0--0-", -1);
        song.arpeggio(Pluck, bar, drift, bar == 2 * Section ? "0.12.3.21.23.2.1" : "01232.1.");
    }

    song.melody(Chime, Section,
                "A4 - - D5 E5 - F5 - | D5 - - - . . A4 - | C5 - - F5 E5 - C5 - | G4 - - - . . . . |"
                "A4 - - D5 E5 - F5 - | A5 - - - F5 - D5 - | Bb4 - - D5 F5 - D5 - | E5 - - - . . . .");
    song.melody(Chime, 2 * Section,
                "F5 - - E5 D5 - A5 - | F5 - - - . . D5 F5 | A5 - - G5 F5 - E5 - | E5 - - - D5 - C5 - |"
                "D5 - - F5 A5 - C6 - | A5 - - - F5 - . . | G5 - - F5 D5 - Bb4 - | A4 - - - . . . .");
    // The drums stop one bar early, so the last bar leads back without them to an opening that has
    // none either.
    song.rhythm(Hat, Section, 2 * Section - 1, "..x...X...x..xX.");
    song.rhythm(Kick, 2 * Section, Section - 1, "x.....x...x.....");
    song.rhythm(Snare, 2 * Section, Section - 1, "..x.");
    return song.mixDown(0.13);
}

/// Fast and driving, in A minor.
Stereo pursuit()
{
    const Progression verse = {"A3 C4 E4", "A3 C4 E4", "F3 A3 C4", "G3 B3 D4",
                               "A3 C4 E4", "A3 C4 E4", "F3 A3 C4", "E3 G3 B3"};
    const Progression chorus = {"F3 A3 C4", "G3 B3 D4", "A3 C4 E4", "C3 G3 E4",
                                "D3 A3 F4", "F3 A3 C4", "E3 B3 E4", "E3 G#3 B3"};
    const std::string theme = "A5 - - G5 F5 - C5 - | D5 - - - G5 - B4 - | C5 - E5 - A5 - B5 C6 | G5 - - - E5 - . . |"
                              "F5 - - E5 D5 - A5 - | C5 - - D5 F5 - A5 - | B5 - - A5 E5 - - - | G#5 - - - B4 - . .";

    // The one bar beyond the five sections is for the closing chord. After the loop below, `bar`
    // has come to rest on it.
    Song song(132, 5 * Section + 1, Song::Ending::RingsOut);
    int bar = 0;
    // Pointers let the code below tell by address which progression is playing.
    for (const Progression* section : {&verse, &verse, &chorus, &verse, &chorus}) {
        const bool isBreak = bar == 3 * Section;
        // These chords have three notes, so the digit 3 is the root an octave up. Over "A3 C4 E4",
        // with everything moved down an octave, 0 gives A2 and 3 gives A3.
        song.arpeggio(SawBass, bar, *section, isBreak ? "0-----0-" : "0.00.03.0.00.030", -1);
        song.rhythm(Hat, bar, Section, section == &chorus ? "xxXxxxXxxxXxxxXx" : "..X...X...X...Xx");
        if (!isBreak)
            song.rhythm(Kick, bar, Section, "XXXX");
        if (bar > 0) {
            song.chords(Pad, bar, *section);
            song.arpeggio(Pluck, bar, *section, "0.23.21.0.24.32.");
            song.rhythm(Cymbal, bar, 1, "X");
        }
        // Stops a bar short to leave room for the fill below, which also closes the sections
        // without a steady snare.
        if (bar > 0 && !isBreak)
            song.rhythm(Snare, bar, Section - 1, ".X.X");
        if (section == &chorus)
            song.melody(Lead, bar, theme);
        song.rhythm(Snare, bar + Section - 1, 1, "....X.....x.XxXX");
        bar += Section;
    }

    // Plays over the break, where kick and steady snare are out. A bar with a single name is one
    // step, held throughout.
    song.melody(Chime, 3 * Section, "E5 - C5 B4 | A4 | C5 - A4 F5 | D5 | E5 - A5 G5 | E5 | F5 - E5 C5 | B4");
    song.chords(Pad, bar, {"A2 A3 C4 E4"});
    song.melody(Chime, bar, "A5");
    song.rhythm(Kick, bar, 1, "X");
    song.rhythm(Cymbal, bar, 1, "X");
    return song.mixDown(0.11);
}

/// A darker, syncopated groove in E minor.
Stereo undertow()
{
    const Progression low = {"E3 G3 B3 D4", "E3 G3 B3 F#4", "C3 G3 B3 E4", "D3 A3 D4 F#4",
                             "E3 G3 B3 D4", "G3 B3 D4 F#4", "A3 C4 E4 G4", "B2 F#3 A3 D4"};
    const Progression high = {"C3 G3 B3 E4", "D3 A3 D4 F#4", "B2 F#3 A3 D4", "E3 G3 B3 E4",
                              "A3 C4 E4 G4", "C3 G3 B3 E4",  "D3 A3 D4 F#4", "B2 F#3 B3 D#4"};

    Song song(112, 4 * Section + 1, Song::Ending::RingsOut);
    int bar = 0;
    for (const Progression* section : {&low, &low, &high, &low}) {
        song.chords(Pad, bar, *section);
        // With four notes to a chord, the root an octave up is 4 here, not 3.
        song.arpeggio(SawBass, bar, *section, "0-.0..0-..0.4.0.", -1);
        song.rhythm(Kick, bar, Section, "X.....x...X.....");
        song.rhythm(Hat, bar, Section, "X.x.X.xxX.x.X.x.");
        if (bar > 0) {
            song.rhythm(Snare, bar, Section, "....X....x..X...");
            song.arpeggio(Pluck, bar, *section, section == &high ? "0123432101235321" : "..3..2..1..3.2..");
            song.rhythm(Cymbal, bar, 1, "x");
        }
        bar += Section;
    }

    song.melody(Chime, Section, "B4 - E5 G5 | F#5 | E5 - G5 B5 | A5 | G5 - E5 B4 | D5 | C5 - E5 G5 | F#5");
    song.melody(Lead, 2 * Section,
                "E5 - - G5 - - B5 - | A5 - - F#5 - - D5 - | F#5 - - D5 - - B4 - | E5 - - - . . E5 F#5 |"
                "G5 - - E5 - - C5 - | E5 - - G5 - - B5 - | A5 - - F#5 - - A5 - | F#5 - - - D#5 - - -");
    // Nine bars, one more than the section has, so the last E5 lands together with the closing
    // chord.
    song.melody(Chime, 3 * Section, "E5 | . . B4 F#5 | G5 | . . F#5 D5 | B4 | . . D5 B5 | A5 - G5 E5 | F#5 | E5");
    song.chords(Pad, bar, {"E2 E3 G3 B3"});
    song.rhythm(Kick, bar, 1, "X");
    return song.mixDown(0.11);
}

/// Warm and unhurried, in C major.
Stereo credits()
{
    const Progression home = {"C3 G3 E4", "G2 G3 B3", "A2 E3 C4", "F2 A3 C4",
                              "C3 G3 E4", "E3 G3 B3", "F2 A3 C4", "G2 B3 D4"};
    const Progression away = {"A2 E3 C4", "F2 A3 C4", "C3 G3 E4", "G2 B3 D4",
                              "D3 A3 F4", "A2 E3 C4", "F2 A3 C4", "G2 B3 D4"};
    const std::string theme = "E5 - - G5 C6 - G5 - | D5 - - - B4 - D5 - | C5 - - E5 A5 - G5 - | F5 - - - . . E5 F5 |"
                              "G5 - - E5 C5 - E5 - | B4 - - E5 G5 - B5 - | A5 - - G5 F5 - E5 - | D5 - - - . . . .";

    Song song(100, 3 * Section + 1, Song::Ending::RingsOut);
    int bar = 0;
    for (const Progression* section : {&home, &away, &home}) {
        song.chords(Pad, bar, *section);
        // Moved up an octave: over "C3 G3 E4", 0 gives C4 and 3 gives C5.
        song.arpeggio(Pluck, bar, *section, "01213121", 1);
        song.arpeggio(SoftBass, bar, *section, "0--00-0-", -1);
        if (bar > 0) {
            song.rhythm(Kick, bar, Section, "X..xX...");
            song.rhythm(Snare, bar, Section, ".x.x");
            song.rhythm(Hat, bar, Section, "xXxXxXxX");
        }
        bar += Section;
    }

    // The theme is heard twice, both times over `home`: here from the chime, and in the last
    // section from the lead with drums under it.
    song.melody(Chime, 0, theme);
    song.melody(Lead, Section,
                "A4 - C5 - E5 - - D5 | C5 - - - A4 - . . | G4 - C5 - E5 - - G5 | D5 - - - . . . . |"
                "F5 - - E5 D5 - F5 - | E5 - - D5 C5 - A4 - | A4 - C5 - F5 - A5 - | G5 - - - B4 - D5 -");
    song.melody(Lead, 2 * Section, theme);
    // Of the eight steps, three are short notes and the other five hold C6.
    song.melody(Chime, bar, "C5 E5 G5 C6 - - - -");
    song.chords(Pad, bar, {"C2 C3 G3 E4"});
    song.rhythm(Cymbal, bar, 1, "x");
    return song.mixDown(0.13);
}

}  // namespace

Stereo makeMusic(const std::string& name)
{
    // Holds functions rather than finished pieces, so that only the requested one is rendered.
    const std::map<std::string, Stereo (*)()> pieces = {
        {"menu", menu}, {"credits", credits}, {"pursuit", pursuit}, {"undertow", undertow}};

    if (!pieces.contains(name))
        throw std::runtime_error("There is no music called " + name);
    return pieces.at(name)();
}

}  // namespace Audio
