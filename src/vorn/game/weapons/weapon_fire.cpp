/*
 * Turns one firing of a weapon into objects in the game, and later tells which weapon and shooter
 * an object came from. createWeaponProjectiles() works out the velocity and the starting point,
 * then adds one object, or three for the triple. It does not check the limit on objects in play,
 * so a caller that must respect it asks hasRoomToFire() first.
 */
#include "vorn/game/weapons/weapon_fire.h"

#include "vorn/game/rules/game.h"
#include "vorn/game/weapons/mine.h"
#include "vorn/game/weapons/projectile.h"
#include "vorn/game/weapons/seeker.h"
#include "vorn/game/weapons/spy_bug.h"

#include <array>

namespace Vorn {
namespace {

constexpr F32 TripleSpreadSpeed = 40;
constexpr U32 TripleShotCount = 3;
constexpr F32 LaunchRadiusShare = 0.9f;  // bursts and seekers start a little inside their shooter

}  // namespace

void createWeaponProjectiles(WeaponType weapon, const Point& aimDirection, const Point& shooterPos,
                             const Point& shooterVel, S32 timeOffsetMs, F32 shooterRadius, QbObject* shooter)
{
    if (weapon < 0 || weapon >= WeaponCount)
        return;

    // A shot inherits only the shooter's motion along the aim, so that it flies where it was pointed.
    const F32 speed = static_cast<F32>(WeaponInfo::getWeaponInfo(weapon).projectileVelocity);
    // The aim must have length 1. Aiming along (1, 0) while moving at (100, 50) adds 100 to the
    // shot's speed and drops the sideways 50.
    const Point vel = aimDirection * speed + aimDirection * shooterVel.dot(aimDirection);
    // The offset moves the start along the flight: at speed 600, 10 ms puts it 6 units further on.
    const Point muzzlePos = shooterPos + aimDirection * shooterRadius + vel * static_cast<F32>(timeOffsetMs) / 1000;
    const Point launchPos = shooterPos + aimDirection * shooterRadius * LaunchRadiusShare;

    // The shooter must not be null here, and must already be in a game.
    Game* game = shooter->getGame();
    const auto add = [game](QbObject* shot) { shot->addToGame(game, game->getGameObjDatabase()); };

    switch (weapon) {
    case WeaponTriple: {
        // At right angles to the flight, so at speed 400 the outer shots part from the middle one
        // by about 5.7 degrees.
        Point spread(vel.y, -vel.x);
        spread.normalize(TripleSpreadSpeed);
        const std::array<Point, TripleShotCount> shots{vel, vel + spread, vel - spread};
        for (const Point& shotVel : shots)
            add(new Projectile(weapon, muzzlePos, shotVel, shooter));
        break;
    }
    case WeaponBurst:
        add(new Burst(launchPos, vel, shooter, Burst::Radius));
        break;
    case WeaponSeeker:
        add(new Seeker(launchPos, vel, aimDirection.ATAN2(), shooter));
        break;
    case WeaponMine:
        add(new Mine(muzzlePos, shooter));
        break;
    case WeaponSpyBug:
        add(new SpyBug(muzzlePos, shooter));
        break;
    default:
        add(new Projectile(weapon, muzzlePos, vel, shooter));
    }
}

bool hasRoomToFire(const QbObject& shooter, WeaponType weapon)
{
    const Game* game = shooter.getGame();
    // Only the server enforces the limit; a client is never held back here.
    if (!game || !game->isServer())
        return true;
    switch (weapon) {
    case WeaponTriple:
        // Room for all three is needed, so a triple is never fired in part.
        return game->hasRoomInPlay(BulletTypeNumber, TripleShotCount);
    case WeaponBurst:
        return game->hasRoomInPlay(BurstTypeNumber);
    case WeaponSeeker:
        return game->hasRoomInPlay(SeekerTypeNumber);
    case WeaponMine:
        return game->hasRoomInPlay(MineTypeNumber);
    case WeaponSpyBug:
        return game->hasRoomInPlay(SpyBugTypeNumber);
    // The cases must match the types created above: a weapon without its own case is counted as a
    // bullet.
    default:
        return game->hasRoomInPlay(BulletTypeNumber);
    }
}

WeaponType getWeaponType(const QbObject* object)
{
    // A null object fails both casts and gives WeaponNone.
    if (const auto* projectile = dynamic_cast<const Projectile*>(object))
        return projectile->getWeapon();
    if (const auto* ordnance = dynamic_cast<const Ordnance*>(object))
        return ordnance->getWeapon();
    return WeaponNone;
}

QbObject* getShooter(const QbObject* object)
{
    if (const auto* projectile = dynamic_cast<const Projectile*>(object))
        return projectile->getShooter();
    if (const auto* ordnance = dynamic_cast<const Ordnance*>(object))
        return ordnance->getShooter();
    return nullptr;
}

}  // namespace Vorn
