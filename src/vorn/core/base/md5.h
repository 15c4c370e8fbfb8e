#pragma once

#include "vorn/core/base/types.h"

#include <span>
#include <string>

namespace Vorn {

/// MD5 digests as 32 lower-case hexadecimal digits. They identify levels, and stand in for passwords on the wire.
/// A null C string counts as the empty text.
class Md5Hasher
{
public:
    static constexpr size_t DigestSize = 16;

    /// What a file that cannot be read hashes to; it never equals a real digest.
    static constexpr const char* NoHash = "-1";

    static std::string getHashFromString(const std::string& text);
    static std::string getHashFromString(const char* text);

    /// The form in which passwords are sent and compared. Letter case makes no difference.
    static std::string getSaltedHashFromString(const std::string& text);
    static std::string getSaltedHashFromString(const char* text);

    static std::string getHashFromFile(const std::string& path);

    static std::string digestToHex(std::span<const U8, DigestSize> digest);
};

}  // namespace Vorn
