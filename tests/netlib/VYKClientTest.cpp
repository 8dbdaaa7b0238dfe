// The framed client against fake services on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "netlib/NetCancel.h"
#include "netlib/NetLibSettings.h"
#include "netlib/VYKClient.h"
#include "support/FakeFramePeer.h"

using support::Bytes;
using support::FakeFramePeer;
using support::PeerAction;
using Then = support::PeerAction::Then;

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Starts 3, 10, 17, 24 and runs through all 256 byte values before it repeats, so lost, swapped or
// shifted bytes within a frame show up in a comparison.
Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

// Holds one receive: n is the payload length, 0 when there was nothing to hand over, or -1 for a
// broken link. The buffer belongs to this object.
struct Reply {
    int n = 0;
    std::unique_ptr<char[]> data;
    // Results of 0 and -1 both give an empty vector, so a failed receive can be compared without
    // touching a null buffer.
    Bytes bytes() const { return Bytes(data.get(), data.get() + (n > 0 ? n : 0)); }
};

// RecvAllData hands its buffer over to the caller, so it goes straight into the owning pointer.
// The length starts at -2 so that a call which returns data but forgets to set it is caught.
Reply recv(VYKClient& client, int timeoutMs)
{
    Reply r;
    char* out = nullptr;
    int len = -2;
    r.n = client.RecvAllData(&out, &len, timeoutMs);
    r.data.reset(out);
    if (r.n > 0) {
        EXPECT_EQ(len, r.n);
    }
    return r;
}

// The payload is taken by value because SendAllData scrambles the buffer it is given; the caller's
// copy stays plain and can still be compared with the reply.
bool send(VYKClient& client, Bytes payload)
{
    return client.SendAllData(reinterpret_cast<char*>(payload.data()), static_cast<int>(payload.size()));
}

// Short waits so that a test about a time-out takes a fraction of a second.
class FramedClient : public ::testing::Test {
protected:
    // The tests compare measured times against these constants, so settings and expectations
    // change together.
    static constexpr int kReplyMs = 300;
    static constexpr int kPayloadMs = 300;

    void SetUp() override
    {
        saved_ = GetNetLibSettings();
        NetLibSettings s = saved_;
        s.connectTimeoutMs = 2000;
        s.replyTimeoutMs = kReplyMs;
        s.payloadTimeoutMs = kPayloadMs;
        s.lengthSendTimeoutMs = 300;
        // Leaves room for the 100,000-byte frame and is exactly one below the 200,001 that a
        // broken-peer case announces.
        s.maxFrameSize = 200000;
        SetNetLibSettings(s);
    }
    void TearDown() override { SetNetLibSettings(saved_); }

    NetLibSettings saved_;
};

}  // namespace

// Lengths 0 to 4 cover no whole word, the trailing 1 and 3 bytes and one whole word;
// 100,000 bytes take many reads and a payload time-out of their own.
TEST_F(FramedClient, FramesOfEveryTailLengthArriveIntactBothWays)
{
    FakeFramePeer peer;
    ASSERT_TRUE(peer.Listening());
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(client.Connected());

    const size_t sizes[] = {0, 1, 3, 4, 100000};
    for (size_t n : sizes) {
        SCOPED_TRACE(n);
        Bytes payload = pattern(n);
        ASSERT_TRUE(send(client, payload));
        Reply r = recv(client, 2000);
        EXPECT_EQ(r.n, static_cast<int>(n));
        EXPECT_EQ(r.bytes(), payload);
        // An empty frame gives the same result, 0, as a poll that finds nothing. No buffer is
        // allocated for it, and the connection stays usable for the next length.
        if (n == 0) {
            EXPECT_EQ(r.data, nullptr);
        }
        EXPECT_TRUE(client.Connected());
    }
    // The peer unscrambles with its own code: the requests it saw are the plain payloads.
    std::vector<Bytes> requests = peer.Requests();
    ASSERT_EQ(requests.size(), std::size(sizes));
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i], pattern(sizes[i]));
}

TEST_F(FramedClient, SentBufferIsLeftScrambledForTheCaller)
{
    FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    Bytes payload = pattern(6);
    Bytes buffer = payload;
    ASSERT_TRUE(client.SendAllData(reinterpret_cast<char*>(buffer.data()), 6));
    // The scrambling is done in place, so a caller that needs the plain bytes after a send must
    // keep its own copy, as payload does here.
    EXPECT_EQ(buffer, support::ScramblePayload(payload, peer.Mask()));
}

TEST_F(FramedClient, RequestAndReplyExchangeReturnsTheServiceAnswer)
{
    FakeFramePeer peer;
    // A reply in the services' shape: head bytes 0 and 1, the kind 0x1001 with its low byte first,
    // then the text "ok" with its zero.
    Bytes answer = {0, 1, 0x01, 0x10, 'o', 'k', 0};
    peer.SetHandler([&](const Bytes&) { return PeerAction::Reply(answer); });
    VYKClient client("127.0.0.1", peer.Port());
    Bytes request = pattern(200);
    char* out = nullptr;
    int outLen = 0;
    ASSERT_TRUE(client.SendAndRecv(reinterpret_cast<char*>(request.data()), 200, &out, &outLen));
    // On success the buffer becomes the caller's and has to be freed as an array.
    std::unique_ptr<char[]> owned(out);
    EXPECT_EQ(Bytes(out, out + outLen), answer);
}

// An exchange needs an answer with content, so a zero-length reply makes SendAndRecv return false,
// even though an empty frame is valid for RecvAllData.
TEST_F(FramedClient, EmptyReplyIsNoAnswer)
{
    FakeFramePeer peer;
    peer.SetHandler([](const Bytes&) { return PeerAction::Reply({}); });
    VYKClient client("127.0.0.1", peer.Port());
    Bytes request = pattern(8);
    char* out = nullptr;
    int outLen = 0;
    EXPECT_FALSE(client.SendAndRecv(reinterpret_cast<char*>(request.data()), 8, &out, &outLen));
    EXPECT_EQ(out, nullptr);
}

TEST_F(FramedClient, ConnectToClosedPortFailsFastAndLaterCallsFailAtOnce)
{
    NetLibSettings s = GetNetLibSettings();
    // Raised well above the one second allowed below, so that a quick failure can only come from
    // the refusal and not from an expired connect limit.
    s.connectTimeoutMs = 5000;
    SetNetLibSettings(s);
    uint16_t port = support::ClosedLoopbackPort();
    ASSERT_NE(port, 0);

    Clock::time_point start = Clock::now();
    // The constructor makes the connection, so the time measured here is the connect itself.
    VYKClient client("127.0.0.1", port);
    EXPECT_FALSE(client.Connected());
    EXPECT_LT(msSince(start), 1000);

    Bytes request = pattern(10);
    char* out = nullptr;
    int outLen = 0;
    start = Clock::now();
    EXPECT_FALSE(client.SendAndRecv(reinterpret_cast<char*>(request.data()), 10, &out, &outLen));
    // A client that never connected reports -1 even for a poll. A 0 would tell the caller to keep
    // polling a link that does not exist.
    EXPECT_EQ(recv(client, 0).n, -1);
    EXPECT_LT(msSince(start), 100);
}

TEST_F(FramedClient, SilentPeerTimesOutAfterTheReplyWait)
{
    FakeFramePeer peer;
    peer.SetHandler([](const Bytes&) { return PeerAction::Silence(); });
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(client.Connected());
    Bytes request = pattern(16);
    char* out = nullptr;
    int outLen = 0;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.SendAndRecv(reinterpret_cast<char*>(request.data()), 16, &out, &outLen));
    long elapsed = msSince(start);
    // The lower bound shows that the client really waited for the reply; the upper one leaves 1.5
    // seconds of slack for a busy machine.
    EXPECT_GE(elapsed, kReplyMs - 5);
    EXPECT_LT(elapsed, kReplyMs + 1500);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FramedClient, PollOnIdleConnectionReturnsAtOnceAndKeepsIt)
{
    FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(client.Connected());
    Clock::time_point start = Clock::now();
    // All ten polls share the 100 ms limit, so a small wait hidden in each of them would add up
    // and be noticed.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(recv(client, 0).n, 0);
    EXPECT_LT(msSince(start), 100);
    EXPECT_TRUE(client.Connected());
}

TEST_F(FramedClient, PushedFrameIsPickedUpByThePoll)
{
    FakeFramePeer peer;
    Bytes pushed = pattern(33);
    peer.SetOnConnect(PeerAction::Reply(pushed));
    VYKClient client("127.0.0.1", peer.Port());
    Reply r;
    Clock::time_point start = Clock::now();
    // The frame may reach the socket after the constructor returns, so 0 is taken as not yet here.
    // Data or an error ends the loop, and two seconds bound it.
    while (r.n == 0 && msSince(start) < 2000)
        r = recv(client, 0);
    EXPECT_EQ(r.bytes(), pushed);
}

TEST_F(FramedClient, LengthAtTheFrameLimitIsAcceptedAndOneMoreIsNot)
{
    NetLibSettings s = GetNetLibSettings();
    s.maxFrameSize = 1000;
    SetNetLibSettings(s);
    FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(send(client, pattern(1000)));
    EXPECT_EQ(recv(client, 2000).n, 1000);
    // The send still succeeds with 1001 bytes: in this test the limit applies to the length the
    // client receives. The peer echoes the frame, and the reply is what breaks the link.
    ASSERT_TRUE(send(client, pattern(1001)));
    EXPECT_EQ(recv(client, 2000).n, -1);
    // The oversized payload is left unread, so the position of the next frame in the stream is
    // lost and the connection cannot be kept.
    EXPECT_FALSE(client.Connected());
}

// Each case: what the peer does instead of answering, and how long the client may take
// to give up. None may crash, allocate what the peer announces, or look connected.
struct BrokenPeerCase {
    const char* name;
    PeerAction action;
    long maxMs;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of a
// dump of its bytes.
void PrintTo(const BrokenPeerCase& c, std::ostream* os)
{
    *os << c.name;
}

// Deriving from FramedClient gives each case the short waits, on which the limits in the table
// depend.
class BrokenPeer : public FramedClient, public ::testing::WithParamInterface<BrokenPeerCase> {};

TEST_P(BrokenPeer, GivesAnErrorAndDisconnects)
{
    FakeFramePeer peer;
    const BrokenPeerCase& c = GetParam();
    peer.SetHandler([&](const Bytes&) { return c.action; });
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(client.Connected());
    Bytes request = pattern(12);
    char* out = nullptr;
    int outLen = 0;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.SendAndRecv(reinterpret_cast<char*>(request.data()), 12, &out, &outLen));
    EXPECT_LT(msSince(start), c.maxMs);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(client.Connected());
    // Once broken, the client refuses work at once instead of reading a stream out of step.
    EXPECT_FALSE(send(client, pattern(4)));
}

namespace {

const Bytes kHttp = [] {
    std::string t = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
    return Bytes(t.begin(), t.end());
}();

// A cut at 2 falls in the middle of the four-byte length, and 4 + 1200 leaves 1200 of the 5000
// payload bytes. The 200 ms limits are shorter than both 300 ms waits, so those answers must be
// refused from the length alone. The stalling cases get 1500 ms because a wait has to run out
// first. Three bytes are no complete length, so that case ends with the close.
const BrokenPeerCase kBrokenPeers[] = {
    {"ClosesBeforeAnswering", PeerAction::CloseNow(), 1000},
    {"ResetsBeforeAnswering", PeerAction::Garbage({}, Then::Reset), 1000},
    {"SendsHalfALengthAndCloses", PeerAction::CutFrame(pattern(50), 2, Then::Close), 1000},
    {"SendsHalfALengthAndStalls", PeerAction::CutFrame(pattern(50), 2, Then::Hold), 1500},
    {"CutsThePayloadAndCloses", PeerAction::CutFrame(pattern(5000), 4 + 1200, Then::Close), 1000},
    {"CutsThePayloadAndResets", PeerAction::CutFrame(pattern(5000), 4 + 1200, Then::Reset), 1000},
    {"StallsInThePayload", PeerAction::CutFrame(pattern(5000), 4 + 1200, Then::Hold), 1500},
    {"AnnouncesMinusOne", PeerAction::Length(-1), 200},
    {"AnnouncesMostNegative", PeerAction::Length(INT32_MIN), 200},
    {"AnnouncesOneOverTheLimit", PeerAction::Length(200001), 200},
    {"AnnouncesTwoGigabytes", PeerAction::Length(INT32_MAX), 200},
    {"AnswersInHttp", PeerAction::Garbage(kHttp, Then::Hold), 200},
    {"AnswersThreeBytesAndCloses", PeerAction::Garbage({0xde, 0xad, 0xbe}, Then::Close), 1000},
};

}  // namespace

// The names become part of the test names, so they must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Frames, BrokenPeer, ::testing::ValuesIn(kBrokenPeers),
                         [](const ::testing::TestParamInfo<BrokenPeerCase>& info) { return info.param.name; });

TEST_F(FramedClient, ExchangesFromTwoThreadsNeverInterleave)
{
    FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(client.Connected());
    // Each thread fills its requests with its own tag, and the length grows from 3000 to 5328
    // bytes over the 25 rounds. An echo that went to the other thread would differ in its tag, and
    // one from another round in its length.
    auto worker = [&client](uint8_t tag, int* mismatches) {
        for (int i = 0; i < 25; ++i) {
            Bytes request(3000 + 97 * i, tag);
            // Copied before the exchange, because sending leaves the request buffer scrambled.
            Bytes expected = request;
            char* out = nullptr;
            int outLen = 0;
            bool ok = client.SendAndRecv(reinterpret_cast<char*>(request.data()), static_cast<int>(request.size()),
                                         &out, &outLen);
            std::unique_ptr<char[]> owned(out);
            // The success flag is tested first, so the reply is not read after a failed exchange.
            if (!ok || Bytes(out, out + outLen) != expected)
                ++*mismatches;
        }
    };
    // Each thread has its own counter and the counters are read after both joins, so they need no
    // lock.
    int bad1 = 0, bad2 = 0;
    std::thread a(worker, uint8_t{0x11}, &bad1);
    std::thread b(worker, uint8_t{0x22}, &bad2);
    a.join();
    b.join();
    EXPECT_EQ(bad1, 0);
    EXPECT_EQ(bad2, 0);
}

TEST_F(FramedClient, DottedHostIsUsedAsGivenAndUnknownHostTakesTheFallback)
{
    FakeFramePeer peer;
    VYKClient dotted("127.0.0.1", peer.Port());
    EXPECT_STREQ(dotted.GetServerIp(), "127.0.0.1");

    // A name, unlike a dotted address, has to be resolved first; GetServerIp then reports the
    // address and not the name.
    VYKClient named("localhost", peer.Port());
    EXPECT_STREQ(named.GetServerIp(), "127.0.0.1");
    EXPECT_TRUE(named.Connected());

    NetLibSettings s = GetNetLibSettings();
    // The client looks at the fallback when it is constructed, so it must be set before the next
    // client is made. An empty host has no address of its own and therefore takes this one.
    s.fallbackIp = "127.0.0.1";
    SetNetLibSettings(s);
    VYKClient unnamed("", peer.Port());
    EXPECT_STREQ(unnamed.GetServerIp(), "127.0.0.1");
    EXPECT_TRUE(unnamed.Connected());
}

// Depends on the settings holding no fallback address, and so on TearDown having undone the one
// set in the test above. With no address there is nothing to connect to, and GetServerIp gives an
// empty string instead of null.
TEST_F(FramedClient, UnknownHostWithoutFallbackIsNotConnected)
{
    VYKClient client("", 6500);
    EXPECT_FALSE(client.Connected());
    EXPECT_STREQ(client.GetServerIp(), "");
}

// Each case: what the peer sends unasked, and whether the frame comes whole or the link breaks.
// The poll (time-out 0) never waits for the rest of a frame, whatever the stream does.
struct StreamFaultCase {
    const char* name;
    PeerAction action;
    bool arrives;  // the frame comes whole; otherwise the poll reports a broken link
    long maxMs;    // by then
};

void PrintTo(const StreamFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// Here the peer acts as soon as it is connected and the client sends nothing, whereas BrokenPeer
// breaks the answer to a request.
class StreamFault : public FramedClient, public ::testing::WithParamInterface<StreamFaultCase> {};

// A payload of the game server's shape: the application header's 0 and 1 first.
Bytes headed(size_t n)
{
    // The first two bytes are overwritten, so n must be at least 2. The payload then starts 0, 1,
    // 17, 24.
    Bytes b = pattern(n);
    b[0] = 0;
    b[1] = 1;
    return b;
}

TEST_P(StreamFault, ThePollReturnsAtOnceEveryTimeAndTakesOnlyWholeFrames)
{
    const StreamFaultCase& c = GetParam();
    FakeFramePeer peer;
    peer.SetOnConnect(c.action);
    VYKClient client("127.0.0.1", peer.Port());
    ASSERT_TRUE(client.Connected());
    // Set before the first poll, so that a frame can be judged by the first bytes of its payload.
    // Without it, garbage behind a plausible length would look like the start of a real frame.
    client.SetPayloadHead({0, 1});
    Clock::time_point start = Clock::now();
    long slowestPoll = 0;
    Reply r;
    // The extra second lets a late case leave the loop and fail on its time limit below, and keeps
    // a client that reports nothing from looping for ever.
    while (r.n == 0 && msSince(start) < c.maxMs + 1000) {
        Clock::time_point poll = Clock::now();
        r = recv(client, 0);
        // Measured for each poll apart from the 2 ms sleep, because a single poll that blocks
        // would stall its caller even if the total time looked fine.
        slowestPoll = std::max(slowestPoll, msSince(poll));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(slowestPoll, 50) << "a poll waited for the stream";
    EXPECT_LT(msSince(start), c.maxMs);
    if (c.arrives) {
        // A poll that returned part of a frame would end the loop early with fewer than 40 bytes,
        // so this comparison also shows that incomplete frames are held back.
        EXPECT_EQ(r.bytes(), headed(40));
        EXPECT_TRUE(client.Connected());
    } else {
        EXPECT_EQ(r.n, -1);
        EXPECT_FALSE(client.Connected());
    }
}

namespace {

Bytes garbage()
{
    // A length that fits, then bytes that are no payload head of ours.
    Bytes g = {16, 0, 0, 0};
    // The bytes start 7, 38, which do not match the head 0, 1. The announced length of 16 is well
    // within the limit and more than 16 bytes follow, so only the head can give this stream away.
    for (int i = 0; i < 252; ++i)
        g.push_back(static_cast<uint8_t>(i * 31 + 7));
    return g;
}

// Frames that arrive slowly must come through whole, and broken ones must end the link. INT32_MIN
// has the bits 0x80000000, which is two to the thirty-first when read as unsigned. The cut at 24
// leaves the length and 20 of the 40 payload bytes, so nothing looks wrong except the silence. Its
// limit is therefore the 300 ms payload time-out plus 400 ms of slack.
const StreamFaultCase kStreamFaults[] = {
    {"AFrameSplitInTwoHalves", PeerAction::Split(headed(40), 200), true, 800},
    {"AFrameDrippedAByteAtATime", PeerAction::Drip(headed(40), 1, 8), true, 1200},
    // Broken streams end the link as soon as their bytes are in, long before the stall limit.
    {"GarbageBytes", PeerAction::Garbage(garbage()), false, 200},
    {"ALengthOfTwoToTheThirtyFirst", PeerAction::Length(INT32_MIN), false, 200},
    {"AClosedSocket", PeerAction::CloseNow(), false, 200},
    {"HalfAFrameThenSilence", PeerAction::CutFrame(headed(40), 24, Then::Hold), false, 300 + 400},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Stream, StreamFault, ::testing::ValuesIn(kStreamFaults),
                         [](const ::testing::TestParamInfo<StreamFaultCase>& info) { return info.param.name; });

TEST_F(FramedClient, AStalledFrameEndsTheLinkOnlyAfterThePayloadTimeOut)
{
    FakeFramePeer peer;
    // No payload head is set in this test, so the pattern's first bytes are acceptable and the
    // time-out is the only thing that can end the link.
    peer.SetOnConnect(PeerAction::CutFrame(pattern(40), 24, Then::Hold));
    VYKClient client("127.0.0.1", peer.Port());
    Clock::time_point start = Clock::now();
    Reply r;
    while (r.n == 0 && msSince(start) < 2000) {
        // Each poll passes a wait of 0, so the client itself has to keep track of how long the
        // unfinished frame has stood still from one call to the next.
        r = recv(client, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(r.n, -1);
    // Giving up sooner would drop a slow but healthy frame. The upper bound for the same kind of
    // stall is checked by HalfAFrameThenSilence.
    EXPECT_GE(msSince(start), kPayloadMs - 5);
}

// The exit path cancels a request that waits on a server that accepted and never answers.
TEST_F(FramedClient, ACancelledGroupEndsAWaitingRequestAtOnceAndRefusesTheNext)
{
    NetLibSettings s = GetNetLibSettings();
    // Ten times the 500 ms allowed below, so a quick return can only be the work of the cancel.
    s.replyTimeoutMs = 5000;
    SetNetLibSettings(s);
    FakeFramePeer peer;
    peer.SetHandler([](const Bytes&) { return PeerAction::Silence(); });
    NetCancelGroup group;
    std::atomic<long> waitedMs{-1};
    std::thread worker([&] {
        // The clients are not given the group; they come under it through this scope, which is
        // opened before either of them is made.
        NetCancelScope scope(&group);
        VYKClient client("127.0.0.1", peer.Port());
        Bytes request = pattern(8);
        char* out = nullptr;
        int outLen = 0;
        EXPECT_FALSE(client.SendAndRecv(reinterpret_cast<char*>(request.data()), 8, &out, &outLen));
        // Made after the group was cancelled but in the same scope, so it must be refused at the
        // connect and not only when it sends.
        VYKClient later("127.0.0.1", peer.Port());
        EXPECT_FALSE(later.Connected()) << "a request after the cancel is refused";
    });
    Clock::time_point start = Clock::now();
    // The cancel has to hit a request that is already waiting for its reply. A recorded request
    // proves that the client has connected and sent.
    while (peer.Requests().empty() && msSince(start) < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(peer.Requests().size(), 1u);
    Clock::time_point cancel = Clock::now();
    group.CancelAll();
    // The worker returns only after both clients have been tried, so the time measured covers the
    // cancelled wait and the refused connect.
    worker.join();
    waitedMs = msSince(cancel);
    EXPECT_LT(waitedMs.load(), 500) << "the 5 s reply wait ran on";
    // The peer saw the first client only, which shows that the second was turned away before it
    // reached the network.
    EXPECT_EQ(peer.Connections(), 1);
}
