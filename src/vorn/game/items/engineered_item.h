#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/items/engineerable.h"
#include "vorn/game/terrain/wall_segment.h"
#include "vorn/game/world/item.h"

namespace Vorn {

class WallSegmentManager;

/// A device on a wall. Damage disables it, repair and healing bring it back, and whoever repairs a neutral one
/// captures it. Only one that a player built is destroyed at health 0.
class EngineeredItem : public Item, public Engineerable
{
public:
    /// The serial numbers of walls that a search must pass over.
    using ExcludedWalls = Vector<S32>;

    /// The item works while its health is at least this.
    static constexpr F32 DisabledThreshold = 0.25f;
    static constexpr S32 MaxHealRate = U16Max;

    EngineeredItem(S32 team, const Point& anchor, const Point& normal);

    void onAddedToGame(Game* game) override;
    void onDeployed() override { onEnabled(); }
    /// `setEngineered` for an item that clients may already know.
    void changeEngineered(bool engineered);

    // Health

    F32 getHealth() const override { return mHealth; }
    /// Goes through the damage rules, so it can enable, disable or destroy the item.
    void setHealth(F32 health);
    bool isEnabled() const { return mHealth >= DisabledThreshold; }
    bool isDestroyed() const override { return mIsDestroyed; }
    void damageObject(DamageInfo* info) override;

    /// Seconds for each tenth of health; 0 for no healing.
    S32 getHealRate() const { return mHealRate; }
    void setHealRate(S32 seconds);
    void healObject(U32 elapsedMs);

    // Shape

    /// The unit vector away from the wall.
    const Point& getAnchorNormal() const { return mAnchorNormal; }
    void setPos(const Point& pos) override;
    void onPointsChanged() override;
    Rect calcExtents() const override { return Rect(mCollisionPolyPoints); }
    void computeExtent() override { setExtent(Rect(mCollisionPolyPoints)); }
    const Vector<Point>* getCollisionPoly() const override { return &mCollisionPolyPoints; }
    bool collide(QbObject*) override { return true; }
    /// The outline grown by `amount`, which robots keep out of.
    void getBufferForBotZone(F32 amount, Vector<Point>& points) const;

    // Mounting

    /// The nearest wall within `snapDistance` of `pos`, or null. `excluded` may be null.
    static DatabaseObject* findAnchorPointAndNormal(const GridDatabase* database, const Point& pos, F32 snapDistance,
                                                    const ExcludedWalls* excluded, bool format, TestFunc test,
                                                    Point& anchor, Point& normal);
    static DatabaseObject* findAnchorPointAndNormal(const GridDatabase* database, const Point& pos, F32 snapDistance,
                                                    const ExcludedWalls* excluded, bool format, Point& anchor,
                                                    Point& normal);
    /// Mounts the item on a wall of the game, or leaves it at `pos` when none is near.
    void snapToNearestWall(Game* game, const Point& pos);
    /// The same for the editor's walls. Returns where the item ends up.
    Point mountToWall(const Point& pos, WallSegmentManager* walls, const ExcludedWalls* excluded);

    // Level files, clients and scripts

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void setPosFromLua(lua_State* L, S32 index) override;
    void setGeomFromLua(lua_State* L, S32 index) override;

    // The level editor

    bool isSnapped() const { return mSnapped; }
    void setSnapped(bool snapped) override { mSnapped = snapped; }
    WallSegment* getMountSegment() const { return mMountSeg; }
    void setMountSegment(WallSegment* segment) { mMountSeg = segment; }
    /// The wall segment on which a projector's field ends. Other items have none.
    virtual WallSegment* getEndSegment() const { return nullptr; }
    virtual void setEndSegment(WallSegment* segment);

    Point getEditorSelectionOffset(F32 currentScale) const override;
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

protected:
    /// Whether its heal timer still runs, which only a change of health starts.
    bool isHealing() const { return mHealTimer.getCurrent() != 0; }

    // Update bits. 0x100 and above are the subclasses'.
    static constexpr U32 MountingMask = 0x20;
    static constexpr U32 HealthMask = 0x40;
    static constexpr U32 HealRateMask = 0x80;

    virtual Vector<Point> getObjectGeometry(const Point& anchor, const Point& normal) const = 0;
    virtual F32 getSelectionOffsetMagnitude() const = 0;

    virtual void onEnabled() {}
    virtual void onDisabled() {}
    /// A player's shot has just disabled the item.
    virtual void creditKill(ClientInfo& killer) = 0;

    /// The lettered square that stands for the item in the editor while it is on no wall.
    void renderSymbol(char letter) const;

    Point mAnchorNormal;
    S32 mHomeTeam;  ///< The team that the item returns to when it is disabled.
    Vector<Point> mCollisionPolyPoints;

private:
    bool isFriendlyTurretFire(QbObject* damager) const;
    void changeHealth(F32 health, QbObject* cause);
    void destroy();
    void explode();

    F32 mHealth = 1;
    bool mIsDestroyed = false;
    S32 mHealRate = 0;
    Timer mHealTimer;

    bool mSnapped = false;
    SafePtr<WallSegment> mMountSeg;
};

}  // namespace Vorn
