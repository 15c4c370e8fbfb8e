/*
 * Moves the resource item between the world and its holder: taking it removes it from the database
 * and the recorder's scope, and releasing it reverses both.
 */
#include "vorn/game/items/engineerable.h"

#include "vorn/game/server/server_game.h"
#include "vorn/game/world/mountable_item.h"

namespace Vorn {

Engineerable::~Engineerable()
{
    // An item that is in the database belongs to the world and is left alone.
    if (mResource && !mResource->isInDatabase())
        delete mResource.get();
}

void Engineerable::setEngineered(bool engineered)
{
    if (std::exchange(mEngineered, engineered) != engineered)
        onEngineeredChanged();
}

void Engineerable::setResource(MountableItem* resource)
{
    mResource = resource;
    resource->removeFromDatabase(false);
    resource->getGame()->server().removeObjectFromRecorderScope(resource);
}

void Engineerable::releaseResource(const Point& pos, GridDatabase* database)
{
    // Emptied first, so that a second release finds nothing.
    MountableItem* resource = mResource;
    mResource = nullptr;
    if (!resource)
        return;

    resource->setPosVelAng(pos, {}, 0);
    resource->setMaskBits(MoveItem::PositionMask | MoveItem::WarpPositionMask);
    resource->updateExtentInDatabase();
    resource->addToDatabase(database);
    resource->getGame()->server().addObjectToRecorderScope(resource);
}

}  // namespace Vorn
