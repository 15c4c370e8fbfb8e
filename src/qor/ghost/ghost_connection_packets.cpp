// GhostConnection: the ghost section of a packet.
//
// A source opens it with a flag that says whether ghosting runs. Each entry is then a set flag, a ghost index and a
// kill flag, followed, unless it is a kill, by the object's update and, if that is its first, before it the class id.
// The first entry also states how wide the indices are. A clear flag closes the list.

#include "qor/ghost/ghost_connection.h"

#include "qor/base/log.h"
#include "qor/ghost/ghost_info.h"
#include "qor/net/packet_section.h"

#include <algorithm>
#include <bit>

namespace Qor {

namespace {

constexpr U8 MinIndexBits = 3;
constexpr U8 IndexWidthBits = 4;
static_assert(GhostConnection::GhostIndexBits - MinIndexBits < 1 << IndexWidthBits, "invalid range");

constexpr F32 KillPriority = 10000;

/// An update must leave this much of a packet to the header and the sections before it.
constexpr U32 ReservedBits = 256;

GhostPacketNotify& asGhostNotify(PacketNotify* notify)
{
    return static_cast<GhostPacketNotify&>(*notify);
}

/// The bits of a lost update that no later packet has carried since.
U32 getBitsToResend(const GhostRef& lost)
{
    U32 mask = lost.mask;
    for (const GhostRef* newer = lost.nextForGhost; newer && mask; newer = newer->nextForGhost)
        mask &= ~newer->mask;
    return mask;
}

void reportOversizedUpdate(GhostInfo& ghost)
{
    if (ghost.object && !std::exchange(ghost.wasReportedOversized, true))
        logMessage(LogError, "Packet too big to send: the update of a %s fits no packet", ghost.object->getClassName());
}

}  // namespace

// Writing

bool GhostConnection::isDataToTransmit()
{
    return EventConnection::isDataToTransmit() || mUpdateCount != 0;
}

std::unique_ptr<PacketNotify> GhostConnection::allocNotify()
{
    return std::make_unique<GhostPacketNotify>();
}

void GhostConnection::writePacket(BitStream* stream, PacketNotify* notify)
{
    EventConnection::writePacket(stream, notify);

    writeSectionMarker(*this, stream);
    if (mGhostFrom && stream->writeFlag(mGhostingReady && mScopeObject)) {
        writeGhostUpdates(stream, asGhostNotify(notify));
        stream->writeFlag(false);
    }
}

/// Turns what has left the scope into kills, or forgets it if the receiver never had it. Returns the index width.
U8 GhostConnection::retireGhostsOutOfScope()
{
    U32 highestIndex = 0;
    for (S32 position = mUpdateCount - 1; position >= 0; --position) {
        GhostInfo& ghost = *getUpdatePart()[position];
        highestIndex = std::max(highestIndex, ghost.ghostIndex);

        if (!ghost.has(GhostInfo::InScope))
            detachObject(ghost);
        if (ghost.has(GhostInfo::KillPending) && ghost.has(GhostInfo::NotYetCreated))
            freeGhostInfo(ghost);
    }
    return std::max(U8(std::bit_width(highestIndex)), MinIndexBits);
}

/// A heap rather than a sorted list, because a packet holds only the first few of what may be thousands.
void GhostConnection::rankPendingGhosts()
{
    std::vector<Candidate>& candidates = mCandidates;
    candidates.clear();
    for (const GhostInfo* ghost : getUpdatePart()) {
        if (ghost->isInFlight())
            continue;

        const F32 priority = ghost->has(GhostInfo::KillPending)
                                 ? KillPriority
                                 : ghost->object->getUpdatePriority(this, ghost->pendingMask, S32(ghost->skipCount));
        candidates.push_back({priority, S32(ghost->ghostIndex)});
    }
    std::make_heap(candidates.begin(), candidates.end());
}

void GhostConnection::writeGhostUpdates(BitStream* stream, GhostPacketNotify& notify)
{
    const U8 indexBits = retireGhostsOutOfScope();
    rankPendingGhosts();
    std::vector<Candidate>& candidates = mCandidates;
    const bool packetWasBegun = stream->getBitPosition() >= ReservedBits;

    for (; !candidates.empty() && !stream->isFull(); candidates.pop_back()) {
        std::pop_heap(candidates.begin(), candidates.end());
        GhostInfo& ghost = *mGhostRecords[candidates.back().ghostIndex];

        PacketMark mark(*this, stream, notify);
        const U32 unsentMask = writeEntry(stream, ghost, indexBits, notify.ghostRefs.empty());
        if (stream->isValid() && stream->getBitPosition() < mMaxEventBits) {
            commitEntry(notify, ghost, unsentMask);
            continue;
        }

        // An update that has to wait ends the section, but one that no packet can hold must not hold up the rest.
        // Where the stream ran out of room, what was written is only the start of the update: unless that is too
        // large already, it fits no packet only if nothing stood before it.
        const bool canWait = packetWasBegun || !notify.ghostRefs.empty();
        const bool neverFits = mark.getBitsWritten() + ReservedBits > mMaxEventBits || (!stream->isValid() && !canWait);
        mark.takeBack();
        if (!neverFits)
            return;
        reportOversizedUpdate(ghost);
    }
}

/// Returns the pending bits that the entry leaves unsent.
U32 GhostConnection::writeEntry(BitStream* stream, GhostInfo& ghost, U8 indexBits, bool isFirst)
{
    stream->writeFlag(true);
    if (isFirst)
        stream->writeInt(indexBits - MinIndexBits, IndexWidthBits);
    stream->writeInt(ghost.ghostIndex, indexBits);

    const bool isKill = ghost.has(GhostInfo::KillPending);
    stream->writeFlag(isKill);
    return isKill ? 0 : writeObjectUpdate(stream, ghost);
}

U32 GhostConnection::writeObjectUpdate(BitStream* stream, GhostInfo& ghost)
{
    NetClassRep* classRep = ghost.object->getNetClassRep();
    const bool isInitial = ghost.has(GhostInfo::NotYetCreated);
    const U32 mask = ghost.pendingMask;

    EndPositionWriter endPosition(*this, stream);
    const U32 start = stream->getBitPosition();
    if (isInitial) {
        const U32 classId = classRep->getClassId(getNetClassGroup());
        QOR_ASSERT(classId < mGhostClassCount, "classID out of range");
        stream->writeInt(classId, mGhostClassBitSize);
    }

    NetObject::sIsInitialUpdate = isInitial;
    const U32 unsentMask = ghost.object->packUpdate(this, mask, stream);
    NetObject::sIsInitialUpdate = false;
    QOR_ASSERT((unsentMask & ~mask) == 0, "Cannot set new bits in packUpdate return");
    endPosition.finish();

    const U32 bits = stream->getBitPosition() - start;
    if (isInitial)
        classRep->addInitialUpdate(bits);
    else
        classRep->addPartialUpdate(bits);
    logMessage(LogGhostConnection, "GhostConnection %s GHOST %d", classRep->getClassName(), bits);
    return unsentMask;
}

void GhostConnection::commitEntry(GhostPacketNotify& notify, GhostInfo& ghost, U32 unsentMask)
{
    GhostRef& ref = notify.ghostRefs.emplace_front();
    ref.ghost = &ghost;
    ref.mask = ghost.pendingMask & ~unsentMask;
    if (ghost.lastRef)
        ghost.lastRef->nextForGhost = &ref;
    ghost.lastRef = &ref;

    if (ghost.has(GhostInfo::KillPending)) {
        ref.kind = GhostRef::Kind::Kill;
        ghost.changeState(GhostInfo::KillPending, GhostInfo::KillInFlight);
    } else if (ghost.has(GhostInfo::NotYetCreated)) {
        ref.kind = GhostRef::Kind::Creation;
        ghost.changeState(GhostInfo::NotYetCreated, GhostInfo::CreateInFlight);
    }

    ghost.skipCount = 0;
    setPendingMask(ghost, unsentMask);
}

// The fate of a packet

void GhostConnection::packetReceived(PacketNotify* notify)
{
    EventConnection::packetReceived(notify);

    // One at a time and off the list, since onGhostAvailable() may reset ghosting and so discard the rest.
    auto& refs = asGhostNotify(notify).ghostRefs;
    while (!refs.empty()) {
        GhostInfo& ghost = *refs.front().ghost;
        const GhostRef::Kind kind = refs.front().kind;
        if (ghost.lastRef == &refs.front())
            ghost.lastRef = nullptr;
        refs.pop_front();

        if (kind == GhostRef::Kind::Kill) {
            freeGhostInfo(ghost);
        } else if (kind == GhostRef::Kind::Creation) {
            ghost.state &= ~GhostInfo::CreateInFlight;
            if (ghost.object)
                ghost.object->onGhostAvailable(this);
        }
    }
}

void GhostConnection::packetDropped(PacketNotify* notify)
{
    EventConnection::packetDropped(notify);

    for (const GhostRef& ref : std::exchange(asGhostNotify(notify).ghostRefs, {})) {
        GhostInfo& ghost = *ref.ghost;
        setPendingMask(ghost, ghost.pendingMask | getBitsToResend(ref));
        if (ghost.lastRef == &ref)
            ghost.lastRef = nullptr;

        if (ref.kind == GhostRef::Kind::Creation)
            ghost.changeState(GhostInfo::CreateInFlight, GhostInfo::NotYetCreated);
        else if (ref.kind == GhostRef::Kind::Kill)
            ghost.changeState(GhostInfo::KillInFlight, GhostInfo::KillPending);
    }
}

// Reading

void GhostConnection::readPacket(BitStream* stream)
{
    EventConnection::readPacket(stream);

    if (canReadOn(stream) && readSectionMarker(*this, stream) && mGhostTo && stream->readFlag())
        readGhostUpdates(stream);
}

/// A handler or a ghost may end the connection in the middle of a packet; no ghost is created after that.
bool GhostConnection::canReadOn(const BitStream* stream) const
{
    return isPacketSound(stream) && !hasEnded();
}

void GhostConnection::readGhostUpdates(BitStream* stream)
{
    U8 indexBits = 0;
    while (canReadOn(stream) && stream->readFlag()) {
        if (!indexBits)
            indexBits = U8(stream->readInt(IndexWidthBits) + MinIndexBits);

        const S32 index = S32(stream->readInt(indexBits));
        const bool isKill = stream->readFlag();
        if (!stream->isValid())
            return;

        if (isKill)
            readKill(index);
        else
            readObjectUpdate(stream, index);
    }
}

void GhostConnection::readKill(S32 index)
{
    if (resolveGhost(index))
        removeLocalGhost(index);
    else if (mLocalGhosts.isValidIndex(index))
        setPacketError("Error, NULL ghost encountered.");
}

void GhostConnection::readObjectUpdate(BitStream* stream, S32 index)
{
    const EndPositionReader endPosition(*this, stream);
    if (!stream->isValid())
        return;

    RefPtr<NetObject> ghost = resolveGhost(index);
    if (ghost)
        ghost->unpackUpdate(this, stream);
    else
        ghost = readCreation(stream, index);

    if (isPacketSound(stream) && !endPosition.matches())
        setPacketError("unpackUpdate did not match packUpdate for object of class %s. Expected %d bits, got %d bits.",
                       ghost->getClassName(), endPosition.getExpected(), stream->getBitPosition());
}

/// Returns null only when the packet is no longer sound.
RefPtr<NetObject> GhostConnection::readCreation(BitStream* stream, S32 index)
{
    const U32 classId = stream->readInt(mGhostClassBitSize);
    const RefPtr<NetObject> ghost = stream->isValid() ? createLocalGhost(classId, index) : nullptr;
    if (!ghost)
        return nullptr;

    ghost->onGhostAddBeforeUpdate(this);
    NetObject::sIsInitialUpdate = true;
    ghost->unpackUpdate(this, stream);
    NetObject::sIsInitialUpdate = false;
    if (!isPacketSound(stream))
        return nullptr;

    if (!ghost->onGhostAdd(this)) {
        if (!hasPacketError())
            setPacketError(InvalidPacketError);
        return nullptr;
    }

    if (const auto* source = dynamic_cast<GhostConnection*>(getRemoteConnectionObject()))
        ghost->mServerObject = source->resolveGhostParent(index);
    return ghost;
}

// The receiver's ghosts

RefPtr<NetObject> GhostConnection::createLocalGhost(U32 classId, S32 index)
{
    const RefPtr<Object> created =
        classId < mGhostClassCount ? NetClassRep::createById(getNetClassGroup(), NetClassTypeObject, classId) : nullptr;
    auto* ghost = dynamic_cast<NetObject*>(created.get());
    if (!ghost) {
        setPacketError(InvalidPacketError);
        return nullptr;
    }

    ghost->mNetFlags = NetObject::IsGhost;
    ghost->mOwningConnection = this;
    ghost->mNetIndex = index;
    if (index >= mLocalGhosts.size())
        mLocalGhosts.resize(index + 1);
    return mLocalGhosts[index] = ghost;
}

NetObject* GhostConnection::resolveGhost(S32 index) const
{
    return mLocalGhosts.isValidIndex(index) ? mLocalGhosts[index].get() : nullptr;
}

void GhostConnection::removeLocalGhost(S32 index)
{
    const RefPtr<NetObject> ghost = mLocalGhosts[index];
    ghost->onGhostRemove();
    mLocalGhosts[index] = nullptr;

    // Another reference may keep the ghost alive, past the connection and the reuse of its index.
    ghost->mOwningConnection = nullptr;
    ghost->mNetIndex = -1;
}

void GhostConnection::deleteLocalGhosts()
{
    for (S32 index = 0; index < mLocalGhosts.size(); ++index) {
        if (mLocalGhosts[index])
            removeLocalGhost(index);
    }
}

}  // namespace Qor
