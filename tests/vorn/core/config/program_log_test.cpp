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
    Qor::logMessage(Qor::LogError, "early");
    log.startLogging(folder.path());
    log.setLogTypesFromIni(&settings);
    Qor::logMessage(Qor::LogWarning, "warning");
    log.setConsoleOutput([&](const char* line) { console += line; });
    Qor::logMessage(Qor::LogLevelError, "level");
    Qor::logMessage(Qor::ServerFilter, "joined");
    Qor::logMessage(Qor::LogUDP, "socket");
    Qor::logMessage(Qor::LogConsoleMessage, "100%%s");
    log.setConsoleOutput({});
    Qor::logMessage(Qor::LuaBotMessage, "late");

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "early\nWelcome to Quarkblitz!\nwarning\nlevel\nlate\n");
    EXPECT_EQ(console, "level\n100%s\n");
    EXPECT_EQ(folder.read("quarkblitz.log"), "------ Quarkblitz Log File ------\nlevel\nsocket\n100%s\nlate\n");
    EXPECT_EQ(folder.read("quarkblitz_server.log"), "last run\nwarning\nlevel\njoined\n");
}

}  // namespace Vorn::Test
