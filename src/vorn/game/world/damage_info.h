#pragma once

#include "vorn/core/base/point.h"

namespace Vorn {

class QbObject;

enum class DamageType
{
    Point,
    Area,
};

/// One hit, as `QbObject::damageObject` receives it.
struct DamageInfo
{
    Point collisionPoint;
    Point impulseVector;
    F32 damageAmount = 0;          ///< A fraction of full health; a negative amount repairs.
    F32 damageSelfMultiplier = 1;  ///< The share that a player takes from his own weapons.
    DamageType damageType = DamageType::Point;
    QbObject* damagingObject = nullptr;  ///< May be null.
};

}  // namespace Vorn
