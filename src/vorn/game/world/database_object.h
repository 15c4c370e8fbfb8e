#pragma once

#include "vorn/core/base/rect.h"
#include "vorn/core/catalog/object_types.h"
#include "vorn/core/geometry/geom_object.h"

#include <array>

namespace Vorn {

class GridDatabase;

/// The grid cells of an extent's corners, as a `GridDatabase` works them out.
struct GridCells
{
    S32 minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool operator==(const GridCells&) const = default;
};

/// A shape that a `GridDatabase` can hold. It is in at most one database, which owns it, and it must have left
/// that database by the time it is destroyed. A copy starts in none.
class DatabaseObject : public GeomObject
{
public:
    DatabaseObject() = default;
    DatabaseObject(const DatabaseObject& other);
    DatabaseObject& operator=(const DatabaseObject&) = delete;
    ~DatabaseObject() override;

    /// The outline to collide with, or null for an object that collides as a circle or not at all.
    virtual const Vector<Point>* getCollisionPoly() const { return nullptr; }
    virtual bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const;
    virtual bool isCollisionEnabled() const { return true; }
    virtual bool isDatabasable() const { return true; }

    /// A copy that the caller owns.
    virtual DatabaseObject* clone() const;

    /// The extent must have been set.
    void addToDatabase(GridDatabase* database);
    /// An object that is in no database is not deleted either.
    void removeFromDatabase(bool deleteObject);
    bool isInDatabase() const { return mDatabase != nullptr; }
    GridDatabase* getDatabase() const { return mDatabase; }

    /// The bounding rectangle under which queries find the object.
    const Rect& getExtent() const { return mExtent; }
    void setExtent(const Rect& extent) override;
    bool isExtentSet() const { return mExtentSet; }

    U8 getObjectTypeNumber() const { return mObjectTypeNumber; }
    /// When it last joined a database's list of all objects: one that joined later stands after it in the list.
    U64 getListStamp() const { return mListStamp; }
    bool isDeleted() const { return mObjectTypeNumber == DeletedTypeNumber; }

    /// The number under which a database files the object, which its searches choose by: the type number, or a kind
    /// of its own for objects of a type that some searches never want in some state (`GridBucket::KindsApart`).
    virtual U8 getGridKind() const { return mObjectTypeNumber; }

protected:
    /// Set by each class in its constructor. A database that holds the object files it anew.
    void setObjectTypeNumber(U8 type);
    /// Files the object anew under its kind, once that may have changed.
    void refile();

private:
    friend class GridDatabase;
    friend class GridBucket;

    /// Most objects lie in a few buckets, whose entries' indices are kept without an allocation.
    static constexpr S32 InlineBucketEntries = 4;

    U32 bucketEntry(U16 slot) const
    {
        return slot < InlineBucketEntries ? mInlineBucketEntries[slot] : mMoreBucketEntries[slot - InlineBucketEntries];
    }
    void setBucketEntry(U16 slot, U32 index);

    U8 mObjectTypeNumber = UnknownTypeNumber;

    U64 mLastQueryId = 0;
    Rect mExtent;
    GridCells mCells;  ///< those of `mExtent` while in a database, so that a move works out only the new ones
    GridDatabase* mDatabase = nullptr;
    /// The index of the object's entry in each of its buckets, in the order in which the database walks them.
    std::array<U32, InlineBucketEntries> mInlineBucketEntries{};
    Vector<U32> mMoreBucketEntries;
    S32 mListIndex = -1;  ///< in the database's list of all objects
    U64 mListStamp = 0;
    S32 mKeptIndex = -1;  ///< in the database's list of the object's type, for the types that have one
    bool mExtentSet = false;
    U8 mTypeWhenAdded = UnknownTypeNumber;
    U8 mFiledKind = UnknownTypeNumber;  ///< the kind under which the database that holds it filed it
};

}  // namespace Vorn
