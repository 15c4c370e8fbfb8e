/*
 * Checks the two kinds of vector that scripts can use: `point`, a value that cannot be changed,
 * and `gcvec`, a mutable object held by reference. The tests set globals with run(), then compare
 * the text of many expressions with expectValues() or the raised messages with expectErrors().
 */
#include "support/core/script_test.h"

namespace Vorn::Test {
namespace {

using LuaPointTest = ScriptTest;

TEST_F(LuaPointTest, PointsAreValues)
{
    run("p = point.new(1, 2); q = point.new(4, 6)");
    // With p = (1, 2) and q = (4, 6) the difference is (3, 4), hence distance 5 and square 25; the
    // dot product is 1 * 4 + 2 * 6 = 16. Fractional indices are cut down, so p[1.5] reads p[1].
    // Equal points are one table key.
    expectValues({
        {"type(p), type(point.zero), type(gcvec.zero), #p", "point point userdata 2"},
        {"p.x, p.y, p[1], p[1.5], p[2], p[2.9], p.yx, p.xx", "1 2 1 1 2 2 (2, 1) (1, 1)"},
        {"p + q, q - p, p * q, p * 2, 2 * p, q / 2, -p", "(5, 8) (3, 4) (4, 12) (2, 4) (2, 4) (2, 3) (-1, -2)"},
        {"p / 0, point.new(0.1, 2.5)", "(inf, inf) (0.10000000149012, 2.5)"},
        {"p == point.new(1, 2), p == p.yx, -point.zero == point.zero", "true false true"},
        {"({[p] = 'found'})[point.new(1, 2)]", "found"},
        {"point.new(), point.new('a', {}), point.new('3', '4')", "(0, 0) (0, 0) (3, 4)"},
        {"point.dot(p, q), point.cross(p, q), point.distanceTo(p, q), point.distSquared(p, q)", "16 (-2, 0) 5 25"},
        {"point.length(q - p), point.lengthSquared(p), point.normalize(point.new(0, -8))", "5 5 (0, -1)"},
        {"point.angleTo(p, point.new(1, 9)) == math.tau / 4", "true"},
    });
}

TEST_F(LuaPointTest, MisusedPointsRaiseErrors)
{
    run("p = point.new(1, 2)");
    // p[0.9] is cut down to index 0, which is as invalid as 3.
    for (const char* code : {"return p.z", "return p.xyx", "return p['']", "return p[0]", "return p[0.9]",
                             "return p[3]", "return p[{}]", "return p[0/0]", "p.x = 3", "p:length()"})
        expectErrors({{code, "attempt to index a point value"}});
    // A number may scale a point from either side but divide it only from the right.
    for (const char* code : {"return p + 1", "return 1 - p", "return p / p", "return 2 / p", "return p % 2"})
        expectErrors({{code, "attempt to perform arithmetic on a point value"}});

    expectErrors({
        {"return 'at ' .. p", "attempt to concatenate a point value"},
        {"return p < p", "attempt to compare two point values"},
        {"point.length(5)", "bad argument #1 to 'length' (point expected, got number -- did you use '.' instead"},
    });
}

TEST_F(LuaPointTest, CollectedVectorsAreMutable)
{
    // `w = v` shares one object, so the write through w shows in v. Equality goes by identity:
    // another gcvec with the same numbers is not equal.
    run("v = gcvec.new(1, 0); w = v; w[2] = 2.5");
    expectValues({
        {"v, v[1], v == w, v == gcvec.new(1, 2.5)", "point(1, 2.5) 1 true false"},
        {"v + v, v - gcvec.one, v * v, v * 2, v / 2, -v",
         "point(2, 5) point(0, 1.5) point(1, 6.25) point(2, 5) point(0.5, 1.25) point(-1, -2.5)"},
        {"gcvec.cross(gcvec.new(1, 0), gcvec.new(0, 1)), gcvec.normalize(gcvec.new(4, 0))", "1 point(1, 0)"},
    });
    // Division by zero raises an error here, while a point gives inf.
    expectErrors({
        {"return v / 0", "division by zero"},
        {"return v[3]", "index out of range"},
        {"return v.x", "number expected, got string"},
        {"return 2 * v", "gcvec.vec expected, got number"},
        {"gcvec.length(point.one)", "gcvec.vec expected, got point"},
    });
}

}  // namespace
}  // namespace Vorn::Test
