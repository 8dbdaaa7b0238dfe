// A slow or broken stream from the game server during a session: the frame's poll never waits,
// a broken stream is a lost link in the frame it is found (offline, then a new link), and nothing
// more of a lost link reaches the screen.
#include "manager_fixture.h"

namespace manager_test {
namespace {

using Then = PeerAction::Then;
using Clock = std::chrono::steady_clock;

const uint16_t kRelayed = 0x9026;  // any message the manager hands on as it is

Bytes relayed(uint8_t tag) { return support::GamePayload(kRelayed, Bytes(12, tag)); }

class LostLink : public MessageManager {
protected:
    LostLink() {
        NetLibSettings net = GetNetLibSettings();
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
    }
    // One frame, timed; fails the test when it took long enough to show the poll waited.
    void timedStep() {
        const Clock::time_point start = Clock::now();
        driver.step();
        const long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        slowest = std::max(slowest, ms);
    }
    long slowest = 0;
};

struct Fault {
    const char* name;
    PeerAction action;
    bool broken;  // the link is lost; otherwise the frame arrives and is handed on
};

const Bytes kGarbage = [] {
    Bytes g = {16, 0, 0, 0};
    for (int i = 0; i < 252; ++i) g.push_back(static_cast<uint8_t>(i * 31 + 7));
    return g;
}();

TEST_F(LostLink, ThePollNeverWaitsAndABrokenStreamIsReportedInTheFrameItIsFound) {
    const Fault faults[] = {
        {"a frame split in two halves", PeerAction::Split(relayed(1), 250), false},
        {"a frame dripped a byte at a time", PeerAction::Drip(relayed(2), 1, 8), false},
        {"256 garbage bytes", PeerAction::Garbage(kGarbage, Then::ReadNext), true},
        {"a length of 2^31", PeerAction::Length(INT32_MIN), true},
        {"a closed socket", PeerAction::CloseNow(), true},
        {"half a frame, then silence", PeerAction::CutFrame(relayed(3), 10, Then::Hold), true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        server.SetSilent(false);
        if (!manager->isConnected()) {
            ASSERT_EQ(manager->ConnectToServerInner(), 0);
        }
        manager->SetMsgProcessObj(&receiver);
        receiver = Receiver();
        settle();
        ASSERT_TRUE(server.InjectFault(f.action));
        slowest = 0;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(3);
        bool sameFrame = true;
        while (Clock::now() < end && receiver.offline == 0 && receiver.count(kRelayed) == 0) {
            timedStep();
            // A link the manager no longer has without the screen being told is a late report.
            if (!manager->isConnected() && receiver.offline == 0) sameFrame = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_LT(slowest, 100) << "a frame waited for the stream";
        if (f.broken) {
            EXPECT_EQ(receiver.offline, 1);
            EXPECT_TRUE(sameFrame);
            EXPECT_EQ(receiver.count(kRelayed), 0);
            // The connect thread links again.
            ASSERT_TRUE(until([this] { return manager->isConnected(); }));
        } else {
            EXPECT_EQ(receiver.offline, 0);
            ASSERT_EQ(receiver.count(kRelayed), 1);
            EXPECT_EQ(receiver.last(kRelayed)->body, Bytes(12, f.action.bytes[4]));
        }
    }
}

TEST_F(LostLink, MessagesStillQueuedFromALinkDeclaredLostAreDropped) {
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&receiver);
    driver.step();
    server.SetSilent(true);
    ASSERT_TRUE(server.Game().Push(std::vector<Bytes>(2000, relayed(9))));
    for (int i = 1; i <= 3; ++i) heartbeat(i);
    ASSERT_EQ(receiver.offline, 1);
    const int applied = receiver.count(kRelayed);
    EXPECT_LT(applied, 2000);
    settle();
    settle();
    EXPECT_EQ(receiver.count(kRelayed), applied) << "a stale copy was applied after the offline report";
}

}  // namespace
}  // namespace manager_test
