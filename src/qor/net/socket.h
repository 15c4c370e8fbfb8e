#pragma once

#include "qor/base/vector.h"
#include "qor/net/address.h"
#include "qor/net/net_error.h"

namespace Qor {

class WakeFlag;

/// One socket of the operating system: a datagram socket for an IP address, a stream socket for a TCP address.
/// It belongs to the thread that made it. When its set-up fails it is not valid and every operation fails.
class Socket
{
public:
    static constexpr S32 DefaultBufferSize = 32768;

    explicit Socket(const Address& bindAddress, S32 sendBufferSize = DefaultBufferSize,
                    S32 recvBufferSize = DefaultBufferSize, bool acceptsBroadcast = true, bool nonblockingIO = true);
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool isValid() const { return mHandle != InvalidHandle; }
    Address getBoundAddress() const;

    NetError sendto(const Address& destination, const U8* data, S32 length);

    /// Receives one datagram. Those too long for the buffer are discarded.
    NetError recvfrom(Address& sender, U8* buffer, S32 bufferSize, S32* bytesRead);

    /// On a non-blocking socket WouldBlock means that the attempt is under way; follow with waitWritable().
    virtual NetError connect(const Address& destination);

    /// NoError with no bytes read means that the peer has closed the stream.
    virtual NetError recv(U8* buffer, S32 bufferSize, S32* bytesRead);

    /// The system may accept fewer bytes than were offered; WouldBlock means that it has room for none.
    virtual NetError send(const U8* data, S32 length, S32* bytesSent);

    /// True once the socket can be written; false when it has failed or the time is up. 0 waits without limit.
    bool waitWritable(U32 timeoutMs);

    /// True once recv() has something to report, be it data, the end or a failure. 0 waits without limit. A flag
    /// that is raised ends the wait too.
    bool waitReadable(U32 timeoutMs, const WakeFlag* wake = nullptr);

private:
    static constexpr int InvalidHandle = -1;

    bool open(bool nonblockingIO);
    bool bind(const Address& address);
    bool setBufferSize(int option, const char* direction, S32 size);
    bool setBroadcast(bool acceptsBroadcast);
    void close();
    int waitForEvents(short events, U32 timeoutMs, const WakeFlag* wake = nullptr);
    NetError sendDatagram(const Address& destination, const U8* data, S32 length);
    NetError receiveDatagram(Address& sender, U8* buffer, S32 bufferSize, S32* bytesRead);

    int mHandle = InvalidHandle;
    TransportProtocol mTransport;
};

/// Counts one more user of the system's sockets; the first is logged.
bool initSocketLibrary();
void shutdownSocketLibrary();

/// What the calling thread's last failed system call amounts to.
NetError getLastSocketError();

/// Appends the IPv4 addresses of this machine's interfaces, with port 0 and without 127.0.0.1.
void getInterfaceAddresses(Vector<Address>& addresses);

}  // namespace Qor
