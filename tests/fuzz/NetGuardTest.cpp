// The fuzz targets carry the network guard in its refusing form: a lookup of a name or an
// address beyond loopback, a connection or a datagram there, fails at once, from the program and
// from libgame.so alike, while loopback works. The addresses are numeric and the descriptors
// invalid, so that even a guard that let them through would send nothing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "netlib/SWL_Public.h"

namespace {

sockaddr_in address(const char* dotted) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(80);
    inet_pton(AF_INET, dotted, &sin.sin_addr);
    return sin;
}

TEST(FuzzNetGuard, LookupsAndConnectionsBeyondLoopbackAreRefusedAndLoopbackIsNot) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    EXPECT_EQ(getaddrinfo("10.1.2.3", "80", &hints, &found), EAI_FAIL);
    ASSERT_EQ(getaddrinfo("127.0.0.1", "80", &hints, &found), 0);
    freeaddrinfo(found);
    EXPECT_EQ(gethostbyname("10.1.2.3"), nullptr);
    EXPECT_EQ(h_errno, NO_RECOVERY);

    const sockaddr_in far = address("10.1.2.3");
    errno = 0;
    EXPECT_EQ(connect(-1, reinterpret_cast<const sockaddr*>(&far), sizeof far), -1);
    EXPECT_EQ(errno, ENETUNREACH) << "refused before the socket was looked at";
    errno = 0;
    EXPECT_EQ(sendto(-1, "x", 1, 0, reinterpret_cast<const sockaddr*>(&far), sizeof far), -1);
    EXPECT_EQ(errno, ENETUNREACH);
    const sockaddr_in near = address("127.0.0.1");
    errno = 0;
    EXPECT_EQ(connect(-1, reinterpret_cast<const sockaddr*>(&near), sizeof near), -1);
    EXPECT_EQ(errno, EBADF) << "loopback is handed on";
}

TEST(FuzzNetGuard, TheLibrarysOwnLookupsAreRefusedToo) {
    _Socket_Address found{};
    EXPECT_FALSE(GetAvalidIpAddr("10.1.2.3", 80, &found));
    EXPECT_TRUE(GetAvalidIpAddr("127.0.0.1", 80, &found));
}

}  // namespace
