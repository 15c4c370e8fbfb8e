#include "outline.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace StrokeFonts {

namespace {

namespace Clip = ClipperLib;

constexpr double GridPerUnit = 100;  // the clipping library works in integers
constexpr size_t MaxStripVertices = 64;
constexpr double MiterLimit = 10;
constexpr double SidewaysOverhang = 1.3;  // how many half stems a sharp corner may stick out
constexpr double MinLevelCutSlope = 0.9;
constexpr double SmallestCounter = 12;  // holes of less area are filled
constexpr double SmoothingStep = 0.1;

Clip::IntPoint toGrid(Vertex vertex)
{
    return {std::llround(vertex.x * GridPerUnit), std::llround(vertex.y * GridPerUnit)};
}

bool isClosed(const Strip& strip)
{
    return strip.size() > 2 && strip.front() == strip.back();
}

/// Appends `other` to `strip` when they share an end, so that their corner becomes a proper mitre.
bool tryJoin(Strip& strip, Strip other)
{
    if (isClosed(strip) || isClosed(other))
        return false;

    if (strip.front() == other.front() || strip.front() == other.back())
        std::ranges::reverse(strip);
    if (strip.back() == other.back())
        std::ranges::reverse(other);
    if (strip.back() != other.front())
        return false;

    strip.insert(strip.end(), other.begin() + 1, other.end());
    return true;
}

Strips joinAtSharedEnds(const Strips& strips)
{
    Strips joined;
    for (const Strip& strip : strips)
        if (std::ranges::none_of(joined, [&](Strip& earlier) { return tryJoin(earlier, strip); }))
            joined.push_back(strip);
    return joined;
}

/// Lets a steep stroke that ends at the top or bottom run on, to be cut off level afterwards.
void overshoot(Vertex& end, Vertex previous, const Bounds& bounds, double stem)
{
    const Vertex direction{end.x - previous.x, end.y - previous.y};
    const bool atEdge = end.y == bounds.min.y || end.y == bounds.max.y;
    if (!atEdge || std::abs(direction.y) < MinLevelCutSlope * std::abs(direction.x))
        return;

    const double scale = stem / std::hypot(direction.x, direction.y);
    end = {end.x + direction.x * scale, end.y + direction.y * scale};
}

Clip::Paths thicken(const Strips& centreLines, const Bounds& bounds, double stem)
{
    Clip::ClipperOffset pen(MiterLimit);
    for (Strip strip : joinAtSharedEnds(centreLines)) {
        const bool closed = isClosed(strip);
        if (!closed && strip.size() > 1) {
            overshoot(strip.front(), strip[1], bounds, stem);
            overshoot(strip.back(), strip[strip.size() - 2], bounds, stem);
        }

        Clip::Path path;
        std::ranges::transform(strip, std::back_inserter(path), toGrid);
        pen.AddPath(path, Clip::jtMiter, closed ? Clip::etClosedLine : Clip::etOpenSquare);
    }

    Clip::Paths shape;
    pen.Execute(shape, stem / 2 * GridPerUnit);
    return shape;
}

Clip::Paths trim(const Clip::Paths& shape, const Bounds& bounds, double stem)
{
    const double half = stem / 2;
    const Clip::IntPoint low = toGrid({bounds.min.x - half * SidewaysOverhang, bounds.min.y - half});
    const Clip::IntPoint high = toGrid({bounds.max.x + half * SidewaysOverhang, bounds.max.y + half});

    Clip::Clipper clipper;
    clipper.AddPaths(shape, Clip::ptSubject, true);
    clipper.AddPath({low, {high.X, low.Y}, high, {low.X, high.Y}}, Clip::ptClip, true);

    Clip::Paths trimmed;
    clipper.Execute(Clip::ctIntersection, trimmed, Clip::pftNonZero, Clip::pftNonZero);
    return trimmed;
}

/// A closed strip in tenths of a unit, smoothed as much as it takes to keep it within the limit.
Strip toClosedStrip(Clip::Path path)
{
    double tolerance = 0;
    do {
        tolerance += SmoothingStep * GridPerUnit;
        Clip::CleanPolygon(path, tolerance);
    } while (path.size() >= MaxStripVertices);

    const auto toTenths = [](Clip::cInt value) { return std::round(value * 10 / GridPerUnit) / 10; };
    Strip strip;
    for (const Clip::IntPoint& point : path)
        strip.push_back({toTenths(point.X), toTenths(point.Y)});
    strip.push_back(strip.front());
    return strip;
}

}  // namespace

Strips traceOutlines(const Strips& centreLines, double stem)
{
    const Bounds bounds = boundsOf(centreLines);

    Strips outlines;
    for (const Clip::Path& path : trim(thicken(centreLines, bounds, stem), bounds, stem))
        if (std::abs(Clip::Area(path)) >= SmallestCounter * GridPerUnit * GridPerUnit)
            outlines.push_back(toClosedStrip(path));
    return outlines;
}

}  // namespace StrokeFonts
