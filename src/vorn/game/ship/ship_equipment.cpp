// What a ship has on board: its loadout, the items that it carries and the teleporter that it is building.

#include "vorn/game/ship/ship.h"

#include "vorn/game/items/flag_item.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/message_color.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/world/mountable_item.h"

#include <algorithm>
#include <ranges>

namespace Vorn {
namespace {

bool isOfType(const MountableItem* item, U8 typeNumber)
{
    return item && item->getObjectTypeNumber() == typeNumber;
}

}  // namespace

// Returns false when the loadout is the one already on board; the statistics, the mask and the
// selected weapon then stay as they were. The mShipLoadout assignment has to come before the
// engineer check, so that hasModule answers for the new loadout.
bool Ship::applyLoadout(const LoadoutTracker& loadout, bool silent)
{
    if (isLoadoutSameAs(loadout))
        return false;

    if (Statistics* statistics = getStatistics())
        ++statistics->mChangedLoadout;

    mShipLoadout = loadout;
    setMaskBits(LoadoutMask);
    selectWeapon(0);

    // Without the engineer module the ship can neither keep resources nor finish a teleporter, so
    // both go at once.
    if (!hasModule(ModuleEngineer)) {
        dropItemsOfType(ResourceItemTypeNumber);
        stopEngineering();
    }

    if (auto* connection = dynamic_cast<GameConnection*>(getControllingConnection()); connection && !silent)
        connection->tellOfNewLoadout();
    return true;
}

// Engineering

Teleporter* Ship::getEngineeredTeleporter() const
{
    return mPendingTeleporter;
}

void Ship::setPendingTeleporter(Teleporter* teleporter)
{
    mPendingTeleporter = teleporter;
}

void Ship::discardPendingTeleporter()
{
    // The teleporter tells its builder of the loss only while this ship still names it.
    if (mPendingTeleporter)
        mPendingTeleporter->onDestroyed();
    mPendingTeleporter = nullptr;
}

void Ship::stopEngineering()
{
    discardPendingTeleporter();
    if (mPlayerRecord)
        mPlayerRecord->cancelEngineering();
}

// Carried items

MountableItem* Ship::getMountedItem(S32 index) const
{
    // Null means either an index out of range or an entry whose item is gone, so callers must
    // check the result in both cases.
    return index >= 0 && index < mCarriedItems.size() ? mCarriedItems[index].get() : nullptr;
}

bool Ship::isCarryingItem(U8 typeNumber) const
{
    return std::ranges::any_of(mCarriedItems, [=](const MountableItem* item) { return isOfType(item, typeNumber); });
}

S32 Ship::getFlagIndex() const
{
    for (S32 i = 0; i < mCarriedItems.size(); ++i)
        if (isOfType(mCarriedItems[i], FlagTypeNumber))
            return i;
    return -1;
}

// One flag item may stand for several flags: items that hold 3 and 1 give 4, not 2.
S32 Ship::carriedFlagCount() const
{
    S32 count = 0;
    for (MountableItem* item : mCarriedItems)
        if (isOfType(item, FlagTypeNumber))
            count += static_cast<S32>(static_cast<FlagItem*>(item)->getFlagCount());
    return count;
}

MountableItem* Ship::dropLastItemOfType(U8 typeNumber)
{
    // Walking the live list is fine here, because the function returns straight after the dismount
    // that changes it.
    for (MountableItem* item : mCarriedItems | std::views::reverse) {
        if (isOfType(item, typeNumber)) {
            item->dismount(DismountMode::Normal);
            return item;
        }
    }
    return nullptr;
}

// Dropping an item changes the list, and runs rules and scripts that may change it further, so these walk a copy.

void Ship::dropItemsOfType(U8 typeNumber)
{
    const auto items = mCarriedItems;
    // The mount is checked again for each item, since a handler run by an earlier dismount may
    // have dropped this one or moved it to another ship.
    for (MountableItem* item : items | std::views::reverse)
        if (isOfType(item, typeNumber) && item->getMount() == this)
            item->dismount(DismountMode::Normal);
}

void Ship::dropAllItems(DismountMode mode)
{
    const auto items = mCarriedItems;
    for (MountableItem* item : items | std::views::reverse)
        if (item && item->getMount() == this)
            item->dismount(mode);
}

// The item must already name this ship as its mount; this only adds the list entry.
void Ship::attachCarriedItem(MountableItem* item)
{
    QOR_ASSERT(item->getMount() == this, "Mounting to wrong ship!  Maybe try item.mountToShip(&ship);");
    mCarriedItems.push_back(item);
}

void Ship::detachCarriedItem(MountableItem* item)
{
    // Going backwards means that an erase never shifts an entry still to be visited. Null entries
    // go too: detaching B from [A, null, B] leaves [A].
    for (S32 i = mCarriedItems.size() - 1; i >= 0; --i)
        if (!mCarriedItems[i] || mCarriedItems[i] == item)
            mCarriedItems.erase(i);
}

}  // namespace Vorn
