#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <optional>
#include <string>

namespace Vorn {

class GridDatabase;

/// How many objects of each costly kind a game holds in play at most, whoever makes them: a level's spawns on their
/// timers, the guns of ships and turrets, an asteroid that a shot breaks, and scripts. Each of these objects moves or
/// looks about in every tick, so their number, not their memory alone, is what a server's tick pays for.
///
/// Nothing that is already in play is taken out: a spawn whose kind is full waits until there is room, a gun holds
/// its fire, an asteroid that is shot shrinks without breaking in two, and a script's call is refused with an error
/// that it can catch. The objects of a level's own lines all come into play, bounded by `Game::MaxLevelObjects`;
/// they count towards the bounds, and so wait for nothing. The flags that a lost ship carried are already in play
/// and are always released, in one item when the game has no room for more, but the flag that it brings of its own
/// waits for room as a spawn does, since every ship comes back with a new bundle. The counts are those of the game's
/// object database, so an object counts from when it enters the game until it leaves it or is deleted.
class PlayBounds
{
public:
    enum class Kind : U8
    {
        Asteroids,
        Flags,
        Shots,
    };
    static constexpr std::size_t KindCount = 3;

    static constexpr U32 AsteroidLimit = 4000;
    static constexpr U32 FlagLimit = 2000;
    /// Of every weapon: bullets, bursts, seekers, mines and spy bugs.
    static constexpr U32 ShotLimit = 8000;

    /// The kind that an object of that type counts as, if any.
    static std::optional<Kind> kindOf(U8 typeNumber);

    /// Whether `count` more objects of that type fit into the game of that database.
    bool hasRoom(const GridDatabase& database, U8 typeNumber, U32 count = 1) const;
    /// How many more objects of that type fit: `U32Max` for a type that is not bounded, 0 past the bound.
    U32 findRoom(const GridDatabase& database, U8 typeNumber) const;
    /// Empty when one more object of that type fits; else why not, in words for a script.
    std::string findRefusal(const GridDatabase& database, U8 typeNumber) const;

    U32 getLimit(Kind kind) const { return mLimits[static_cast<std::size_t>(kind)]; }
    /// For tests, which cannot make thousands of objects at every turn.
    void setLimit(Kind kind, U32 limit) { mLimits[static_cast<std::size_t>(kind)] = limit; }

private:
    static U32 countInPlay(const GridDatabase& database, Kind kind);

    std::array<U32, KindCount> mLimits{AsteroidLimit, FlagLimit, ShotLimit};
};

}  // namespace Vorn
