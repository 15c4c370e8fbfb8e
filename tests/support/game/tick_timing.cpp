/*
 * Runs a tick in parts, so that only the server's idle step lies between the two clock readings;
 * the clients take their turn afterwards, untimed.
 */
#include "support/game/tick_timing.h"

#include "support/core/thread_clock.h"
#include "vorn/game/rules/game_manager.h"

namespace Vorn::Test {

F64 threadSeconds()
{
    return std::chrono::duration<F64>(ThreadClock::now().time_since_epoch()).count();
}

F64 timeServerTick(GameFixture& game)
{
    game.beginTick(GameFixture::TickMs);
    const F64 start = threadSeconds();
    GameManager::idleServerGame(GameFixture::TickMs);
    const F64 seconds = threadSeconds() - start;
    GameManager::idleClientGames(GameFixture::TickMs);
    return seconds;
}

}  // namespace Vorn::Test
