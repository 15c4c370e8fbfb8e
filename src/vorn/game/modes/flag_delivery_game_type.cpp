/*
 * Moves flags between ships and goal zones, and leaves messages and mode-specific reactions to the
 * hooks of the derived class. The state that ties it together is the zone stored in each flag: a
 * delivery sets it, a pickup clears it, and the checks and arrows here read it. Both touch
 * handlers change the flag before they score, as points may end the game.
 */
#include "vorn/game/modes/flag_delivery_game_type.h"

#include "vorn/game/items/flag_item.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {

bool FlagDeliveryGameType::isDeliveredTo(const FlagItem& flag, S32 team)
{
    return flag.getZone() && flag.getZone()->getTeam() == team;
}

/// Unlike `GoalZone::hasFlag`, this works on a client too.
bool FlagDeliveryGameType::holdsFlag(const GoalZone& zone) const
{
    // What counts is the zone recorded in the flag, not where the flag lies. A flag dropped on top
    // of a zone does not fill it.
    return std::ranges::any_of(getFlags(), [&](const FlagItem* flag) { return flag->getZone() == &zone; });
}

void FlagDeliveryGameType::shipTouchFlag(Ship* ship, FlagItem* flag)
{
    // `mayTake` also ensures that the ship has a player, which the lines below rely on. The second
    // check keeps a team from pulling its delivered flags out of its own zones.
    if (!mayTake(*ship, *flag) || isDeliveredTo(*flag, ship->getTeam()))
        return;

    // Read before the zone is cleared below, since both the statistics and the hook need to know
    // where the flag came from.
    GoalZone* robbedZone = flag->getZone();
    Statistics& statistics = *ship->getClientInfo()->getStatistics();
    ++statistics.mFlagPickup;
    if (robbedZone)
        ++statistics.mFlagReturn;

    flag->mountToShip(ship);
    flag->setZone(nullptr);
    onFlagTaken(*ship, *flag, robbedZone);

    // Despite its name, this is scored for a flag from the open too.
    updateScore(ship, ScoringEvent::RemoveFlagFromEnemyZone);
}

void FlagDeliveryGameType::shipTouchZone(Ship* ship, GoalZone* zone)
{
    // A zone that is already full refuses the delivery, and the player keeps his flag.
    if (zone->getTeam() != ship->getTeam() || !ship->getClientInfo() || !ship->isCarryingItem(FlagTypeNumber) ||
        holdsFlag(*zone))
        return;

    announceDelivery(*ship);

    // The list cannot be empty, because the check above found a carried flag.
    FlagItem& flag = *getCarriedFlags(*ship).front();
    flag.dismount(DismountMode::Silent);
    // From here on `holdsFlag` is true for this zone, so a second carrier is turned away.
    flag.setZone(zone);
    flag.setPos(zone->getExtent().getCenter());

    ++ship->getClientInfo()->getStatistics()->mFlagScore;
    updateScore(ship, ScoringEvent::ReturnFlagToZone);
    // The game may already be over when this hook runs, as the points came first.
    onFlagDelivered(*ship, flag);
}

void FlagDeliveryGameType::renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const
{
    TeamFlagGameType::renderInterfaceOverlay(canvasWidth, canvasHeight);
    const Ship* ship = getGame()->client().getLocalPlayerShip();
    if (!ship)
        return;

    const bool isCarrier = ship->isCarryingItem(FlagTypeNumber);
    if (isCarrier)
        for (const GoalZone* zone : getGoalZones())
            if (zone->getTeam() == ship->getTeam() && !holdsFlag(*zone))
                renderObjectiveArrow(zone, canvasWidth, canvasHeight);

    // Flags on other ships are always pointed at. Lying flags are shown only to a player with free
    // hands, since a carrier could not take a second one.
    for (const FlagItem* flag : getFlags()) {
        if (flag->isMounted() && flag->getMount() != ship)
            renderFlagArrow(*flag, canvasWidth, canvasHeight);
        else if (!flag->isMounted() && !isCarrier)
            renderArrowToLyingFlag(*flag, ship->getTeam(), canvasWidth, canvasHeight);
    }
}

void FlagDeliveryGameType::renderArrowToLyingFlag(const FlagItem& flag, S32 team, S32 canvasWidth,
                                                  S32 canvasHeight) const
{
    if (isDeliveredTo(flag, team))
        return;

    // A flag in a rival's zone takes that zone's colour. For one in the open the mode decides, and
    // may decide on no arrow.
    const std::optional<Color> color = flag.getZone() ? flag.getZone()->getColor() : getLooseFlagArrowColor(flag, team);
    if (color)
        renderObjectiveArrow(&flag, *color, canvasWidth, canvasHeight);
}

}  // namespace Vorn
