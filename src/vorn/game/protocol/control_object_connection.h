#pragma once

#include "qor/ghost/ghost_connection.h"
#include "vorn/game/protocol/control_object_data.h"

#include <array>

namespace Vorn {

class QbObject;
class Ship;

/// A connection on which the client steers one object, its ship, and predicts it.
///
/// The client applies each move at once and keeps it until a packet that carried it is acknowledged. Its packets
/// also hold a checksum of the ship. The server applies the moves to the real ship, no faster than its own clock
/// runs, and sends the ship's state only when the checksums differ; the client then replays its pending moves on top
/// of that state.
class ControlObjectConnection : public Qor::GhostConnection
{
public:
    static constexpr S32 MaxPendingMoves = 63;
    /// How much move time a client can save up.
    static constexpr U32 MaxMoveTimeCredit = 512;

    ControlObjectConnection();
    ~ControlObjectConnection() override;

    void setControlObject(QbObject* object);
    QbObject* getControlObject() const;
    /// Null unless the control object is a player's ship. A server may name any ghost.
    Ship* getControlledShip() const;

    /// A position, in 23 bits when it is near the control object.
    void writeCompressedPoint(const Point& point, BitStream* stream) const;
    void readCompressedPoint(Point& point, BitStream* stream) const;

    // On the client

    /// Predicts one frame of input, and queues it for the server.
    virtual void addPendingMove(const Move& move);
    S32 getPendingMoveCount() const { return mPendingMoves.size(); }
    /// Rewinds the ship to before its pending moves, which are replayed when the current packet has been read.
    void prepareMoveReplay();

    // On the server

    /// Lets the client spend that much more time on moves. Time that it leaves unspent repeats its last move.
    void addToTimeCredit(U32 ms);

    /// The time since the player last gave any input.
    U32 getIdleTime() const { return mIdleTime; }
    void addIdleTime(U32 ms) { mIdleTime += ms; }
    void resetIdleTime() { mIdleTime = 0; }

    /// Set by any input, and cleared only by the game.
    bool getActivityFlag() const { return mActivityFlag; }
    void setActivityFlag(bool active) { mActivityFlag = active; }

protected:
    bool isDataToTransmit() override { return true; }
    std::unique_ptr<Qor::PacketNotify> allocNotify() override;
    void writePacket(BitStream* stream, Qor::PacketNotify* notify) override;
    void readPacket(BitStream* stream) override;
    void packetReceived(Qor::PacketNotify* notify) override;

    /// The player is in a menu or typing, so input does not count as playing.
    bool mIsBusy = false;

private:
    struct ControlPacketNotify;

    U32 getControlCRC() const;

    bool canMergeWithLastMove(const Move& move) const;
    void writeMoves(BitStream* stream, ControlPacketNotify& notify);
    bool readControlState(BitStream* stream);
    void replayPendingMoves();

    void writeControlState(BitStream* stream);
    void readMoves(BitStream* stream);
    void applyClientMove(const Move& move);
    void noteActivity(const Move& move);

    SafePtr<QbObject> mControlObject;
    Point mCompressPointsRelativeTo;
    bool mCompressPoints = false;

    /// On the client the index of the oldest pending move, on the server that of the next move it expects.
    U8 mFirstMoveIndex = 1;

    Vector<ControlObjectData> mPendingMoves;
    /// For each of the last three packets, oldest first, the index after the last move that it carried.
    std::array<U8, 3> mMoveIndexHistory = {};
    bool mMovesNeedReplay = false;

    U32 mLastClientControlCRC = 0;
    U32 mMoveTimeCredit = 0;
    U32 mIdleTime = 0;
    F32 mLastMoveAngle = 0;
    bool mActivityFlag = false;
};

}  // namespace Vorn
