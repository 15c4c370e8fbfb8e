/*
 * Forwards an object's vertex operations to the geometry it owns and, when they change the list,
 * calls the virtual onGeomChanged, whose base version has the geometry recompute its derived data.
 * Operations that can be refused go through notifyIf, so a refusal refreshes nothing. A geometry
 * has to be set first, because the calls use its pointer unchecked.
 */
#include "vorn/core/geometry/geom_object.h"

namespace Vorn {

namespace {

std::unique_ptr<Geometry> makeGeometry(GeomType kind, F32 radius)
{
    switch (kind) {
    case GeomPoint:
        return std::make_unique<PointGeometry>(radius);
    case GeomSimpleLine:
        return std::make_unique<SimpleLineGeometry>();
    case GeomPolyLine:
        return std::make_unique<PolylineGeometry>();
    case GeomPolygon:
        return std::make_unique<PolygonGeometry>();
    }
    return nullptr;
}

}  // namespace

GeometryContainer& GeometryContainer::operator=(const GeometryContainer& other)
{
    // The virtual clone keeps the concrete kind, and it is made before the old geometry is
    // released, so assigning a container to itself works.
    mGeometry = other.hasGeometry() ? other->clone() : nullptr;
    return *this;
}

void GeomObject::setNewGeometry(GeomType kind, F32 radius)
{
    QOR_ASSERT(!hasGeometry(), "This object already has a geometry!");
    mGeometry.setGeometry(makeGeometry(kind, radius));
    QOR_ASSERT(hasGeometry(), "Unknown geometry!");
}

// Makes no call to onGeomChanged itself.
void GeomObject::setPos(const Point& pos)
{
    setVert(pos, 0);
    setExtent(calcExtents());
}

// This onPointsChanged is the object's own hook; the geometry's function of the same name runs
// from the base onGeomChanged.
void GeomObject::onGeomChanging()
{
    if (getGeomType() == GeomPolygon)
        onPointsChanged();
    onGeomChanged();
}

bool GeomObject::addVert(Point p, bool ignoreMaxPointsLimit)
{
    return notifyIf(mGeometry->addVert(p, ignoreMaxPointsLimit));
}

bool GeomObject::addVertFront(Point p)
{
    return notifyIf(mGeometry->addVertFront(p));
}

bool GeomObject::insertVert(Point p, S32 index)
{
    return notifyIf(mGeometry->insertVert(p, index));
}

bool GeomObject::deleteVert(S32 index)
{
    return notifyIf(mGeometry->deleteVert(index));
}

void GeomObject::clearVerts()
{
    mGeometry->clearVerts();
    onGeomChanged();
}

void GeomObject::packGeom(Qor::GhostConnection* connection, BitStream* stream) const
{
    mGeometry->packGeom(connection, stream);
}

void GeomObject::unpackGeom(Qor::GhostConnection* connection, BitStream* stream)
{
    mGeometry->unpackGeom(connection, stream);
    onGeomChanged();
}

void GeomObject::readGeom(S32 argc, const char** argv, S32 firstCoord, F32 gridSize)
{
    mGeometry->readGeom(argc, argv, firstCoord, gridSize);
    onGeomChanged();
}

bool GeomObject::notifyIf(bool changed)
{
    if (changed)
        onGeomChanged();
    return changed;
}

}  // namespace Vorn
