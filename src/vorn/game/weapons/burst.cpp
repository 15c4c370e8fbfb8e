/*
 * Carries a thrown explosive from launch to blast. On each idle call `slide` moves and slows it,
 * and the server then checks its speed and fuse; contact and area damage can set it off as well.
 * These all lead to `explode`, which hands the radii and force to `detonate` in the base class,
 * where repeated calls and calls on a ghost end early. Clients learn the outcome through
 * `packUpdate` and `unpackUpdate`, which must read in the order of writing. The allegiance and
 * reveal helpers serve derived kinds that lie still.
 */
#include "vorn/game/weapons/burst.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/weapon_art.h"

namespace Vorn {
namespace {

constexpr S32 BlastInnerRadius = 100;
// Bounds the search for targets and also sets the size of the explosion that clients show, so the
// two agree.
constexpr S32 BlastOuterRadius = 250;
constexpr F32 BlastForce = 2000;

// Friction takes a share of the speed, so in short ticks the speed nears zero without reaching it;
// hence a threshold.
constexpr F32 RestingSpeed = 4;
constexpr U32 ThrowerGraceMs = 250;

}  // namespace

QOR_IMPLEMENT_CLASS(Burst, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Burst::Burst(const Point& pos, const Point& vel, QbObject* shooter, F32 radius)
    : Ordnance(WeaponBurst, pos, radius, shooter)
{
    setObjectTypeNumber(BurstTypeNumber);
    setActualVel(vel);
}

// Leaves the object type number to the derived constructor and sets no velocity.
Burst::Burst(WeaponType weapon, const Point& pos, QbObject* shooter) : Ordnance(weapon, pos, Radius, shooter) {}

void Burst::idle(IdleCallPath path)
{
    slide(path);
    if (isGhost() || mExploded)
        return;

    if (getActualVel().lenSquared() < RestingSpeed * RestingSpeed || burnFuse())
        explode(getActualPos());
}

// The friction removes the tick's length in seconds as a share of the velocity: at 0.1 s, a speed
// of 300 becomes 270. The cap at 1 keeps a tick longer than a second from reversing the motion.
void Burst::slide(IdleCallPath path)
{
    // A player's ship runs ahead of the server, and so would bump into the burst that he has just thrown.
    const GameClient* client = getClientGame();
    Ship* spared = client && getAge() < ThrowerGraceMs ? client->getLocalPlayerShip() : nullptr;

    // The ship's collision is off for this one move, so the matching call after `drift` must
    // always be reached.
    if (spared)
        spared->disableCollision();
    drift(path);
    if (spared)
        spared->enableCollision();

    // Clients apply the friction too, so it is no reason for an update.
    setVel(ActualState, getActualVel() - getActualVel() * std::min(getTickSeconds(), 1.0f));
}

// The shooter is exempt for the whole flight, not just for the grace period.
bool Burst::collided(QbObject* other, U32)
{
    if (isGhost() || !isWithHealthType(other->getObjectTypeNumber()) || other == mShooter)
        return false;

    explode(getActualPos());
    return true;
}

// Area damage sets it off whatever the amount. If a blast in the chain dealt it, `detonate` adds
// this one to the chain instead of dealing it within the call.
void Burst::damageObject(DamageInfo* info)
{
    if (info->damageType == DamageType::Area)
        explode(getActualPos());
    else
        bePushedBy(*info);
}

void Burst::explode(const Point& pos)
{
    constexpr Blast blast{BlastInnerRadius, BlastOuterRadius, BlastForce};
    detonate(pos, &blast);
}

void Burst::explodeIfShot(const QbObject* other)
{
    if (isProjectileType(other->getObjectTypeNumber()))
        explode(getActualPos());
}

U32 Burst::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = MoveItem::packUpdate(connection, updateMask, stream);
    packFlightFlags(updateMask, stream);
    return leftOver;
}

void Burst::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    MoveItem::unpackUpdate(connection, stream);
    if (unpackExploded(stream))
        showExplosion(getActualPos(), BlastOuterRadius);
    // The second flag of `packFlightFlags`, the launch sound. It has to be read even after an
    // explosion, or what follows in the stream would shift.
    if (stream->readFlag())
        getGame()->client().playSoundEffectAtPosVel(SFXGrenadeProjectile, getActualPos(), getActualVel());
}

void Burst::packAllegiance(GhostConnection* connection, BitStream* stream) const
{
    packTeam(stream);
    // Differs for each receiver. The null check keeps an ownerless object from matching a
    // connection without client info.
    stream->writeFlag(getOwner() && getOwner() == static_cast<GameConnection*>(connection)->getClientInfo());
}

void Burst::unpackAllegiance(BitStream* stream)
{
    unpackTeam(stream);
    mOwnedByLocalClient = stream->readFlag();
}

bool Burst::isRevealedToLocalPlayer() const
{
    const GameClient& client = getGame()->client();
    const ClientInfo* player = client.getLocalRemoteClientInfo();
    // Without a local player everything is revealed. Equal team indices count in team games alone.
    if (!player || mOwnedByLocalClient || (client.isTeamGame() && player->getTeamIndex() == getTeam()))
        return true;

    const Ship* ship = client.getLocalPlayerShip();
    return ship && ship->hasModule(ModuleSensor) &&
           ship->getPos().distSquared(getPos()) < Ship::SensorNearRange * Ship::SensorNearRange;
}

void Burst::renderItem(const Point& pos)
{
    if (!isVisible())
        return;

    const F32 lifeTime = static_cast<F32>(WeaponInfo::getWeaponInfo(WeaponBurst).projectileLifeTime);
    // The share of life left: with a lifetime of 1000 ms, an age of 250 gives 0.75.
    renderBurst(pos, (lifeTime - static_cast<F32>(getAge())) / lifeTime);
}

}  // namespace Vorn
