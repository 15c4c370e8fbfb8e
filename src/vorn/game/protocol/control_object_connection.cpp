/*
 * Carries moves from client to server and corrections back, each in front of the ghost data of its
 * packet. The client queues moves with a snapshot of the ship, runs them at once and resends them
 * until they are acknowledged or have travelled three times. The server runs each move index at
 * most once, within a time credit, and compares checksums to decide whether to send its state.
 * When state arrives, the client rewinds, reads the whole packet and then replays what is still
 * pending. Both ends must also agree on the centre around which positions are compressed.
 */
#include "vorn/game/protocol/control_object_connection.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/ship/ship.h"

#include <cmath>

namespace Vorn {
namespace {

constexpr U8 ControlCRCBits = 16;
constexpr U32 ControlCRCMask = (1 << ControlCRCBits) - 1;
constexpr U8 MoveIndexBits = 8;

/// Frames that have not been sent yet become one move, as long as it stays shorter than this.
constexpr U32 MergedMoveTimeLimit = 50;

/// The area around the control object within which a position travels in whole units.
constexpr U32 CompressionWindowWidth = 1500;
// Offsets from 0 to 1500 and from 0 to 1200 take 11 bits each, which makes 23 with the flag in
// front.
constexpr U32 CompressionWindowHeight = 1200;

/// Move indices wrap around.
bool isBefore(U8 index, U8 other)
{
    // The signed difference handles the wrap: for 250 and 3 it is -9, so 250 comes first. This
    // holds while the two are less than 128 apart, and at most 63 moves are pending.
    return static_cast<S8>(index - other) < 0;
}

/// Nothing when the coordinate lies outside the window.
std::optional<U32> toWindowOffset(F32 coordinate, F32 centre, U32 windowSize)
{
    // The half rounds to the nearest unit. With a centre of 100 and a width of 1500, 110.4 becomes
    // offset 760, which readWindowCoordinate turns back into 110.
    const F32 offset = std::floor(coordinate - centre + (F32(windowSize / 2) + 0.5f));
    return offset >= 0 && offset <= F32(windowSize) ? std::optional(U32(offset)) : std::nullopt;
}

F32 readWindowCoordinate(BitStream* stream, F32 centre, U32 windowSize)
{
    return centre + F32(stream->readRangedU32(0, windowSize)) - F32(windowSize / 2);
}

void runMove(QbObject& object, const Move& move, IdleCallPath path)
{
    object.setCurrentMove(move);
    object.idle(path);
}

}  // namespace

struct ControlObjectConnection::ControlPacketNotify : Qor::GhostPacketNotify
{
    U8 firstUnsentMoveIndex = 0;
    /// Where the client predicted its ship. A server that agrees compresses positions around this.
    Point compressPosition;
};

ControlObjectConnection::ControlObjectConnection() = default;
ControlObjectConnection::~ControlObjectConnection() = default;

void ControlObjectConnection::setControlObject(QbObject* object)
{
    // The former object is released first, so that it does not keep pointing at this connection.
    if (mControlObject)
        mControlObject->setControllingConnection(nullptr);
    mControlObject = object;
    if (object)
        object->setControllingConnection(this);
}

QbObject* ControlObjectConnection::getControlObject() const
{
    return mControlObject;
}

Ship* ControlObjectConnection::getControlledShip() const
{
    const bool isShip = mControlObject && mControlObject->getObjectTypeNumber() == ShipTypeNumber;
    return isShip ? static_cast<Ship*>(mControlObject.get()) : nullptr;
}

U32 ControlObjectConnection::getControlCRC() const
{
    if (!mControlObject)
        return 0;

    Qor::PacketStream stream;
    // An object without a ghost has index -1, which the modulo brings below MaxGhostCount.
    // Including the index makes the checksums differ when the two ends control different objects.
    stream.writeInt(U32(getGhostIndex(mControlObject)) % MaxGhostCount, GhostIndexBits);
    mControlObject->writeControlState(&stream);
    // The checksum covers whole bytes, so the padding bits must be the same on both ends.
    stream.zeroToByteBoundary();
    return stream.calculateCRC(0, stream.getBytePosition()) & ControlCRCMask;
}

void ControlObjectConnection::writeCompressedPoint(const Point& point, BitStream* stream) const
{
    // The flag is written just when compression is on. readCompressedPoint makes the same test, so
    // a differing mCompressPoints would misalign the rest of the packet.
    if (mCompressPoints) {
        const auto x = toWindowOffset(point.x, mCompressPointsRelativeTo.x, CompressionWindowWidth);
        const auto y = toWindowOffset(point.y, mCompressPointsRelativeTo.y, CompressionWindowHeight);
        if (stream->writeFlag(x && y)) {
            stream->writeRangedU32(*x, 0, CompressionWindowWidth);
            stream->writeRangedU32(*y, 0, CompressionWindowHeight);
            return;
        }
    }
    point.write(stream);
}

void ControlObjectConnection::readCompressedPoint(Point& point, BitStream* stream) const
{
    if (mCompressPoints && stream->readFlag()) {
        point.x = readWindowCoordinate(stream, mCompressPointsRelativeTo.x, CompressionWindowWidth);
        point.y = readWindowCoordinate(stream, mCompressPointsRelativeTo.y, CompressionWindowHeight);
    } else {
        point.read(stream);
    }
}

// The packet cycle

std::unique_ptr<Qor::PacketNotify> ControlObjectConnection::allocNotify()
{
    return std::make_unique<ControlPacketNotify>();
}

// The control part has to come first, because on the server it sets the compression centre for the
// positions that follow.
void ControlObjectConnection::writePacket(BitStream* stream, Qor::PacketNotify* notify)
{
    if (isInitiator())
        writeMoves(stream, static_cast<ControlPacketNotify&>(*notify));
    else
        writeControlState(stream);
    GhostConnection::writePacket(stream, notify);
}

void ControlObjectConnection::readPacket(BitStream* stream)
{
    if (isInitiator()) {
        if (!readControlState(stream))
            return setPacketError("Invalid control object.");
        GhostConnection::readPacket(stream);
        // The replay waits until the ghost updates are in, so that the moves run against the
        // newest state of the other objects.
        if (mMovesNeedReplay && !hasPacketError())
            replayPendingMoves();
    } else {
        readMoves(stream);
        GhostConnection::readPacket(stream);
    }
}

void ControlObjectConnection::packetReceived(Qor::PacketNotify* notify)
{
    const auto& delivered = static_cast<const ControlPacketNotify&>(*notify);
    // The index advances with each removal, which keeps it on the oldest pending move. A late
    // acknowledgement for moves already removed does nothing.
    for (; !mPendingMoves.empty() && isBefore(mFirstMoveIndex, delivered.firstUnsentMoveIndex); mFirstMoveIndex++)
        mPendingMoves.erase(0);

    mCompressPointsRelativeTo = delivered.compressPosition;
    GhostConnection::packetReceived(notify);
}

// On the client

void ControlObjectConnection::addPendingMove(const Move& move)
{
    if (!mControlObject)
        return;

    Ship* ship = getControlledShip();
    Move predicted = move;
    if (canMergeWithLastMove(move)) {
        predicted.time += mPendingMoves.back().time;
        // The last move has already been run, so the ship goes back to before it and then runs the
        // merged move in full. The merged move takes its input from the newest frame.
        if (ship)
            ship->applyPredictionSnapshot(mPendingMoves.back());
    } else if (mPendingMoves.size() < MaxPendingMoves) {
        ControlObjectData& added = mPendingMoves.emplace_back();
        if (ship)
            ship->snapshotPrediction(added);
    } else {
        // With the queue full, the frame is neither sent nor predicted, so the ship does not run
        // ahead of what the server can learn.
        return;
    }

    // Just the move part is replaced, and the snapshot from before it stays valid.
    static_cast<Move&>(mPendingMoves.back()) = predicted;
    runMove(*mControlObject, predicted, IdleCallPath::ClientMoveReplay);
}

bool ControlObjectConnection::canMergeWithLastMove(const Move& move) const
{
    // The number of pending moves that have been sent. If it equals the queue's size, the last
    // move is already on its way and may no longer change. Unsent frames of 20 and 20 ms merge
    // into 40, but a third would make 60 and starts a new move.
    const U8 sentCount = mMoveIndexHistory.back() - mFirstMoveIndex;
    return !mPendingMoves.empty() && sentCount != mPendingMoves.size() &&
           mPendingMoves.back().time + move.time < MergedMoveTimeLimit;
}

void ControlObjectConnection::writeMoves(BitStream* stream, ControlPacketNotify& notify)
{
    // A move travels in three packets in a row, unless it is acknowledged sooner.
    const U8 start = isBefore(mMoveIndexHistory.front(), mFirstMoveIndex) ? mFirstMoveIndex : mMoveIndexHistory.front();
    // With a history of 5, 7, 9 and a first pending move 4, the packet starts at 5 and skips one.
    // Moves 5 and 6 are then travelling for the third time.
    const S32 skipped = U8(start - mFirstMoveIndex);

    stream->writeInt(getControlCRC(), ControlCRCBits);
    stream->writeInt(start, MoveIndexBits);
    stream->writeRangedU32(mPendingMoves.size() - skipped, 0, MaxPendingMoves);

    Move previous;
    for (S32 i = skipped; i < mPendingMoves.size(); i++) {
        // Each move is packed against the one before, and the first against a default move.
        // readMoves must therefore unpack them in the same order.
        mPendingMoves[i].pack(stream, &previous, true);
        previous = mPendingMoves[i];
    }

    notify.firstUnsentMoveIndex = U8(mFirstMoveIndex + mPendingMoves.size());
    if (mControlObject)
        notify.compressPosition = mControlObject->getPos();

    std::shift_left(mMoveIndexHistory.begin(), mMoveIndexHistory.end(), 1);
    mMoveIndexHistory.back() = notify.firstUnsentMoveIndex;
}

bool ControlObjectConnection::readControlState(BitStream* stream)
{
    mCompressPoints = stream->readFlag();
    if (!stream->readFlag())
        return true;

    // The server has no control object that this client knows, so no state follows.
    if (!mCompressPoints) {
        mControlObject = nullptr;
        return true;
    }

    auto* object = dynamic_cast<QbObject*>(resolveGhost(S32(stream->readInt(GhostIndexBits))));
    if (!object)
        return false;

    // The control state is not all that moves change, so the rest goes back to before them too.
    if (object == mControlObject)
        prepareMoveReplay();

    mControlObject = object;
    object->readControlState(stream);
    mCompressPointsRelativeTo = object->getPos();
    // A newly assigned object needs the replay too, although it was not rewound.
    mMovesNeedReplay = true;
    return true;
}

void ControlObjectConnection::prepareMoveReplay()
{
    // Only the first call before a replay rewinds. Another one would undo state that the packet
    // has since brought in.
    if (std::exchange(mMovesNeedReplay, true))
        return;

    if (Ship* ship = getControlledShip(); ship && !mPendingMoves.empty())
        ship->applyPredictionSnapshot(mPendingMoves.front());
}

void ControlObjectConnection::replayPendingMoves()
{
    for (ControlObjectData& pending : mPendingMoves) {
        // Running a move can remove the object, so this is checked before each one.
        if (!mControlObject)
            break;
        // The old snapshots belong to the mispredicted path, so each is taken again from the
        // corrected one.
        if (Ship* ship = getControlledShip())
            ship->snapshotPrediction(pending);

        Move move = pending;
        move.prepare();
        runMove(*mControlObject, move, IdleCallPath::ClientMoveReplay);
    }

    if (mControlObject)
        mControlObject->onMovesReplayed();
    // Cleared last, so that a call to prepareMoveReplay during the replay has no effect.
    mMovesNeedReplay = false;
}

// On the server

void ControlObjectConnection::writeControlState(BitStream* stream)
{
    const S32 ghostIndex = getGhostIndex(mControlObject);
    if (mControlObject)
        mCompressPointsRelativeTo = mControlObject->getPos();

    mCompressPoints = stream->writeFlag(ghostIndex != -1);
    // Both flags are written in every case, as the client reads the second even without a ghost.
    // If it is set then, the client lets go of its control object.
    if (stream->writeFlag(getControlCRC() != mLastClientControlCRC) && mCompressPoints) {
        stream->writeInt(U32(ghostIndex), GhostIndexBits);
        mControlObject->writeControlState(stream);
    }
}

void ControlObjectConnection::readMoves(BitStream* stream)
{
    mLastClientControlCRC = stream->readInt(ControlCRCBits);
    U8 index = U8(stream->readInt(MoveIndexBits));
    const U32 count = stream->readRangedU32(0, MaxPendingMoves);

    // Every packet that carried the moves in between was lost.
    if (isBefore(mFirstMoveIndex, index))
        mFirstMoveIndex = index;

    Move move;
    for (U32 i = 0; i < count; i++, index++) {
        move.unpack(stream, true);
        if (!stream->isValid())
            return;

        // Resent moves must be unpacked, since later ones build on them, but they are not run
        // again. If move 7 is expected and a packet holds 5 to 8, then 7 and 8 run and 9 is
        // expected next.
        if (index == mFirstMoveIndex) {
            applyClientMove(move);
            mFirstMoveIndex++;
        }
    }
}

void ControlObjectConnection::applyClientMove(const Move& move)
{
    // A move that exceeds the credit is dropped whole, yet readMoves still counts it as taken. The
    // checksums then show any difference that this makes to the ship.
    if (move.time > mMoveTimeCredit || !mControlObject || mControlObject->isDeleted())
        return;

    mMoveTimeCredit -= move.time;
    runMove(*mControlObject, move, IdleCallPath::ServerClientMove);
    noteActivity(move);
}

void ControlObjectConnection::noteActivity(const Move& move)
{
    if (move.x != 0 || move.y != 0 || move.fire || move.isAnyModActive() || move.angle != mLastMoveAngle) {
        // Input given while busy sets the flag but does not restart the idle time.
        mActivityFlag = true;
        if (!mIsBusy)
            resetIdleTime();
    }
    mLastMoveAngle = move.angle;
}

void ControlObjectConnection::addToTimeCredit(U32 ms)
{
    mMoveTimeCredit += ms;
    if (mMoveTimeCredit <= MaxMoveTimeCredit)
        return;

    // With a credit of 500, adding 32 gives 532: the credit stays at 512 and the object idles for
    // the other 20 ms. A client that sends no moves thus cannot freeze its ship in place.
    const U32 unspent = mMoveTimeCredit - MaxMoveTimeCredit;
    mMoveTimeCredit = MaxMoveTimeCredit;
    if (mControlObject && !mControlObject->isDeleted()) {
        mControlObject->setCurrentMoveTime(unspent);
        mControlObject->idle(IdleCallPath::ServerClientMove);
    }
}

}  // namespace Vorn
