#pragma once

#include "vorn/core/catalog/weapon_info.h"
#include "vorn/game/items/engineered_item.h"

#include <optional>

namespace Vorn {

/// A gun on a wall that leads and shoots the nearest enemy it can hit. The server aims; clients get the angle.
class Turret : public EngineeredItem
{
public:
    QOR_DECLARE_CLASS(Turret);

    /// How far from the wall the barrel turns.
    static constexpr S32 PivotOffset = 15;

    explicit Turret(S32 team = TeamNeutral, const Point& anchor = {}, const Point& normal = {1, 0});
    Turret* clone() const override;

    static Vector<Point> getTurretGeometry(const Point& anchor, const Point& normal);

    F32 getAimAngle() const { return mCurrentAngle; }
    void setAimAngle(F32 angle);
    WeaponType getWeapon() const { return mWeaponFireType; }
    void setWeapon(WeaponType weapon) { mWeaponFireType = weapon; }

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    /// A server's turret heals and looks for targets every tick; a client's does nothing in its idle.
    bool isAtRest() const override { return isGhost(); }

    const Vector<Point>* getOutline() const override { return &mCollisionPolyPoints; }
    void onPointsChanged() override;
    Point getScriptPos() const override { return getAimOrigin(); }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void render() override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Turret"; }
    const char* getPrettyNamePlural() const override { return "Turrets"; }
    const char* getOnDockName() const override { return "Turret"; }
    const char* getEditorHelpString() const override;
    F32 getEditorRadius(F32 currentScale) const override;

protected:
    Vector<Point> getObjectGeometry(const Point& anchor, const Point& normal) const override;
    F32 getSelectionOffsetMagnitude() const override;
    void creditKill(ClientInfo& killer) override;

private:
    static constexpr U32 AimMask = 0x100;

    Point getAimOrigin() const { return getPos() + mAnchorNormal * PivotOffset; }

    // A shot is the way from the aim origin to the point where the projectile would meet its target.
    std::optional<Point> findBestShot();
    std::optional<Point> findShotAt(const QbObject& target);
    bool isEnemy(const QbObject& target) const;
    bool isFriendInTheWay(const Point& shot);
    bool turnTowards(F32 angle, U32 elapsedMs);
    void fire(Point shot);

    Timer mFireTimer;
    F32 mCurrentAngle = 0;
    WeaponType mWeaponFireType = WeaponTurret;
};

}  // namespace Vorn
