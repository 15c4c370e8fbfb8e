// Everything that weapons fire, as scripts see it.

#include "vorn/game/weapons/mine.h"
#include "vorn/game/weapons/projectile.h"
#include "vorn/game/weapons/seeker.h"
#include "vorn/game/weapons/spy_bug.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// Each method table that lists this instantiates it for its own class, so the lambda-free function
// pointer takes the concrete type.
template <typename T>
S32 getWeapon(T& shot, lua_State* L)
{
    return returnWeaponType(L, shot.getWeapon());
}

/// A weapon that fires no plain projectile gives a phaser's.
std::unique_ptr<Projectile> createProjectile(lua_State* L)
{
    // The argument count is checked first because the constructor may be called with no argument,
    // which gives a phaser's projectile.
    const WeaponType weapon = lua_gettop(L) > 0 ? getWeaponType(L, 1) : WeaponPhaser;
    const bool isPlain = WeaponInfo::getWeaponInfo(weapon).projectileStyle != ProjectileStyleNone;
    return std::make_unique<Projectile>(isPlain ? weapon : WeaponPhaser);
}

S32 getRad(Projectile& projectile, lua_State* L)
{
    return returnFloat(L, projectile.getRadius());
}

S32 getVel(Projectile& projectile, lua_State* L)
{
    return returnPoint(L, projectile.getVel());
}

S32 setVel(Projectile& projectile, lua_State* L)
{
    // The velocity is read through `getFinitePoint`, unlike a plain point read; the 0 below tells
    // Lua that no results are returned.
    projectile.setVel(getFinitePoint(L, 1));
    return 0;
}

// The two constructor signatures, nothing or one weapon, are the two cases that `createProjectile`
// tells apart.
const BoundClass<Projectile, QbObject> projectileClass{
    "Projectile",
    {createProjectile, {{}, {WEAPON_ENUM}}},
    {
        {"getRad", getRad},
        {"getWeapon", getWeapon<Projectile>},
        {"getVel", getVel},
        {"setVel", setVel, {{PT}}},
    },
};

const BoundClass<Burst, MoveObject> burstClass{
    "Burst",
    {createAtPoint<Burst>, {}},
    {
        {"getWeapon", getWeapon<Burst>},
    },
};

// The method list is empty, and `Burst` is named as the parent class, whose table holds
// `getWeapon`.
const BoundClass<Mine, Burst> mineClass{"Mine", {createAtPoint<Mine>, {{}, {PT}}}, {}};

const BoundClass<SpyBug, Burst> spyBugClass{"SpyBug", {createForTeam<SpyBug>, {{}, {PT, TEAM_INDX}}}, {}};

const BoundClass<Seeker, MoveObject> seekerClass{
    "Seeker",
    {createAtPoint<Seeker>, {}},
    {
        {"getWeapon", getWeapon<Seeker>},
    },
};

}  // namespace
}  // namespace Vorn
