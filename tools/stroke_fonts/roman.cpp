#include "roman.h"

#include <algorithm>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace StrokeFonts {

namespace {

constexpr int FirstCode = ' ';
constexpr int LastCode = 127;

// A Hershey record is one line: a glyph number, a pair count, and then pairs of letters that each
// stand for their distance from 'R'. The first pair holds the side bearings.
constexpr size_t PairCountColumn = 5;
constexpr size_t PairCountDigits = 3;
constexpr size_t FirstPairColumn = PairCountColumn + PairCountDigits;
constexpr std::string_view PenUp = " R";
constexpr int HersheyBaseline = 9;
constexpr double HersheyScale = RomanCapHeight / 21;

// Tighter than Hershey's own bearings, with which the longest menu hints would not fit the canvas.
constexpr double LetterSpacing = 13;

// A bare stem gets the room of an "i", or a double "l" would run together at the sizes that menus use.
constexpr double NarrowestGlyph = 2 * HersheyScale;

// Level text items and menu layouts are sized by these advances.
const std::map<int, double> FixedAdvances = {{'O', 88.8305}, {'m', 123.962}, {'\'', 13.62}};

// clang-format off
const Font HandDrawnGlyphs = {
    {' ', {104.762, {}}},
    {'!', {26.6238, {{{13.3819, 100}, {13.3819, 33.3333}},
                     {{13.3819, 9.5238}, {8.62, 4.7619}, {13.3819, 0}, {18.1438, 4.7619}, {13.3819, 9.5238}}}}},
    {'-', {100.754, {{{7.38, 42.8571}, {93.0943, 42.8571}}}}},
    // Narrow and square-shouldered, so that it is not taken for the letter O.
    {'0', {77.0667, {{{34.0496, 100}, {21.1925, 97.619}, {12.621, 90.4762}, {8.3353, 78.5714},
                      {8.3353, 21.4286}, {12.621, 9.5238}, {21.1925, 2.3809}, {34.0496, 0},
                      {42.621, 0}, {55.4782, 2.3809}, {64.0497, 9.5238}, {68.3354, 21.4286},
                      {68.3354, 78.5714}, {64.0497, 90.4762}, {55.4782, 97.619}, {42.621, 100},
                      {34.0496, 100}}}}},
    // With serifs, so that it is not taken for a small L.
    {'I', {50, {{{25, 100}, {25, 0}}, {{5, 0}, {45, 0}}, {{5, 100}, {45, 100}}}}},
    {'^', {90.2305, {{{45.1153, 100}, {15, 55}}, {{45.1153, 100}, {75.2305, 55}}}}},
    {127, {66.6667, {{{33.3333, 76}, {20.3333, 72.5}, {10.8333, 63}, {7.3333, 50}, {10.8333, 37},
                      {20.3333, 27.5}, {33.3333, 24}, {46.3333, 27.5}, {55.8333, 37}, {59.3333, 50},
                      {55.8333, 63}, {46.3333, 72.5}, {33.3333, 76}},
                     {{53.3333, 95}, {13.3333, 5}}}}},
};
// clang-format on

Strips parseRecord(const std::string& record)
{
    const size_t pairCount = std::stoul(record.substr(PairCountColumn, PairCountDigits));
    if (record.size() < FirstPairColumn + 2 * pairCount)
        throw std::runtime_error("Truncated Hershey record: " + record);

    Strips strips;
    bool penDown = false;
    for (size_t i = 1; i < pairCount; i++) {
        const std::string pair = record.substr(FirstPairColumn + 2 * i, 2);
        if (pair == PenUp) {
            penDown = false;
            continue;
        }
        if (!penDown)
            strips.emplace_back();
        penDown = true;
        strips.back().push_back({(pair[0] - 'R') * HersheyScale, (HersheyBaseline - (pair[1] - 'R')) * HersheyScale});
    }
    return strips;
}

Glyph makeGlyph(int code, const Strips& strips)
{
    if (HandDrawnGlyphs.contains(code))
        return HandDrawnGlyphs.at(code);
    if (strips.empty())
        throw std::runtime_error("No strokes for character " + std::to_string(code));
    if (FixedAdvances.contains(code))
        return centredGlyph(strips, FixedAdvances.at(code));
    return centredGlyph(strips, std::max(boundsOf(strips).width(), NarrowestGlyph) + LetterSpacing);
}

}  // namespace

Font makeRoman(std::istream& hersheyFile)
{
    Font font;
    for (int code = FirstCode; code <= LastCode; code++) {
        std::string record;
        if (!std::getline(hersheyFile, record))
            throw std::runtime_error("The Hershey font ends before character " + std::to_string(code));
        font[code] = makeGlyph(code, parseRecord(record));
    }
    return font;
}

}  // namespace StrokeFonts
