#pragma once

#include "vorn/game/world/grid_bucket.h"

#include <array>
#include <memory>
#include <span>
#include <utility>

namespace Vorn {

class QbObject;
class WallSegmentManager;

/// The spatial index of a game, an editor snapshot or a set of walls. It owns the objects in it.
///
/// The world is cut into cells of 256 units, which share 16 x 16 buckets, so the table repeats every 4096 units.
/// An object is in every bucket that its extent reaches, and a query returns it once. A query meets the objects of
/// a bucket newest first. Main thread only.
class GridDatabase
{
public:
    using ObjectList = Vector<DatabaseObject*>;

    explicit GridDatabase(bool withWallSegmentManager = true);
    GridDatabase(const GridDatabase&) = delete;
    GridDatabase& operator=(const GridDatabase&) = delete;
    ~GridDatabase();

    void addToDatabase(DatabaseObject* object);
    void addToDatabase(const ObjectList& objects);
    void removeFromDatabase(DatabaseObject* object, bool deleteObject);
    /// Deletes every object.
    void removeEverythingFromDatabase();
    /// Adds a clone of each object of `source`, in the order in which the editor draws them.
    void copyObjects(const GridDatabase& source);

    /// The database's own list of all objects, in the order they were added. It stays valid until an object leaves.
    const ObjectList* findObjects_fast() const;
    /// The database's own list of goal zones, flags or spy bugs, which includes those waiting for deletion.
    const ObjectList* findObjects_fast(U8 typeNumber) const;
    void getObjectList(ObjectList& out) const;

    // Scans of the whole database. Like all searches they append to `fillVector`.
    void findObjects(U8 typeNumber, ObjectList& fillVector) const;
    void findObjects(TestFunc test, ObjectList& fillVector) const;
    void findObjects(const Vector<U8>& types, ObjectList& fillVector) const;

    // Searches for objects whose extent overlaps a rectangle; touching is not enough.
    void findObjects(U8 typeNumber, ObjectList& fillVector, const Rect& extent) const;
    void findObjects(const Vector<U8>& types, ObjectList& fillVector, const Rect& extent) const;
    /// With `sameQuery`, objects that the previous search returned are not returned again.
    void findObjects(TestFunc test, ObjectList& fillVector, const Rect& extent, bool sameQuery = false) const;
    /// What searches of each area in turn would find, each object once, as one search: each cell that the areas
    /// cover is searched once, however many of them cover it. The list is in an order of its own.
    void findObjectsInAny(TestFunc test, const Vector<Rect>& areas, ObjectList& fillVector) const;
    /// Leaves out of the search, and not only out of the list, the objects filed under the kinds of `leftOut`.
    void findObjectsLeavingOut(TestFunc test, GridBucket::TypeMask leftOut, ObjectList& fillVector,
                               const Rect& extent) const;

    /// `findObjects` as a new list of the class that the filter implies: `query<Ship>(isShipType, area)`.
    template <typename T = QbObject, typename Filter, typename... Area>
    Vector<T*> query(const Filter& filter, const Area&... area) const
    {
        // A search of an area for types that the level lacks finds nothing but takes its number: ships ask each
        // tick for zones that most levels have none of, and this spares them the lists.
        if constexpr (sizeof...(Area) == 1)
            if ((typesOf(filter) & mTypesHeld) == 0) {
                beginQuery();
                return {};
            }

        ObjectList& found = querySpace();
        found.clear();
        findObjects(filter, found, area...);

        Vector<T*> objects;
        objects.reserve(found.size());
        for (DatabaseObject* object : found)
            objects.push_back(static_cast<T*>(object));
        return objects;
    }

    /// The first object that the ray meets, or null. `collisionTime` is the fraction of the ray travelled, 1 when
    /// nothing is hit. Without `format`, a collision polygon counts as separate segments and not as an outline.
    DatabaseObject* findObjectLOS(U8 typeNumber, U32 stateIndex, bool format, const Point& rayStart,
                                  const Point& rayEnd, F32& collisionTime, Point& surfaceNormal) const;
    DatabaseObject* findObjectLOS(TestFunc test, U32 stateIndex, bool format, const Point& rayStart,
                                  const Point& rayEnd, F32& collisionTime, Point& surfaceNormal) const;
    /// Never meets the objects filed under the kinds of `leftOut`.
    DatabaseObject* findObjectLOSLeavingOut(TestFunc test, GridBucket::TypeMask leftOut, U32 stateIndex,
                                            const Point& rayStart, const Point& rayEnd, F32& collisionTime,
                                            Point& surfaceNormal) const;

    template <typename Filter>
    DatabaseObject* findObjectLOS(Filter filter, U32 stateIndex, const Point& rayStart, const Point& rayEnd,
                                  F32& collisionTime, Point& surfaceNormal) const
    {
        return findObjectLOS(filter, stateIndex, true, rayStart, rayEnd, collisionTime, surfaceNormal);
    }

    /// Whether no wall lies between the points.
    bool pointCanSeePoint(const Point& a, const Point& b) const;

    /// Whether `blocks` holds for one of the objects that `findObjects(test, list, area)` would list. It must be
    /// false for every object whose extent, grown by `reach` on each side, the segment from `start` to `end` does not
    /// meet, and it must not search: then only the cells along the segment are searched, until it first holds.
    template <typename Blocks>
    bool anyNearSegment(TestFunc test, const Rect& area, const Point& start, const Point& end, F32 reach,
                        Blocks blocks) const;

    /// The rectangle around all objects: the union of their extents, in the order of the list of all objects.
    Rect getExtents() const;
    /// The box around the vertices of the editor's selection; with nothing selected, min lies beyond max.
    void computeSelectionMinMax(Point& min, Point& max) const;

    S32 getObjectCount() const { return mAllObjects.size() - mVacancies; }
    /// For goal zones, flags and spy bugs only.
    S32 getObjectCount(U8 typeNumber) const;
    bool hasObjectOfType(U8 typeNumber) const;
    /// Of any type, answered from the count of each kind.
    S32 countOfType(U8 typeNumber) const;
    /// Whether a search for the type alone could find anything, answered from the count of each kind.
    bool mayHoldType(U8 typeNumber) const { return (mTypesHeld & GridBucket::kindsOf(typeNumber)) != 0; }
    /// Null for an index outside the list.
    DatabaseObject* getObjectByIndex(S32 index) const;
    /// The list stamp of the object that joined a database last, in this process.
    static U64 getLastListStamp() { return sLastListStamp; }

    WallSegmentManager* getWallSegmentManager() const { return mWallSegmentManager.get(); }

private:
    friend class DatabaseObject;

    static constexpr S32 BucketsPerAxis = 16;
    static constexpr std::array<U8, 3> KeptTypes{GoalZoneTypeNumber, FlagTypeNumber, SpyBugTypeNumber};

    static S32 keptListIndex(U8 typeNumber);
    static GridBucket::TypeMask typesOf(U8 typeNumber) { return GridBucket::kindsOf(typeNumber); }
    static GridBucket::TypeMask typesOf(TestFunc test);
    static GridBucket::TypeMask typesOf(const Vector<U8>& types);
    /// What `query` finds, before it is cast. Searches run one at a time, so one list serves them all.
    static ObjectList& querySpace();

    template <typename Visit>
    static void forEachBucket(const Rect& extent, Visit visit);
    template <typename Visit>
    static void forEachBucket(const GridCells& cells, Visit visit);
    /// The buckets of every cell within `reach` of the segment, each once; those of `area` when the segment is too
    /// long or too far out for that to pay or to be sure.
    static const Vector<S32>& bucketsNearSegment(const Rect& area, const Point& start, const Point& end, F32 reach);
    /// Starts a search: an object that a search meets is marked with its number, so that it counts once.
    static U64 beginQuery();
    GridBucket::TypeMask typesHeldPassing(TestFunc test) const;
    /// Calls `visit` once with each object of the types whose extent overlaps the area, in the order of a search's
    /// list. Nothing that it calls may search.
    template <typename Visit>
    void visitInArea(GridBucket::TypeMask types, const Rect& extent, bool sameQuery, Visit visit) const;
    void collectInArea(GridBucket::TypeMask types, ObjectList& fillVector, const Rect& extent, bool sameQuery) const;
    struct AreaInCell;
    /// The part of `findObjectsInAny` in one cell, for the areas that cover it.
    void collectInCell(GridBucket::TypeMask types, std::span<const AreaInCell> areas, ObjectList& fillVector) const;
    /// Calls `visit` with the parts of each cell together, cell after cell.
    template <typename Visit>
    static void groupByCell(Vector<AreaInCell>& parts, Visit visit);
    DatabaseObject* findFirstOnRay(GridBucket::TypeMask types, U32 stateIndex, bool closed, const Point& start,
                                   const Point& end, F32& collisionTime, Point& surfaceNormal) const;

    void linkBuckets(DatabaseObject* object, const Rect& extent, const GridCells& cells);
    void unlinkBuckets(DatabaseObject* object);
    void moveExtent(DatabaseObject* object, const Rect& newExtent);
    /// Files the object under its kind as it is now.
    void refile(DatabaseObject* object);
    void countType(U8 type, S32 change);
    void leaveList(DatabaseObject* object);
    static void leaveKeptList(ObjectList& list, DatabaseObject* object);
    /// Drops the vacant places of the list of all objects, keeping the order of the others.
    void closeUpList() const;

    void noteExtentAdded(const Rect& extent);
    void noteExtentRemoved(const Rect& extent, bool wasFirst);
    void noteExtentMoved(const Rect& oldExtent, const Rect& newExtent);

    std::unique_ptr<WallSegmentManager> mWallSegmentManager;
    /// Each object knows its place here, and one that leaves leaves its place vacant (null), so that a mass removal
    /// costs no more than the objects removed; the list closes up before it is read, or once most of it is vacant.
    mutable ObjectList mAllObjects;
    static inline U64 sLastListStamp = 0;
    mutable S32 mVacancies = 0;
    mutable S32 mLeadingVacancies = 0;  ///< vacant places before the first object
    std::array<ObjectList, KeptTypes.size()> mKeptLists;
    std::array<GridBucket, BucketsPerAxis * BucketsPerAxis> mBuckets;
    /// How many objects of each type there are, so that a search for types that are absent looks nowhere.
    std::array<S32, GridBucket::TypeLimit> mTypeCounts{};
    GridBucket::TypeMask mTypesHeld = 0;

    /// `getExtents` as last worked out, while `mExtentsKnown`; kept up to date as objects come, go and move.
    mutable Rect mExtents;
    mutable bool mExtentsKnown = true;
};

template <typename Blocks>
bool GridDatabase::anyNearSegment(TestFunc test, const Rect& area, const Point& start, const Point& end, F32 reach,
                                  Blocks blocks) const
{
    const U64 query = beginQuery();
    const GridBucket::TypeMask types = typesHeldPassing(test);
    if (types == 0)
        return false;

    const auto blocksOnce = [&](DatabaseObject& object) {
        if (object.mLastQueryId == query)
            return false;
        object.mLastQueryId = query;
        return blocks(std::as_const(object));
    };
    for (const S32 bucket : bucketsNearSegment(area, start, end, reach))
        if (mBuckets[bucket].anyOf(types, area, blocksOnce))
            return true;
    return false;
}

}  // namespace Vorn
