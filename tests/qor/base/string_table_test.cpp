/*
 * Exercises interned strings, where equal texts share one index and a text stays in the table only
 * while an entry refers to it. Lookups return an index without keeping the text alive, with 0 for
 * a text that is not there.
 */
#include "qor/base/string_table.h"

#include <gtest/gtest.h>
#include <vector>

namespace Qor {
namespace {

TEST(StringTable, EqualTextsShareAnIndexAndCaseCountsOnRequest)
{
    const StringTableEntry lower("alice");

    EXPECT_EQ(StringTableEntry("Alice", false), lower);
    EXPECT_NE(StringTableEntry("Alice"), lower);
    EXPECT_EQ(NetStringTable::lookupN("alice and bob", 5), lower.getIndex());
    EXPECT_EQ(NetStringTable::lookup("alic"), 0u);
    EXPECT_EQ(NetStringTable::lookup("Alice"), 0u) << "its last reference has gone";

    EXPECT_TRUE(StringTableEntry("").isEmpty());
    EXPECT_STREQ(StringTableEntry(nullptr).getString(), "");
}

TEST(StringTable, StringsSurviveGrowthAndCompaction)
{
    const auto nameOf = [](std::size_t number) { return "player number " + std::to_string(number); };
    const std::string longerThanAChunk(70000, 'x');
    const StringTableEntry huge(longerThanAChunk);
    std::vector<StringTableEntry> entries;
    while (entries.size() < 6000)
        entries.emplace_back(nameOf(entries.size()));

    // Drops the only reference to every even-numbered name, leaving gaps between the 3000 names
    // that must stay intact.
    for (std::size_t i = 0; i < entries.size(); i += 2)
        entries[i] = "";

    for (std::size_t i = 1; i < entries.size(); i += 2) {
        ASSERT_EQ(entries[i].getString(), nameOf(i));
        ASSERT_EQ(entries[i], nameOf(i));
    }
    EXPECT_EQ(huge.getString(), longerThanAChunk);
}

TEST(StringTable, CountsMoreThan65535References)
{
    const StringTableEntry popular("popular");
    // With popular itself this makes 65537 references. A 16-bit count would wrap to 1, and the
    // pop_back below would then free a string still in use.
    std::vector<StringTableEntry> copies(65536, popular);

    copies.pop_back();

    EXPECT_EQ(NetStringTable::lookup("popular"), popular.getIndex());
}

TEST(StringTable, EntryCanBeSetToAPartOfItsOwnText)
{
    StringTableEntry entry("the only string");

    // The argument points into text that only this entry keeps alive, so the new text must be
    // stored before the old is released.
    entry.set(entry.getString() + 4);
    entry = entry.getString() + 5;

    EXPECT_STREQ(entry.getString(), "string");
}

}  // namespace
}  // namespace Qor
