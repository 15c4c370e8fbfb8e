/*
 * Compares MD5 hashes of texts, salted passwords and files with fixed expected values.
 */
#include "vorn/core/base/md5.h"

#include "support/core/scratch_folder.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

constexpr const char* HashOfNothing = "d41d8cd98f00b204e9800998ecf8427e";
constexpr const char* HashOfAbc = "900150983cd24fb0d6963f7d28e17f72";

TEST(Md5Test, HashesTexts)
{
    EXPECT_EQ(Md5Hasher::getHashFromString("abc"), HashOfAbc);
    // A null pointer is hashed like an empty text.
    EXPECT_EQ(Md5Hasher::getHashFromString(nullptr), HashOfNothing);
}

TEST(Md5Test, PasswordsAreLowerCasedAndSaltedAsPeersExpect)
{
    // Peers compare this value, so a change to the salt or the lower-casing would break the match.
    EXPECT_EQ(Md5Hasher::getSaltedHashFromString("SeCret"), "adbcd90b806c8e436517c5ffe65e35e6");
}

TEST(Md5Test, WhatCannotBeReadHasNoHash)
{
    const Vorn::Test::ScratchFolder folder;
    EXPECT_EQ(Md5Hasher::getHashFromFile(folder.write("abc", "abc")), HashOfAbc);
    EXPECT_EQ(Md5Hasher::getHashFromFile(folder.write("empty", "")), HashOfNothing);
    // An empty file has a real hash, so -1 is clearly a failure.
    EXPECT_EQ(Md5Hasher::getHashFromFile(folder.path("missing")), "-1");
    EXPECT_EQ(Md5Hasher::getHashFromFile(folder.path()), "-1");
}

}  // namespace
}  // namespace Vorn
