#include "system/own_address.h"

#include "vorn/core/config/game_settings.h"

#include <unistd.h>

namespace Vorn::Test {
namespace {

constexpr U32 OwnHostBase = 0x7F400000;  // 127.64.0.0, far from the loopback addresses that programs use
constexpr U16 DistanceFromGamePort = 1000;

}  // namespace

Qor::Address getOwnLoopbackAddress(U16 portOffset)
{
    const U16 port = GameSettings::DefaultGamePort + DistanceFromGamePort + portOffset;
    return Qor::Address(Qor::IPAddress{OwnHostBase + U32(getpid()), port});
}

}  // namespace Vorn::Test
