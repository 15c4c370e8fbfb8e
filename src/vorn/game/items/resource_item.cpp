/*
 * Implements a loose star that only a ship with the Engineer module can pick up. On the server,
 * collide mounts it to such a ship, and dismount throws it on with the ship's speed. One outline,
 * built from a fixed star, serves both for mOutline and for drawing.
 */
#include "vorn/game/items/resource_item.h"

#include "vorn/game/ship/ship.h"
#include "vorn/media/art/item_art.h"

namespace Vorn {
namespace {

constexpr F32 Radius = 20;
constexpr F32 Mass = 1;
constexpr F32 ThrowSpeedFactor = 1.5f;
constexpr F32 DockScale = 0.4f;

// The tips lie 20 from the centre, which matches Radius, and the inner corners about 11.3. At
// DockScale the tips come to 8.
constexpr Point Star[] = {{-20, 0}, {-8, -8}, {0, -20}, {8, -8}, {20, 0}, {8, 8}, {0, 20}, {-8, 8}};

void renderStar(const Point& centre, F32 scale, F32 alpha)
{
    Vector<Point> outline;
    ResourceItem::makeResourceItemOutline(centre, scale, outline);
    renderResourceItem(outline, alpha);
}

}  // namespace

QOR_IMPLEMENT_CLASS(ResourceItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

ResourceItem::ResourceItem() : MountableItem({}, true, Radius, Mass)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(ResourceItemTypeNumber);
    ResourceItem::updateOutline();
}

ResourceItem* ResourceItem::clone() const
{
    return new ResourceItem(*this);
}

void ResourceItem::makeResourceItemOutline(const Point& centre, F32 scale, Vector<Point>& outline)
{
    outline.clear();
    for (const Point& corner : Star)
        outline.push_back(centre + corner * scale);
}

void ResourceItem::updateOutline()
{
    makeResourceItemOutline(getRenderPos(), 1, mOutline);
}

bool ResourceItem::collide(QbObject* other)
{
    if (mIsMounted)
        return false;
    if (!isShipType(other->getObjectTypeNumber()))
        return true;

    auto* ship = static_cast<Ship*>(other);
    // While the dismount timer runs, the item passes through ships, so the one that dropped it
    // does not catch it at once.
    if (mDismountTimer.getCurrent() > 0 || ship->isDestroyed())
        return false;
    // Ships that cannot take the item, or already carry one, bump into it.
    if (!ship->hasModule(ModuleEngineer) || ship->isCarryingItem(ResourceItemTypeNumber))
        return true;

    // A ghost also lets the ship through but leaves the mounting to the server.
    if (!isGhost() && isInDatabase())
        mountToShip(ship);
    return false;
}

void ResourceItem::dismount(DismountMode dismountMode)
{
    // Kept from before the base call, so the ship is at hand afterwards whatever becomes of
    // mMount. A ship moving at (100, 0) throws the item at (150, 0).
    const SafePtr<Ship> ship = mMount;
    MountableItem::dismount(dismountMode);
    if (ship && !isGhost())
        setActualVel(ship->getActualVel() * ThrowSpeedFactor);
}

void ResourceItem::renderItem(const Point& pos)
{
    renderStar(pos, 1, 1);
}

void ResourceItem::renderItemAlpha(const Point& pos, F32 alpha)
{
    renderStar(pos, 1, alpha);
}

void ResourceItem::renderDock()
{
    renderStar(getActualPos(), DockScale, 1);
}

const char* ResourceItem::getEditorHelpString() const
{
    return "Small bouncy object; capture one to activate Engineer module";
}

}  // namespace Vorn
