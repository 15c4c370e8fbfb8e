#pragma once

#include "qor/stream/bit_stream.h"

/// Writes a string as a flag, its length, and either Huffman codes or plain bytes, whichever is shorter.
/// The code is fixed and favours lower-case English.
namespace Qor::HuffmanStringProcessor {

/// Writes at most maxLength characters. A text too long for any stream is logged as an error.
void writeHuffBuffer(BitStream* stream, const char* text, U32 maxLength);

/// Reads and terminates one string, and returns its length.
U32 readHuffBuffer(BitStream* stream, BitStream::StringBuffer& buffer);

}  // namespace Qor::HuffmanStringProcessor
