/*
 * Holds the fixed properties of the weapons in one constant table, which getWeaponInfo indexes
 * directly with the weapon's number. The rows must follow the order of WeaponType; the
 * static_assert notices a missing or extra row but not a swapped one.
 */
#include "vorn/core/catalog/weapon_info.h"

#include "qor/base/assert.h"

#include <iterator>

namespace Vorn {

namespace {

// Mine and Spy Bug carry this in the life column in place of a length of time, so test for it
// before calculating with that value.
constexpr S32 Forever = WeaponInfo::LivesUntilDestroyed;

// clang-format off
constexpr WeaponInfo Weapons[] = {
    // name   delay  needs  drain speed     life damage  self  team   style
    {"Phaser",  100,   500,   500,  600,    1000, 0.19f, 0.0f, false, ProjectilePhaser},
    {"Bouncer", 100,  1600,  1600,  540,    1500, 0.15f, 0.4f, false, ProjectileBouncer},
    {"Triple",  200,  3500,  3500,  550,     850, 0.17f, 0.0f, false, ProjectileTriple},
    {"Burst",   700, 10000, 10000,  500,    1000, 0.50f, 1.0f, false, ProjectileStyleNone},
    {"Seeker",  400, 10000, 10000,  600,    8000, 0.21f, 1.0f, false, ProjectileStyleNone},
    {"Mine",    900, 55000, 55000,  500, Forever, 0.50f, 1.0f, true,  ProjectileStyleNone},
    {"Turret",  150,     0,     0,  800,     800, 0.11f, 1.0f, true,  ProjectileTurret},
    {"Spy Bug", 800, 50000, 50000,  800, Forever, 0.00f, 1.0f, true,  ProjectileStyleNone},
};
// clang-format on
static_assert(std::size(Weapons) == WeaponCount);

}  // namespace

const WeaponInfo& WeaponInfo::getWeaponInfo(WeaponType weapon)
{
    // An empty weapon slot must be sorted out by the caller, as LoadoutTracker::toString does with
    // isWeapon.
    QOR_ASSERT(weapon >= 0 && weapon < WeaponCount, "Weapon out of range!");
    return Weapons[weapon];
}

}  // namespace Vorn
