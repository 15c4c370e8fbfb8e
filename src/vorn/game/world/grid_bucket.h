#pragma once

#include "vorn/game/world/database_object.h"

#include <array>
#include <limits>

namespace Vorn {

/// The objects in one bucket of a `GridDatabase`, newest last. Each entry holds a copy of its object's type number
/// and extent, so that a search tests the objects it passes over without reading them, and the bucket knows which
/// types it may hold, so that a search skips a bucket that holds none of those it wants.
///
/// The entries stand on shelves by the type that an object came with: the zones on one, the lines, text and spawn
/// points on another, and all else on a third. Most searches, those of the movers, the shots and the walls, want
/// nothing of the first two, and so never pass over the thousands of zones or lines that a level may lay over a
/// whole arena. A search meets the objects of a shelf newest first, and the shelves one after the other.
///
/// An object keeps the index of its entry in each of its buckets, so that finding it costs the same however many
/// share the bucket. A removed object leaves a vacant entry, which no search wants, and a shelf's entries close up,
/// in their order, once the vacant ones outnumber the others; so a search meets them in the order they came.
class GridBucket
{
public:
    using TypeMask = U64;
    static constexpr S32 TypeLimit = std::numeric_limits<TypeMask>::digits;
    static_assert(UnknownTypeNumber < TypeLimit);

    static constexpr TypeMask maskOf(U8 type) { return type < TypeLimit ? TypeMask{1} << type : 0; }

    /// Kinds that are not types: objects of a type that some searches never want in some state are filed under a
    /// kind of their own (`DatabaseObject::getGridKind`), which every search for their type finds too, and which a
    /// search that never wants them leaves out. A teleporter that no player built stops no shot, and meets nothing
    /// but ships, so the searches of shots and loose items pass over a level's thousands of them.
    static constexpr U8 UnbuiltTeleporterKind = UnknownTypeNumber + 1;
    static_assert(UnbuiltTeleporterKind < TypeLimit);
    /// The kinds apart that a mover or a shot of the type never meets, as `Teleporter::collide` decides.
    static TypeMask kindsApartUnmetBy(U8 moverType)
    {
        return isShipType(moverType) ? 0 : maskOf(UnbuiltTeleporterKind);
    }
    /// All that a mover or a shot of the type never meets: those kinds apart, and the types of `typesUnmetBy`.
    static TypeMask kindsUnmetBy(U8 moverType) { return kindsApartUnmetBy(moverType) | typesUnmetBy(moverType); }
    /// The kinds under which objects of the type may be filed: none for a number that is no type, such as a kind
    /// apart, which a script may name.
    static constexpr TypeMask kindsOf(U8 type)
    {
        if (type > UnknownTypeNumber)
            return 0;
        return type == TeleporterTypeNumber ? maskOf(type) | maskOf(UnbuiltTeleporterKind) : maskOf(type);
    }

    /// Takes the kind under which the object is filed. `slot` is the place of this bucket among the object's buckets,
    /// where the object keeps its entry's index; the other calls name the same slot.
    void add(DatabaseObject* object, const Rect& extent, U16 slot);
    void remove(const DatabaseObject* object, U16 slot);
    void setExtent(const DatabaseObject* object, U16 slot, const Rect& extent);
    /// Takes the object's new kind.
    void retype(const DatabaseObject* object, U16 slot);
    void clear();

    /// Entries, vacant ones included: what a search of the whole bucket passes over.
    S32 getEntryCount() const;

    /// The entries and list places that the databases' bookkeeping has stepped over or moved, so that a test or a
    /// benchmark can weigh it without a clock.
    static U64 getBookkeepingSteps() { return sBookkeepingSteps; }
    static void countBookkeepingSteps(U64 steps) { sBookkeepingSteps += steps; }
    /// The entries that searches have passed over, vacant ones included, likewise.
    static U64 getSearchedEntries() { return sSearchedEntries; }

    /// Calls `visit` with each object of the types in `types` whose extent overlaps `area`, newest first.
    template <typename Visit>
    void visitNewestFirst(TypeMask types, const Rect& area, Visit visit) const;

    /// Whether `holds` is true for one of those objects, asked newest first until it is.
    template <typename Predicate>
    bool anyOf(TypeMask types, const Rect& area, Predicate holds) const;

private:
    struct Entry
    {
        DatabaseObject* object;  ///< null for a vacant entry
        Rect extent;             ///< no number for a vacant entry, so that no area overlaps it
        U16 slot;
        U8 type;
    };

    struct Shelf
    {
        Vector<Entry> entries;
        S32 vacant = 0;
        TypeMask types = 0;  ///< those of the entries, and of some that have left since the entries last closed up

        template <typename Visit>
        void visitNewestFirst(TypeMask wantedTypes, const Rect& area, Visit visit) const;
        void dropTrailingVacancies();
        void closeUp(U32 shelfIndex);
        void noteTypes();
    };

    static constexpr S32 ShelfCount = 3;
    /// An object's entry index names its shelf in its top bits.
    static constexpr U32 ShelfShift = 30;
    static constexpr U32 IndexMask = (U32{1} << ShelfShift) - 1;

    static U32 shelfOf(U8 type);
    Entry& entryOf(const DatabaseObject* object, U16 slot);

    static inline U64 sBookkeepingSteps = 0;
    static inline U64 sSearchedEntries = 0;

    std::array<Shelf, ShelfCount> mShelves;
};

template <typename Visit>
void GridBucket::visitNewestFirst(TypeMask types, const Rect& area, Visit visit) const
{
    for (const Shelf& shelf : mShelves)
        shelf.visitNewestFirst(types, area, visit);
}

template <typename Visit>
void GridBucket::Shelf::visitNewestFirst(TypeMask wantedTypes, const Rect& area, Visit visit) const
{
    if ((wantedTypes & types) == 0)
        return;
    sSearchedEntries += entries.size();

    // Most entries fail, and in no foreseeable way, so every test is made, without branches: `Rect::intersects`
    // with the stored type's bit. The copy of the area stays in registers while `visit` writes to memory.
    const Rect wanted = area;
    for (const Entry* entry = entries.end(); entry != entries.begin();) {
        --entry;
        const Rect& extent = entry->extent;
        const bool isWanted = ((wantedTypes >> entry->type & 1) != 0) & (wanted.max.x > extent.min.x) &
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
