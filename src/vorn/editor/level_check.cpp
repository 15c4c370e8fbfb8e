/*
 * Checks a level against its game type and collects messages for the user. Objects that do not
 * suit the mode give warnings, and required objects that are missing give errors. The checks do
 * not depend on each other, so one level can yield several messages. Teams count from 0 in the
 * code but from 1 in the messages.
 */
#include "vorn/editor/level_check.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {
namespace {

bool hasObjectOfTeam(const GridDatabase& level, U8 typeNumber, S32 team)
{
    return std::ranges::any_of(level.query(typeNumber), [team](QbObject* object) { return object->getTeam() == team; });
}

bool hasObjectOfRealTeam(const GridDatabase& level, U8 typeNumber)
{
    // The game's teams are numbered from 0, so a negative number stands for none of them.
    return std::ranges::any_of(level.query(typeNumber), [](QbObject* object) { return object->getTeam() >= 0; });
}

/// Adds an error that names the teams without such an object, if there are any.
void requireForEachTeam(const Game& game, const GridDatabase& level, U8 typeNumber, const std::string& complaint,
                        LevelProblems& problems)
{
    // All teams share one message: if teams 0 and 2 lack the object, it ends in "teams 1, 3".
    Vector<std::string> numbers;
    for (S32 team = 0; team < game.getTeamCount(); ++team)
        if (!hasObjectOfTeam(level, typeNumber, team))
            numbers.push_back(intToString(team + 1));

    if (!numbers.empty())
        problems.errors.push_back(complaint + (numbers.size() == 1 ? "team " : "teams ") + joinStrings(numbers, ", "));
}

}  // namespace

LevelProblems findLevelProblems(const Game& game, const GridDatabase& level)
{
    LevelProblems problems;
    const GameType* rules = game.getGameType();
    // Without a game type there is nothing to check against, and the result is empty, just as for
    // a level without problems.
    if (!rules)
        return problems;

    const GameTypeId mode = rules->getGameTypeId();
    const bool hasNexus = level.hasObjectOfType(NexusTypeNumber);

    if (level.hasObjectOfType(SoccerBallItemTypeNumber) && mode != GameTypeId::Soccer)
        problems.warnings.push_back("WARNING: Soccer ball can only be used in soccer game.");
    if (hasNexus && mode != GameTypeId::Nexus)
        problems.warnings.push_back("WARNING: Nexus object can only be used in Nexus game.");
    if (level.hasObjectOfType(FlagTypeNumber) && !rules->isFlagGame())
        problems.warnings.push_back("WARNING: This game type does not use flags.");
    // Only spawns and flags of real teams count: a neutral flag does not satisfy a team's spawn,
    // and a neutral spawn asks for no flag.
    if (hasObjectOfRealTeam(level, FlagSpawnTypeNumber) && !hasObjectOfRealTeam(level, FlagTypeNumber))
        problems.warnings.push_back("WARNING: Found team flag spawns but no team flags.");

    if (!hasNexus && mode == GameTypeId::Nexus)
        problems.errors.push_back("ERROR: Nexus game must have a Nexus.");
    // A level generator may well make the spawn points.
    if (rules->getScriptName().empty() && !hasObjectOfTeam(level, ShipSpawnTypeNumber, TeamNeutral))
        requireForEachTeam(game, level, ShipSpawnTypeNumber, "ERROR: Need spawn point for ", problems);
    // Stricter than for spawn points: neither a script nor a neutral core excuses a team from
    // having its own.
    if (mode == GameTypeId::Core)
        requireForEachTeam(game, level, CoreTypeNumber, "ERROR: Need Core for ", problems);

    return problems;
}

}  // namespace Vorn
