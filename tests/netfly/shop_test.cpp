// The skin shop against the fake game server: the plane page's order, what a tap on an owned,
// an affordable and an unaffordable article sends, a buy confirmed twice, the in-use mark from
// the received records, and the gold page's offers.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "manager_fixture.h"
#include "netfly/NetFlyShopLayer.h"
#include "shell/AppDelegate.h"

namespace {

using manager_test::le32;

// The plane page does not run in id order: position 0 holds goods 1, positions 1 to 3 hold goods
// 8, 9 and 10, and positions 4 to 9 go back to goods 2 to 7. The tests below tap by position, so
// their goods ids and prices rest on this table.
TEST(ShopPages, ArticlesSitAtTheirPlaces) {
    const int planeIds[] = {1, 8, 9, 10, 2, 3, 4, 5, 6, 7};
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(NetFlyShopLayer::goodsIdAt(NetFlyShopLayer::MODE_PLANE, p), planeIds[p]) << "plane page position " << p;
    const struct {
        int mode, position, goodsId;
        const char* picture;
    } cases[] = {
        {NetFlyShopLayer::MODE_PLANE, 0, 1, "NetFlyShoppingLayer/imgBuyPiece_0.png"},
        {NetFlyShopLayer::MODE_PLANE, 2, 9, "NetFlyShoppingLayer/imgBuyPlane_1.png"},
        {NetFlyShopLayer::MODE_DICE, 0, 31, "NetFlyGameLayer/dice_6.png"},
        {NetFlyShopLayer::MODE_DICE, 4, 35, "dice/4/dice_6.png"},
        {NetFlyShopLayer::MODE_HEAD_FRAME, 2, 63, "common/headFrame/3.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetFlyShopLayer::goodsIdAt(c.mode, c.position), c.goodsId) << c.mode << "/" << c.position;
        EXPECT_EQ(NetFlyShopLayer::articlePicture(c.mode, c.position), c.picture) << c.mode << "/" << c.position;
    }
}

// The server, the manager, the driver and the waiting helpers come from the base class. Added here
// are a stocked server, a running scene to hold a shop layer, and helpers that call the layer's
// touch handlers directly.
class Shop : public manager_test::MessageManager {
protected:
    // The server is filled before connectAndLoad asks for anything, so the replies carry this
    // data. A plane article costs its id times 100: goods 9 costs 900 gold and goods 10 costs
    // 1000.
    Shop() {
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        std::vector<support::GameGoods> goods;
        for (int id = 1; id <= 10; ++id) goods.push_back({id, 1, id * 100, id * 100});
        goods.push_back({31, 2, 30, 0});
        server.SetShopGoods(goods);
        // The first owned plane skin is not the one in use.
        server.SetOwnGoods({{3, 0}, {5, 1}});
        server.SetWealth({0, 1000, 40});
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    // Fills the user store before a page is opened. The ASSERT macros return from the function
    // they stand in, so a helper that uses them must return void, and a failure ends the helper
    // but not by itself the calling test.
    void connectAndLoad() {
        ASSERT_EQ(manager->ConnectToServerInner(), 0);
        manager->SetMsgProcessObj(&receiver);
        user_back logon;
        logon.userId = 1001;
        UserInfoManager* store = UserInfoManager::GetInstance();
        store->setUserLogonResult(&logon);
        manager->requestUserInfo();
        manager->requestShopGoodsInfo();
        manager->requestOwnGoodsInfo();
        // The two flags cover the goods lists, and the gold of 1000 shows that the wealth has
        // reached the store too.
        ASSERT_TRUE(until([store] {
            return store->isGetAllGoodInfo() && store->isGetOwnGoodInfo() && store->getUserGold() == 1000;
        }));
    }
    NetFlyShopLayer* open(int mode) {
        NetFlyShopLayer* shop = NetFlyShopLayer::createLayer(mode);
        scene->addChild(shop, NetFlyShopLayer::SHOP_Z);
        return shop;
    }
    // Searches the scene by name instead of relying on the pointer from open, so it finds the shop
    // layer that is there now, also after a change of page. Gives nullptr if there is none.
    NetFlyShopLayer* shopOnScreen() const { return dynamic_cast<NetFlyShopLayer*>(scene->getChildByName("Net_fly_shop_layer")); }
    // Articles are found by tag, and the pages lie 30 tags apart: with mode 2, position 5 has tag
    // 105, and with mode 3, position 0 has tag 130. A missing scroll view gives nullptr, which
    // tapArticle checks.
    engine::Node* article(NetFlyShopLayer* shop, int position) {
        auto* view = dynamic_cast<engine::ui::ScrollView*>(engine::ui::Helper::seekWidgetByName(shop, "ScrollView_layer"));
        return view ? view->getChildByTag((shop->getMode() - 2) * 30 + 100 + position) : nullptr;
    }
    void tapArticle(NetFlyShopLayer* shop, int position) {
        engine::Node* button = article(shop, position);
        ASSERT_NE(button, nullptr) << "no article at position " << position;
        shop->touchShopButton(button, engine::ui::Widget::TouchEventType::ENDED);
    }
    static void press(NetFlyShopLayer* shop, engine::Node* button) {
        shop->touchButton(button, engine::ui::Widget::TouchEventType::ENDED);
    }
    static engine::Node* tagged(engine::Node* root, int tag) { return engine::ui::Helper::seekWidgetByTag(root, tag); }

    engine::Scene* scene = nullptr;
};

TEST_F(Shop, TheInUseMarkFollowsTheReceivedRecords) {
    connectAndLoad();
    NetFlyShopLayer* shop = open(NetFlyShopLayer::MODE_PLANE);
    EXPECT_EQ(shop->getShownCount(), 10);
    // Goods 3 sits at position 5, goods 5 at position 7.
    engine::Node* owned = article(shop, 5);
    engine::Node* inUse = article(shop, 7);
    ASSERT_NE(owned, nullptr);
    ASSERT_NE(inUse, nullptr);
    EXPECT_FALSE(owned->getChildByName("img_good_using")->isVisible()) << "the first owned article shown as in use";
    EXPECT_TRUE(inUse->getChildByName("img_good_using")->isVisible());
    // The icon has to be gone from the button and not just hidden, since the lookup by name must
    // find nothing.
    EXPECT_EQ(owned->getChildByName("img_goods_money"), nullptr) << "an owned article still shows its price icon";
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(inUse->getChildByName("text_need_money_num"))->getString(), "");
    EXPECT_FALSE(dynamic_cast<engine::ui::Text*>(owned->getChildByName("text_need_money_num"))->getString().empty());
}

TEST_F(Shop, BuyConfirmedTwiceBuysOnce) {
    connectAndLoad();
    NetFlyShopLayer* shop = open(NetFlyShopLayer::MODE_PLANE);
    tapArticle(shop, 2);  // goods 9, 900 gold
    EXPECT_EQ(shop->getChosenGoods(), 9);
    engine::Node* popup = shop->getChildByName("shop_popup_layer");
    ASSERT_NE(popup, nullptr) << "an affordable article opened no buy pop-up";
    engine::Node* confirm = tagged(popup, NetFlyShopLayer::TAG_POPUP_CONFIRM);
    ASSERT_NE(confirm, nullptr);
    // The first press may take the pop-up down and its button with it. The extra reference keeps
    // the pointer valid for the second press, and release gives it back.
    confirm->retain();
    press(shop, confirm);
    press(shop, confirm);
    confirm->release();
    EXPECT_NE(shop->getChildByName("go_game_cant_touch_layer"), nullptr) << "no waiting pop-up while buying";
    ASSERT_TRUE(until([this] { return UserInfoManager::GetInstance()->isOwnGood(9); }));
    // Owning goods 9 proves the first buy; the pause leaves time for a second message to arrive
    // before the count is taken.
    settle();
    EXPECT_EQ(received(NetFlyProtocol::MSG_BUY_GOODS), 1) << "a second confirm bought again";
    const support::GameMessage buy = lastReceived(NetFlyProtocol::MSG_BUY_GOODS);
    EXPECT_EQ(le32(buy.body, 0), 1001);
    EXPECT_EQ(le32(buy.body, 4), 9);
    EXPECT_EQ(le32(buy.body, 8), 2);
    // 1000 gold less the price of 900 leaves 100. The store learns this later than the server,
    // hence the wait below.
    EXPECT_EQ(server.Wealth().gold, 100);
    EXPECT_TRUE(until([] { return UserInfoManager::GetInstance()->getUserGold() == 100; }))
        << "the wealth was not asked again after the buy";
}

TEST_F(Shop, TapsSendUseForOwnedArticlesAndLeadToTheGoldPageWhenGoldIsShort) {
    connectAndLoad();
    NetFlyShopLayer* shop = open(NetFlyShopLayer::MODE_PLANE);
    tapArticle(shop, 7);  // goods 5, in use
    tapArticle(shop, 5);  // goods 3, owned
    // A tap on the article already in use must send nothing. If it did, its message would raise
    // the count or put goods 5 where the next check expects 3.
    ASSERT_TRUE(until([this] { return received(NetFlyProtocol::MSG_USE_GOODS) == 1; }));
    EXPECT_EQ(le32(lastReceived(NetFlyProtocol::MSG_USE_GOODS).body, 4), 3);
    EXPECT_EQ(shop->getChildByName("shop_popup_layer"), nullptr) << "an owned article opened a buy pop-up";
    ASSERT_TRUE(until([] { return UserInfoManager::GetInstance()->isUsingGood(3); }))
        << "the use was not taken from the server's records";

    tapArticle(shop, 3);  // goods 10, 1000 gold: affordable exactly
    EXPECT_EQ(shop->getChosenGoods(), 10);
    press(shop, tagged(shop->getChildByName("shop_popup_layer"), NetFlyShopLayer::TAG_POPUP_CLOSE));
    // Closing puts the choice back to -1, so the -1 read after the next tap shows that no new
    // choice was made.
    EXPECT_EQ(shop->getChosenGoods(), -1);
    // One below the price of 1000. The change is made in the store while the server still holds
    // 1000, so the shop must be deciding from the store.
    UserInfoManager::GetInstance()->setUserGold(999);
    tapArticle(shop, 3);
    EXPECT_EQ(shop->getChosenGoods(), -1) << "an article beyond the gold was chosen for buying";
    // The buy offer and the exchange offer share this layer name; the choice of -1 above is what
    // tells them apart.
    engine::Node* popup = shop->getChildByName("shop_popup_layer");
    ASSERT_NE(popup, nullptr) << "short gold opened no exchange offer";
    press(shop, tagged(popup, NetFlyShopLayer::TAG_POPUP_CONFIRM));
    // Looked up anew because the change of page may have replaced the layer that shop points to.
    ASSERT_NE(shopOnScreen(), nullptr);
    EXPECT_EQ(shopOnScreen()->getMode(), NetFlyShopLayer::MODE_GOLD) << "the exchange offer did not lead to the gold page";
    settle();
    EXPECT_EQ(received(NetFlyProtocol::MSG_BUY_GOODS), 0);
}

TEST_F(Shop, GoldOffersSendTheirChangesOnlyWhenTheDiamondsCoverThem) {
    connectAndLoad();
    NetFlyShopLayer* shop = open(NetFlyShopLayer::MODE_GOLD);
    press(shop, tagged(shop, 93));  // 50 diamonds, 40 held
    settle();
    EXPECT_EQ(received(NetFlyProtocol::MSG_WEALTH_CHANGE), 0) << "an offer beyond the diamonds was sent";
    EXPECT_EQ(shop->getChildByName("go_game_cant_touch_layer"), nullptr);
    press(shop, tagged(shop, 92));  // 10 diamonds for 1000 gold
    EXPECT_NE(shop->getChildByName("go_game_cant_touch_layer"), nullptr);
    ASSERT_TRUE(until([this] { return received(NetFlyProtocol::MSG_WEALTH_CHANGE) == 1; }));
    const support::GameMessage change = lastReceived(NetFlyProtocol::MSG_WEALTH_CHANGE);
    // The gold change sits at byte 8 and the diamond change at byte 12, both signed: 1000 + 1000
    // gives 2000 gold, and 40 - 10 gives 30 diamonds.
    EXPECT_EQ(le32(change.body, 8), 1000);
    EXPECT_EQ(le32(change.body, 12), -10);
    EXPECT_EQ(le32(change.body, 16), 1);
    EXPECT_EQ(server.Wealth().gold, 2000) << "the change was not taken as signed changes";
    EXPECT_EQ(server.Wealth().diamonds, 30);
    ASSERT_TRUE(until([] { return UserInfoManager::GetInstance()->getUserDiamond() == 30; }));
    // This label shows 50, an amount the balance does not have at any point here, so the balance
    // must not be written into it. That belongs in Label_diamondNum, refreshed from the store
    // below.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(shop, "Label_diamondNum_1"))->getString(), "50");
    shop->refreshUserMoney(UserInfoManager::GetInstance()->getUserGameInfo());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(shop, "Label_diamondNum"))->getString(), "30");
}

// Two decimals are rounded, but the unit is chosen from the amount before rounding: 99999999 /
// 10000 = 9999.9999 prints as 10000.00 万 and does not move up to 亿. Below 10000 the plain number
// stands.
TEST(ShopGold, LargeAmountsAreShownInTenThousandsAndHundredMillions) {
    engine::testing::TestDriver driver;
    engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
    const struct {
        long long gold;
        const char* shown;
    } cases[] = {{9999, "9999"}, {10000, "1.00 万"}, {99999999, "10000.00 万"}, {150000000, "1.50 亿"}};
    for (const auto& c : cases) EXPECT_EQ(NetFlyShopLayer::formatGold(c.gold), c.shown) << c.gold;
}

}  // namespace
