#include "vorn/game/world/grid_bucket.h"

#include <algorithm>
#include <ranges>

namespace Vorn {

GridBucket::Entry& GridBucket::entryOf(const DatabaseObject* object)
{
    // Walls come first and stay; what moves and goes is mostly newer.
    const auto newestFirst = std::views::reverse(mEntries);
    const auto found = std::ranges::find(newestFirst, object, &Entry::object);
    QOR_ASSERT(found != newestFirst.end(), "The object is not in this bucket");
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
