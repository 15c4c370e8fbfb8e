#include "vorn/core/geometry/region_index.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Test {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

/// The even-odd rule over every edge of the contour, as the region must answer.
bool evenOddContains(const Path& contour, F64 x, F64 y)
{
    bool inside = false;
    for (size_t i = 0; i < contour.size(); i++) {
        const ClipperLib::DoublePoint a = contour[i == 0 ? contour.size() - 1 : i - 1];
        const ClipperLib::DoublePoint b = contour[i];
        if ((a.Y > y) != (b.Y > y) && x < a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

bool everyEdgeSays(const Path& outline, const Paths& holes, F64 x, F64 y)
{
    return evenOddContains(outline, x, y) &&
           std::ranges::none_of(holes, [&](const Path& hole) { return evenOddContains(hole, x, y); });
}

Path square(ClipperLib::cInt left, ClipperLib::cInt bottom, ClipperLib::cInt size)
{
    return {{left, bottom}, {left, bottom + size}, {left + size, bottom + size}, {left + size, bottom}};
}

/// A field of square pillars in rows, within a square around them whose lower side zigzags, eight times a pillar.
struct Pillars
{
    explicit Pillars(S32 perSide)
    {
        outline = square(-Spacing, -Spacing, (perSide + 1) * Spacing);
        const S32 zigzags = 8 * perSide;
        for (S32 i = zigzags - 1; i > 0; i--)
            outline.push_back({-Spacing + i * (perSide + 1) * Spacing / zigzags, -Spacing - i % 2 * Size});
        for (S32 i = 0; i < perSide; i++)
            for (S32 j = 0; j < perSide; j++)
                holes.push_back(square(i * Spacing, j * Spacing, Size));
    }

    static constexpr ClipperLib::cInt Spacing = 100'000;
    static constexpr ClipperLib::cInt Size = 30'000;
    Path outline;
    Paths holes;
};

TEST(RegionIndexTest, AnswersAsEveryEdgeWould)
{
    // A comb of thirty teeth, many small holes, and holes that overlap, touch, cross the outline, stretch across
    // all the others, have one point or none.
    Path comb = {{0, 0}, {0, 600}};
    for (S32 tooth = 0; tooth < 30; tooth++)
        comb.insert(comb.end(),
                    {{tooth * 20 + 10, 600}, {tooth * 20 + 10, 300}, {tooth * 20 + 20, 300}, {tooth * 20 + 20, 600}});
    comb.push_back({600, 0});

    Paths holes;
    for (S32 x = 5; x < 600; x += 40)
        for (S32 y = 20; y < 280; y += 25)
            holes.push_back(square(x, y, 10));
    holes.push_back(square(100, 100, 60));
    holes.push_back(square(160, 100, 30));
    holes.push_back(square(590, 150, 40));
    holes.push_back({{0, 0}, {600, 290}, {600, 295}, {0, 5}});
    holes.push_back({{700, 50}});
    holes.push_back({});

    const RegionIndex region(comb, holes);
    S32 inside = 0;
    for (F64 x = -10; x <= 610; x += 5)
        for (F64 y = -10; y <= 610; y += 5) {
            const bool isInside = region.contains(x, y);
            ASSERT_EQ(isInside, everyEdgeSays(comb, holes, x, y)) << x << ", " << y;
            inside += isInside;
        }
    EXPECT_GT(inside, 5'000);
    EXPECT_LT(inside, 12'000);
}

TEST(RegionIndexTest, AnswersAsEveryEdgeWouldFarFromTheOrigin)
{
    // Holes with a corner near the origin and their other corners some 2^61 away, as a script's shapes may have: the
    // place where a long edge crosses a point's height is rounded by hundreds of units, far more than a box's reach
    // at its near side, so that a point beside the corner is on the other side of the edge for every edge's test.
    constexpr ClipperLib::cInt Far = ClipperLib::cInt(1) << 61;
    const Path outline = square(-Far, -Far, 2 * Far);
    const struct
    {
        const char* name;
        Path hole;
        F64 side;
    } cases[] = {
        {"corner to the right", {{-Far, -Far}, {300, 0}, {-Far, 10}}, 1},
        {"corner to the left", {{Far, -Far}, {-300, 0}, {Far, 10}}, -1},
    };

    for (const auto& [name, hole, side] : cases) {
        const Paths holes = {hole};
        const RegionIndex region(outline, holes);
        for (const F64 across : {310.0, 350.0, 400.0, 500.0, 700.0})
            for (const F64 height : {-1e-3, -1.0, -100.0, 1.0}) {
                const F64 x = side * across;
                EXPECT_EQ(region.contains(x, height), everyEdgeSays(outline, holes, x, height))
                    << name << " at " << x << ", " << height;
            }
    }
}

TEST(RegionIndexTest, LooksAtAFewContoursForEachPointAmongPillars)
{
    // Between each pillar and the next, and in the middle of each. Sixteen times the pillars are sixteen times the
    // holes, and four times the outline's corners: testing each point against every edge made four to sixteen times
    // the work for each point.
    const auto workForEachPoint = [](S32 perSide) {
        const Pillars pillars(perSide);
        const RegionIndex region(pillars.outline, pillars.holes);
        S32 points = 0;
        for (S32 i = 0; i < perSide; i++)
            for (S32 j = 0; j < perSide; j++)
                for (const ClipperLib::cInt offset : {Pillars::Size / 2, (Pillars::Size + Pillars::Spacing) / 2}) {
                    const F64 x = i * Pillars::Spacing + offset;
                    const F64 y = j * Pillars::Spacing + offset;
                    EXPECT_EQ(region.contains(x, y), offset != Pillars::Size / 2);
                    points++;
                }
        return static_cast<F64>(region.getWork()) / points;
    };

    const F64 few = workForEachPoint(20);
    const F64 many = workForEachPoint(80);
    EXPECT_LT(many, 2 * few);
    EXPECT_LT(many, 100);
}

}  // namespace
}  // namespace Vorn::Test
