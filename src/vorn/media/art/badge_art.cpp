/*
 * Draws small pictures for badge ids by looking up a function in a table, where an id is simply a
 * position. `renderBadgeById` asks `hasBadgePicture` first, so the lookup stays within the table
 * and skips its empty entry. The pictures take a centre and half a width. Some are laid out
 * directly in canvas units, while figures and flags are drawn in units of their own under a
 * scaling matrix that lasts only for its block.
 */
#include "vorn/media/art/badge_art.h"

#include "qor/base/log.h"
#include "vorn/media/art/logo_art.h"
#include "vorn/media/art/zone_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {

namespace {

// The sizes at which one unit of a figure, and of a flag, is one unit of the canvas.
constexpr F32 FigureSize = 10;
constexpr F32 FlagSize = 20;

/// Square badges are a little smaller than their place.
constexpr F32 PlaqueInset = 2;

// clang-format off
constexpr Point Rabbit[] = {
    {-3.7, -6.46}, {-3.71, -7.78}, {-3.13, -8.28}, {-2.18, -8.37}, {0.1, -5.04}, {1.44, -1.37}, {3.77, -1.08},
    {8.37, 3.77}, {8.15, 4.91}, {5.58, 7.23}, {4.48, 7.72}, {5, 9}, {-4, 8}, {-3.68, 3.93}, {-4.14, 0.36},
    {-7.13, -3.14}, {-7.9, -7.62}, {-7.63, -7.95}, {-6.76, -8.32}, {-4.5, -7.19}};
constexpr Point RabbitEye[] = {{1.18, 0.68}, {3.18, 1.68}, {3.18, 2.68}, {2, 2.88}, {0.78, 1.2}};

// The lower edge of `HatBand` repeats three of these points, from (5.84, 4.35) to (-4.59, 4.58),
// so that band and brim meet without a gap; move them together.
constexpr Point HatBrim[] = {
    {-8.27, 6.44}, {-7.12, 7.38}, {-3.07, 8.06}, {2.98, 8.17}, {8.03, 7.1}, {8.87, 5.87}, {8.53, 3.57}, {5.84, 4.35},
    {1.86, 4.86}, {-4.59, 4.58}, {-8.41, 3.35}};
constexpr Point HatBand[] = {
    {7.13, 3.96}, {5.84, 4.35}, {1.86, 4.86}, {-4.59, 4.58}, {-6.81, 3.85}, {-6.64, -0.04}, {-6.05, -2.69},
    {-4.2, -4.7}, {-1.14, -4.69}, {2.77, -2.61}, {5.66, 0.5}};
constexpr Point HatStripe[] = {{-6.62, 0.54}, {-3.45, 1.96}, {2.11, 1.84}, {5.66, 0.5}};
// Read as pairs, since it is drawn with `DrawMode::Lines`: six points make three separate strokes
// that cross each other.
constexpr Point HatBobble[] = {
    {-4.6, -9.16}, {-5.89, -4.33},  {-7.66, -6.1}, {-2.83, -7.39},  {-7.01, -8.51}, {-3.48, -4.98}};
// clang-format on

void renderPlaque(std::initializer_list<Point> corners, const Color& fill, const Color& outline)
{
    renderWallFill(corners, fill, false);
    renderPolygonOutline(corners, outline);
}

// Positions the flag relative to the origin, so the caller must already have moved the origin to
// the badge's centre.
void renderSmallFlag(F32 size, const Color& color)
{
    renderFlag(-0.1f * size, -0.1f * size, color);
}

void renderSquaresBadge(const Point& center, F32 size)
{
    constexpr Point FilledCells[] = {{0, -1}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // A third of the full width. For size 15 a cell is 10 wide, its square reaches 5 from the
    // middle, and the grid lines fall at -15, -5, 5 and 15.
    const F32 cell = 2 * size / 3;

    for (const Point& place : FilledCells)
        drawFilledSquare(center + place * cell, cell / 2, &Colors::Green80);

    // The grid comes after the squares so that its lines stay visible along their edges.
    const LineWidthScope hairline(1);
    setGLColor(Colors::Gray20);
    for (const F32 offset : {-size, -cell / 2, cell / 2, size}) {
        drawHorizLine(center.x - size, center.x + size, center.y + offset);
        drawVertLine(center.x + offset, center.y - size, center.y + size);
    }
}

void renderTwentyFiveFlagsBadge(const Point& center, F32 size)
{
    {
        // The block ends the scaling before the label is drawn, because the label's position and
        // text size are in canvas units.
        const MatrixScope matrix(center, size / FlagSize);
        setGLColor(Colors::Gray40);
        drawEllipse({-16, 15}, 6, 2, 0);
        renderSmallFlag(size, Colors::Red50);
    }

    const F32 textSize = size - 3;
    const Point label = center + Point(0.3, 0.6) * size;
    // Half of the yellow box: the measured text width, and a height with one unit to spare. At
    // size 20 the text is 17 high, so the box reaches 9.5 above and below its middle.
    const Point half(getStringWidth(textSize, "25") / 2, textSize / 2 + 1);
    drawFilledRect(label.x - half.x - 1, label.y - half.y, label.x + half.x + 0.5f, label.y + half.y, Colors::Yellow);
    setGLColor(Colors::Gray20);
    renderCenteredString(label, textSize, "25");
}

void renderLogoBadge(const Point& center, F32 size, const Color& color)
{
    setGLColor(color);
    renderLogoAt(center - Point(0.5, 0.666) * size, 2 * size, LogoFirstLetter);
}

void renderNumberOneBadge(const Point& center, F32 size)
{
    const F32 half = size - PlaqueInset;
    drawFilledRect(center.x - half, center.y - half, center.x + half, center.y + half, Colors::PaleBlue, Colors::Blue);
    setGLColor(Colors::White);
    renderCenteredString(center, size, "1");
}

void renderZoneControllerBadge(const Point& center, F32 size)
{
    // At size 12 the plaque reaches 10 from the centre.
    const F32 half = size - PlaqueInset;
    const Point down(half, half);
    const Point up(half, -half);

    // The two triangles share the diagonal from the lower left corner to the upper right: this one
    // fills the lower right half of the square, the next one the upper left.
    renderPlaque({center - up, center + down, center + up}, Colors::Gray40, Colors::Gray80);
    renderPlaque({center - down, center - up, center + up}, Colors::Blue40, Color(0, 0, 0.8));
    setGLColor(Colors::White);
    renderCenteredString(center, 0.9f * size, "ZC");
}

void renderRabbitBadge(const Point& center, F32 size)
{
    // The figure's coordinates stay within 10 of the origin, so dividing by `FigureSize` fits it
    // to the badge: at size 20 each unit becomes two.
    const MatrixScope matrix(center, size / FigureSize);
    renderPolygonOutline(Rabbit, Colors::Red);
    renderPolygonOutline(RabbitEye, Colors::Gray50);
}

void renderHatTrickBadge(const Point& center, F32 size)
{
    // Painted from back to front: the brim, the band over its edge, then the stripe and the bobble
    // on top.
    const MatrixScope matrix(center, size / FigureSize);
    renderWallFill(HatBrim, Colors::Red, false);
    renderPolygonOutline(HatBrim, Colors::Red);
    renderWallFill(HatBand, Colors::White, false);
    renderPolygonOutline(HatBand, Colors::White, 1, LineWidth::thin());

    setGLColor(Colors::Red);
    renderLineStrip(HatStripe);
    renderPointVector(HatBobble, DrawMode::Lines);
}

void renderLastSecondWinBadge(const Point& center, F32 size)
{
    {
        const MatrixScope matrix(center, size / FlagSize);
        renderSmallFlag(size, Colors::Blue);
    }

    setGLColor(Colors::White);
    // Outside the flag's matrix, so the offset is in canvas units: at size 20 the label is centred
    // 8 to the right of the centre and 8 below it.
    renderCenteredString(center + Point(0.4, 0.4) * size, size, ":01");
}

using BadgeRenderer = void (*)(const Point& center, F32 size);

/// Indexed by the badge's id.
constexpr BadgeRenderer BadgeRenderers[] = {
    renderSquaresBadge,
    nullptr,
    renderTwentyFiveFlagsBadge,
    [](const Point& center, F32 size) { renderLogoBadge(center, size, Color(0.85, 0.85, 0.1)); },   // gold
    [](const Point& center, F32 size) { renderLogoBadge(center, size, Color(0.9, 0.91, 0.98)); },   // silver
    [](const Point& center, F32 size) { renderLogoBadge(center, size, Color(0.55, 0.47, 0.33)); },  // bronze
    [](const Point& center, F32 size) { renderLogoBadge(center, size, Colors::Green); },
    renderNumberOneBadge,
    renderZoneControllerBadge,
    renderRabbitBadge,
    renderHatTrickBadge,
    renderLastSecondWinBadge,
};

}  // namespace

void renderBadgeById(F32 x, F32 y, F32 size, S32 badgeId)
{
    if (hasBadgePicture(badgeId))
        BadgeRenderers[badgeId]({x, y}, size);
    else
        Qor::logMessage(Qor::LogError, "Unknown Badge!");
}

bool hasBadgePicture(S32 badgeId)
{
    // The cast turns a negative id into a huge number, so one comparison refuses both ends. The
    // table has twelve entries: 11 is the last id with a picture, 12 is refused, and 1 fails the
    // second test because its entry is null. The range test must come first, as it guards the
    // lookup.
    return size_t(badgeId) < std::size(BadgeRenderers) && BadgeRenderers[badgeId];
}

}  // namespace Vorn
