/*
 * Runs a beam and the projector that holds it up as two separate game objects. On the server an
 * enabled projector has at most one field, made in onEnabled and deleted in onDisabled; clients
 * get the field as a ghost. When a ship of the field's team touches the beam, collide takes it
 * down, and idle puts it back once the line is clear. Both steps set the status bit, so that
 * clients hear of the change. For the editor, the projector works out and draws the beam without a
 * field object.
 */
#include "vorn/game/items/force_field.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/geometry/force_field_shapes.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/media/art/engineered_art.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn {
namespace {

// Without a margin, the box of a level beam would have no height and that of an upright one no
// width.
constexpr F32 BoundsMargin = 5;
// The shortest time that the field stays down. If the line is still blocked after these 250 ms,
// idle looks again no sooner than RetryTimeMs later, and so on until it is free.
constexpr U32 DownTimeMs = 250;
constexpr U32 RetryTimeMs = 10;

constexpr F32 FieldStartOffset = 15;
constexpr F32 SelectionOffset = 5;

}  // namespace

QOR_IMPLEMENT_CLASS(ForceField, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

ForceField::ForceField(S32 team, const Point& start, const Point& end)
{
    setNetFlags(Ghostable);
    setObjectTypeNumber(ForceFieldTypeNumber);
    setNewGeometry(GeomSimpleLine);
    setTeam(team);
    setEnds(start, end);
}

// The constructor and a ghost's first update both come through here, which keeps the outline, the
// geometry and the database extent in step with the ends. The ends are stored first because
// calcExtents reads them.
void ForceField::setEnds(const Point& start, const Point& end)
{
    mStart = start;
    mEnd = end;
    mOutline = computeGeom(start, end);
    setGeom({start, end});
    updateExtentInDatabase();
}

Vector<Point> ForceField::computeGeom(const Point& start, const Point& end, F32 scale)
{
    return getForceFieldBeamGeometry(start, end, scale);
}

Rect ForceField::computeBounds(const Point& start, const Point& end)
{
    Rect bounds(start, end);
    bounds.expand({BoundsMargin, BoundsMargin});
    return bounds;
}

// The search gives the hit as a fraction of the line. From (0, 0) along (1, 0) the line runs to
// (2500, 0), and a hit at 0.1 brings the end back to (250, 0). The normal needs length 1, or the
// reach changes with it. A null database counts as having no wall.
DatabaseObject* ForceField::findForceFieldEnd(const GridDatabase* database, const Point& start, const Point& normal,
                                              Point& end)
{
    end = start + normal * MaxLength;

    F32 time = 0;
    Point wallNormal;
    DatabaseObject* wall =
        database ? database->findObjectLOS(isWallType, ActualState, start, end, time, wallNormal) : nullptr;
    if (wall)
        end = start + (end - start) * time;
    return wall;
}

// True means that the field blocks the object.
bool ForceField::collide(QbObject* other)
{
    if (!mFieldUp)
        return false;

    // Of the objects that are not ships, only a flag gets through, and only when the field's team
    // is TeamHostile.
    if (!isShipType(other->getObjectTypeNumber()))
        return other->getObjectTypeNumber() != FlagTypeNumber || getTeam() != TeamHostile;
    if (other->getTeam() != getTeam())
        return true;

    // A ghost lets the ship pass but waits for the server to tell it that the field is down. The
    // timer starts before the wake because isAtRest holds for as long as the timer is at 0.
    if (!isGhost()) {
        mFieldUp = false;
        mDownTimer.resetTo(DownTimeMs);
        setMaskBits(StatusMask);
        wake();
    }
    return false;
}

void ForceField::idle(IdleCallPath path)
{
    if (path != IdleCallPath::ServerMainLoop || !mDownTimer.update(mCurrentMove.time))
        return;

    // Whatever this finds on the line puts off the return, so the beam does not close on a ship
    // that is still passing. Further ships do not restart the timer, since collide returns early
    // while the field is down.
    F32 time = 0;
    Point normal;
    if (findObjectLOS(isForceFieldCollideableType, ActualState, mStart, mEnd, time, normal)) {
        mDownTimer.resetTo(RetryTimeMs);
        return;
    }

    mFieldUp = true;
    setMaskBits(StatusMask);
}

U32 ForceField::packUpdate(GhostConnection*, U32 updateMask, BitStream* stream)
{
    if (stream->writeFlag(updateMask & InitialMask)) {
        mStart.write(stream);
        mEnd.write(stream);
        packTeam(stream);
    }
    // The state goes out with every update, so StatusMask only has to cause one. The ends and the
    // team are sent just with InitialMask.
    stream->writeFlag(mFieldUp);
    return 0;
}

void ForceField::unpackUpdate(GhostConnection*, BitStream* stream)
{
    const bool initial = stream->readFlag();
    if (initial) {
        Point start;
        Point end;
        start.read(stream);
        end.read(stream);
        unpackTeam(stream);
        setEnds(start, end);
    }

    // The old state is kept to tell a change from an update that repeats it. A first update plays
    // a sound in either case, and setEnds has by then put mStart in place for it.
    const bool wasUp = std::exchange(mFieldUp, stream->readFlag());
    if (GameClient* client = getClientGame(); client && (initial || mFieldUp != wasUp))
        client->playSoundEffectAtPos(mFieldUp ? SFXForceFieldUp : SFXForceFieldDown, mStart);
}

void ForceField::render()
{
    renderForceField(mStart, mEnd, getColor(), mFieldUp);
}

QOR_IMPLEMENT_CLASS(ForceFieldProjector, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

ForceFieldProjector::ForceFieldProjector(S32 team, const Point& anchor, const Point& normal)
    : EngineeredItem(team, anchor, normal)
{
    setObjectTypeNumber(ForceFieldProjectorTypeNumber);
    ForceFieldProjector::onPointsChanged();
}

ForceFieldProjector* ForceFieldProjector::clone() const
{
    auto* copy = new ForceFieldProjector(*this);
    // The copy must not share the field: it would delete the original's beam when disabled, and
    // onEnabled would make none for it.
    copy->mField = nullptr;
    return copy;
}

Vector<Point> ForceFieldProjector::getObjectGeometry(const Point& anchor, const Point& normal) const
{
    return getForceFieldProjectorGeometry(anchor, normal);
}

// An anchor at (100, 50) with the normal (0, 1) gives a start at (100, 65) at scale 1.
Point ForceFieldProjector::getForceFieldStartPoint(const Point& anchor, const Point& normal, F32 scale)
{
    return anchor + normal * (FieldStartOffset * scale);
}

void ForceFieldProjector::getForceFieldStartAndEndPoints(Point& start, Point& end) const
{
    start = getForceFieldStartPoint(getPos(), mAnchorNormal);
    ForceField::findForceFieldEnd(getDatabase(), start, mAnchorNormal, end);
}

void ForceFieldProjector::onEnabled()
{
    // Being enabled twice must not leave two beams, and only a server makes one. Outside a
    // database there are no walls to search and no game to add the field to.
    if (mField || !isInDatabase() || !getGame() || !getGame()->isServer())
        return;

    Point start;
    Point end;
    getForceFieldStartAndEndPoints(start, end);
    mField = new ForceField(getTeam(), start, end);
    mField->addToGame(getGame(), getGame()->getGameObjDatabase());
}

void ForceFieldProjector::onDisabled()
{
    if (mField)
        mField->deleteObject();
    // Cleared at once, so that onEnabled can make a new field straight away, as setTeamFromLua
    // needs.
    mField = nullptr;
}

void ForceFieldProjector::creditKill(ClientInfo& killer)
{
    ++killer.getStatistics()->mFFsKilled;
}

void ForceFieldProjector::idle(IdleCallPath path)
{
    if (path == IdleCallPath::ServerMainLoop)
        healObject(mCurrentMove.time);
}

Point ForceFieldProjector::getScriptPos() const
{
    return getPos() + mAnchorNormal * getRadius();
}

void ForceFieldProjector::setTeamFromLua(lua_State* L, S32 index)
{
    const S32 oldTeam = getTeam();
    EngineeredItem::setTeamFromLua(L, index);
    mHomeTeam = getTeam();

    // The field took its team when it was made, so a new team needs a new field.
    if (getTeam() != oldTeam && isEnabled()) {
        onDisabled();
        onEnabled();
    }
}

void ForceFieldProjector::removeForScript()
{
    // The field is an object of its own and has to be taken down along with its projector.
    onDisabled();
    EngineeredItem::removeForScript();
}

void ForceFieldProjector::onPointsChanged()
{
    EngineeredItem::onPointsChanged();
    if (isSnapped())
        recomputeFieldEnd();
}

// This searches the wall segments, while getForceFieldStartAndEndPoints searches the projector's
// own database. The search also writes mForceFieldEndPoint, so it has to come before the extent.
// If no segment is hit, the end segment becomes null and the beam has its full length.
void ForceFieldProjector::recomputeFieldEnd()
{
    WallSegmentManager* walls = getDatabase() ? getDatabase()->getWallSegmentManager() : nullptr;
    const Point start = getForceFieldStartPoint(getPos(), mAnchorNormal);
    setEndSegment(dynamic_cast<WallSegment*>(ForceField::findForceFieldEnd(
        walls ? walls->getWallSegmentDatabase() : nullptr, start, mAnchorNormal, mForceFieldEndPoint)));

    Rect extent(ForceField::computeGeom(start, mForceFieldEndPoint));
    extent.unionRect(calcExtents());
    setExtent(extent);
}

void ForceFieldProjector::render()
{
    // In a running game the field draws itself, so only the projector is drawn here. Otherwise
    // renderEditor adds the beam.
    if (const GameClient* client = getClientGame(); client && client->isConnectedToServer())
        renderForceFieldProjector(mCollisionPolyPoints, getPos(), getColor(), isEnabled(), getHealRate());
    else
        renderEditor(1, false);
}

void ForceFieldProjector::renderEditor(F32, bool)
{
    if (!isSnapped())
        return renderDock();

    renderForceFieldProjector(mCollisionPolyPoints, getPos(), getColor(), true, getHealRate());
    renderForceField(getForceFieldStartPoint(getPos(), mAnchorNormal), mForceFieldEndPoint, getColor(), true);
}

void ForceFieldProjector::renderDock()
{
    renderSymbol('>');
}

const char* ForceFieldProjector::getEditorHelpString() const
{
    return "Creates a force field that lets only team members pass. [F]";
}

F32 ForceFieldProjector::getSelectionOffsetMagnitude() const
{
    return SelectionOffset;
}

}  // namespace Vorn
