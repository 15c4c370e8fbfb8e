/*
 * Provides what the flag modes share: finding flags, deciding who may take one, telling players
 * about them and pointing arrows at them. `FlagGameType` filters dropped items down to real flag
 * drops and passes those to the derived mode. `TeamFlagGameType` adds goal zones, touchdown
 * messages and the choice of flags that each client is kept informed of.
 */
#include "vorn/game/modes/flag_game_type.h"

#include "vorn/game/items/flag_item.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/message_color.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {

void FlagGameType::itemDropped(Ship* ship, MountableItem* item, DismountMode dismountMode)
{
    GameType::itemDropped(ship, item, dismountMode);

    const bool isFlag = item->getObjectTypeNumber() == FlagTypeNumber;
    // The hook takes references and may ask for the player's name, so a missing ship or player
    // ends here. The type number has to be checked before the cast, because any mountable item can
    // arrive.
    if (isFlag && dismountMode != DismountMode::Silent && ship && ship->getClientInfo())
        onFlagDropped(*ship, static_cast<FlagItem&>(*item));
}

Vector<FlagItem*> FlagGameType::getFlags() const
{
    // The database is queried on each call, so callers get a list of their own that does not
    // follow later changes.
    return getGame()->getGameObjDatabase()->query<FlagItem>(FlagTypeNumber);
}

void FlagGameType::recordFlagHolder(S32 team, bool hasFlag)
{
    getGame()->setTeamHasFlag(team, hasFlag);
    updateWhichTeamsHaveFlags();
}

void FlagGameType::announce(SoundId sound, const char* format, const Vector<StringTableEntry>& arguments)
{
    broadcastMessage(MessagePaleGreen, sound, format, arguments);
}

bool FlagGameType::mayTake(const Ship& ship, const FlagItem& flag)
{
    // A ship of team 0 may take flags of team 0 and neutral ones, but not those of team 1.
    // `CTFGameType` does not use this rule, as its players take the flags of other teams.
    return ship.getClientInfo() && !ship.isCarryingItem(FlagTypeNumber) && belongsTo(flag, ship.getTeam());
}

bool FlagGameType::belongsTo(const FlagItem& flag, S32 team)
{
    return flag.getTeam() == team || flag.getTeam() == TeamNeutral;
}

Vector<FlagItem*> FlagGameType::getCarriedFlags(const Ship& ship)
{
    Vector<FlagItem*> flags;
    // A mounted item can be null, so each one is tested before its type is read.
    for (S32 i = 0; i < ship.getMountedItemCount(); ++i)
        if (MountableItem* item = ship.getMountedItem(i); item && item->getObjectTypeNumber() == FlagTypeNumber)
            flags.push_back(static_cast<FlagItem*>(item));
    return flags;
}

const StringTableEntry& FlagGameType::getPlayerName(const Ship& ship)
{
    // The client info is not checked here. Callers must have ruled out a ship without a player.
    return ship.getClientInfo()->getName();
}

void TeamFlagGameType::addFlag(FlagItem* flag)
{
    if (getGame()->isServer())
        addItemOfInterest(flag);
}

void TeamFlagGameType::scopeObjectsForClient(QbObject* controlObject, ClientInfo* clientInfo)
{
    FlagGameType::scopeObjectsForClient(controlObject, clientInfo);

    GameConnection& connection = *clientInfo->getConnection();
    for (FlagItem* flag : getFlags()) {
        Ship* carrier = flag->getMount();
        // Flags at home or in a zone are in scope for everyone. A carried flag is added for the
        // carrier's team only, together with the ship, so rivals do not learn from here where it
        // is. A flag dropped in the open gets nothing beyond what the base class does.
        if (flag->isAtHome() || flag->getZone()) {
            connection.objectInScope(flag);
        } else if (carrier && carrier->getTeam() == controlObject->getTeam()) {
            connection.objectInScope(carrier);
            connection.objectInScope(flag);
        }
    }
}

Vector<GoalZone*> TeamFlagGameType::getGoalZones() const
{
    return getGame()->getGameObjDatabase()->query<GoalZone>(GoalZoneTypeNumber);
}

void TeamFlagGameType::announceTouchdown(const Ship& ship, SoundId sound, const char* format)
{
    const Vector<StringTableEntry> arguments{getGame()->getTeamName(ship.getTeam())};
    // Players without a connection are skipped. After the end of the game the message is still
    // sent, without a sound, so that clients learn the team and place of the final touchdown.
    for (const ClientInfo* player : getGame()->getClientInfos())
        if (GameConnection* connection = player->getConnection())
            connection->s2cTouchdownScored(isGameOver() ? NoSound : sound, ship.getTeam(), isGameOver() ? "" : format,
                                           arguments, ship.getPos());
}

void TeamFlagGameType::renderFlagArrow(const FlagItem& flag, S32 canvasWidth, S32 canvasHeight) const
{
    if (!flag.isMounted())
        renderObjectiveArrow(&flag, canvasWidth, canvasHeight);
    else if (flag.getMount())
        renderObjectiveArrow(flag.getMount(), canvasWidth, canvasHeight);
}

}  // namespace Vorn
