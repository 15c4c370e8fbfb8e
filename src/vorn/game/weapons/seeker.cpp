/*
 * Steers a homing missile and decides what its contacts lead to. Each tick drift() moves it, after
 * which a client only extends the smoke trail, while the server burns the fuse and turns the
 * seeker towards its target. collide() says whether a contact counts and collided() what comes of
 * it: fast-closing seekers destroy each other, a shield throws the seeker off, and other contacts
 * end in explode(). A client that sees such a contact only switches collision off, which also
 * hides the seeker, and waits for the server's update to confirm or undo it.
 */
#include "vorn/game/weapons/seeker.h"

#include "qor/base/assert.h"
#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/weapon_art.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr F32 FiredRadius = 4;
constexpr F32 DefaultRadius = 1;

constexpr F32 SeekerTargetRange = 400;
constexpr F32 SeekerTurnRate = FloatPi;  // per second
// 216 degrees in all, so a target may be up to 108 degrees to either side of the heading.
constexpr F32 SeekerFieldOfView = 1.2f * FloatPi;

constexpr U32 ShooterGraceMs = 500;
constexpr F32 HeadOnSpeed = 500;  // two seekers that meet faster than this destroy each other

constexpr S32 BlastInnerRadius = 80;
constexpr S32 BlastOuterRadius = 120;
constexpr F32 BlastForce = 200;
constexpr U32 ShownBlastSize = 100;

// Over a full turn, 8 bits give steps of about 1.4 degrees.
constexpr U8 HeadingBits = 8;

// The smoke starts behind the flame, which grows with the speed.
constexpr F32 TailLength = 10;
constexpr F32 FullFlameLength = 20;

const WeaponInfo& getSeekerInfo()
{
    return WeaponInfo::getWeaponInfo(WeaponSeeker);
}

F32 getCruiseSpeed()
{
    return static_cast<F32>(getSeekerInfo().projectileVelocity);
}

}  // namespace

QOR_IMPLEMENT_CLASS(Seeker, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

F32 normalizeAngle(F32 angle)
{
    // The remainder lies between -pi and pi with both ends possible, so the lower end is moved to
    // the upper. 1.5 pi becomes -0.5 pi, and -pi becomes pi.
    const F32 wrapped = std::remainder(angle, Float2Pi);
    return wrapped <= -FloatPi ? wrapped + Float2Pi : wrapped;
}

Seeker::Seeker() : Seeker({}, {}, 0, nullptr)
{
    setRadius(DefaultRadius);
}

Seeker::Seeker(const Point& pos, const Point& vel, F32 angle, QbObject* shooter)
    : Ordnance(WeaponSeeker, pos, FiredRadius, shooter)
{
    setObjectTypeNumber(SeekerTypeNumber);
    setPosVelAng(pos, vel, angle);
}

void Seeker::idle(IdleCallPath path)
{
    // Nothing of ours steers a seeker. A server may still name one as a client's control object, whose moves the
    // client then replays on it: that is the server's fault, and the seeker flies on as any other.
    QOR_ASSERT(path != IdleCallPath::ServerClientMove && path != IdleCallPath::ClientLocalShip,
               "Unexpected idle path!");
    drift(path);

    if (path != IdleCallPath::ServerMainLoop) {
        emitTrailPoint();
        mTrail.tick(mCurrentMove.time);
        return;
    }

    // A contact during drift() may already have set it off with a blast. The fuse then changes
    // nothing, since only the first detonate() counts.
    if (burnFuse())
        explode(nullptr, getActualPos());
    if (!mExploded)
        steer(mCurrentMove.time);
}

// Homing

void Seeker::steer(U32 elapsedMs)
{
    if (!mTarget)
        pickTarget();
    // This also drops a target from an earlier tick that has since moved out of range.
    if (mTarget && mTarget->getPos().distSquared(getActualPos()) > SeekerTargetRange * SeekerTargetRange)
        mTarget = nullptr;
    // At pi per second, a tick of 100 ms allows a turn of 18 degrees.
    if (mTarget)
        turnTowards(mTarget->getPos(), SeekerTurnRate * static_cast<F32>(elapsedMs) / 1000);

    // Every so often the choice is made afresh, in case a better target has turned up.
    mRetargetMs -= static_cast<S32>(elapsedMs);
    // The target is only forgotten here; the next tick picks one again, perhaps the same.
    if (mRetargetMs < 0) {
        mRetargetMs = SeekerRetargetMs;
        mTarget = nullptr;
    }
}

void Seeker::pickTarget()
{
    const Point pos = getActualPos();
    F32 nearestSquared = std::numeric_limits<F32>::max();

    for (QbObject* ship : query(isSeekerTargetType, Rect(pos, SeekerTargetRange))) {
        if (ship->isDestroyed() || !getGame()->objectCanDamageObject(this, ship))
            continue;

        const F32 distanceSquared = pos.distSquared(ship->getPos());
        // Without wrapping, a heading of 170 degrees and a target at -170 would seem 340 degrees
        // apart instead of 20.
        const F32 bearing = normalizeAngle(pos.angleTo(ship->getPos()) - getActualAngle());
        // The path test searches the database, so it comes last and runs only for a ship that
        // would otherwise be chosen.
        if (distanceSquared > nearestSquared || std::abs(bearing) > SeekerFieldOfView / 2 ||
            !hasClearPathTo(ship->getPos()))
            continue;

        mTarget = ship;
        nearestSquared = distanceSquared;
    }
}

bool Seeker::hasClearPathTo(const Point& pos)
{
    // Lying in the rectangle between the two points is not enough: an obstacle must accept contact
    // with this seeker and also cross the straight line.
    const auto blocks = [&](QbObject* obstacle) {
        F32 time = 0;
        return obstacle->collide(this) && segmentIntersectsObject(obstacle, getActualPos(), pos, time);
    };
    return std::ranges::none_of(query(isCollideableType, Rect(getActualPos(), pos)), blocks);
}

void Seeker::turnTowards(const Point& pos, F32 maxTurn)
{
    Point vel = pos - getActualPos();
    const F32 turn = normalizeAngle(vel.ATAN2() - getActualAngle());
    // A turn within the limit keeps the exact direction to the target. A larger one is cut to the
    // limit and goes the short way round: from 0 towards 90 degrees with a limit of 18, the seeker
    // flies at 18.
    if (std::abs(turn) > maxTurn) {
        setActualAngle(getActualAngle() + std::copysign(maxTurn, turn));
        vel.setPolar(1, getActualAngle());
    }

    // Setting the speed anew on each turn makes up for what a push or a bounce has changed.
    vel.normalize(getCruiseSpeed());
    setActualVel(vel);
}

// Contacts

bool Seeker::collide(QbObject* other)
{
    // Tested before the shooter's grace, so even the shooter's own shield turns a fresh seeker
    // away.
    if (isShieldedShip(other))
        return true;
    // The seeker starts a little inside its shooter and would otherwise go off at launch.
    if (other == mShooter && !mBounced && getAge() < ShooterGraceMs)
        return false;
    return isProjectileCollideableType(other->getObjectTypeNumber());
}

bool Seeker::collided(QbObject* other, U32 stateIndex)
{
    if (other->getObjectTypeNumber() == SeekerTypeNumber)
        return meetSeeker(static_cast<Seeker&>(*other), stateIndex);

    if (isShieldedShip(other)) {
        bounceOffShield(static_cast<MoveObject&>(*other), stateIndex);
        return true;
    }

    // A client hides the seeker until the server says what became of it.
    if (stateIndex == ActualState && !isGhost())
        explode(other, getActualPos());
    else if (stateIndex == ActualState && isCollisionEnabled())
        disableCollision();

    // The zero velocity also matters to unpackUpdate(), which enables collision again only when
    // the seeker is moving.
    setVel(stateIndex, {});
    return true;
}

/// False leaves it to the physics to bounce the two apart.
bool Seeker::meetSeeker(Seeker& other, U32 stateIndex)
{
    // Two seekers at 300 meeting head on close at 600 and go off; flying side by side they close
    // at 0 and do not.
    if (isGhost() || stateIndex != ActualState ||
        getActualVel().distSquared(other.getActualVel()) <= HeadOnSpeed * HeadOnSpeed)
        return false;

    // Both are set off here. Should the physics report the contact to the other as well, its
    // second explosion is ignored.
    explode(&other, getActualPos());
    other.explode(this, other.getActualPos());
    return true;
}

void Seeker::bounceOffShield(const MoveObject& ship, U32 stateIndex)
{
    // The seeker leaves straight away from the ship's centre, not at a mirrored angle, and keeps
    // its speed: at offset (30, 40) with speed 100 it leaves at (60, 80).
    Point vel = getPos(stateIndex) - ship.getPos(stateIndex);
    vel.normalize(getVel(stateIndex).len());
    setVel(stateIndex, vel);
    setAngle(stateIndex, vel.ATAN2());
    mBounced = true;
}

void Seeker::damageObject(DamageInfo* info)
{
    const QbObject* damager = info->damagingObject;
    // Area damage without a damaging object passes null on, so the seeker then ends without a
    // blast.
    if (info->damageType == DamageType::Area || (damager && damager->getObjectTypeNumber() == BulletTypeNumber))
        explode(damager, getActualPos());
    else
        bePushedBy(*info);
}

void Seeker::explode(const QbObject* hit, const Point& pos)
{
    constexpr Blast blast{BlastInnerRadius, BlastOuterRadius, BlastForce};
    detonate(pos, hit ? &blast : nullptr);
}

// Clients

U32 Seeker::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = MoveItem::packUpdate(connection, updateMask, stream);
    // Writes two flags: unpackExploded() reads the first, and unpackUpdate() reads the second
    // itself, as the cue for the launch sound.
    packFlightFlags(updateMask, stream);
    if (stream->writeFlag(updateMask & PositionMask))
        stream->writeSignedFloat(getActualAngle() / FloatPi, HeadingBits);
    return leftOver;
}

void Seeker::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    MoveItem::unpackUpdate(connection, stream);

    if (unpackExploded(stream))
        showExplosion(getActualPos(), ShownBlastSize);
    else if (!mExploded && !isCollisionEnabled() && getActualVel() != Point())
        enableCollision();  // the contact that this client saw did not happen

    if (stream->readFlag())
        getGame()->client().playSoundEffectAtPosVel(SFXSeekerFire, getActualPos(), getActualVel());
    if (stream->readFlag())
        setActualAngle(stream->readSignedFloat(HeadingBits) * FloatPi);
}

void Seeker::emitTrailPoint()
{
    const Point vel = getActualVel();
    Point tail;
    // The negative length points backwards. The smoke starts 30 behind at cruise speed, 20 at half
    // of it and 10 at rest.
    tail.setPolar(-(TailLength + FullFlameLength * vel.len() / getCruiseSpeed()), vel.ATAN2());
    mTrail.update(getRenderPos() + tail, UI::TrailSeeker);
}

void Seeker::renderItem(const Point& pos)
{
    if (!isVisible())
        return;

    const U32 lifeTime = static_cast<U32>(getSeekerInfo().projectileLifeTime);
    // The age is capped first because the subtraction is unsigned and would wrap to a huge value
    // once the life time has passed.
    renderSeeker(pos, getActualAngle(), getActualVel().len(), lifeTime - std::min(getAge(), lifeTime));
}

}  // namespace Vorn
