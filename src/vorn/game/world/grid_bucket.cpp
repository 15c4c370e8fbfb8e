#include "vorn/game/world/grid_bucket.h"

#include <algorithm>

namespace Vorn {

GridBucket::Entry& GridBucket::entryOf(const DatabaseObject* object)
{
    auto* found = std::ranges::find(mEntries, object, &Entry::object);
    QOR_ASSERT(found != mEntries.end(), "The object is not in this bucket");
    return *found;
}

void GridBucket::noteTypes()
{
    mTypes = 0;
    for (const Entry& entry : mEntries)
        mTypes |= maskOf(entry.type);
}

void GridBucket::add(DatabaseObject* object, const Rect& extent)
{
    const U8 type = object->getObjectTypeNumber();
    QOR_ASSERT(type < TypeLimit, "A database cannot hold this type number");
    mEntries.push_back({object, extent, type});
    mTypes |= maskOf(type);
}

void GridBucket::remove(const DatabaseObject* object)
{
    mEntries.erase(static_cast<S32>(&entryOf(object) - mEntries.begin()));
    noteTypes();
}

void GridBucket::setExtent(const DatabaseObject* object, const Rect& extent)
{
    entryOf(object).extent = extent;
}

void GridBucket::retype(const DatabaseObject* object)
{
    const U8 type = object->getObjectTypeNumber();
    QOR_ASSERT(type < TypeLimit, "A database cannot hold this type number");
    entryOf(object).type = type;
    noteTypes();
}

void GridBucket::clear()
{
    mEntries.clear();
    mTypes = 0;
}

}  // namespace Vorn
