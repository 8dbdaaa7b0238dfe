// The socket layer on loopback: connects, waits with time-outs, broken connections.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <vector>

#include "netlib/CSWL_TCP_Handle.h"
#include "netlib/SWL_Public.h"
#include "support/FakeFramePeer.h"

using support::FakeFramePeer;
using support::PeerAction;
using Then = support::PeerAction::Then;

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The returned pointer owns the socket and is null when the connect failed, so callers check it
// before using the handle.
SWL_TCP_HandlePtr connectTo(uint16_t port, int timeoutMs = 2000)
{
    return SWL_TCP_HandlePtr(SWL_TCP_Connect1(port, "127.0.0.1", 0, timeoutMs));
}

// Waits (boundedly) until the peer's bytes, close or reset have reached our socket.
void waitReadable(const SWL_TCP_HandlePtr& h)
{
    // Only POLLIN is asked for, but poll reports hang-ups and errors regardless, so a close or a
    // reset ends the wait too. Its result is ignored because the receive that follows makes the
    // actual check.
    pollfd pfd{h->GetFd(), POLLIN, 0};
    poll(&pfd, 1, 2000);
}

// A connection whose peer has answered our empty frame with a reset. (A reset right at
// accept could reach us while the connect is still being checked.)
SWL_TCP_HandlePtr connectAndGetReset(FakeFramePeer& peer)
{
    peer.SetHandler([](const support::Bytes&) { return PeerAction::Garbage({}, Then::Reset); });
    SWL_TCP_HandlePtr h = connectTo(peer.Port());
    if (h) {
        // Four zero bytes are a length of 0 and thus a complete frame, which is enough to make the
        // peer run its handler.
        const char emptyFrame[4] = {0, 0, 0, 0};
        EXPECT_EQ(h->SendAll(emptyFrame, 4, 1000), 4);
        // Without this wait the caller's next operation could run before the reset arrives and
        // find a socket that merely looks idle.
        waitReadable(h);
    }
    return h;
}

}  // namespace

TEST(SocketLayer, ConnectToClosedPortIsReportedAsFailedNotConnected)
{
    uint16_t port = support::ClosedLoopbackPort();
    ASSERT_NE(port, 0);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(connectTo(port, 5000), nullptr);
    // Far below the 5000 ms allowed for the connect, so the refusal itself must have been noticed;
    // waiting for the time-out would fail here.
    EXPECT_LT(msSince(start), 1000);
}

TEST(SocketLayer, TextAddressConnectRefusesZeroPortAndZeroAddress)
{
    EXPECT_EQ(SWL_TCP_Connect("127.0.0.1:0", 0, 100), nullptr);
    EXPECT_EQ(SWL_TCP_Connect("*:6500", 0, 100), nullptr);
    EXPECT_EQ(SWL_TCP_Connect("not an address", 0, 100), nullptr);
    // The same call with a usable address has to succeed, otherwise the three refusals above would
    // prove nothing.
    FakeFramePeer peer;
    char text[32];
    // The address goes in network byte order, hence htonl, while the port is passed as the plain
    // number that connectTo also uses.
    SWL_DigitToStringAddr(htonl(INADDR_LOOPBACK), peer.Port(), text);
    SWL_TCP_HandlePtr h(SWL_TCP_Connect(text, 0, 2000));
    EXPECT_NE(h, nullptr);
}

TEST(SocketLayer, ReceiveWithoutWaitOnIdleSocketReturnsNothingAtOnce)
{
    FakeFramePeer peer;
    SWL_TCP_HandlePtr h = connectTo(peer.Port());
    ASSERT_NE(h, nullptr);
    char buf[8];
    Clock::time_point start = Clock::now();
    // With a wait of 0, a result of 0 means nothing has arrived yet and -1 means the connection is
    // broken. Callers that poll depend on this difference.
    EXPECT_EQ(h->RecvAll(buf, 8, 0), 0);
    EXPECT_EQ(h->Recv(buf, 8), 0);
    EXPECT_LT(msSince(start), 50);
    EXPECT_FALSE(h->HasError());
}

TEST(SocketLayer, ReceiveAfterPeerClosedIsAnError)
{
    FakeFramePeer peer;
    peer.SetOnConnect(PeerAction::CloseNow());
    SWL_TCP_HandlePtr h = connectTo(peer.Port());
    ASSERT_NE(h, nullptr);
    // The receive below does not wait, so it would return 0 instead of -1 if it ran before the
    // close had arrived.
    waitReadable(h);
    char buf[8];
    EXPECT_EQ(h->RecvAll(buf, 8, 0), -1);
    EXPECT_EQ(h->Recv(buf, 8), -1);
    EXPECT_TRUE(h->HasError());
}

TEST(SocketLayer, ReceiveAfterResetIsAnErrorNotAnIdleSocket)
{
    FakeFramePeer peer;
    SWL_TCP_HandlePtr h = connectAndGetReset(peer);
    ASSERT_NE(h, nullptr);
    char buf[8];
    EXPECT_EQ(h->RecvAll(buf, 8, 0), -1);
}

TEST(SocketLayer, ReceiveReturnsWhatArrivedWhenTheWaitEnds)
{
    FakeFramePeer peer;
    // The peer sends three of the eight bytes asked for and then keeps the connection open, so
    // only the time limit can end the receive.
    peer.SetOnConnect(PeerAction::Garbage({1, 2, 3}, Then::Hold));
    SWL_TCP_HandlePtr h = connectTo(peer.Port());
    ASSERT_NE(h, nullptr);
    char buf[8];
    Clock::time_point start = Clock::now();
    EXPECT_EQ(h->RecvAll(buf, 8, 200), 3);
    long elapsed = msSince(start);
    // The 5 ms below the nominal 200 allow for rounding in the timing; the wide upper bound allows
    // for a busy machine.
    EXPECT_GE(elapsed, 195);
    EXPECT_LT(elapsed, 1500);
}

TEST(SocketLayer, SendToPeerThatStopsReadingReturnsThePartialCountAfterTheTimeOut)
{
    // Port 0 lets the system choose a free port, which SWL_GetSockName then reads back.
    SWL_TCP_HandlePtr listener(SWL_TCP_Listen1(0, "127.0.0.1", 4));
    ASSERT_NE(listener, nullptr);
    unsigned int ip = 0;
    unsigned short port = 0;
    ASSERT_EQ(SWL_GetSockName(listener->GetFd(), &ip, &port), 0);
    // The connect completes before anyone accepts, because the kernel finishes the handshake and
    // queues the connection on the listener.
    SWL_TCP_HandlePtr h = connectTo(port);
    ASSERT_NE(h, nullptr);
    SWL_TCP_HandlePtr accepted;
    // Accept can come back empty-handed, so it is retried every 10 ms, for about one second at
    // most.
    for (int i = 0; i < 100 && !accepted; ++i) {
        accepted.reset(listener->Accept(nullptr, nullptr));
        if (!accepted)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->GetStatus(), CSWL_TCP_Handle::kStatusConnected);
    // Small buffers on both ends, and an accepted socket that is not read, keep the kernel from
    // absorbing the whole 8 MiB block. Otherwise the send could complete and no partial count
    // would appear.
    int small = 16384;
    setsockopt(h->GetFd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(accepted->GetFd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);

    std::vector<char> block(8 << 20, 'x');
    Clock::time_point start = Clock::now();
    int sent = h->SendAll(block.data(), static_cast<int>(block.size()), 200);
    long elapsed = msSince(start);
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, static_cast<int>(block.size()));
    EXPECT_GE(elapsed, 195);
    EXPECT_LT(elapsed, 1500);
    // Running out of time is not a broken connection, so the handle must not be marked as failed.
    EXPECT_FALSE(h->HasError());
}

TEST(SocketLayer, SendOnFailedHandleIsRefused)
{
    FakeFramePeer peer;
    peer.SetOnConnect(PeerAction::CloseNow());
    SWL_TCP_HandlePtr h = connectTo(peer.Port());
    ASSERT_NE(h, nullptr);
    waitReadable(h);
    char buf[4];
    EXPECT_EQ(h->Recv(buf, 4), -1);  // marks the handle failed
    // TCP itself would often still accept a send after the peer has closed, so the refusal has to
    // come from the mark the failed receive left on the handle.
    EXPECT_EQ(h->SendAll("abcd", 4, 100), -1);
}

TEST(SocketLayer, SendToClosedPeerFailsWithoutKillingTheProcess)
{
    FakeFramePeer peer;
    SWL_TCP_HandlePtr h = connectAndGetReset(peer);
    ASSERT_NE(h, nullptr);
    std::vector<char> block(1 << 20, 'y');
    int result = 0;
    // The system may take some data before it reports the broken connection, so up to five blocks
    // are tried and the first negative result ends the loop. A write to such a socket raises
    // SIGPIPE by default, which would end the whole test process.
    for (int i = 0; i < 5 && result >= 0; ++i)
        result = h->SendAll(block.data(), static_cast<int>(block.size()), 200);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(h->HasError());
}
