/// Turns a pulled trigger into the objects that carry the shot, and traces such objects back to their origin.
#pragma once

#include "vorn/core/base/point.h"
#include "vorn/core/catalog/weapon_info.h"

namespace Vorn {

class QbObject;

/// Adds the shot to the shooter's game. Server only; `aimDirection` is a unit vector.
void createWeaponProjectiles(WeaponType weapon, const Point& aimDirection, const Point& shooterPos,
                             const Point& shooterVel, S32 timeOffsetMs, F32 shooterRadius, QbObject* shooter);

/// Whether the shooter's game has room in play for what one shot of the weapon makes; a gun without room holds its
/// fire. Always true on a client, which only predicts its shots.
bool hasRoomToFire(const QbObject& shooter, WeaponType weapon);

/// `WeaponNone` for null, and for an object that no weapon made.
WeaponType getWeaponType(const QbObject* object);
/// Null for those too, and when the shooter is gone.
QbObject* getShooter(const QbObject* object);

}  // namespace Vorn
