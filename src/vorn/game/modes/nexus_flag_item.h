#pragma once

#include "vorn/game/items/flag_item.h"

namespace Vorn {

/// A flag of the Nexus game, which stands for any number of them. Each ship has one as its bundle, from its spawn to
/// its death; those that lie in the open are merged into the bundle of the ship that touches them.
class NexusFlagItem : public FlagItem
{
public:
    QOR_DECLARE_CLASS(NexusFlagItem);

    static constexpr U32 FlagCountMask = 0x200;

    explicit NexusFlagItem(const Point& pos = {}, const Point& vel = {}, U32 count = 0, bool useDropDelay = false);

    U32 getFlagCount() const override { return mFlagCount; }
    void changeFlagCount(U32 count) override;

    /// Scatters the flags. The bundle itself stays on its ship, unless that was killed.
    void dismount(DismountMode dismountMode) override;
    bool makesCarrierVisibleWhileCloaked() const override { return false; }
    /// It has no home.
    void sendHome() override {}

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void renderItem(const Point& pos) override { renderItemAlpha(pos, 1); }
    void renderItemAlpha(const Point& pos, F32 alpha) override;

private:
    void dieWithShip();
    /// Whether a ship that is lost may drop a flag of its own besides those that it carried.
    bool hasRoomForShipsOwnFlag() const;
    void dropFlags(U32 count);

    U32 mFlagCount;
};

}  // namespace Vorn
