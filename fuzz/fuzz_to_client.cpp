// The packets that a server sends to a client that has joined it.

#include "fuzzer.h"
#include "session.h"

#include "vorn/core/catalog/game_type_info.h"

namespace Vorn::Fuzz {
namespace {

constexpr U32 PacketIntervalMs = 50;

}  // namespace

Vector<std::string> makeSeeds()
{
    Vector<std::string> seeds;
    for (const GameTypeInfo& gameType : getGameTypeCatalog()) {
        Test::GameFixture& fixture = getFixture();
        fixture.host(makeLevel(gameType.className));

        Test::HeadlessClient& player = fixture.addClient("Ann");
        const auto connection = Qor::makeRef<TappedConnection>(&player);
        connection->join(fixture, player);
        fixture.setRole(player, ClientRole::Owner);
        playABit(fixture, player);
        seeds.push_back(joinPackets(connection->toClient));
    }
    return seeds;
}

void run(std::string_view input)
{
    Test::GameFixture& fixture = getFixture();
    fixture.host();

    Test::HeadlessClient& player = fixture.addClient("Ann");
    player.controls = Move(1, 0, 1);
    player.controls.fire = true;

    const auto connection = Qor::makeRef<TappedConnection>(&player);
    connection->forgedToClient = splitPackets(input);
    connection->join(fixture, player);

    // The real server only supplies headers, and could make nothing of the answers to what it never sent.
    connection->silent = true;
    for (S32 ticks = 0; ticks < 100 && connection->isEstablished() && connection->hasForgeriesLeft(); ++ticks)
        fixture.tick(PacketIntervalMs);
}

}  // namespace Vorn::Fuzz
