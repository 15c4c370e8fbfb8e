/*
 * Tests how addresses are read from text, printed and compared. The tables pair each text with the
 * result, and the other tests reuse one address to show that old contents don't linger.
 */
#include "qor/net/address.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

TEST(Address, TextForms)
{
    struct Case
    {
        const char* text;
        bool isValid;
        TransportProtocol transport;
        const char* printed;
    };
    // Ports keep 16 bits, so 65541 becomes 5. TCP is remembered as the transport but printed as
    // IP, and "Any" is read in full, port included, yet does not count as valid.
    const Case cases[] = {
        {"IP:Any:28000", false, TransportIP, "IP:Any:28000"},
        {"ip:192.168.1.20:28000", true, TransportIP, "IP:192.168.1.20:28000"},
        {"LocalHost", true, TransportIP, "IP:127.0.0.1:0"},
        {"TCP:127.0.0.1:80", true, TransportTCP, "IP:127.0.0.1:80"},
        {"255.255.255.255:65541", true, TransportIP, "IP:Broadcast:5"},
        {"ipx:broadcast:21", true, TransportIPX, "IPX:FFFFFFFF:FFFFFFFFFFFF:21"},
        {"IPX:0a0b0c0d:010203040506", true, TransportIPX, "IPX:0A0B0C0D:010203040506:0"},
    };

    for (const auto& [text, isValid, transport, printed] : cases) {
        const Address address(text);
        EXPECT_EQ(address.isValid(), isValid) << text;
        EXPECT_EQ(address.getTransport(), transport) << text;
        EXPECT_STREQ(address.toString(), printed);
    }
}

TEST(Address, BadTextMakesAGoodAddressInvalid)
{
    // 13 + 246 = 259 characters. All the added digits are zeros, so it is the length that must be
    // refused and not the port.
    const std::string tooLong = "IP:127.0.0.1:" + std::string(246, '0');
    for (const char* text : {"", ":28000", "ipx:0a0b0c0d:0102", tooLong.c_str()}) {
        Address address("localhost:1");
        EXPECT_FALSE(address.set(text)) << text;
        EXPECT_FALSE(address.isValid());
    }
}

TEST(Address, ComparesByValueWhateverItWasBefore)
{
    // The address was IPX before, so leftover bytes of the longer form would spoil the comparison
    // and the hash.
    Address address("ipx:broadcast");
    address.set("127.0.0.1:5");

    EXPECT_EQ(address, Address(IPAddress{0x7F000001, 5}));
    // Port 5 moved up by eight bits is 0x500, which is combined with 0x7F000001.
    EXPECT_EQ(address.hash(), 0x7F000501u);
    EXPECT_NE(address, Address("localhost:6"));
    // Ignores the port but not the transport.
    EXPECT_TRUE(address.isEqualAddress(Address("localhost:6")));
    EXPECT_FALSE(address.isEqualAddress(Address("tcp:localhost:5")));
    EXPECT_FALSE(Address(IPAddress{0, 5}).isValid());
}

}  // namespace
}  // namespace Qor
