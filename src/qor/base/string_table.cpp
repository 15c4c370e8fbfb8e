#include "qor/base/string_table.h"

#include "qor/base/assert.h"
#include "qor/base/bits.h"
#include "qor/base/data_chunker.h"

#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <string_view>

namespace Qor::NetStringTable {

namespace {

constexpr U32 InitialBucketCount = 1237;
constexpr U32 MaxStringsPerBucket = 2;
constexpr U32 BucketGrowthFactor = 4;
constexpr U32 SlotGrowth = 2048;
constexpr U32 CompactionThresholdBytes = 0x8000;

constexpr U8 foldCase(char character)
{
    return U8(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
}

/// A secret of this process. Without one, anyone who may send texts could choose many that share a chain, and so make
/// every later look-up walk all of them.
const std::array<U64, 2>& getHashKey()
{
    static const auto key = [] {
        std::random_device source;
        const auto draw = [&source] { return U64(source()) << 32 | source(); };
        return std::array<U64, 2>{draw(), draw()};
    }();
    return key;
}

/// SipHash-2-4: a keyed hash made for hash tables whose keys come from strangers.
class KeyedHash
{
public:
    explicit KeyedHash(const std::array<U64, 2>& key)
        : mState{key[0] ^ 0x736f6d6570736575, key[1] ^ 0x646f72616e646f6d, key[0] ^ 0x6c7967656e657261,
                 key[1] ^ 0x7465646279746573}
    {}

    void addWord(U64 word)
    {
        mState[3] ^= word;
        mix(2);
        mState[0] ^= word;
    }

    U64 finish()
    {
        mState[2] ^= 0xFF;
        mix(4);
        return mState[0] ^ mState[1] ^ mState[2] ^ mState[3];
    }

private:
    void mix(U32 rounds)
    {
        auto& [v0, v1, v2, v3] = mState;
        for (U32 round = 0; round < rounds; ++round) {
            v0 += v1;
            v1 = std::rotl(v1, 13) ^ v0;
            v0 = std::rotl(v0, 32);
            v2 += v3;
            v3 = std::rotl(v3, 16) ^ v2;
            v0 += v3;
            v3 = std::rotl(v3, 21) ^ v0;
            v2 += v1;
            v1 = std::rotl(v1, 17) ^ v2;
            v2 = std::rotl(v2, 32);
        }
    }

    std::array<U64, 4> mState;
};

/// The bytes as little-endian words, the last completed with the length, as the hash takes them; `transform` is
/// applied to each byte first.
template <class Transform>
U64 hashBytes(std::string_view bytes, const std::array<U64, 2>& key, Transform transform)
{
    constexpr U32 WordSize = sizeof(U64);
    KeyedHash hash(key);
    U64 word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        word |= U64(transform(bytes[i])) << (i % WordSize * BitsPerByte);
        if (i % WordSize == WordSize - 1) {
            hash.addWord(word);
            word = 0;
        }
    }
    hash.addWord(word | U64(U8(bytes.size())) << (WordSize - 1) * BitsPerByte);
    return hash.finish();
}

/// Keyed, and blind to letter case, so that both kinds of look-up walk the same chain.
U32 hashText(std::string_view text)
{
    return U32(hashBytes(text, getHashKey(), foldCase));
}

/// The header of one string; its characters and a terminator follow it in memory.
struct Node
{
    U32 next;  ///< The index of the next string of the bucket, 0 at the end.
    U32 hash;
    U32 length;
    U32 references;

    char* text() { return reinterpret_cast<char*>(this + 1); }
    U32 byteSize() const { return sizeof(Node) + length + 1; }

    bool matches(std::string_view other, bool caseSensitive)
    {
        const std::string_view own(text(), length);
        return caseSensitive ? own == other : std::ranges::equal(own, other, {}, foldCase, foldCase);
    }
};

struct Slot
{
    Node* node = nullptr;
    U32 nextFree = 0;
    std::unique_ptr<std::byte[]> ownMemory;  ///< Holds a node that is too large for the node store.
};

/// A chained hash set of strings whose indices stay put while their nodes may move.
class Table
{
public:
    Table() : mBuckets(InitialBucketCount) { addSlots(); }

    bool isEmpty() const { return mItemCount == 0; }

    Node& node(U32 index)
    {
        QOR_ASSERT(index < mSlots.size() && mSlots[index].node, "Not the index of a live string.");
        return *mSlots[index].node;
    }

    U32 find(std::string_view text, U32 hash, bool caseSensitive)
    {
        U32 index = bucketOf(hash);
        while (index != 0 && !node(index).matches(text, caseSensitive))
            index = node(index).next;
        return index;
    }

    /// Adds a string that is not yet referenced.
    U32 add(std::string_view text, U32 hash)
    {
        if (mFirstFree == 0)
            addSlots();
        const U32 index = std::exchange(mFirstFree, mSlots[mFirstFree].nextFree);

        store(mSlots[index], {.next = 0, .hash = hash, .length = U32(text.size()), .references = 0}, text.data());
        linkTo(0, node(index).hash) = index;

        if (++mItemCount > MaxStringsPerBucket * mBuckets.size())
            resizeBuckets(BucketGrowthFactor * mBuckets.size() - 1);
        return index;
    }

    void remove(U32 index)
    {
        const Node& removed = node(index);
        linkTo(index, removed.hash) = removed.next;
        mFreedBytes += removed.byteSize();
        --mItemCount;

        mSlots[index] = {};
        mSlots[index].nextFree = std::exchange(mFirstFree, index);

        if (mFreedBytes > CompactionThresholdBytes)
            compact();
    }

private:
    U32& bucketOf(U32 hash) { return mBuckets[hash % mBuckets.size()]; }

    /// The link of the hash's chain that holds the index; for index 0, the end of the chain.
    U32& linkTo(U32 index, U32 hash)
    {
        U32* link = &bucketOf(hash);
        while (*link != index)
            link = &node(*link).next;
        return *link;
    }

    void store(Slot& slot, const Node& header, const char* text)
    {
        if (header.byteSize() > DataChunker::DefaultBlockSize)
            slot.ownMemory = std::make_unique<std::byte[]>(header.byteSize());

        void* memory = slot.ownMemory ? slot.ownMemory.get() : mNodeStore.alloc(header.byteSize());
        slot.node = new (memory) Node(header);
        std::memcpy(slot.node->text(), text, header.length);
        slot.node->text()[header.length] = '\0';
    }

    void addSlots()
    {
        // Slot 0 stands for the empty string and is never handed out.
        const U32 firstNew = std::max<U32>(mSlots.size(), 1);
        mSlots.resize(mSlots.size() + SlotGrowth);
        for (U32 index = mSlots.size() - 1; index >= firstNew; --index)
            mSlots[index].nextFree = std::exchange(mFirstFree, index);
    }

    void resizeBuckets(std::size_t bucketCount)
    {
        mBuckets.assign(bucketCount, 0);
        for (U32 index = 0; index < mSlots.size(); ++index)
            if (Node* live = mSlots[index].node)
                live->next = std::exchange(bucketOf(live->hash), index);
    }

    /// Gives back the memory of released strings by moving the live ones to a fresh store.
    void compact()
    {
        const DataChunker oldStore = std::exchange(mNodeStore, DataChunker());
        for (Slot& slot : mSlots)
            if (slot.node && !slot.ownMemory)
                store(slot, *slot.node, slot.node->text());
        mFreedBytes = 0;
    }

    std::vector<U32> mBuckets;
    std::vector<Slot> mSlots;
    U32 mFirstFree = 0;
    U32 mItemCount = 0;
    U32 mFreedBytes = 0;
    DataChunker mNodeStore;
};

/// Owned by its strings together: the first creates it and the last deletes it. Having no destructor of its own,
/// it serves static entries whatever the order in which they come and go.
constinit Table* gTable = nullptr;

Node& liveNode(U32 index)
{
    QOR_ASSERT(gTable, "Not the index of a live string.");
    return gTable->node(index);
}

std::string_view boundedText(const char* text, U32 length)
{
    return text ? std::string_view(text, strnlen(text, length)) : std::string_view();
}

U32 lengthOf(const char* text)
{
    return text ? U32(std::strlen(text)) : 0;
}

}  // namespace

U32 insert(const char* text, bool caseSensitive)
{
    return insertN(text, lengthOf(text), caseSensitive);
}

U32 insertN(const char* text, U32 length, bool caseSensitive)
{
    const std::string_view string = boundedText(text, length);
    if (string.empty())
        return 0;
    if (!gTable)
        gTable = new Table;

    const U32 hash = hashText(string);
    U32 index = gTable->find(string, hash, caseSensitive);
    if (index == 0)
        index = gTable->add(string, hash);
    incRef(index);
    return index;
}

U32 lookup(const char* text, bool caseSensitive)
{
    return lookupN(text, lengthOf(text), caseSensitive);
}

U32 lookupN(const char* text, U32 length, bool caseSensitive)
{
    if (!gTable)
        return 0;

    const std::string_view string = boundedText(text, length);
    return gTable->find(string, hashText(string), caseSensitive);
}

void incRef(U32 index)
{
    ++liveNode(index).references;
}

void decRef(U32 index)
{
    if (--liveNode(index).references > 0)
        return;

    gTable->remove(index);
    if (gTable->isEmpty())
        delete std::exchange(gTable, nullptr);
}

const char* getString(U32 index)
{
    return index == 0 ? "" : liveNode(index).text();
}

}  // namespace Qor::NetStringTable
