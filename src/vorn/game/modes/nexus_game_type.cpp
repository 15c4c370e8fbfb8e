// How flags are gained, lost and handed in.

#include "vorn/game/modes/nexus_game_type.h"

#include "qor/crypto/random.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/modes/nexus_flag_item.h"
#include "vorn/game/modes/nexus_zone.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr S32 NexusWinningScore = 100;
constexpr F64 FirstFlagPoints = 10;  // the second flag of a return is worth twice that, and so on
constexpr U32 MinFlagsForBadge = 25;
constexpr U32 MinScoreForTextEffect = 100;

constexpr S32 MinFlagsForYardSale = 8;
constexpr U32 YardSaleWaypointMs = 5000;
constexpr F32 MaxScatterSpeed = 100;

// Null if what is mounted at the ship's flag index is not a NexusFlagItem, so callers must check
// before they use it.
NexusFlagItem* getBundle(const Ship& ship)
{
    return dynamic_cast<NexusFlagItem*>(ship.getMountedItem(ship.getFlagIndex()));
}

void emitTextAtShip(GameClient& client, const StringTableEntry& playerName, const std::string& text)
{
    // A client need not know the ship of the player named; the effect is then left out, as there
    // is no place to show it.
    if (const Ship* ship = client.findShip(playerName))
        client.getFxManager().emitTextEffect(text, Colors::Red80, ship->getRenderPos());
}

}  // namespace

QOR_IMPLEMENT_CLASS(NexusGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

NexusGameType::NexusGameType() : FlagGameType(NexusWinningScore) {}

NexusGameType::~NexusGameType() = default;

S32 NexusGameType::getEventScore(ScoringGroup, ScoringEvent event, S32 data) const
{
    if (event == ScoringEvent::ReturnFlagsToNexus)
        return saturatingCast<S32>(FirstFlagPoints * data * (data + 1.0) / 2);
    return isCombatEvent(event) ? 0 : NotScored;
}

void NexusGameType::addNexus(NexusZone* zone)
{
    // Called by each zone as it joins the game, on server and clients alike. The objective arrows
    // are drawn from this list.
    mNexusZones.push_back(zone);
}

bool NexusGameType::spawnShip(ClientInfo* clientInfo)
{
    if (!FlagGameType::spawnShip(clientInfo))
        return false;

    // A script that hears of the spawn can have put an end to the ship already.
    Ship* ship = clientInfo->getShip();
    if (!ship || ship->isDestroyed())
        return false;

    // The check keeps a ship from getting a second bundle. A new one starts with no flags, and
    // joins the game before it is mounted.
    if (!getBundle(*ship)) {
        auto* bundle = new NexusFlagItem(ship->getActualPos());
        bundle->addToGame(getGame(), getGame()->getGameObjDatabase());
        bundle->mountToShip(ship);
    }
    return true;
}

bool NexusGameType::isCarryingItems(const Ship* ship) const
{
    // The bundle is a mounted item itself, so the plain number of mounted items would make every
    // ship a carrier. With the flag items taken off, a ship with nothing but an empty bundle
    // compares 1 with 1 and carries nothing.
    return ship->carriedFlagCount() > 0 || ship->getMountedItemCount() > getCarriedFlags(*ship).size();
}

void NexusGameType::shipTouchFlag(Ship* ship, FlagItem* flag)
{
    NexusFlagItem* bundle = getBundle(*ship);
    if (!bundle)
        return;

    // The touched flag's count has to be read before the flag is deleted. Collisions are switched
    // off as well, so that the same flag cannot be added twice.
    bundle->changeFlagCount(bundle->getFlagCount() + flag->getFlagCount());
    flag->setCollideable(false);
    flag->deleteObject();

    // A ship that already sits in the open Nexus hands in what it picks up at once, so single
    // flags gathered there bring only 10 points each.
    if (mIsOpen)
        returnFlagsIfInNexus(*ship);
}

void NexusGameType::returnFlagsIfInNexus(Ship& ship)
{
    // The cast relies on NexusTypeNumber being set by the constructor of NexusZone.
    if (Zone* zone = ship.isInZone(NexusTypeNumber))
        returnFlagsToNexus(ship, static_cast<NexusZone&>(*zone));
}

void NexusGameType::returnFlagsToNexus(Ship& ship, NexusZone& zone)
{
    NexusFlagItem* bundle = getBundle(ship);
    if (!bundle)
        return;

    // A ship that brings nothing scores nothing, but scripts hear of it all the same; not while they hear of a return,
    // though, since one that opens the Nexus on a score would hear of its own opening without end.
    const U32 count = bundle->getFlagCount();
    if (count == 0 && mIsTellingOfAReturn)
        return;

    // The bundle is emptied first, because a script that hears of the points may open the Nexus anew.
    if (count > 0)
        bundle->changeFlagCount(0);
    {
        // Returns can nest: a script that hears of the score may open the Nexus, which leads
        // through openNexus back to here. Putting back the earlier value, and not plain false,
        // keeps the mark set until the outermost return is done.
        const auto telling = std::exchange(mIsTellingOfAReturn, true);
        updateScore(&ship, ScoringEvent::ReturnFlagsToNexus, static_cast<S32>(count));
        mIsTellingOfAReturn = telling;
    }

    // An empty-handed return ends here, after scripts have heard of it: no message, no glow, no
    // badge.
    const ClientInfo* player = ship.getClientInfo();
    if (!player || count == 0)
        return;

    // The points just given may have ended the game, and then the message is left out, though the
    // zone still glows. The points are worked out again for the text only; updateScore has already
    // counted them.
    if (!isGameOver()) {
        const S32 points = getEventScore(ScoringGroup::Team, ScoringEvent::ReturnFlagsToNexus, static_cast<S32>(count));
        s2cNexusMessage(FlagsReturned, player->getName(), count, static_cast<U32>(points));
    }
    zone.s2cFlagsReturned();

    // The badge is for flags won from other ships, so a level that supplies flags by itself does
    // not give it, however many are returned.
    const bool allFlagsWereWon = !levelHasFlags() && !levelHasFlagSpawns();
    if (count >= MinFlagsForBadge && allFlagsWereWon)
        awardBadge(*this, *player, BadgeTwentyFiveFlags);
}

void NexusGameType::onShipKilled(ClientInfo* killed, Ship* killedShip, QbObject* damager)
{
    if (isGameOver())
        return;
    FlagGameType::onShipKilled(killed, killedShip, damager);

    // Only the flags carried count, not the ship's own that falls with them: a ship with 7 may
    // scatter 8 and still make no yard sale. The bundle must not have been emptied yet, since
    // dropFlags sets its count to 0.
    if (killed && killedShip && killedShip->carriedFlagCount() >= MinFlagsForYardSale) {
        const Point pos = killedShip->getActualPos();
        s2cAddYardSaleWaypoint(pos.x, pos.y);
        s2cNexusMessage(YardSale, killed->getName(), 0, 0);
    }
}

void NexusGameType::onFlagDropped(Ship& ship, FlagItem& flag)
{
    // A count of 0 is announced by neither branch, so an empty bundle is dropped in silence.
    const U32 count = flag.getFlagCount();
    if (count == 1)
        announce(SFXFlagDrop, "%e0 dropped a flag!", {getPlayerName(ship)});
    else if (count > 1)
        announce(SFXFlagDrop, "%e0 dropped %e1 flags!", {getPlayerName(ship), intToString(count)});
}

QbObject* NexusGameType::releaseFlag(const Point& pos, const Point& vel, S32 count)
{
    // The speed may be negative, which throws the flag the opposite way: a random 0.75 gives 50
    // and 0.25 gives -50. The ship's velocity is added afterwards, so flags from a fast ship
    // spread around its path.
    const F32 direction = Float2Pi * Qor::Random::readF();
    const F32 speed = (2 * Qor::Random::readF() - 1) * MaxScatterSpeed;
    Point scatter;
    scatter.setPolar(speed, direction);

    auto* flag = new NexusFlagItem(pos, scatter + vel, static_cast<U32>(count), true);
    flag->addToGame(getGame(), getGame()->getGameObjDatabase());
    return flag;
}

QOR_IMPLEMENT_RPC(NexusGameType, s2cAddYardSaleWaypoint, (F32 x, F32 y), (x, y), GuaranteedOrdered, RPCToGhost)
{
    // Runs on the client, where idleClientCycle counts the timer down and removes the waypoint
    // after five seconds.
    mYardSaleWaypoints.push_back({Timer(YardSaleWaypointMs), Point(x, y)});
}

QOR_IMPLEMENT_RPC(NexusGameType, s2cNexusMessage, (U32 message, StringTableEntry playerName, U32 flagCount, U32 score),
                  (message, playerName, flagCount, score), GuaranteedOrdered, RPCToGhost)
{
    GameClient& client = getGame()->client();
    const std::string name = playerName.getString();

    // A number without a case shows nothing. The name is passed as an argument and not as part of
    // the format, so a percent sign in it does no harm.
    switch (message) {
    case FlagsReturned:
        client.displayMessage(Colors::PaleGreen, "%s returned %d flag%s to the Nexus for %d points!", name.c_str(),
                              flagCount, flagCount > 1 ? "s" : "", score);
        client.playSoundEffect(SFXFlagCapture);
        // Reached with 4 flags, which are worth exactly 100 points; 3 flags make 60 and get the
        // message and sound only.
        if (score >= MinScoreForTextEffect)
            emitTextAtShip(client, playerName, intToString(score) + " POINTS!");
        break;
    case YardSale:
        client.displayMessage(Colors::PaleGreen, "%s is having a YARD SALE!", name.c_str());
        client.playSoundEffect(SFXFlagSnatch);
        emitTextAtShip(client, playerName, "YARD SALE!");
        break;
    case PlayerWon:
        client.displayMessage(Colors::PaleGreen, "Player %s wins the game!", name.c_str());
        client.playSoundEffect(SFXFlagCapture);
        break;
    case GameTied:
        client.displayMessage(Colors::PaleGreen, "The game ended in a tie.");
        client.playSoundEffect(SFXFlagDrop);
        break;
    }
}

}  // namespace Vorn
