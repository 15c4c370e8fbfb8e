/*
 * Files objects on three shelves and keeps each entry findable through an index code stored in the
 * object itself. Adding appends; removing only vacates the entry, and the shelf is compacted when
 * vacancies pass half. Whatever moves an entry must write the new code back to its object.
 */
#include "vorn/game/world/grid_bucket.h"

#include <limits>

namespace Vorn {
namespace {

// Comparisons with NaN are false, so a search's overlap test rejects a vacant entry without
// looking at its null object.
Rect vacantExtent()
{
    constexpr F32 NoNumber = std::numeric_limits<F32>::quiet_NaN();
    Rect extent;
    extent.min = extent.max = Point(NoNumber, NoNumber);
    return extent;
}

}  // namespace

U32 GridBucket::shelfOf(U8 type)
{
    if (isZoneType(type))
        return 1;
    if (isInertType(type))
        return 2;
    return 0;
}

S32 GridBucket::getEntryCount() const
{
    S32 count = 0;
    for (const Shelf& shelf : mShelves)
        count += shelf.entries.size();
    return count;
}

GridBucket::Entry& GridBucket::entryOf(const DatabaseObject* object, U16 slot)
{
    // The top two bits give the shelf and the other 30 the index: shelf 2, index 5 is stored as 2
    // << 30 | 5.
    const U32 code = object->bucketEntry(slot);
    const U32 shelf = code >> ShelfShift;
    const U32 index = code & IndexMask;
    countBookkeepingSteps(1);
    QOR_ASSERT(shelf < ShelfCount, "The object is not in this bucket");
    Vector<Entry>& entries = mShelves[shelf].entries;
    QOR_ASSERT(index < static_cast<U32>(entries.size()) && entries[static_cast<S32>(index)].object == object,
               "The object is not in this bucket");
    return entries[static_cast<S32>(index)];
}

void GridBucket::Shelf::noteTypes()
{
    types = 0;
    for (const Entry& entry : entries)
        if (entry.object)
            types |= maskOf(entry.type);
}

void GridBucket::add(DatabaseObject* object, const Rect& extent, U16 slot)
{
    const U8 type = object->mFiledKind;
    QOR_ASSERT(type < TypeLimit, "A database cannot hold this type number");
    const U32 shelfIndex = shelfOf(type);
    Shelf& shelf = mShelves[shelfIndex];
    // The size is read before the push, so it is the index that the new entry gets.
    object->setBucketEntry(slot, shelfIndex << ShelfShift | static_cast<U32>(shelf.entries.size()));
    shelf.entries.push_back({object, extent, slot, type});
    shelf.types |= maskOf(type);
}

void GridBucket::remove(const DatabaseObject* object, U16 slot)
{
    Entry& entry = entryOf(object, slot);
    entry.object = nullptr;
    entry.extent = vacantExtent();
    // The shelf comes from the stored code, not from `shelfOf`, because `retype` can leave an
    // entry on a shelf that its present kind would not choose.
    const U32 shelfIndex = object->bucketEntry(slot) >> ShelfShift;
    Shelf& shelf = mShelves[shelfIndex];
    ++shelf.vacant;
    shelf.dropTrailingVacancies();
    // Three vacancies among five entries close up (6 > 5), two do not.
    if (shelf.vacant * 2 > shelf.entries.size())
        shelf.closeUp(shelfIndex);
}

void GridBucket::Shelf::dropTrailingVacancies()
{
    while (!entries.empty() && !entries.back().object) {
        countBookkeepingSteps(1);
        entries.pop_back();
        --vacant;
    }
    if (entries.empty())
        types = 0;
}

void GridBucket::Shelf::closeUp(U32 shelfIndex)
{
    countBookkeepingSteps(static_cast<U64>(entries.size()));
    S32 kept = 0;
    for (const Entry& entry : entries) {
        if (!entry.object)
            continue;
        entry.object->setBucketEntry(entry.slot, shelfIndex << ShelfShift | static_cast<U32>(kept));
        // `kept` never runs ahead of the entry being read, so nothing unread is overwritten.
        entries[kept++] = entry;
    }
    entries.resize(kept);
    vacant = 0;
    noteTypes();
}

void GridBucket::setExtent(const DatabaseObject* object, U16 slot, const Rect& extent)
{
    entryOf(object, slot).extent = extent;
}

void GridBucket::retype(const DatabaseObject* object, U16 slot)
{
    // The entry stays on its shelf, which may hold any type: the shelves only spare searches what they never want.
    const U8 type = object->mFiledKind;
    QOR_ASSERT(type < TypeLimit, "A database cannot hold this type number");
    entryOf(object, slot).type = type;
    // The old kind's bit stays, as other entries may share it; a surplus bit costs a search time
    // but hides nothing.
    mShelves[object->bucketEntry(slot) >> ShelfShift].types |= maskOf(type);
}

// The objects' stored codes are left stale, and `add` overwrites them on the next filing.
void GridBucket::clear()
{
    for (Shelf& shelf : mShelves) {
        shelf.entries.clear();
        shelf.vacant = 0;
        shelf.types = 0;
    }
}

}  // namespace Vorn
