/*
 * Replaces repeated strings on one connection with slot numbers, using separate tables for sending
 * and receiving. Writing finds the string's slot or takes over the least recently used one, and
 * adds the text while the slot is unconfirmed. Each text sent is noted in the list given to
 * setCurrentPacket(). Once the packet's fate is known, that list either confirms its slots or is
 * simply discarded. The receiving side just stores whatever text arrives under the slot number.
 */
#include "qor/stream/connection_string_table.h"

#include "qor/base/data_chunker.h"
#include "qor/stream/bit_stream.h"

namespace Qor {

struct ConnectionStringTable::PacketEntry
{
    PacketEntry* nextEntry = nullptr;
    U32 slot = 0;
    StringTableEntry string;  ///< What was sent; the slot may have gone to another string since.
};

namespace {

ClassChunker<ConnectionStringTable::PacketEntry>& packetEntryAllocator()
{
    // Never destroyed, so that it outlives connections that static objects hold.
    static auto& allocator = *new ClassChunker<ConnectionStringTable::PacketEntry>;
    return allocator;
}

}  // namespace

void ConnectionStringTable::PacketList::append(U32 slot, const StringTableEntry& string)
{
    PacketEntry* entry = packetEntryAllocator().alloc();
    entry->slot = slot;
    entry->string = string;

    (mLast ? mLast->nextEntry : mFirst) = entry;
    mLast = entry;
}

void ConnectionStringTable::PacketList::truncateAfter(PacketEntry* mark)
{
    // A null mark cuts at the head and so empties the list. Any other mark must be an entry of
    // this very list.
    PacketEntry* entry = std::exchange(mark ? mark->nextEntry : mFirst, nullptr);
    mLast = mark;
    while (entry)
        packetEntryAllocator().free(std::exchange(entry, entry->nextEntry));
}

ConnectionStringTable::ConnectionStringTable()
{
    // The ring starts with only its anchor, linked to itself, so linking and unlinking need no
    // null tests for the ends.
    mUseOrder.nextLink = &mUseOrder;
    mUseOrder.prevLink = &mUseOrder;
    for (U32 slot = 0; slot < SlotCount; ++slot) {
        mEntries[slot].slot = slot;
        // Slots are linked in ascending order, which makes slot 0 the oldest and the first to be
        // given out.
        linkAsNewest(&mEntries[slot]);
    }
}

void ConnectionStringTable::writeStringTableEntry(BitStream* stream, const StringTableEntry& string)
{
    Entry* entry = find(string);
    if (!entry)
        entry = replaceOldest(string);
    // Moves the slot to the far end from eviction, whether it was found or just taken over.
    linkAsNewest(entry);

    stream->writeInt(entry->slot, SlotBitCount);
    stream->writeFlag(entry->receiveConfirmed);
    if (entry->receiveConfirmed)
        return;

    stream->writeString(string.getString());
    // Without a current packet there is no note, so this sending can never confirm the slot and
    // its text will go out again.
    if (mCurrentPacket)
        mCurrentPacket->append(entry->slot, string);
}

StringTableEntry ConnectionStringTable::readStringTableEntry(BitStream* stream)
{
    // Ten bits cannot exceed 1023, so the index stays inside the table. Being a reference, remote
    // lets a new text replace the slot's old one for later slot-only entries.
    StringTableEntry& remote = mRemoteStringTable[stream->readInt(SlotBitCount)];
    if (!stream->readFlag())
        remote = stream->readString();
    return remote;
}

void ConnectionStringTable::packetReceived(PacketList* list)
{
    // The slot may have been reused since the packet left. If slot 5 carried "rifle" and now holds
    // "pistol", confirming it would make the peer read "rifle" for "pistol".
    for (const PacketEntry* sent = list->mFirst; sent; sent = sent->nextEntry)
        if (Entry& entry = mEntries[sent->slot]; entry.string == sent->string)
            entry.receiveConfirmed = true;
    list->truncateAfter(nullptr);
}

void ConnectionStringTable::packetDropped(PacketList* list)
{
    // No slot needs undoing: one that is still unconfirmed sends its text again at the next use.
    list->truncateAfter(nullptr);
}

void ConnectionStringTable::packetRewind(PacketList* list, PacketEntry* mark)
{
    list->truncateAfter(mark);
}

ConnectionStringTable::Entry*& ConnectionStringTable::bucketOf(const StringTableEntry& string)
{
    return mBuckets[string.getIndex() % SlotCount];
}

ConnectionStringTable::Entry* ConnectionStringTable::find(const StringTableEntry& string)
{
    Entry* entry = bucketOf(string);
    while (entry && entry->string != string)
        entry = entry->nextInBucket;
    return entry;
}

ConnectionStringTable::Entry* ConnectionStringTable::replaceOldest(const StringTableEntry& string)
{
    // The entry after the anchor is the least recently used one.
    Entry* oldest = mUseOrder.nextLink;

    // A slot that was never used is in no bucket.
    Entry** link = &bucketOf(oldest->string);
    // Walking the links instead of the entries lets the first entry of a bucket be removed in the
    // same way as a later one.
    while (*link && *link != oldest)
        link = &(*link)->nextInBucket;
    if (*link)
        *link = oldest->nextInBucket;

    // The string may change only after the entry has left its old bucket, because the bucket is
    // computed from the string.
    oldest->string = string;
    // The peer still has the previous text in this slot, so the new one must be sent until it is
    // confirmed in turn.
    oldest->receiveConfirmed = false;
    oldest->nextInBucket = std::exchange(bucketOf(string), oldest);
    return oldest;
}

void ConnectionStringTable::linkAsNewest(Entry* entry)
{
    // The links are null only the first time, during construction; later the entry must leave its
    // old place in the ring first.
    if (entry->nextLink) {
        entry->nextLink->prevLink = entry->prevLink;
        entry->prevLink->nextLink = entry->nextLink;
    }

    entry->nextLink = &mUseOrder;
    // Takes the former newest entry as predecessor and becomes the newest itself. In an empty ring
    // that predecessor is the anchor, whose nextLink then makes this entry the oldest too.
    entry->prevLink = std::exchange(mUseOrder.prevLink, entry);
    entry->prevLink->nextLink = entry;
}

}  // namespace Qor
