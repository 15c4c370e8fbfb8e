#pragma once

#include "support/game/game_fixture.h"

namespace Vorn::Test {

/// The processor time that the calling thread has used so far.
F64 threadSeconds();

/// Runs one tick, and returns the seconds of processor time that the server took for its share, packets included.
F64 timeServerTick(GameFixture& game);

}  // namespace Vorn::Test
