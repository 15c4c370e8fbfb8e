/*
 * Holds the catalogue of game types as one constant table and hands it out whole or row by row. A
 * row is found by using its id as the index, without a search, so the order of the table must
 * match the enum. A check at compile time enforces that, and the lookup itself only has to guard
 * the range.
 */
#include "vorn/core/catalog/game_type_info.h"

#include "qor/base/assert.h"

namespace Vorn {

namespace {

// A new game type needs its row at the place of its id, before NoGameType; otherwise the
// static_assert below stops the build.
constexpr GameTypeInfo GameTypes[] = {
    {GameTypeId::Quarkmatch, "Quarkmatch", "GameType", "Quarkmatch", false,
     "Simple combat game -- kill as many players as you can.  Also has a team variant where you can work together to "
     "rack up kills."},
    {GameTypeId::Nexus, "Nexus", "NexusGameType", "Nexus", false,
     "Kill other players and grab their flags.  Bring them to the Nexus when it is open to score.  Points grow "
     "geometricaly, so one big score is worth more than two smaller ones."},
    {GameTypeId::Rabbit, "Rabbit", "RabbitGameType", "Rabbit", false,
     "Grab the flag and hold on to it as long as you can.  Get the flag by killing the player who has it can getting "
     "it before other players do."},
    {GameTypeId::CTF, "Capture the Flag", "CTFGameType", "CTF", true,
     "Capture the enemy flag and touch it to your own flag to score.  You can also recapture a stolen flag by flying "
     "over it."},
    {GameTypeId::Core, "Core", "CoreGameType", "Core", true,
     "Win by killing all the enemy cores before they kill yours."},
    {GameTypeId::HTF, "Hold the Flag", "HTFGameType", "HTF", true,
     "Capture enemy flags and return them to your goals; the longer you hold them there, the more points you'll rack "
     "up."},
    {GameTypeId::Retrieve, "Retrieve", "RetrieveGameType", "Retrieve", true,
     "Capture enemy flags and return them to your capture zone.  When all your zones are full, your points are locked "
     "in."},
    {GameTypeId::Soccer, "Soccer", "SoccerGameType", "Soccer", true, "Push or shoot the ball into an enemy goal zone."},
    {GameTypeId::ZoneControl, "Zone Control", "ZoneControlGameType", "ZC", true,
     "Control zones by flying through them with the flag.  Capture all the zones to lock in your points."},
};

// Walks the rows with a running index and compares each id with its position.
constexpr bool isIndexedById()
{
    S32 index = 0;
    for (const GameTypeInfo& info : GameTypes)
        if (info.id != GameTypeId{index++})
            return false;
    // After nine rows the index is 9, the value of NoGameType. A row missing at the end would pass
    // the loop but fail here.
    return GameTypeId{index} == GameTypeId::NoGameType;
}
static_assert(isIndexedById());

}  // namespace

std::span<const GameTypeInfo> getGameTypeCatalog()
{
    return GameTypes;
}

const GameTypeInfo& getGameTypeInfo(GameTypeId id)
{
    // A negative id turns into a huge unsigned number, so the one comparison below catches both
    // ends of the range.
    const auto index = static_cast<std::size_t>(id);
    QOR_ASSERT(index < std::size(GameTypes), "Array index out of bounds!");
    return GameTypes[index];
}

}  // namespace Vorn
