#pragma once

#include "qor/base/object.h"
#include "vorn/core/base/color.h"
#include "vorn/game/world/database_object.h"

namespace Vorn {

/// The editor's picture of one stretch of a `WallItem`, or of a whole `PolyWall`. A new segment joins the database
/// that it is given, which owns it. Every change of the wall replaces it, so hold one only by `SafePtr`.
class WallSegment : public DatabaseObject, public Qor::Object
{
public:
    WallSegment(GridDatabase* database, const Point& start, const Point& end, F32 width, S32 owner);
    WallSegment(GridDatabase* database, const Vector<Point>& outline, S32 owner);
    ~WallSegment() override;

    /// The serial number of the wall.
    S32 getOwner() const { return mOwner; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected) { mSelected = selected; }

    const Vector<Point>* getCorners() const { return &mCorners; }
    const Vector<Point>* getTriangulatedFillPoints() const { return &mFill; }
    const Vector<Point>* getCollisionPoly() const override { return &mCorners; }

    /// A selected segment is drawn shifted by `dragOffset`.
    void renderFill(const Point& dragOffset, const Color& color) const;

private:
    void init(GridDatabase* database);

    Vector<Point> mCorners;
    Vector<Point> mFill;
    S32 mOwner;
    bool mSelected = false;
};

/// One straight edge of the joint outline of all walls, to whose corners the editor snaps.
class WallEdge : public DatabaseObject
{
public:
    WallEdge(const Point& start, const Point& end);
    ~WallEdge() override;

    const Point& getStart() const { return mEnds[0]; }
    const Point& getEnd() const { return mEnds[1]; }
    const Vector<Point>* getCollisionPoly() const override { return &mEnds; }

private:
    Vector<Point> mEnds;
};

}  // namespace Vorn
