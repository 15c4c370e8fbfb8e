#pragma once

/// The shapes that a game object can have. Each keeps its vertices, the editor's selection of them, and what is
/// derived from them. Objects reach their shape through GeomObject.

#include "vorn/core/base/rect.h"

#include <memory>
#include <string>

namespace Qor {
class GhostConnection;
}

namespace Vorn {

enum class GeomType
{
    GeomPoint,
    GeomSimpleLine,
    GeomPolyLine,
    GeomPolygon
};
using enum GeomType;

/// A shape of any kind. Changing the vertices never refreshes the derived data: the owner calls onPointsChanged.
class Geometry
{
public:
    /// The most vertices that can be added one by one, and that the wire form carries.
    static constexpr S32 MaxVerts = 64;

    virtual ~Geometry() = default;

    virtual std::unique_ptr<Geometry> clone() const = 0;
    virtual GeomType getGeomType() const = 0;

    virtual Point getVert(S32 index) const = 0;
    virtual void setVert(const Point& p, S32 index) = 0;
    virtual S32 getVertCount() const = 0;
    virtual S32 getMinVertCount() const = 0;

    /// A point or a line ignores a list that is too short.
    virtual void setGeom(const Vector<Point>& points) = 0;

    // Points and lines have a fixed number of vertices and refuse these.
    virtual void clearVerts() {}
    virtual bool addVert(Point /*p*/, bool /*ignoreMaxPointsLimit*/) { return false; }
    virtual bool addVertFront(Point /*p*/) { return false; }
    virtual bool insertVert(Point /*p*/, S32 /*index*/) { return false; }
    virtual bool deleteVert(S32 /*index*/) { return false; }

    virtual bool vertSelected(S32 index) const = 0;
    bool anyVertsSelected() const;
    void selectVert(S32 index) { setVertSelected(index, true); }
    void unselectVert(S32 index) { setVertSelected(index, false); }
    void selectOnlyVert(S32 index);
    void unselectAllVerts();

    /// A point has no outline, and only a polygon has a fill (a triangle list); asking is a fatal check.
    virtual const Vector<Point>* getOutline() const = 0;
    virtual const Vector<Point>* getFill() const = 0;
    virtual Point getCentroid() const = 0;
    virtual F32 getLabelAngle() const { return 0; }
    virtual Rect calcExtents() const = 0;

    /// Recomputes the derived data.
    virtual void onPointsChanged() {}

    /// For polygons only: from now on keep no centroid, fill or label angle.
    virtual void disableTriangulation();

    virtual void packGeom(Qor::GhostConnection* connection, BitStream* stream) const;
    virtual void unpackGeom(Qor::GhostConnection* connection, BitStream* stream);

    /// "x y x y ...", in world units.
    std::string geomToLevelCode() const;

    /// For polylines and polygons only: reads the coordinate pairs of a level line, from word firstCoord to the end.
    virtual void readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize);

    // Transforms. The selection stays with the indices.
    void reverseWinding();
    void rotateAboutPoint(const Point& centre, F32 angleDegrees);
    void flip(F32 centre, bool horizontal);
    void scale(const Point& centre, F32 factor);
    void offset(const Point& delta);

    /// Moves the whole shape so that one vertex lands on pos.
    void moveTo(const Point& pos, S32 vertIndex);

protected:
    virtual void setVertSelected(S32 index, bool selected) = 0;
};

/// A position with a radius. Every vertex index means the one point.
class PointGeometry : public Geometry
{
public:
    explicit PointGeometry(F32 radius) : mRadius(radius) {}

    std::unique_ptr<Geometry> clone() const override { return std::make_unique<PointGeometry>(*this); }
    GeomType getGeomType() const override { return GeomPoint; }

    Point getVert(S32 /*index*/) const override { return mPos; }
    void setVert(const Point& p, S32 /*index*/) override { mPos = p; }
    S32 getVertCount() const override { return 1; }
    S32 getMinVertCount() const override { return 1; }
    void setGeom(const Vector<Point>& points) override;
    bool vertSelected(S32 /*index*/) const override { return mSelected; }

    const Vector<Point>* getOutline() const override;
    const Vector<Point>* getFill() const override;
    Point getCentroid() const override { return mPos; }
    Rect calcExtents() const override { return Rect(mPos, mRadius); }

private:
    void setVertSelected(S32 /*index*/, bool selected) override { mSelected = selected; }

    bool mSelected = false;
    Point mPos;
    F32 mRadius;
};

/// A line between two points. Vertex index 1 means its end and every other index its start.
class SimpleLineGeometry : public Geometry
{
public:
    std::unique_ptr<Geometry> clone() const override { return std::make_unique<SimpleLineGeometry>(*this); }
    GeomType getGeomType() const override { return GeomSimpleLine; }

    Point getVert(S32 index) const override { return index == 1 ? mTo : mFrom; }
    void setVert(const Point& p, S32 index) override { (index == 1 ? mTo : mFrom) = p; }
    S32 getVertCount() const override { return 2; }
    S32 getMinVertCount() const override { return 2; }
    void setGeom(const Vector<Point>& points) override;
    bool vertSelected(S32 index) const override { return index == 1 ? mToSelected : mFromSelected; }

    /// All lines share one list, which holds the ends of the line asked last.
    const Vector<Point>* getOutline() const override;
    const Vector<Point>* getFill() const override;
    Point getCentroid() const override { return (mFrom + mTo) * 0.5f; }
    F32 getLabelAngle() const override { return mFrom.angleTo(mTo); }
    Rect calcExtents() const override { return Rect(mFrom, mTo); }

private:
    void setVertSelected(S32 index, bool selected) override { (index == 1 ? mToSelected : mFromSelected) = selected; }

    Point mFrom;
    Point mTo;
    bool mFromSelected = false;
    bool mToSelected = false;
};

/// An open line through any number of points.
class PolylineGeometry : public Geometry
{
public:
    std::unique_ptr<Geometry> clone() const override { return std::make_unique<PolylineGeometry>(*this); }
    GeomType getGeomType() const override { return GeomPolyLine; }

    Point getVert(S32 index) const override { return mPoints[index]; }
    void setVert(const Point& p, S32 index) override { mPoints[index] = p; }
    S32 getVertCount() const override { return mPoints.size(); }
    S32 getMinVertCount() const override { return 2; }
    void setGeom(const Vector<Point>& points) override;

    void clearVerts() override;
    bool addVert(Point p, bool ignoreMaxPointsLimit) override;
    bool addVertFront(Point p) override { return insertVert(p, 0); }
    bool insertVert(Point p, S32 index) override;
    bool deleteVert(S32 index) override;
    bool vertSelected(S32 index) const override;

    const Vector<Point>* getOutline() const override { return &mPoints; }
    const Vector<Point>* getFill() const override;
    Point getCentroid() const override { return mCentroid; }
    Rect calcExtents() const override { return Rect(mPoints); }
    void onPointsChanged() override;

    /// Sends the first MaxVerts vertices, or (0, 0) for an empty list.
    void packGeom(Qor::GhostConnection* connection, BitStream* stream) const override;

    /// Reverses a list for which isWoundClockwise holds, so a client's order may differ from the server's.
    void unpackGeom(Qor::GhostConnection* connection, BitStream* stream) override;

    void readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize) override;

private:
    void setVertSelected(S32 index, bool selected) override;
    void checkIndex(S32 index) const;

    Point mCentroid;
    Vector<Point> mPoints;
    Vector<bool> mVertSelected;  ///< Always as long as mPoints
    mutable bool mWarnedOfCut = false;
};

/// A closed outline with a fill.
class PolygonGeometry : public PolylineGeometry
{
public:
    std::unique_ptr<Geometry> clone() const override { return std::make_unique<PolygonGeometry>(*this); }
    GeomType getGeomType() const override { return GeomPolygon; }
    S32 getMinVertCount() const override { return 3; }

    const Vector<Point>* getFill() const override;
    Point getCentroid() const override;
    F32 getLabelAngle() const override;
    void onPointsChanged() override;
    void disableTriangulation() override { mTriangulationDisabled = true; }

    /// Drops a last point that repeats the first.
    void readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize) override;

private:
    void checkTriangulationEnabled() const;

    Vector<Point> mFill;
    F32 mLabelAngle = 0;
    bool mTriangulationDisabled = false;
};

}  // namespace Vorn
