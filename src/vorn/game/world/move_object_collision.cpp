#include "vorn/game/world/move_object.h"

#include "qor/crypto/random.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/borrowed_list.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr S32 MaxPasses = 8;
constexpr F32 MinMoveTime = 1e-6f;
constexpr F32 RestingSpeed = 0.00001f;
constexpr F32 WedgedTimeShare = 0.98f;  // this much of the tick left after every pass means no headway
constexpr F32 ExtraPushTime = 0.002f;
constexpr F32 MaxClearingTime = 100000;
// A speed zone that a mover passes through costs it no pass, up to this many in a tick: each costs a search of all
// that lies in its way, and a pile of them would cost a search of the pile for each. Beyond, the mover's searches leave
// the speed zones out, and it still meets all else. What it passes through stays out of its way until its move
// ends, so it passes each object once at most.
constexpr S32 MaxSpeedZonePasses = 8;
// What else lets a mover through, a shot that bursts at the touch or what a burst shot goes on through (a level's
// pile of cores, say), costs no pass up to this many in a tick, and then a pass each, so that a pile of them ends the
// mover's tick as a corner does, after a bounded number of searches.
constexpr S32 MaxFreePassThroughs = 8;

constexpr F32 ObstacleElasticity = 1.7f;  // 1 stops the motion into the obstacle, and the rest returns it
constexpr F32 MoverRestitution = 0.9f;
constexpr F32 AsteroidCrashDamage = 1.25f;

constexpr F32 MinAudibleCollisionSpeed = 0.25f;
constexpr F32 BounceStrengthPerSpeed = 0.01f;
constexpr F32 MinBounceStrength = 0.5f;

void crashIntoAsteroid(Ship& ship, MoveObject& asteroid)
{
    DamageInfo crash;
    crash.collisionPoint = asteroid.getActualPos();
    crash.impulseVector = asteroid.getActualVel();
    crash.damageAmount = AsteroidCrashDamage;
    crash.damagingObject = &asteroid;

    const bool shielded = ship.primaryActive(ModuleShield) || ship.isSpawnShieldUp();
    ship.damageObject(&crash);
    if (!shielded) {
        crash.damagingObject = &ship;
        asteroid.damageObject(&crash);
    }
}

void damageIfShipMeetsAsteroid(MoveObject& a, MoveObject& b)
{
    if (a.getObjectTypeNumber() == AsteroidTypeNumber && isShipType(b.getObjectTypeNumber()))
        crashIntoAsteroid(static_cast<Ship&>(b), a);
    else if (b.getObjectTypeNumber() == AsteroidTypeNumber && isShipType(a.getObjectTypeNumber()))
        crashIntoAsteroid(static_cast<Ship&>(a), b);
}

Point withLength(Point vector, F32 length)
{
    vector.normalize(length);
    return vector;
}

}  // namespace

bool MoveObject::collide(QbObject*)
{
    return true;
}

bool MoveObject::getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const
{
    centre = getPos(stateIndex);
    radius = mRadius;
    return true;
}

F32 MoveObject::advance(F32 moveTime, U32 stateIndex, bool isBeingDisplaced, Displacers displacers)
{
    const Point startPos = getPos(stateIndex);
    const F32 startTime = moveTime;
    Vector<SafePtr<QbObject>> passedThrough;

    S32 passes = 0;
    S32 speedZonePasses = 0;
    S32 otherPassThroughs = 0;
    while (moveTime > MinMoveTime && passes < MaxPasses) {
        ++passes;
        if (!isBeingDisplaced && getVel(stateIndex).len() < RestingSpeed)
            break;

        F32 collisionTime = moveTime;
        Point collisionPoint;
        QbObject* hit =
            findEarliestCollision(stateIndex, collisionTime, collisionPoint, speedZonePasses < MaxSpeedZonePasses);
        setPos(stateIndex, getPos(stateIndex) + getVel(stateIndex) * (hit ? collisionTime : moveTime));
        if (!hit)
            break;

        const bool isSpeedZone = hit->getObjectTypeNumber() == SpeedZoneTypeNumber;
        if (collided(hit, stateIndex) || hit->collided(this, stateIndex)) {
            passedThrough.push_back(hit);
            hit->disableCollision();
            if (isSpeedZone ? ++speedZonePasses <= MaxSpeedZonePasses : ++otherPassThroughs <= MaxFreePassThroughs)
                --passes;
        } else if (hit->isMoveObject()) {
            if (!meetMover(static_cast<MoveObject*>(hit), moveTime, stateIndex, isBeingDisplaced, displacers))
                break;
        } else if (isCollideableType(hit->getObjectTypeNumber())) {
            bounceOffObstacle(stateIndex, collisionPoint);
        }
        moveTime -= collisionTime;
    }

    for (QbObject* object : passedThrough)
        if (object)
            object->enableCollision();

    // A wedged object stops dead rather than jitter.
    if (passes == MaxPasses && moveTime > startTime * WedgedTimeShare)
        setVel(stateIndex, {});

    return getPos(stateIndex).distanceTo(startPos);
}

/// Bounces off the other mover, or pushes it out of the way. Returns whether this one can go on moving.
bool MoveObject::meetMover(MoveObject* other, F32 moveTime, U32 stateIndex, bool isBeingDisplaced,
                           Displacers& displacers)
{
    if (isBeingDisplaced && displacers.contains(other))
        return false;

    const Point offset = other->getPos(stateIndex) - getPos(stateIndex);
    if (offset.dot(other->getVel(stateIndex) - getVel(stateIndex)) < 0) {
        resolveMoverCollision(stateIndex, other);
        return !isBeingDisplaced;
    }

    const F32 clearingTime = timeUntilClear(stateIndex, other, getPos(stateIndex) + getVel(stateIndex) * moveTime);
    if (clearingTime <= 0)
        return false;

    displacers.push_back(this);
    if (mHitLimit > 0) {
        other->advance(clearingTime + ExtraPushTime, stateIndex, true, displacers);
        --mHitLimit;
    }
    return true;
}

QbObject* MoveObject::findEarliestCollision(U32 stateIndex, F32& collisionTime, Point& collisionPoint,
                                            bool meetsSpeedZones)
{
    Sweep sweep{stateIndex, getVel(stateIndex) * collisionTime, collisionTime, collisionPoint};
    Rect area(getPos(stateIndex), getPos(stateIndex) + sweep.delta);
    area.expand({mRadius, mRadius});

    // Walls go first, so that nothing behind one is touched.
    BorrowedList<DatabaseObject*> found;
    if (getDatabase()) {
        GridBucket::TypeMask leftOut = GridBucket::kindsApartUnmetBy(getObjectTypeNumber());
        if (!meetsSpeedZones)
            leftOut |= GridBucket::kindsOf(SpeedZoneTypeNumber);
        getDatabase()->findObjectsLeavingOut(getCollisionTestFunc(), leftOut, *found, area);
    }
    std::ranges::partition(
        *found, [](const DatabaseObject* object) { return object->getObjectTypeNumber() == BarrierTypeNumber; });

    // What never meets this mover is passed over only now, and not left out of the search: the walls' order, which
    // decides between two that it touches at one instant, comes of a grouping that is not stable, and so of all that
    // the search found.
    const U64 unmet = typesUnmetBy(getObjectTypeNumber());
    // A touch can set off explosions and scripts, which may take other candidates away.
    BorrowedList<SafePtr<QbObject>> candidates;
    for (DatabaseObject* object : *found)
        if (object != this && (unmet >> object->getObjectTypeNumber() & 1) == 0)
            candidates->push_back(static_cast<QbObject*>(object));

    SafePtr<QbObject> earliest;
    for (QbObject* candidate : *candidates) {
        if (!candidate || !candidate->isInDatabase() || !candidate->isCollisionEnabled())
            continue;

        const Vector<Point>* polygon = candidate->getCollisionPoly();
        if (!(polygon ? sweepAgainstPolygon(sweep, candidate, *polygon) : sweepAgainstCircle(sweep, candidate)))
            continue;

        earliest = candidate;
        if (polygon && sweep.time == 0)
            break;
    }

    collisionTime = sweep.time;
    collisionPoint = sweep.contact;
    return earliest;
}

/// Asks both sides whatever the first answers, because each may act on the touch.
bool MoveObject::acceptsContact(QbObject* candidate)
{
    const bool wantedHere = collide(candidate);
    const bool wantedThere = candidate->collide(this);
    return wantedHere && wantedThere;
}

bool MoveObject::sweepAgainstPolygon(Sweep& sweep, QbObject* candidate, const Vector<Point>& polygon)
{
    const Point pos = getPos(sweep.stateIndex);
    Point contact;
    F32 fraction = 0;
    if (!polygonSweptCircleIntersect(polygon.data(), polygon.size(), pos, sweep.delta, mRadius, contact, fraction))
        return false;

    // Something that has ended up inside an obstacle is let out.
    if ((contact == pos && isCollideableType(candidate->getObjectTypeNumber())) || !acceptsContact(candidate))
        return false;

    sweep.contact = contact;
    sweep.delta *= fraction;
    sweep.time *= fraction;
    return true;
}

bool MoveObject::sweepAgainstCircle(Sweep& sweep, QbObject* candidate)
{
    Point centre, otherCentre;
    F32 radius = 0, otherRadius = 0;
    getCollisionCircle(sweep.stateIndex, centre, radius);
    if (!candidate->getCollisionCircle(sweep.stateIndex, otherCentre, otherRadius))
        return false;

    const Point vel = getVel(sweep.stateIndex);
    const Point offset = centre - otherCentre;
    if (vel.dot(offset) >= 0)
        return false;

    const F32 reach = radius + otherRadius;
    const bool touching = offset.len() <= reach;
    F32 time = 0;
    if (!touching &&
        !lowestRootInRange(vel.dot(vel), 2 * offset.dot(vel), offset.dot(offset) - reach * reach, sweep.time, time))
        return false;
    if (!acceptsContact(candidate))
        return false;

    sweep.contact = touching ? centre - withLength(offset, radius) : otherCentre + withLength(offset, otherRadius);
    sweep.delta = vel * time;
    sweep.time = time;
    return true;
}

void MoveObject::bounceOffObstacle(U32 stateIndex, const Point& collisionPoint)
{
    const Point normal = withLength(getPos(stateIndex) - collisionPoint, 1);
    const Point newVel = getVel(stateIndex) - normal * ObstacleElasticity * normal.dot(getVel(stateIndex));
    setVel(stateIndex, newVel);

    if (isGhost())
        emitBounceEffects(collisionPoint, normal, newVel);
}

void MoveObject::emitBounceEffects(const Point& collisionPoint, const Point& normal, const Point& newVel)
{
    constexpr F32 MaxStrength = 100;  // far beyond any speed of play, but a server can send any velocity
    const F32 strength = std::min(normal.dot(newVel) * BounceStrengthPerSpeed, MaxStrength);
    if (!(strength > MinBounceStrength))
        return;

    GameClient& client = getGame()->client();
    client.playSoundEffectAtPosVel(SFXBounceWall, collisionPoint, {}, std::min(1.0f, strength - 0.25f));

    const Color color(strength / 3, strength / 3, strength);
    const Point alongWall = Point(normal.y, -normal.x) * strength * 5;
    for (F32 i = 0; i < 4 * std::sqrt(strength); ++i) {
        const Point scatter = Point(Qor::Random::readF(), Qor::Random::readF()) * (strength + 1);
        const Point vel = normal * scatter.len() + scatter + newVel * 0.05f;
        for (const Point& sideways : {alongWall, -alongWall})
            if (Qor::Random::readB())
                client.getFxManager().addSpark(collisionPoint, vel + sideways, color);
    }
}

void MoveObject::resolveMoverCollision(U32 stateIndex, MoveObject* other)
{
    const Point normal = withLength(other->getPos(stateIndex) - getPos(stateIndex), 1);
    const F32 m1 = mMass;
    const F32 m2 = other->mMass;
    const F32 v1 = getVel(stateIndex).dot(normal);
    const F32 v2 = other->getVel(stateIndex).dot(normal);
    const F32 v1After = (MoverRestitution * m2 * (v2 - v1) + m1 * v1 + m2 * v2) / (m1 + m2);
    const F32 v2After = (MoverRestitution * m1 * (v1 - v2) + m1 * v1 + m2 * v2) / (m1 + m2);

    other->setVel(stateIndex, other->getVel(stateIndex) + normal * (v2After - v2));
    setVel(stateIndex, getVel(stateIndex) + normal * (v1After - v1));

    if (isGhost()) {
        other->mPredictedHit = true;
        playCollisionSound(stateIndex, other, v1);
    } else {
        damageIfShipMeetsAsteroid(*this, *other);
    }
}

void MoveObject::playCollisionSound(U32 stateIndex, MoveObject* other, F32 speed)
{
    if (speed > MinAudibleCollisionSpeed)
        getGame()->client().playSoundEffectAtPos(SFXBounceObject, other->getPos(stateIndex));
}

F32 MoveObject::timeUntilClear(U32 stateIndex, const MoveObject* other, Point targetPos) const
{
    Point centre, otherCentre;
    F32 radius = 0, otherRadius = 0;
    getCollisionCircle(stateIndex, centre, radius);
    other->getCollisionCircle(stateIndex, otherCentre, otherRadius);

    const Point vel = other->getVel(stateIndex);
    const Point offset = otherCentre - targetPos;
    const F32 reach = radius + otherRadius;
    F32 time = -1;
    lowestRootInRange(vel.dot(vel), 2 * vel.dot(offset), offset.dot(offset) - reach * reach, MaxClearingTime, time);
    return time;
}

}  // namespace Vorn
