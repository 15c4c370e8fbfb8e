#include "vorn/game/world/grid_database.h"

#include "vorn/core/geometry/intersections.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/world/qb_object.h"

#include <bitset>
#include <limits>

namespace Vorn {
namespace {

constexpr S32 CellSizeShift = 8;
constexpr F32 CellSize = 1 << CellSizeShift;

// A walk along a segment trusts tests of nearness to within this, which more than covers their rounding for
// coordinates within the limit; beyond it, or when it would cross too many cells, the whole area is searched.
constexpr F32 NearnessSlack = 4;
constexpr F32 WalkLimit = 1 << 20;
constexpr S32 MostCellsWalked = 64;

/// Shared by all databases, so that a search can continue one made in another.
U64 gQueryId = 0;

/// `saturatingCast<S32>` of the coordinate, shifted, with one test that is nearly always passed.
S32 cellOf(F32 coordinate)
{
    constexpr F32 Limit = 2147483648.0f;  // 2^31
    if (std::abs(coordinate) < Limit)
        return static_cast<S32>(coordinate) >> CellSizeShift;
    constexpr S32 Highest = std::numeric_limits<S32>::max() >> CellSizeShift;
    constexpr S32 Lowest = std::numeric_limits<S32>::min() >> CellSizeShift;
    return coordinate > 0 ? Highest : coordinate < 0 ? Lowest : 0;  // a coordinate that is no number is in 0
}

/// The cells of a rectangle's corners as they are stored, even when max lies below min.
GridCells cellsOf(const Rect& extent)
{
    return {cellOf(extent.min.x), cellOf(extent.min.y), cellOf(extent.max.x), cellOf(extent.max.y)};
}

/// Where the ray enters the object, as a fraction of its length, with the surface's unnormalised normal.
bool intersectRay(const DatabaseObject& object, U32 stateIndex, bool closed, const Point& start, const Point& end,
                  F32& time, Point& normal)
{
    if (const Vector<Point>* polygon = object.getCollisionPoly())
        return polygonLineIntersect(polygon->data(), polygon->size(), closed, start, end, time, normal);

    Point centre;
    F32 radius = 0;
    if (!object.getCollisionCircle(stateIndex, centre, radius) ||
        !circleSegmentIntersect(centre, radius, start, end, time))
        return false;

    normal = start + (end - start) * time - centre;
    return true;
}

// A search of several areas cuts each plain one of at most this many cells a side into its cells; any other is
// searched whole.
constexpr S32 MostCellsCut = 8;

/// The bounds of a box that holds strictly inside it every coordinate of a cell, which reaches down to just above
/// one below its first (truncation takes -0.5 to 0).
F32 cellBoxStart(S32 cell)
{
    return static_cast<F32>(cell) * CellSize - 1;
}

F32 cellBoxEnd(S32 cell)
{
    return static_cast<F32>(cell + 1) * CellSize;
}

bool isCuttable(const Rect& area)
{
    const auto isWithinLimit = [](F32 value) { return std::abs(value) <= WalkLimit; };  // not for NaN
    if (!isWithinLimit(area.min.x) || !isWithinLimit(area.min.y) || !isWithinLimit(area.max.x) ||
        !isWithinLimit(area.max.y) || area.min.x > area.max.x || area.min.y > area.max.y)
        return false;
    const GridCells cells = cellsOf(area);
    return cells.maxX - cells.minX < MostCellsCut && cells.maxY - cells.minY < MostCellsCut;
}

bool encloses(const Rect& outer, const Rect& inner)
{
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

Rect commonPart(const Rect& a, const Rect& b)
{
    return {Point(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)),
            Point(std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y))};
}

/// The kinds that a test accepts: those of the types that it accepts. A test depends on the type number alone, so
/// each is asked once.
GridBucket::TypeMask typesPassing(TestFunc test)
{
    struct Answer
    {
        TestFunc test = nullptr;
        GridBucket::TypeMask types = 0;
    };
    static std::array<Answer, 32> answers;
    static S32 nextSlot = 0;

    for (const Answer& answer : answers)
        if (answer.test == test)
            return answer.types;

    GridBucket::TypeMask types = 0;
    for (S32 type = 0; type <= UnknownTypeNumber; ++type)
        if (test(static_cast<U8>(type)))
            types |= GridBucket::kindsOf(static_cast<U8>(type));
    answers[nextSlot] = {test, types};
    nextSlot = (nextSlot + 1) % static_cast<S32>(answers.size());
    return types;
}

/// Whether a bound of the union stays known when one object's bound goes from `was` to `now`, following it if need
/// be.
/// `inside` tells whether a value lies strictly within the bound; a tie or a value that is no number does not.
template <typename Inside>
bool followsBound(F32& bound, F32 was, F32 now, Inside inside)
{
    if (!inside(was, bound))
        return false;
    if (inside(now, bound))
        return true;
    if (inside(bound, now)) {
        bound = now;
        return true;
    }
    return false;
}

bool followsMove(Rect& extents, const Rect& was, const Rect& now)
{
    const auto above = [](F32 value, F32 bound) { return value > bound; };
    const auto below = [](F32 value, F32 bound) { return value < bound; };
    return followsBound(extents.min.x, was.min.x, now.min.x, above) &&
           followsBound(extents.min.y, was.min.y, now.min.y, above) &&
           followsBound(extents.max.x, was.max.x, now.max.x, below) &&
           followsBound(extents.max.y, was.max.y, now.max.y, below);
}

bool isStrictlyInside(const Rect& extent, const Rect& extents)
{
    return extent.min.x > extents.min.x && extent.min.y > extents.min.y && extent.max.x < extents.max.x &&
           extent.max.y < extents.max.y;
}

/// Large shapes first, so that they do not hide small ones, and walls over everything.
bool isDrawnBefore(const DatabaseObject* a, const DatabaseObject* b)
{
    const bool aIsWall = isWallType(a->getObjectTypeNumber());
    const bool bIsWall = isWallType(b->getObjectTypeNumber());
    if (aIsWall || bIsWall)
        return !aIsWall;
    return a->getGeomType() > b->getGeomType();
}

}  // namespace

GridDatabase::GridDatabase(bool withWallSegmentManager)
    : mWallSegmentManager(withWallSegmentManager ? std::make_unique<WallSegmentManager>() : nullptr)
{}

GridDatabase::~GridDatabase()
{
    removeEverythingFromDatabase();
}

S32 GridDatabase::keptListIndex(U8 typeNumber)
{
    const auto* found = std::ranges::find(KeptTypes, typeNumber);
    return found == KeptTypes.end() ? -1 : static_cast<S32>(found - KeptTypes.begin());
}

GridDatabase::ObjectList& GridDatabase::querySpace()
{
    static ObjectList found;
    return found;
}

template <typename Visit>
void GridDatabase::forEachBucket(const Rect& extent, Visit visit)
{
    forEachBucket(cellsOf(extent), visit);
}

template <typename Visit>
void GridDatabase::forEachBucket(const GridCells& cells, Visit visit)
{
    // As an unsigned number an inverted span is huge too, and so covers the whole axis.
    const auto lastCell = [](S32 min, S32 max) {
        return static_cast<U32>(max - min) >= BucketsPerAxis ? min + BucketsPerAxis - 1 : max;
    };
    constexpr S32 BucketMask = BucketsPerAxis - 1;

    const S32 lastX = lastCell(cells.minX, cells.maxX);
    const S32 lastY = lastCell(cells.minY, cells.maxY);
    for (S32 x = cells.minX; x <= lastX; ++x)
        for (S32 y = cells.minY; y <= lastY; ++y)
            visit((x & BucketMask) * BucketsPerAxis + (y & BucketMask));
}

const Vector<S32>& GridDatabase::bucketsNearSegment(const Rect& area, const Point& start, const Point& end, F32 reach)
{
    static Vector<S32> buckets;
    buckets.clear();
    std::bitset<BucketsPerAxis * BucketsPerAxis> seen;
    const auto note = [&](S32 bucket) {
        if (!seen[bucket]) {
            seen.set(bucket);
            buckets.push_back(bucket);
        }
    };

    // Along the axis on which the segment runs furthest, so that its slope stays within 1 and the rounding small.
    const bool isSteep = std::abs(end.y - start.y) > std::abs(end.x - start.x);
    const auto along = [&](const Point& p) { return isSteep ? Point(p.y, p.x) : p; };
    Point from = along(start);
    Point to = along(end);
    if (to.x < from.x)
        std::swap(from, to);

    const F32 margin = reach + NearnessSlack;
    const auto isWithinLimit = [](F32 value) { return std::abs(value) <= WalkLimit; };  // not for NaN
    const bool isWalkable = isWithinLimit(from.x) && isWithinLimit(from.y) && isWithinLimit(to.x) &&
                            isWithinLimit(to.y) && margin >= 0 && margin <= CellSize;
    const S32 firstColumn = cellOf(from.x - margin);
    const S32 lastColumn = cellOf(to.x + margin);
    if (!isWalkable || lastColumn - firstColumn >= MostCellsWalked) {
        forEachBucket(area, note);
        return buckets;
    }

    constexpr S32 BucketMask = BucketsPerAxis - 1;
    const F32 slope = to.x > from.x ? (to.y - from.y) / (to.x - from.x) : 0;
    for (S32 column = firstColumn; column <= lastColumn; ++column) {
        // A cell holds coordinates from just above one below its first (truncation takes -0.5 to 0) to its last.
        const F32 stretchStart = std::clamp(static_cast<F32>(column) * CellSize - 1 - margin, from.x, to.x);
        const F32 stretchEnd = std::clamp(static_cast<F32>(column + 1) * CellSize + margin, from.x, to.x);
        const F32 startY = from.y + (stretchStart - from.x) * slope;
        const F32 endY = from.y + (stretchEnd - from.x) * slope;
        const S32 lastRow = cellOf(std::max(startY, endY) + margin);
        for (S32 row = cellOf(std::min(startY, endY) - margin); row <= lastRow; ++row) {
            const S32 x = (isSteep ? row : column) & BucketMask;
            const S32 y = (isSteep ? column : row) & BucketMask;
            note(x * BucketsPerAxis + y);
        }
    }
    return buckets;
}

U64 GridDatabase::beginQuery()
{
    return ++gQueryId;
}

GridBucket::TypeMask GridDatabase::typesHeldPassing(TestFunc test) const
{
    return typesPassing(test) & mTypesHeld;
}

void GridDatabase::linkBuckets(DatabaseObject* object, const Rect& extent, const GridCells& cells)
{
    object->mCells = cells;
    U16 slot = 0;
    forEachBucket(cells, [&](S32 bucket) { mBuckets[bucket].add(object, extent, slot++); });
}

void GridDatabase::unlinkBuckets(DatabaseObject* object)
{
    U16 slot = 0;
    forEachBucket(object->mCells, [&](S32 bucket) { mBuckets[bucket].remove(object, slot++); });
}

void GridDatabase::moveExtent(DatabaseObject* object, const Rect& newExtent)
{
    noteExtentMoved(object->mExtent, newExtent);
    const GridCells cells = cellsOf(newExtent);
    if (object->mCells == cells) {
        U16 slot = 0;
        forEachBucket(cells, [&](S32 bucket) { mBuckets[bucket].setExtent(object, slot++, newExtent); });
        return;
    }
    unlinkBuckets(object);
    linkBuckets(object, newExtent, cells);
}

void GridDatabase::refile(DatabaseObject* object)
{
    const U8 oldKind = std::exchange(object->mFiledKind, object->getGridKind());
    U16 slot = 0;
    forEachBucket(object->mCells, [&](S32 bucket) { mBuckets[bucket].retype(object, slot++); });
    countType(oldKind, -1);
    countType(object->mFiledKind, 1);
}

void GridDatabase::countType(U8 type, S32 change)
{
    if (type >= GridBucket::TypeLimit)
        return;
    mTypeCounts[type] += change;
    if (mTypeCounts[type] > 0)
        mTypesHeld |= GridBucket::maskOf(type);
    else
        mTypesHeld &= ~GridBucket::maskOf(type);
}

void GridDatabase::addToDatabase(DatabaseObject* object)
{
    QOR_ASSERT(object->mDatabase != this, "Already added to database, trying to add to same database again!");
    QOR_ASSERT(!object->mDatabase, "Already added to database, trying to add to different database!");
    QOR_ASSERT(object->mExtentSet, "Object extents were never set!");

    object->mDatabase = this;
    object->mTypeWhenAdded = object->getObjectTypeNumber();
    object->mFiledKind = object->getGridKind();
    linkBuckets(object, object->mExtent, cellsOf(object->mExtent));
    countType(object->mFiledKind, 1);
    object->mListIndex = mAllObjects.size();
    object->mListStamp = ++sLastListStamp;
    mAllObjects.push_back(object);
    noteExtentAdded(object->mExtent);
    if (const S32 kept = keptListIndex(object->mTypeWhenAdded); kept >= 0) {
        object->mKeptIndex = mKeptLists[kept].size();
        mKeptLists[kept].push_back(object);
    }
}

void GridDatabase::addToDatabase(const ObjectList& objects)
{
    for (DatabaseObject* object : objects)
        addToDatabase(object);
}

void GridDatabase::removeFromDatabase(DatabaseObject* object, bool deleteObject)
{
    if (!object->mDatabase)
        return;
    QOR_ASSERT(object->mDatabase == this, "Trying to remove Object from wrong database");

    object->mDatabase = nullptr;
    unlinkBuckets(object);
    countType(object->mFiledKind, -1);
    leaveList(object);
    if (const S32 kept = keptListIndex(object->mTypeWhenAdded); kept >= 0)
        leaveKeptList(mKeptLists[kept], object);

    if (deleteObject)
        delete object;
}

void GridDatabase::leaveList(DatabaseObject* object)
{
    const S32 index = object->mListIndex;
    QOR_ASSERT(mAllObjects.isValidIndex(index) && mAllObjects[index] == object, "The object is not in the list");
    noteExtentRemoved(object->mExtent, index == mLeadingVacancies);
    mAllObjects[index] = nullptr;
    object->mListIndex = -1;
    ++mVacancies;
    while (mLeadingVacancies < mAllObjects.size() && !mAllObjects[mLeadingVacancies]) {
        GridBucket::countBookkeepingSteps(1);
        ++mLeadingVacancies;
    }
    while (!mAllObjects.empty() && !mAllObjects.back()) {
        GridBucket::countBookkeepingSteps(1);
        mAllObjects.pop_back();
        --mVacancies;
    }
    mLeadingVacancies = std::min(mLeadingVacancies, mAllObjects.size());
    if (mVacancies * 2 > mAllObjects.size())
        closeUpList();
}

void GridDatabase::leaveKeptList(ObjectList& list, DatabaseObject* object)
{
    const S32 index = object->mKeptIndex;
    QOR_ASSERT(list.isValidIndex(index) && list[index] == object, "The object is not in its type's list");
    list.eraseFast(index);
    if (index < list.size())
        list[index]->mKeptIndex = index;
    object->mKeptIndex = -1;
}

void GridDatabase::closeUpList() const
{
    if (mVacancies == 0)
        return;
    GridBucket::countBookkeepingSteps(static_cast<U64>(mAllObjects.size()));
    S32 kept = 0;
    for (DatabaseObject* object : mAllObjects) {
        if (!object)
            continue;
        object->mListIndex = kept;
        mAllObjects[kept++] = object;
    }
    mAllObjects.resize(kept);
    mVacancies = 0;
    mLeadingVacancies = 0;
}

const GridDatabase::ObjectList* GridDatabase::findObjects_fast() const
{
    closeUpList();
    return &mAllObjects;
}

void GridDatabase::getObjectList(ObjectList& out) const
{
    closeUpList();
    out = mAllObjects;
}

void GridDatabase::removeEverythingFromDatabase()
{
    // A destructor may search this database, add to it (a dying ship drops what it carries) or delete another of
    // its objects, so everything leaves first and game objects are watched until their turn comes.
    while (!mAllObjects.empty()) {
        Vector<SafePtr<QbObject>> gameObjects;
        Vector<std::unique_ptr<DatabaseObject>> others;
        closeUpList();
        for (DatabaseObject* object : std::exchange(mAllObjects, {})) {
            object->mDatabase = nullptr;
            object->mListIndex = -1;
            object->mKeptIndex = -1;
            if (auto* gameObject = dynamic_cast<QbObject*>(object))
                gameObjects.push_back(gameObject);
            else
                others.emplace_back(object);
        }
        for (GridBucket& bucket : mBuckets)
            bucket.clear();
        mTypeCounts = {};
        mTypesHeld = 0;
        mExtents = {};
        mExtentsKnown = true;
        for (ObjectList& kept : mKeptLists)
            kept.clear();

        for (const SafePtr<QbObject>& gameObject : gameObjects)
            if (gameObject && gameObject->getRefCount() == 0)  // a ghost is its connection's to release
                delete gameObject.get();
    }

    if (mWallSegmentManager)
        mWallSegmentManager->clear();
}

void GridDatabase::copyObjects(const GridDatabase& source)
{
    closeUpList();
    mAllObjects.reserve(mAllObjects.size() + source.getObjectCount());
    for (const DatabaseObject* object : *source.findObjects_fast())
        addToDatabase(object->clone());
    mAllObjects.sort(isDrawnBefore);
    for (S32 i = 0; i < mAllObjects.size(); ++i) {
        mAllObjects[i]->mListIndex = i;
        mAllObjects[i]->mListStamp = ++sLastListStamp;
    }
    mExtentsKnown = false;
}

const GridDatabase::ObjectList* GridDatabase::findObjects_fast(U8 typeNumber) const
{
    const S32 kept = keptListIndex(typeNumber);
    QOR_ASSERT(kept >= 0, "This type not currently supported!  Sorry dude!");
    return &mKeptLists[kept];
}

void GridDatabase::findObjects(U8 typeNumber, ObjectList& fillVector) const
{
    const S32 kept = keptListIndex(typeNumber);
    for (DatabaseObject* object : kept >= 0 ? mKeptLists[kept] : *findObjects_fast())
        if (object->getObjectTypeNumber() == typeNumber)
            fillVector.push_back(object);
}

void GridDatabase::findObjects(TestFunc test, ObjectList& fillVector) const
{
    for (DatabaseObject* object : *findObjects_fast())
        if (test(object->getObjectTypeNumber()))
            fillVector.push_back(object);
}

void GridDatabase::findObjects(const Vector<U8>& types, ObjectList& fillVector) const
{
    for (DatabaseObject* object : *findObjects_fast())
        if (types.contains(object->getObjectTypeNumber()))
            fillVector.push_back(object);
}

template <typename Visit>
void GridDatabase::visitInArea(GridBucket::TypeMask types, const Rect& extent, bool sameQuery, Visit visit) const
{
    if (!sameQuery)
        ++gQueryId;
    types &= mTypesHeld;
    if (types == 0)
        return;

    forEachBucket(extent, [&](S32 bucket) {
        mBuckets[bucket].visitNewestFirst(types, extent, [&](DatabaseObject* object) {
            if (object->mLastQueryId != gQueryId) {
                object->mLastQueryId = gQueryId;
                visit(object);
            }
        });
    });
}

void GridDatabase::collectInArea(GridBucket::TypeMask types, ObjectList& fillVector, const Rect& extent,
                                 bool sameQuery) const
{
    // The objects are gathered in a list that keeps its room, and then added at once: a search that finds many
    // would otherwise grow a new list step by step. Nothing that runs here searches again.
    static ObjectList found;
    found.clear();
    visitInArea(types, extent, sameQuery, [](DatabaseObject* object) { found.push_back(object); });
    fillVector.append(found);
}

GridBucket::TypeMask GridDatabase::typesOf(TestFunc test)
{
    return typesPassing(test);
}

GridBucket::TypeMask GridDatabase::typesOf(const Vector<U8>& types)
{
    GridBucket::TypeMask mask = 0;
    for (const U8 type : types)
        mask |= GridBucket::kindsOf(type);
    return mask;
}

void GridDatabase::findObjects(U8 typeNumber, ObjectList& fillVector, const Rect& extent) const
{
    collectInArea(typesOf(typeNumber), fillVector, extent, false);
}

void GridDatabase::findObjects(const Vector<U8>& types, ObjectList& fillVector, const Rect& extent) const
{
    collectInArea(typesOf(types), fillVector, extent, false);
}

void GridDatabase::findObjects(TestFunc test, ObjectList& fillVector, const Rect& extent, bool sameQuery) const
{
    collectInArea(typesOf(test), fillVector, extent, sameQuery);
}

void GridDatabase::findObjectsLeavingOut(TestFunc test, GridBucket::TypeMask leftOut, ObjectList& fillVector,
                                         const Rect& extent) const
{
    collectInArea(typesOf(test) & ~leftOut, fillVector, extent, false);
}

struct GridDatabase::AreaInCell
{
    S32 cellX = 0;
    S32 cellY = 0;
    Rect area;
    Rect part;  ///< the area within the cell's box
};

// An object overlaps an area just when, in one of the area's cells that the object is filed in, it overlaps the
// area's part within the cell's box: a point that both hold strictly inside lies in such a cell, and strictly inside
// its box. So each cell is searched once, against the parts that fall in it, less those that another encloses;
// the areas of a crowd of spy bugs leave one part in most of their cells. An object with no inside (no width or no
// height, or its bounds reversed) is tested against the whole areas, which is just as exact.
void GridDatabase::findObjectsInAny(TestFunc test, const Vector<Rect>& areas, ObjectList& fillVector) const
{
    ++gQueryId;
    const GridBucket::TypeMask types = typesOf(test) & mTypesHeld;
    if (types == 0)
        return;

    static Vector<AreaInCell> cut;
    cut.clear();
    for (const Rect& area : areas) {
        if (!isCuttable(area)) {
            collectInArea(types, fillVector, area, true);
            continue;
        }
        const GridCells cells = cellsOf(area);
        for (S32 x = cells.minX; x <= cells.maxX; ++x)
            for (S32 y = cells.minY; y <= cells.maxY; ++y) {
                const Rect box(Point(cellBoxStart(x), cellBoxStart(y)), Point(cellBoxEnd(x), cellBoxEnd(y)));
                cut.push_back({x, y, area, commonPart(area, box)});
            }
    }

    groupByCell(cut, [&](std::span<const AreaInCell> inCell) { collectInCell(types, inCell, fillVector); });
}

template <typename Visit>
void GridDatabase::groupByCell(Vector<AreaInCell>& parts, Visit visit)
{
    // By bucket first, in one pass, since a field within the buckets' span gives each bucket one cell; then by cell
    // within a bucket, which seldom has more than one.
    constexpr S32 BucketMask = BucketsPerAxis - 1;
    const auto bucketOfPart = [](const AreaInCell& part) {
        return (part.cellX & BucketMask) * BucketsPerAxis + (part.cellY & BucketMask);
    };
    std::array<S32, BucketsPerAxis * BucketsPerAxis + 1> starts{};
    for (const AreaInCell& part : parts)
        ++starts[bucketOfPart(part) + 1];
    for (S32 bucket = 1; bucket < static_cast<S32>(starts.size()); ++bucket)
        starts[bucket] += starts[bucket - 1];

    static Vector<AreaInCell> byBucket;
    byBucket.resize(parts.size());
    std::array<S32, BucketsPerAxis * BucketsPerAxis> next{};
    std::copy_n(starts.begin(), next.size(), next.begin());
    for (const AreaInCell& part : parts)
        byBucket[next[bucketOfPart(part)]++] = part;

    const auto cellOfPart = [](const AreaInCell& part) { return std::pair(part.cellX, part.cellY); };
    for (S32 bucket = 0; bucket + 1 < static_cast<S32>(starts.size()); ++bucket) {
        const auto begin = byBucket.begin() + starts[bucket];
        const auto end = byBucket.begin() + starts[bucket + 1];
        if (std::any_of(begin, end, [&](const AreaInCell& part) { return cellOfPart(part) != cellOfPart(*begin); }))
            std::sort(begin, end,
                      [&](const AreaInCell& a, const AreaInCell& b) { return cellOfPart(a) < cellOfPart(b); });
        for (auto first = begin; first != end;) {
            const auto last = std::find_if(
                first, end, [&](const AreaInCell& part) { return cellOfPart(part) != cellOfPart(*first); });
            visit(std::span<const AreaInCell>(first, last));
            first = last;
        }
    }
}

void GridDatabase::collectInCell(GridBucket::TypeMask types, std::span<const AreaInCell> areas,
                                 ObjectList& fillVector) const
{
    static Vector<Rect> parts;
    parts.clear();
    Rect reach = areas.front().area;
    for (const AreaInCell& area : areas) {
        reach.unionRect(area.area);
        if (std::ranges::any_of(parts, [&](const Rect& kept) { return encloses(kept, area.part); }))
            continue;
        parts.eraseIf([&](const Rect& kept) { return encloses(area.part, kept); });
        parts.push_back(area.part);
    }
    Rect partsReach = parts.front();
    for (const Rect& part : parts)
        partsReach.unionRect(part);

    constexpr S32 BucketMask = BucketsPerAxis - 1;
    const S32 bucket = (areas.front().cellX & BucketMask) * BucketsPerAxis + (areas.front().cellY & BucketMask);
    mBuckets[bucket].visitNewestFirst(types, reach, [&](DatabaseObject* object) {
        if (object->mLastQueryId == gQueryId)
            return;
        const Rect& extent = object->getExtent();
        const bool hasInside = extent.min.x < extent.max.x && extent.min.y < extent.max.y;
        const bool isFound =
            hasInside
                ? partsReach.intersects(extent) &&
                      std::ranges::any_of(parts, [&](const Rect& part) { return part.intersects(extent); })
                : std::ranges::any_of(areas, [&](const AreaInCell& area) { return area.area.intersects(extent); });
        if (isFound) {
            object->mLastQueryId = gQueryId;
            fillVector.push_back(object);
        }
    });
}

DatabaseObject* GridDatabase::findFirstOnRay(GridBucket::TypeMask types, U32 stateIndex, bool closed,
                                             const Point& start, const Point& end, F32& collisionTime,
                                             Point& surfaceNormal) const
{
    // Each object is tested as the search meets it, which is the order in which the search would list it, so that
    // of those that the ray meets at the same time the same one comes first, without the list.
    DatabaseObject* first = nullptr;
    collisionTime = 1;
    visitInArea(types, Rect(start, end), false, [&](DatabaseObject* candidate) {
        F32 time = 0;
        Point normal;
        if (candidate->isCollisionEnabled() && intersectRay(*candidate, stateIndex, closed, start, end, time, normal) &&
            time < collisionTime) {
            first = candidate;
            collisionTime = time;
            surfaceNormal = normal;
        }
    });

    if (first)
        surfaceNormal.normalize();
    return first;
}

DatabaseObject* GridDatabase::findObjectLOS(U8 typeNumber, U32 stateIndex, bool format, const Point& rayStart,
                                            const Point& rayEnd, F32& collisionTime, Point& surfaceNormal) const
{
    return findFirstOnRay(GridBucket::kindsOf(typeNumber), stateIndex, format, rayStart, rayEnd, collisionTime,
                          surfaceNormal);
}

DatabaseObject* GridDatabase::findObjectLOS(TestFunc test, U32 stateIndex, bool format, const Point& rayStart,
                                            const Point& rayEnd, F32& collisionTime, Point& surfaceNormal) const
{
    return findFirstOnRay(typesPassing(test), stateIndex, format, rayStart, rayEnd, collisionTime, surfaceNormal);
}

DatabaseObject* GridDatabase::findObjectLOSLeavingOut(TestFunc test, GridBucket::TypeMask leftOut, U32 stateIndex,
                                                      const Point& rayStart, const Point& rayEnd, F32& collisionTime,
                                                      Point& surfaceNormal) const
{
    return findFirstOnRay(typesPassing(test) & ~leftOut, stateIndex, true, rayStart, rayEnd, collisionTime,
                          surfaceNormal);
}

bool GridDatabase::pointCanSeePoint(const Point& a, const Point& b) const
{
    F32 time = 0;
    Point normal;
    return !findObjectLOS(isWallType, ActualState, a, b, time, normal);
}

/// The first object may be of no known type: a script can add a bare object, such as a pickup with no effect.
Rect GridDatabase::getExtents() const
{
    if (!mExtentsKnown) {
        closeUpList();
        mExtents = {};
        if (!mAllObjects.empty()) {
            mExtents = mAllObjects.front()->getExtent();
            for (const DatabaseObject* object : mAllObjects)
                mExtents.unionRect(object->getExtent());
        }
        mExtentsKnown = true;
    }
    return mExtents;
}

// The union takes each bound from the first object in the list that holds it, and a bound that is not a number
// only from the first object. An object that comes last can only add to it; otherwise the union stays known while
// the object's bounds lie strictly inside it, or it alone goes beyond.

void GridDatabase::noteExtentAdded(const Rect& extent)
{
    if (!mExtentsKnown)
        return;
    if (getObjectCount() == 1)
        mExtents = extent;
    mExtents.unionRect(extent);
}

void GridDatabase::noteExtentRemoved(const Rect& extent, bool wasFirst)
{
    if (getObjectCount() == 1) {
        mExtents = {};
        mExtentsKnown = true;
    } else if (wasFirst || !isStrictlyInside(extent, mExtents)) {
        mExtentsKnown = false;
    }
}

void GridDatabase::noteExtentMoved(const Rect& oldExtent, const Rect& newExtent)
{
    if (mExtentsKnown)
        mExtentsKnown = followsMove(mExtents, oldExtent, newExtent);
}

void GridDatabase::computeSelectionMinMax(Point& min, Point& max) const
{
    Rect box;
    box.min.set(F32Max, F32Max);
    box.max.set(-F32Max, -F32Max);

    for (const DatabaseObject* object : *findObjects_fast())
        if (static_cast<const QbObject*>(object)->isSelected())
            for (S32 i = 0; i < object->getVertCount(); ++i)
                box.unionPoint(object->getVert(i));

    min = box.min;
    max = box.max;
}

S32 GridDatabase::countOfType(U8 typeNumber) const
{
    S32 count = 0;
    for (S32 kind = 0; kind < GridBucket::TypeLimit; ++kind)
        if ((GridBucket::kindsOf(typeNumber) & GridBucket::maskOf(static_cast<U8>(kind))) != 0)
            count += mTypeCounts[kind];
    return count;
}

S32 GridDatabase::getObjectCount(U8 typeNumber) const
{
    const S32 kept = keptListIndex(typeNumber);
    QOR_ASSERT(kept >= 0, "Unsupported type!");
    return mKeptLists[kept].size();
}

bool GridDatabase::hasObjectOfType(U8 typeNumber) const
{
    if (const S32 kept = keptListIndex(typeNumber); kept >= 0)
        return !mKeptLists[kept].empty();
    return std::ranges::any_of(*findObjects_fast(), [typeNumber](const DatabaseObject* object) {
        return object->getObjectTypeNumber() == typeNumber;
    });
}

DatabaseObject* GridDatabase::getObjectByIndex(S32 index) const
{
    closeUpList();
    return mAllObjects.isValidIndex(index) ? mAllObjects[index] : nullptr;
}

}  // namespace Vorn
