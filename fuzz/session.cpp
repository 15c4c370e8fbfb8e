/*
 * Packs lists of packets into one byte string and back, and lets a connection record packet bodies
 * or swap in prepared ones. A fuzzer takes a fixture from getFixture(), fills a forged list from
 * splitPackets() and then calls join(), because the connect request already uses up the first body
 * meant for the server. The overrides take one forged body per packet and fall back to
 * GameConnection when none is left. For seeds, playABit() causes varied traffic, whose recorded
 * copies joinPackets() turns into an input.
 */
#include "session.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/protocol/game_net_interface.h"

namespace Vorn::Fuzz {
namespace {

constexpr size_t MaxPackets = 60;
constexpr size_t MaxBodyBytes = 1400;
constexpr S32 InputsPerFixture = 100;

/// The stream's bits from `first` up to `end`, as bytes.
std::string copyBits(BitStream& stream, U32 first, U32 end)
{
    // A second reader over the same buffer leaves the position of the caller's stream alone. The
    // copy begins at a byte boundary wherever `first` lies: bits 3 to 20 are 17 bits and take 3
    // bytes.
    BitStream reader(stream.getBuffer(), Qor::bytesForBits(end));
    reader.setBitPosition(first);

    std::string bytes(Qor::bytesForBits(end - first), '\0');
    reader.readBits(end - first, bytes.data());
    return bytes;
}

// The list must not be empty; both callers test that first.
std::string takeFirst(Packets& packets)
{
    std::string first = std::move(packets.front());
    packets.erase(0);
    return first;
}

}  // namespace

std::string joinPackets(const Packets& packets)
{
    std::string input;
    // The length goes low byte first, so 300 bytes are announced as 0x2C 0x01. Packets after the
    // sixtieth are left out.
    for (const std::string& packet : std::span(packets).first(std::min<size_t>(packets.size(), MaxPackets)))
        input.append({static_cast<char>(packet.size()), static_cast<char>(packet.size() >> 8)}).append(packet);
    return input;
}

Packets splitPackets(std::string_view input)
{
    Packets packets;
    while (input.size() >= 2 && static_cast<size_t>(packets.size()) < MaxPackets) {
        // The remainder makes a usable length of any two bytes: 1500 becomes 100. Where the input
        // ends early, substr() returns a shorter body, so the prefix removed below is measured by
        // what was taken and not by the length read.
        const size_t length = static_cast<U8>(input[0]) | static_cast<U8>(input[1]) << 8;
        packets.emplace_back(input.substr(2, length % MaxBodyBytes));
        input.remove_prefix(2 + packets.back().size());
    }
    return packets;
}

std::string makeLevel(const std::string& gameTypeLine)
{
    // The raw string starts with a line break, which ends the game type's line, and closes with
    // one, so that callers can append lines of their own.
    return gameTypeLine + R"(
LevelName Everything
Team Blue 0 0 1
Team Red 1 0 0
Specials Engineer
BarrierMaker 40 -500 -400 500 -400 500 400 -500 400 -500 -400
PolyWall 200 200 300 200 250 300
Spawn 0 0 0
Spawn 1 100 0
FlagItem 0 -200 0
FlagItem 1 200 0
GoalZone 0 -300 -50 -250 -50 -250 50
LoadoutZone -1 -50 -50 50 -50 50 50 -50 50
NexusZone 300 -50 350 -50 350 50
SlipZone 0.3 0 100 50 100 50 150
SpeedZone -100 200 0 200 1000
Teleporter -400 300 400 -300
Turret 1 0 -380
ForceFieldProjector 0 -300 -380
CoreItem 1 40 350 200
SoccerBallItem 0 -200
Asteroid 300 -200 Size=1
TestItem -300 200
ResourceItem 60 60
RepairItem 0 80 5
EnergyItem 0 -80 5
Mine -100 -300
SpyBug 0 100 -300
TextItem -1 0 300 100 300 20 Hello
LineItem -1 2 0 320 100 320
)";
}

Test::GameFixture& getFixture()
{
    // Left alone at exit, when the tables that it uses may be gone.
    static auto& fixture = *new std::optional<Test::GameFixture>;
    // Calls 0, 100, 200 and so on destroy the old fixture and build a new one in the same storage.
    // Clients and servers obtained through an earlier call must not be used after that.
    static S32 uses = 0;

    if (uses++ % InputsPerFixture == 0)
        fixture.emplace();
    fixture->endGames();
    fixture->log().clear();
    return *fixture;
}

void playABit(Test::GameFixture& fixture, Test::HeadlessClient& player)
{
    // The ship has to exist before the firing and flying below.
    fixture.waitForShip(player);
    GameConnection& connection = *player.getConnectionToServer();
    GameType& rules = *player.getGameType();

    rules.c2sAddBots(1, {});
    rules.c2sSendChat(true, "hello");
    rules.c2sSendChatPM(player.getPlayerName(), "psst");
    rules.c2sRequestScoreboardUpdates(true);
    connection.c2sRequestLoadout(LoadoutTracker("Engineer,Sensor,Seeker,Mine,Burst").toU8Vector());
    connection.c2sRequestCommanderMap();
    for (S32 weapon = 0; weapon < ShipWeaponCount; ++weapon) {
        fixture.fireAt(player, {200, 0}, 100);
        rules.c2sChooseNextWeapon();
        fixture.fly(player, {1, 0}, 100);
    }

    rules.c2sAddTime(1000);
    rules.c2sChangeTeams(1);
    rules.c2sSendAnnouncement("news");
    rules.c2sSendCommand("MoreBots", {});
    rules.c2sBanIp("IP:127.0.0.99", 1);
    connection.c2sRenameClient("Other");
    connection.c2sSubmitPassword("wrong");
    connection.c2sRequestRecordedGameplay("");
    connection.c2sPlayerRequestSpawnDelayed(true);
    fixture.settle();
    // The level change stays last, because `rules` was taken from the game under way and must not
    // be needed after it.
    connection.c2sRequestLevelChange(0, false);
    fixture.settle();
}

void TappedConnection::join(Test::GameFixture& fixture, Test::HeadlessClient& player)
{
    player.setConnectionToServer(this);
    // Without a local connection there is no remote object whose parameters could be changed
    // below.
    if (!connectLocal(player.getNetInterface(), fixture.server().getNetInterface()) || !isLocalConnection())
        return;

    // Size markers would stop nearly every changed packet before a handler sees it, and a peer can switch them off.
    getConnectionParameters().mDebugSizeMarkers = false;
    getRemoteConnectionObject()->getConnectionParameters().mDebugSizeMarkers = false;
}

bool TappedConnection::writeForgery(BitStream* stream)
{
    if (forgedToServer.empty())
        return false;

    // Taking the body off the list sends each forgery once and lets hasForgeriesLeft() turn false,
    // which ends the fuzzers' loops.
    const std::string body = takeFirst(forgedToServer);
    stream->writeBytes(body.size(), body.data());
    return true;
}

void TappedConnection::writeConnectRequest(BitStream* stream)
{
    const U32 start = stream->getBitPosition();
    if (!writeForgery(stream))
        GameConnection::writeConnectRequest(stream);
    toServer.push_back(copyBits(*stream, start, stream->getBitPosition()));
}

void TappedConnection::writePacket(BitStream* stream, Qor::PacketNotify* notify)
{
    const U32 start = stream->getBitPosition();
    // Entry 0 is the connect request, so entry 1 is the first packet proper. Until it exists,
    // packets are written and recorded as usual; the repeats are not recorded, so the list stops
    // growing.
    if (silent && toServer.size() > 1) {
        stream->writeBytes(toServer[1].size(), toServer[1].data());
        return;
    }
    if (!writeForgery(stream))
        GameConnection::writePacket(stream, notify);
    toServer.push_back(copyBits(*stream, start, stream->getBitPosition()));
}

void TappedConnection::readPacket(BitStream* stream)
{
    // The copy is taken before any reading, which would move the position it starts from.
    toClient.push_back(copyBits(*stream, stream->getBitPosition(), stream->getMaxReadBitPosition()));
    if (forgedToClient.empty())
        return GameConnection::readPacket(stream);

    std::string body = takeFirst(forgedToClient);
    BitStream forged(reinterpret_cast<U8*>(body.data()), body.size());
    beginReceivedPacket(&forged);
    GameConnection::readPacket(&forged);
    // The caller knows only the real stream, so an error in the forged one has to be carried over
    // to it.
    if (!forged.isValid())
        stream->setError();
}

}  // namespace Vorn::Fuzz
