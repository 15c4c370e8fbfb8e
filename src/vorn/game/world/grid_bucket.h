#pragma once

#include "vorn/game/world/database_object.h"

#include <limits>

namespace Vorn {

/// The objects in one bucket of a `GridDatabase`, newest last. Each entry holds a copy of its object's type number
/// and extent, so that a search tests the objects it passes over without reading them, and the bucket knows which
/// types it holds, so that a search skips a bucket that holds none of those it wants.
class GridBucket
{
public:
    using TypeMask = U64;
    static constexpr S32 TypeLimit = std::numeric_limits<TypeMask>::digits;
    static_assert(UnknownTypeNumber < TypeLimit);

    static constexpr TypeMask maskOf(U8 type) { return type < TypeLimit ? TypeMask{1} << type : 0; }

    /// Takes the object's current type number.
    void add(DatabaseObject* object, const Rect& extent);
    void remove(const DatabaseObject* object);
    void setExtent(const DatabaseObject* object, const Rect& extent);
    /// Takes the object's new type number.
    void retype(const DatabaseObject* object);
    void clear();

    /// Calls `visit` with each object of the types in `types` whose extent overlaps `area`, newest first.
    template <typename Visit>
    void visitNewestFirst(TypeMask types, const Rect& area, Visit visit) const;

    /// Whether `holds` is true for one of those objects, asked newest first until it is.
    template <typename Predicate>
    bool anyOf(TypeMask types, const Rect& area, Predicate holds) const;

private:
    struct Entry
    {
        DatabaseObject* object;
        Rect extent;
        U8 type;
    };

    Entry& entryOf(const DatabaseObject* object);
    void noteTypes();

    Vector<Entry> mEntries;
    TypeMask mTypes = 0;  ///< those of the entries
};

template <typename Visit>
void GridBucket::visitNewestFirst(TypeMask types, const Rect& area, Visit visit) const
{
    if ((types & mTypes) == 0)
        return;

    // Most entries fail, and in no foreseeable way, so every test is made, without branches: `Rect::intersects`
    // with the stored type's bit. The copy of the area stays in registers while `visit` writes to memory.
    const Rect wanted = area;
    for (const Entry* entry = mEntries.end(); entry != mEntries.begin();) {
        --entry;
        const Rect& extent = entry->extent;
        const bool isWanted = ((types >> entry->type & 1) != 0) & (wanted.max.x > extent.min.x) &
                              (wanted.max.y > extent.min.y) & (wanted.min.x < extent.max.x) &
                              (wanted.min.y < extent.max.y);
        if (isWanted)
            visit(entry->object);
    }
}

template <typename Predicate>
bool GridBucket::anyOf(TypeMask types, const Rect& area, Predicate holds) const
{
    bool held = false;
    visitNewestFirst(types, area, [&](DatabaseObject* object) { held = held || holds(*object); });
    return held;
}

}  // namespace Vorn
