// Whole online matches of the client's turn cycle against the fake server's desk with three
// computer seats, over the real connection: the match must end on results, the client's board
// must end as the server's, and the same seed must give the same ranks.
#include <gtest/gtest.h>

#include <thread>

#include "manager_fixture.h"
#include "netfly/NetFlyMatch.h"

namespace {

using namespace manager_test;

class Forward : public CNetMsgManagerBase, public NetFlyMatch::Screen {
public:
    explicit Forward(NetFlyMatch& m) : match(m) {}
    int HandleNetMsg(unsigned short id, char* data, int length) override {
        turnStarts += id == NetFlyProtocol::MSG_TURN_START;
        snapshots += id == NetFlyProtocol::MSG_SNAPSHOT;
        match.handle(id, reinterpret_cast<const uint8_t*>(data), length);
        return 0;
    }
    int sendMatch(uint16_t id, const NetFlyMatchMsgs::Bytes& body) override {
        return NetMsgManager::GetInstance()->sendGameData(id, reinterpret_cast<const char*>(body.data()),
                                                          static_cast<int>(body.size()));
    }
    int sendBare(uint16_t id, const NetFlyMatchMsgs::Bytes& body) override {
        return NetMsgManager::GetInstance()->SendData(id, reinterpret_cast<const char*>(body.data()),
                                                      static_cast<int>(body.size()));
    }
    void rollStarted(int, int) override {
        rolling = true;
        pulsing.clear();
    }
    void moveStarted(int, int, int, const std::vector<net_plane_road>&, const std::vector<net_plane_info>&) override {
        moving = true;
    }
    void pulse(int, int plane, bool on) override {
        if (on) pulsing.push_back(plane);
    }
    // The board as the match ended here, before the reset clears it for the next match.
    void gameOver() override {
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p) endBoard[c][p] = match.logic().getPlane(c, p)->getPos();
        endOrder.assign(match.finishingOrder(), match.finishingOrder() + 4);
        winnerStrikes = match.logic().getStrikeNum(endOrder[0]);
    }
    NetFlyMatch& match;
    int endBoard[4][4] = {};
    std::vector<int> endOrder;
    int winnerStrikes = 0;
    int turnStarts = 0;
    int snapshots = 0;
    bool rolling = false;
    bool moving = false;
    std::vector<int> pulsing;
};

class MatchAgainstServer : public MessageManager, public ::testing::WithParamInterface<int> {
protected:
    // Frames until the match has ended for the client; the screen's shows end at once, the
    // own player rolls at once and takes the first plane offered.
    // With dropAfter > 0 the server drops the link at that turn start; the client connects
    // again and enters the room again, as the message manager's re-login does.
    bool playToTheEnd(NetFlyMatch& match, Forward& screen, int dropAfter = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(50);
        while (match.state() != NetFlyMatch::ENDED) {
            if (std::chrono::steady_clock::now() > end) return false;
            // While another seat is on turn, so that no own move is on its way to the server.
            if (dropAfter > 0 && screen.turnStarts >= dropAfter && match.currentColour() != match.ownColour()) {
                dropAfter = 0;
                server.DropConnections();
                if (manager->ConnectToServerInner() != 0) return false;
                const Bytes enter = EncodeEnterRoom(match.room(), UserInfoManager::GetInstance()->getUserID());
                manager->SendData(MSG_ENTER_ROOM, reinterpret_cast<const char*>(enter.data()),
                                  static_cast<int>(enter.size()));
            }
            driver.step();
            if (screen.rolling) {
                screen.rolling = false;
                match.rollEnded();
            }
            match.pacingStep();
            match.update();
            if (screen.moving) {
                screen.moving = false;
                match.moveEnded();
            }
            match.tick(0.05f);
            const bool own = match.currentColour() == match.ownColour() && match.ownColour() >= 0;
            if (own && match.state() == NetFlyMatch::TURN_STARTED) match.tapDie();
            if (own && match.state() == NetFlyMatch::DIE_SHOWN && !screen.pulsing.empty())
                match.tapPlane(screen.pulsing.front());
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
};

TEST_P(MatchAgainstServer, ThreeComputerSeatsPlayToTheResultsAndTheSameSeedGivesTheSameRanks) {
    const int room = GetParam();
    support::MatchSetup setup;
    setup.room = room;
    setup.seed = 20261226;
    setup.computerWaitMs = 3000;
    server.SetMatch(setup);
    UserInfoManager* store = UserInfoManager::GetInstance();
    user_back me;
    me.userId = 1001;
    store->setUserLogonResult(&me);
    store->setUserGold(5000);
    store->setEnterRoomID(room);
    store->setCurDeskID(setup.deskId);

    NetFlyMatch match;
    match.setRoom(room);
    Forward screen(match);
    match.setScreen(&screen);
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&screen);

    std::vector<std::vector<int>> ranks;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("match " + std::to_string(round + 1));
        if (round == 0) {
            const Bytes enter = EncodeEnterRoom(room, me.userId);
            ASSERT_EQ(manager->SendData(MSG_ENTER_ROOM, reinterpret_cast<const char*>(enter.data()),
                                        static_cast<int>(enter.size())),
                      0);
        } else {
            // Back through the room, where the desk throws the same dice again.
            match.setOut(true);
            ASSERT_EQ(match.playAgain(), NetFlyMatch::AGAIN_ENTER_ROOM);
            ASSERT_TRUE(until([&] { return match.state() != NetFlyMatch::ENDED; }));
        }
        ASSERT_TRUE(playToTheEnd(match, screen));
        ASSERT_TRUE(until([&] { return static_cast<int>(server.Table()->Outcomes().size()) == round + 1; }));
        const support::MatchOutcome outcome = server.Table()->Outcomes().back();
        const std::vector<int> order = screen.endOrder;
        EXPECT_EQ(order, std::vector<int>(outcome.order, outcome.order + 4)) << "the client's places are the server's";
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < match.logic().getPlaneNum(); ++p)
                EXPECT_EQ(screen.endBoard[c][p], outcome.positions[c][p]) << "colour " << c << " plane " << p;
        if (room == 111) {
            // A fight match has no home: it ends on the winner's third strike.
            EXPECT_GE(screen.winnerStrikes, 3);
        }
        EXPECT_GT(outcome.turns, room == 111 ? 10 : 40);
        ranks.push_back(order);
    }
    EXPECT_EQ(ranks[0], ranks[1]);
    manager->SetMsgProcessObj(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Variants, MatchAgainstServer, ::testing::Values(110, 111, 112));

class ReconnectMidMatch : public MatchAgainstServer {};

TEST_P(ReconnectMidMatch, ALinkDroppedAtATurnIsRebuiltFromTheSnapshotAndTheMatchEndsAsTheServerHasIt) {
    const uint32_t seed = static_cast<uint32_t>(GetParam());
    support::MatchSetup setup;
    setup.seed = seed;
    setup.computerWaitMs = 3000;
    server.SetMatch(setup);
    UserInfoManager* store = UserInfoManager::GetInstance();
    user_back me;
    me.userId = 1001;
    store->setUserLogonResult(&me);
    store->setUserGold(5000);
    store->setEnterRoomID(110);
    store->setCurDeskID(setup.deskId);
    NetFlyMatch match;
    match.setRoom(110);
    Forward screen(match);
    match.setScreen(&screen);
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    manager->SetMsgProcessObj(&screen);
    const Bytes enter = EncodeEnterRoom(110, me.userId);
    ASSERT_EQ(manager->SendData(MSG_ENTER_ROOM, reinterpret_cast<const char*>(enter.data()),
                                static_cast<int>(enter.size())),
              0);
    // A turn somewhere in the match, from the seed.
    const int dropAt = 20 + static_cast<int>(seed * 7919u % 150u);
    ASSERT_TRUE(playToTheEnd(match, screen, dropAt));
    EXPECT_EQ(screen.snapshots, 1);
    ASSERT_TRUE(until([&] { return server.Table()->Outcomes().size() == 1u; }));
    const support::MatchOutcome outcome = server.Table()->Outcomes().back();
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(screen.endBoard[c][p], outcome.positions[c][p]) << "colour " << c << " plane " << p;
    EXPECT_EQ(screen.endOrder, std::vector<int>(outcome.order, outcome.order + 4));
    manager->SetMsgProcessObj(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReconnectMidMatch, ::testing::Values(3, 11, 29));

}  // namespace
