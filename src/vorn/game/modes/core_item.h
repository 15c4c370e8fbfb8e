#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/core/geometry/panel_geom.h"
#include "vorn/game/world/item.h"

namespace Vorn {

/// A turning ring of panels, each with its own health, that explodes when the last of them falls. A fallen panel
/// cannot be repaired. The ring turns by the game's clock, so that the server and its clients agree on where it is.
///
/// Level lines, the editor and scripts give health on the scale of weapon damage. The core keeps a thousandth of
/// that, and clients learn only what fraction each panel has left.
class CoreItem : public Item
{
public:
    QOR_DECLARE_CLASS(CoreItem);

    static constexpr S32 PanelCount = PanelGeom::PanelCount;
    static constexpr F32 DefaultHealth = 40;
    static constexpr F32 HealthScale = 1000;

    static constexpr U32 AttackOverMask = 0x8;
    static constexpr U32 ExplodedMask = 0x10;
    static constexpr U32 getPanelMask(S32 panel) { return 0x20u << panel; }

    CoreItem();
    ~CoreItem() override;
    CoreItem* clone() const override;

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    void setTeamFromLua(lua_State* L, S32 index) override;

    // Shape

    const PanelGeom& getPanelGeom() const;
    static F32 getCoreAngle(U32 time);
    void onPointsChanged() override;
    bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const override;
    bool collide(QbObject*) override { return true; }

    // Health

    F32 getStartingHealth() const { return mStartingHealth * HealthScale; }
    /// Also restores every panel. A negative or non-finite health counts as 0.
    void setStartingHealth(F32 health);
    /// On the core's own scale.
    F32 getTotalCurrentHealth() const;
    F32 getHealth() const override;
    /// From 0 to 1.
    F32 getPanelHealthFraction(S32 panel) const;
    /// On a client.
    bool isBeingAttacked() const { return mBeingAttacked; }

    void damageObject(DamageInfo* info) override;
    Vector<Point> getRepairLocations(const Point& from) const override;

    // Level files and the wire

    /// The words are the team, the health and the position.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    // Drawing (core_item_effects.cpp)

    bool isVisible() const override { return !mHasExploded; }
    void renderItem(const Point& pos) override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    F32 getEditorRadius(F32 currentScale) const override;

    const char* getOnScreenName() const override { return "Core"; }
    const char* getPrettyNamePlural() const override { return "Cores"; }
    const char* getOnDockName() const override { return "Core"; }
    const char* getEditorHelpString() const override { return "Core.  Destroy to score."; }
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

private:
    static constexpr U32 FirstHeartbeatMs = 2000;

    U32 getGameTime() const;
    bool isPanelDamaged(S32 panel) const;
    bool isPanelInRepairRange(const Point& from, S32 panel) const;
    S32 findPanelFacing(const Point& point) const;
    void repairPanels(const Point& from, F32 amount);
    void takeHit(const DamageInfo& info);
    void explode(const ClientInfo* destroyer);
    void unpackPanels(BitStream* stream);

    // On a client (core_item_effects.cpp)
    void idleEffects(U32 timeDelta);
    void beat();
    void emitSparksFromFallenPanels();
    void onItemExploded();
    void doExplosion();
    void doPanelDebris(S32 panel);

    mutable PanelGeom mPanelGeom;  ///< Worked out at most once in a tick.
    S32 mRotateSpeed = 1;

    F32 mStartingHealth = 0;
    F32 mStartingPanelHealth = 0;
    std::array<F32, PanelCount> mPanelHealth{};
    bool mHasExploded = false;

    Timer mAttackedWarningTimer;  ///< On the server.

    // On a client
    bool mBeingAttacked = false;
    Timer mHeartbeatTimer{FirstHeartbeatMs};
    Timer mExplosionTimer;
    U32 mExplosionCount = 0;
};

}  // namespace Vorn
