// The connect request and the packets of a client that has joined. The first byte chooses the client's role.

#include "fuzzer.h"
#include "session.h"

#include "vorn/core/config/ban_list.h"

namespace Vorn::Fuzz {
namespace {

constexpr U32 PacketIntervalMs = 50;

/// An administrator may add hundreds, and such a heap of ships would look like a hang under this instrumentation.
constexpr S32 MaxRobots = 32;

RefPtr<TappedConnection> joinAs(Test::GameFixture& fixture, Test::HeadlessClient& player, U8 role, Packets forgeries)
{
    fixture.settings().getBanList()->loadBanList({});
    fixture.host(makeLevel());

    const auto connection = Qor::makeRef<TappedConnection>(&player);
    connection->forgedToServer = std::move(forgeries);
    connection->join(fixture, player);
    if (connection->isEstablished())
        fixture.info(player).setRole(static_cast<ClientRole>(role % static_cast<U8>(ClientRole::Count)));
    return connection;
}

}  // namespace

Vector<std::string> makeSeeds()
{
    Vector<std::string> seeds;
    for (const ClientRole role : {ClientRole::Player, ClientRole::Owner}) {
        Test::GameFixture& fixture = getFixture();
        Test::HeadlessClient& player = fixture.addClient("Ann");
        const auto connection = joinAs(fixture, player, static_cast<U8>(role), {});
        playABit(fixture, player);
        seeds.push_back(static_cast<char>(role) + joinPackets(connection->toServer));
    }
    return seeds;
}

void run(std::string_view input)
{
    if (input.empty())
        return;

    Test::GameFixture& fixture = getFixture();
    const auto connection = joinAs(fixture, fixture.addClient("Ann"), input[0], splitPackets(input.substr(1)));
    for (S32 ticks = 0; ticks < 100 && connection->isEstablished() && connection->hasForgeriesLeft(); ++ticks) {
        fixture.tick(PacketIntervalMs);
        if (fixture.server().getBotCount() > MaxRobots)
            return;
    }
}

}  // namespace Vorn::Fuzz
