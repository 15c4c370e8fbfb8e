#include "vorn/game/world/grid_bucket.h"

#include <limits>

namespace Vorn {
namespace {

Rect vacantExtent()
{
    constexpr F32 NoNumber = std::numeric_limits<F32>::quiet_NaN();
    Rect extent;
    extent.min = extent.max = Point(NoNumber, NoNumber);
    return extent;
}

}  // namespace

GridBucket::Entry& GridBucket::entryOf(const DatabaseObject* object, U16 slot)
{
    const U32 index = object->bucketEntry(slot);
    countBookkeepingSteps(1);
    QOR_ASSERT(index < static_cast<U32>(mEntries.size()) && mEntries[static_cast<S32>(index)].object == object,
               "The object is not in this bucket");
    return mEntries[static_cast<S32>(index)];
}

void GridBucket::noteTypes()
{
    mTypes = 0;
    for (const Entry& entry : mEntries)
        if (entry.object)
            mTypes |= maskOf(entry.type);
}

void GridBucket::add(DatabaseObject* object, const Rect& extent, U16 slot)
{
    const U8 type = object->getObjectTypeNumber();
    QOR_ASSERT(type < TypeLimit, "A database cannot hold this type number");
    object->setBucketEntry(slot, static_cast<U32>(mEntries.size()));
    mEntries.push_back({object, extent, slot, type});
    mTypes |= maskOf(type);
}

void GridBucket::remove(const DatabaseObject* object, U16 slot)
{
    Entry& entry = entryOf(object, slot);
    entry.object = nullptr;
    entry.extent = vacantExtent();
    ++mVacant;
    dropTrailingVacancies();
    if (mVacant * 2 > mEntries.size())
        closeUp();
}

void GridBucket::dropTrailingVacancies()
{
    while (!mEntries.empty() && !mEntries.back().object) {
        countBookkeepingSteps(1);
        mEntries.pop_back();
        --mVacant;
    }
    if (mEntries.empty())
        mTypes = 0;
}

void GridBucket::closeUp()
{
    countBookkeepingSteps(static_cast<U64>(mEntries.size()));
    S32 kept = 0;
    for (const Entry& entry : mEntries) {
        if (!entry.object)
            continue;
        entry.object->setBucketEntry(entry.slot, static_cast<U32>(kept));
        mEntries[kept++] = entry;
    }
    mEntries.resize(kept);
    mVacant = 0;
    noteTypes();
}

void GridBucket::setExtent(const DatabaseObject* object, U16 slot, const Rect& extent)
{
    entryOf(object, slot).extent = extent;
}

void GridBucket::retype(const DatabaseObject* object, U16 slot)
{
    const U8 type = object->getObjectTypeNumber();
    QOR_ASSERT(type < TypeLimit, "A database cannot hold this type number");
    entryOf(object, slot).type = type;
    mTypes |= maskOf(type);
}

void GridBucket::clear()
{
    mEntries.clear();
    mVacant = 0;
    mTypes = 0;
}

}  // namespace Vorn
