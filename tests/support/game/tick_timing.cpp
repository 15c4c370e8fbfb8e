#include "support/game/tick_timing.h"

#include "vorn/game/rules/game_manager.h"

#include <ctime>

namespace Vorn::Test {

F64 threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return F64(now.tv_sec) + F64(now.tv_nsec) * 1e-9;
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
