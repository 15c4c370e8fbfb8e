/*
 * Flies a straight shot by casting a ray along each tick's path and settles what it meets. idle()
 * hands the tick's time to fly(), which asks findHit() for the first object ahead and then either
 * bounces and flies on with the time left, or resolves the hit. A hit sets mCollided, which stops
 * the flight; mAlive falls only in the server's countdown, so a spent shot stays an object a
 * little longer. The server deals the damage and sends both flags, while a client shows the impact
 * as soon as it finds the hit itself or hears of it.
 */
#include "vorn/game/weapons/projectile.h"

#include "qor/ghost/ghost_connection.h"
#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/projectile_info.h"
#include "vorn/media/art/weapon_art.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr S32 MaxPassesPerTick = 32;  // bounds the work for a shot that is trapped between walls
constexpr F32 MinFlightMs = 0.01f;
constexpr U32 ShooterGraceMs = 500;
constexpr U32 DeleteDelayMs = 500;

// With LifeExtensionMs this limits what bouncing can add to a flight: 6 times 250 ms, so 1.5 s.
constexpr U32 MaxLifeExtensions = 6;
constexpr S32 LifeExtensionMs = 250;
constexpr F32 ShieldClearance = 1.01f;

constexpr U32 MaxCompressedSpeed = 2047;
constexpr F32 ImpactSize = 0.3f;

}  // namespace

QOR_IMPLEMENT_CLASS(Projectile, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Projectile::Projectile(WeaponType weapon, const Point& pos, const Point& vel, QbObject* shooter)
    : mShooter(shooter), mVelocity(vel), mLifeLeftMs(WeaponInfo::getWeaponInfo(weapon).projectileLifeTime),
      mStyle(WeaponInfo::getWeaponInfo(weapon).projectileStyle), mWeaponType(weapon)
{
    setObjectTypeNumber(BulletTypeNumber);
    setNewGeometry(GeomPoint, Radius);
    setNetFlags(Ghostable);
    setPos(pos);

    // An owner is taken only from a ship, while the team and the kill string come from any
    // shooter.
    if (const Ship* ship = asShip(shooter))
        setOwner(ship->getClientInfo());
    if (shooter) {
        setTeam(shooter->getTeam());
        mKillString = shooter->getKillString();
    }
}

U32 Projectile::getAge() const
{
    return getGame()->getCurrentTime() - getCreationTime();
}

void Projectile::idle(IdleCallPath path)
{
    if (mAlive && !mCollided)
        fly(static_cast<F32>(mCurrentMove.time));
    // Counted after the flight, because a hit sets the life to zero and the shot is then retired
    // in the same tick.
    if (mAlive && path == IdleCallPath::ServerMainLoop)
        countDownLife(mCurrentMove.time);
}

void Projectile::fly(F32 timeLeftMs)
{
    // When the passes run out, the rest of the tick is dropped and the shot waits where its last
    // bounce put it.
    for (S32 pass = 0; pass < MaxPassesPerTick && timeLeftMs > MinFlightMs; ++pass) {
        const Point start = getPos();
        const Point end = start + mVelocity * timeLeftMs / 1000;

        const Hit hit = findHit(start, end);
        if (!hit.object)
            return setPos(end);
        if (!bouncesOff(hit.object))
            return resolveHit(hit.object, hit.point);

        bounce(hit);
        // A bounce uses up only part of the tick. With 30 ms to fly and a wall at fraction 0.4, 18
        // ms are left for the next pass.
        timeLeftMs *= 1 - hit.fraction;
    }
}

/// The first object on the way that takes the hit. Those that don't are hidden from the search while it goes on.
Projectile::Hit Projectile::findHit(const Point& start, const Point& end)
{
    // A new shot starts at its shooter's edge, so it ignores the shooter for the first 500 ms. A
    // bounce ends this early, and the shot can then hit whoever fired it.
    const SafePtr<QbObject> spared = getAge() < ShooterGraceMs && !mHasBounced ? mShooter.get() : nullptr;
    if (spared)
        spared->disableCollision();

    // What never stops nor notices a shot is left out of the search, and not only passed: a level's teleporters and
    // flags, and other shots. Of what is left the ray meets the same first, since it meets the rest in their order.
    const GridDatabase* database = getDatabase();
    const GridBucket::TypeMask neverMet = GridBucket::kindsUnmetBy(getObjectTypeNumber());
    Hit hit;
    // Held as safe pointers and tested again below, in case an object goes away while collide()
    // runs.
    Vector<SafePtr<QbObject>> passed;
    while (database) {
        hit.object = static_cast<QbObject*>(database->findObjectLOSLeavingOut(
            isProjectileCollideableType, neverMet, RenderState, start, end, hit.fraction, hit.normal));
        if (!hit.object || hit.object->collide(this))
            break;

        // If it stayed visible to the search, the next round would find the same object and the
        // loop would not end.
        passed.push_back(hit.object);
        hit.object->disableCollision();
    }

    // The hiding was for this search alone, so it is undone whether or not something was hit.
    if (spared)
        spared->enableCollision();
    for (QbObject* object : passed)
        if (object)
            object->enableCollision();

    hit.point = start + (end - start) * hit.fraction;
    return hit;
}

bool Projectile::bouncesOff(const QbObject* object) const
{
    return (mStyle == ProjectileBouncer && isWallType(object->getObjectTypeNumber())) || isShieldedShip(object);
}

void Projectile::bounce(const Hit& hit)
{
    // Set at every bounce, unlike mBounceCount, because findHit() uses it to end the shooter's
    // grace.
    mHasBounced = true;
    // Life grows only after some of it has been used, but it may then pass the full time: 10 ms
    // after firing, a bounce leaves 240 ms more than the weapon gives.
    if (mBounceCount < MaxLifeExtensions && mLifeLeftMs < WeaponInfo::getWeaponInfo(mWeaponType).projectileLifeTime) {
        mLifeLeftMs += LifeExtensionMs;
        ++mBounceCount;
    }

    // The normal may point either way, so the side facing the shot is chosen before reflecting.
    // Velocity (3, 4) with normal (0, 1) gives outward (0, -1) and leaves as (3, -4), at the same
    // speed.
    const Point outward = hit.normal.dot(mVelocity) > 0 ? -hit.normal : hit.normal;
    mVelocity -= outward * (2 * outward.dot(mVelocity));
    // The step away from the surface keeps the next pass from starting on the spot it has just
    // hit.
    setPos(hit.point + outward);

    // Clients place a ship only roughly, so they cannot work out such a bounce themselves.
    if (hit.object->isMoveObject()) {
        setMaskBits(PositionMask);
        stayOutside(*hit.object);
    }

    if (GameClient* client = getClientGame())
        client->playSoundEffectAtPosVel(SFXBounceShield, hit.point, outward * (2 * outward.dot(mVelocity)));
}

/// The mover may have flown over the projectile since the last tick.
void Projectile::stayOutside(const QbObject& mover)
{
    // The cast relies on bounce() calling this only for an object whose isMoveObject() is true.
    const F32 radius = static_cast<const MoveObject&>(mover).getRadius();
    Point offset = getPos() - mover.getRenderPos();
    if (offset.lenSquared() >= radius * radius)
        return;

    // Placed slightly beyond the rim, at 20.2 for a radius of 20, so that the next ray starts
    // outside the circle.
    offset.normalize(radius * ShieldClearance);
    setVert(mover.getRenderPos() + offset, 0);
}

void Projectile::resolveHit(QbObject* object, const Point& collisionPoint)
{
    mCollided = true;
    mHitShip = isShipType(object->getObjectTypeNumber());
    mLifeLeftMs = 0;
    if (isGhost())
        return showImpact(object, collisionPoint);

    // Counted first, because the hit may end the game.
    if (const Ship* shooter = dynamic_cast<Ship*>(mShooter.get()); mHitShip && shooter && shooter->getClientInfo())
        shooter->getClientInfo()->getStatistics()->countHit(mWeaponType);

    const WeaponInfo& weapon = WeaponInfo::getWeaponInfo(mWeaponType);
    DamageInfo info{
        .collisionPoint = collisionPoint,
        .impulseVector = mVelocity,
        .damageAmount = weapon.damage,
        .damageSelfMultiplier = weapon.selfDamageFactor,
        .damageType = DamageType::Point,
        .damagingObject = this,
    };
    object->damageObject(&info);
}

/// The object is null for a hit that only the server saw.
void Projectile::showImpact(const QbObject* object, const Point& collisionPoint) const
{
    const ProjectileInfo& style = getProjectileInfo(mStyle);
    SoundId sound = style.impactSound;
    // The object may be null, so the hull sound depends on mHitShip, which the server sends along
    // with the hit.
    if (isShieldedShip(object))
        sound = SFXBounceShield;
    else if (mHitShip)
        sound = SFXShipHit;

    GameClient& client = getGame()->client();
    client.getFxManager().emitExplosion(collisionPoint, ImpactSize, style.sparkColors);
    client.playSoundEffectAtPosVel(sound, collisionPoint, mVelocity);
}

void Projectile::countDownLife(U32 elapsedMs)
{
    // The subtraction is signed, so a tick longer than the remaining life stops at zero instead of
    // wrapping round.
    mLifeLeftMs = std::max(mLifeLeftMs - static_cast<S32>(elapsedMs), 0);
    if (mLifeLeftMs > 0)
        return;

    mAlive = false;
    // The update this causes carries mCollided and mAlive, and the delay before deletion leaves
    // time for it to go out.
    setMaskBits(FlightEndedMask);
    deleteObject(DeleteDelayMs);
}

void Projectile::damageObject(DamageInfo*)
{
    // Nothing is deleted here. The object stays until countDownLife() runs in the server's main
    // loop.
    mLifeLeftMs = 0;
}

U32 Projectile::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    // unpackUpdate() reads in exactly this order. The position goes first because the fire sound
    // in the next block is played with the new position and velocity.
    if (stream->writeFlag(updateMask & PositionMask)) {
        writePosition(connection, getPos(), stream);
        writeCompressedVelocity(mVelocity, MaxCompressedSpeed, stream);
    }
    if (stream->writeFlag(updateMask & InitialMask)) {
        stream->writeEnum(mStyle, ProjectileStyleCount);
        // The shooter may have no ghost on this connection, so a flag says whether an index
        // follows.
        if (const S32 shooterIndex = connection->getGhostIndex(mShooter); stream->writeFlag(shooterIndex >= 0))
            stream->writeInt(shooterIndex, GhostConnection::GhostIndexBits);
    }
    // Written whatever the mask says, so an update sent for any reason tells the client the
    // current state.
    if (stream->writeFlag(mCollided))
        stream->writeFlag(mHitShip);
    stream->writeFlag(mAlive);
    return 0;
}

void Projectile::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    if (stream->readFlag()) {
        setPos(readPosition(connection, stream));
        readCompressedVelocity(mVelocity, MaxCompressedSpeed, stream);
    }
    if (stream->readFlag()) {
        mStyle = static_cast<ProjectileStyle>(stream->readEnum(ProjectileStyleCount));
        // Cleared first, so that no earlier shooter remains when none is sent. The client needs
        // the shooter because its own findHit() spares it too.
        mShooter = nullptr;
        if (stream->readFlag()) {
            const S32 shooterIndex = static_cast<S32>(stream->readInt(GhostConnection::GhostIndexBits));
            mShooter = dynamic_cast<QbObject*>(connection->resolveGhost(shooterIndex));
        }
        getGame()->client().playSoundEffectAtPosVel(getProjectileInfo(mStyle).fireSound, getPos(), mVelocity);
    }

    // The exchange stores the server's word and returns what this client had already found. An
    // impact shown earlier is not repeated, and if the server saw no hit, the shot flies on.
    const bool impactShown = std::exchange(mCollided, stream->readFlag());
    if (mCollided)
        mHitShip = stream->readFlag();
    mAlive = stream->readFlag();

    // The point of impact is not sent, so the effect appears where this client's copy is now.
    if (mCollided && !impactShown)
        showImpact(nullptr, getPos());
}

void Projectile::render()
{
    renderItem(getPos());
}

void Projectile::renderItem(const Point& pos) const
{
    if (isVisible())
        renderProjectile(pos, mStyle, getAge());
}

}  // namespace Vorn
