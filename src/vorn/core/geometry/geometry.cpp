/*
 * Implements vertex storage, transforms, level code and the wire form for all the shapes. The base
 * class works through the virtual getVert and setVert, so one loop serves every kind, while
 * polylines and polygons add a list that can grow and shrink. Edits touch only the vertices and
 * their selection flags; onPointsChanged later derives the centroid and, for a polygon, the fill
 * and label angle. Sender and receiver have to hold the same kind of shape, since the kind is not
 * sent here.
 */
#include "vorn/core/geometry/geometry.h"

#include "qor/base/log.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/core/geometry/triangulation.h"

namespace Vorn {

namespace {

// Each vertex is read, transformed and written back before the next one, so a transform may depend
// only on the vertex it is given.
template <class Transform>
void transformVerts(Geometry& geometry, Transform transform)
{
    for (S32 i = 0; i < geometry.getVertCount(); i++)
        geometry.setVert(transform(geometry.getVert(i)), i);
}

// The product is formed in double precision and then narrowed. A result that is not finite becomes
// 0, so it can't spread into the extent or the centroid.
F32 readCoordinate(const char* word, F32 gridSize)
{
    const F32 coordinate = static_cast<F32>(stringToDouble(word) * gridSize);
    return std::isfinite(coordinate) ? coordinate : 0;
}

}  // namespace

// Geometry

bool Geometry::anyVertsSelected() const
{
    for (S32 i = 0; i < getVertCount(); i++)
        if (vertSelected(i))
            return true;
    return false;
}

void Geometry::selectOnlyVert(S32 index)
{
    unselectAllVerts();
    selectVert(index);
}

void Geometry::unselectAllVerts()
{
    for (S32 i = 0; i < getVertCount(); i++)
        unselectVert(i);
}

void Geometry::disableTriangulation()
{
    QOR_FAIL("Not implemented");
}

// Writes no count: this version suits shapes whose number of vertices is fixed. Polylines override
// it to send one.
void Geometry::packGeom(Qor::GhostConnection*, BitStream* stream) const
{
    for (S32 i = 0; i < getVertCount(); i++)
        getVert(i).write(stream);
}

void Geometry::unpackGeom(Qor::GhostConnection*, BitStream* stream)
{
    // Fills the vertices that exist already, so a list has to be resized to the received count
    // beforehand.
    for (S32 i = 0; i < getVertCount(); i++) {
        Point vertex;
        vertex.read(stream);
        setVert(vertex, i);
    }
}

std::string Geometry::geomToLevelCode() const
{
    Vector<std::string> pairs;
    for (S32 i = 0; i < getVertCount(); i++)
        pairs.push_back(getVert(i).toLevelCode());
    return joinStrings(pairs, " ");
}

void Geometry::readGeom(S32, const char**, S32, F32)
{
    QOR_FAIL("Haven't figured this one out yet!");
}

// Swaps pairs from both ends inwards. With 5 vertices it swaps 0 with 4 and 1 with 3, and 2 stays;
// an empty list or a single point is left as it is.
void Geometry::reverseWinding()
{
    for (S32 low = 0, high = getVertCount() - 1; low < high; low++, high--) {
        const Point lowVertex = getVert(low);
        setVert(getVert(high), low);
        setVert(lowVertex, high);
    }
}

// A turn of 90 degrees about the origin takes (1, 0) to (0, -1).
void Geometry::rotateAboutPoint(const Point& centre, F32 angleDegrees)
{
    const F32 sine = std::sin(degreesToRadians(angleDegrees));
    const F32 cosine = std::cos(degreesToRadians(angleDegrees));
    transformVerts(*this, [=](const Point& vertex) {
        const Point spoke = vertex - centre;
        return Point(spoke.x * cosine + spoke.y * sine, spoke.y * cosine - spoke.x * sine) + centre;
    });
}

// With the centre at 10, a coordinate of 3 becomes 17. Mirroring turns a polygon's winding round,
// as the order of the vertices stays the same.
void Geometry::flip(F32 centre, bool horizontal)
{
    transformVerts(*this, [=](const Point& vertex) {
        return horizontal ? Point(2 * centre - vertex.x, vertex.y) : Point(vertex.x, 2 * centre - vertex.y);
    });
}

void Geometry::scale(const Point& centre, F32 factor)
{
    transformVerts(*this, [=](const Point& vertex) { return (vertex - centre) * factor + centre; });
}

void Geometry::offset(const Point& delta)
{
    transformVerts(*this, [=](const Point& vertex) { return vertex + delta; });
}

void Geometry::moveTo(const Point& pos, S32 vertIndex)
{
    // An empty list has no vertex to measure the distance from.
    if (getVertCount() > 0)
        offset(pos - getVert(vertIndex));
}

// PointGeometry

void PointGeometry::setGeom(const Vector<Point>& points)
{
    if (!points.empty())
        mPos = points[0];
}

const Vector<Point>* PointGeometry::getOutline() const
{
    QOR_FAIL("Points do not have an inherent outline -- if you need an outline for this object, please implement "
             "an override for getOutline() in the object itself.");
}

const Vector<Point>* PointGeometry::getFill() const
{
    QOR_FAIL("Points do not have fill!");
}

// SimpleLineGeometry

void SimpleLineGeometry::setGeom(const Vector<Point>& points)
{
    if (points.size() < 2)
        return;

    mFrom = points[0];
    mTo = points[1];
}

const Vector<Point>* SimpleLineGeometry::getOutline() const
{
    // A caller that needs the outlines of two lines at once has to copy the first, since both
    // calls return the same pointer.
    static Vector<Point> outline = {Point(), Point()};
    outline[0] = mFrom;
    outline[1] = mTo;
    return &outline;
}

const Vector<Point>* SimpleLineGeometry::getFill() const
{
    QOR_FAIL("SimpleLines do not have fill!");
}

// PolylineGeometry

void PolylineGeometry::setGeom(const Vector<Point>& points)
{
    mPoints = points;
    // Flags stay with their indices, even when the new points are quite different ones.
    mVertSelected.resize(mPoints.size());
}

void PolylineGeometry::clearVerts()
{
    setGeom({});
}

bool PolylineGeometry::addVert(Point p, bool ignoreMaxPointsLimit)
{
    // Ignoring the limit allows a list longer than the wire form carries; packGeom then cuts it.
    if (mPoints.size() >= MaxVerts && !ignoreMaxPointsLimit)
        return false;

    mPoints.push_back(p);
    mVertSelected.push_back(false);
    return true;
}

bool PolylineGeometry::insertVert(Point p, S32 index)
{
    if (mPoints.size() >= MaxVerts)
        return false;

    mPoints.insert(index, p);
    // Inserting at the same index in both lists makes the flags of later vertices move along with
    // them.
    mVertSelected.insert(index, false);
    return true;
}

// Does not compare the count with getMinVertCount; a caller that needs a valid shape has to do so
// first.
bool PolylineGeometry::deleteVert(S32 index)
{
    checkIndex(index);
    mPoints.erase(index);
    mVertSelected.erase(index);
    return true;
}

bool PolylineGeometry::vertSelected(S32 index) const
{
    checkIndex(index);
    return mVertSelected[index];
}

void PolylineGeometry::setVertSelected(S32 index, bool selected)
{
    checkIndex(index);
    mVertSelected[index] = selected;
}

void PolylineGeometry::checkIndex(S32 index) const
{
    // The flags can stand for the points here because both lists have the same length.
    QOR_ASSERT(mVertSelected.isValidIndex(index), "Index out of bounds!");
}

const Vector<Point>* PolylineGeometry::getFill() const
{
    QOR_FAIL("Polylines don't have fill!");
}

void PolylineGeometry::onPointsChanged()
{
    // Two points enclose no area, so their centroid is simply the midpoint.
    mCentroid = mPoints.size() == 2 ? (mPoints[0] + mPoints[1]) * 0.5f : findPolygonCentroid(mPoints);
}

void PolylineGeometry::packGeom(Qor::GhostConnection*, BitStream* stream) const
{
    // The exchange runs only for a list that is too long, so the flag is set by the first warning
    // and silences later ones. A clone copies the flag too.
    if (mPoints.size() > MaxVerts && !std::exchange(mWarnedOfCut, true))
        Qor::logMessage(Qor::LogWarning, "A shape has %d vertices; players will see only the first %d.", mPoints.size(),
                        MaxVerts);

    // The count is sent less one, so that 1 to 64 fits the enum's range of 0 to 63. A list of 70
    // is sent as 63, and an empty one as 0, followed by the origin.
    const S32 count = std::clamp(mPoints.size(), 1, MaxVerts);
    stream->writeEnum(count - 1, MaxVerts);
    for (S32 i = 0; i < count; i++)
        (mPoints.empty() ? Point() : mPoints[i]).write(stream);
}

void PolylineGeometry::unpackGeom(Qor::GhostConnection* connection, BitStream* stream)
{
    // The count is at least 1, so a received list is never empty. Both lists need their new size
    // before the base class writes vertices by index.
    const S32 count = static_cast<S32>(stream->readEnum(MaxVerts)) + 1;
    mPoints.resize(count);
    mVertSelected.resize(count);
    Geometry::unpackGeom(connection, stream);

    // Winding depends on the whole list, so this has to wait until every vertex is read. The
    // selection flags are not reversed.
    if (isWoundClockwise(mPoints))
        mPoints.reverse();
}

// Drops a point equal to the one before it: "0 0 0 0 5 5" gives two points. The list replaces the
// old one whole and is not held to MaxVerts.
void PolylineGeometry::readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize)
{
    // A line of just two points keeps both, even when they are the same.
    const bool keepRepeats = (argc - firstCoord) / 2 == 2;

    Vector<Point> points;
    // A last word without a partner is ignored.
    for (S32 i = firstCoord; i + 1 < argc; i += 2) {
        const Point point(readCoordinate(argv[i], gridSize), readCoordinate(argv[i + 1], gridSize));
        if (points.empty() || point != points.back() || keepRepeats)
            points.push_back(point);
    }
    setGeom(points);
}

// PolygonGeometry

const Vector<Point>* PolygonGeometry::getFill() const
{
    checkTriangulationEnabled();
    return &mFill;
}

Point PolygonGeometry::getCentroid() const
{
    checkTriangulationEnabled();
    return PolylineGeometry::getCentroid();
}

F32 PolygonGeometry::getLabelAngle() const
{
    checkTriangulationEnabled();
    return mLabelAngle;
}

// Once triangulation is disabled, onPointsChanged leaves the fill, centroid and label angle as
// they were, so reading them is treated as an error.
void PolygonGeometry::checkTriangulationEnabled() const
{
    QOR_ASSERT(!mTriangulationDisabled, "Triangluation disabled!");
}

// Rebuilds everything from the whole outline, so it is best called once after a batch of edits.
void PolygonGeometry::onPointsChanged()
{
    if (mTriangulationDisabled)
        return;

    PolylineGeometry::onPointsChanged();
    triangulatePolygon(*getOutline(), mFill);
    mLabelAngle = getPolygonLabelAngle(*getOutline());
}

void PolygonGeometry::readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize)
{
    PolylineGeometry::readGeom(argc, argv, firstCoord, gridSize);

    // "0 0 10 0 10 10 0 0" is read as four points and keeps three. A single point is left alone,
    // as it would otherwise match itself and be deleted.
    const S32 last = getVertCount() - 1;
    if (last > 0 && getVert(0) == getVert(last))
        deleteVert(last);
}

}  // namespace Vorn
