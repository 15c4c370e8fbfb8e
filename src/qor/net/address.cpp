/*
 * Converts transport addresses between text and numbers. set() strips a prefix and passes the rest
 * to parseIpx() or parseHostAndPort(), which resolves the host through known names, dotted numbers
 * and finally the system resolver. IPv4 numbers are held in host order, so results from the socket
 * library go through ntohl() first.
 */
#include "qor/net/address.h"

#include "qor/base/bits.h"
#include "qor/base/platform.h"
#include "qor/net/socket.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <optional>
#include <strings.h>

namespace Qor {

namespace {

constexpr U32 MaxTextLength = 255;
constexpr Address::NetNum IpxBroadcast = {U32Max, U32Max, U32Max, U32Max};

struct HostName
{
    const char* name;
    U32 number;
};

constexpr HostName WellKnownHosts[] = {
    {"broadcast", INADDR_BROADCAST},
    {"localhost", INADDR_LOOPBACK},
    {"any", INADDR_ANY},
};

/// Moves past the prefix when the text starts with it, in any letter case.
bool skipPrefix(const char*& text, const char* prefix)
{
    // The text pointer moves only on a match, so a caller can try one prefix after another.
    const std::size_t length = std::strlen(prefix);
    if (strncasecmp(text, prefix, length) != 0)
        return false;
    text += length;
    return true;
}

U16 parsePort(const char* text)
{
    // Reading stops at the first character that is not a digit, and text without digits gives port
    // 0.
    return U16(std::strtol(text, nullptr, 10));
}

std::optional<U32> lookUpHost(const char* name)
{
    addrinfo wanted{};
    // Asking for IPv4 alone is what lets the result be read as a sockaddr_in below.
    wanted.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &wanted, &found) != 0)
        return std::nullopt;

    // The first result is used, and its number is copied out before the list is freed.
    const U32 number = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return number;
}

std::optional<U32> resolveHost(const std::string& host)
{
    for (const auto& [name, number] : WellKnownHosts)
        if (strcasecmp(host.c_str(), name) == 0)
            return number;

    if (in_addr dotted{}; inet_aton(host.c_str(), &dotted) != 0)
        return ntohl(dotted.s_addr);
    // An empty host, as in ":28000", is refused here.
    return host.empty() ? std::nullopt : lookUpHost(host.c_str());
}

}  // namespace

Address::Address(TransportProtocol transport, NamedAddress name, U16 port) : mTransport(transport), mPort(port)
{
    // IPX ignores the given name. For the other transports, Any and None leave all words zero,
    // which is INADDR_ANY.
    if (transport == TransportIPX)
        mNetNum = IpxBroadcast;
    else if (name == Localhost)
        mNetNum[0] = INADDR_LOOPBACK;
    else if (name == Broadcast)
        mNetNum[0] = INADDR_BROADCAST;
}

Address::Address(TransportProtocol transport, const NetNum& netNum, U16 port)
    : mTransport(transport), mPort(port), mNetNum(netNum)
{}

void Address::setFromIPAddress(const IPAddress& address)
{
    *this = Address(TransportIP, NetNum{address.netNum}, address.port);
    // The assignment above resets the flag to true, so it is set afterwards.
    mIsValid = address.netNum != 0;
}

bool Address::set(const char* text)
{
    mIsValid = false;
    if (!text || *text == '\0')
        return false;

    initSocketLibrary();
    // parseIpx() overwrites the whole object, mIsValid included, so the flag takes its final value
    // from the parser's result.
    mIsValid = skipPrefix(text, "ipx:") ? parseIpx(text) : parseHostAndPort(text);
    return mIsValid;
}

bool Address::parseIpx(const char* text)
{
    *this = Address(TransportIPX, Broadcast, 0);

    int port = 0;
    // Without a port, as in plain "broadcast", the port stays 0.
    if (strcasecmp(text, "broadcast") == 0 || std::sscanf(text, "broadcast:%d", &port) == 1) {
        mPort = U16(port);
        return true;
    }

    constexpr int ByteCount = 10;
    // sscanf() returns the number of fields it filled: 10 without a port, 11 with one. Fewer than
    // 10 means an incomplete address.
    std::array<U8, ByteCount> b{};
    if (std::sscanf(text, "%2hhx%2hhx%2hhx%2hhx:%2hhx%2hhx%2hhx%2hhx%2hhx%2hhx:%d", &b[0], &b[1], &b[2], &b[3], &b[4],
                    &b[5], &b[6], &b[7], &b[8], &b[9], &port) < ByteCount)
        return false;

    // "00000001:0A0B0C0D0E0F:80" gives the words 1, 0x0A0B0C0D and 0x0E0F, and port 80.
    mNetNum = {loadBigEndianU32(&b[0]), loadBigEndianU32(&b[4]), U32(b[8]) << BitsPerByte | b[9], 0};
    mPort = U16(port);
    return true;
}

bool Address::parseHostAndPort(const char* text)
{
    // "tcp:" is tried only when "ip:" did not match. Text with neither prefix counts as IP.
    const bool isTcp = !skipPrefix(text, "ip:") && skipPrefix(text, "tcp:");
    mTransport = isTcp ? TransportTCP : TransportIP;
    if (std::strlen(text) > MaxTextLength)
        return false;

    const char* colon = std::strchr(text, ':');
    const std::optional<U32> number = resolveHost(colon ? std::string(text, colon) : std::string(text));
    if (!number)
        return false;

    // The braces also zero the other three words, which isEqualAddress() compares.
    mNetNum = {*number};
    mPort = colon ? parsePort(colon + 1) : 0;
    // For "Any" the number and port are stored, yet the result is false.
    return *number != INADDR_ANY;
}

const char* Address::toString() const
{
    thread_local std::array<char, MaxTextLength + 1> text;

    // The bytes are printed from the top down, so 0x7F000001 reads 127.0.0.1.
    const U32 number = mNetNum[0];
    if (mTransport == TransportIPX)
        formatToBuffer(text.data(), text.size(), "IPX:%.8X:%.8X%.4X:%d", number, mNetNum[1], U16(mNetNum[2]), mPort);
    else if (number == INADDR_BROADCAST)
        formatToBuffer(text.data(), text.size(), "IP:Broadcast:%d", mPort);
    else if (number == INADDR_ANY)
        formatToBuffer(text.data(), text.size(), "IP:Any:%d", mPort);
    else
        formatToBuffer(text.data(), text.size(), "IP:%d.%d.%d.%d:%d", U8(number >> 24), U8(number >> 16),
                       U8(number >> 8), U8(number), mPort);
    return text.data();
}

U32 Address::hash() const
{
    return U32(mPort) << 8 ^ mNetNum[0] ^ mNetNum[1] << 16 ^ mNetNum[1] >> 16 ^ mNetNum[2] << 5;
}

}  // namespace Qor
