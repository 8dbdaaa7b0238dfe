// The online entry against the fake game server: the start menu's online button, the login
// screen and the lobby, driven through their buttons and the server's replies. The Java part
// gives the device id that a login needs, the locale and the build's switches.
#include <algorithm>

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "manager_fixture.h"
#include "netfly/NetFlyLoginLayer.h"
#include "netfly/NetFlyPopups.h"
#include "netfly/NetFlyRoomChooseLayer.h"
#include "netfly/NetFlyShopLayer.h"
#include "shell/AppDelegate.h"
#include "shell/CStartLayer2.h"
#include "shell/CStartScene.h"
#include "netfly/XieyiWebViewScene.h"
#include "engine/FileUtils.h"
#include "support/JvmEnvironment.h"

namespace {

using namespace manager_test;
using engine::ui::Widget;

// Initialised at namespace scope, so that useJvm() is called during static initialisation, ahead
// of the test bodies.
static const bool kJvm = support::useJvm();

// Base of the screen tests. A case taps widgets through the driver, lets messages travel with
// until() or settle(), and then reads three things: what the server received, what the log says
// was toasted, and which nodes hang in the scene.
class OnlineScreens : public MessageManager {
protected:
    // The search paths are set before a screen is created, because layouts and texts are looked up
    // through them. The log is shared by the whole process, so it is cleared or an earlier case's
    // toasts would be counted here.
    OnlineScreens() {
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        engine::Log::clear();
    }

    // A toast is recognised by its log line, not by a node. It therefore stays true for the rest
    // of the case once the text was shown; use toasts() where a repeat matters.
    static bool toasted(const std::string& key) {
        return engine::Log::contains("showHint=" + NetFlyPopups::text(key));
    }
    // Counts the log lines that contain the text, to tell one toast from two.
    static int toasts(const std::string& key) {
        const std::string line = "showHint=" + NetFlyPopups::text(key);
        int n = 0;
        for (const std::string& l : engine::Log::lines()) n += l.find(line) != std::string::npos;
        return n;
    }
    // Taps the widget's centre; false when the tap found nothing to claim it.
    bool tapWidget(Widget* widget) {
        // A failed lookup ends up here as null and makes the caller's ASSERT_TRUE fail instead of
        // crashing the run.
        if (!widget) return false;
        const engine::Size size = widget->getContentSize();
        // The centre is computed in the widget's own space and converted, so it holds wherever the
        // parents are placed. The tap goes to that point of the screen, so something lying above
        // the widget can claim it instead.
        const bool claimed = driver.tap(widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        // One frame, so that what the tap set off has run before the caller looks.
        driver.step();
        return claimed;
    }
    // Gold in the wire body of a wealth change: user id, gold, diamonds, kind.
    static int32_t changedGold(const support::GameMessage& m) { return le32(m.body, 8); }
    // Goods ids in the order the purchases arrived, repeats kept. The id is at byte 4 of the body
    // and the kind of purchase at byte 8.
    std::vector<int32_t> boughtGoods() const {
        std::vector<int32_t> out;
        for (const support::GameMessage& m : server.Messages())
            if (m.id == MSG_BUY_GOODS) out.push_back(le32(m.body, 4));
        return out;
    }

    support::JvmScope jvmScope;
    // Borrowed: the pointer is good as long as the director runs the scene.
    engine::Scene* scene = nullptr;
};

// ---- login screen ----

class LoginScreen : public OnlineScreens {
protected:
    // Connects without logging in, so that a login reaching the server can only come from the
    // screen. A failed ASSERT here returns from open() alone; the calling test goes on.
    void open() {
        ASSERT_EQ(manager->ConnectToServerInner(), 0);
        scene = engine::Scene::create();
        // The scene runs before the layer is added, so the layer enters a live scene at once.
        driver.runScene(scene);
        login = NetFlyLoginLayer::create();
        ASSERT_NE(login, nullptr);
        scene->addChild(login, 1);
        driver.step();
    }
    // Searches inside the login widget, so an equal tag elsewhere in the scene is not picked up.
    Widget* button(int tag) {
        return engine::ui::Helper::seekWidgetByTag(login->getChildByName("net_fly_login_widget"), tag);
    }
    // Owned by the scene. An accepted login takes the layer out, so a test that reads it
    // afterwards must hold its own reference.
    NetFlyLoginLayer* login = nullptr;
};

// The parameter is the tag of the login button to try.
class UntickedAgreement : public LoginScreen, public ::testing::WithParamInterface<int> {};

TEST_P(UntickedAgreement, SendsNoLogin) {
    {
        const int tag = GetParam();
        open();
        // The box starts ticked, so a single tap unticks it.
        ASSERT_TRUE(tapWidget(engine::ui::Helper::seekWidgetByName(login, "CheckBox_choose")));
        EXPECT_FALSE(login->isAgreementAccepted());
        // The default is true, so this passes only if the tap really stored false.
        EXPECT_FALSE(settings()->getBoolForKey("Go_net_click_UP", true));
        ASSERT_TRUE(tapWidget(button(tag)));
        // Gives a wrongly sent login time to arrive; a count of 0 taken at once would prove
        // nothing.
        settle();
        EXPECT_EQ(received(MSG_LOGIN), 0);
        EXPECT_TRUE(toasted("go_agree_UP"));
        EXPECT_FALSE(login->isLoginPending());
    }
}

INSTANTIATE_TEST_SUITE_P(QQAndGuest, UntickedAgreement,
                         ::testing::Values(static_cast<int>(NetFlyLoginLayer::TAG_QQ),
                                           static_cast<int>(NetFlyLoginLayer::TAG_GUEST)));

// The silent server keeps the first login pending. A true from tapWidget() tells only that
// something claimed the tap, be it the button or the waiting pop-up, so the real check is that the
// server still has one login.
TEST_F(LoginScreen, SecondTapWhileALoginIsPendingSendsNothing) {
    open();
    server.SetSilent(true);
    ASSERT_TRUE(tapWidget(button(NetFlyLoginLayer::TAG_GUEST)));
    ASSERT_TRUE(until([&] { return received(MSG_LOGIN) == 1; }));
    ASSERT_TRUE(tapWidget(button(NetFlyLoginLayer::TAG_GUEST)));
    ASSERT_TRUE(tapWidget(button(NetFlyLoginLayer::TAG_QQ)));
    settle();
    EXPECT_EQ(received(MSG_LOGIN), 1);
    EXPECT_TRUE(NetFlyPopups::hasWaiting(scene));
    // The guest time-out frees the buttons once, with the refusal's toast.
    driver.advance(10.1f);
    EXPECT_FALSE(login->isLoginPending());
    // Counted and not just looked for, since a second time-out would toast the same text again.
    EXPECT_EQ(toasts("go_login_deaft"), 1);
    EXPECT_FALSE(NetFlyPopups::hasWaiting(scene));
}

TEST_F(LoginScreen, RefusedGuestLoginToastsAndFreesTheButtons) {
    open();
    engine::RefPtr<NetFlyLoginLayer> keep(login);  // the accepted login removes the screen
    server.SetRefuseLogins(true);
    ASSERT_TRUE(tapWidget(button(NetFlyLoginLayer::TAG_GUEST)));
    ASSERT_TRUE(until([&] { return toasted("go_login_deaft"); }));
    EXPECT_FALSE(login->isLoginPending());
    EXPECT_FALSE(NetFlyPopups::hasWaiting(scene));
    server.SetRefuseLogins(false);
    ASSERT_TRUE(tapWidget(button(NetFlyLoginLayer::TAG_GUEST)));
    // The refusal's toast is still in the log, so success is read from the lobby's layer appearing
    // under this name.
    ASSERT_TRUE(until([&] { return scene->getChildByName("net_fly_model_layer") != nullptr; }));
    EXPECT_EQ(received(MSG_LOGIN), 2);
    // Reads the removed layer, which is alive only through keep.
    EXPECT_EQ(login->getParent(), nullptr);  // the lobby took its place
}

TEST_F(LoginScreen, AfterAQQLoginOnlyTheQQButtonShows) {
    // Stored before open(), because the screen lays out its buttons while it is being created.
    settings()->setIntegerForKey("user_last_login_type", NetMsgManager::LOGIN_REQUEST_QQ);
    open();
    EXPECT_FALSE(button(NetFlyLoginLayer::TAG_GUEST)->isVisible());
    EXPECT_FLOAT_EQ(button(NetFlyLoginLayer::TAG_QQ)->getPosition().x, 640.f);
}

// ---- lobby ----

// Owned already, so that no starting skin is bought and the wealth moves only by what is tested.
const std::vector<support::GameOwnGoods> kAllStartingSkins = {{1, 1}, {8, 0}, {9, 0}, {10, 0}, {31, 1}};

// Starts each case logged in, with the lobby loaded from the fake server's wealth, rooms and
// goods.
class Lobby : public OnlineScreens {
protected:
    // The server's data is set before the login, so that the first replies already carry it. With
    // own left empty the lobby buys starting skins, so a case that counts goods or wealth should
    // pass its own list.
    void open(const support::GameWealth& wealth, const std::vector<support::GameOwnGoods>& own = {}) {
        server.SetWealth(wealth);
        server.SetRooms({{110, 12, 100}, {111, 8, 500}, {112, 3, 1000}, {113, 0, 0}});
        server.SetOwnGoods(own);
        connectAndLogIn();
        scene = engine::Scene::create();
        driver.runScene(scene);
        lobby = NetFlyRoomChooseLayer::create();
        ASSERT_NE(lobby, nullptr);
        scene->addChild(lobby, 1);
        // Waits for both: the rooms have to be shown, and the waiting pop-up has to be gone
        // because it would claim the first tap.
        ASSERT_TRUE(until([&] { return room(11)->isVisible() && !NetFlyPopups::hasWaiting(scene); }));
    }
    // Finds other lobby buttons by tag as well, not just rooms; null when there is no such widget.
    Widget* room(int tag) { return engine::ui::Helper::seekWidgetByTag(lobby, tag); }
    NetFlyRoomChooseLayer* lobby = nullptr;
};

// One tap with a given amount of gold. Relief and entry exclude each other in these cases, and
// both are 0 where the tap does nothing.
struct RoomTap {
    int gold;
    int tag;
    int reliefGold;   // 0: no relief
    int enteredRoom;  // 0: no entry
};

class RoomTapCase : public Lobby, public ::testing::WithParamInterface<RoomTap> {};

TEST_P(RoomTapCase, BelowTheMinimumAsksForReliefInsteadOfEntering) {
    {
        const RoomTap& c = GetParam();
        // With the starting skins owned, a wealth change can only come from the relief.
        open({0, c.gold, 20}, kAllStartingSkins);
        ASSERT_TRUE(tapWidget(room(c.tag)));
        // Needed for the cases that expect no message: a late one must have had time to arrive.
        settle();
        if (c.reliefGold) {
            ASSERT_EQ(received(MSG_WEALTH_CHANGE), 1);
            EXPECT_EQ(changedGold(lastReceived(MSG_WEALTH_CHANGE)), c.reliefGold);
            // Checked right after the request, before the wait for the server's answer.
            EXPECT_TRUE(lobby->isReliefAsked());
            ASSERT_TRUE(until([&] { return toasted("server_send_gold"); }));
            // The server adds what it is sent: a total would have doubled the gold and diamonds.
            EXPECT_EQ(server.Wealth().gold, c.gold + c.reliefGold);
            EXPECT_EQ(server.Wealth().diamonds, 20);
        } else {
            EXPECT_EQ(received(MSG_WEALTH_CHANGE), 0);
        }
        // Also checked after a relief: the gold that was just granted does not lead to an entry by
        // itself.
        ASSERT_EQ(received(MSG_ENTER_ROOM), c.enteredRoom ? 1 : 0);
        if (c.enteredRoom) {
            EXPECT_EQ(le32(lastReceived(MSG_ENTER_ROOM).body, 0), c.enteredRoom);
        }
    }
}

// The minimum belongs to the room: 999 gold is too little for tag 11 but enough for tag 12. With
// 400 gold tag 12 asks for relief, and the server ends with 400 + 2000 = 2400.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomTapCase,
                         ::testing::Values(RoomTap{400, 12, 2000, 0}, RoomTap{999, 11, 2000, 0},
                                           RoomTap{999, 12, 0, 111}, RoomTap{1000, 13, 0, 112},
                                           RoomTap{5000, 14, 0, 0}));  // the fourth room is never entered

// The unanswered entry keeps the lobby on screen for a second tap. That tap goes to a different
// room, so the five seconds hold for the lobby as a whole and not for one button.
TEST_F(Lobby, SecondRoomTapWithinFiveSecondsSendsNothing) {
    open({0, 5000, 20});
    server.Script(MSG_ENTER_ROOM, PeerAction::Silence(), -1);
    ASSERT_TRUE(tapWidget(room(11)));
    ASSERT_TRUE(until([&] { return received(MSG_ENTER_ROOM) == 1; }));
    NetFlyPopups::removeWaiting(scene);  // the waiting pop-up would take the next tap
    ASSERT_TRUE(tapWidget(room(12)));
    settle();
    EXPECT_EQ(received(MSG_ENTER_ROOM), 1);
    // Just past the five seconds; the same tap on the same room now goes out.
    driver.advance(5.1f);
    ASSERT_TRUE(tapWidget(room(12)));
    ASSERT_TRUE(until([&] { return received(MSG_ENTER_ROOM) == 2; }));
}

TEST_F(Lobby, TheGoldAndShoppingButtonsOpenTheShopsPages) {
    open({0, 5000, 20});
    // The lobby counts as open once its rooms show, and this button may appear later than they do.
    ASSERT_TRUE(until([&] { return engine::ui::Helper::seekWidgetByName(lobby, "Button_add_gold")->isVisible(); }));
    const struct {
        int tag;
        int mode;
    } cases[] = {{NetFlyRoomChooseLayer::TAG_SHOP_GOLD, 0}, {NetFlyRoomChooseLayer::TAG_SHOP_PLANES, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(tapWidget(room(c.tag)));
        auto* shop = dynamic_cast<NetFlyShopLayer*>(scene->getChildByName("Net_fly_shop_layer"));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getMode(), c.mode);
        // The next round looks the shop up by the same name and taps the lobby again, so the old
        // one must be gone. The pointer is dead after this line.
        shop->removeFromParent();
    }
}

TEST_F(Lobby, ThePointsExchangeButtonOpensTheExchangeAndStaysAwayWhileThePointsWallIsOff) {
    open({0, 5000, 20});
    // Time passes first, so that a button added with a delay would be caught by the check for
    // null.
    driver.advance(3.1f);
    EXPECT_EQ(room(NetFlyRoomChooseLayer::TAG_POINTS), nullptr) << "the points wall is off in this app";
    // Called directly to test the button's place and its tap although this app does not add it by
    // itself.
    lobby->addPointsExchangeButton();
    Widget* points = room(NetFlyRoomChooseLayer::TAG_POINTS);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getPosition(), engine::Vec2(245, 109));
    ASSERT_TRUE(tapWidget(points));
    EXPECT_NE(scene->getChildByName("DiamondByPointsLayer"), nullptr) << "the tap opens the exchange";
}

TEST_F(Lobby, AGuestsHeadIsTheStoredDefaultHeadInTheLobbyAndItsSettings) {
    open({0, 5000, 20});
    // Head number 7 is the third girl's head.
    settings()->setIntegerForKey("net_fly_deafult_user_head", 7);
    // The first lobby was created before the head was stored, so a new one is built to read it.
    // The old layer goes first and the member is pointed at the new one.
    scene->removeAllChildren();
    lobby = NetFlyRoomChooseLayer::create();
    scene->addChild(lobby, 1);
    ASSERT_TRUE(until([&] { return engine::ui::Helper::seekWidgetByName(lobby, "Image_head")->isVisible(); }));
    auto* head = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(lobby, "Image_head"));
    ASSERT_NE(head, nullptr);
    // File numbers count from 0, so the third girl's head ends in 2.
    EXPECT_EQ(head->getRenderFile(), "NetFlyUserHead/head_girl_2.png");
    lobby->showSettingLayer();
    auto* again = dynamic_cast<engine::ui::ImageView*>(
        engine::ui::Helper::seekWidgetByName(scene->getChildByName("net_fly_setting_layer"), "Image_userHead"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getRenderFile(), "NetFlyUserHead/head_girl_2.png");
    // No frame in use: none drawn over the head.
    ASSERT_TRUE(until([&] { return engine::ui::Helper::seekWidgetByName(lobby, "Button_shopping")->isVisible(); }));
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(lobby, "Image_head_frame")->isVisible());
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(scene->getChildByName("net_fly_setting_layer"), "Image_headFrame")->isVisible());
}

TEST_F(Lobby, TheSettingsShowAQQPlayersDownloadedHead) {
    open({0, 5000, 20});
    const std::string head = engine::FileUtils::getInstance()->getWritablePath() + "figure_qq_header_1001.jpg";
    // The bytes are no real picture; the file has to exist, and the check is on the path the image
    // is given.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("jpeg", head));
    // Changed on the shared user info after a guest login, which spares the test a real QQ login.
    UserInfoManager::GetInstance()->setLoginType(NetMsgManager::LOGIN_REQUEST_QQ);
    lobby->showSettingLayer();
    auto* shown = dynamic_cast<engine::ui::ImageView*>(
        engine::ui::Helper::seekWidgetByName(scene->getChildByName("net_fly_setting_layer"), "Image_userHead"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getRenderFile(), head);
    // The user info and the file outlive this case, so both are put back for the next one.
    UserInfoManager::GetInstance()->setLoginType(NetMsgManager::LOGIN_REQUEST_GUEST);
    engine::FileUtils::getInstance()->removeFile(head);
}

// The goods the server reports as owned, and the ids the lobby must then buy, written in ascending
// order.
struct StartingSkins {
    std::vector<support::GameOwnGoods> own;
    std::vector<int32_t> bought;
};

class StartingSkinsCase : public Lobby, public ::testing::WithParamInterface<StartingSkins> {};

TEST_P(StartingSkinsCase, NewPlayersAreGivenTheSkinsTheyLack) {
    {
        const StartingSkins& c = GetParam();
        open({0, 5000, 20}, c.own);
        ASSERT_TRUE(until([&] { return engine::ui::Helper::seekWidgetByName(lobby, "Button_shopping")->isVisible(); }));
        // The shopping button shows before the purchases are known to be complete; the wait also
        // catches one too many.
        settle();
        std::vector<int32_t> bought = boughtGoods();
        // The order of the purchases is not part of the rule, so it is removed before comparing.
        std::sort(bought.begin(), bought.end());
        EXPECT_EQ(bought, c.bought);
        for (const support::GameMessage& m : server.Messages())
            if (m.id == MSG_BUY_GOODS) {
                EXPECT_EQ(le32(m.body, 8), 1);  // the free kind
            }
    }
}

// Goods 10 stands for the first set: without it all of 1, 8, 9, 10 and 31 are bought, even the 1,
// 8 and 9 that are owned. With 10 owned and 31 lacking, just 31 is bought, and with both nothing
// is.
INSTANTIATE_TEST_SUITE_P(
    Owned, StartingSkinsCase,
    ::testing::Values(StartingSkins{{{1, 1}, {8, 0}, {9, 0}}, {1, 8, 9, 10, 31}},
                      StartingSkins{{{1, 1}, {8, 0}, {9, 0}, {10, 0}}, {31}},
                      StartingSkins{{{1, 1}, {8, 0}, {9, 0}, {10, 0}, {31, 1}}, {}}));

// flag is the stored setting that marks a reward as earned but not yet paid.
struct Reward {
    const char* flag;
    int gold;
};

class RewardCase : public Lobby, public ::testing::WithParamInterface<Reward> {};

TEST_P(RewardCase, RewardAddsItsGoldOnTheServerOnceAndIsNotAskedForAgain) {
    {
        const Reward& c = GetParam();
        // Set before open(), since the lobby asks for the reward as it loads.
        settings()->setBoolForKey(c.flag, true);
        open({0, 5000, 20}, kAllStartingSkins);
        ASSERT_TRUE(until([&] { return received(MSG_WEALTH_CHANGE) == 1; }));
        EXPECT_EQ(changedGold(lastReceived(MSG_WEALTH_CHANGE)), c.gold);
        // The diamonds part of the change must be 0: the server adds what it is sent.
        EXPECT_EQ(le32(lastReceived(MSG_WEALTH_CHANGE).body, 12), 0);
        // The flag is cleared some time after the request, so it is waited for. The default of
        // true means that a stored false is what ends the wait.
        ASSERT_TRUE(until([&] { return !settings()->getBoolForKey(c.flag, true); }));
        EXPECT_EQ(server.Wealth().gold, 5000 + c.gold);
        EXPECT_EQ(server.Wealth().diamonds, 20);
        // A second lobby against the same settings stands for the player coming back. The count
        // must stay at 1.
        scene->removeAllChildren();
        NetFlyRoomChooseLayer* again = NetFlyRoomChooseLayer::create();
        scene->addChild(again);
        settle();
        EXPECT_EQ(received(MSG_WEALTH_CHANGE), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(CommentAndVideo, RewardCase,
                         ::testing::Values(Reward{"Go_user_has_comment", 500}, Reward{"Go_user_has_watch_video", 100}));

// Stored counts, the server's date relative to the device's, and what the lobby must make of them.
struct TaskDay {
    bool storedToday;   // the last reset was today already
    int dayOffset;      // the server's date against the device's, in days
    int wins, inRow;
    bool tookFirst;     // the reward of task 0 was taken
    int takeable;       // the count afterwards
    bool timeToast;
};

// Needs no login: the test hands resetTasks() the date that a server reply would bring.
class TaskReset : public OnlineScreens, public ::testing::WithParamInterface<TaskDay> {};

TEST_P(TaskReset, CountsTheTakeableTasksAfterTheServersDate) {
    const TaskDay& c = GetParam();
    const time_t now = PUB_GetCurrentTime();
    struct tm today;
    localtime_r(&now, &today);
    // Otherwise the date keys stay unset, which the lobby has to take as a new day.
    if (c.storedToday) {
        // struct tm counts years from 1900 and months from 0, while the settings hold calendar
        // numbers.
        settings()->setIntegerForKey("Go_last_win_year", today.tm_year + 1900);
        settings()->setIntegerForKey("Go_last_win_mon", today.tm_mon + 1);
        settings()->setIntegerForKey("Go_last_win_day", today.tm_mday);
    }
    settings()->setIntegerForKey("Go_today_win_times", c.wins);
    settings()->setIntegerForKey("Go_today_always_win_times", c.inRow);
    settings()->setBoolForKey("Go_has_get_task_0", c.tookFirst);
    scene = engine::Scene::create();
    driver.runScene(scene);
    NetFlyRoomChooseLayer* lobby = NetFlyRoomChooseLayer::create();
    scene->addChild(lobby);
    // Whole days of 86400 seconds, converted to local time like the device's date, so that an
    // offset of 0 gives the same day.
    const time_t serverTime = now + c.dayOffset * 86400;
    struct tm server;
    localtime_r(&serverTime, &server);
    lobby->resetTasks(server.tm_mday, server.tm_mon + 1, server.tm_year + 1900);
    // -1 would show that the count was never written, which differs from a written 0.
    EXPECT_EQ(settings()->getIntegerForKey("Go_can_get_reward_num", -1), c.takeable);
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName(lobby, "Image_redCircle")->isVisible(), c.takeable > 0);
    EXPECT_EQ(toasted("go_time_not_real"), c.timeToast);
    // With a wrong date nothing may be stored, so the key is still unset and reads as the default
    // 1.
    EXPECT_EQ(settings()->getIntegerForKey("Go_last_win_day", 1), c.dayOffset == 0 ? today.tm_mday : 1);
}

// The first and third rows both have five wins, but on a new day they count for nothing, while on
// the same day with no reward taken they leave three tasks to take.
INSTANTIATE_TEST_SUITE_P(
    Days, TaskReset,
    ::testing::Values(TaskDay{false, 0, 5, 3, true, 0, false},   // a new day: wins and taken rewards reset
                      TaskDay{true, 0, 3, 3, true, 2, false},    // tasks 1 and 3 are left to take
                      TaskDay{true, 0, 5, 0, false, 3, false},
                      TaskDay{false, 1, 5, 3, false, 0, true}));  // the device's date is wrong

// The unit is chosen from the unrounded amount: 99999999 is below a hundred million, so it is
// divided by 10000, and 9999.9999 rounds to 10000.00 W instead of changing to 1.00 Y. Below 10000
// the number is shown plain. The last amount does not fit in 32 bits.
TEST(LobbyGold, ReadsInTenThousandsAndHundredMillions) {
    const struct {
        long long gold;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {9999, "9999"},
        {10000, "1.00 W"},
        {123456, "12.35 W"},
        {99999999, "10000.00 W"},
        {100000000, "1.00 Y"},
        {250000000000LL, "2500.00 Y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetFlyRoomChooseLayer::formatGold(c.gold, "W", "Y"), c.shown) << c.gold;
}

// ---- the offline pop-up, the same on the login screen and in the lobby ----

struct OfflineCase {
    // True for the lobby, false for the login screen.
    bool lobby;
    int tag;
    bool home;  // the start scene replaces the screen
};

class OfflinePopup : public OnlineScreens, public ::testing::WithParamInterface<OfflineCase> {};

// Losing the connection first shows the waiting pop-up; after ten seconds without a server it
// gives way to the offline pop-up with its two buttons.
TEST_P(OfflinePopup, RetryWaitsForTheServerAndHomeGoesToTheStartMenu) {
    const OfflineCase& c = GetParam();
    ASSERT_EQ(manager->ConnectToServerInner(), 0);
    scene = engine::Scene::create();
    driver.runScene(scene);
    // Both screens share this base, so the steps below are the same for either.
    CNetMsgManagerBase* screen = nullptr;
    if (c.lobby) {
        NetFlyRoomChooseLayer* lobby = NetFlyRoomChooseLayer::create();
        scene->addChild(lobby, 1);
        screen = lobby;
    } else {
        NetFlyLoginLayer* login = NetFlyLoginLayer::create();
        scene->addChild(login, 1);
        screen = login;
    }
    // Called directly instead of cutting the connection, which makes the start of the ten seconds
    // exact.
    screen->HandleUserOffLine();
    driver.step();
    EXPECT_TRUE(NetFlyPopups::hasWaiting(scene));
    driver.advance(10.1f);
    ASSERT_TRUE(NetFlyPopups::hasOffline(scene));
    EXPECT_FALSE(NetFlyPopups::hasWaiting(scene));
    EXPECT_FALSE(UserInfoManager::GetInstance()->getISConnectServer());
    ASSERT_TRUE(tapWidget(engine::ui::Helper::seekWidgetByTag(scene->getChildByName(NetFlyPopups::kOfflineName), c.tag)));
    // A scene change takes effect at a later frame than the tap that asks for it.
    driver.step(2);
    if (c.home) {
        EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
    } else {
        EXPECT_EQ(driver.runningScene(), scene);
        // Retry starts the wait again on the same scene.
        EXPECT_TRUE(NetFlyPopups::hasWaiting(scene));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OfflinePopup,
                         ::testing::Values(OfflineCase{false, NetFlyPopups::TAG_OFFLINE_RETRY, false},
                                           OfflineCase{false, NetFlyPopups::TAG_OFFLINE_HOME, true},
                                           OfflineCase{true, NetFlyPopups::TAG_OFFLINE_RETRY, false},
                                           OfflineCase{true, NetFlyPopups::TAG_OFFLINE_HOME, true}));

// ---- the agreement page ----

TEST_F(OnlineScreens, AgreementPageLoadsTheAddressAndOnlyBackKeysCloseIt) {
    const struct {
        engine::EventKeyboard::KeyCode key;
        bool closes;
    } cases[] = {
        {engine::EventKeyboard::KeyCode::KEY_TAB, false},
        {engine::EventKeyboard::KeyCode::KEY_ENTER, false},
        {engine::EventKeyboard::KeyCode::KEY_BACK, true},
        {engine::EventKeyboard::KeyCode::KEY_BACKSPACE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // A fresh scene for each key, so the outcome of one key cannot reach the next.
        engine::Scene* below = engine::Scene::create();
        driver.runScene(below);
        XieyiWebViewScene* page = XieyiWebViewScene::createScene();
        ASSERT_NE(page, nullptr);
        // Pushed and not run, so that closing the page returns to the scene below.
        engine::Director::getInstance()->pushScene(page);
        driver.step(2);
        ASSERT_EQ(driver.runningScene(), page);
        auto* layer = dynamic_cast<XieyiWebViewLayer*>(page->getChildByName("XieyiWebViewLayer"));
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->webView(), nullptr);
        EXPECT_EQ(layer->webView()->getJavascriptInterfaceScheme(), "ccjs");
        driver.pressKey(c.key);
        driver.step(2);
        // Checks both directions: a back key must uncover the scene below, and another key must
        // leave the page running.
        EXPECT_EQ(driver.runningScene() == below, c.closes);
    }
}

// ---- the start menu's online button ----

class OnlineButton : public OnlineScreens {
protected:
    // Takes the menu out of a real start scene, because the online button later replaces it among
    // that scene's children.
    void open() {
        CStartScene* start = CStartScene::create();
        ASSERT_NE(start, nullptr);
        scene = start;
        driver.runScene(start);
        for (engine::Node* child : start->getChildren())
            if (auto* m = dynamic_cast<CStartLayer2*>(child)) menu = m;
        ASSERT_NE(menu, nullptr);
    }
    // Calls the handler with the end of a touch and skips the hit test, so a second press works
    // even with a pop-up over the menu.
    void press() {
        menu->TouchEventMainBtn(menu->getChildByTag(CStartLayer2::TAG_ONLINE_CHESS),
                                engine::ui::Widget::TouchEventType::ENDED);
    }
    // Owned by the start scene, and taken out of it when the lobby opens.
    CStartLayer2* menu = nullptr;
};

struct FirstPlay {
    const char* locale;
    const char* verType;
    bool loginScreen;
};

class FirstPlayCase : public OnlineButton, public ::testing::WithParamInterface<FirstPlay> {};

TEST_P(FirstPlayCase, LoginScreenOnlyInChineseWithTheLoginButtonShown) {
    // Both values are set before open(), so that the menu already finds them.
    jvm::setConfig("locale", GetParam().locale);
    jvm::setConfig("verType", GetParam().verType);
    open();
    press();
    if (GetParam().loginScreen) {
        ASSERT_TRUE(until([&] {
            for (engine::Node* child : scene->getChildren())
                if (dynamic_cast<NetFlyLoginLayer*>(child)) return true;
            return false;
        }));
        // The login screen must wait for the player, so time is given for a login that should not
        // come.
        settle();
        EXPECT_EQ(received(MSG_LOGIN), 0);
        return;
    }
    ASSERT_TRUE(until([&] { return received(MSG_LOGIN) == 1; }));
    // The login type is at byte 8 of the body.
    EXPECT_EQ(le32(lastReceived(MSG_LOGIN).body, 8), LOGIN_GUEST);
}

// Chinese alone is not enough: with the login button hidden the press logs in as a guest at once,
// as it does in English.
INSTANTIATE_TEST_SUITE_P(Builds, FirstPlayCase,
                         ::testing::Values(FirstPlay{"zh_CN", "", true}, FirstPlay{"zh_CN", "HIDDEN_LOGIN_BTN", false},
                                           FirstPlay{"en_US", "", false}));

// English skips the login screen, so one press goes from the menu through a guest login to the
// lobby.
TEST_F(OnlineButton, AcceptedGuestLoginPutsTheLobbyInTheMenusPlace) {
    jvm::setConfig("locale", "en_US");
    open();
    press();
    ASSERT_TRUE(until([&] { return scene->getChildByName("net_fly_model_layer") != nullptr; }));
    ASSERT_EQ(received(MSG_LOGIN), 1);
    EXPECT_EQ(le32(lastReceived(MSG_LOGIN).body, 8), LOGIN_GUEST);
    for (engine::Node* child : scene->getChildren()) {
        EXPECT_EQ(dynamic_cast<NetFlyLoginLayer*>(child), nullptr);
        EXPECT_EQ(dynamic_cast<CStartLayer2*>(child), nullptr);  // the lobby took the menu's place
    }
    EXPECT_FALSE(NetFlyPopups::hasWaiting(scene));
}

TEST_F(OnlineButton, NoServerToastsOnceAfterTenSecondsAndANewPressTriesAgain) {
    jvm::setConfig("locale", "en_US");
    // The dispatcher closes each connection at once, so the menu never gets as far as a login.
    server.ScriptDispatcher(PeerAction::CloseNow(), -1);
    open();
    press();
    press();  // twice before the first wait begins: still one connect-wait thread
    driver.step(2);
    ASSERT_TRUE(menu->isConnectThreadRunning());
    EXPECT_TRUE(NetFlyPopups::hasWaiting(scene));
    // The wait runs on a thread that follows the test clock, so this clock is moved, by 10000 ms,
    // and not the driver's frames.
    PUB_AdvanceTestClock(10000);
    // The thread's end is awaited too, since the press below has to find no wait running.
    ASSERT_TRUE(until([&] { return toasted("go_can_not_connect") && !menu->isConnectThreadRunning(); }));
    settle();
    EXPECT_EQ(toasts("go_can_not_connect"), 1);
    EXPECT_FALSE(NetFlyPopups::hasWaiting(scene));
    EXPECT_EQ(received(MSG_LOGIN), 0);

    // A failed try must leave nothing that blocks the button: the new press starts a thread and a
    // waiting pop-up again.
    press();
    driver.step(2);
    EXPECT_TRUE(menu->isConnectThreadRunning());
    EXPECT_TRUE(NetFlyPopups::hasWaiting(scene));
}

}  // namespace
