#pragma once

#include "qor/net/net_interface.h"
#include "vorn/core/base/types.h"

namespace Vorn {

class Game;

/// A game's UDP endpoint. Beside connections it carries the server browser's questions: a ping, whose answer holds a
/// token, and a query, which that token buys. A client's interface accepts no connections.
class GameNetInterface : public Qor::NetInterface
{
public:
    enum InfoPacketType : U8
    {
        Ping = FirstInfoPacketType,
        PingResponse,
        Query,
        QueryResponse,
    };

    GameNetInterface(const Qor::Address& bindAddress, Game* game);

    Game* getGame() const { return mGame; }

    void sendPing(const Qor::Address& server, const Qor::Nonce& nonce);
    void sendQuery(const Qor::Address& server, const Qor::Nonce& nonce, U32 identityToken);

    void processPacket(const Qor::Address& from, Qor::BitStream* stream) override;
    void handleInfoPacket(const Qor::Address& from, U8 packetType, Qor::BitStream* stream) override;

private:
    void answerPing(const Qor::Address& client, Qor::BitStream* stream);
    void answerQuery(const Qor::Address& client, Qor::BitStream* stream);
    void readPingResponse(const Qor::Address& server, Qor::BitStream* stream);
    void readQueryResponse(const Qor::Address& server, Qor::BitStream* stream);

    Game* mGame;
};

}  // namespace Vorn
