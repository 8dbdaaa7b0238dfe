// Address texts: what the layer accepts as a dotted address and an address with a port.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "netlib/SWL_Public.h"

namespace {

struct AtonCase {
    const char* text;
    bool ok;
    const char* dotted;  // what the address prints back as
};

const AtonCase kAton[] = {
    {"192.168.1.1", true, "192.168.1.1"},
    {"10.0.0.1 ", true, "10.0.0.1"},
    {"10.0.0.1\t8080", true, "10.0.0.1"},
    {"0.0.0.0", true, "0.0.0.0"},
    {"255.255.255.255", true, "255.255.255.255"},
    {"192.168.1.256", false, nullptr},
    {"10.0.0", false, nullptr},
    {"10.0.0.1.5", false, nullptr},
    {"10..0.1", false, nullptr},
    {"1.2.3.4x", false, nullptr},
    {"-1.2.3.4", false, nullptr},
    {" 1.2.3.4", false, nullptr},
    {"", false, nullptr},
    {"99999999999.1.1.1", false, nullptr},
};

}  // namespace

TEST(AddressText, OnlyStrictDottedDecimalIsAnAddress)
{
    for (const AtonCase& c : kAton) {
        SCOPED_TRACE(c.text);
        unsigned int ip = 0x12345678;
        int rc = SWL_inet_aton(c.text, &ip);
        EXPECT_EQ(rc, c.ok ? 0 : -1);
        if (c.ok) {
            char text[16];
            SWL_inet_ntoa_r(ip, text);
            EXPECT_STREQ(text, c.dotted);
            EXPECT_EQ(SWL_inet_addr(c.text), ip);
        } else {
            EXPECT_EQ(SWL_inet_addr(c.text), 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(SWL_inet_aton(nullptr, nullptr), -1);
}

TEST(AddressText, AddressIsInNetworkOrder)
{
    unsigned int ip = 0;
    ASSERT_EQ(SWL_inet_aton("127.0.0.1", &ip), 0);
    EXPECT_EQ(ip, htonl(INADDR_LOOPBACK));
}

namespace {

// The result and the set flag are kept apart because a text without a colon returns 0 and still
// writes nothing.
struct HostPortCase {
    const char* text;
    int rc;
    bool set;
    const char* dotted;
    unsigned short port;
};

const HostPortCase kHostPort[] = {
    {"*:8080", 0, true, "0.0.0.0", 8080},
    {"1.2.3.4:80", 0, true, "1.2.3.4", 80},
    {"1.2.3.4:65535", 0, true, "1.2.3.4", 65535},
    {"1.2.3.4:65536", -1, false, nullptr, 0},  // would wrap to port 0
    {"1.2.3.4:123456", -1, false, nullptr, 0},
    {"1.2.3.4:", -1, false, nullptr, 0},
    {"1.2.3.4:8a", -1, false, nullptr, 0},
    {"1.2.3:80", -1, false, nullptr, 0},
    {"host:80", -1, false, nullptr, 0},
    {"1.2.3.4", 0, false, nullptr, 0},  // no colon: nothing is read
};

}  // namespace

TEST(AddressText, AddressWithPortIsReadOrRejectedWhole)
{
    for (const HostPortCase& c : kHostPort) {
        SCOPED_TRACE(c.text);
        unsigned int ip = 0xAAAAAAAA;
        unsigned short port = 0xBBBB;
        EXPECT_EQ(SWL_StringAddrToDigit(c.text, &ip, &port), c.rc);
        if (c.set) {
            char text[16];
            SWL_inet_ntoa_r(ip, text);
            EXPECT_STREQ(text, c.dotted);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_EQ(ip, 0xAAAAAAAAu);
            EXPECT_EQ(port, 0xBBBB);
        }
    }
}

TEST(AddressText, AddressWithPortPrintsBackAsRead)
{
    unsigned int ip = 0;
    unsigned short port = 0;
    ASSERT_EQ(SWL_StringAddrToDigit("10.20.30.40:6600", &ip, &port), 0);
    char text[32];
    // The length returned leaves out the closing zero: 11 characters of address, the colon and 4
    // digits make 16.
    EXPECT_EQ(SWL_DigitToStringAddr(ip, port, text), 16);
    EXPECT_STREQ(text, "10.20.30.40:6600");
}
