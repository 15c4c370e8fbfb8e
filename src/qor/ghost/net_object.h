#pragma once

#include "qor/base/class_registry.h"
#include "qor/base/object.h"
#include "qor/rpc/rpc.h"

namespace Qor {

class BitStream;
class GhostConnection;
class NetObjectRPCEvent;
struct GhostInfo;

/// An object that can be replicated over a GhostConnection. Its copy on the receiving end is its ghost.
///
/// The class divides its state among the 32 bits of an update mask and calls setMaskBits() when a part changes. Each
/// connection decides when to have those parts packed, and asks again for exactly the parts that a lost packet held,
/// so a ghost sees the latest state but not every state. Remote calls between an object and its ghosts are described
/// in rpc.h.
class NetObject : public Object
{
public:
    enum NetFlag : U32
    {
        IsGhost = 0x2,
        ScopeLocal = 0x4,  ///< Ghosted over in-process connections only.
        Ghostable = 0x8,
    };

    NetObject() = default;
    /// A copy is a new object to the network: it has no flags, no ghosts and no changes.
    NetObject(const NetObject&) : NetObject() {}
    NetObject& operator=(const NetObject&) { return *this; }
    ~NetObject() override;

    void setNetFlags(U32 flags) { mNetFlags |= flags; }
    void clearNetFlags(U32 flags) { mNetFlags &= ~flags; }
    bool isGhost() const { return mNetFlags & IsGhost; }
    bool isGhostable() const { return mNetFlags & Ghostable; }
    bool isScopeLocal() const { return mNetFlags & ScopeLocal; }

    // On the source

    /// Marks parts of the state as changed.
    void setMaskBits(U32 bits);
    /// Withdraws changes that have not been sent yet.
    void clearMaskBits(U32 bits);

    /// Hands the changes of every object to the connections that ghost it. Runs once per tick.
    static void collapseDirtyList();

    /// How urgent the pending update is; `updateSkips` counts the packets for which it has waited.
    virtual F32 getUpdatePriority(GhostConnection* connection, U32 updateMask, S32 updateSkips);

    /// Writes the parts that the mask selects, and returns those of them that it left for later. The connection may
    /// take the update back and ask again.
    virtual U32 packUpdate(GhostConnection* /*connection*/, U32 /*updateMask*/, BitStream* /*stream*/) { return 0; }

    /// The receiver has confirmed the ghost, which can take remote calls from now on.
    virtual void onGhostAvailable(GhostConnection* /*connection*/) {}

    /// On a connection's scope object: calls objectInScope() for every object that the connection may see.
    virtual void performScopeQuery(GhostConnection* connection);

    // On a ghost

    /// Reads exactly what packUpdate() wrote. The stream comes from a peer and may hold anything.
    virtual void unpackUpdate(GhostConnection* /*connection*/, BitStream* /*stream*/) {}

    virtual void onGhostAddBeforeUpdate(GhostConnection* /*connection*/) {}
    /// Follows the first update. False refuses the ghost and ends the connection.
    virtual bool onGhostAdd(GhostConnection* /*connection*/) { return true; }
    /// The connection is about to release the ghost. This also comes for one that was refused or cut short.
    virtual void onGhostRemove() {}

    /// The ghost's index on its connection, or -1.
    S32 getNetIndex() const { return mNetIndex; }
    GhostConnection* getOwningConnection() const { return mOwningConnection; }
    /// The source object itself, for a ghost received over an in-process connection.
    NetObject* getServerObject() const { return mServerObject.get(); }

    /// True while the update that creates a ghost is packed or unpacked.
    static bool isInitialUpdate() { return sIsInitialUpdate; }

    // Remote calls

    /// Sends a call built by one of this object's `_construct` methods: from a ghost to its source, or from a source
    /// to each of its confirmed ghosts.
    void postNetEvent(const RefPtr<NetEvent>& event);

    /// The connection that the call being handled came from; null outside handlers.
    static GhostConnection* getRPCSourceConnection() { return sRPCSourceConnection; }

    /// While one is set, calls from source objects go to this connection alone. See RPCDestinationScope.
    static void setRPCDestConnection(GhostConnection* connection) { sRPCDestConnection = connection; }
    static GhostConnection* getRPCDestConnection() { return sRPCDestConnection; }

private:
    friend class GhostConnection;
    friend class NetObjectRPCEvent;

    bool isInDirtyList() const { return mPrevDirty || sDirtyList == this; }
    void leaveDirtyList();

    static constexpr U32 NoLookupSlot = 0xFFFFFFFF;
    /// The object's place in the tables by which source connections find their records, given at its first ghost.
    U32 takeLookupSlot();

    static inline NetObject* sDirtyList = nullptr;  ///< Newest first.
    static inline GhostConnection* sRPCSourceConnection = nullptr;
    static inline GhostConnection* sRPCDestConnection = nullptr;
    static inline bool sIsInitialUpdate = false;

    U32 mNetFlags = 0;
    U32 mDirtyMask = 0;  ///< Not zero exactly while the object is in the dirty list.
    NetObject* mPrevDirty = nullptr;
    NetObject* mNextDirty = nullptr;
    GhostInfo* mFirstGhost = nullptr;  ///< One record for each connection that ghosts the object.
    U32 mLookupSlot = NoLookupSlot;

    S32 mNetIndex = -1;
    GhostConnection* mOwningConnection = nullptr;
    SafePtr<NetObject> mServerObject;
};

/// Sends the calls of source objects to one connection alone, for as long as it lives.
class RPCDestinationScope
{
public:
    explicit RPCDestinationScope(GhostConnection* connection) { NetObject::setRPCDestConnection(connection); }
    ~RPCDestinationScope() { NetObject::setRPCDestConnection(mPrevious); }

    RPCDestinationScope(const RPCDestinationScope&) = delete;
    RPCDestinationScope& operator=(const RPCDestinationScope&) = delete;

private:
    GhostConnection* mPrevious = NetObject::getRPCDestConnection();
};

}  // namespace Qor
