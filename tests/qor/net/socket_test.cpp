/*
 * Runs Socket against real loopback sockets and real time. Ports are chosen by the system and read
 * back through the bound address, so tests do not collide on a fixed number. Datagram tests use
 * two Sockets or one that sends to itself, while the large stream test talks to Listener, a plain
 * POSIX server on another thread. Waits are bounded by PatienceMs.
 */
#include "qor/net/socket.h"

#include "qor/base/platform.h"
#include "qor/base/wake_flag.h"
#include "qor/stream/bit_stream.h"
#include "support/qor/log_capture.h"

#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <thread>
#include <unistd.h>

namespace Qor {
namespace {

const Address AnyUdpPort(TransportIP, Address::Localhost, 0);
const Address AnyTcpPort(TransportTCP, Address::Localhost, 0);
constexpr U32 PatienceMs = 5000;

/// The far end of a stream on a loopback port.
class Listener
{
public:
    // Binds to port 0, so the system picks a free one, and getsockname() then tells which.
    // Connections can queue from listen() on, even before answerAfter() accepts them.
    Listener()
    {
        sockaddr_in local{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
        socklen_t size = sizeof local;
        EXPECT_EQ(bind(mHandle, reinterpret_cast<sockaddr*>(&local), size), 0);
        listen(mHandle, 1);
        getsockname(mHandle, reinterpret_cast<sockaddr*>(&local), &size);
        address.setPort(ntohs(local.sin_port));
    }

    ~Listener() { close(mHandle); }

    /// Takes one connection, reads that many bytes and answers with how many came.
    void answerAfter(S32 byteCount) const
    {
        const int peer = accept(mHandle, nullptr, nullptr);
        std::vector<U8> request(byteCount);
        // MSG_WAITALL collects the whole request although it arrives in pieces; a smaller count
        // means that the client closed early or the read failed.
        const S32 received = S32(recv(peer, request.data(), request.size(), MSG_WAITALL));
        send(peer, &received, sizeof received, MSG_NOSIGNAL);
        close(peer);
    }

    Address address = AnyTcpPort;

private:
    int mHandle = socket(AF_INET, SOCK_STREAM, 0);
};

TEST(Socket, DeliversDatagramsAndSkipsOversizedOnes)
{
    Socket sender(AnyUdpPort);
    Socket receiver(AnyUdpPort, Socket::DefaultBufferSize, Socket::DefaultBufferSize, false, false);
    // One byte over the limit and sent first, so the receiver has to pass over it to reach the
    // small packet.
    const std::vector<U8> oversized(MaxPacketDataSize + 1);
    PacketStream packet;
    packet.writeInt(0x1234, 13);

    EXPECT_EQ(sender.sendto(receiver.getBoundAddress(), oversized.data(), oversized.size()), NetError::NoError);
    EXPECT_EQ(packet.sendto(sender, receiver.getBoundAddress()), NetError::NoError);
    EXPECT_EQ(packet.sendto(sender, AnyTcpPort), NetError::WrongTransport);

    PacketStream received;
    Address origin;
    ASSERT_EQ(received.recvfrom(receiver, &origin), NetError::NoError);
    EXPECT_EQ(origin, sender.getBoundAddress());
    EXPECT_EQ(received.getBufferSize(), 2u);
    // 13 bits fill two bytes; the three bits of padding read as zero, so 16 bits give the same
    // value.
    EXPECT_EQ(received.readInt(16), 0x1234u);
    // Nothing was sent to the sender, and a socket built with the defaults reports that instead of
    // blocking.
    EXPECT_EQ(received.recvfrom(sender, &origin), NetError::WouldBlock);
}

TEST(Socket, BusyPortIsAnErrorThatNamesAddressAndReason)
{
    const Socket first(AnyUdpPort);
    Vorn::Test::LogCapture log(LogError | LogUDP);

    const Socket second(first.getBoundAddress());

    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(log.text(), std::string("UDP socket error: unable to bind to address ") +
                              first.getBoundAddress().toString() +
                              ": Address already in use\nError prevented successful initialization of UDP socket.\n");
}

TEST(Socket, StreamTellsHowMuchOfALargeSendItTook)
{
    const std::vector<U8> request(2'000'000);
    const Listener listener;
    // Declared after the listener it uses and before the client. On an early return the client
    // closes first, which ends a pending read, and the future then waits for the thread while the
    // listener still exists.
    const auto server = std::async(std::launch::async, [&] { listener.answerAfter(request.size()); });
    Socket client(AnyTcpPort);
    ASSERT_NE(client.connect(listener.address), NetError::UnknownError);

    // One send may take only part of the rest, so the loop moves on by the reported count and
    // waits for room again.
    for (std::span rest(request); !rest.empty();) {
        S32 sent = 0;
        ASSERT_TRUE(client.waitWritable(PatienceMs));
        ASSERT_EQ(client.send(rest.data(), rest.size(), &sent), NetError::NoError);
        rest = rest.subspan(sent);
    }

    ASSERT_TRUE(client.waitReadable(PatienceMs));
    S32 answer = 0;
    S32 size = 0;
    EXPECT_EQ(client.recv(reinterpret_cast<U8*>(&answer), sizeof answer, &size), NetError::NoError);
    EXPECT_EQ(answer, S32(request.size()));
}

TEST(Socket, RefusedStreamNeverBecomesWritable)
{
    // Bound but not listening: it keeps the port occupied, so connecting to it is refused.
    const Socket notListening(AnyTcpPort);
    Socket client(AnyTcpPort);

    client.connect(notListening.getBoundAddress());

    EXPECT_FALSE(client.waitWritable(PatienceMs));
}

// A signal handler is a plain function and cannot capture the flag, so it finds it here. Set it
// before the handler is installed.
WakeFlag* gRaisedBySignal = nullptr;

TEST(Socket, AFlagRaisedOnAnyThreadEndsTheWaitsThatNameIt)
{
    WakeFlag flag;
    gRaisedBySignal = &flag;
    struct sigaction raising
    {};
    struct sigaction previous
    {};
    raising.sa_handler = [](int) { gRaisedBySignal->raise(); };
    sigaction(SIGUSR1, &raising, &previous);

    Socket socket(AnyUdpPort);
    const WakeFlag lowered;
    const U8 datagram = 1;
    socket.sendto(socket.getBoundAddress(), &datagram, 1);
    EXPECT_TRUE(socket.waitReadable(PatienceMs, &lowered));
    U8 received = 0;
    Address sender;
    S32 size = 0;
    // Empties the socket, so that only the flag can end the next wait early.
    socket.recvfrom(sender, &received, 1, &size);

    // The signal comes to the other thread, which the wait would not notice.
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(pthread_self(), SIGUSR1);
    });
    U32 start = getRealMilliseconds();
    EXPECT_FALSE(socket.waitReadable(PatienceMs, &flag));
    EXPECT_LT(getRealMilliseconds() - start, PatienceMs / 2);
    waker.join();
    // Restored only after the join, because SIGUSR1 would end the process under its default
    // action.
    sigaction(SIGUSR1, &previous, nullptr);

    // Once raised, it lets no wait begin.
    start = getRealMilliseconds();
    flag.sleep(PatienceMs);
    EXPECT_FALSE(socket.waitReadable(PatienceMs, &flag));
    EXPECT_LT(getRealMilliseconds() - start, 100u);
}

}  // namespace
}  // namespace Qor
