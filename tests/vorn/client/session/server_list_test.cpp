/*
 * Runs the server list against a network that exists just in this fixture, which takes down pings,
 * queries and requests to the master instead of sending them. Time is a plain number that the
 * tests move forward, so nothing here really waits. A server goes from being listed to being
 * pinged and then queried, and wait() hands the list its turn to send the next questions. The
 * helpers answer with the nonce of a noted question, as the list accepts no other.
 */
#include "vorn/client/session/server_list.h"

#include "vorn/core/config/ini_settings.h"
#include "vorn/game/rules/game_client.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

using Qor::Address;
using Names = Vector<std::string>;

constexpr U32 Token = 77;
// Long enough for an open question to count as unanswered.
constexpr U32 PastTimeoutMs = 1501;

Address server(U16 port)
{
    // All servers share the loopback address and differ by port alone.
    return Address(Qor::IPAddress{0x7F000001, port});
}

/// A network that only notes what the list would send.
class ServerListTest : public ::testing::Test, protected ServerList::Network
{
protected:
    struct Question
    {
        Address to;
        Qor::Nonce nonce;
        U32 token = 0;
    };

    ServerListTest() { settings.queryServerSortAscending = true; }

    void sendPing(const Address& to, const Qor::Nonce& nonce) override { pings.push_back({to, nonce}); }
    void sendQuery(const Address& to, const Qor::Nonce& nonce, U32 token) override
    {
        queries.push_back({to, nonce, token});
    }
    bool isConnectedToMaster() const override { return hasMaster; }
    // Counted from the clock's first value, so a test that loses the master right after the start
    // has the time begin at 0.
    U32 getTimeUnconnectedToMaster() const override { return hasMaster ? 0 : now - masterLostAt; }
    void askMasterForServers() override { ++masterRequests; }

    // Builds a new list and opens it. The base class is protected, so the cast has to be made
    // here; std::optional could not convert the fixture itself.
    void start() { list.emplace(static_cast<ServerList::Network&>(*this), settings).restart(now); }

    /// Afterwards `pings` and `queries` hold just what this has sent.
    void wait(U32 ms = 0)
    {
        pings.clear();
        queries.clear();
        // The clock moves before the list gets its turn, so the list already sees the new time.
        list->idle(now += ms);
    }

    /// Each server's id is its port.
    void masterLists(U16 firstPort, U16 lastPort)
    {
        Vector<ServerAddress> servers;
        for (U16 port = firstPort; port <= lastPort; ++port)
            servers.push_back({server(port).toIPAddress(), port});
        list->onMasterServerList(servers);
    }

    void answerPings()
    {
        for (const Question& ping : pings)
            list->gotPingResponse(ping.to, ping.nonce, Token, 0, now);
    }

    void answer(const Question& query, const std::string& name, U32 players = 0, U32 limit = 8)
    {
        list->gotQueryResponse(query.to, {query.nonce, name, "Welcome", players, limit}, now);
    }

    Names names() const
    {
        Names result;
        for (const ServerRef& entry : list->getEntries())
            result.push_back(entry.name);
        return result;
    }

    IniSettings settings;
    std::optional<ServerList> list;
    U32 now = 50000;
    bool hasMaster = true;
    U32 masterLostAt = now;
    S32 masterRequests = 0;
    Vector<Question> pings;
    Vector<Question> queries;
};

TEST_F(ServerListTest, PingsThenQueriesThenRefreshes)
{
    start();
    masterLists(1, 1);
    wait();
    answerPings();
    wait();
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries[0].token, Token);

    now += 40;
    // A name too long for the list is cut where a character ends, here before a euro sign on its 40th byte.
    answer(queries[0], std::string(38, 'x') + "\xE2\x82\xAC" + std::string(20, 'x'), 3);
    const ServerRef& entry = list->getEntries()[0];
    EXPECT_EQ(entry.name, std::string(38, 'x'));
    EXPECT_EQ(entry.players, 3);
    // The time between the query and its answer, 40 ms, is what counts as the ping.
    EXPECT_EQ(entry.pingMs, 40u);
    EXPECT_EQ(settings.recentForeignServers, Names{"IP:127.0.0.1:1"});

    wait(9000);
    // This is still the request made at the start; the next is due after 10 s.
    EXPECT_EQ(masterRequests, 1);
    wait(1001);
    wait();
    // A server that has answered before is queried again without a new ping.
    EXPECT_EQ(queries.size(), 1);
    EXPECT_TRUE(pings.empty());
    EXPECT_EQ(masterRequests, 2);
}

TEST_F(ServerListTest, IgnoresAnswersThatNobodyAskedFor)
{
    Qor::Nonce forged;
    forged.getRandom();
    start();
    masterLists(1, 1);
    wait();
    const Question ping = pings[0];

    // The first answer has the right address with a wrong nonce, the second the right nonce from a
    // wrong address, and the third comes before a query was sent. None of them may move the server
    // on.
    list->gotPingResponse(server(1), forged, Token, 0, now);
    list->gotPingResponse(server(2), ping.nonce, Token, 0, now);
    answer(ping, "Too early");
    wait();
    EXPECT_TRUE(queries.empty());

    list->gotPingResponse(server(1), ping.nonce, Token, 0, now);
    wait();
    answer({server(1), forged}, "Forged");
    answer({server(2), ping.nonce}, "Elsewhere");
    EXPECT_EQ(names(), Names{"Internet Server"});

    // The nonce of the ping is good for the query too, so the noted ping can serve as the question
    // here. The first answer closes it, and the repeat changes nothing.
    answer(ping, "Real");
    answer(ping, "Repeated");
    EXPECT_EQ(names(), Names{"Real"});
}

TEST_F(ServerListTest, LimitsOpenQuestionsAndFreesThoseOfServersThatGo)
{
    start();
    masterLists(1, 20);
    wait();
    EXPECT_EQ(pings.size(), 15);

    masterLists(3, 20);
    wait();
    // Servers 1 and 2 took their open pings with them, which makes room for two of the five still
    // waiting.
    EXPECT_EQ(pings.size(), 2);

    list->clear();
    masterLists(1, 20);
    wait();
    EXPECT_EQ(pings.size(), 15);

    answerPings();
    wait();
    // Pings and queries share the limit of 15: the last 5 servers are pinged, and 10 of the 15
    // that answered are queried, beginning with the last.
    EXPECT_EQ(pings.size(), 5);
    ASSERT_EQ(queries.size(), 10);
    EXPECT_EQ(queries[0].to, server(15));
}

TEST_F(ServerListTest, GivesUpAfterThreeQuestionsAndTriesAgainLater)
{
    start();
    masterLists(1, 2);
    wait();
    wait(PastTimeoutMs);
    // One ping is left unanswered, so one server never gets beyond the pings while the other
    // answers its ping and then ignores the queries.
    pings.pop_back();
    answerPings();
    wait(PastTimeoutMs);
    EXPECT_EQ(pings.size(), 1);
    EXPECT_EQ(queries.size(), 1);

    wait(PastTimeoutMs);
    wait(PastTimeoutMs);
    EXPECT_EQ(names(), (Names{"Ping Timed Out", "Query Timed Out"}));
    EXPECT_TRUE(pings.empty() && queries.empty());

    wait(10000);
    wait();
    // Both begin again with a ping, even the one that had answered it the first time.
    EXPECT_EQ(pings.size(), 2);
}

TEST_F(ServerListTest, LocalServersAreListedOnceAndDroppedWhenSilent)
{
    settings.alwaysPingList = {"IP:127.0.0.1:99", ""};
    start();
    // The empty entry of the list is skipped.
    ASSERT_EQ(pings.size(), 1);
    const Qor::Nonce nonce = pings[0].nonce;
    masterLists(1, 1);

    // Local servers answer a ping sent to another address, so the nonce alone vouches for them.
    // Server 1 is already on the master's list, server 50 differs by its 1 and is left out, and
    // server 51 answers twice but gets one row.
    list->gotPingResponse(server(1), nonce, Token, 0, now);
    list->gotPingResponse(server(50), nonce, Token, 1, now);
    list->gotPingResponse(server(51), nonce, Token, 0, now);
    list->gotPingResponse(server(51), nonce, Token, 0, now);
    wait();
    EXPECT_EQ(names(), (Names{"LAN Server", "Internet Server"}));

    list->onMasterServerList({});
    EXPECT_EQ(names(), Names{"LAN Server"});
    // An empty list from the master does not wipe out the servers remembered from before.
    EXPECT_EQ(settings.recentForeignServers.size(), 1);

    // A silent local server is removed, where one from the master would stay with a note that it
    // timed out.
    for (S32 attempt = 0; attempt < 3; ++attempt)
        wait(PastTimeoutMs);
    EXPECT_EQ(names(), Names{});
}

TEST_F(ServerListTest, ListsNoMoreServersThanItHasRoomFor)
{
    // Any host of the network can answer the broadcast, from as many ports as it likes.
    settings.alwaysPingList = {"IP:127.0.0.1:99"};
    start();
    const Qor::Nonce nonce = pings[0].nonce;
    for (S32 port = 1; port <= 2 * ServerList::MostServers; ++port)
        list->gotPingResponse(server(U16(port)), nonce, Token, 0, now);
    EXPECT_EQ(list->getEntries().size(), ServerList::MostServers);
}

TEST_F(ServerListTest, GoesOnLookingWhenTheMasterIsLostAndFallsBackOnItsLastList)
{
    settings.alwaysPingList = {"IP:127.0.0.1:99"};
    settings.recentForeignServers = {"IP:127.0.0.1:7"};
    start();
    hasMaster = false;

    for (S32 second = 1; second <= 8; ++second) {
        // The local address is asked again each second, while the remembered servers have to wait
        // until more than 8 s have passed.
        wait(1000);
        ASSERT_EQ(pings.size(), 1) << "after " << second << " s";
    }
    wait(1);
    ASSERT_EQ(pings.size(), 2);
    // Takes out the local ping, so the remembered server is the one that answers.
    pings.erase(0);
    answerPings();
    EXPECT_EQ(names(), Names{"Internet Server"});

    // The last list is asked once each time the browser opens, however long the master stays away.
    const auto recentPings = [this] { return std::ranges::count(pings, server(7), &Question::to); };
    for (S32 second = 1; second <= 3; ++second) {
        wait(1000);
        EXPECT_EQ(recentPings(), 0) << "after " << second << " s more";
    }
    // Cleared by hand because restart() sends its pings at once, without a turn of wait().
    pings.clear();
    list->restart(now);
    EXPECT_EQ(recentPings(), 1);

    hasMaster = true;
    wait(1000);
    // One request was made at the start and one on the master's return; reopening without a master
    // made none.
    EXPECT_EQ(masterRequests, 2);
}

TEST_F(ServerListTest, SortsByEachColumnAndKeepsEqualRowsInPlace)
{
    // This value is not taken over as a column; the list falls back on sorting by name.
    settings.queryServerSortColumn = 5;
    start();
    masterLists(1, 3);
    wait();
    answerPings();
    wait();
    // Queries go out from the last server to the first, so "a" is at port 3, "c" at 2 and "B" at
    // 1. Answering after 0, 10 and 20 ms gives "c", "B" and "a" rising pings.
    answer(queries[1], "c", 2, 16);
    now += 10;
    answer(queries[2], "B", 5);
    now += 10;
    answer(queries[0], "a", 2);
    wait();
    EXPECT_EQ(list->getOrderColumn(), ServerList::NameColumn);
    EXPECT_EQ(names(), (Names{"a", "B", "c"}));

    // "a" and "c" both have 2 players, so the lower limit, 8 against 16, puts "a" first. A second
    // click on a column turns the order round. All three have the same status, so its first click
    // moves nothing.
    const std::pair<ServerList::Column, Names> clicks[] = {
        {ServerList::PingColumn, {"c", "B", "a"}},    {ServerList::PlayersColumn, {"a", "c", "B"}},
        {ServerList::AddressColumn, {"B", "c", "a"}}, {ServerList::AddressColumn, {"a", "c", "B"}},
        {ServerList::StatusColumn, {"a", "c", "B"}},  {ServerList::StatusColumn, {"B", "c", "a"}},
    };
    for (const auto& [column, order] : clicks) {
        list->sortBy(column);
        EXPECT_EQ(names(), order) << "column " << column;
    }

    masterLists(1, 4);
    wait();
    // The sorted rows stay where they are, and the new server joins at the end.
    EXPECT_EQ(names(), (Names{"B", "c", "a", "Internet Server"}));
}

}  // namespace
}  // namespace Vorn::Test
