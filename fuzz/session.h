#pragma once

// What the fuzzers of the game's network share: a level, a way to put many packets into one input, and a
// connection whose packets can be copied and replaced.

#include "support/game/game_fixture.h"

namespace Vorn::Fuzz {

using Packets = Vector<std::string>;

/// Each packet follows its length, in two bytes.
std::string joinPackets(const Packets& packets);
Packets splitPackets(std::string_view input);

/// A small level of that game type with one of nearly everything.
std::string makeLevel(const std::string& gameTypeLine = "CTFGameType 10 3");

/// A fixture that serves many inputs, and is made anew before what they leave behind adds up.
Test::GameFixture& getFixture();

/// Flies, fires, chats, changes loadout, and uses the calls of an administrator, for a few seconds.
void playABit(Test::GameFixture& fixture, Test::HeadlessClient& player);

/// A client's end of an in-process connection. It keeps a copy of the packet bodies that pass, and can put others
/// in their place. The headers stay sound, so those reach the readers of moves, events and ghosts.
class TappedConnection : public GameConnection
{
public:
    using GameConnection::GameConnection;

    /// Joins the player to the fixture's server.
    void join(Test::GameFixture& fixture, Test::HeadlessClient& player);
    bool hasForgeriesLeft() const { return !forgedToServer.empty() || !forgedToClient.empty(); }

    Packets toServer;  ///< The first is the connect request.
    Packets toClient;
    Packets forgedToServer;
    Packets forgedToClient;
    bool silent = false;  ///< The server goes on hearing the client's first packet, whatever the client does.

protected:
    void writeConnectRequest(BitStream* stream) override;
    void writePacket(BitStream* stream, Qor::PacketNotify* notify) override;
    void readPacket(BitStream* stream) override;

private:
    bool writeForgery(BitStream* stream);
};

}  // namespace Vorn::Fuzz
