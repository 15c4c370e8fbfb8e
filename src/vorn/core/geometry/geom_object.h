#pragma once

#include "vorn/core/geometry/geometry.h"

#include <memory>
#include <string>

namespace Vorn {

/// Owns a geometry of any kind. A copy gets a geometry of its own.
class GeometryContainer
{
public:
    GeometryContainer() = default;
    GeometryContainer(const GeometryContainer& other) { *this = other; }
    GeometryContainer& operator=(const GeometryContainer& other);

    void setGeometry(std::unique_ptr<Geometry> geometry) { mGeometry = std::move(geometry); }
    bool hasGeometry() const { return mGeometry != nullptr; }

    Geometry* operator->() { return mGeometry.get(); }
    const Geometry* operator->() const { return mGeometry.get(); }

private:
    std::unique_ptr<Geometry> mGeometry;
};

/// The root of every object that has a shape; lets the game work on the vertices without knowing the shape's kind.
///
/// Whatever depends on the shape is refreshed by onGeomChanged. The operations that add, remove or read vertices call
/// it themselves. After the others the caller does, once for a whole batch of changes.
class GeomObject
{
public:
    virtual ~GeomObject() = default;

    /// Called once, by the constructor of a derived class. Only a point has a radius.
    void setNewGeometry(GeomType kind, F32 radius = 0);
    bool hasGeometry() const { return mGeometry.hasGeometry(); }
    GeomType getGeomType() const { return mGeometry->getGeomType(); }

    virtual Point getVert(S32 index) const { return mGeometry->getVert(index); }
    S32 getVertCount() const { return mGeometry->getVertCount(); }
    S32 getMinVertCount() const { return mGeometry->getMinVertCount(); }

    /// Vertex 0, or the origin for a shape that has no vertices yet.
    virtual Point getPos() const { return getVertCount() > 0 ? getVert(0) : Point(); }
    virtual Point getRenderPos() const { return getPos(); }

    /// Moves vertex 0 alone and updates the extent.
    virtual void setPos(const Point& pos);

    virtual const Vector<Point>* getOutline() const { return mGeometry->getOutline(); }
    const Vector<Point>* getFill() const { return mGeometry->getFill(); }
    Point getCentroid() const { return mGeometry->getCentroid(); }
    F32 getLabelAngle() const { return mGeometry->getLabelAngle(); }
    void disableTriangulation() { mGeometry->disableTriangulation(); }

    virtual Rect calcExtents() const { return mGeometry->calcExtents(); }
    virtual void setExtent(const Rect& extent) = 0;

    virtual void onGeomChanged() { mGeometry->onPointsChanged(); }

    /// The editor is in the middle of dragging vertices.
    virtual void onGeomChanging();

    /// Called first by onGeomChanging, for polygons only.
    virtual void onPointsChanged() {}

    // Changes that call onGeomChanged, unless they are refused
    bool addVert(Point p, bool ignoreMaxPointsLimit = false);
    bool addVertFront(Point p);
    bool insertVert(Point p, S32 index);
    bool deleteVert(S32 index);
    void clearVerts();
    void unpackGeom(Qor::GhostConnection* connection, BitStream* stream);
    void readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize);

    // Changes that leave it to the caller
    virtual void setVert(const Point& p, S32 index) { mGeometry->setVert(p, index); }
    virtual void setGeom(const Vector<Point>& points) { mGeometry->setGeom(points); }
    void reverseWinding() { mGeometry->reverseWinding(); }
    void rotateAboutPoint(const Point& centre, F32 angleDegrees) { mGeometry->rotateAboutPoint(centre, angleDegrees); }
    void flip(F32 centre, bool horizontal) { mGeometry->flip(centre, horizontal); }
    void scale(const Point& centre, F32 factor) { mGeometry->scale(centre, factor); }
    void moveTo(const Point& pos, S32 vertIndex = 0) { mGeometry->moveTo(pos, vertIndex); }
    void offset(const Point& delta) { mGeometry->offset(delta); }

    // The editor's selection
    bool anyVertsSelected() const { return mGeometry->anyVertsSelected(); }
    bool vertSelected(S32 index) const { return mGeometry->vertSelected(index); }
    void selectOnlyVert(S32 index) { mGeometry->selectOnlyVert(index); }
    void selectVert(S32 index) { mGeometry->selectVert(index); }
    void unselectVert(S32 index) { mGeometry->unselectVert(index); }
    void unselectAllVerts() { mGeometry->unselectAllVerts(); }

    void packGeom(Qor::GhostConnection* connection, BitStream* stream) const;
    std::string geomToLevelCode() const { return mGeometry->geomToLevelCode(); }

private:
    bool notifyIf(bool changed);

    GeometryContainer mGeometry;
};

}  // namespace Vorn
