/*
 * Checks which kinds of message reach standard output, the in-game console and the two log files,
 * and how much a repeated line may add to them. Messages go through the global Qor::logMessage and
 * are taken up by whichever ProgramLog exists, so its lifetime and the order of the calls decide
 * where a line ends up.
 */
#include "vorn/core/config/program_log.h"

#include "support/core/scratch_folder.h"
#include "vorn/core/config/ini_settings.h"

#include <gtest/gtest.h>

namespace Vorn::Test {

TEST(ProgramLogTest, EachDestinationGetsItsOwnTypes)
{
    ScratchFolder folder;
    folder.write("quarkblitz.log", "last run\n");
    folder.write("quarkblitz_server.log", "last run\n");
    IniSettings settings;
    settings.logWarning = false;
    settings.logLevelError = false;
    settings.logUDP = true;
    std::string console;
    testing::internal::CaptureStdout();

    ProgramLog log;
    // Logged before startLogging, so only standard output can have it.
    Qor::logMessage(Qor::LogError, "early");
    log.startLogging(folder.path());
    log.setLogTypesFromIni(&settings);
    Qor::logMessage(Qor::LogWarning, "warning");
    log.setConsoleOutput([&](const char* line) { console += line; });
    Qor::logMessage(Qor::LogLevelError, "level");
    Qor::logMessage(Qor::ServerFilter, "joined");
    Qor::logMessage(Qor::LogUDP, "socket");
    // The format turns %% into %, giving "100%s". That result must not be used as a format again
    // on its way to a destination.
    Qor::logMessage(Qor::LogConsoleMessage, "100%%s");
    log.setConsoleOutput({});
    Qor::logMessage(Qor::LuaBotMessage, "late");

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "early\nWelcome to Quarkblitz!\nwarning\nlevel\nlate\n");
    EXPECT_EQ(console, "level\n100%s\n");
    // This file is started afresh, while the server's log below keeps "last run" and is added to.
    EXPECT_EQ(folder.read("quarkblitz.log"), "------ Quarkblitz Log File ------\nlevel\nsocket\n100%s\nlate\n");
    EXPECT_EQ(folder.read("quarkblitz_server.log"), "last run\nwarning\nlevel\njoined\n");
}

TEST(ProgramLogTest, ALineThatPlayRepeatsGrowsEveryDestinationByItsBoundAndIsSaidOnce)
{
    constexpr int Lines = 1000;
    ScratchFolder folder;
    testing::internal::CaptureStdout();
    {
        // The inner scope ends the log before its files are read.
        ProgramLog log;
        log.startLogging(folder.path());
        for (int i = 0; i < Lines; ++i)
            Qor::logMessage(Qor::LogError, "Sent %s", std::string(2000, 'y').c_str());
    }
    const std::string printed = testing::internal::GetCapturedStdout();

    for (const std::string& written : {printed, folder.read("quarkblitz.log"), folder.read("quarkblitz_server.log")}) {
        // 64 KiB at once, and a KiB a second for as long as the loop takes.
        EXPECT_LT(written.size(), std::size_t{70} << 10);
        // A line has 2006 bytes with its line break, so 32 whole lines make 64,192 bytes, just
        // above this limit of 63,488.
        EXPECT_GT(written.size(), std::size_t{62} << 10);
        EXPECT_NE(written.find("Lines like \"Sent %s\" come faster than the log takes them"), std::string::npos);
    }
}

}  // namespace Vorn::Test
