#pragma once

// Shared, reference-counted strings that are compared and sent by index. Main thread only.

#include "qor/base/types.h"

#include <string>
#include <utility>

namespace Qor {

/// The process-wide table behind StringTableEntry. Index 0 is the empty string and is never counted.
namespace NetStringTable {

/// The index of the text, with one more reference. Unless caseSensitive, a string that differs only in case will do.
U32 insert(const char* text, bool caseSensitive = true);
U32 insertN(const char* text, U32 length, bool caseSensitive = true);

/// The index of the text, or 0 when it is absent. No reference is added.
U32 lookup(const char* text, bool caseSensitive = true);
U32 lookupN(const char* text, U32 length, bool caseSensitive = true);

void incRef(U32 index);
void decRef(U32 index);
const char* getString(U32 index);

}  // namespace NetStringTable

/// One reference to a string of the table. Copying and comparing cost no more than for an integer.
class StringTableEntry
{
public:
    StringTableEntry() = default;
    StringTableEntry(const char* text, bool caseSensitive = true) : mIndex(NetStringTable::insert(text, caseSensitive))
    {}
    StringTableEntry(const std::string& text, bool caseSensitive = true) : StringTableEntry(text.c_str(), caseSensitive)
    {}

    StringTableEntry(const StringTableEntry& other) : mIndex(other.mIndex)
    {
        if (mIndex != 0)
            NetStringTable::incRef(mIndex);
    }

    StringTableEntry(StringTableEntry&& other) noexcept : mIndex(std::exchange(other.mIndex, 0)) {}

    ~StringTableEntry()
    {
        if (mIndex != 0)
            NetStringTable::decRef(mIndex);
    }

    /// The old string is released last, so the new text may point into it.
    StringTableEntry& operator=(StringTableEntry other) noexcept
    {
        std::swap(mIndex, other.mIndex);
        return *this;
    }

    void set(const char* text, bool caseSensitive = true) { *this = StringTableEntry(text, caseSensitive); }

    /// The text. Use or copy it at once: releasing any other string may compact the table and move it.
    const char* getString() const { return NetStringTable::getString(mIndex); }

    U32 getIndex() const { return mIndex; }
    bool isEmpty() const { return mIndex == 0; }

    friend bool operator==(const StringTableEntry&, const StringTableEntry&) = default;

private:
    U32 mIndex = 0;
};

}  // namespace Qor
