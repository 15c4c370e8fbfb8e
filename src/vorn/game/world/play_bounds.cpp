/*
 * Decides whether a game may take in more objects of the bounded kinds. Each question maps a type
 * number to its kind, sums the database's current counts over that kind's types, and compares the
 * sum with the kind's limit. No tally is kept here, so the answers follow the database, and types
 * without a kind are never refused.
 */
#include "vorn/game/world/play_bounds.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/object_types.h"
#include "vorn/game/world/grid_database.h"

namespace Vorn {
namespace {

struct KindInfo
{
    PlayBounds::Kind kind;
    const char* plural;
    std::initializer_list<U8> types;
};

// Indexed by the enum's value, so the rows must stay in the order of Kind; the assertion below
// checks only their number.
const KindInfo Kinds[] = {
    {PlayBounds::Kind::Asteroids, "asteroids", {AsteroidTypeNumber}},
    {PlayBounds::Kind::Flags, "flags", {FlagTypeNumber}},
    {PlayBounds::Kind::Shots,
     "shots",
     {BulletTypeNumber, BurstTypeNumber, MineTypeNumber, SpyBugTypeNumber, SeekerTypeNumber}},
};
static_assert(std::size(Kinds) == PlayBounds::KindCount);

const KindInfo& infoOf(PlayBounds::Kind kind)
{
    return Kinds[static_cast<std::size_t>(kind)];
}

}  // namespace

std::optional<PlayBounds::Kind> PlayBounds::kindOf(U8 typeNumber)
{
    for (const KindInfo& info : Kinds)
        if (std::ranges::find(info.types, typeNumber) != info.types.end())
            return info.kind;
    return std::nullopt;
}

U32 PlayBounds::countInPlay(const GridDatabase& database, Kind kind)
{
    U32 count = 0;
    // A negative count is raised to 0 first, since the cast would turn -1 into 4294967295.
    for (const U8 type : infoOf(kind).types)
        count += static_cast<U32>(std::max(database.countOfType(type), 0));
    return count;
}

bool PlayBounds::hasRoom(const GridDatabase& database, U8 typeNumber, U32 count) const
{
    const std::optional<Kind> kind = kindOf(typeNumber);
    return !kind || countInPlay(database, *kind) + count <= getLimit(*kind);
}

U32 PlayBounds::findRoom(const GridDatabase& database, U8 typeNumber) const
{
    const std::optional<Kind> kind = kindOf(typeNumber);
    if (!kind)
        return U32Max;
    const U32 inPlay = countInPlay(database, *kind);
    // Compared before subtracting, because the unsigned difference would wrap past the bound: 4001
    // asteroids against 4000 give 0.
    return inPlay < getLimit(*kind) ? getLimit(*kind) - inPlay : 0;
}

std::string PlayBounds::findRefusal(const GridDatabase& database, U8 typeNumber) const
{
    if (hasRoom(database, typeNumber))
        return {};
    // An unbounded type has returned above, as hasRoom accepts it, so there is a kind to read
    // here.
    const Kind kind = *kindOf(typeNumber);
    return formatString("The game already holds as many %s in play as it may (%u)", infoOf(kind).plural,
                        getLimit(kind));
}

}  // namespace Vorn
