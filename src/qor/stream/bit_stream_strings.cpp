// Strings: each may share a prefix with the one before it, and the rest goes through the Huffman coder.

#include "qor/stream/bit_stream.h"

#include "qor/base/text_cut.h"
#include "qor/stream/connection_string_table.h"
#include "qor/stream/huffman.h"

#include <algorithm>
#include <cstring>

namespace Qor {

namespace {

// Eight bits reach 255, which is also MaxStringLength, so any shared prefix fits.
constexpr U8 PrefixLengthBits = 8;
constexpr U32 MinSharedPrefix = 3;

}  // namespace

void BitStream::writeString(const char* text, U8 maxLength)
{
    if (!text)
        text = "";

    // Past its room, a text is cut where a character ends.
    const std::string_view whole(text, strnlen(text, maxLength + std::size_t{1}));
    const U32 length = U32(cutAtCharacter(whole, maxLength).size());
    // This comparison has to come before the copy that overwrites the previous string. After
    // "weapon_rifle", the text "weapon_pistol" shares 7 characters and only "pistol" goes to the
    // coder. The stored terminator ends a match, so leftovers behind it never count.
    const U32 commonLength = U32(std::mismatch(text, text + length, mStringBuffer.begin()).first - text);
    *std::copy_n(text, length, mStringBuffer.begin()) = '\0';

    const U32 prefixLength = commonLength >= MinSharedPrefix ? commonLength : 0;
    if (writeFlag(prefixLength > 0))
        writeInt(prefixLength, PrefixLengthBits);
    HuffmanStringProcessor::writeHuffBuffer(this, text + prefixLength, length - prefixLength);
}

std::string BitStream::readString()
{
    const U32 prefixLength = readFlag() ? readInt(PrefixLengthBits) : 0;
    StringBuffer body;
    const U32 bodyLength = HuffmanStringProcessor::readHuffBuffer(this, body);
    // Both lengths come from the stream and may each be valid alone, yet 200 + 100 would overrun
    // the buffer.
    if (prefixLength + bodyLength > MaxStringLength)
        setError();
    // Leaving before the copy keeps the previous string intact when the field is bad.
    if (!isValid())
        return {};

    *std::copy_n(body.begin(), bodyLength, mStringBuffer.begin() + prefixLength) = '\0';
    // The prefix is still in place from the previous string; only the part behind it was replaced.
    return mStringBuffer.data();
}

void BitStream::writeStringTableEntry(const StringTableEntry& entry)
{
    // Nothing in the stream tells which of the two forms was used, so both ends must agree on
    // whether a table is set.
    if (mStringTable)
        mStringTable->writeStringTableEntry(this, entry);
    else
        writeString(entry.getString());
}

void BitStream::readStringTableEntry(StringTableEntry* entry)
{
    *entry = mStringTable ? mStringTable->readStringTableEntry(this) : StringTableEntry(readString());
}

}  // namespace Qor
