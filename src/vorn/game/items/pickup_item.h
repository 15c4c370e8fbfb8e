#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/world/item.h"

namespace Vorn {

class Ship;

/// An item that a ship takes by flying over it, and that comes back after a while. The server decides; clients show
/// and hide it.
///
/// Scripts can make a bare `PickupItem`. It gives nothing and is never sent to clients.
class PickupItem : public Item
{
public:
    static constexpr F32 PickupItemRadius = 18;
    static constexpr S32 DefaultRegenSeconds = 20;

    explicit PickupItem(S32 regenSeconds = 0);

    bool isVisible() const override { return mVisible; }
    void show();
    /// Also starts the regeneration.
    void hide();

    /// 0 means that the item never comes back.
    S32 getRegenTime() const { return mRegenSeconds; }
    void setRegenTime(S32 seconds) { mRegenSeconds = std::max(seconds, 0); }

    void idle(IdleCallPath path) override;
    /// Only a server's hidden item has a way back to count down.
    bool isAtRest() const override { return mVisible || isGhost() || mRegenTimer.getCurrent() == 0; }
    bool collide(QbObject* other) override;

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    S32 getRenderSortValue() const override { return 1; }

    bool canAddToEditor() const override { return getNetClassRep() != nullptr; }
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

protected:
    /// Applies the item. False when the ship does not need it.
    virtual bool giveTo(Ship* ship);

private:
    static constexpr U32 VisibilityMask = 0x20;
    static constexpr U32 PickedUpMask = 0x40;

    void playPickupSound();

    bool mVisible = true;
    Timer mRegenTimer;
    S32 mRegenSeconds;
};

/// Restores half of a ship's health.
class RepairItem : public PickupItem
{
public:
    QOR_DECLARE_CLASS(RepairItem);

    RepairItem();
    RepairItem* clone() const override;

    void renderItem(const Point& pos) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Repair"; }
    const char* getPrettyNamePlural() const override { return "Repair Items"; }
    const char* getOnDockName() const override { return "Repair"; }
    const char* getEditorHelpString() const override { return "Repairs damage to ships. [B]"; }
    S32 getDockRadius() const override;
    F32 getEditorRadius(F32 currentScale) const override;

protected:
    bool giveTo(Ship* ship) override;
};

/// Restores half of a ship's energy.
class EnergyItem : public PickupItem
{
public:
    QOR_DECLARE_CLASS(EnergyItem);

    EnergyItem();
    EnergyItem* clone() const override;

    void renderItem(const Point& pos) override;

    const char* getOnScreenName() const override { return "Energy"; }
    const char* getPrettyNamePlural() const override { return "Energy Items"; }
    const char* getOnDockName() const override { return "Energy"; }
    const char* getEditorHelpString() const override { return "Restores energy to ships"; }

protected:
    bool giveTo(Ship* ship) override;
};

}  // namespace Vorn
