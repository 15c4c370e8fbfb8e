#include "qor/stream/huffman.h"

#include "qor/base/log.h"
#include "qor/base/text_cut.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace Qor::HuffmanStringProcessor {

namespace {

constexpr U8 LengthBits = 8;
constexpr U32 LeafCount = 256;
constexpr U32 NodeCount = 2 * LeafCount - 1;
constexpr U32 Root = NodeCount - 1;

struct CharacterCount
{
    char character;
    U32 count;
};

/// How often each character is expected; all others count 0. Part of the protocol.
constexpr CharacterCount CharacterCounts[] = {
    {'\t', 329}, {'\n', 21}, {' ', 2809}, {'!', 68},   {'#', 27},   {'%', 58},   {'&', 3},   {'\'', 62},  {'(', 4},
    {')', 7},    {',', 15},  {'-', 65},   {'.', 554},  {'/', 3},    {'0', 394},  {'1', 404}, {'2', 189},  {'3', 117},
    {'4', 30},   {'5', 51},  {'6', 27},   {'7', 15},   {'8', 34},   {'9', 32},   {':', 80},  {';', 1},    {'<', 142},
    {'=', 3},    {'>', 142}, {'?', 39},   {'A', 144},  {'B', 125},  {'C', 44},   {'D', 122}, {'E', 275},  {'F', 70},
    {'G', 135},  {'H', 61},  {'I', 127},  {'J', 8},    {'K', 12},   {'L', 113},  {'M', 246}, {'N', 122},  {'O', 36},
    {'P', 185},  {'Q', 1},   {'R', 149},  {'S', 309},  {'T', 335},  {'U', 12},   {'V', 11},  {'W', 14},   {'X', 54},
    {'Y', 151},  {'\\', 2},  {'_', 211},  {'a', 2090}, {'b', 344},  {'c', 736},  {'d', 993}, {'e', 2872}, {'f', 701},
    {'g', 605},  {'h', 646}, {'i', 1552}, {'j', 328},  {'k', 305},  {'l', 1240}, {'m', 735}, {'n', 1533}, {'o', 1713},
    {'p', 562},  {'q', 3},   {'r', 1775}, {'s', 1149}, {'t', 1469}, {'u', 979},  {'v', 407}, {'w', 553},  {'x', 59},
    {'y', 279},  {'z', 31},  {'~', 68},
};

/// The first LeafCount nodes are the leaves, each at the index that is its character.
struct HuffNode
{
    U32 weight = 1;
    std::array<U16, 2> children{};  ///< Reached by bit 0 and by bit 1.
};

struct HuffCode
{
    U32 bits = 0;  ///< The first bit is the lowest.
    U8 length = 0;
};

using Tree = std::array<HuffNode, NodeCount>;

/// The roots of the subtrees that are still to be joined.
using WorkList = std::array<U16, LeafCount>;

/// The positions of the lightest and the second lightest entry; among equals the earlier wins.
constexpr std::pair<U32, U32> findTwoLightest(const Tree& tree, const WorkList& list, U32 listSize)
{
    const auto isLighter = [&](U32 a, U32 b) { return tree[list[a]].weight < tree[list[b]].weight; };

    U32 lightest = isLighter(1, 0) ? 1 : 0;
    U32 second = 1 - lightest;
    for (U32 position = 2; position < listSize; ++position) {
        if (isLighter(position, lightest))
            second = std::exchange(lightest, position);
        else if (isLighter(position, second))
            second = position;
    }
    return {lightest, second};
}

/// The order of the work list breaks ties, so how it is scanned and refilled is part of the protocol too.
constexpr Tree buildTree()
{
    Tree tree{};
    for (const auto& [character, count] : CharacterCounts)
        tree[U8(character)].weight += count;

    WorkList list{};
    std::iota(list.begin(), list.end(), U16(0));

    for (U32 listSize = LeafCount, node = LeafCount; listSize > 1; --listSize, ++node) {
        const auto [lightest, second] = findTwoLightest(tree, list, listSize);
        tree[node] = {tree[list[lightest]].weight + tree[list[second]].weight, {list[lightest], list[second]}};
        list[std::min(lightest, second)] = U16(node);
        list[std::max(lightest, second)] = list[listSize - 1];
    }
    return tree;
}

/// The path to every node. A parent always comes after its children, so one backward pass reaches them all.
constexpr std::array<HuffCode, NodeCount> buildCodes(const Tree& tree)
{
    std::array<HuffCode, NodeCount> codes{};
    for (U32 node = Root; node >= LeafCount; --node)
        for (const U32 bit : {0u, 1u})
            codes[tree[node].children[bit]] = {codes[node].bits | bit << codes[node].length,
                                               U8(codes[node].length + 1)};
    return codes;
}

constexpr Tree Nodes = buildTree();
constexpr auto Codes = buildCodes(Nodes);

bool isShorterCoded(std::string_view text)
{
    U32 codedBits = 0;
    for (const char character : text)
        codedBits += Codes[U8(character)].length;
    return codedBits < text.size() * BitsPerByte;
}

char readCharacter(BitStream* stream)
{
    U32 node = Root;
    while (node >= LeafCount)
        node = Nodes[node].children[stream->readFlag()];
    return char(node);
}

}  // namespace

void writeHuffBuffer(BitStream* stream, const char* text, U32 maxLength)
{
    std::string_view string = text ? text : "";
    if (string.size() > BitStream::MaxStringLength)
        logMessage(LogError, "String \"%s\" TOO long for writeString", text);
    string = cutAtCharacter(string, std::min(maxLength, BitStream::MaxStringLength));

    const bool isCoded = isShorterCoded(string);
    stream->writeFlag(isCoded);
    stream->writeInt(U32(string.size()), LengthBits);
    if (!isCoded) {
        stream->writeBytes(U32(string.size()), string.data());
        return;
    }

    for (const char character : string)
        stream->writeInt(Codes[U8(character)].bits, Codes[U8(character)].length);
}

U32 readHuffBuffer(BitStream* stream, BitStream::StringBuffer& buffer)
{
    const bool isCoded = stream->readFlag();
    U32 length = stream->readInt(LengthBits);
    if (isCoded)
        std::generate_n(buffer.begin(), length, [stream] { return readCharacter(stream); });
    else if (!stream->readBytes(length, buffer.data()))
        length = 0;

    buffer[length] = '\0';
    return length;
}

}  // namespace Qor::HuffmanStringProcessor
