/*
 * Renders shapes on a test canvas and examines the pixels: whole pictures are compared, lit pixels
 * counted, or single spots probed. Probes look near a point instead of at one exact pixel, which
 * leaves room for rasterisation. Hostile values such as NaN and huge angles are included because
 * callers pass computed numbers.
 */
#include "vorn/media/gfx/shapes.h"

#include "support/media/canvas_test.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/media/gfx/scissor_helper.h"

namespace Vorn::Test {
namespace {

using ShapesTest = CanvasTest;

constexpr Point Center(400, 300);

TEST_F(ShapesTest, EveryVertexTypeDrawsTheSamePixels)
{
    // The same triangle in three number types. The largest coordinate is 120 because an S8 ends at
    // 127.
    const S8 bytes[] = {10, 10, 120, 10, 10, 120};
    const S16 shorts[] = {10, 10, 120, 10, 10, 120};
    const F32 floats[] = {10, 10, 120, 10, 10, 120};
    const Vector<Point> points = {{0, 0}, {110, 0}, {0, 110}};

    const Picture expected = draw([&] { renderVertexArray(floats, 3, DrawMode::Triangles); });
    // Without this, blank pictures would also count as equal.
    EXPECT_TRUE(expected.isLitNear({30, 30}));
    EXPECT_TRUE(expected == draw([&] { renderVertexArray(bytes, 3, DrawMode::Triangles); }));
    EXPECT_TRUE(expected == draw([&] { renderVertexArray(shorts, 3, DrawMode::Triangles); }));
    EXPECT_TRUE(expected == draw([&] { renderPointVectorAt(points, {10, 10}, DrawMode::Triangles); }));
    // An empty list must be accepted and draw nothing.
    EXPECT_EQ(draw([] { renderPointVector({}, DrawMode::LineLoop); }).countLit(), 0);
}

TEST_F(ShapesTest, TheScissorClipsOnlyWhileActive)
{
    const auto fillWithScissor = [&](bool active) {
        return draw([&] {
            ScissorHelper scissor;
            scissor.enable(active, DISPLAY_MODE_WINDOWED, 10, 20, 100, 50);
            drawFilledRect(0, 0, 200, 200, Colors::Red);
            // Called in both cases, so disable must also cope with a scissor that was never
            // active. The blue square drawn next shows that clipping has ended.
            scissor.disable();
            drawFilledRect(300, 300, 310, 310, Colors::Blue);
        });
    };

    const Picture clipped = fillWithScissor(true);
    EXPECT_EQ(clipped.count(Colors::Red), 100 * 50);
    // The bounds start at the clipped red corner and end at the blue one, so they check the
    // scissor's position as well as its size.
    EXPECT_EQ(clipped.litBounds(), Rect(Point(10, 20), Point(310, 310)));
    EXPECT_EQ(fillWithScissor(false).count(Colors::Red), 200 * 200);
}

TEST_F(ShapesTest, AHealthBarHasBetweenNoAndFourteenTicks)
{
    const auto litByBar = [&](F32 fraction) {
        return draw([&] { renderHealthBar(fraction, Center, {1, 0}, 140, 10); }).countLit();
    };
    // One tick of fourteen needs a fraction of 1/14, about 0.0714, so 0.0715 lights exactly one.
    const S32 pixelsPerTick = litByBar(0.0715f);
    ASSERT_GT(pixelsPerTick, 0);

    // Only whole ticks are shown: 0.99 * 14 = 13.86 gives 13, and 0.07 * 14 = 0.98 gives none.
    // Converting NaN, infinity or 1e30 to an integer is undefined in C++, so the fraction must be
    // bounded first.
    const std::pair<F32, S32> cases[] = {{1, 14}, {0.99f, 13}, {0.5f, 7}, {0.07f, 0},
                                         {-3, 0}, {1e30f, 14}, {NAN, 0},  {INFINITY, 14}};
    for (const auto& [fraction, ticks] : cases)
        EXPECT_EQ(litByBar(fraction), ticks * pixelsPerTick) << fraction;
}

TEST_F(ShapesTest, AnArcRunsClockwiseAndEndsOnItsEndAngle)
{
    const Picture arc = draw([] { drawArc(Center, 200, 0, 1); });

    // At radius 200 an angle of 0.03 is 6 pixels, far enough off either end to be dark, while
    // 0.995 lies one pixel inside the end.
    EXPECT_TRUE(arc.isLitNear(pointOnCircle(Center, 200, 0.995f)));
    EXPECT_FALSE(arc.isLitNear(pointOnCircle(Center, 200, 1.03f)));
    EXPECT_FALSE(arc.isLitNear(pointOnCircle(Center, 200, -0.03f)));

    // More than a turn is a caller's mistake, but must neither overrun nor hang.
    EXPECT_GT(draw([] { drawFilledArc(Center, 50, 0, 1e30f); }).countLit(), 0);
}

TEST_F(ShapesTest, ATranslucentRoundedRectIsFilledEvenly)
{
    const Picture box = draw([] { drawFilledRoundedRect(Center, 200, 100, Colors::Blue, Colors::Red, 30, 0.5f); });

    // The samples cover the middle, the left side, the centre of a corner's rounding at (70, -20)
    // and a spot within another corner. If pieces of the fill overlapped, blending twice would
    // give 0.75 blue instead of 0.5.
    for (const Point& inside : {Point(0, 0), Point(-95, 0), Point(70, -20), Point(85, 35)})
        EXPECT_TRUE(looksLike(box.brightestNear(Center + inside), Colors::Blue * 0.5f));
    EXPECT_NEAR(box.brightestNear(Center + Point(100, 0)).r, 0.5f, 0.02f);
    // This point is about 40 from the corner's centre at (70, 20), beyond the radius of 30, so
    // rounding must leave it dark.
    EXPECT_FALSE(box.isLitNear(Center + Point(98, 48)));
}

TEST_F(ShapesTest, ArrowsHaveTheirHeadsWhereTheyPoint)
{
    const std::pair<void (*)(const Point&, S32), Point> arrows[] = {
        {drawUpArrow, {0, -1}}, {drawDownArrow, {0, 1}}, {drawLeftArrow, {-1, 0}}, {drawRightArrow, {1, 0}}};

    for (const auto& arrow : arrows) {
        const Picture picture = draw([&] { arrow.first(Center, 100); });
        const Point ahead = arrow.second * 30;
        // Swapping x and y gives a direction across the arrow: up (0, -1) becomes (-20, 0). The
        // head is wide enough to be lit there, while the shaft at the other end isn't.
        const Point aside(arrow.second.y * 20, arrow.second.x * 20);

        EXPECT_TRUE(picture.isLitNear(Center + ahead + aside) && picture.isLitNear(Center + ahead - aside));
        EXPECT_FALSE(picture.isLitNear(Center - ahead + aside));
    }
}

TEST(ShapesDeathTest, APolygonHasAtMost32Sides)
{
    // The polygon is drawn in a child process, which has to end with code 1 and this message.
    // There is no canvas here, so the count must be rejected before anything is rendered.
    EXPECT_EXIT(drawPolygon(Center, 33, 10, 0), testing::ExitedWithCode(1), "Too many sides!");
}

}  // namespace
}  // namespace Vorn::Test
