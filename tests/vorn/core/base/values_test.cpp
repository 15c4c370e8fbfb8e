/*
 * Pins down the conventions of the small value types: points, rectangles, timers, colors and the
 * numeric helpers. Many expected values are exact, since callers depend on which side a boundary
 * falls, how a fraction is cut and what degenerate input gives. The tests are independent of one
 * another, and two helpers turn calls that modify an object into expressions that can be compared.
 */
#include "support/core/shapes.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/timer.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

Point normalized(Point point, F32 length)
{
    point.normalize(length);
    return point;
}

Color parsedColor(const std::string& text)
{
    // Starting from Blue makes refused text visible, because the color then stays Blue.
    Color color = Colors::Blue;
    color.set(text);
    return color;
}

TEST(PointTest, NormalizingTheZeroVectorPointsAlongX)
{
    // The zero vector has no direction to scale, so X is chosen and no division by zero occurs.
    EXPECT_EQ(normalized({0, 0}, 5), Point(5, 0));
    EXPECT_EQ(normalized({3, 4}, 10), Point(6, 8));
}

TEST(PointTest, RotateIsAQuarterTurnBehindAndInterpStartsAtItsSecondPoint)
{
    EXPECT_LT(Point(3, 4).rotate(FloatHalfPi).distanceTo({3, 4}), 1e-5);
    // An angle of 0 already turns the point by a quarter, so it takes FloatHalfPi to get (3, 4)
    // back above.
    EXPECT_EQ(Point(1, 0).rotate(0), Point(0, -1));

    Point blend;
    // The fraction weighs the first point: 0.75 of (4, 0) plus 0.25 of (0, 4) is (3, 1).
    blend.interp(0.75f, {4, 0}, {0, 4});
    EXPECT_EQ(blend, Point(3, 1));
}

TEST(PointTest, SnapsToTheNearestGridLine)
{
    Point point(0.004, 0.003);
    // The grid step is 1/128. 0.004 * 128 is 0.512 and rounds to 1, while 0.003 * 128 is 0.384 and
    // rounds to 0.
    point.snapScaled(128, 0.0078125f);
    EXPECT_EQ(point, Point(0.0078125, 0));
}

TEST(RectTest, OrdersCornersAndBoundsPoints)
{
    EXPECT_EQ(Rect({5, -1}, {2, 3}).toString(), "2, -1 5, 3");
    EXPECT_EQ(Rect(Vector<Point>{{4, 9}, {7, 2}, {5, 5}}), Rect(4, 2, 7, 9));
    EXPECT_EQ(Rect(Vector<Point>()), Rect());
}

TEST(RectTest, TouchingIsBorderingButNotIntersecting)
{
    const Rect unit(0, 0, 1, 1);
    EXPECT_TRUE(unit.contains({1, 0}));
    EXPECT_FALSE(unit.intersects(Rect(1, 0, 2, 1)));
    // Bordering allows a small gap: 0.0005 still counts, 0.002 does not.
    EXPECT_TRUE(unit.intersectsOrBorders(Rect(1.0005, 0, 2, 1)));
    EXPECT_FALSE(unit.intersectsOrBorders(Rect(1.002, 0, 2, 1)));
}

TEST(RectTest, MeetsCirclesAndSegments)
{
    const Rect square(0, 0, 10, 10);
    // The corner (10, 10) is 3 and 4 away from this center, so exactly 5: touching a circle
    // counts. From (14, 14) it is about 5.66.
    EXPECT_TRUE(square.intersects({13, 14}, 5));
    EXPECT_FALSE(square.intersects({14, 14}, 5));
    EXPECT_TRUE(square.intersects({5, -5}, 5));

    // The left edge is tried first, although this segment reaches the right one sooner.
    F32 time = -1;
    EXPECT_TRUE(square.intersects({15, 5}, {-5, 5}, time));
    // From x = 15 to x = -5 the segment is 20 long and meets x = 0 after 15 of it, hence 0.75. The
    // right edge would have given 0.25.
    EXPECT_EQ(time, 0.75f);
    EXPECT_TRUE(square.intersects({2, 2}, {3, 4}, time));
    // A segment that starts inside meets the rectangle at once.
    EXPECT_EQ(time, 0);
    // The segment passes just outside the corner (10, 10), although its bounding box overlaps the
    // square.
    EXPECT_FALSE(square.intersects(Point(8, 13), Point(13, 8)));
}

TEST(RectTest, ExpandToIntRoundsAwayFromZero)
{
    Rect rect(0.5, -0.5, 1.5, 2.5);
    rect.expandToInt({0, 1});
    EXPECT_EQ(rect, Rect(1, -2, 2, 4));
}

TEST(TimerTest, FiresOnce)
{
    Timer timer(100);
    EXPECT_FALSE(timer.update(0));
    EXPECT_FALSE(timer.update(99));
    // One millisecond is left at this point. The surplus 39 are dropped, so the elapsed time stays
    // at the period of 100.
    EXPECT_TRUE(timer.update(40));
    EXPECT_FALSE(timer.update(40));
    EXPECT_EQ(timer.getElapsed(), 100u);
}

TEST(TimerTest, InvertTruncates)
{
    for (const auto& [left, inverted] : {std::pair(250u, 750u), {200u, 799u}}) {
        Timer timer;
        timer.resetTo(left, 1000);
        timer.invert();
        EXPECT_EQ(timer.getCurrent(), inverted);
    }
}

TEST(TimerTest, ExtendSaturates)
{
    Timer timer;
    timer.resetTo(200, 1000);
    // The period shrinks by the full 300, but the 200 that were left stop at 0 and do not wrap.
    timer.extend(-300);
    EXPECT_EQ(timer.getPeriod(), 700u);
    EXPECT_EQ(timer.getCurrent(), 0u);

    timer.resetTo(0xFFFFFFF0);
    timer.extend(100);
    EXPECT_EQ(timer.getCurrent(), U32Max);
}

TEST(MathTest, AngleDifferenceTakesTheShortWay)
{
    EXPECT_FLOAT_EQ(angleDifference(FloatHalfPi, 0), -FloatHalfPi);
    // The result is the second angle less the first: 6 here, which less a full turn is -0.2832.
    EXPECT_NEAR(angleDifference(-3, 3), -0.2832, 1e-4);
    EXPECT_NEAR(angleDifference(3, -3), 0.2832, 1e-4);
    // Half a turn could go either way and is told as negative.
    EXPECT_EQ(angleDifference(0, FloatPi), -FloatPi);
}

TEST(MathTest, FindsTheLowestRootInRange)
{
    const auto root = [](F32 a, F32 b, F32 c, F32 limit) {
        F32 found = 0;
        return lowestRootInRange(a, b, c, limit, found) ? std::optional(found) : std::nullopt;
    };
    EXPECT_EQ(root(1, -3, 2, 10), 1);
    // The roots are -1 and 2, and a negative one is out of range.
    EXPECT_EQ(root(1, -1, -2, 10), 2);
    EXPECT_EQ(root(0, 2, -4, 10), 2);
    EXPECT_EQ(root(1, -3, 2, 0.5), std::nullopt);
    EXPECT_EQ(root(1, 0, 1, 10), std::nullopt);
    // Any number solves this equation, yet no root is reported.
    EXPECT_EQ(root(0, 0, 0, 10), std::nullopt);
}

TEST(MathTest, RoundsAndSaturates)
{
    EXPECT_EQ(roundUpToMultiple(10, 4), 12);
    EXPECT_EQ(roundUpToMultiple(7, 0), 7);
    EXPECT_EQ(roundUpToMultiple(-5, 4), 0);

    EXPECT_EQ(saturatingCast<S32>(-2.9), -2);
    EXPECT_EQ(saturatingCast<S32>(1e30), S32Max);
    EXPECT_EQ(saturatingCast<U32>(-1), 0u);
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so the cast has
    // to settle these cases first.
    EXPECT_EQ(saturatingCast<S32>(NAN), 0);
}

TEST(ColorTest, PackedFormHasRedLowAndHexHasRedFirst)
{
    EXPECT_EQ(Color(0xFFu), Colors::Red);
    // Half of 255 is 127.5 and is cut to 7F.
    EXPECT_EQ(Color(1, 0.5, 0).toU32(), 0x007FFFu);
    EXPECT_EQ(Color(2, 0, 0).toU32(), 0x1FEu);

    EXPECT_EQ(Color(std::string("00FF80")), Color(0, 1, 128 / 255.0f));
    EXPECT_EQ(Color(std::string("#00FF80")), Colors::Black);
    EXPECT_EQ(Color(0, 0.5, 1.5).toHexString(), "007F7E");
}

TEST(ColorTest, ReadsAndWritesItsTextForm)
{
    EXPECT_EQ(Color(1, 0.125, 0.3333).toRGBString(), "1 0.125 0.333");

    for (const char* text : {"1 0.5 0", "1,0.5,0", "1, 0.5, 0"})
        EXPECT_EQ(parsedColor(text), Colors::Orange50) << text;
    // The two spaces enclose an empty field that reads as 0, so 0.5 moves on to blue and the last
    // 0 is ignored.
    EXPECT_EQ(parsedColor("1  0.5 0"), Color(1, 0, 0.5));
    EXPECT_EQ(parsedColor("1 0.5"), Colors::Blue);
}

}  // namespace
}  // namespace Vorn
