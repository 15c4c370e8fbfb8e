/*
 * Keeps an object's extent, type number and bucket indices in step with the grid database that
 * holds it. Joining and leaving are handed to the database, while changes of extent or type are
 * passed on only when the object is held and something really changed.
 */
#include "vorn/game/world/database_object.h"

#include "vorn/game/world/grid_database.h"

namespace Vorn {

// The bucket indices, list places and filed kind stay at their defaults, since they describe where
// the original is filed. The extent is copied, so a copy can be added at once.
DatabaseObject::DatabaseObject(const DatabaseObject& other)
    : GeomObject(other), mObjectTypeNumber(other.mObjectTypeNumber), mExtent(other.mExtent),
      mExtentSet(other.mExtentSet)
{}

DatabaseObject::~DatabaseObject()
{
    QOR_ASSERT(!mDatabase, "Must remove from database when deleting this object");
}

bool DatabaseObject::getCollisionCircle(U32, Point&, F32&) const
{
    return false;
}

DatabaseObject* DatabaseObject::clone() const
{
    QOR_FAIL("Clone method not implemented!");
}

void DatabaseObject::addToDatabase(GridDatabase* database)
{
    QOR_ASSERT(mExtentSet, "Extent has not been set on this object!");
    if (isDatabasable())
        database->addToDatabase(this);
}

void DatabaseObject::removeFromDatabase(bool deleteObject)
{
    if (mDatabase)
        mDatabase->removeFromDatabase(this, deleteObject);
}

void DatabaseObject::setBucketEntry(U16 slot, U32 index)
{
    if (slot < InlineBucketEntries) {
        mInlineBucketEntries[slot] = index;
        return;
    }
    // Slot 5, for example, goes to index 1 here, after growing the list to two.
    const S32 more = slot - InlineBucketEntries;
    if (more >= mMoreBucketEntries.size())
        mMoreBucketEntries.resize(more + 1);
    mMoreBucketEntries[more] = index;
}

void DatabaseObject::setObjectTypeNumber(U8 type)
{
    mObjectTypeNumber = type;
    refile();
}

void DatabaseObject::refile()
{
    if (mDatabase && getGridKind() != mFiledKind)
        mDatabase->refile(this);
}

void DatabaseObject::setExtent(const Rect& extent)
{
    // A quarter of the settings in a busy tick leave the extent as it was, and the buckets hold copies of it.
    if (mExtentSet && extent == mExtent)
        return;
    // This must come before `mExtent` changes, because `moveExtent` compares the old value with
    // the new.
    if (mDatabase)
        mDatabase->moveExtent(this, extent);
    mExtent = extent;
    mExtentSet = true;
}

}  // namespace Vorn
