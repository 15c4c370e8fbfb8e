#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/world/dismount_mode.h"
#include "vorn/game/world/move_item.h"

namespace Vorn {

class Ship;

/// An item that a ship can carry. While mounted it is wherever its ship is, is drawn by that ship, and collides
/// with nothing.
class MountableItem : public MoveItem
{
public:
    static constexpr U32 MountMask = 0x80;

    MountableItem(const Point& pos, bool collideable, F32 radius, F32 mass);
    ~MountableItem() override;

    /// On a client this can be true without a mount, when the carrier is out of scope.
    bool isMounted() const { return mIsMounted; }
    Ship* getMount() const { return mMount; }
    virtual void mountToShip(Ship* ship);
    virtual void dismount(DismountMode dismountMode);
    virtual bool makesCarrierVisibleWhileCloaked() const { return true; }

    Point getActualPos() const override;
    Point getRenderPos() const override;
    Point getActualVel() const override;
    Point getRenderVel() const override;

    void idle(IdleCallPath path) override;
    bool collide(QbObject* other) override;
    void render() override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

protected:
    bool mIsMounted = false;
    SafePtr<Ship> mMount;
    Timer mDismountTimer;  ///< While it runs, touching the item does not pick it up.

private:
    const Ship* getCarrier() const { return mIsMounted ? mMount.get() : nullptr; }
};

}  // namespace Vorn
