// The online match screen in the engine: back from the background, leaving, the touch gate and
// the end board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "netfly/NetFlyEndLayer.h"
#include "netfly/NetFlyGameLayer.h"
#include "netfly/NetFlyGameScene.h"
#include "netfly/UserInfoManager.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kOwnId = 1001;
const time_t kStart = 1767225600;

void put32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

std::string resRoot() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

class MatchScreen : public ::testing::Test {
protected:
    MatchScreen() {
        PUB_SetTestClock(kStart);
        engine::FileUtils::getInstance()->setResourceRoot(resRoot());
        engine::FileUtils::getInstance()->setSearchPaths({"NetFlyingChess/pub", "NetFlyingChess/en"});
        user_back me;
        me.userId = kOwnId;
        UserInfoManager::GetInstance()->setUserLogonResult(&me);
        UserInfoManager::GetInstance()->setEnterRoomID(110);
        scene = NetFlyGameScene::create();
        driver.runScene(scene);
        layer = scene->GetGameLayer();
    }
    ~MatchScreen() override { PUB_ClearTestClock(); }

    void feed(uint16_t id, Bytes body) { layer->HandleNetMsg(id, reinterpret_cast<char*>(body.data()), static_cast<int>(body.size())); }
    void startGame() {
        Bytes desk(364 * 4, 0);
        for (int s = 0; s < 4; ++s) {
            put32(desk, 364 * s, s == 0 ? kOwnId : 9000 + s);
            put32(desk, 364 * s + 36, s);
        }
        feed(0x4011, desk);
        Bytes start(76, 0);
        start[0] = 4;
        for (int s = 0; s < 4; ++s) start[1 + s] = static_cast<uint8_t>(s);
        feed(0x9023, start);
    }
    void result(int colour, int kind, std::vector<int> order) {
        Bytes b(204, 0);
        put32(b, 96, kind);
        put32(b, 104, colour);
        order.resize(4, -1);
        for (int k = 0; k < 4; ++k) put32(b, 108 + 4 * k, order[k]);
        feed(0x9037, b);
    }
    int named(const std::string& name) const {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) n += child->getName() == name;
        return n;
    }

    engine::testing::TestDriver driver;
    NetFlyGameScene* scene = nullptr;
    NetFlyGameLayer* layer = nullptr;
};

TEST_F(MatchScreen, FiveSecondsInTheBackgroundLeaveElevenSecondsOnTheTurn) {
    ASSERT_NE(layer, nullptr);
    startGame();
    feed(0x9025, Bytes{1, 3, 16});
    scene->EnterBackGround();
    PUB_AdvanceTestClock(5000);
    scene->EnterForeGround();
    EXPECT_FLOAT_EQ(layer->match().secondsLeft(), 11.0f);
}

TEST_F(MatchScreen, LeavingBeforeTheStartSendsAtOnceAndInAMatchAsksFirst) {
    ASSERT_NE(layer, nullptr);
    layer->touchButton(70);
    EXPECT_EQ(named("net_fly_left_popup_layer"), 0) << "no game yet: no question";
    EXPECT_TRUE(layer->match().leaving());
    layer->match().setLeaving(false);
    startGame();
    layer->touchButton(70);
    EXPECT_EQ(named("net_fly_left_popup_layer"), 1);
    EXPECT_FALSE(layer->match().leaving());
    layer->touchButton(6);
    EXPECT_EQ(named("net_fly_left_popup_layer"), 0) << "cancelled";
    EXPECT_FALSE(layer->match().leaving());
}

TEST_F(MatchScreen, OnlyTheOwnTurnTakesATouch) {
    ASSERT_NE(layer, nullptr);
    startGame();
    feed(0x9025, Bytes{2, 3, 16});
    driver.tap({205, 243});
    EXPECT_EQ(layer->match().state(), NetFlyMatch::TURN_STARTED);
    feed(0x9025, Bytes{0, 3, 16});
    driver.step();
    driver.tap({205, 243});
    EXPECT_EQ(layer->match().state(), NetFlyMatch::ROLLING) << "the own die was tapped";
}

TEST_F(MatchScreen, TheEndBoardComesOnceWithTheOwnPlaceOrTimedOut) {
    ASSERT_NE(layer, nullptr);
    startGame();
    result(1, 1, {1});
    result(0, 1, {1, 0});
    result(2, 1, {1, 0, 2});
    result(3, 2, {1, 0, 2, 3});
    ASSERT_EQ(layer->match().state(), NetFlyMatch::ENDED);
    ASSERT_EQ(named("net_fly_end_layer"), 1);
    layer->gameOver();
    EXPECT_EQ(named("net_fly_end_layer"), 1) << "a second game over adds no second board";
    auto* end = dynamic_cast<NetFlyEndLayer*>(scene->getChildByName("net_fly_end_layer"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind(), NetFlyEndLayer::RESULT);
    EXPECT_EQ(end->ownPlace(), 1);
}

TEST_F(MatchScreen, AnOwnColourPutOutGetsTheTimedOutBoardAndIsOut) {
    ASSERT_NE(layer, nullptr);
    startGame();
    result(0, 2, {1, 2, 3, 0});
    auto* end = dynamic_cast<NetFlyEndLayer*>(scene->getChildByName("net_fly_end_layer"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind(), NetFlyEndLayer::TIMED_OUT);
    EXPECT_TRUE(layer->match().out());
}

}  // namespace
