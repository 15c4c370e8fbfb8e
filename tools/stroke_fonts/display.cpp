/*
 * Derives two weights of an outlined display font from the centre lines of a Roman font. A glyph
 * that the weight has drawn by hand is taken whole; for the others, centre lines are chosen, their
 * dots reduced to points and their heights fitted to the display metrics. The advance is then
 * measured from the fitted lines, which are centred in it and finally traced with a pen as wide as
 * the weight's stem. The steps depend on that order, since dots are recognised in Roman's units
 * and widths are measured in display units.
 */
#include "display.h"

#include "outline.h"
#include "roman.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace StrokeFonts {

namespace {

// Heights are measured to the outer edge of the ink, so centre lines stop half a stem short: at 72
// - 4.05 = 67.95 for light capitals.
constexpr double CapHeight = 72;
constexpr double XHeight = 58;
constexpr double Ascender = 77;

// Roman's letters keep nearly their width while losing over a quarter of their height.
constexpr double WidthScale = 0.95;
constexpr double LetterSpacing = 22;  // between the centre lines of neighbouring stems
// In Roman's units, before any scaling.
constexpr double LargestDot = 10;

// Metrics in display units. Glyphs in `handDrawn` bypass scaling and tracing, so they must already
// be closed outlines with their own advance.
struct Weight
{
    double stem;
    double descender;
    double accentTop;
    double smallWAdvance;
    Font handDrawn;
};

// Shared by both weights, though a hand-drawn glyph's own advance wins. The space needs its entry,
// because it has no points to measure.
const std::map<int, double> FixedAdvances = {{' ', 29}, {'!', 22}, {',', 19.3}, {'.', 21.4}, {'I', 22}, {'W', 117.9}};

/// Centre lines, in Roman's units, for glyphs whose Roman form is too fine or too wide to survive thickening.
// clang-format off
const std::map<int, Strips> PlainForms = {
    {' ', {}},
    {'!', {{{0, 100}, {0, 34}}, {{0, 0}}}},
    {'"', {{{0, 100}, {0, 74}}, {{22, 100}, {22, 74}}}},
    {'$', {{{66, 86}, {57, 95}, {43, 100}, {23, 100}, {9, 95}, {0, 84}, {0, 68}, {9, 56}, {23, 52}, {43, 48},
            {57, 44}, {66, 32}, {66, 16}, {57, 5}, {43, 0}, {23, 0}, {9, 5}, {0, 14}},
           {{33, 119}, {33, -19}}}},
    {'\'', {{{0, 100}, {0, 74}}}},
    {'+', {{{0, 45}, {48, 45}}, {{24, 81}, {24, 9}}}},
    {'-', {{{0, 45}, {38, 45}}}},
    {',', {{{3, 0}, {3, -6}, {0, -20}}}},
    {';', {{{3, 62}}, {{3, 0}, {3, -6}, {0, -20}}}},
    {'?', {{{0, 80}, {5, 93}, {19, 100}, {38, 100}, {52, 93}, {57, 80}, {52, 65}, {29, 50}, {29, 34}}, {{29, 0}}}},
    {'@', {{{68, 30}, {36, 30}, {28, 40}, {28, 60}, {36, 70}, {68, 70}, {68, 30}},
           {{68, 30}, {96, 30}, {96, 80}, {80, 100}, {16, 100}, {0, 80}, {0, 20}, {16, 0}, {88, 0}}}},
    {'I', {{{0, 100}, {0, 0}}}},
    {'[', {{{20, 119}, {0, 119}, {0, -30}, {20, -30}}}},
    {']', {{{0, 119}, {20, 119}, {20, -30}, {0, -30}}}},
    {'`', {{{0, 100}, {12, 82}}}},
    {'{', {{{28, 119}, {20, 119}, {12, 108}, {12, 58}, {0, 45}, {12, 32}, {12, -19}, {20, -30}, {28, -30}}}},
    {'}', {{{0, 119}, {8, 119}, {16, 108}, {16, 58}, {28, 45}, {16, 32}, {16, -19}, {8, -30}, {0, -30}}}},
    {'~', {{{0, 40}, {10, 54}, {22, 54}, {42, 36}, {54, 36}, {64, 50}}}},
};

const Weight Light = {.stem = 8.1, .descender = -24.3, .accentTop = 101.1, .smallWAdvance = 107.1, .handDrawn = {
    {'!', {22, {{{14, 0}, {14, 8.2}, {5.8, 8.2}, {5.8, 0}, {14, 0}},
                {{5.8, 20.3}, {14, 20.3}, {14, 72}, {5.8, 72}, {5.8, 20.3}}}}},
    {'I', {22, {{{5.7, 0}, {13.8, 0}, {13.8, 72}, {5.7, 72}, {5.7, 0}}}}},
}};

const Weight Medium = {.stem = 10.8, .descender = -23, .accentTop = 98.9, .smallWAdvance = 106, .handDrawn = {
    {'.', {21.4, {{{16.2, 10.8}, {5.4, 10.8}, {5.4, 0}, {16.2, 0}, {16.2, 10.8}}}}},
    {'I', {22, {{{5.7, 0}, {16.5, 0}, {16.5, 72}, {5.7, 72}, {5.7, 0}}}}},
}};
// clang-format on

double rescale(double value, double from0, double from1, double to0, double to1)
{
    // Values outside the source range are extrapolated, which places strokes that rise above the
    // capitals.
    return std::lerp(to0, to1, (value - from0) / (from1 - from0));
}

/// Where a centre line at Roman height `y` must run for its outer edge to meet the display metrics.
double displayHeight(double y, bool lowerCase, const Weight& weight)
{
    const double half = weight.stem / 2;
    // Both sides of the baseline map 0 to half a stem, so a stroke that crosses it does not break.
    if (y < 0)
        return rescale(y, 0, RomanDescender, half, weight.descender + half);
    if (!lowerCase)
        return rescale(y, 0, RomanCapHeight, half, CapHeight - half);
    // Lower case is scaled in two pieces that meet at the x-height, letting ascenders reach 77
    // while capitals stop at 72.
    if (y <= RomanXHeight)
        return rescale(y, 0, RomanXHeight, half, XHeight - half);
    return rescale(y, RomanXHeight, RomanCapHeight, XHeight - half, Ascender - half);
}

/// Roman draws a dot as a tiny ring; the square pen needs only its position.
void collapseDot(Strip& strip)
{
    const Bounds bounds = boundsOf({strip});
    if (bounds.width() > LargestDot || bounds.height() > LargestDot)
        return;
    // A dot resting on the baseline stays at 0, which displayHeight raises by half a stem so that
    // the square's lower edge sits on the baseline. Other dots keep their centre.
    const bool onBaseline = bounds.min.y == 0;
    strip = {{bounds.centre().x, onBaseline ? 0 : bounds.centre().y}};
}

Strips centreLinesFor(int code, const Font& roman, const Weight& weight)
{
    Strips strips = PlainForms.contains(code) ? PlainForms.at(code) : roman.at(code).strips;
    for (Strip& strip : strips) {
        // Must come before the vertices are rescaled, which would move the baseline away from 0.
        collapseDot(strip);
        for (Vertex& vertex : strip)
            vertex = {vertex.x * WidthScale, displayHeight(vertex.y, std::islower(code), weight)};
    }

    // Lifts the accent above the capitals, by 101.1 - 72 = 29.1 in the light weight.
    if (code == '`')
        translate(strips, {0, weight.accentTop - CapHeight});
    return strips;
}

double advanceFor(int code, const Strips& centreLines, const Weight& weight)
{
    // Differs between the weights, so it cannot be in FixedAdvances.
    if (code == 'w')
        return weight.smallWAdvance;
    if (FixedAdvances.contains(code))
        return FixedAdvances.at(code);
    // The hyphen's line is 38 * 0.95 = 36.1 wide, so its advance is 58.1, rounded to 58.
    return std::round(boundsOf(centreLines).width() + LetterSpacing);
}

Glyph makeGlyph(int code, const Font& roman, const Weight& weight)
{
    if (weight.handDrawn.contains(code))
        return weight.handDrawn.at(code);

    const Strips centreLines = centreLinesFor(code, roman, weight);
    Glyph glyph = centredGlyph(centreLines, advanceFor(code, centreLines, weight));
    // The space has no strips, and traceOutlines needs at least one point for its bounds.
    if (!glyph.strips.empty())
        glyph.strips = traceOutlines(glyph.strips, weight.stem);
    return glyph;
}

Font makeDisplay(const Font& roman, const Weight& weight)
{
    Font font;
    // The font has no entry for '^', so looking it up with at() throws.
    for (int code = ' '; code <= '~'; code++)
        if (code != '^')
            font[code] = makeGlyph(code, roman, weight);
    return font;
}

}  // namespace

Font makeDisplayLight(const Font& roman)
{
    return makeDisplay(roman, Light);
}

Font makeDisplayMedium(const Font& roman)
{
    return makeDisplay(roman, Medium);
}

}  // namespace StrokeFonts
