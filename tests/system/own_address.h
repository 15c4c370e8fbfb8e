#pragma once

#include "qor/net/address.h"
#include "vorn/core/base/types.h"

namespace Vorn::Test {

/// A loopback address that belongs to this test process alone, so that tests can run side by side. Its port is not
/// the game's default, which a game hosted on the same machine holds on every address.
Qor::Address getOwnLoopbackAddress(U16 portOffset = 0);

}  // namespace Vorn::Test
