// The points-for-diamonds exchange against the fake game server and an offer wall that answers
// when the test says: what reaches the server after a confirmation, a refusal, a second tap
// while waiting, and a layer closed before the wall answered.
#include <gtest/gtest.h>

#include "common/PUB_JfWall.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "manager_fixture.h"
#include "netfly/DiamondByPoints.h"
#include "netfly/SohAdsTexts.h"
#include "shell/AppDelegate.h"

namespace {

using manager_test::le32;
using ns_soh_ads::DiamondByPoints;

// The fixture holds back the wall's answers, so each test delivers them itself through the PUB
// callbacks at the moment it needs. The search paths are set before soh_ads_init, because the
// texts come from a table that has to be found. The hold is switched off again in the destructor;
// otherwise it would outlast this test.
class PointsForDiamonds : public manager_test::MessageManager {
protected:
    PointsForDiamonds() {
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        ns_soh_ads::soh_ads_init();
        PUB_SetJfAnswersHeld(true);
        scene = engine::Scene::create();
        driver.runScene(scene);
    }
    ~PointsForDiamonds() override { PUB_SetJfAnswersHeld(false); }

    // The balance answer of 1200 is handed over only after the layer is in the scene, so there is
    // a layer to receive it. The scene holds the layer; a caller that needs it after removal must
    // retain it.
    DiamondByPoints* open() {
        DiamondByPoints* layer = DiamondByPoints::create();
        scene->addChild(layer, 9);
        PUB_getJfScoreCallBack(true, 1200);
        return layer;
    }
    // Calls the layer's handler directly with ENDED, so no touch position or hit test is involved.
    void press(DiamondByPoints* layer, int tag) {
        layer->touchButton(engine::ui::Helper::seekWidgetByTag(layer, tag), engine::ui::Widget::TouchEventType::ENDED);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(PointsForDiamonds, OffersShowTheirDiamondsAndPointsAndTheBalance) {
    DiamondByPoints* layer = open();
    auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByTag(layer, 13));
    auto* balance = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByTag(layer, 11));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(balance, nullptr);
    // The expected label is built from the same loaded strings, so it would also match if they
    // were missing on both sides. The check for a non-empty LT_DIAMOND rules that out.
    EXPECT_EQ(label->getString(), "55" + ns_soh_ads::LT_DIAMOND + "  (5000" + ns_soh_ads::LT_ADS_POINTS2 + ")");
    EXPECT_FALSE(ns_soh_ads::LT_DIAMOND.empty()) << "the texts were not loaded from their table";
    EXPECT_EQ(balance->getString(), "1200");
}

TEST_F(PointsForDiamonds, OnlyAConfirmedExchangeOfAnOpenLayerAsksTheServerForItsDiamonds) {
    // In the last case the taps are 4, then 7, and 10 diamonds are expected: the first tap decides
    // the exchange and the second is ignored while the layer waits.
    const struct {
        std::vector<int> taps;
        bool closeFirst;
        bool wallAgrees;
        int diamondsSent;  // 0: no wealth change
        bool noteShown;
        const char* fault;
    } cases[] = {
        // First, so that a late message of the closed layer would meet the next case's count.
        {{6}, true, true, 0, false, "a layer closed while waiting sent its exchange later"},
        {{5}, false, true, 55, false, "a confirmed exchange sent the wrong wealth change"},
        {{7}, false, false, 0, true, "a refusal of the wall still asked for diamonds, or showed no note"},
        {{4, 7}, false, true, 10, false, "a tap while waiting started a second exchange"},
    };
    // The login itself needs the Java part; the exchange only needs the link and a user id.
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    user_back logon;
    logon.userId = 1001;
    UserInfoManager::GetInstance()->setUserLogonResult(&logon);
    for (const auto& c : cases) {
        // The server's count runs on across the cases, so each one compares with the count at its
        // own start.
        const int before = received(NetFlyProtocol::MSG_WEALTH_CHANGE);
        DiamondByPoints* layer = open();
        // Closing may take the layer out of the scene, and it is still queried afterwards; this
        // reference keeps the pointer valid.
        layer->retain();
        for (int tag : c.taps) press(layer, tag);
        EXPECT_TRUE(layer->isWaiting());
        if (c.closeFirst) press(layer, DiamondByPoints::TAG_CLOSE);
        PUB_changeJfScoreCallBack(c.wallAgrees, 200);
        settle();
        EXPECT_FALSE(layer->isWaiting() && !c.closeFirst) << c.fault;
        EXPECT_EQ(layer->getChildByName("SohQuanNoteLayer") != nullptr, c.noteShown) << c.fault;
        if (c.diamondsSent) {
            ASSERT_TRUE(until([&]() -> bool { return received(NetFlyProtocol::MSG_WEALTH_CHANGE) == before + 1; })) << c.fault;
            const support::GameMessage sent = lastReceived(NetFlyProtocol::MSG_WEALTH_CHANGE);
            ASSERT_EQ(sent.body.size(), 116u);
            // The fields checked are four bytes each, from offset 0: 11, the user id, 0, the
            // diamonds and 1.
            EXPECT_EQ(le32(sent.body, 0), 11);
            EXPECT_EQ(le32(sent.body, 4), UserInfoManager::GetInstance()->getUserID());
            EXPECT_EQ(le32(sent.body, 8), 0) << c.fault;
            EXPECT_EQ(le32(sent.body, 12), c.diamondsSent) << c.fault;
            EXPECT_EQ(le32(sent.body, 16), 1);
            EXPECT_EQ(layer->getBalance(), 200);
        } else {
            EXPECT_EQ(received(NetFlyProtocol::MSG_WEALTH_CHANGE), before) << c.fault;
        }
        // A closed layer may already have no parent. The release pairs with the retain above.
        if (layer->getParent()) layer->removeFromParent();
        layer->release();
    }
}

}  // namespace
