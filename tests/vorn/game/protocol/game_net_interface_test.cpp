/*
 * Exercises the requests that a game answers outside a connection, first between headless clients
 * and a server, then byte by byte. A ping yields a token and a query must carry that token back,
 * so the ping comes first. The raw tests send from the fixture's own socket through ask(), which
 * runs the game for a tick and returns whatever came. The byte arrays are shared constants, so the
 * helpers alter copies of them.
 */
#include "vorn/game/protocol/game_net_interface.h"

#include "qor/stream/bit_stream.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn::Test {
namespace {

using Bytes = std::vector<U8>;

// One type byte, eight nonce bytes, then version 38 in four bytes with the lowest first.
const Bytes Ping = {8, 1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44, 38, 0, 0, 0};
// The nonce comes back unchanged, followed from index 9 by the four token bytes that Query
// repeats, and four more that are zero here.
const Bytes PingAnswer = {9, 1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44, 0xF1, 0xB6, 0x0C, 0x1A, 0, 0, 0, 0};
const Bytes Query = {10, 1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44, 0xF1, 0xB6, 0x0C, 0x1A};

Bytes with(Bytes bytes, size_t index, U8 value)
{
    bytes[index] = value;
    return bytes;
}

Bytes cutShort(Bytes bytes)
{
    bytes.pop_back();
    return bytes;
}

class GameNetInterfaceTest : public GameTest
{
protected:
    /// The answer, which is empty when there is none.
    Bytes ask(const Game& game, const Bytes& datagram)
    {
        // One datagram is read per call, so an answer that needed more than this tick would be
        // taken for the answer to the next question.
        mSocket.sendto(game.getNetInterface()->getFirstBoundInterfaceAddress(), datagram.data(), S32(datagram.size()));
        tick();

        Bytes answer(Qor::MaxPacketDataSize);
        Qor::Address sender;
        S32 size = 0;
        const bool wasAnswered =
            mSocket.recvfrom(sender, answer.data(), S32(answer.size()), &size) == Qor::NetError::NoError;
        answer.resize(wasAnswered ? size : 0);
        return answer;
    }

private:
    Qor::Socket mSocket{Qor::Address("IP:127.0.0.1:0")};
};

TEST_F(GameNetInterfaceTest, ABrowserPingsAServerAndThenQueriesIt)
{
    settings().setHostName("Corner", false);
    settings().setHostDescr("Quiet place", false);
    ini().maxPlayers = 12;
    host(OpenArena, true);
    join("Ann");
    // Set only once Ann is in, so she joins without a password while the query must still report
    // that one is required.
    settings().setServerPassword("secret", false);

    HeadlessClient& browser = addClient("Bob");
    Qor::Nonce nonce;
    nonce.getRandom();
    browser.getNetInterface()->sendPing(serverAddress(), nonce);
    tick();
    ASSERT_EQ(browser.pingAnswers.size(), 1);
    browser.getNetInterface()->sendQuery(serverAddress(), nonce, browser.pingAnswers[0].token);
    tick();

    ASSERT_EQ(browser.queryAnswers.size(), 1);
    const QueryResponse& answer = browser.queryAnswers[0];
    EXPECT_EQ(answer.nonce, nonce);
    EXPECT_EQ(std::tie(answer.serverName, answer.serverDescription), std::tuple("Corner", "Quiet place"));
    EXPECT_EQ(std::tie(answer.playerCount, answer.maxPlayers, answer.botCount), std::tuple(1u, 12u, 0u));
    EXPECT_EQ(std::tie(answer.dedicated, answer.test, answer.passwordRequired), std::tuple(true, false, true));
}

TEST_F(GameNetInterfaceTest, AServerAnswersOnlyWellFormedRequests)
{
    host();
    EXPECT_EQ(ask(server(), Ping), PingAnswer);
    // at(0) throws on an empty answer, so silence fails the test instead of reading past the end.
    EXPECT_EQ(ask(server(), Query).at(0), 11);

    // Versions 37 and 39 sit on either side of the accepted 38, and the altered Query has 0 in
    // place of the token's first byte 0xF1. The rest are empty, a byte short, an answer used as a
    // request, or of type 12.
    const Bytes ignored[] = {
        {},         with(Ping, 9, 37), with(Ping, 9, 39), cutShort(Ping), with(Query, 9, 0), cutShort(Query),
        PingAnswer, with(Ping, 0, 12),
    };
    for (const Bytes& datagram : ignored)
        EXPECT_EQ(ask(server(), datagram), Bytes()) << testing::PrintToString(datagram);
}

TEST_F(GameNetInterfaceTest, APeerOfVersion38FindsAServerJoinsPlaysAndLeaves)
{
    // What a peer of this game knows of it: the version in its ping, and the classes that it can create by id.
    constexpr U32 EventClasses = 123;
    constexpr U32 GhostClasses = 38;
    // All 150 lines share the origin 500, 0 and so make one teleporter with 150 destinations. The
    // nearest lies 1500 across and 1000 up from it, about 1803 away, so a jump to any of them
    // passes the check for more than 1000.
    std::string lines = "Teleporter 500 0 2000 1000\n";
    for (S32 i = 1; i < 150; ++i)
        lines += formatString("Teleporter 500 0 %d %d\n", -i * 10, 3000);
    host(OpenArena + lines);

    const Bytes answer = ask(server(), Ping);
    ASSERT_EQ(answer.size(), PingAnswer.size());
    EXPECT_EQ(answer[0], 9);
    EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 9), Bytes(Ping.begin() + 1, Ping.begin() + 9));
    Bytes query = Query;
    std::copy(answer.begin() + 9, answer.begin() + 13, query.begin() + 9);
    EXPECT_EQ(ask(server(), query).at(0), 11);

    HeadlessClient& ann = join("Ann");
    for (const GameConnection* side : {&connection(ann), ann.getConnectionToServer()}) {
        EXPECT_EQ(side->getEventClassCount(), EventClasses);
        EXPECT_EQ(side->getGhostClassCount(), GhostClasses);
    }

    const Teleporter& teleporter = object<Teleporter>();
    ASSERT_EQ(teleporter.getDestCount(), 150);
    ASSERT_EQ(ann.objects<Teleporter>().size(), 1);
    const Teleporter& ghost = *ann.objects<Teleporter>()[0];
    // The ghost may exist before its list is complete, so the lists are compared until they match.
    EXPECT_TRUE(stepUntil([&] { return ghost.getDestList() == teleporter.getDestList(); })) << ghost.getDestCount();

    place(ann, {500, 0});
    object<Teleporter>().doTeleport();
    settle();
    EXPECT_TRUE(ann.heard(SFXTeleportOut));
    EXPECT_GT(ship(ann).getActualPos().distanceTo({500, 0}), 1000);
    fireAt(ann, {0, 0});

    leave(ann);
    settle();
    EXPECT_EQ(server().getPlayerCount(), 0);
}

TEST_F(GameNetInterfaceTest, AClientTakesOnlyWholeAnswersAndNoConnections)
{
    host();
    HeadlessClient& client = addClient("Ann");
    const Bytes queryAnswer = ask(server(), Query);
    const Bytes challengeRequest = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    // The server does answer these bytes, so the client's silence to them below is a refusal and
    // not the fate of a malformed datagram.
    ASSERT_NE(ask(server(), challengeRequest), Bytes());

    for (const Bytes& datagram : {Ping, Query, challengeRequest, cutShort(PingAnswer), cutShort(queryAnswer)})
        EXPECT_EQ(ask(client, datagram), Bytes());
    EXPECT_TRUE(client.pingAnswers.empty());
    EXPECT_TRUE(client.queryAnswers.empty());
}

}  // namespace
}  // namespace Vorn::Test
