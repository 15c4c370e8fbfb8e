#pragma once

#include "qor/base/data_chunker.h"
#include "qor/base/vector.h"
#include "qor/ghost/net_object.h"
#include "qor/rpc/event_connection.h"

#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Qor {

/// What one packet carried for one ghost.
struct GhostRef
{
    enum class Kind : U8
    {
        Update,
        Creation,
        Kill,
    };

    GhostInfo* ghost = nullptr;
    U32 mask = 0;
    Kind kind = Kind::Update;
    GhostRef* nextForGhost = nullptr;  ///< The same ghost's update in a later packet.
};

struct GhostPacketNotify : EventPacketNotify
{
    std::forward_list<GhostRef, RecyclingAllocator<GhostRef>> ghostRefs;  ///< Newest first.
};

/// A connection that replicates NetObjects from one end, the source, to the other, the receiver.
///
/// Before each packet the source asks its scope object what the receiver may see. Creations, updates and kills then
/// fill the packet by priority, behind the events, and what a lost packet held becomes pending again. A ghost that
/// leaves scope stays on the receiver until its object changes.
class GhostConnection : public EventConnection
{
public:
    /// The width of a ghost index wherever it travels outside the ghost section.
    static constexpr U8 GhostIndexBits = 18;
    static constexpr S32 MaxGhostCount = 1 << GhostIndexBits;

    GhostConnection();
    ~GhostConnection() override;

    void setGhostFrom(bool isSource);
    void setGhostTo(bool isReceiver);
    bool isGhostingFrom() const { return mGhostFrom; }
    bool isGhostingTo() const { return mGhostTo; }

    /// The index under which both ends know the object, or -1 until the receiver has confirmed its ghost.
    S32 getGhostIndex(const NetObject* object) const;

    // On the source

    /// Starts ghosting. Updates flow once the receiver has answered.
    void activateGhosting();
    /// Stops ghosting and has the receiver remove every ghost.
    void resetGhosting();
    /// Advances with every activation and reset, so that late answers can be told from current ones.
    U32 getGhostingSequence() const { return mGhostingSequence; }

    void setScopeObject(NetObject* object);
    NetObject* getScopeObject() const { return mScopeObject.get(); }

    /// Lets the receiver see the object, for the coming packet.
    void objectInScope(NetObject* object);
    /// Keeps the object in scope whatever the scope query says, until objectLocalClearAlways().
    void objectLocalScopeAlways(NetObject* object);
    void objectLocalClearAlways(NetObject* object);

    NetObject* resolveGhostParent(S32 index) const;

    // On the receiver

    NetObject* resolveGhost(S32 index) const;
    void deleteLocalGhosts();

    /// The number of object classes in use. The handshake sets it; a connection without one does so itself.
    U32 getGhostClassCount() const { return mGhostClassCount; }

protected:
    virtual void onStartGhosting() {}
    virtual void onEndGhosting() {}

    void writeConnectRequest(BitStream* stream) override;
    bool readConnectRequest(BitStream* stream, TerminationReason& reason) override;
    void writeConnectAccept(BitStream* stream) override;
    bool readConnectAccept(BitStream* stream, TerminationReason& reason) override;

    void prepareWritePacket() override;
    bool isDataToTransmit() override;
    std::unique_ptr<PacketNotify> allocNotify() override;
    void writePacket(BitStream* stream, PacketNotify* notify) override;
    void readPacket(BitStream* stream) override;
    void packetReceived(PacketNotify* notify) override;
    void packetDropped(PacketNotify* notify) override;

    /// Sets the number of object classes in use. The handshake sets it; a connection without one does so itself.
    void setGhostClassCount(U32 count);

    /// For a connection whose peer is a file. Writes the event and ghost sections alone, without a header or what a
    /// subclass adds, and counts them as delivered at once.
    void writeRecordedPacket(BitStream* stream);

    /// Reads what writeRecordedPacket() wrote. Returns the packet error, if there was one.
    std::optional<std::string> readRecordedPacket(BitStream* stream);

    QOR_DECLARE_RPC(rpcStartGhosting, (U32 sequence));
    QOR_DECLARE_RPC(rpcReadyForNormalGhosts, (U32 sequence));
    QOR_DECLARE_RPC(rpcEndGhosting, ());

private:
    friend class NetObject;

    /// A record that wants a place in the packet.
    struct Candidate
    {
        F32 priority;
        S32 ghostIndex;

        /// Among equals the lower index goes first.
        bool operator<(const Candidate& other) const
        {
            return priority != other.priority ? priority < other.priority : ghostIndex > other.ghostIndex;
        }
    };

    static constexpr char InvalidPacketError[] = "Invalid packet.";

    U32 getOwnGhostClassCount() const;

    std::span<GhostInfo*> getUpdatePart() { return {mGhostArray.data(), std::size_t(mUpdateCount)}; }
    GhostInfo* findGhostInfo(const NetObject* object) const;
    GhostInfo& takeFreeGhostInfo();
    void attachObject(GhostInfo& ghost, NetObject& object);
    void detachObject(GhostInfo& ghost);
    void freeGhostInfo(GhostInfo& ghost);
    void clearGhostInfo();
    void shedIdleGhosts();

    /// Also moves the record between the update part and the idle part.
    void setPendingMask(GhostInfo& ghost, U32 mask);
    void moveGhostToUpdateList(GhostInfo& ghost);
    void moveGhostToIdleList(GhostInfo& ghost);
    void moveGhostToFreeList(GhostInfo& ghost);
    void moveGhost(GhostInfo& ghost, S32 position);

    U8 retireGhostsOutOfScope();
    /// Fills mCandidates.
    void rankPendingGhosts();
    void writeGhostUpdates(BitStream* stream, GhostPacketNotify& notify);
    U32 writeEntry(BitStream* stream, GhostInfo& ghost, U8 indexBits, bool isFirst);
    U32 writeObjectUpdate(BitStream* stream, GhostInfo& ghost);
    void commitEntry(GhostPacketNotify& notify, GhostInfo& ghost, U32 unsentMask);

    bool canReadOn(const BitStream* stream) const;
    void readGhostUpdates(BitStream* stream);
    void readKill(S32 index);
    void readObjectUpdate(BitStream* stream, S32 index);
    RefPtr<NetObject> readCreation(BitStream* stream, S32 index);
    RefPtr<NetObject> createLocalGhost(U32 classId, S32 index);
    void removeLocalGhost(S32 index);

    bool mGhostFrom = false;
    bool mGhostTo = false;
    bool mGhostingActive = false;  ///< This side has started ghosting, so scope queries create records.
    bool mGhostingReady = false;   ///< The receiver has answered, so updates are written.
    U32 mGhostingSequence = 0;
    U32 mGhostClassCount = 0;
    U8 mGhostClassBitSize = 0;

    SafePtr<NetObject> mScopeObject;
    Vector<std::unique_ptr<GhostInfo>> mGhostRecords;  ///< By ghost index.
    std::vector<GhostInfo*> mGhostLookup;              ///< By the objects' lookup slots; null where none is ghosted.

    /// Every record, in three parts: those with pending bits, the idle ones and the free ones. Work per packet is
    /// confined to the first.
    Vector<GhostInfo*> mGhostArray;
    S32 mUpdateCount = 0;
    S32 mInUseCount = 0;
    std::vector<Candidate> mCandidates;  ///< Room for ranking, kept from packet to packet.

    Vector<RefPtr<NetObject>> mLocalGhosts;  ///< By ghost index.
};

}  // namespace Qor
