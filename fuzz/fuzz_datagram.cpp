// Datagrams from a stranger to a listening server.

#include "fuzzer.h"
#include "session.h"

#include "qor/net/socket.h"
#include "qor/stream/bit_stream.h"
#include "vorn/game/protocol/game_net_interface.h"

namespace Vorn::Fuzz {
namespace {

// Inputs 0, 5000, 10000 and so on get a newly hosted game. Those between share one server, so the
// state that one input leaves behind meets the next.
constexpr S32 InputsPerServer = 5000;

Qor::Address loopback(U16 port)
{
    return Qor::Address(Qor::IPAddress{0x7F000001, port});
}

}  // namespace

/// What a client sends while it pings, queries and joins, taken down by a relay between the two.
Vector<std::string> makeSeeds()
{
    Test::GameFixture& fixture = getFixture();
    fixture.host();
    Test::HeadlessClient& player = fixture.addClient("Ann");

    Packets datagrams;
    // Port 0 lets the system pick a free port, which getBoundAddress() reports below.
    Qor::Socket relay(loopback(0));
    // Each tick empties the relay's queue, passes the server's datagrams to the player and the
    // rest to the server, and keeps copies of the latter only. The handler captures locals by
    // reference, so the fixture must not tick with it once this function has returned.
    fixture.onEachTick([&] {
        std::array<U8, Qor::MaxPacketDataSize> bytes;
        Qor::Address sender;
        for (S32 size = 0; relay.recvfrom(sender, bytes.data(), bytes.size(), &size) == Qor::NetError::NoError;) {
            const bool fromServer = sender == fixture.serverAddress();
            relay.sendto(fromServer ? player.getNetInterface()->getFirstBoundInterfaceAddress()
                                    : fixture.serverAddress(),
                         bytes.data(), size);
            if (!fromServer)
                datagrams.emplace_back(bytes.begin(), bytes.begin() + size);
        }
    });

    Qor::Nonce nonce;
    nonce.getRandom();
    player.getNetInterface()->sendPing(relay.getBoundAddress(), nonce);
    player.getNetInterface()->sendQuery(relay.getBoundAddress(), nonce, 0);
    fixture.connect(player, relay.getBoundAddress());
    fixture.leave(player);

    // The first seed is the whole exchange, up to the packet limit of joinPackets(). After it each
    // datagram stands alone, so three datagrams give four seeds.
    Vector<std::string> seeds{joinPackets(datagrams)};
    for (const std::string& datagram : datagrams)
        seeds.push_back(joinPackets({datagram}));
    return seeds;
}

void run(std::string_view input)
{
    static Test::GameFixture* fixture = nullptr;
    static S32 uses = 0;
    if (uses++ % InputsPerServer == 0) {
        fixture = &getFixture();
        fixture->host();
    }

    constexpr U16 DiscardPort = 9;
    for (std::string& datagram : splitPackets(input)) {
        BitStream stream(reinterpret_cast<U8*>(datagram.data()), datagram.size());
        fixture->server().getNetInterface()->processPacket(loopback(DiscardPort), &stream);
    }
    // One tick follows the whole batch, so that work which the packets left pending is run too.
    fixture->tick();
}

}  // namespace Vorn::Fuzz
