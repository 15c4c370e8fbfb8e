/*
 * Runs the mode on the server and reports it to the players. Taking a flag, dropping it and the
 * idle loop all work through the flag's one timer, so a change of carrier has to reset it to its
 * new purpose. Kills come in through onShipKilled, which sorts them by who carries a flag. Both
 * paths end in updateScore with an event that getEventScore prices, while sendMessage passes the
 * news to the clients, where the RPC body turns it into sound, text and inline help.
 */
#include "vorn/game/modes/rabbit_game_type.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/weapons/weapon_fire.h"

namespace Vorn {
namespace {

constexpr S32 RabbitWinningScore = 100;
constexpr U32 MinKillStreakForBadge = 7;

constexpr const char* FlagReturnKey = "Flag Return Time";
constexpr S32 MaxEditableReturnSeconds = 1000;
// The most whole seconds whose milliseconds still fit in a U32: 4294967 s become 4294967000 ms,
// while one more second would wrap around.
constexpr S32 MaxReturnSeconds = U32Max / 1000;

bool hurtsTeammates(const QbObject* damager)
{
    const WeaponType weapon = getWeaponType(damager);
    return weapon != WeaponNone && WeaponInfo::getWeaponInfo(weapon).canDamageTeammate;
}

/// Null for an object without an owner, or one whose owner has no ship.
Ship* getOwnersShip(const QbObject* object)
{
    return object && object->getOwner() ? object->getOwner()->getShip() : nullptr;
}

}  // namespace

QOR_IMPLEMENT_CLASS(RabbitGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

RabbitGameType::RabbitGameType() : FlagGameType(RabbitWinningScore) {}

HelpItem RabbitGameType::getGameStartInlineHelpItem() const
{
    return isTeamGame() ? HelpItem::TeamRabbitStart : HelpItem::RabbitStart;
}

bool RabbitGameType::processArguments(S32 argc, const char** argv, Game* game)
{
    // The count is tested before the base class reads anything, so a line of the wrong length
    // changes nothing. The base class gets all four words; the last two are read here only once it
    // has accepted them.
    if (argc != 4 || !FlagGameType::processArguments(argc, argv, game))
        return false;

    setFlagReturnSeconds(stringToInt(argv[2]));
    setPointEarnRate(stringToInt(argv[3]));
    return true;
}

std::string RabbitGameType::toLevelCode() const
{
    // Writes the two words in the order in which processArguments reads them and in the same
    // units; with the default settings they are "30 12".
    return FlagGameType::toLevelCode() + formatString(" %d %d", getFlagReturnSeconds(), getPointEarnRate());
}

void RabbitGameType::setFlagReturnSeconds(S32 seconds)
{
    mFlagReturnTime = static_cast<U32>(std::clamp(seconds, 0, MaxReturnSeconds)) * 1000;
}

Vector<GameParameter> RabbitGameType::getGameParameters() const
{
    const GameParameter returnTime{
        .key = FlagReturnKey,
        .prompt = "Flag Return Timer:",
        .value = getFlagReturnSeconds(),
        .min = 1,
        .max = MaxEditableReturnSeconds,
        .units = "secs",
        .help = "Time it takes for an uncaptured flag to return home",
    };

    Vector<GameParameter> parameters = FlagGameType::getGameParameters();
    parameters.insert(findGameParameter(parameters, "Game Time"), returnTime);
    // Looked up only now, since the insertion above may have moved the elements. The list must
    // contain "Win Score", because the new entry goes one place behind the position found.
    parameters.insert(findGameParameter(parameters, "Win Score") + 1,
                      mPointRate.toParameter("Rate player holding the flag accrues points"));
    return parameters;
}

bool RabbitGameType::saveGameParameter(const GameParameter& parameter)
{
    if (parameter.key == FlagReturnKey)
        setFlagReturnSeconds(parameter.value);
    else if (parameter.key == PointRate::ParameterKey)
        setPointEarnRate(parameter.value);
    else
        return FlagGameType::saveGameParameter(parameter);
    return true;
}

S32 RabbitGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32) const
{
    switch (event) {
    case ScoringEvent::KillSelf:
        // The first number is for the player, the second for the team: killing oneself costs the
        // player 5 and the team nothing.
        return pointsFor(group, -5, 0);
    case ScoringEvent::RabbitHoldsFlag:
        return 1;
    case ScoringEvent::RabbitKilled:
    case ScoringEvent::RabbitKills:
        return 5;
    default:
        return isCombatEvent(event) ? 0 : NotScored;
    }
}

bool RabbitGameType::shipHasFlag(const Ship* ship)
{
    return ship && ship->isCarryingItem(FlagTypeNumber);
}

void RabbitGameType::addFlag(FlagItem* flag)
{
    if (getGame()->isServer())
        flag->setScopeAlways();
}

void RabbitGameType::shipTouchFlag(Ship* ship, FlagItem* flag)
{
    if (!mayTake(*ship, *flag))
        return;

    sendMessage(CarrotGrabbed, *ship);
    // Ends the countdown to the return and starts the one to the first point, which therefore
    // comes a full interval after the grab: 5000 ms at 12 points a minute.
    flag->getTimer().resetTo(mPointRate.getIntervalMs());
    flag->mountToShip(ship);
    ++ship->getClientInfo()->getStatistics()->mFlagPickup;
}

void RabbitGameType::onFlagDropped(Ship& ship, FlagItem& flag)
{
    sendMessage(CarrotDropped, ship);
    // Overwrites what was left of the point interval, so holding a flag for 4 of 5 seconds earns
    // nothing.
    flag.getTimer().resetTo(mFlagReturnTime);
    flag.setActualVel(ship.getActualVel());
}

void RabbitGameType::idle(IdleCallPath path, U32 timeDelta)
{
    FlagGameType::idle(path, timeDelta);
    if (path != IdleCallPath::ServerMainLoop)
        return;

    for (FlagItem* flag : watchAll(getFlags())) {
        // The order matters: a missing flag is skipped before it is used, and the timer of a flag
        // at home is not advanced at all. Past this test the timer has just run out.
        if (!flag || flag->isAtHome() || !flag->getTimer().update(timeDelta))
            continue;

        if (Ship* carrier = flag->getMount()) {
            onFlagHeld(*carrier, *flag);
        } else {
            flag->sendHome();
            announce(SFXFlagReturn, "The carrot has been returned!");
        }
    }
}

void RabbitGameType::onFlagHeld(Ship& carrier, FlagItem& flag)
{
    flag.getTimer().resetTo(mPointRate.getIntervalMs());
    updateScore(&carrier, ScoringEvent::RabbitHoldsFlag);
}

bool RabbitGameType::objectCanDamageObject(QbObject* damager, QbObject* victim) const
{
    if (getGame()->getTeamCount() > 1)
        return FlagGameType::objectCanDamageObject(damager, victim);

    // With a single team, damage between two different ships needs a reason: one of them carries a
    // flag, or the weapon may hurt teammates. Damage to oneself passes, and so does damage where
    // either side has no owner with a ship.
    const Ship* attacker = getOwnersShip(damager);
    const Ship* target = getOwnersShip(victim);
    const bool isBetweenPlayers = attacker && target && attacker != target;
    return !isBetweenPlayers || shipHasFlag(attacker) || shipHasFlag(target) || hurtsTeammates(damager);
}

void RabbitGameType::onShipKilled(ClientInfo* killed, Ship* killedShip, QbObject* damager)
{
    if (isGameOver())
        return;
    FlagGameType::onShipKilled(killed, killedShip, damager);

    Ship* killer = getOwnersShip(damager);
    if (!killed || !killer || killer == killedShip || !killer->getClientInfo())
        return;

    // The victim must still have its flag mounted at this point for the kill to count as the
    // rabbit's death. If both carry one, the killer is treated as the rabbit, and only that event
    // is scored.
    if (shipHasFlag(killer))
        onRabbitKill(*killer);
    else if (shipHasFlag(killedShip))
        onRabbitKilled(*killer);
}

void RabbitGameType::onRabbitKill(Ship& rabbit)
{
    sendMessage(RabbitMadeKill, rabbit);
    if (rabbit.getClientInfo()->getKillStreak() >= MinKillStreakForBadge)
        awardBadge(*this, *rabbit.getClientInfo(), BadgeRagingRabidRabbit);
    updateScore(&rabbit, ScoringEvent::RabbitKills);
}

void RabbitGameType::onRabbitKilled(Ship& killer)
{
    sendMessage(RabbitWasKilled, killer);
    updateScore(&killer, ScoringEvent::RabbitKilled);
}

Color RabbitGameType::getTeamColorOfObject(const QbObject* object) const
{
    const U8 type = object->getObjectTypeNumber();
    if (type == FlagTypeNumber && object->getTeam() == TeamNeutral)
        return Colors::Orange50;
    if (!isShipType(type) || isTeamGame())
        return FlagGameType::getTeamColorOfObject(object);

    const GameClient* client = getGame()->asClient();
    const Ship* ownShip = client ? client->getLocalPlayerShip() : nullptr;
    const auto* ship = static_cast<const Ship*>(object);
    // Colours depend on the viewer: his own ship is green, and another ship turns red as soon as
    // it or his own carries a flag. Without a local ship, every ship is green.
    const bool isEnemy = ownShip && ship != ownShip && (shipHasFlag(ship) || shipHasFlag(ownShip));
    return isEnemy ? Colors::Red : Colors::Green;
}

void RabbitGameType::sendMessage(Message message, const Ship& ship)
{
    if (!isGameOver())
        s2cRabbitMessage(message, getPlayerName(ship));
}

QOR_IMPLEMENT_RPC(RabbitGameType, s2cRabbitMessage, (U32 message, StringTableEntry playerName), (message, playerName),
                  GuaranteedOrdered, RPCToGhost)
{
    GameClient& client = getGame()->client();
    const std::string name = playerName.getString();

    switch (message) {
    case CarrotGrabbed: {
        const bool isLocal = playerName == client.getLocalClientInfo()->getName();
        client.playSoundEffect(SFXFlagCapture);
        client.displayMessage(Colors::Red, "%s GRABBED the Carrot!", name.c_str());
        client.addInlineHelpItem(isLocal ? HelpItem::LocalPlayerGrabbedCarrot : HelpItem::OtherPlayerGrabbedCarrot);
        break;
    }
    case RabbitMadeKill:
        client.playSoundEffect(SFXShipHeal);
        client.displayMessage(Colors::Red, "%s is a rabid rabbit!", name.c_str());
        break;
    case RabbitWasKilled:
        client.playSoundEffect(SFXShipExplode);
        client.displayMessage(Colors::Red, "%s killed the rabbit!", name.c_str());
        break;
    case CarrotDropped:
        client.playSoundEffect(SFXFlagDrop);
        client.displayMessage(Colors::Green, "%s DROPPED the Carrot!", name.c_str());
        // Which of the two hints was shown is not recorded here, so both are removed.
        client.removeInlineHelpItem(HelpItem::LocalPlayerGrabbedCarrot, false);
        client.removeInlineHelpItem(HelpItem::OtherPlayerGrabbedCarrot, false);
        break;
    case CarrotReturned:
        client.playSoundEffect(SFXFlagReturn);
        client.displayMessage(Colors::Magenta, "The Carrot has been returned!");
        break;
    case TopRabbit:
        client.displayMessage(Colors::Yellow, "%s is the top rabbit!", name.c_str());
        break;
    case NoTopRabbit:
        client.displayMessage(Colors::Yellow, "No top rabbit - Carrot wins by default!");
        break;
    }
}

}  // namespace Vorn
