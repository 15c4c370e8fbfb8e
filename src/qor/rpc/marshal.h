#pragma once

/// The wire form of every type that a remote call can take.
///
/// Another type joins in either by having `read(BitStream*)` and `write(BitStream*) const` members, or through a
/// writeArgument() and readArgument() pair in its own namespace.

#include "qor/base/string_table.h"
#include "qor/base/vector.h"
#include "qor/net/address.h"
#include "qor/rpc/argument_types.h"
#include "qor/stream/bit_stream.h"

#include <concepts>
#include <string>
#include <type_traits>

namespace Qor {

template <class T>
concept WireInteger = std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= sizeof(U32);

template <class T>
concept SelfCoding = requires(T value, const T constant, BitStream* stream)
{
    value.read(stream);
    constant.write(stream);
};

// Numbers. These are templates so that no other type reaches them by conversion.

template <std::same_as<bool> T>
void writeArgument(BitStream* stream, T value)
{
    stream->writeFlag(value);
}

inline void readArgument(BitStream* stream, bool& value)
{
    value = stream->readFlag();
}

template <WireInteger T>
void writeArgument(BitStream* stream, T value)
{
    stream->writeInt(static_cast<std::make_unsigned_t<T>>(value), sizeof(T) * BitsPerByte);
}

template <WireInteger T>
void readArgument(BitStream* stream, T& value)
{
    value = static_cast<T>(stream->readInt(sizeof(T) * BitsPerByte));
}

template <std::same_as<F32> T>
void writeArgument(BitStream* stream, T value)
{
    stream->writeF32(value);
}

inline void readArgument(BitStream* stream, F32& value)
{
    stream->readF32(&value);
}

// Numbers of a stated width

template <U8 Bits>
void writeArgument(BitStream* stream, Int<Bits> number)
{
    stream->writeInt(number.value, Bits);
}

template <U8 Bits>
void readArgument(BitStream* stream, Int<Bits>& number)
{
    number.value = stream->readInt(Bits);
}

template <U8 Bits>
void writeArgument(BitStream* stream, SignedInt<Bits> number)
{
    stream->writeSignedInt(number.value, Bits);
}

template <U8 Bits>
void readArgument(BitStream* stream, SignedInt<Bits>& number)
{
    number.value = stream->readSignedInt(Bits);
}

template <U8 Bits>
void writeArgument(BitStream* stream, SignedFloat<Bits> number)
{
    stream->writeSignedFloat(number.value, Bits);
}

template <U8 Bits>
void readArgument(BitStream* stream, SignedFloat<Bits>& number)
{
    number.value = stream->readSignedFloat(Bits);
}

template <U32 Min, U32 Max>
void writeArgument(BitStream* stream, RangedU32<Min, Max> number)
{
    stream->writeRangedU32(number.value, Min, Max);
}

template <U32 Min, U32 Max>
void readArgument(BitStream* stream, RangedU32<Min, Max>& number)
{
    number.value = stream->readRangedU32(Min, Max);
}

// Texts, buffers and addresses

void writeArgument(BitStream* stream, const std::string& text);
void readArgument(BitStream* stream, std::string& text);

void writeArgument(BitStream* stream, const StringPtr& text);
void readArgument(BitStream* stream, StringPtr& text);

void writeArgument(BitStream* stream, const StringTableEntry& text);
void readArgument(BitStream* stream, StringTableEntry& text);

/// A null buffer travels as an empty one. One longer than BitStream::MaxByteBufferSize puts the stream in error.
void writeArgument(BitStream* stream, const RefPtr<ByteBuffer>& buffer);
void readArgument(BitStream* stream, RefPtr<ByteBuffer>& buffer);

void writeArgument(BitStream* stream, const IPAddress& address);
void readArgument(BitStream* stream, IPAddress& address);

template <SelfCoding T>
void writeArgument(BitStream* stream, const T& value)
{
    value.write(stream);
}

template <SelfCoding T>
void readArgument(BitStream* stream, T& value)
{
    value.read(stream);
}

// Vectors

/// The longest vector that can travel; writing a longer one is a fatal check.
constexpr S32 MaxVectorCount = U8Max + U16Max;

void writeVectorCount(BitStream* stream, S32 count);
S32 readVectorCount(BitStream* stream);

/// Writes the count, then calls `writeElement(element)` for each.
template <class T, class WriteElement>
void writeVector(BitStream* stream, const Vector<T>& elements, WriteElement writeElement)
{
    writeVectorCount(stream, elements.size());
    for (const T& element : elements)
        writeElement(element);
}

/// Calls `readElement(element)` on each new element. The vector grows only as far as the stream lasts, whatever
/// count the peer claims.
template <class T, class ReadElement>
void readVector(BitStream* stream, Vector<T>& elements, ReadElement readElement)
{
    const S32 count = readVectorCount(stream);
    elements.clear();
    while (elements.size() < count && stream->isValid())
        readElement(elements.emplace_back());
}

template <class T>
void writeArgument(BitStream* stream, const Vector<T>& elements)
{
    writeVector(stream, elements, [stream](const T& element) { writeArgument(stream, element); });
}

template <class T>
void readArgument(BitStream* stream, Vector<T>& elements)
{
    readVector(stream, elements, [stream](T& element) { readArgument(stream, element); });
}

}  // namespace Qor
