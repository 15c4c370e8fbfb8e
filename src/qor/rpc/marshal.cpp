/*
 * Turns strings, byte buffers, addresses and vector lengths into stream fields and back. Each
 * reader must take the same fields in the same order as its writer, because nothing here puts a
 * type tag on the wire. Failures show only in the stream's error state.
 */
#include "qor/rpc/marshal.h"

namespace Qor {

namespace {
/// A first count byte of this value is followed by 16 bits that hold the rest.
constexpr S32 LongCountMark = U8Max;
constexpr U8 ShortCountBits = 8;
constexpr U8 LongCountBits = 16;
}  // namespace

void writeArgument(BitStream* stream, const std::string& text)
{
    stream->writeString(text);
}

void readArgument(BitStream* stream, std::string& text)
{
    text = stream->readString();
}

void writeArgument(BitStream* stream, const StringPtr& text)
{
    stream->writeString(text.getString());
}

void readArgument(BitStream* stream, StringPtr& text)
{
    text = stream->readString();
}

void writeArgument(BitStream* stream, const StringTableEntry& text)
{
    stream->writeStringTableEntry(text);
}

void readArgument(BitStream* stream, StringTableEntry& text)
{
    stream->readStringTableEntry(&text);
}

void writeArgument(BitStream* stream, const RefPtr<ByteBuffer>& buffer)
{
    const ByteBuffer empty;
    if (!stream->writeByteBuffer(buffer ? buffer.get() : &empty))
        stream->setError();
}

void readArgument(BitStream* stream, RefPtr<ByteBuffer>& buffer)
{
    // A fresh buffer is filled, so whoever still holds the old one sees no change, and the result
    // is never null.
    buffer = makeRef<ByteBuffer>();
    stream->readByteBuffer(buffer);
}

void writeArgument(BitStream* stream, const IPAddress& address)
{
    stream->writeU32(address.netNum);
    stream->writeU16(address.port);
}

void readArgument(BitStream* stream, IPAddress& address)
{
    stream->readU32(&address.netNum);
    stream->readU16(&address.port);
}

// Counts below 255 take 8 bits. A count of 300 goes out as 255 and then 45 in 16 bits; 255 itself
// needs the second field too, holding 0.
void writeVectorCount(BitStream* stream, S32 count)
{
    QOR_ASSERT(count <= MaxVectorCount, "Vector too big");
    stream->writeInt(std::min(count, LongCountMark), ShortCountBits);
    if (count >= LongCountMark)
        stream->writeInt(count - LongCountMark, LongCountBits);
}

S32 readVectorCount(BitStream* stream)
{
    const S32 count = S32(stream->readInt(ShortCountBits));
    return count < LongCountMark ? count : count + S32(stream->readInt(LongCountBits));
}

}  // namespace Qor
