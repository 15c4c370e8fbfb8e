/*
 * Lets ships take items on contact and brings the items back after a time. On the server, collide
 * offers the item through giveTo, which each kind overrides; if the ship accepts, hide starts the
 * timer, and idle calls show when it runs out. Clients decide nothing and follow the two flags
 * that packUpdate writes. A ship that is already full is refused, which leaves the item for
 * others.
 */
#include "vorn/game/items/pickup_item.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn {
namespace {

constexpr F32 RepairAmount = 0.5f;
constexpr S32 EnergyAmount = ShipEnergyCapacity / 2;

constexpr S32 RepairDockRadius = 11;
constexpr F32 RepairEditorMargin = 5;

}  // namespace

PickupItem::PickupItem(S32 regenSeconds) : Item(PickupItemRadius), mRegenSeconds(regenSeconds) {}

void PickupItem::show()
{
    mVisible = true;
    setMaskBits(VisibilityMask);
}

// The product is taken as a double and then limited to what a U32 holds: 5,000,000 seconds would
// be 5,000,000,000 ms, which is too many. Hiding an item that is already hidden starts its time
// again. The wake comes last, when isAtRest can see the new state.
void PickupItem::hide()
{
    mRegenTimer.resetTo(saturatingCast<U32>(mRegenSeconds * 1000.0));
    mVisible = false;
    setMaskBits(VisibilityMask);
    wake();
}

void PickupItem::idle(IdleCallPath path)
{
    if (path != IdleCallPath::ServerMainLoop || mVisible || !mRegenTimer.update(mCurrentMove.time))
        return;

    show();

    // A ship that waits on the spot makes no contact by itself.
    for (const ClientInfo* player : getGame()->getClientInfos()) {
        // The first ship that accepts hides the item, so for later players in the list collide
        // does nothing.
        Ship* ship = player->getShip();
        if (ship && !ship->isDestroyed() && ship->circleIntersectsObject(getPos(), getRadius()))
            collide(ship);
    }
}

bool PickupItem::collide(QbObject* other)
{
    Ship* ship = asShip(other);
    // The order matters: giveTo changes the ship, so it is asked only after the item is known to
    // be visible and on the server.
    if (ship && mVisible && !isGhost() && giveTo(ship)) {
        hide();
        // Set here and not in hide, so that an item hidden by a script makes no pickup sound.
        setMaskBits(PickedUpMask);
    }
    // The item never blocks anything, whether or not it was taken.
    return false;
}

bool PickupItem::giveTo(Ship*)
{
    return false;
}

bool PickupItem::processArguments(S32 argc, const char** argv, Game* game)
{
    if (!Item::processArguments(argc, argv, game))
        return false;
    // The third argument, after the two that come before it, is the time in seconds. With any
    // other count the item keeps the time it has.
    if (argc == 3)
        setRegenTime(stringToInt(argv[2]));
    return true;
}

std::string PickupItem::toLevelCode() const
{
    return Item::toLevelCode() + " " + intToString(mRegenSeconds);
}

U32 PickupItem::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = Item::packUpdate(connection, updateMask, stream);
    // unpackUpdate has to read these two flags in the same order, after the base class's data.
    stream->writeFlag(mVisible);

    // A first update has every bit set, whether or not the item was just taken.
    stream->writeFlag((updateMask & PickedUpMask) && updateMask != U32Max);
    return leftOver;
}

void PickupItem::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    Item::unpackUpdate(connection, stream);
    mVisible = stream->readFlag();
    if (stream->readFlag())
        playPickupSound();
}

void PickupItem::playPickupSound()
{
    if (GameClient* client = getClientGame())
        client->playSoundEffectAtPos(SFXShipHeal, getPos());
}

void PickupItem::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("Regen");
    values.push_back(describeSeconds(mRegenSeconds, "None"));
}

QOR_IMPLEMENT_CLASS(RepairItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

RepairItem::RepairItem() : PickupItem(DefaultRegenSeconds)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(RepairItemTypeNumber);
}

RepairItem* RepairItem::clone() const
{
    return new RepairItem(*this);
}

bool RepairItem::giveTo(Ship* ship)
{
    if (ship->getHealth() >= 1)
        return false;

    DamageInfo repair;
    // Healing is damage with a negative amount. Health counts from 0 to 1, so this is half of it.
    repair.damageAmount = -RepairAmount;
    repair.damagingObject = this;
    ship->damageObject(&repair);
    return true;
}

void RepairItem::renderItem(const Point& pos)
{
    if (isVisible())
        renderRepairItem(pos);
}

void RepairItem::renderDock()
{
    renderRepairItem(getPos(), true);
}

S32 RepairItem::getDockRadius() const
{
    return RepairDockRadius;
}

F32 RepairItem::getEditorRadius(F32 currentScale) const
{
    return getRadius() * currentScale + RepairEditorMargin;
}

QOR_IMPLEMENT_CLASS(EnergyItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

EnergyItem::EnergyItem() : PickupItem(DefaultRegenSeconds)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(EnergyItemTypeNumber);
}

EnergyItem* EnergyItem::clone() const
{
    return new EnergyItem(*this);
}

bool EnergyItem::giveTo(Ship* ship)
{
    if (ship->getEnergy() >= ShipEnergyCapacity)
        return false;

    ship->creditEnergy(EnergyAmount);

    // The player's client predicts his energy, and cannot foresee this.
    if (auto* connection = dynamic_cast<GameConnection*>(ship->getControllingConnection());
        connection && !ship->isRobot())
        connection->s2cCreditEnergy(EnergyAmount);
    return true;
}

void EnergyItem::renderItem(const Point& pos)
{
    if (isVisible())
        renderEnergyItem(pos);
}

}  // namespace Vorn
