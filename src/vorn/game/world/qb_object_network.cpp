/*
 * Replicates level objects between a server and its clients. A new ghost first learns its game,
 * then joins that game's database once added. `getUpdatePriority` ranks objects by what the viewer
 * would notice and by how long they have waited. The write and read pairs must consume the same
 * bits in the same order, since nothing in the stream marks where a field ends.
 */
#include "vorn/game/world/qb_object.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_client.h"

namespace Vorn {
namespace {

constexpr U8 TeamBits = 4;
// Four bits hold 0 to 15, and `packTeam` shifts `TeamHostile` to 0, so this is the team that
// travels as 15.
constexpr S32 HighestPackedTeam = (1 << TeamBits) - 1 + TeamHostile;
constexpr U8 VelocityAngleBits = 10;

constexpr F32 PriorityRange = 500;
constexpr F32 ApproachingPriority = 0.7f;
constexpr F32 FirstUpdatePriority = 2.5f;
constexpr F32 PriorityPerSkip = 0.2f;

GameClient* clientOf(GhostConnection* connection)
{
    GameClient* client = static_cast<GameConnection*>(connection)->getClientGame();
    QOR_ASSERT(client, "Should only be client here!");
    return client;
}

/// What is near the viewer, or coming at him, matters most.
F32 priorityForViewer(const QbObject& object, const QbObject& viewer)
{
    const Point centre = viewer.getExtent().getCenter();
    const Rect& extent = object.getExtent();
    // Clamping the viewer's centre to the extent gives the nearest point of the box, so a long
    // wall counts as near when any part of it is. Inside the box the offset is zero.
    const Point nearest(std::max(extent.min.x, std::min(centre.x, extent.max.x)),
                        std::max(extent.min.y, std::min(centre.y, extent.max.y)));
    const Point offset = nearest - centre;

    // Falls linearly with distance: 1 at the viewer, 0.8 at 100 units, 0 at 500, and negative
    // beyond.
    const F32 priority = (PriorityRange - offset.len()) / PriorityRange;
    // The offset points from viewer to object, so a negative product means that the relative
    // velocity closes the gap.
    const bool approaching = (object.getVel() - viewer.getVel()).dot(offset) < 0;
    return approaching ? priority + ApproachingPriority : priority;
}

}  // namespace

void QbObject::onGhostAddBeforeUpdate(GhostConnection* connection)
{
    mGame = clientOf(connection);
}

bool QbObject::onGhostAdd(GhostConnection* connection)
{
    GameClient* client = clientOf(connection);
    // Drops the pointer that `onGhostAddBeforeUpdate` set, so that `addToGame` starts with an
    // object that is in no game.
    mGame = nullptr;
    addToGame(client, client->getGameObjDatabase());
    return true;
}

F32 QbObject::getUpdatePriority(GhostConnection* connection, U32 updateMask, S32 updateSkips)
{
    F32 priority = 0;
    if (const QbObject* viewer = static_cast<GameConnection*>(connection)->getControlObject())
        priority += priorityForViewer(*this, *viewer);
    if (updateMask == U32Max)
        priority += FirstUpdatePriority;
    // Waiting raises the priority without limit, so a distant object gets its turn: 13 skips add
    // 2.6, more than the bonus for a full update mask.
    return static_cast<F32>(updateSkips) * PriorityPerSkip + priority;
}

void QbObject::markAsGhost()
{
    clearNetFlags(Ghostable | ScopeLocal);
    setNetFlags(IsGhost);
}

void QbObject::setScopeAlways()
{
    mGame->addScopeAlwaysObject(this);
}

void QbObject::setControllingConnection(ControlObjectConnection* connection)
{
    mControllingConnection = connection;
}

void QbObject::writeControlState(BitStream*) {}

void QbObject::readControlState(BitStream*) {}

void QbObject::writePosition(GhostConnection* connection, const Point& pos, BitStream* stream)
{
    static_cast<GameConnection*>(connection)->writeCompressedPoint(pos, stream);
}

Point QbObject::readPosition(GhostConnection* connection, BitStream* stream)
{
    Point pos;
    static_cast<GameConnection*>(connection)->readCompressedPoint(pos, stream);
    return pos.isFinite() ? pos : Point();
}

void QbObject::writeCompressedVelocity(const Point& vel, U32 maxMagnitude, BitStream* stream)
{
    // The flags choose one of three forms. With a maximum of 1000, a zero magnitude is one set
    // bit, 600 is two clear bits with angle and length, and 1500 is a clear and a set bit followed
    // by the whole vector.
    const U32 magnitude = saturatingCast<U32>(vel.len());
    if (stream->writeFlag(magnitude == 0))
        return;

    if (stream->writeFlag(magnitude > maxMagnitude)) {
        vel.write(stream);
        return;
    }
    stream->writeSignedFloat(radiansToUnit(vel.ATAN2()), VelocityAngleBits);
    stream->writeRangedU32(std::min(magnitude, maxMagnitude), 0, maxMagnitude);
}

void QbObject::readCompressedVelocity(Point& vel, U32 maxMagnitude, BitStream* stream)
{
    // Also the result when the first flag says that the object stands still.
    vel = {};
    if (stream->readFlag())
        return;

    if (stream->readFlag()) {
        vel.read(stream);
        if (!vel.isFinite())
            vel = {};
        return;
    }
    const F32 angle = unitToRadians(stream->readSignedFloat(VelocityAngleBits));
    vel.setPolar(static_cast<F32>(stream->readRangedU32(0, maxMagnitude)), angle);
}

void QbObject::packTeam(BitStream* stream) const
{
    // A level line can name any team. One that does not fit travels as a team that no level has.
    const S32 team = mTeam >= TeamHostile && mTeam <= HighestPackedTeam ? mTeam : HighestPackedTeam;
    stream->writeInt(team - TeamHostile, TeamBits);
}

void QbObject::unpackTeam(BitStream* stream)
{
    mTeam = static_cast<S32>(stream->readInt(TeamBits)) + TeamHostile;
}

}  // namespace Vorn
