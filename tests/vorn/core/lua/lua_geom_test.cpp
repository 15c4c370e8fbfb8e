/*
 * Scripts call the Geom library on squares whose results can be worked out by hand. A Lua helper
 * reduces each returned polygon list to its total area and its largest corner count, so the tests
 * do not depend on the order of polygons or corners. Input that is well formed but has no result
 * gives nil, while a list of the wrong shape raises an error.
 */
#include "support/core/script_test.h"

namespace Vorn::Test {
namespace {

using LuaGeomTest = ScriptTest;

// The area is half the sum of cross products of neighbouring corners, with the modulo joining the
// last corner to the first. For square(0, 10) the products are 0, 100, 100 and 0, so the area is
// 100. The absolute value makes the winding direction irrelevant.
constexpr const char* Helpers = R"(
    P = point.new
    function square(x, size) return { P(x, x), P(x + size, x), P(x + size, x + size), P(x, x + size) } end

    -- The area that the polygons cover, and the most corners that one has.
    function measure(polygons)
        local area, corners = 0, 0
        for _, polygon in ipairs(polygons) do
            local twice = 0
            for i, p in ipairs(polygon) do twice = twice + point.cross(p, polygon[i % #polygon + 1]).x end
            area, corners = area + math.abs(twice) / 2, math.max(corners, #polygon)
        end
        return math.floor(area + 0.5), corners
    end
)";

TEST_F(LuaGeomTest, OperatesOnPolygonLists)
{
    run(Helpers);
    run("tree = Geom.clipPolygonsAsTree(2, {square(0, 10)}, {square(4, 2)})");
    // Cutting the 2 by 2 square out of the 10 by 10 one leaves 96. Offsetting by 1 moves every
    // side outward, giving 12 by 12, or 144. The segments cross at x = 2.5 of 10, hence 0.25.
    expectValues({
        {"measure(Geom.clipPolygons(1, {square(0, 10)}, {}))", "100 4"},
        {"measure(Geom.clipPolygons(2, {square(0, 10)}, {square(4, 2)}, false))", "96 3"},
        {"select(2, measure(Geom.clipPolygons(2, {square(0, 10)}, {square(4, 2)}))) > 3", "true"},
        {"tree.hole, #tree.children, tree.children[1].hole, measure({tree.children[1].points})", "false 1 true 4 4"},
        {"measure(Geom.offsetPolygons(1, {square(0, 10)}))", "144 4"},
        {"measure(Geom.triangulate({square(0, 10)}))", "100 3"},
        {"measure(Geom.polyganize(Geom.triangulate({square(0, 10)})))", "100 4"},
        {"Geom.segmentsIntersect(P(0, 0), P(10, 0), P(2.5, -5), P(2.5, 5))", "true 0.25"},
    });
}

TEST_F(LuaGeomTest, FailuresGiveNilAndMalformedListsAnError)
{
    run(Helpers);
    // An offset of -100 leaves nothing of a square with side 10, and the last call's segments are
    // parallel.
    for (const char* call : {"offsetPolygons(-100, {square(0, 10)})", "clipPolygons(9, {square(0, 10)}, {})",
                             "triangulate({{}})", "clipPolygonsAsTree(0, {square(0, 1)}, {square(5, 1)})",
                             "triangulate({square(0/0, 1)})", "segmentsIntersect(P(0, 0), P(1, 0), P(0, 1), P(1, 1))"})
        expectValues({{std::string("Geom.") + call, "nil"}});

    // The second call passes one polygon where a list of polygons belongs, so its first entry is a
    // point instead of a table.
    expectErrors({
        {"Geom.triangulate()", "Geom::triangulate()\nExpected:\n\tLua table\n"},
        {"Geom.triangulate(square(0, 10))", "Expected a table of points, got point"},
        {"Geom.polyganize({{1, 2, 3}})", "holds a number"},
    });
}

}  // namespace
}  // namespace Vorn::Test
