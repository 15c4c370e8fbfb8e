/*
 * Carries a game object through its life: joining a game, resting and waking, taking part in
 * collisions and blasts, and leaving. Joining enters the object in the game's list of awake
 * objects and, if one is given, in the database. Deletion takes two steps, since an object in a
 * game is first marked with DeletedTypeNumber and queued, and the destructor later undoes its
 * remaining registrations. The collision and damage handlers here are neutral defaults that
 * subclasses override.
 */
#include "vorn/game/world/qb_object.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/world/idle_pass.h"

namespace Vorn {
namespace {

constexpr U32 MaxNestedCollisionDisables = 10;
constexpr S32 TopLayer = 1;

S32 gNextSerialNumber = 0;
S32 gLastAutomaticId = 0;

}  // namespace

// Automatic ids count down from -1, which keeps them apart from positive ids; appendId writes only
// the positive ones.
QbObject::QbObject() : mId(--gLastAutomaticId)
{
    assignNewSerialNumber();
}

QbObject::~QbObject()
{
    IdlePass::noteDestroyed(this);
    leaveAwakeObjects();
    // A deleted object carries DeletedTypeNumber, so its earlier type is put back before it is
    // taken out of the database.
    if (isDeleted())
        setObjectTypeNumber(mTypeBeforeDeletion);
    removeFromDatabase(false);
}

QbObject* QbObject::clone() const
{
    QOR_FAIL("Clone method not implemented!");
}

void QbObject::assignNewSerialNumber()
{
    mSerialNumber = gNextSerialNumber++;
}

void QbObject::addToGame(Game* game, GridDatabase* database)
{
    QOR_ASSERT(!mGame, "Error: Object already in a game in QbObject::addToGame.");
    QOR_ASSERT(game, "Error: thefGame is NULL in QbObject::addToGame.");

    mGame = game;
    // Walls are many, and never change: the idle pass never takes them, so they never join the objects awake.
    mResting = getObjectTypeNumber() == BarrierTypeNumber;
    if (!mResting)
        game->getAwakeObjects().add(*this);
    if (database) {
        // The extent has to be known before the object enters the database, which happens just
        // below.
        if (!isExtentSet())
            updateExtentInDatabase();
        addToDatabase(database);
    }
    mCreationTime = game->getCurrentTime();

    // Joining a game can run scripts, and one of them can remove the newcomer.
    const SafePtr<QbObject> self = this;
    onAddedToGame(game);
    if (ServerGame* server = game->asServer(); server && self)
        server->addObjectToRecorderScope(this);
}

void QbObject::onAddedToGame(Game* game)
{
    game->countObjectAdded();
}

void QbObject::removeFromGame(bool deleteObject)
{
    releaseFromPlay();
    // An object that is kept forgets its game here and can be added to one again. One that is to
    // be deleted keeps its game pointer, and its destructor takes it off the awake list.
    if (!deleteObject) {
        leaveAwakeObjects();
        mGame = nullptr;
    }
    removeFromDatabase(deleteObject);
}

void QbObject::wake()
{
    // Being awake already means being listed, so this keeps an object from joining the list twice.
    if (!mResting)
        return;
    mResting = false;
    if (mGame)
        mGame->getAwakeObjects().add(*this);
    IdlePass::noteWoken(this);
}

void QbObject::rest()
{
    mResting = true;
    leaveAwakeObjects();
}

void QbObject::leaveAwakeObjects()
{
    if (mAwakeEntry.list)
        mAwakeEntry.list->remove(*this);
}

void QbObject::deleteObject(U32 delayMs)
{
    // A second call must stop here, or it would save DeletedTypeNumber as the type to restore.
    if (isDeleted())
        return;

    releaseFromPlay();
    mTypeBeforeDeletion = getObjectTypeNumber();
    setObjectTypeNumber(DeletedTypeNumber);
    // Without a game there is no queue and the delay is ignored: the object is gone on return, so
    // callers must not touch it afterwards.
    if (mGame)
        mGame->addToDeleteList(this, delayMs);
    else
        delete this;
}

void QbObject::idle(IdleCallPath) {}

GameClient* QbObject::getClientGame() const
{
    return mGame ? mGame->asClient() : nullptr;
}

void QbObject::setUserAssignedId(S32 id, bool permitZero)
{
    // An id of 0 is ignored unless permitted, which leaves the automatic negative id in place.
    if (id != 0 || permitZero)
        mId = id;
}

void QbObject::setTeam(S32 team)
{
    if (team == mTeam)
        return;
    mTeam = team;
    setMaskBits(TeamMask);
}

Color QbObject::getColor() const
{
    // The editor's copies have no game of their own, and take the colours of the level being edited.
    const Game* game = mGame ? mGame : Game::getScriptGame();
    if (!game)
        return Colors::White;
    return game->getGameType() ? game->getObjTeamColor(this) : game->getTeamColor(mTeam);
}

void QbObject::setOwner(ClientInfo* owner)
{
    mOwner = owner;
}

void QbObject::onGeomChanged()
{
    GeomObject::onGeomChanged();
    updateExtentInDatabase();
    setMaskBits(GeomMask);
}

void QbObject::onPointsChanged()
{
    GeomObject::onPointsChanged();
    updateExtentInDatabase();
}

// A mover's sweep needs a yes from both sides, so this default lets movers go through the object
// without a contact.
bool QbObject::collide(QbObject*)
{
    return false;
}

// False leaves the contact to the mover, which then bounces or pushes; true would let it pass
// through.
bool QbObject::collided(QbObject*, U32)
{
    return false;
}

// Calls nest, so each needs its own enableCollision, and the object can be hit again once the
// count is back to 0. A mover holds one on everything it passes through until its advance ends.
void QbObject::disableCollision()
{
    QOR_ASSERT(mDisableCollisionCount < MaxNestedCollisionDisables, "Too many disabled collisions");
    ++mDisableCollisionCount;
}

void QbObject::enableCollision()
{
    QOR_ASSERT(mDisableCollisionCount > 0, "Trying to enable collision, already enabled");
    --mDisableCollisionCount;
}

void QbObject::damageObject(DamageInfo*) {}

Vector<Point> QbObject::getRepairLocations(const Point&) const
{
    return {getPos()};
}

QbObject::BlastSearch QbObject::findBlastTargets(const Point& centre, S32 outerRadius, TestFunc test) const
{
    Vector<QbObject*> inReach = query(test, Rect(centre, static_cast<F32>(outerRadius)));
    // Counted before the spent objects are dropped, so the number can exceed that of the targets
    // returned.
    const S32 found = inReach.size();
    inReach.eraseIf([](const QbObject* object) { return object->isSpent(); });
    return {watchAll(inReach), found};
}

bool QbObject::damageInBlast(QbObject& victim, const Point& centre, S32 innerRadius, S32 outerRadius,
                             const DamageInfo& info, F32 force)
{
    // Checked again for each victim, because damage dealt earlier in the same blast may have
    // removed or spent this one.
    if (!victim.isInDatabase() || &victim == info.damagingObject || victim.isSpent())
        return false;

    const F32 inner = static_cast<F32>(innerRadius);
    const F32 outer = static_cast<F32>(outerRadius);
    const Point offset = victim.getPos() - centre;
    F32 time = 0;
    Point normal;
    // The search took in a rectangle, so the true distance is tested here. A wall between the
    // centre and the victim's position shields it entirely.
    if (offset.lenSquared() > outer * outer || !mGame->objectCanDamageObject(info.damagingObject, &victim) ||
        findObjectLOS(isWallType, ActualState, centre, victim.getPos(), time, normal))
        return false;

    const F32 distance = offset.len();
    // Full strength up to the inner radius, then a linear fall to 0 at the outer one: with radii
    // 100 and 200, a distance of 150 gives 0.5. The division is reached only when the distance
    // lies between the two, so the radii differ.
    const F32 strength = distance <= inner ? 1 : 1 - (distance - inner) / (outer - inner);

    DamageInfo hit = info;
    hit.collisionPoint -= info.impulseVector;
    hit.impulseVector = offset;
    hit.impulseVector.normalize();
    hit.impulseVector *= force * strength;
    // A client only predicts the push.
    hit.damageAmount = isGhost() ? 0 : hit.damageAmount * strength;
    // An owner caught in its own blast takes damage scaled by the weapon's self multiplier; the
    // push is not scaled.
    if (victim.getOwner() && victim.getOwner() == info.damagingObject->getOwner())
        hit.damageAmount *= hit.damageSelfMultiplier;

    // Read before the damage, since a victim that deletes itself changes its type number.
    const bool isShip = isShipType(victim.getObjectTypeNumber());
    victim.damageObject(&hit);
    return isShip;
}

bool QbObject::segmentIntersectsObject(const QbObject* other, const Point& start, const Point& end, F32& time)
{
    Point centre;
    F32 radius = 0;
    // The circle takes precedence over a polygon here. A hit exactly at the segment's end, at time
    // 1, does not count.
    if (other->getCollisionCircle(ActualState, centre, radius))
        return circleSegmentIntersect(centre, radius, start, end, time) && time < 1;

    const Vector<Point>* polygon = other->getCollisionPoly();
    Point normal;
    return polygon && polygonLineIntersect(polygon->data(), polygon->size(), true, start, end, time, normal) &&
           time < 1;
}

bool QbObject::circleIntersectsObject(const Point& centre, F32 radius) const
{
    // Here the polygon comes first, and an empty one falls through to the circle.
    if (const Vector<Point>* polygon = getCollisionPoly(); polygon && !polygon->empty()) {
        Point contact;
        return polygonCircleIntersect(polygon->data(), polygon->size(), centre, radius * radius, contact);
    }

    Point ownCentre;
    F32 ownRadius = 0;
    return getCollisionCircle(ActualState, ownCentre, ownRadius) &&
           centre.distSquared(ownCentre) < (radius + ownRadius) * (radius + ownRadius);
}

void QbObject::renderLayer(S32 layerIndex)
{
    // Objects draw once, in layer 1, unless a subclass spreads itself over several layers.
    if (layerIndex == TopLayer)
        render();
}

bool QbObject::processArguments(S32, const char**, Game*)
{
    Qor::logMessage(Qor::LogError, "Missing processArguments for %s", getClassName());
    return false;
}

std::string QbObject::toLevelCode() const
{
    QOR_FAIL("This object cannot be serialized");
}

std::string QbObject::appendId(const std::string& name) const
{
    // Name "Flag" with id 7 becomes "Flag!7"; with an automatic id it stays "Flag".
    return mId > 0 ? name + "!" + intToString(mId) : name;
}

}  // namespace Vorn
