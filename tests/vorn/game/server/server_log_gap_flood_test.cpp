// When the server's log says the gap of a script's lines that it left out.

#include "qor/base/log.h"
#include "support/game/scripted_game_test.h"
#include "support/qor/unnamed_file.h"

namespace Vorn::Test {
namespace {

class ServerLogGapFloodTest : public ScriptedGameTest
{};

// A script floods the log as its level starts and then prints nothing. No player is there, so the server suspends
// its game; the host's own time goes on, and the gap should be said within seconds, not when a player comes or the
// server ends.
TEST_F(ServerLogGapFloodTest, AScriptsGapIsSaidOnceItStopsPrintingWhileTheServerWaitsForPlayers)
{
    UnnamedFile file;
    Qor::FileLogConsumer serverLog;
    serverLog.open(file.path(), "w");
    host(TwoTeamArena);
    run(addGenerator(), "local line = string.rep('p', 1000) for i = 1, 1100 do logprint(line) end");

    for (int i = 0; i < 100; ++i)
        tick(100);

    ASSERT_TRUE(server().isSuspended());
    const std::string written = file.read();
    EXPECT_NE(written.find("This script writes to the log faster"), std::string::npos);
    EXPECT_NE(written.find("This script's lines left out"), std::string::npos)
        << "ten seconds of the host's time after the script stopped printing";
}

}  // namespace
}  // namespace Vorn::Test
