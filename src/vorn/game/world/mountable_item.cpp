/*
 * Lets a ship carry an item, and keeps the two ends of that link and the clients' view of it in
 * step. The server mounts and dismounts, which sets mask bits; `packUpdate` sends the result and
 * `unpackUpdate` repeats the same calls on the ghost. While carried, the item answers position and
 * velocity queries from its ship and skips its own movement. `mIsMounted` and `mMount` are
 * separate, because a ghost may know that it is carried without knowing by whom.
 */
#include "vorn/game/world/mountable_item.h"

#include "qor/ghost/ghost_connection.h"
#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {
namespace {

constexpr U32 PickupDelayMs = 500;

}  // namespace

MountableItem::MountableItem(const Point& pos, bool collideable, F32 radius, F32 mass)
    : MoveItem(pos, collideable, radius, mass)
{
    mDismountTimer.setPeriod(PickupDelayMs);
}

MountableItem::~MountableItem()
{
    // The ship must let go of the item before its memory is gone.
    if (mMount)
        mMount->detachCarriedItem(this);
}

void MountableItem::mountToShip(Ship* ship)
{
    QOR_ASSERT(isGhost() || isInDatabase(), "Error, mount item not in database.");
    QOR_ASSERT(isGhost() || getGame(), "NULL game!");

    if (!ship || ship == mMount)
        return;
    // Leaves the former ship first, so that two ships don't list the same item.
    if (mMount)
        dismount(DismountMode::Normal);

    mMount = ship;
    ship->attachCarriedItem(this);
    mIsMounted = true;
    setMaskBits(MountMask);

    if (!isGhost())
        getGame()->onFlagMounted(ship->getTeam());
    else if (GameClient* client = getClientGame())
        client->addInlineHelpItem(HelpItem::TryDroppingItem);
}

void MountableItem::dismount(DismountMode dismountMode)
{
    Ship* ship = mMount;
    if (ship)
        ship->detachCarriedItem(this);

    // A client learns where the item is, and whether it is mounted, from the update that caused this.
    if (!isGhost()) {
        mIsMounted = false;
        // The item's own position does not follow the ship while it is carried, so it is brought
        // up to date here, before the mount is forgotten.
        if (ship)
            setPos(ship->getActualPos());
    }
    mMount = nullptr;
    // The warp bit makes clients place the item at once instead of sliding it from its old
    // position.
    setMaskBits(PositionMask | WarpPositionMask | MountMask);

    Game* game = getGame();
    if (!game)
        return;

    // The ship has already detached the item, so a count of 0 means that this was the last one it
    // carried.
    if (game->isServer())
        game->itemDropped(ship, this, dismountMode);
    else if (ship && ship->getMountedItemCount() == 0)
        game->client().removeInlineHelpItem(HelpItem::TryDroppingItem, false);

    if (dismountMode != DismountMode::SpawnDelayed)
        mDismountTimer.reset();
}

Point MountableItem::getActualPos() const
{
    return getCarrier() ? getCarrier()->getActualPos() : MoveItem::getActualPos();
}

Point MountableItem::getRenderPos() const
{
    return getCarrier() ? getCarrier()->getRenderPos() : MoveItem::getRenderPos();
}

Point MountableItem::getActualVel() const
{
    return getCarrier() ? getCarrier()->getActualVel() : MoveItem::getActualVel();
}

Point MountableItem::getRenderVel() const
{
    return getCarrier() ? getCarrier()->getRenderVel() : MoveItem::getRenderVel();
}

void MountableItem::idle(IdleCallPath path)
{
    // A mounted ghost without a known ship has nothing to follow, and `mMount` is read below.
    if (!isInDatabase() || (mIsMounted && !mMount))
        return;

    if (mIsMounted) {
        QOR_ASSERT(isGhost() || !mMount->isDestroyed(),
                   "When mount explodes, it must unmount any items it is carrying!");
        // Movement is skipped, so the extent is copied to keep the item where its ship is in the
        // database.
        setExtent(mMount->getExtent());
    } else {
        MoveItem::idle(path);
    }
    mDismountTimer.update(mCurrentMove.time);
}

bool MountableItem::collide(QbObject* other)
{
    return !mIsMounted && MoveItem::collide(other);
}

void MountableItem::render()
{
    if (!mIsMounted)
        MoveItem::render();
}

U32 MountableItem::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = MoveItem::packUpdate(connection, updateMask, stream);
    // The flags read 1, 0 for a dropped item, 1, 1, 0 for a carrier that the client doesn't know,
    // and 1, 1, 1 and the index for one that it does.
    if (!stream->writeFlag(updateMask & MountMask) || !stream->writeFlag(mIsMounted))
        return leftOver;

    // The client may not know the ship yet. Then the mount is sent again.
    const S32 shipIndex = connection->getGhostIndex(mMount);
    if (!stream->writeFlag(shipIndex >= 0))
        return leftOver | MountMask;

    stream->writeInt(shipIndex, GhostConnection::GhostIndexBits);
    return leftOver;
}

void MountableItem::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    MoveItem::unpackUpdate(connection, stream);
    if (!stream->readFlag())
        return;

    const bool mounted = stream->readFlag();
    if (!mounted) {
        dismount(DismountMode::Normal);
    } else if (stream->readFlag()) {
        const S32 shipIndex = static_cast<S32>(stream->readInt(GhostConnection::GhostIndexBits));
        mountToShip(dynamic_cast<Ship*>(connection->resolveGhost(shipIndex)));
    }
    // Set last and in every case: `dismount` leaves the flag alone on a ghost, and `mountToShip`
    // returns early when the ship doesn't resolve.
    mIsMounted = mounted;
    updateExtentInDatabase();
}

}  // namespace Vorn
