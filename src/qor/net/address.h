#pragma once

#include "qor/base/types.h"

#include <array>
#include <string>

namespace Qor {

enum TransportProtocol : U16
{
    TransportIP,  ///< UDP
    TransportTCP,
    TransportIPX,
};

/// An IPv4 number and a port, both in host order: the form that remote calls carry.
struct IPAddress
{
    U32 netNum = 0;
    U16 port = 0;

    bool operator==(const IPAddress&) const = default;
};

/// A transport address, with text forms such as "IP:Any:28000", "example.org:25955" or "TCP:127.0.0.1:80".
class Address
{
public:
    enum NamedAddress
    {
        None,
        Localhost,
        Broadcast,
        Any
    };

    /// For IP and TCP the first word is the IPv4 number in host order; IPX uses three.
    using NetNum = std::array<U32, 4>;

    /// Any local IP address, port 0.
    Address() = default;
    Address(TransportProtocol transport, NamedAddress name, U16 port);
    Address(TransportProtocol transport, const NetNum& netNum, U16 port);
    explicit Address(const char* text) { set(text); }
    explicit Address(const std::string& text) { setFromStdString(text); }
    explicit Address(const IPAddress& address) { setFromIPAddress(address); }

    /// Parses a text form, blocking while a host name is resolved, and returns isValid().
    /// The wildcard "Any" is complete and can be bound, but is not valid: nothing can be sent to it.
    bool set(const char* text);
    bool setFromStdString(const std::string& text) { return set(text.c_str()); }
    void setFromIPAddress(const IPAddress& address);

    IPAddress toIPAddress() const { return {mNetNum[0], mPort}; }

    /// The text form. It lasts until the calling thread formats another address.
    const char* toString() const;

    bool isValid() const { return mIsValid; }
    TransportProtocol getTransport() const { return mTransport; }
    const NetNum& getNetNum() const { return mNetNum; }
    U16 getPort() const { return mPort; }
    void setPort(U16 port) { mPort = port; }

    /// The same host, whatever the port.
    bool isEqualAddress(const Address& other) const
    {
        return mTransport == other.mTransport && mNetNum == other.mNetNum;
    }

    bool operator==(const Address& other) const { return isEqualAddress(other) && mPort == other.mPort; }

    U32 hash() const;

private:
    bool parseIpx(const char* text);
    bool parseHostAndPort(const char* text);

    bool mIsValid = true;
    TransportProtocol mTransport = TransportIP;
    U16 mPort = 0;
    NetNum mNetNum{};
};

}  // namespace Qor
