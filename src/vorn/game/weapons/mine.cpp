/*
 * Runs a laid explosive through its states on the server: unarmed until its surroundings are
 * empty, armed until something enters them, then exploded. `idle` makes these steps, while shots
 * and damage can set it off in either state. A blast from another mine only starts a timer, which
 * a later `idle` acts on. Clients get the armed flag with each update and the allegiance with the
 * first, and choose sounds and drawing from them.
 */
#include "vorn/game/weapons/mine.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/media/art/weapon_art.h"

namespace Vorn {
namespace {

constexpr F32 TriggerRange = 50;
constexpr U32 ChainDelayMs = 100;

}  // namespace

QOR_IMPLEMENT_CLASS(Mine, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Mine::Mine(const Point& pos, QbObject* shooter) : Burst(WeaponMine, pos, shooter)
{
    setObjectTypeNumber(MineTypeNumber);
    // Replaces the kill string that the `Ordnance` constructor took from the shooter.
    mKillString = "mine";
}

Mine* Mine::clone() const
{
    return new Mine(*this);
}

void Mine::idle(IdleCallPath path)
{
    drift(path);
    if (mExploded || path != IdleCallPath::ServerMainLoop)
        return;

    // Comes before the arming logic, so a mine caught in a chain goes off even if it never armed.
    if (mChainTimer.update(mCurrentMove.time))
        return explode(getActualPos());

    // Evaluated once, before `mArmed` changes, because the answer depends on it. A mine that arms
    // in this tick can be triggered by nearness in the next at the earliest.
    const bool somethingNear = isSomethingNear();
    if (mArmed && somethingNear) {
        explode(getActualPos());
    } else if (!mArmed && !somethingNear) {
        mArmed = true;
        setMaskBits(ArmedMask);
    }
}

/// Other mines don't keep this one from arming, but set it off once it has.
bool Mine::isSomethingNear() const
{
    const Point pos = getActualPos();
    for (const QbObject* object : query(isMineTriggerType, Rect(pos, TriggerRange))) {
        if (object->getObjectTypeNumber() == MineTypeNumber && (!mArmed || object == this))
            continue;

        Point centre;
        F32 radius = 0;
        // Measures to the edge of the object's circle: one of radius 20 passes at a distance of 69
        // but not at 70.
        if (object->getCollisionCircle(ActualState, centre, radius) && centre.distanceTo(pos) < radius + TriggerRange)
            return true;
    }
    return false;
}

// Ships that touch it are left to `isSomethingNear`; here only a projectile sets it off.
bool Mine::collide(QbObject* other)
{
    explodeIfShot(other);
    return false;
}

void Mine::damageObject(DamageInfo* info)
{
    // May be null, in which case the damage amount alone decides.
    const QbObject* damager = info->damagingObject;
    const U8 damagerType = damager ? damager->getObjectTypeNumber() : U8{UnknownTypeNumber};

    // Otherwise one burst would clear a whole minefield.
    if (damagerType == BurstTypeNumber && damager->getPos().distSquared(getPos()) > TriggerRange * TriggerRange)
        return;

    // The timer makes a chain of mines spread over ticks instead of within one blast. It starts
    // whatever the damage amount, unlike the case below.
    if (damagerType == MineTypeNumber)
        mChainTimer.resetTo(ChainDelayMs);
    else if (info->damageAmount > 0)
        explode(getActualPos());
}

U32 Mine::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    const U32 leftOver = Burst::packUpdate(connection, updateMask, stream);
    if (updateMask & InitialMask)
        packAllegiance(connection, stream);
    stream->writeFlag(mArmed);
    return leftOver;
}

void Mine::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    Burst::unpackUpdate(connection, stream);
    if (mInitial)
        unpackAllegiance(stream);

    // The old state is kept so that the arming sound plays on the change alone; a mine first seen
    // already armed makes no sound.
    const bool wasArmed = std::exchange(mArmed, stream->readFlag());
    if (mInitial && !mArmed)
        getGame()->client().playSoundEffectAtPos(SFXMineDeploy, getActualPos());
    else if (!mInitial && mArmed && !wasArmed)
        getGame()->client().playSoundEffectAtPos(SFXMineArm, getActualPos());
}

void Mine::renderItem(const Point& pos)
{
    if (!isVisible())
        return;
    // Without a viewer the mine is passed as armed, and `isRevealedToLocalPlayer` is true as well,
    // so it is drawn with the same flags as in the editor.
    const bool hasViewer = getGame()->client().getLocalRemoteClientInfo() != nullptr;
    renderMine(pos, mArmed || !hasViewer, isRevealedToLocalPlayer());
}

void Mine::renderEditor(F32, bool)
{
    renderMine(getActualPos(), true, true);
}

void Mine::renderDock()
{
    renderMineDock(getActualPos());
}

const char* Mine::getEditorHelpString() const
{
    return "Mines can be prepositioned, and are are \"hostile to all\". [M]";
}

}  // namespace Vorn
