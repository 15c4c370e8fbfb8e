/*
 * Follows a ban from its text line through parsing, matching and expiry back to text, and covers
 * the separate kick list as well. A line holds address, nickname, start time and minutes, divided
 * by bars. The tests pass the current time to isBanned themselves, so expiry does not depend on
 * when they run. Two loopback addresses play the banned player and somebody else.
 */
#include "vorn/core/config/ban_list.h"

#include "support/qor/log_capture.h"
#include "support/qor/unnamed_file.h"

#include <sstream>

#include <gtest/gtest.h>

namespace Vorn::Test {

namespace {

using namespace std::chrono_literals;

// This is the same moment as the 20240115T083000 in the ban lines below, so a ban is in force from
// here on.
constexpr LocalTime Morning = std::chrono::local_days(2024y / 1 / 15) + 8h + 30min;

Qor::Address cheater()
{
    return Qor::Address("127.0.0.7:5000");
}

Qor::Address bystander()
{
    return Qor::Address("127.0.0.8:5000");
}

}  // namespace

TEST(BanListTest, ALineCoversItsAddressAndNickname)
{
    struct Case
    {
        std::string who;
        bool bansAnn;  // authenticated, at the cheater's address
        bool bansBob;  // not authenticated, at the same address
        bool bansAnnElsewhere;
    };
    // The port in a line is ignored: one with 28000 also bans the player on port 5000. Spaces
    // around a field are trimmed, but the case of a nickname counts.
    const Case cases[] = {
        {"*|*", true, true, true},
        {"127.0.0.7|*", true, true, false},
        {"IP:127.0.0.7:28000|*", true, true, false},
        {"127.0.0.7|*NonAuthenticated", false, true, false},
        {" * | Ann ", true, false, true},
        {"*|ann", false, false, false},
    };
    for (const Case& ban : cases) {
        // A fresh list for each case keeps an earlier ban from answering for a later one.
        BanList bans;
        ASSERT_TRUE(bans.processBanListLine(ban.who + "|20240115T083000|30")) << ban.who;
        EXPECT_EQ(bans.isBanned(cheater(), "Ann", true, Morning), ban.bansAnn) << ban.who;
        EXPECT_EQ(bans.isBanned(cheater(), "Bob", false, Morning), ban.bansBob) << ban.who;
        EXPECT_EQ(bans.isBanned(bystander(), "Ann", true, Morning), ban.bansAnnElsewhere) << ban.who;
    }
}

TEST(BanListTest, MalformedLinesAreRefused)
{
    // In order: no duration, an empty nickname, month 13, February 30, hour 24, minute 60, a date
    // with dashes, then durations that are zero, negative, not a number or one above S32Max, and
    // last an address that names no host.
    for (const char* line :
         {"*|*|20240115T083000", "*||20240115T083000|5", "*|*|20241315T083000|5", "*|*|20240230T083000|5",
          "*|*|20240115T243000|5", "*|*|20240115T086000|5", "*|*|2024-01-15T0830|5", "*|*|20240115T083000|0",
          "*|*|20240115T083000|-5", "*|*|20240115T083000|soon", "*|*|20240115T083000|2147483648",
          "IP:Any|*|20240115T083000|5"})
        EXPECT_FALSE(BanList().processBanListLine(line)) << line;
}

TEST(BanListTest, LoadingReplacesTheBansAndKeepsTheirText)
{
    LogCapture log;
    BanList bans;
    // This ban must be gone after loading, which replaces the list and does not add to it.
    bans.addToBanList(bystander(), 5);

    bans.loadBanList({"nonsense", "IP:127.0.0.7:1|Ann|20110131T123000|30min|extra"});

    // The text comes back as written, down to the "30min" that was read as 30. Only the field
    // after the duration is dropped.
    EXPECT_EQ(bans.banListToStringList(), Vector<std::string>{"IP:127.0.0.7:1|Ann|20110131T123000|30min"});
    EXPECT_TRUE(log.contains("Ban list item on line 1 is malformed: nonsense"));
}

TEST(BanListTest, TheBansAtTheStartAreLoggedWholeHoweverMany)
{
    // Some 130 KiB of list, twice what a log file takes of a kind of line that play repeats.
    constexpr S32 BanCount = 2000;
    UnnamedFile file;
    Qor::FileLogConsumer logFile;
    logFile.open(file.path(), "w");
    Vector<std::string> lines;
    for (S32 i = 0; i < BanCount; ++i)
        lines.push_back("IP:127.0." + std::to_string(i / 250) + "." + std::to_string(i % 250) +
                        ":28000|Player number " + std::to_string(i) + "|20240115T083000|60");
    lines.push_back("nonsense");

    BanList().loadBanList(lines);

    std::istringstream written(file.read());
    S32 bans = 0;
    for (std::string line; std::getline(written, line);)
        bans += line.starts_with("Loading ban: IP:127.0.");
    EXPECT_EQ(bans, BanCount);
    // Entry 1999 has 1999 / 250 = 7 and 1999 % 250 = 249 in its address, so this is the last ban
    // of the list.
    EXPECT_NE(file.read().find("Loading ban: IP:127.0.7.249:28000|Player number 1999|"), std::string::npos);
    EXPECT_NE(file.read().find("Ban list item on line 2001 is malformed: nonsense\n"), std::string::npos);
}

TEST(BanListTest, ABanAppliesUntilItsLastSecond)
{
    BanList bans;
    bans.addToBanList(cheater(), 30, true, Morning);

    EXPECT_EQ(bans.banListToStringList(), Vector<std::string>{"127.0.0.7|*NonAuthenticated|20240115T083000|30"});
    // A ban already applies a day before its start: only the end is compared with the current
    // time.
    EXPECT_TRUE(bans.isBanned(cheater(), "Bob", false, Morning - 24h));
    EXPECT_TRUE(bans.isBanned(cheater(), "Bob", false, Morning + 30min));
    EXPECT_FALSE(bans.isBanned(cheater(), "Bob", false, Morning + 30min + 1s));
}

TEST(BanListTest, HugeDurationsAndAwkwardNamesSurviveBeingStored)
{
    // Written out as they are, "*" would ban everybody, "*NonAuthenticated" all guests, and the
    // last name would bring its own start and duration.
    for (const char* name : {"Ann", "*", "*NonAuthenticated", "x|20000101T000000|1"}) {
        BanList added;
        // U32Max minutes are more than a line may hold, so the duration has to be limited before
        // it is stored, or loading would refuse the line.
        added.addPlayerNameToBanList(name, U32Max, Morning);
        BanList loaded;
        loaded.loadBanList(added.banListToStringList());

        EXPECT_TRUE(loaded.isBanned(cheater(), name, true, Morning + 100000h)) << name;
        EXPECT_FALSE(loaded.isBanned(cheater(), "x", false, Morning)) << name;
    }
}

TEST(BanListTest, AKickCoversEveryPortForThirtySeconds)
{
    BanList bans;
    bans.addToKickList(cheater());

    bans.updateKickList(30000);
    // With exactly 30000 ms gone the kick still holds, and one more millisecond ends it.
    EXPECT_TRUE(bans.isAddressKicked(Qor::Address("127.0.0.7:6000")));
    EXPECT_FALSE(bans.isAddressKicked(bystander()));

    bans.updateKickList(1);
    EXPECT_FALSE(bans.isAddressKicked(cheater()));
}

}  // namespace Vorn::Test
