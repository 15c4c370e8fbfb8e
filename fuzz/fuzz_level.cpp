// A level file, which is listed, loaded, sent to a player and played for a moment.

#include "fuzzer.h"
#include "session.h"

#include "support/core/installation.h"
#include "support/game/robot_match.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/protocol/game_net_interface.h"

namespace Vorn::Fuzz {

Vector<std::string> makeSeeds()
{
    Vector<std::string> seeds;
    // makeLevel() ends with a line break, so the robot can be added as one more line.
    for (const GameTypeInfo& gameType : getGameTypeCatalog())
        seeds.push_back(makeLevel(gameType.className + std::string(" 5 3 10 2")) + "Robot 0 s_bot\n");
    for (const std::string& name : Test::getShippedLevelNames())
        seeds.push_back(readFile(Test::installedPath("levels/" + name)));
    return seeds;
}

void run(std::string_view input)
{
    Test::GameFixture& fixture = getFixture();
    // The input is listed ahead of a known level, so the server's list never consists of the input
    // alone.
    ServerGame& server = fixture.hostLevels({std::string(input), Test::OpenArena});

    Test::HeadlessClient& player = fixture.addClient("Ann");
    player.controls = Move(1, 0.5f, 1);
    player.controls.fire = true;
    player.joinLocalGame(server.getNetInterface());
    // Twenty ticks of 50 ms play one second, in which the player moves and fires without pause.
    for (S32 ticks = 0; ticks < 20; ++ticks)
        fixture.tick(50);
}

}  // namespace Vorn::Fuzz
