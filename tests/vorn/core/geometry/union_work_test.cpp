#include "vorn/core/geometry/union_work.h"

#include "support/core/build_speed.h"
#include "support/core/shapes.h"
#include "support/core/thread_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace Vorn::Test {
namespace {

/// A regular outline of `corners` corners, drawn to every `step`th one: with a step past 1, a star that goes round
/// `step` times and crosses itself corners × (step - 1) times.
Outline starPolygon(S32 corners, S32 step, F32 radius = 1000)
{
    Outline outline;
    for (S32 i = 0; i < corners; i++) {
        const F64 angle = 2 * std::numbers::pi * static_cast<F64>(i * step % corners) / static_cast<F64>(corners);
        outline.push_back(
            Point(radius * static_cast<F32>(std::cos(angle)), radius * static_cast<F32>(std::sin(angle))));
    }
    return outline;
}

TEST(UnionWorkTest, AnOutlineCrossesItselfAsOftenAsItsEdgesCrossWhateverItsCorners)
{
    // Small outlines are compared edge by edge, and those that turn one way and go round once not at all: a star that
    // goes round twice also turns one way at every corner.
    Outline straightened = box(0, 0, 100, 100);
    straightened.insert(1, Point(50, 0));
    straightened.insert(3, Point(100, 50));
    Outline comb;
    for (S32 i = 0; i < 20; i++)
        comb.append({Point(static_cast<F32>(i * 10), 0), Point(static_cast<F32>(i * 10 + 5), 100)});
    comb.append({Point(200, -20), Point(0, -20)});
    const struct
    {
        const char* name;
        Outline outline;
        S64 crossings;
    } cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {5, 8}}, 0},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 1},
        {"square with straight corners", straightened, 0},
        {"pentagram", starPolygon(5, 2), 5},
        {"star of 7 round twice", starPolygon(7, 2), 7},
        {"star of 7 round three times", starPolygon(7, 3), 14},
        {"star of 11", starPolygon(11, 3), 22},
        {"star of 13", starPolygon(13, 5), 52},
        {"circle", starPolygon(60, 1), 0},
        {"round twice, turning one way", starPolygon(61, 2), 61},
        {"comb", comb, 0},
    };
    for (const auto& [name, outline, crossings] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(countSelfCrossings(outline, std::numeric_limits<S64>::max()), crossings);
        // Counted no further than past the limit.
        if (crossings > 1) {
            EXPECT_EQ(countSelfCrossings(outline, 1), 2);
        }
    }
}

TEST(UnionWorkTest, TheOwnEdgesOfAHugeOutlineThatAllMeetAreBoundedInAMoment)
{
    // Each edge's box meets every other's: comparing them all would take the square of its corners.
    const Outline star = starPolygon(40'001, 20'000);
    const auto start = ThreadClock::now();
    const UnionWork bound = boundUnionWork({star});

    // Bounding runs some 80 times slower in a build that checks addresses than when optimised; without its cap on the
    // pairs compared, this took 1.65 s optimised.
    constexpr S32 BoundingSlowness = ChecksAddresses ? 200 : BuildSlowness;
    EXPECT_LT(ThreadClock::now() - start, std::chrono::milliseconds(20) * BoundingSlowness);
    EXPECT_GE(bound.crossings, S64(40'001) * 40'000 / 2 - 40'001);
}

TEST(UnionWorkTest, TheBoundOfALargeOutlineWithThousandsOfSmallOnesInItsBoxTakesNoLongerThanTheMeasure)
{
    // One side of the large outline is a fine staircase, the rest a frame around the squares: each square's box lies
    // in the large one's, whose edges were gone through once for each square, 300 ms where the measure takes 40.
    Outline staircase;
    constexpr S32 Steps = 40'000;
    for (S32 i = 0; i < Steps; i++) {
        const F32 at = static_cast<F32>(i) * 200 / Steps;
        staircase.append({Point(at, at), Point(static_cast<F32>(i + 1) * 200 / Steps, at)});
    }
    staircase.append({Point(200, 200), Point(6000, 200), Point(6000, 6000), Point(-10, 6000), Point(-10, 0)});
    Outlines walls{staircase};
    for (S32 i = 0; i < 5000; i++) {
        const F32 x = 300 + static_cast<F32>(i % 100) * 55;
        const F32 y = 300 + static_cast<F32>(i / 100) * 55;
        walls.push_back(box(x, y, x + 10, y + 10));
    }

    const auto start = ThreadClock::now();
    const UnionWork bound = boundUnionWork(walls);
    const auto bounding = ThreadClock::now() - start;
    const UnionWork work = measureUnionWork(walls);
    const auto measuring = ThreadClock::now() - start - bounding;

    EXPECT_LT(bounding, measuring);
    EXPECT_GE(bound.sweep, work.sweep);
    EXPECT_GE(bound.crossings, work.crossings);
}

}  // namespace
}  // namespace Vorn::Test
