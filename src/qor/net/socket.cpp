#include "qor/net/socket.h"

#include "qor/base/log.h"
#include "qor/base/wake_flag.h"
#include "qor/stream/journal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace Qor {

namespace {

std::atomic<S32> gSocketLibraryUsers = 0;

const char* transportName(TransportProtocol transport)
{
    constexpr std::array Names = {"UDP", "TCP", "IPX"};
    return Names[transport];
}

template <class SystemCall>
auto retryWhenInterrupted(SystemCall call)
{
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

/// An IPv4 address in the form that the system calls take.
struct SystemAddress
{
    sockaddr_in value{};
    socklen_t size = sizeof value;

    sockaddr* get() { return reinterpret_cast<sockaddr*>(&value); }
};

SystemAddress addressToSockaddr(const Address& address)
{
    SystemAddress converted;
    converted.value.sin_family = AF_INET;
    converted.value.sin_port = htons(address.getPort());
    converted.value.sin_addr.s_addr = htonl(address.getNetNum()[0]);
    return converted;
}

/// The default address for anything but IPv4.
Address sockaddrToAddress(const sockaddr* systemAddress)
{
    if (!systemAddress || systemAddress->sa_family != AF_INET)
        return {};

    const auto* ip = reinterpret_cast<const sockaddr_in*>(systemAddress);
    return Address(TransportIP, Address::NetNum{ntohl(ip->sin_addr.s_addr)}, ntohs(ip->sin_port));
}

void recordDatagram(BitStream& journal, const Address& sender, const U8* data, S32 size)
{
    journal.writeU16(sender.getTransport());
    journal.writeU16(sender.getPort());
    for (const U32 word : sender.getNetNum())
        journal.writeU32(word);
    journal.writeS32(size);
    journal.writeBytes(U32(size), data);
}

NetError replayDatagram(BitStream& journal, Address& sender, U8* buffer, S32 bufferSize, S32* bytesRead)
{
    U16 transport = 0;
    U16 port = 0;
    Address::NetNum netNum{};
    S32 size = 0;
    journal.readU16(&transport);
    journal.readU16(&port);
    for (U32& word : netNum)
        journal.readU32(&word);
    journal.readS32(&size);

    if (size < 0 || size > bufferSize)
        journal.setError();
    if (!journal.isValid() || !journal.readBytes(U32(size), buffer))
        return NetError::WouldBlock;

    sender = Address(TransportProtocol(transport), netNum, port);
    *bytesRead = size;
    return NetError::NoError;
}

}  // namespace

Socket::Socket(const Address& bindAddress, S32 sendBufferSize, S32 recvBufferSize, bool acceptsBroadcast,
               bool nonblockingIO)
    : mTransport(bindAddress.getTransport())
{
    initSocketLibrary();
    if (!open(nonblockingIO))
        return;

    if (bind(bindAddress) && setBufferSize(SO_RCVBUF, "receive", recvBufferSize) &&
        setBufferSize(SO_SNDBUF, "send", sendBufferSize) && setBroadcast(acceptsBroadcast)) {
        logMessage(LogUDP, "%s socket non-blocking IO set.  Socket initialized.", transportName(mTransport));
    } else {
        logMessage(LogError, "Error prevented successful initialization of %s socket.", transportName(mTransport));
        close();
    }
}

Socket::~Socket()
{
    static const JournalBlockTypeToken token("Socket::~Socket");
    if (Journal::isRecordingEntry() || Journal::isReplayingEntry())
        const JournalBlock block(token, Journal::isRecordingEntry() ? JournalBlock::Writing : JournalBlock::Reading);

    close();
    shutdownSocketLibrary();
}

bool Socket::open(bool nonblockingIO)
{
    // The system has no IPX sockets to give.
    if (mTransport == TransportIPX)
        return false;

    if (mTransport != TransportIP && mTransport != TransportTCP) {
        logMessage(LogError, "Attempted to create a socket bound to an invalid transport.");
        return false;
    }

    const int type = mTransport == TransportTCP ? SOCK_STREAM : SOCK_DGRAM;
    mHandle = ::socket(AF_INET, type | SOCK_CLOEXEC | (nonblockingIO ? SOCK_NONBLOCK : 0), 0);
    return isValid();
}

bool Socket::bind(const Address& address)
{
    SystemAddress local = addressToSockaddr(address);
    if (::bind(mHandle, local.get(), local.size) != 0) {
        const std::string reason = std::system_category().message(errno);
        logMessage(LogError, "%s socket error: unable to bind to address %s: %s", transportName(mTransport),
                   address.toString(), reason.c_str());
        return false;
    }

    logMessage(LogUDP, "%s socket created - bound to address: %s", transportName(mTransport),
               getBoundAddress().toString());
    return true;
}

bool Socket::setBufferSize(int option, const char* direction, S32 size)
{
    if (setsockopt(mHandle, SOL_SOCKET, option, &size, sizeof size) != 0) {
        logMessage(LogError, "%s socket error: unable to set the %s buffer size on socket.", transportName(mTransport),
                   direction);
        return false;
    }

    logMessage(LogUDP, "%s socket %s buffer size set to %d.", transportName(mTransport), direction, size);
    return true;
}

bool Socket::setBroadcast(bool acceptsBroadcast)
{
    const int enabled = acceptsBroadcast;
    if (mTransport == TransportTCP || setsockopt(mHandle, SOL_SOCKET, SO_BROADCAST, &enabled, sizeof enabled) == 0)
        return true;

    logMessage(LogError, "%s socket error: unable to set broadcast mode on socket.", transportName(mTransport));
    return false;
}

void Socket::close()
{
    if (isValid())
        ::close(std::exchange(mHandle, InvalidHandle));
}

Address Socket::getBoundAddress() const
{
    SystemAddress local;
    getsockname(mHandle, local.get(), &local.size);
    return sockaddrToAddress(local.get());
}

NetError Socket::sendto(const Address& destination, const U8* data, S32 length)
{
    static const JournalBlockTypeToken token("Socket::sendto");
    constexpr U32 OutcomeCount = U32(NetError::UnknownError) + 1;

    if (Journal::isReplayingEntry()) {
        JournalBlock(token, JournalBlock::Reading).stream().readEnum(OutcomeCount);
        return NetError::NoError;
    }

    const NetError result = sendDatagram(destination, data, length);
    if (Journal::isRecordingEntry())
        JournalBlock(token, JournalBlock::Writing).stream().writeEnum(U32(result), OutcomeCount);
    return result;
}

NetError Socket::recvfrom(Address& sender, U8* buffer, S32 bufferSize, S32* bytesRead)
{
    static const JournalBlockTypeToken token("Socket::recvfrom");

    if (Journal::isReplayingEntry()) {
        const JournalBlock block(token, JournalBlock::Reading);
        const bool hasFailed = block.stream().readFlag();
        return hasFailed ? NetError::WouldBlock : replayDatagram(block.stream(), sender, buffer, bufferSize, bytesRead);
    }

    const NetError result = receiveDatagram(sender, buffer, bufferSize, bytesRead);
    if (Journal::isRecordingEntry()) {
        const JournalBlock block(token, JournalBlock::Writing);
        if (!block.stream().writeFlag(result != NetError::NoError))
            recordDatagram(block.stream(), sender, buffer, *bytesRead);
    }
    return result;
}

NetError Socket::sendDatagram(const Address& destination, const U8* data, S32 length)
{
    if (destination.getTransport() != mTransport)
        return NetError::WrongTransport;

    SystemAddress remote = addressToSockaddr(destination);
    const ssize_t sent =
        retryWhenInterrupted([&] { return ::sendto(mHandle, data, length, MSG_NOSIGNAL, remote.get(), remote.size); });
    return sent < 0 ? getLastSocketError() : NetError::NoError;
}

NetError Socket::receiveDatagram(Address& sender, U8* buffer, S32 bufferSize, S32* bytesRead)
{
    SystemAddress remote;
    ssize_t size = 0;
    do {
        // With MSG_TRUNC the result is the datagram's real size, even when only a part of it fitted.
        size = retryWhenInterrupted(
            [&] { return ::recvfrom(mHandle, buffer, bufferSize, MSG_TRUNC, remote.get(), &remote.size); });
    } while (size > bufferSize);

    if (size < 0)
        return NetError::WouldBlock;

    sender = sockaddrToAddress(remote.get());
    *bytesRead = S32(size);
    return NetError::NoError;
}

NetError Socket::connect(const Address& destination)
{
    if (destination.getTransport() == TransportIPX)
        return NetError::UnknownError;

    SystemAddress remote = addressToSockaddr(destination);
    const int result = retryWhenInterrupted([&] { return ::connect(mHandle, remote.get(), remote.size); });
    return result < 0 ? getLastSocketError() : NetError::NoError;
}

NetError Socket::recv(U8* buffer, S32 bufferSize, S32* bytesRead)
{
    *bytesRead = S32(retryWhenInterrupted([&] { return ::recv(mHandle, buffer, bufferSize, 0); }));
    return *bytesRead < 0 ? getLastSocketError() : NetError::NoError;
}

NetError Socket::send(const U8* data, S32 length, S32* bytesSent)
{
    const ssize_t sent = retryWhenInterrupted([&] { return ::send(mHandle, data, length, MSG_NOSIGNAL); });
    *bytesSent = std::max(S32(sent), 0);
    return sent < 0 ? getLastSocketError() : NetError::NoError;
}

bool Socket::waitWritable(U32 timeoutMs)
{
    // A refused connection also counts as writable, but comes with an error or a hang-up.
    return waitForEvents(POLLOUT, timeoutMs) == POLLOUT;
}

bool Socket::waitReadable(U32 timeoutMs, const WakeFlag* wake)
{
    return waitForEvents(POLLIN, timeoutMs, wake) != 0;
}

int Socket::waitForEvents(short events, U32 timeoutMs, const WakeFlag* wake)
{
    if (!isValid())
        return 0;

    constexpr int NoTimeLimit = -1;
    const int timeout = timeoutMs == 0 ? NoTimeLimit : int(std::min<U32>(timeoutMs, S32Max));
    // A flag's descriptor stays readable once raised, so a signal that comes before the call is not missed.
    std::array<pollfd, 2> requests{{{mHandle, events, 0}, {wake ? wake->mHandle : -1, POLLIN, 0}}};
    if (wake && wake->isRaised())
        return 0;
    return retryWhenInterrupted([&] { return poll(requests.data(), requests.size(), timeout); }) > 0
               ? requests[0].revents
               : 0;
}

bool initSocketLibrary()
{
    if (gSocketLibraryUsers++ == 0)
        logMessage(LogNetInterface, "Winsock initialization succeeded.");
    return true;
}

void shutdownSocketLibrary()
{
    --gSocketLibraryUsers;
}

NetError getLastSocketError()
{
    return errno == EAGAIN || errno == EINPROGRESS ? NetError::WouldBlock : NetError::UnknownError;
}

void getInterfaceAddresses(Vector<Address>& addresses)
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return;

    for (const ifaddrs* each = interfaces; each; each = each->ifa_next) {
        const Address address = sockaddrToAddress(each->ifa_addr);
        const U32 number = address.getNetNum()[0];
        if (number != INADDR_ANY && number != INADDR_LOOPBACK)
            addresses.push_back(address);
    }
    freeifaddrs(interfaces);
}

}  // namespace Qor
