/*
 * Draws the star background, the arrow to an objective and a robot's path. The star field is
 * scattered once in a unit square; renderStars then repeats that square as tiles over the view,
 * shifted by a drift that depends on the camera. The arrow sits on an ellipse round the middle of
 * the canvas, and its fading is worked out before anything is drawn.
 */
#include "vorn/media/art/view_art.h"

#include "qor/crypto/random.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/media/gfx/shapes.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

constexpr S32 StarCount = 256;
constexpr F32 StarTileSize = 1024;
/// The camera travels this far while the tiles follow it by one tile.
constexpr F32 StarDriftDistance = 3500;

Color pickStarColor()
{
    /// A roll picks the first tint whose limit it does not exceed.
    struct Tint
    {
        S32 highestRoll;
        Color color;
    };
    constexpr S32 HighestRoll = 100;
    static constexpr Tint Tints[] = {
        {1, {0.7, 1, 0.7}}, {3, {0.7, 0.7, 1}}, {5, {1, 0.7, 0.7}},
        {7, {1, 0.7, 0.4}}, {10, {1, 1, 0.7}},  {HighestRoll, Colors::Lavender},
    };
    // The search needs ascending limits, and the last must be HighestRoll or a high roll would
    // find no entry. A roll of 4 passes the limits 1 and 3 and takes the tint at 5.
    return std::ranges::lower_bound(Tints, Qor::Random::readI(0, HighestRoll), {}, &Tint::highestRoll)->color;
}

/// The tiles that cover the view along one axis, in units of tiles.
struct TileRun
{
    F32 first;
    S32 count;
};

// For a camera at 0 and an extent of 800, the view spans tiles -1 and 0, so the run starts at -2
// and has 4 tiles. When the drift wraps after 3500 units it jumps by one whole tile, which does
// not show because the tiles are alike.
TileRun getTileRun(F32 camera, F32 extent)
{
    const F32 lower = std::floor((camera - extent) / StarTileSize);
    const F32 upper = std::floor((camera + extent) / StarTileSize);
    const F32 drift = std::fmod(camera / StarDriftDistance, 1.0f);

    // The drift is up to a tile either way, so there is a spare tile at each end.
    return {lower - 1 + drift, saturatingCast<S32>(upper - lower + 3)};
}

}  // namespace

std::span<const Star> getStarField()
{
    static const auto stars = [] {
        std::array<Star, StarCount> scattered;
        for (Star& star : scattered)
            star = {{Qor::Random::readF(), Qor::Random::readF()}, pickStarColor()};
        return scattered;
    }();
    return stars;
}

void renderStars(std::span<const Star> stars, F32 alpha, const Point& cameraPos, const Point& visibleExtent)
{
    constexpr F32 FaintestAlpha = 0.5f;
    constexpr F32 LargestExtent = 10000;
    // The limit on the extent also bounds the work: at 10000 an axis needs at most 23 tiles.
    if (alpha <= FaintestAlpha || visibleExtent.x > LargestExtent || visibleExtent.y > LargestExtent)
        return;

    std::array<Point, StarCount> positions;
    std::array<VertexColor, StarCount> colors;
    QOR_ASSERT(stars.size() <= positions.size(), "Too many stars!");
    for (size_t i = 0; i < stars.size(); ++i) {
        positions[i] = stars[i].pos;
        colors[i] = {stars[i].color, alpha};
    }

    setGLPointSize(LineWidth::thin());
    setGLBlending(true);

    const TileRun columns = getTileRun(cameraPos.x, visibleExtent.x);
    const TileRun rows = getTileRun(cameraPos.y, visibleExtent.y);
    // Scales the unit square to a tile, so the translations inside the loops count in tiles.
    const MatrixScope inTiles({}, StarTileSize);
    for (S32 column = 0; column < columns.count; ++column) {
        for (S32 row = 0; row < rows.count; ++row) {
            const MatrixScope tile({columns.first + F32(column), rows.first + F32(row)});
            renderColorVertexArray(PointSpan(positions.data(), stars.size()), colors, DrawMode::Points);
        }
    }
}

void renderObjectiveArrow(const Point& target, F32 zoomFraction, const Color& color, S32 canvasWidth, S32 canvasHeight,
                          F32 alpha, F32 highlightAlpha)
{
    constexpr Point RingHalfAxes(350, 250);
    constexpr F32 FullAlpha = 0.6f;
    constexpr F32 FadeDistance = 50;
    constexpr F32 ArrowLength = 23;
    constexpr F32 ArrowHalfWidth = 8;
    constexpr F32 FillBrightness = 0.7f;
    constexpr F32 HighlightGap = 14;

    const Point center(canvasWidth / 2, canvasHeight / 2);
    Point direction = target - center;
    // Distance in units of the ellipse: below 1 the target is inside it and needs no arrow. A
    // target 700 to the right of the centre gives 2, which puts the tip 350 to the right.
    const F32 ringsAway = Point(direction.x / RingHalfAxes.x, direction.y / RingHalfAxes.y).len();
    if (ringsAway < 1)
        return;

    const Point tip = center + direction / ringsAway;
    // The last factor fades the arrow as the target nears the ring: with 25 units between tip and
    // target it is 0.5.
    const F32 opacity = (1 - zoomFraction) * FullAlpha * alpha * std::min(tip.distanceTo(target) / FadeDistance, 1.0f);
    // Written as a negation so that an opacity that is not a number also ends here.
    if (!(opacity > 0))
        return;

    direction.normalize();
    const Point base = tip - direction * ArrowLength;
    const Point side = Point(direction.y, -direction.x) * ArrowHalfWidth;
    const Vector<Point> arrow = {tip, base + side, base - side};

    renderPolygonOutline(arrow, color, opacity);
    setGLColor(color * FillBrightness, opacity);
    renderTriangles(arrow);

    if (highlightAlpha > 0) {
        Vector<Point> ring;
        offsetPolygon(arrow, ring, HighlightGap);
        renderPolygonOutline(ring, Colors::Green, highlightAlpha * opacity);
    }
}

void renderNavigationPath(const Point& shipPos, const Point& nextPoint, PointSpan path)
{
    setGLColor(Colors::Red);
    drawLine(shipPos, nextPoint);
    renderLineStrip(path);
}

}  // namespace Vorn
