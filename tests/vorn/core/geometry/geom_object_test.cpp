/*
 * Exercises GeomObject through a small concrete subclass that stores the extent it is given and
 * counts change notifications. Geometry enters as points or as level words, and most results are
 * compared as the text from geomToLevelCode, so one string checks vertex order and count together.
 * For the network path, transmit packs a shape into a stream, rewinds it and unpacks it into a
 * fresh shape of the same type. Later tests edit, select and transform vertices, using the counter
 * to tell operations that notify from those that do not.
 */
#include "vorn/core/geometry/geom_object.h"

#include "qor/stream/bit_stream.h"
#include "support/core/shapes.h"
#include "support/qor/log_capture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/polygon.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

class Shape : public GeomObject
{
public:
    explicit Shape(GeomType kind, const Outline& points = {})
    {
        setNewGeometry(kind, 3);
        setGeom(points);
    }

    void setExtent(const Rect& newExtent) override { extent = newExtent; }

    void onGeomChanged() override
    {
        GeomObject::onGeomChanged();
        changes++;
    }

    Rect extent;
    // Still 0 after construction, because setGeom does not notify.
    S32 changes = 0;
};

std::string reread(GeomType kind, Vector<const char*> words, F32 gridSize = 1)
{
    // Reading starts at word 1, so a filler has to occupy index 0.
    words.insert(0, "Name");
    Shape shape(kind);
    shape.readGeom(words.size(), words.data(), 1, gridSize);
    return shape.geomToLevelCode();
}

Shape transmit(const Shape& shape)
{
    Qor::PacketStream stream;
    shape.packGeom(nullptr, &stream);
    const U32 bitsWritten = stream.getBitPosition();

    Shape received(shape.getGeomType());
    stream.setBitPosition(0);
    received.unpackGeom(nullptr, &stream);
    // The reader must consume exactly the bits written, or whatever follows the shape in a packet
    // would be misread.
    EXPECT_EQ(stream.getBitPosition(), bitsWritten);
    return received;
}

TEST(GeomObjectTest, ReadsLevelCoordinates)
{
    EXPECT_EQ(reread(GeomPolyLine, {"0", "0", "1", "0", "1", "1", "0", "0"}), "0 0 1 0 1 1 0 0");
    // A polygon drops a last vertex that repeats the first, while the polyline above keeps it.
    EXPECT_EQ(reread(GeomPolygon, {"0", "0", "1", "0", "1", "1", "0", "0"}), "0 0 1 0 1 1");
    EXPECT_EQ(reread(GeomPolyLine, {"0", "0", "0", "0", "1", "1"}), "0 0 1 1");
    EXPECT_EQ(reread(GeomPolyLine, {"3", "4", "3", "4"}), "3 4 3 4");
    EXPECT_EQ(reread(GeomPolygon, {"3", "4", "3", "4"}), "3 4");
    // An odd trailing word is ignored, and the grid size multiplies the rest: 1 × 255 and 2 × 255.
    EXPECT_EQ(reread(GeomPolygon, {"1", "2", "9"}, 255), "255 510");
    // NaN reads as 0, and so does 1e38 × 255, which is beyond the range of a 32-bit float.
    EXPECT_EQ(reread(GeomPolygon, {"nan", "1e38"}, 255), "0 0");
    EXPECT_EQ(reread(GeomPolygon, {}), "");
}

TEST(GeomObjectTest, HasAFixedWireForm)
{
    Qor::PacketStream stream;
    Shape(GeomPolyLine, {{1, -2}, {0, 0}}).packGeom(nullptr, &stream);
    ASSERT_EQ(stream.getBitPosition(), 6u + 4 * 32);

    stream.setBitPosition(0);
    // Two vertices are sent as 1: the field holds the count less one, so six bits reach 64.
    EXPECT_EQ(stream.readInt(6), 1u);
    EXPECT_EQ(stream.readInt(32), 0x3F800000u);
    EXPECT_EQ(stream.readInt(32), 0xC0000000u);
}

TEST(GeomObjectTest, OnlyClockwiseListsArriveReversed)
{
    EXPECT_EQ(transmit(Shape(GeomPoint, {{1, 2}})).geomToLevelCode(), "1 2");
    EXPECT_EQ(transmit(Shape(GeomSimpleLine, {{0, 5}, {10, 5}})).geomToLevelCode(), "0 5 10 5");
    // A two-point line encloses no area, which counts as clockwise, so it is reversed.
    EXPECT_EQ(transmit(Shape(GeomPolyLine, {{0, 5}, {10, 5}})).geomToLevelCode(), "10 5 0 5");
    EXPECT_EQ(transmit(Shape(GeomPolygon, {{0, 0}, {0, 9}, {9, 0}})).geomToLevelCode(), "9 0 0 9 0 0");

    const Shape square = transmit(Shape(GeomPolygon, box(0, 0, 10, 10)));
    EXPECT_EQ(*square.getOutline(), box(0, 0, 10, 10));
    // Two triangles of three points each.
    EXPECT_EQ(square.getFill()->size(), 6);
    EXPECT_EQ(square.getCentroid(), Point(5, 5));
}

TEST(GeomObjectTest, EmptyAndOversizedShapesStillMakeASoundPacket)
{
    // A count less one cannot express zero vertices, so an empty shape arrives with one at the
    // origin.
    EXPECT_EQ(transmit(Shape(GeomPolygon)).geomToLevelCode(), "0 0");

    LogCapture log(Qor::LogWarning);
    const Outline circle = makePointsOnCircle({0, 0}, 500.0f, 70, 0);
    const Shape oversized(GeomPolygon, circle);
    transmit(oversized);
    // Of 70 vertices the first 64 arrive. This is the second sending of the same shape, yet the
    // log holds one warning.
    EXPECT_EQ(*transmit(oversized).getOutline(), Outline(circle.begin(), circle.begin() + 64));
    EXPECT_EQ(countCharInString(log.text(), '\n'), 1);
}

TEST(GeomObjectTest, AShapeWithoutVerticesStandsAtTheOrigin)
{
    for (const GeomType kind : {GeomPolyLine, GeomPolygon}) {
        Shape empty(kind);
        EXPECT_EQ(empty.getPos(), Point()) << int(kind);
        EXPECT_EQ(empty.getRenderPos(), Point()) << int(kind);
    }
}

TEST(GeomObjectTest, ARefusedVertexNotifiesNobody)
{
    Shape full(GeomPolyLine, makePointsOnCircle({0, 0}, 500.0f, 64, 0));
    EXPECT_FALSE(full.addVert({1, 1}));
    EXPECT_FALSE(full.addVertFront({1, 1}));
    EXPECT_FALSE(full.insertVert({1, 1}, 5));
    EXPECT_EQ(full.changes, 0);

    // The extra argument lifts the limit of 64 vertices.
    EXPECT_TRUE(full.addVert({1, 1}, true));
    EXPECT_EQ(full.getVertCount(), 65);
    EXPECT_EQ(full.changes, 1);
}

TEST(GeomObjectTest, TheSelectionFollowsItsVertex)
{
    Shape line(GeomPolyLine, {{0, 0}, {1, 0}});
    line.selectVert(0);
    line.selectOnlyVert(1);
    // Inserting at 1 pushes the selected vertex to index 2, and the new one starts unselected.
    line.insertVert({5, 5}, 1);
    EXPECT_FALSE(line.vertSelected(0));
    EXPECT_FALSE(line.vertSelected(1));
    EXPECT_TRUE(line.vertSelected(2));

    line.deleteVert(2);
    EXPECT_FALSE(line.anyVertsSelected());
}

TEST(GeomObjectTest, TransformsMoveEveryVertex)
{
    Shape line(GeomSimpleLine, {{100, 100}, {110, 100}});
    line.rotateAboutPoint({100, 100}, 90);
    EXPECT_EQ(line.geomToLevelCode(), "100 100 100 90");
    // Mirrors y about 50: 100 becomes 0 and 90 becomes 10.
    line.flip(50, false);
    EXPECT_EQ(line.geomToLevelCode(), "100 0 100 10");
    // Distances from (99, 0) double, so x goes from 101 - 1 = 100 to 99 + 2 = 101.
    line.scale({99, 0}, 2);
    EXPECT_EQ(line.geomToLevelCode(), "101 0 101 20");
    // Vertex 1 lands on the origin and the other keeps its offset, (0, -20).
    line.moveTo({0, 0}, 1);
    line.reverseWinding();
    EXPECT_EQ(*line.getOutline(), (Outline{{0, 0}, {0, -20}}));
    // None of these transforms notifies, so a caller that needs onGeomChanged must call it.
    EXPECT_EQ(line.changes, 0);
}

TEST(GeomObjectTest, SetPosMovesOneVertexOfOneCopy)
{
    const Shape original(GeomPolygon, box(0, 0, 10, 10));
    Shape copy = original;
    copy.setPos({-5, 2});
    EXPECT_EQ(copy.getGeomType(), GeomPolygon);
    // Only the first vertex moved, to (-5, 2); the corner at (10, 0) still holds the lower side at
    // 0.
    EXPECT_EQ(copy.extent, Rect(-5, 0, 10, 10));
    EXPECT_EQ(original.getPos(), Point(0, 0));

    Shape point(GeomPoint);
    point.setPos({10, 10});
    // A point's extent reaches 3 to each side, the number the constructor passes to
    // setNewGeometry.
    EXPECT_EQ(point.extent, Rect(7, 7, 13, 13));
}

TEST(GeomObjectDeathTest, APolygonWithoutTriangulationHasNoFillToGive)
{
    Shape zone(GeomPolygon, box(0, 0, 10, 10));
    zone.disableTriangulation();
    zone.onGeomChanged();
    // Asking for the fill ends the process, so the check runs in a child process.
    EXPECT_EXIT(zone.getFill(), testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace Vorn::Test
