/*
 * Handles the small packets by which a client learns about servers without connecting to them. A
 * client sends a ping with a nonce, and the server answers with a token computed from it. The
 * client sends nonce and token back in a query, and the server describes itself if the two still
 * match. Each reader takes all fields first and checks the stream once at the end, and a packet
 * that fails is dropped without an answer. What a client reads goes on to its GameClient, together
 * with the nonce.
 */
#include "vorn/game/protocol/game_net_interface.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

using Qor::Address, Qor::Nonce;

constexpr U32 IdentityTokenKey = 0x5A3C96E1;

/// It follows from the nonce alone, so the server remembers nothing between a ping and its query.
U32 computeIdentityToken(const Nonce& nonce)
{
    U32 token = 0;
    // Folds eight bytes of the nonce into four: byte i is combined with byte i + 4 and lands at
    // bit 8 * i. With 0x12 in byte 0 and 0x34 in byte 4, the lowest byte is 0x26 before the key is
    // applied.
    for (U32 i = 0; i < sizeof token; ++i)
        token |= U32(nonce.data[i] ^ nonce.data[i + sizeof token]) << i * Qor::BitsPerByte;
    return token ^ IdentityTokenKey;
}

/// Every info packet opens with its type and the nonce of the request.
struct InfoPacket : Qor::PacketStream
{
    InfoPacket(GameNetInterface::InfoPacketType type, const Nonce& nonce)
    {
        // The type must be the first byte, since processPacket judges a packet by it.
        writeU8(type);
        nonce.write(this);
    }
};

Nonce readNonce(BitStream* stream)
{
    Nonce nonce;
    nonce.read(stream);
    return nonce;
}

U32 readU32(BitStream* stream)
{
    U32 value = 0;
    stream->readU32(&value);
    return value;
}

}  // namespace

GameNetInterface::GameNetInterface(const Address& bindAddress, Game* game) : NetInterface(bindAddress), mGame(game) {}

void GameNetInterface::processPacket(const Address& from, BitStream* stream)
{
    // An empty packet has no first byte to look at.
    if (stream->getBufferSize() == 0)
        return;

    const U8 type = stream->getBuffer()[0];
    const bool opensConnection = type == ConnectChallengeRequest || type == ConnectRequest;
    // A client drops just the two packets that would open a connection to it. All others pass, as
    // its own connections and the answers to its questions need them.
    if (mGame->isServer() || !opensConnection)
        NetInterface::processPacket(from, stream);
}

void GameNetInterface::handleInfoPacket(const Address& from, U8 packetType, BitStream* stream)
{
    // Servers take only questions and clients only answers; the other kinds are ignored.
    if (mGame->isServer()) {
        if (packetType == Ping)
            answerPing(from, stream);
        else if (packetType == Query)
            answerQuery(from, stream);
    } else {
        if (packetType == PingResponse)
            readPingResponse(from, stream);
        else if (packetType == QueryResponse)
            readQueryResponse(from, stream);
    }
}

// The ping

void GameNetInterface::sendPing(const Address& server, const Nonce& nonce)
{
    InfoPacket packet(Ping, nonce);
    packet.writeU32(GameProtocolVersion);
    sendto(server, &packet);
}

void GameNetInterface::answerPing(const Address& client, BitStream* stream)
{
    const Nonce nonce = readNonce(stream);
    const U32 version = readU32(stream);
    // A client of another protocol version gets silence, not an error.
    if (!stream->isValid() || version != GameProtocolVersion)
        return;

    InfoPacket packet(PingResponse, nonce);
    packet.writeU32(computeIdentityToken(nonce));
    packet.writeS32(mGame->getClientId());
    sendto(client, &packet);
}

void GameNetInterface::readPingResponse(const Address& server, BitStream* stream)
{
    const Nonce nonce = readNonce(stream);
    const U32 token = readU32(stream);
    // The id was written as a signed number; the cast restores it, so 0xFFFFFFFF is -1 again.
    const auto serverId = static_cast<S32>(readU32(stream));
    if (stream->isValid())
        mGame->client().gotPingResponse(server, nonce, token, serverId);
}

// The query

void GameNetInterface::sendQuery(const Address& server, const Nonce& nonce, U32 identityToken)
{
    InfoPacket packet(Query, nonce);
    packet.writeU32(identityToken);
    sendto(server, &packet);
}

void GameNetInterface::answerQuery(const Address& client, BitStream* stream)
{
    const Nonce nonce = readNonce(stream);
    const U32 token = readU32(stream);
    // The token is computed anew from the nonce in this packet, so a query must repeat the very
    // nonce of its ping.
    if (!stream->isValid() || token != computeIdentityToken(nonce))
        return;

    const ServerGame& server = mGame->server();
    const GameSettings& settings = *server.getSettings();

    InfoPacket packet(QueryResponse, nonce);
    packet.writeString(settings.getHostName());
    packet.writeString(settings.getHostDescr());
    packet.writeU32(server.getPlayerCount());
    packet.writeU32(server.getMaxPlayers());
    packet.writeU32(server.getRobotCount());
    packet.writeFlag(server.isDedicated());
    packet.writeFlag(server.isTestServer());
    packet.writeFlag(!settings.getServerPassword().empty());
    sendto(client, &packet);
}

void GameNetInterface::readQueryResponse(const Address& server, BitStream* stream)
{
    // Initializers in braces are evaluated from left to right, so the fields are read in the order
    // in which they stand here. That must remain the order in which answerQuery writes them.
    const Vorn::QueryResponse response{
        .nonce = readNonce(stream),
        .serverName = stream->readString(),
        .serverDescription = stream->readString(),
        .playerCount = readU32(stream),
        .maxPlayers = readU32(stream),
        .botCount = readU32(stream),
        .dedicated = stream->readFlag(),
        .test = stream->readFlag(),
        .passwordRequired = stream->readFlag(),
    };
    if (stream->isValid())
        mGame->client().gotQueryResponse(server, response);
}

}  // namespace Vorn
