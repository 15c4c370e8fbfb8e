/*
 * Every digest comes from one function, which runs libtomcrypt over text held wholly in memory;
 * the other forms only prepare that text, by reading a file, replacing null or adding the salt.
 */
#include "vorn/core/base/md5.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"

#include <tomcrypt.h>

#include <array>

namespace Vorn {

namespace {

/// Part of the protocol and no secret: every client and server must use the same one.
constexpr const char* Salt = "QpjZszQfUSPXNSkq36tAyKfM60r3hY5DalYLiBU1RNnDYLG-6z";

}  // namespace

std::string Md5Hasher::getHashFromString(const std::string& text)
{
    hash_state state;
    std::array<U8, DigestSize> digest = {};
    md5_init(&state);
    md5_process(&state, reinterpret_cast<const U8*>(text.data()), text.size());
    md5_done(&state, digest.data());
    return digestToHex(digest);
}

std::string Md5Hasher::getHashFromString(const char* text)
{
    return getHashFromString(std::string(text ? text : ""));
}

std::string Md5Hasher::getSaltedHashFromString(const std::string& text)
{
    // Only the text is lowered, before the salt is joined on, so the salt keeps its capitals.
    return getHashFromString(toLowerCase(text) + Salt);
}

std::string Md5Hasher::getSaltedHashFromString(const char* text)
{
    return getSaltedHashFromString(std::string(text ? text : ""));
}

std::string Md5Hasher::getHashFromFile(const std::string& path)
{
    const std::optional<std::string> contents = readFileBytes(path);
    // An empty file still counts as read and gets the digest of the empty text; only a failed read
    // gives NoHash.
    return contents ? getHashFromString(*contents) : NoHash;
}

std::string Md5Hasher::digestToHex(std::span<const U8, DigestSize> digest)
{
    std::string hex;
    // The leading zero, as in "0a" for 10, keeps the length at 32.
    for (const U8 byte : digest)
        hex += formatString("%02x", byte);
    return hex;
}

}  // namespace Vorn
