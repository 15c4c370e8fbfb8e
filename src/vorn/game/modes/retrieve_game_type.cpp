/*
 * Prices and announces what happens to the flags, and ends a round of them. The base class's
 * delivery flow calls the hooks here: taking a flag from a zone charges the robbed team, and each
 * delivery tests whether the ship's team has now brought in all its flags, in which case they are
 * sent home for the next round.
 */
#include "vorn/game/modes/retrieve_game_type.h"

#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(RetrieveGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

S32 RetrieveGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32) const
{
    // Stealing a flag pays the thief 1 point and costs the robbed team 1; bringing it in pays the
    // player 2 and his team 1.
    switch (event) {
    case ScoringEvent::RemoveFlagFromEnemyZone:
        return pointsFor(group, 1, 0);
    case ScoringEvent::ReturnFlagToZone:
        return pointsFor(group, 2, 1);
    case ScoringEvent::LostFlag:
        return pointsFor(group, NotScored, -1);
    default:
        return getCombatScore(group, event);
    }
}

void RetrieveGameType::onFlagTaken(Ship& ship, FlagItem&, GoalZone* robbedZone)
{
    if (robbedZone) {
        announce(SFXFlagSnatch, "%e0 stole a flag from team %e1!",
                 {getPlayerName(ship), getGame()->getTeamName(robbedZone->getTeam())});
        // The zone's team is charged, not the thief's.
        updateScore(robbedZone->getTeam(), ScoringEvent::LostFlag);
    } else {
        announce(SFXFlagSnatch, hasSingleFlag() ? "%e0 of team %e1 took the flag!" : "%e0 of team %e1 took a flag!",
                 {getPlayerName(ship), getGame()->getTeamName(ship.getTeam())});
    }
}

void RetrieveGameType::onFlagDropped(Ship& ship, FlagItem&)
{
    announce(SFXFlagDrop, "%e0 dropped a flag!", {getPlayerName(ship)});
}

void RetrieveGameType::announceDelivery(const Ship& ship)
{
    announce(SFXFlagCapture, hasSingleFlag() ? "%e0 retrieved the flag!" : "%e0 retrieved a flag!",
             {getPlayerName(ship)});
}

void RetrieveGameType::onFlagDelivered(Ship& ship, FlagItem&)
{
    if (!hasRetrievedAll(ship.getTeam()))
        return;

    if (getFlags().size() > 1)
        announceTouchdown(ship, SFXFlagCapture, "Team %e0 retrieved all the flags!");
    sendFlagsHome(ship.getTeam());
}

bool RetrieveGameType::hasRetrievedAll(S32 team) const
{
    // Flags that do not belong to the team pass the test, so they cannot hold up the result.
    return std::ranges::all_of(
        getFlags(), [team](const FlagItem* flag) { return !belongsTo(*flag, team) || isDeliveredTo(*flag, team); });
}

void RetrieveGameType::sendFlagsHome(S32 team)
{
    for (FlagItem* flag : getFlags()) {
        if (!belongsTo(*flag, team))
            continue;

        // Cleared before the test below, so that a flag already at home loses its zone too.
        flag->setZone(nullptr);
        if (!flag->isAtHome())
            flag->sendHome();
    }
}

std::optional<Color> RetrieveGameType::getLooseFlagArrowColor(const FlagItem& flag, S32 team) const
{
    if (!belongsTo(flag, team))
        return std::nullopt;
    return getTeamColor(flag.getTeam());
}

}  // namespace Vorn
