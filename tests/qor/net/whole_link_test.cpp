// The layers together: between two processes, over a bad link, and against a hostile peer.

#include "qor/net/test_network.h"

#include <numeric>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace Qor::NetTest {
namespace {

constexpr U32 KeySize = 32;

std::vector<U32> countTo(U32 count)
{
    std::vector<U32> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

Vector<U8> makeBigData()
{
    const std::vector<U32> numbers = countTo(3000);
    return {numbers.begin(), numbers.end()};
}

class TwoProcessTest : public testing::TestWithParam<bool>
{
protected:
    static constexpr U32 EventCount = 50;
    static constexpr U16 DotPosition = 77;

    /// Runs in real time.
    static bool runUntil(Endpoint& net, const std::function<bool()>& isDone)
    {
        constexpr U32 PatienceMs = 120'000;
        const U32 start = getRealMilliseconds();
        while (!isDone() && getRealMilliseconds() - start < PatienceMs) {
            net.getSocket().waitReadable(5);
            net.checkIncomingPackets();
            net.processConnections();
        }
        return isDone();
    }

    static void sendEverything(Peer& peer)
    {
        peer.setFixedRateParameters(5, 5, 65535, 65535);
        peer.alwaysSends = true;
        for (U32 number = 0; number < EventCount; ++number) {
            peer.s2rOrdered(number);
            peer.s2rGuaranteed(number);
        }
        peer.s2rBig(makeBigData());
    }

    static bool hasEverything(const Peer& peer)
    {
        return peer.ordered == countTo(EventCount) && peer.guaranteed.size() == EventCount &&
               peer.big == std::vector{makeBigData()};
    }

    /// Answers only once all has arrived, so a satisfied client vouches for both directions.
    static bool serve(Endpoint& net)
    {
        if (!runUntil(net, [&] { return net.getPeer() && hasEverything(*net.getPeer()); }))
            return false;

        Scene scene;
        scene.add(DotPosition);
        const RefPtr<Peer> peer = net.getPeer();
        peer->setScopeObject(&scene);
        peer->activateGhosting();
        sendEverything(*peer);
        return runUntil(net, [&] { return peer->hasEnded(); }) && peer->endings.front().text == "Done";
    }
};

TEST_P(TwoProcessTest, ExchangeEventsAndGhosts)
{
    const bool isEncrypted = GetParam();
    Endpoint serverNet;
    serverNet.setPrivateKey(makeRef<AsymmetricKey>(KeySize));
    Endpoint net;
    const RefPtr<Peer> client = new Peer;

    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0)
        _exit(serve(serverNet) ? 0 : 1);

    client->connect(&net, serverNet.getAddress(), isEncrypted);
    EXPECT_TRUE(runUntil(net, [&] { return client->isEstablished(); }));
    EXPECT_EQ(client->getConnectionParameters().mUsingCrypto, isEncrypted);

    sendEverything(*client);
    EXPECT_TRUE(runUntil(net, [&] {
        const auto* ghost = static_cast<Dot*>(client->resolveGhost(0));
        return hasEverything(*client) && ghost && ghost->position == DotPosition;
    }));
    client->disconnect(TerminationReason::ReasonSelfDisconnect, "Done");

    int status = -1;
    waitpid(server, &status, 0);
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, TwoProcessTest, testing::Bool());

class WholeLinkTest : public NetworkTest
{
protected:
    bool chance(U32 percent) { return mRandom() % 100 < percent; }
    U32 pick(std::size_t count) { return U32(mRandom() % count); }

    /// Adds, changes, hides and deletes dots at random.
    void stirScene()
    {
        if (mScene.dots.size() < 40 && chance(10))
            mScene.add();
        if (mScene.dots.empty())
            return;

        const auto chosen = mScene.dots.begin() + pick(mScene.dots.size());
        Dot& dot = **chosen;
        if (chance(60))
            dot.moveTo(U16(pick(1000)));
        if (chance(20))
            dot.setLabel("label " + std::to_string(pick(1000)));
        if (chance(5))
            mScene.hidden = {&dot};
        else if (chance(5))
            mScene.dots.erase(chosen);
    }

    Bytes mutate(Bytes packet)
    {
        for (U32 edits = 1 + pick(3); edits > 0 && !packet.empty(); --edits) {
            if (chance(70))
                packet[pick(packet.size())] ^= U8(1 << pick(8));
            else if (chance(40))
                packet.resize(pick(packet.size()));
            else
                std::generate_n(std::inserter(packet, packet.begin() + pick(packet.size())), pick(40),
                                std::ref(mRandom));
        }
        return packet;
    }

    std::mt19937 mRandom{2024};
};

TEST_F(WholeLinkTest, SurvivesLossReorderingAndDuplicates)
{
    const auto carry = [&](std::vector<Bytes>& inTransit, Endpoint& to, const Address& from) {
        for (Bytes datagram; !(datagram = to.intercept(0)).empty();) {
            if (!chance(30))
                inTransit.insert(inTransit.end(), chance(15) ? 2 : 1, datagram);
        }
        while (!inTransit.empty() && chance(50)) {
            const auto next = inTransit.begin() + pick(inTransit.size());
            to.deliver(from, *next);
            inTransit.erase(next);
        }
        to.processConnections();
    };
    std::vector<Bytes> toServer;
    std::vector<Bytes> toClient;
    const auto step = [&] {
        mClock.advance(TickMs);
        carry(toServer, mServerNet, mClientNet.getAddress());
        carry(toClient, mClientNet, mServerNet.getAddress());
    };

    connectOverLoopback();
    mServer->setScopeObject(&mScene);
    mServer->activateGhosting();
    for (Peer* peer : {mClient, mServer}) {
        peer->alwaysSends = true;
        peer->setFixedRateParameters(20, 20, 20'000, 20'000);
    }

    constexpr U32 Count = 5000;  // Enough packets for the sequence numbers on the wire to wrap.
    std::vector<std::string> texts;
    for (U32 number = 0; number < Count; ++number) {
        mServer->s2rOrdered(number);
        mClient->s2rOrdered(number);
        mServer->s2rGuaranteed(number);
        if (number % 10 == 0) {
            const std::string name = "player " + std::to_string(pick(20));
            mServer->s2rText(name, "player talk", {});
            texts.push_back(name + ": player talk");
        }
        if (number % 1000 == 0)
            mServer->s2rBig(makeBigData());
        stirScene();
        step();
    }
    mScene.hidden.clear();
    for (S32 settling = 0; settling < 3000; ++settling)
        step();

    EXPECT_GT(mServer->getDroppedCount(), mServer->getSendPacketCount() / 4);
    EXPECT_EQ(mClient->ordered, countTo(Count));
    EXPECT_EQ(mServer->ordered, countTo(Count));
    std::ranges::sort(mClient->guaranteed);
    EXPECT_EQ(mClient->guaranteed, countTo(Count));
    EXPECT_EQ(mClient->texts, texts);
    EXPECT_EQ(mClient->big, std::vector(5, makeBigData()));

    EXPECT_EQ(countGhosts(), S32(mScene.dots.size()));
    for (const auto& dot : mScene.dots) {
        const Dot* ghost = findGhost(*dot);
        ASSERT_TRUE(ghost);
        EXPECT_EQ(ghost->position, dot->position);
        EXPECT_EQ(ghost->label, dot->label);
    }
}

TEST_F(WholeLinkTest, ListenerOutlastsRandomAndMutatedHandshakes)
{
    const auto key = makeRef<AsymmetricKey>(KeySize);
    mServerNet.setPrivateKey(key);
    mServerNet.setCertificate(makeRef<Certificate>(ByteBuffer::copyOf("host", 4), key, key));

    // Real packets of each kind, taken from handshakes by an endpoint that then turns hostile.
    Endpoint attacker;
    std::vector<Bytes> samples;
    for (const bool isEncrypted : {false, true}) {
        const RefPtr<Peer> connection = new Peer;
        connection->connect(&attacker, mServerNet.getAddress(), isEncrypted, isEncrypted);
        for (S32 round = 0; round < 2; ++round) {
            mServerNet.deliver(attacker.getAddress(), samples.emplace_back(mServerNet.intercept()));
            attacker.deliver(mServerNet.getAddress(), samples.emplace_back(attacker.intercept()));
        }
        ASSERT_TRUE(connection->isEstablished());
        samples.push_back(takePacket(*connection));
        connection->disconnect(TerminationReason::ReasonIdle, "Back soon");
        samples.push_back(mServerNet.intercept());
        if (!isEncrypted)  // The last connection stays open on the server, as a target.
            mServerNet.deliver(attacker.getAddress(), samples.back());
    }

    for (S32 round = 0; round < 20'000; ++round) {
        Bytes datagram = mutate(samples[pick(samples.size())]);
        if (chance(25)) {
            datagram.resize(1 + pick(100));
            std::ranges::generate(datagram, std::ref(mRandom));
            datagram[0] %= NetInterface::FirstInfoPacketType;
        }
        mServerNet.deliver(attacker.getAddress(), datagram);
    }

    connectOverLoopback();
    EXPECT_TRUE(mServer->isEstablished());
}

TEST_F(WholeLinkTest, InitiatorOutlastsMutatedKeyOffers)
{
    const auto key = makeRef<AsymmetricKey>(KeySize);
    mServerNet.setPrivateKey(key);
    mClientNet.setPrivateKey(key);
    mServerNet.setCertificate(makeRef<Certificate>(ByteBuffer::copyOf("host", 4), key, key));

    constexpr std::size_t DifficultyOffset = 21;
    constexpr std::size_t OfferOffset = 25;
    S32 refused = 0;
    for (S32 round = 0; round < 300; ++round) {
        const RefPtr<Peer> connection = new Peer;
        connection->connect(&mClientNet, mServerNet.getAddress(), true, chance(50));
        mServerNet.deliver(mClientNet.getAddress(), mServerNet.intercept());

        Bytes response = mClientNet.intercept();
        const Bytes offer(response.begin() + OfferOffset, response.end());
        response.resize(OfferOffset);
        response[DifficultyOffset] = 1;
        mClientNet.deliver(mServerNet.getAddress(), response + mutate(offer));

        if (connection->getConnectionState() == NetConnectionState::AwaitingChallengeResponse)
            ++refused;
        else
            EXPECT_EQ(mServerNet.intercept().at(0), NetInterface::ConnectRequest);
    }
    EXPECT_GT(refused, 100);
}

TEST_F(WholeLinkTest, MutatedDataPacketsEndAtMostTheirConnection)
{
    const RefPtr<Peer> bystander = new Peer;
    ASSERT_TRUE(bystander->connectLocal(&mClientNet, &mServerNet));

    S32 errors = 0;
    for (S32 round = 0; round < 1000; ++round) {
        mClient = new Peer;
        connectLocally();
        for (Peer* peer : {mClient, mServer})
            peer->getConnectionParameters().mDebugSizeMarkers = round % 4 == 0;  // Without them more gets through.
        startGhosting();

        for (S32 packet = 0; packet < 12 && mClient->isEstablished(); ++packet) {
            const bool isFromServer = chance(60);
            Peer& sender = isFromServer ? *mServer : *mClient;
            stirScene();
            sender.s2rText("Ann", "player talk", {1, 2});
            sender.s2rUnguaranteed(1);
            sender.s2rBig({1, 2, 3});
            if (auto* ghost = dynamic_cast<Dot*>(mClient->resolveGhost(0)))
                ghost->c2sPoke(1);
            if (!mScene.dots.empty())
                mScene.dots.front()->s2cPoke(1);

            const Bytes bytes = takePacket(sender);
            givePacket(isFromServer ? *mClient : *mServer, chance(30) ? mutate(bytes) : bytes);
        }
        errors += mClient->hasEnded();
        mClient->disconnect(TerminationReason::ReasonSelfDisconnect, "");
    }

    EXPECT_GT(errors, 300);
    EXPECT_TRUE(bystander->isEstablished());
    EXPECT_EQ(mServerNet.getConnectionList().size(), 1);
}

}  // namespace
}  // namespace Qor::NetTest
