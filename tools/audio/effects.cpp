// The design of the sound effects. Each weapon has a voice that it shares with no other, so that a player can tell
// with eyes shut what is being fired: the phaser is a thin falling zap, the bouncer a rubbery rising twang, the
// triple a burst of three, the turret a low buzz, the burst a hollow thump and the seeker a rocket's hiss.
// Throughout, a rising pitch means that something begins or is gained, and a falling one that it ends or is lost.

#include "audio/effects.h"

#include <initializer_list>

namespace Audio {
namespace {

using enum Wave;

// In one second, any whole number of cycles per second comes out even. With half a second, a tone
// of 147 Hz would be cut in the middle of a cycle and click at every repeat.
constexpr double LoopSeconds = 1;

/// What a loop is cut from; its first part lets the filters settle.
constexpr double LoopSourceSeconds = 1.25;

// The peak is set after the high-pass, which would otherwise change it again. Louder and softer
// effects differ by this number: a mine explodes at 0.9, and the tink stays at 0.45.
Effect once(const char* name, const Sound& sound, double peak = 0.9)
{
    return {name, sound.highPass(25).normalized(peak).swelling(0.0005, 0.005)};
}

// Cut first and then normalized, so that the peak is that of the part which is kept. There is no
// swelling here as in once, since fading the ends would be heard as a dip at every repeat.
Effect loop(const char* name, const Sound& sound, double peak = 0.9)
{
    return {name, sound.looped(LoopSeconds).normalized(peak)};
}

// The pitch moves during the whole sound. It falls if `from` is the higher one and rises
// otherwise, as in spybug_deploy, which goes from 1500 to 3400.
Sound zap(Wave wave, double from, double to, double seconds)
{
    return tone(wave, glide(from, to, seconds), seconds).decaying();
}

// The pitch drops from 2.5 times its value within the first quarter, which gives the blow its
// attack: thump(85, 0.3) falls from 212.5 to 85 in 0.075 seconds and stays there.
Sound thump(double pitch, double seconds)
{
    return tone(Sine, glide(pitch * 2.5, pitch, seconds / 4), seconds).decaying();
}

// Noise around a pitch rather than a tone, so it adds a click or a scrape without a clear note.
Sound tick(double pitch, double seconds)
{
    return noise(seconds).bandPass(pitch, 2).decaying();
}

Sound bell(double pitch, double seconds)
{
    return modulated(pitch, 2, glide(1.5, 0.1, seconds), seconds).decaying();
}

// Built like the bell, but with 1.41 where that has 2 and with a modulation that starts twice as
// strong.
Sound clang(double pitch, double seconds)
{
    return modulated(pitch, 1.41, glide(3, 0.3, seconds), seconds).decaying();
}

// A square wave has only odd harmonics, so a low-pass at three times the pitch dulls everything
// above the fundamental. As the filter follows the pitch, high and low beeps sound alike.
Sound beep(double pitch, double seconds)
{
    return tone(Square, pitch, seconds).lowPass(pitch * 3).swelling(0.004, seconds / 2);
}

Sound brass(double pitch, double seconds)
{
    // The second saw is 0.6 percent higher, so the two drift in and out of step: at C5, about 523
    // Hz, some 3 times a second.
    const Sound pair = tone(Saw, pitch, seconds) + tone(Saw, pitch * 1.006, seconds);
    // The filter closes from 7 times the pitch to twice the pitch, so a note starts bright and
    // mellows. Halving makes up for adding two saws.
    return pair.lowPass(glide(pitch * 7, pitch * 2, seconds)).swelling(0.01, seconds * 0.8) * 0.5;
}

using Voice = Sound (*)(double pitch, double seconds);

/// Notes that start `spacing` apart and each last `length`.
Sound jingle(Voice voice, std::initializer_list<const char*> notes, double spacing, double length)
{
    Sound sum;
    double start = 0;
    for (const char* note : notes) {
        // With a spacing of 0.11 the notes start at 0, 0.11 and 0.22. A length above the spacing
        // lets them ring into each other, one below it leaves gaps, and a spacing of 0 makes a
        // chord.
        sum = sum + voice(pitchOf(note), length).delayed(start);
        start += spacing;
    }
    return sum;
}

/// A roar that darkens as it dies, over a blow at the pitch `depth`.
Sound explosion(double seconds, double brightness, double depth)
{
    // The roar is driven before it decays, so it is distorted evenly while its loudness still
    // falls smoothly. For the mine, the filter closes from 5200 to 3 * 48 = 144.
    const Sound roar = noise(seconds).lowPass(glide(brightness, depth * 3, seconds), 1.1).driven(3).decaying();
    return (roar + thump(depth, seconds * 0.6) * 0.8 + tick(brightness, 0.03)).driven(1.4);
}

Sound crumblingRock(double seconds, double pitch)
{
    // Everything follows from the one pitch, so a lower one makes a bigger rock: at 58 the debris
    // falls from 812 to 290. The blast takes 0.7 of the time, and the debris is heard on after it.
    const Sound debris = crackle(70, seconds).bandPass(glide(pitch * 14, pitch * 5, seconds), 1.5).decaying();
    return explosion(seconds * 0.7, pitch * 12, pitch) * 0.7 + debris * 2.5;
}

// This has no fade of its own, so callers shape it with swelling or decaying.
Sound whoosh(double from, double to, double seconds)
{
    return noise(seconds).bandPass(glide(from, to, seconds), 2.5);
}

Sound shimmer(double from, double to, double seconds)
{
    // The noise below moves with this ring at twice its pitch, an octave above it.
    const Sound ring = modulated(wobble(glide(from, to, seconds), 0.08, 28), 1.5, 1.2, seconds);
    return ring * 0.6 + whoosh(from * 2, to * 2, seconds) * 0.5;
}

Sound fieldHum(double from, double to, double seconds)
{
    // The second saw is 1.5 times as high, a fifth above, and the filter stays at 9 times the
    // lower pitch, so the hum keeps its character while it glides.
    const Sound buzz =
        tone(Saw, glide(from, to, seconds), seconds) + tone(Saw, glide(from * 1.5, to * 1.5, seconds), seconds);
    return buzz.lowPass(glide(from * 9, to * 9, seconds), 3).shaped(wobble(1, 0.3, 40));
}

// Each shot and its impact are related in sound. The triple is one zap of 0.055 seconds with two
// echoes 0.045 apart, which makes its three shots, and its impact is echoed twice too. In mine_arm
// the beeps are shorter than their spacing, 0.06 against 0.085, so they stay separate.
std::vector<Effect> weapons()
{
    return {
        once("phaser", zap(Saw, 2400, 420, 0.16).lowPass(6000) + zap(Sine, 1200, 210, 0.14) * 0.7, 0.8),
        once("phaser_impact", tick(2400, 0.11) + zap(Square, 700, 180, 0.08) * 0.4, 0.7),
        once("tink", clang(2300, 0.12) + tick(5000, 0.02) * 0.5, 0.45),
        once("bounce", modulated(wobble(glide(190, 620, 0.24), 0.12, 32), 2, glide(2.5, 0.4, 0.24), 0.26).decaying()),
        once("bounce_impact",
             modulated(wobble(glide(520, 130, 0.2), 0.12, 32), 2, 1.5, 0.2).decaying() + tick(1200, 0.04), 0.7),
        once("triple", zap(Square, 1150, 520, 0.055).lowPass(4200).echoed(0.045, 0.85, 2), 0.75),
        once("triple_impact", (tick(3200, 0.05) + zap(Triangle, 900, 380, 0.05)).echoed(0.032, 0.6, 2), 0.6),
        once("turret",
             (zap(Saw, 480, 95, 0.2) + zap(Square, 247, 50, 0.2)).lowPass(glide(3800, 600, 0.2), 3).driven(1.5)),
        once("turret_impact", tick(850, 0.13) * 1.5 + thump(110, 0.11), 0.7),
        once("grenade", thump(85, 0.3) + noise(0.22).bandPass(glide(750, 190, 0.2), 7).decaying() * 1.2),
        once("seeker_fire",
             whoosh(500, 3000, 0.6).swelling(0.03, 0.5) + zap(Saw, 140, 560, 0.5).lowPass(1600) * 0.5 +
                 thump(90, 0.12) * 0.8,
             0.55),
        once("mine_deploy", clang(210, 0.2) + thump(80, 0.14) + tick(2000, 0.03).delayed(0.11)),
        once("mine_arm", jingle(beep, {"B5", "B5", "E6"}, 0.085, 0.06), 0.55),
        once("mine_explode", explosion(1.1, 5200, 48)),
        once("spybug_deploy", tick(3000, 0.02) + zap(Sine, 1500, 3400, 0.05).echoed(0.07, 0.7, 2), 0.7),
        once("spybug_explode", explosion(0.35, 7000, 130) + zap(Square, 2900, 260, 0.34).shaped(wobble(0.2, 1, 45)),
             0.75),
    };
}

std::vector<Effect> ships()
{
    // A long slide down from 620 to 45 that lies quietly under the explosion and the crackling.
    const Sound groan = zap(Saw, 620, 45, 1.1).lowPass(1500, 2);
    return {
        once("ship_explode", explosion(1.7, 6500, 42) + groan * 0.3 + crackle(35, 1.5).lowPass(3200).decaying() * 0.7),
        once("ship_heal", jingle(bell, {"E5", "G#5", "B5", "E6"}, 0.05, 0.35), 0.55),
        once("ship_hit", (clang(170, 0.22) + tick(1500, 0.12) * 1.2 + thump(70, 0.14)).driven(1.8), 0.75),
        once("bounce_wall", thump(75, 0.17) + tick(420, 0.07) * 1.6, 0.8),
        once("bounce_obj", clang(330, 0.14) * 0.6 + thump(140, 0.1), 0.7),
        once("bounce_shield", modulated(wobble(glide(760, 480, 0.25), 0.05, 55), 0.5, 2, 0.25).decaying(), 0.65),
    };
}

/// Every pitch and rate is a whole number, so that each fits a loop exactly.
std::vector<Effect> modules()
{
    constexpr double Length = LoopSourceSeconds;
    const Sound exhaust = noise(Length).lowPass(wobble(900, 0.2, 13), 1.5) * 3;
    // The saws at 110 and 112 beat twice a second, which fits the loop, and 165 is a fifth above
    // 110. If one of them is changed, the differences must stay whole numbers too.
    const Sound field = tone(Saw, 110, Length) + tone(Saw, 112, Length) + tone(Square, 165, Length) * 0.5;
    const Sound ratchet = tone(Triangle, wobble(660, 0.25, 8), Length).shaped(wobble(0.5, 1, 16));
    // One slow wave per second is exactly one per loop, and a slower one would not close. The
    // tones at 147 and 150 that join it in ship_cloak beat 3 times a second.
    const Sound breath = noise(Length).bandPass(wobble(1100, 0.5, 1), 9);

    return {
        loop("ship_turbo", (exhaust + tone(Saw, 62, Length).lowPass(420) * 0.7).driven(1.5)),
        loop("ship_shield", field.lowPass(wobble(950, 0.35, 6), 3)),
        loop("ship_sensor", tone(Sine, wobble(1250, 0.16, 2), Length).shaped(wobble(0.6, 0.6, 4)), 0.6),
        loop("ship_repair", ratchet + crackle(45, Length).highPass(2500) * 0.6, 0.8),
        loop("ship_cloak", breath + (tone(Sine, 147, Length) + tone(Sine, 150, Length)) * 0.25, 0.5),
    };
}

std::vector<Effect> world()
{
    // The two blasts start 0.35 and 0.8 seconds in and end at 1.55 and 2.7, so the second one
    // outlasts the main explosion of 2.4 seconds.
    const Sound aftershocks = explosion(1.2, 3000, 50).delayed(0.35) + explosion(1.9, 2200, 36).delayed(0.8);
    // The asteroids get lower and longer with their size, from a pitch of 170 down to 58. The two
    // teleports mirror each other: one climbs and swells slowly, the other falls and fades slowly.
    return {
        once("asteroid_explode_small", crumblingRock(0.35, 170), 0.6),
        once("asteroid_explode_medium", crumblingRock(0.65, 105), 0.75),
        once("asteroid_explode_large", crumblingRock(1.15, 58)),
        once("asteroid_explode", explosion(0.6, 1900, 80), 0.8),
        once("teleport_in", shimmer(220, 1900, 0.55).swelling(0.25, 0.2).echoed(0.09, 0.3, 2), 0.6),
        once("teleport_out", shimmer(1900, 200, 0.55).swelling(0.02, 0.45).echoed(0.09, 0.3, 2), 0.6),
        once("teleport_explode", explosion(1.4, 4200, 52) + shimmer(2400, 70, 1.3).decaying(), 0.7),
        once("gofast",
             (whoosh(260, 4200, 0.55) + tone(Saw, glide(110, 700, 0.55), 0.55).lowPass(2200) * 0.4).swelling(0.06, 0.4),
             0.65),
        once("forcefield_up", fieldHum(60, 190, 0.35).swelling(0.12, 0.1), 0.6),
        once("forcefield_down", fieldHum(190, 45, 0.4).swelling(0.01, 0.3), 0.6),
        once("core_heartbeat", (thump(58, 0.2) + thump(50, 0.26).delayed(0.2) * 0.8).driven(2.2)),
        once("core_explode",
             explosion(2.4, 7500, 34) + aftershocks * 0.7 + zap(Saw, 900, 30, 2.4).lowPass(1200, 3) * 0.3),
        once("core_panel_explode", explosion(0.7, 5600, 75) + clang(410, 0.6) * 0.5, 0.7),
    };
}

std::vector<Effect> announcements()
{
    // A spacing of 0 sounds all four notes at once, and the factor keeps the chord from drowning
    // the run before it. Its delay of 0.33 in flag_capture is 3 * 0.11, the moment when a fourth
    // note of the run would start.
    const Sound finalChord = jingle(brass, {"C5", "E5", "G5", "C6"}, 0, 0.8) * 0.5;
    // Six notes 0.07 apart take up 0.42 seconds, and that is when the brass chord enters in
    // achievement_earned. A change to the spacing or to the number of notes has to change that
    // delay as well.
    const Sound sparkle = jingle(bell, {"D5", "F#5", "A5", "D6", "F#6", "A6"}, 0.07, 0.7);
    // Opposite events use opposite steps: comm_down plays the two notes of comm_up in reverse, and
    // a player joins on a rising fifth and leaves on a falling one.
    return {
        once("flag_capture", jingle(brass, {"G4", "C5", "E5"}, 0.11, 0.14) + finalChord.delayed(0.33)),
        once("flag_drop", jingle(brass, {"G4", "Eb4", "C4"}, 0.1, 0.2)),
        once("flag_return", jingle(bell, {"G5", "E5", "G5", "C6"}, 0.1, 0.45)),
        once("flag_snatch", jingle(beep, {"D5", "A5", "D5", "A5", "D6"}, 0.075, 0.1), 0.75),
        once("player_joined", jingle(bell, {"C5", "G5"}, 0.12, 0.45), 0.6),
        once("player_left", jingle(bell, {"G4", "C4"}, 0.12, 0.45), 0.6),
        once("achievement_earned",
             sparkle.echoed(0.21, 0.35, 3) + jingle(brass, {"D4", "A4", "F#5"}, 0, 1.1).delayed(0.42) * 0.5, 0.6),
        once("boop", tone(Triangle, glide(520, 660, 0.02), 0.11).decaying(), 0.8),
        once("comm_up", jingle(beep, {"A5", "D6"}, 0.05, 0.05) + tick(2500, 0.03) * 0.4, 0.55),
        once("comm_down", jingle(beep, {"D6", "A5"}, 0.05, 0.05) + tick(2500, 0.06).delayed(0.09) * 0.4, 0.55),
    };
}

}  // namespace

std::vector<Effect> makeEffects()
{
    std::vector<Effect> effects;
    // The groups stay in this order, and so do the effects within each. The elements of an
    // initializer list are const, so the effects are copied out of it.
    for (const std::vector<Effect>& group : {weapons(), ships(), modules(), world(), announcements()})
        effects.insert(effects.end(), group.begin(), group.end());
    return effects;
}

}  // namespace Audio
