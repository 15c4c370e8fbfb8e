// Draws the ten letters of the logo, and writes their outlines as a table for src/vorn/media/art/logo_art.cpp.
//
// A letter is pen strokes along centre lines with rounded corners, plus solid polygons where a diagonal must end
// flush with a line. Letters are designed upright with y upward from the baseline, and slanted afterwards.

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iostream>
#include <limits>
#include <numbers>
#include <vector>

namespace {

namespace Clip = ClipperLib;
using Vec = std::complex<double>;

// Half the pen's width, so strokes are 80 units thick. A centre line at Foot has its lower edge at
// 0, and one at Top has its upper edge at 500.
constexpr double PenRadius = 40;
constexpr double LetterGap = 58;
constexpr double Slant = 0.22;
// Seven steps put eight points on each rounded corner, both ends included.
constexpr int CurveSteps = 7;

// The heights of the centre lines
constexpr double Foot = PenRadius;
constexpr double Waist = 175;
constexpr double Shoulder = 310;
constexpr double Top = 460;

/// Clipper works in integers, so design units are multiplied by this.
constexpr double Precision = 64;

// The box that the game expects, with y downward
constexpr double BoxWidth = 3609;
constexpr double BoxTop = -7;
constexpr double BoxBottom = 587;

/// A corner of a centre line. With a radius it is rounded off, over that distance along both legs.
struct Corner
{
    double x;
    double y;
    // Zero keeps the corner sharp. The rounding assumes that the two legs meet at a right angle.
    double radius = 0;
};

using Line = std::vector<Corner>;

// Strokes are open lines and rings are closed ones, both drawn with the pen; solids are filled as
// they stand, so their points are edges and not centre lines.
struct Letter
{
    // The advance without LetterGap. Ink may reach past it, as the tail of the Q does at x = 505
    // against a width of 450.
    double width;
    std::vector<Line> strokes{};
    std::vector<Line> rings{};
    std::vector<Line> solids{};
};

// clang-format off
std::vector<Letter> designLetters()
{
    constexpr double Bend = 95;
    constexpr double Tight = 66;
    constexpr double Wide = 150;

    const Letter Q = {
        .width = 450,
        .rings = {{{40, Foot, Wide}, {410, Foot, Wide}, {410, Top, Wide}, {40, Top, Wide}}},
        .solids = {{{165, 205}, {272, 205}, {505, -94}, {398, -94}}}};
    const Letter u = {
        .width = 340,
        .strokes = {{{40, Shoulder}, {40, Foot, Bend}, {300, Foot}, {300, Shoulder}}}};
    const Letter a = {
        .width = 340,
        .strokes = {{{70, Shoulder}, {300, Shoulder, Bend}, {300, Foot}, {40, Foot, Tight}, {40, Waist, Tight},
                     {300, Waist}}}};
    const Letter r = {
        .width = 245,
        .strokes = {{{40, Foot}, {40, Shoulder, Bend}, {215, Shoulder}}}};
    const Letter k = {
        .width = 335,
        .strokes = {{{40, Foot}, {40, Top}}},
        .solids = {{{40, 215}, {128, 215}, {233, 350}, {335, 350}, {200, 175}, {340, 0}, {238, 0}, {128, 135},
                    {40, 135}}}};
    const Letter b = {
        .width = 340,
        .strokes = {{{40, Top}, {40, Foot}, {300, Foot, Bend}, {300, Shoulder, Bend}, {40, Shoulder}}}};
    const Letter l = {
        .width = 150,
        .strokes = {{{40, Top}, {40, Foot, Tight}, {112, Foot}}}};
    const Letter i = {
        .width = 80,
        .strokes = {{{40, Foot}, {40, Shoulder}}},
        // Its dot is a phaser shot.
        .solids = {{{40, 506}, {58, 459}, {110, 441}, {58, 423}, {40, 376}, {22, 423}, {-30, 441}, {22, 459}}}};
    const Letter t = {
        .width = 250,
        .strokes = {{{95, 410}, {95, Foot, Bend}, {210, Foot}}, {{40, Shoulder}, {210, Shoulder}}}};
    const Letter z = {
        .width = 400,
        .solids = {{{0, 350}, {330, 350}, {330, 275}, {122, 80}, {400, 80}, {315, 0}, {0, 0}, {0, 75}, {208, 270},
                    {0, 270}}}};

    // The position in this list is the letter index that ends up in the written table, so
    // reordering changes both the layout and those indices.
    return {Q, u, a, r, k, b, l, i, t, z};
}
// clang-format on

Vec toVec(const Corner& corner)
{
    return {corner.x, corner.y};
}

Clip::IntPoint toClipper(Vec point)
{
    return {std::llround(point.real() * Precision), std::llround(point.imag() * Precision)};
}

/// A quarter circle in place of a right-angled corner.
void addCurve(Clip::Path& path, const Corner& before, const Corner& corner, const Corner& after)
{
    // The vector from the corner towards a neighbour, cut to the radius. The neighbour must not
    // coincide with the corner, or the length divided by is zero.
    const auto leg = [&](const Corner& end) {
        const Vec along = toVec(end) - toVec(corner);
        return along * (corner.radius / std::abs(along));
    };
    const Vec in = leg(before);
    const Vec out = leg(after);

    // Step 0 gives corner + in and the last step gives corner + out. For the corner of the u at
    // (40, 40) with radius 95, the curve runs from (40, 135) to (135, 40).
    for (int step = 0; step <= CurveSteps; ++step) {
        const double angle = std::numbers::pi / 2 * step / CurveSteps;
        path.push_back(toClipper(toVec(corner) + in * (1 - std::sin(angle)) + out * (1 - std::cos(angle))));
    }
}

Clip::Path trace(const Line& line)
{
    Clip::Path path;
    for (size_t i = 0; i < line.size(); ++i) {
        // Neighbours wrap around for the sake of rings. In an open stroke only inner corners may
        // have a radius, since an end would be rounded towards the opposite end. Adding the size
        // before subtracting 1 keeps the unsigned index from wrapping below zero.
        if (line[i].radius > 0)
            addCurve(path, line[(i + line.size() - 1) % line.size()], line[i], line[(i + 1) % line.size()]);
        else
            path.push_back(toClipper(toVec(line[i])));
    }
    return path;
}

Clip::Paths outline(const Letter& letter)
{
    Clip::ClipperOffset pen;
    // Square ends run on by the pen radius, so a stem that stops at Shoulder, 310, has its edge at
    // 350, level with the top edge of a horizontal stroke there.
    for (const Line& stroke : letter.strokes)
        pen.AddPath(trace(stroke), Clip::jtMiter, Clip::etOpenSquare);
    for (const Line& ring : letter.rings)
        pen.AddPath(trace(ring), Clip::jtMiter, Clip::etClosedLine);

    Clip::Paths ink;
    // The offset is in Clipper's scaled units as well: 40 * 64 = 2560.
    pen.Execute(ink, PenRadius * Precision);

    Clip::Clipper merger;
    merger.AddPaths(ink, Clip::ptSubject, true);
    for (const Line& solid : letter.solids)
        merger.AddPath(trace(solid), Clip::ptClip, true);

    Clip::Paths loops;
    // Non-zero filling keeps overlaps solid whichever way a polygon is listed. Holes, such as the
    // inside of the Q, come out of the offset running the other way and so stay open as loops of
    // their own.
    merger.Execute(Clip::ctUnion, loops, Clip::pftNonZero);
    // Drops vertices that deviate by less than about an eighth of a design unit, which keeps the
    // table short.
    Clip::CleanPolygons(loops, Precision / 8);
    return loops;
}

// One closed contour, either an outer edge or a hole; a letter can have several.
struct Loop
{
    size_t letter;
    std::vector<Vec> points;
};

/// Sets the letters side by side, slanted, with y downward.
std::vector<Loop> typeset(const std::vector<Letter>& letters)
{
    std::vector<Loop> loops;
    double left = 0;

    for (size_t i = 0; i < letters.size(); ++i) {
        for (const Clip::Path& path : outline(letters[i])) {
            Loop& loop = loops.emplace_back(Loop{i, {}});
            // The slant moves a point right in proportion to its height: 500 units up gives 0.22 *
            // 500 = 110 to the right. It must use y before the sign is flipped.
            for (const Clip::IntPoint& point : path)
                loop.points.emplace_back(left + (point.X + Slant * point.Y) / Precision, -point.Y / Precision);
        }
        // The Q takes 450 + 58, so the u starts at 508.
        left += letters[i].width + LetterGap;
    }
    return loops;
}

// Starts inside out, so that the first value included sets both ends.
struct Range
{
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();

    void include(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }

    long mapTo(double value, double newLow, double newHigh) const
    {
        // `low` lands on newLow and `high` on newHigh. At least two different values must have
        // been included, or this divides by zero.
        return std::lround(std::lerp(newLow, newHigh, (value - low) / (high - low)));
    }
};

/// The table, stretched to fill the box exactly.
void writeTable(std::ostream& out, const std::vector<Loop>& loops)
{
    // The full extent must be known before any point can be mapped, hence two passes. The axes are
    // stretched independently, so the box decides the final proportions.
    Range across;
    Range down;
    for (const Loop& loop : loops) {
        for (const Vec& point : loop.points) {
            across.include(point.real());
            down.include(point.imag());
        }
    }

    out << "// Generated by tools/logo.\n\nconstexpr S16 LogoVertices[] = {\n";
    for (const Loop& loop : loops) {
        for (const Vec& point : loop.points)
            out << ' ' << across.mapTo(point.real(), 0, BoxWidth) << ',' << down.mapTo(point.imag(), BoxTop, BoxBottom)
                << ',';
        out << '\n';
    }

    out << "};\n\nconstexpr LogoLoop LogoLoops[] = {\n";
    // Counts vertices, not array elements: if the first loop has 30 points, the second starts at
    // vertex 30, which is element 60 of LogoVertices.
    size_t firstVertex = 0;
    for (const Loop& loop : loops) {
        out << "    {" << loop.letter << ", " << firstVertex << ", " << loop.points.size() << "},\n";
        firstVertex += loop.points.size();
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: make_logo OUTPUT\n";
        return 1;
    }

    std::ofstream out(argv[1]);
    writeTable(out, typeset(designLetters()));
    // A failed open also shows up here, because the stream stays in its failed state and ignores
    // the writes.
    if (!out.flush()) {
        std::cerr << "Cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
