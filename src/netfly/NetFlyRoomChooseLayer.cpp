/*
 * Builds the online lobby in stages and fills it as server data arrives. init registers the layer
 * as the network receiver, lays out hidden widgets and asks for the user's data; a timer,
 * refreshUIThread, then polls the UserInfoManager store and reveals each part once its data is
 * there. Later changes come in through HandleNetMsg, which redraws from the message or from the
 * store. Taps split into two handlers, one for rooms and going home, the other for sound,
 * settings, shop and pop-ups. Gold changes go out through sendWealthChange, whose queue of reasons
 * is matched to the answers, and persistent settings flags keep a reward pending until the server
 * confirms it.
 */
#include "netfly/NetFlyRoomChooseLayer.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilReward.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "netfly/CSelectServLayer.h"
#include "netfly/DiamondByPoints.h"
#include "netfly/NetFlyGameScene.h"
#include "netfly/NetFlyLoginLayer.h"
#include "netfly/NetFlyPopups.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetFlyShopLayer.h"
#include "netfly/NetMsgManager.h"
#include "netfly/RealNameVerifyLayer.h"
#include "netfly/UserInfoManager.h"
#include "shell/AudioHelper.h"
#include "shell/CStartScene.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/SceneRegistry.h"
#include "shell/ShareRewards.h"

using namespace NetFlyProtocol;

REGISTER_SCENE_FACTORY("NetFlyRoomChooseScene", [] { return NetFlyRoomChooseScene::createScene(); });

namespace {

// The waiting pop-up is put off by this moment because the layer has no parent yet while init
// runs.
const float kFirstWait = 0.01f;
const float kCheckInterval = 0.01f;
// Seconds during which further room taps are ignored after one entry request has gone out.
const float kEntryGuard = 5.f;
const float kOfflineWait = 10.f;
const int kCommentCheck = 600;
const int kRoomCount = 4;
// Bought together at the first goods check if even one is missing. HandleNetMsg puts on only skin
// 1 and the dice skin when their purchases succeed; 8, 9 and 10 are just owned.
const int kStartPlaneSkins[] = {1, 8, 9, 10};
const int kStartDiceSkin = 31;
// Kept below the z-orders touchButton gives the other pop-ups on the same parent: shop 5, points
// exchange 9, server choice and real-name form 10. All of those therefore draw over the settings.
const int kSettingZ = 2;
const int kBuyKindStart = 1;
const float kPointsButtonWait = 3.f;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
UserInfoManager* store() { return UserInfoManager::GetInstance(); }

// Hidden by initUI so that no placeholder values show before the server's data. Each name is made
// visible again by the step that has its data, so a widget added here also needs a step that
// reveals it.
const char* const kHidden[] = {"Image_head", "Image_head_frame", "Label_name", "Image_gold", "Label_goldNum",
                               "Image_diamond", "Label_diamondNum", "Button_add_gold", "Button_shopping",
                               "Button_room_easy", "Button_room_medium", "Button_room_hard", "Button_room_friend",
                               "Image_redCircle"};
// The index ties three things together: button i belongs to room id FIRST_ROOM_ID + i and to the
// widgets in kRoomParts numbered i. Reordering this list would put one room's figures beside
// another's button.
const char* const kRoomButtons[kRoomCount] = {"Button_room_easy", "Button_room_medium", "Button_room_hard",
                                              "Button_room_friend"};
const char* const kRoomParts[] = {"Image_room_name_%d", "Image_text_people_%d", "Label_people_%d",
                                  "Image_text_point_%d", "Label_point_%d"};

// The result is cut to 31 characters. The longest uses just fit: "figure_qq_header_%d.jpg" with a
// ten-digit id is exactly 31, so a longer pattern needs a larger buffer.
std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A null widget or one that is not a Text fails the cast and is skipped, so callers can pass the
// result of a lookup straight in.
void setText(engine::ui::Widget* widget, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(widget)) label->setString(text);
}

void playButtonSound() {
    if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1) AudioPlaySound("btnPress.mp3");
}

// Null means the shop is not open. HandleNetMsg relies on that to decide whether an answer should
// also update the shop, so the name must match the one the shop layer carries.
NetFlyShopLayer* openShop(engine::Node* parent) {
    return parent ? dynamic_cast<NetFlyShopLayer*>(parent->getChildByName("Net_fly_shop_layer")) : nullptr;
}

// The head frame in use; frame 0 is none, so nothing is drawn.
void drawHeadFrame(engine::ui::Widget* widget) {
    auto* frame = dynamic_cast<engine::ui::ImageView*>(widget);
    if (!frame) return;
    const int goods = store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_HEAD_FRAME);
    frame->setVisible(goods != 0);
    if (goods != 0) frame->loadTexture(formatted("common/headFrame/%d.png", goods));
}

// Numbers 5 to 9 pick girl pictures 0 to 4, and 0 to 4 pick the boy picture of the same number.
// Anything else falls back to boy 0: 7 gives head_girl_2, 3 gives head_boy_3 and 12 gives
// head_boy_0.
std::string defaultHead(int number) {
    if (number >= 5 && number <= 9) return formatted("NetFlyUserHead/head_girl_%d.png", number - 5);
    return formatted("NetFlyUserHead/head_boy_%d.png", number >= 0 && number <= 4 ? number : 0);
}

}  // namespace

// Up to 9999 the gold is printed whole; from 10000 it is counted in wan and from 100000000 in yi,
// both with two decimals. So 9999 stays "9999", 12345 becomes "1.23" plus the wan text, and
// 250000000 becomes "2.50" plus the yi text.
std::string NetFlyRoomChooseLayer::formatGold(long long gold, const std::string& wan, const std::string& yi) {
    char text[64];
    if (gold > 99999999LL)
        std::snprintf(text, sizeof text, "%.2f %s", static_cast<double>(static_cast<float>(gold) / 100000000.f), yi.c_str());
    else if (gold > 9999LL)
        std::snprintf(text, sizeof text, "%.2f %s", static_cast<double>(static_cast<float>(gold) / 10000.f), wan.c_str());
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(gold));
    return text;
}

// The -1 for other tags is lower than any balance that is not negative, so comparing gold with it
// lets the player through. The tag range check in touchButtonEnterGame has to come first to keep
// those buttons out.
int NetFlyRoomChooseLayer::roomMinimum(int tag) {
    switch (tag) {
        case 11: return 1000;
        case 12: return 500;
        case 13: return 1000;
        default: return -1;
    }
}

NetFlyRoomChooseLayer* NetFlyRoomChooseLayer::create() { return engine::createInstance<NetFlyRoomChooseLayer>(); }

NetFlyRoomChooseLayer::NetFlyRoomChooseLayer() = default;

// Takes this layer off the message manager as it dies, so that the manager does not go on holding
// it as a receiver.
NetFlyRoomChooseLayer::~NetFlyRoomChooseLayer() { NetMsgManager::ForgetReceiver(this); }

bool NetFlyRoomChooseLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    // Must come before initUI, which sends the user info request: the answers are delivered to
    // whichever object is registered.
    NetMsgManager::GetInstance()->SetMsgProcessObj(this);
    initUI();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further, so nodes drawn
    // beneath the lobby do not react.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Gives null both when the layout failed to load and when the name is not in it, which is why
// callers test the result before using it.
engine::ui::Widget* NetFlyRoomChooseLayer::widget(const char* name) const {
    return m_root ? engine::ui::Helper::seekWidgetByName(m_root, name) : nullptr;
}

// The flag chooses the handler, and it matters because tags are reused. Tag 11 is a room in the
// lobby but the sound button in the settings, and tag 15 goes home in the lobby but switches
// account in the settings. The handler also keeps a bare pointer to this layer, so a hooked button
// must not outlive it, even one placed under the parent.
void NetFlyRoomChooseLayer::hook(engine::ui::Widget* button, bool enterGame) {
    if (!button) return;
    button->addTouchEventListener([this, enterGame](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (enterGame)
            touchButtonEnterGame(sender, type);
        else
            touchButton(sender, type);
    });
}

void NetFlyRoomChooseLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = engine::Sprite::create("StartScene/Bg.png");
    bg->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(bg, 0);
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlyRoomChooseLayer_1.json");
    if (m_root) {
        m_root->setName("model_choose_widget");
        addChild(m_root, 2);
        for (const char* name : kHidden)
            if (engine::ui::Widget* w = widget(name)) w->setVisible(false);
        for (int i = 0; i < kRoomCount; ++i)
            for (const char* part : kRoomParts)
                if (engine::ui::Widget* w = widget(formatted(part, i).c_str())) w->setVisible(false);
        // Sound and back need nothing from the server, so they work at once. The settings, room
        // and shop buttons are hooked by refreshUIThread only when their data is in.
        hook(engine::ui::Helper::seekWidgetByTag(m_root, TAG_SOUND), false);
        hook(engine::ui::Helper::seekWidgetByTag(m_root, TAG_BACK_OR_SWITCH), true);
        drawSoundButtons();
        scheduleOnce([this](float) { ShowSohquanDuihuan(); }, kPointsButtonWait, "points_button");
    }
    // By the time this runs the layer has been added to its scene, so the pop-up goes on the
    // parent. refreshUIThread looks for it on that same node when it removes it.
    scheduleOnce([this](float) { NetFlyPopups::showWaiting(getParent() ? getParent() : this); }, kFirstWait,
                 "first_wait");
    NetMsgManager::GetInstance()->requestUserInfo();
    schedule(schedule_selector(NetFlyRoomChooseLayer::refreshUIThread), kCheckInterval);
}

void NetFlyRoomChooseLayer::onEnter() {
    engine::LayerColor::onEnter();
    // The reward flags live in the user settings and so survive a restart. They are only read
    // here; HandleNetMsg clears each one when the server confirms the change, so a reward that was
    // refused or never answered is sent again the next time the lobby is entered.
    quenzil::common::checkComment(commentReward, kCommentCheck);
    if (settings()->getBoolForKey("Go_user_has_comment", false))
        sendWealthChange(COMMENT_GOLD, kBuyKindStart, REWARD_COMMENT);
    if (settings()->getBoolForKey("Go_user_has_watch_video", false))
        sendWealthChange(VIDEO_GOLD, kBuyKindStart, REWARD_VIDEO);
}

void NetFlyRoomChooseLayer::sendWealthChange(int gold, int kind, RewardKind reason) {
    // The server adds the fields to what it holds: they carry the change, never a total.
    const Bytes body = EncodeWealthChange(store()->getUserID(), gold, 0, kind);
    // The reason is queued only when the send returns 0. A failed send gets no answer, and an
    // entry for it would shift the later answers onto the wrong reasons, clearing the wrong reward
    // flag.
    if (NetMsgManager::GetInstance()->SendDataToServer(MSG_WEALTH_CHANGE, reinterpret_cast<const char*>(body.data()),
                                                       static_cast<int>(body.size())) == 0)
        m_wealthChanges.push_back(reason);
}

// A scheduled callback, not a thread. Each of the four blocks runs until its own flag is set, so
// the data may arrive in different orders, though the head waits for the wealth block. When all
// four flags are set the timer removes itself.
void NetFlyRoomChooseLayer::refreshUIThread(float) {
    UserInfoManager* s = store();
    if (!m_wealthShown && s->isGetUserGameInfo()) {
        hook(engine::ui::Helper::seekWidgetByTag(m_root, TAG_SETTING), false);
        for (const char* name : {"Label_name", "Image_gold", "Label_goldNum", "Image_diamond", "Label_diamondNum"})
            if (engine::ui::Widget* w = widget(name)) w->setVisible(true);
        initUserMsg(s->getUserGameInfo());
        m_wealthShown = true;
    }
    // A QQ login keeps drawing the default head on each tick until its picture is on disk or
    // reported as loaded, then draws that and stops. Other logins have no picture to wait for, so
    // one pass is enough.
    if (m_wealthShown && !m_headShown) {
        const bool qq = s->getLoginType() == NetMsgManager::LOGIN_REQUEST_QQ;
        const std::string file =
            engine::FileUtils::getInstance()->getWritablePath() + formatted("figure_qq_header_%d.jpg", s->getUserID());
        const bool ready = qq && (engine::FileUtils::getInstance()->isFileExist(file) || s->findPlayerHeadIsLoad(s->getUserID()));
        drawHead(ready);
        m_headShown = !qq || ready;
    }
    if (!m_roomsShown && s->isGetRoomInfo()) {
        for (int i = 0; i < kRoomCount; ++i) hook(widget(kRoomButtons[i]), true);
        // Runs after the store reports its rooms, since refreshRoomUI reads them from there. The
        // waiting pop-up from initUI goes away here too: the lobby counts as usable once the rooms
        // are shown.
        refreshRoomUI();
        NetFlyPopups::removeWaiting(getParent() ? getParent() : this);
        m_roomsShown = true;
        engine::log("NetFlyRoomChooseLayer: the rooms are shown");
    }
    if (!m_goodsShown && s->isGetAllGoodInfo()) {
        drawHeadFrame(widget("Image_head_frame"));
        hook(engine::ui::Helper::seekWidgetByTag(m_root, TAG_SHOP_PLANES), false);
        hook(engine::ui::Helper::seekWidgetByTag(m_root, TAG_SHOP_GOLD), false);
        bool allPlanes = true;
        for (int goods : kStartPlaneSkins) allPlanes = allPlanes && s->isOwnGood(goods);
        auto buy = [s](int goods) {
            const Bytes body = EncodeBuyGoods(s->getUserID(), goods, kBuyKindStart);
            NetMsgManager::GetInstance()->SendDataToServer(MSG_BUY_GOODS, reinterpret_cast<const char*>(body.data()),
                                                           static_cast<int>(body.size()));
        };
        // A single missing plane skin sends the request for all four. The dice skin is checked on
        // its own, so owning it does not depend on the planes.
        if (!allPlanes)
            for (int goods : kStartPlaneSkins) buy(goods);
        if (!s->isOwnGood(kStartDiceSkin)) buy(kStartDiceSkin);
        if (engine::ui::Widget* shop = widget("Button_shopping")) shop->setVisible(true);
        m_goodsShown = true;
    }
    // Kept outside the blocks above because either wealth or goods may be the last to arrive, and
    // the add-gold button needs both.
    if (m_wealthShown && m_goodsShown)
        if (engine::ui::Widget* add = widget("Button_add_gold")) add->setVisible(true);
    if (m_wealthShown && m_headShown && m_roomsShown && m_goodsShown)
        unschedule(schedule_selector(NetFlyRoomChooseLayer::refreshUIThread));
}

void NetFlyRoomChooseLayer::ShowSohquanDuihuan() {
    // The switch is read when the delayed timer fires rather than while the layout is built, so a
    // value that changes during those three seconds still counts.
    if (PUB_VykGetJfConfig() == 1) addPointsExchangeButton();
}

void NetFlyRoomChooseLayer::addPointsExchangeButton() {
    // A button already carrying the tag ends the call, so repeated calls leave just one.
    if (!m_root || engine::ui::Helper::seekWidgetByTag(m_root, TAG_POINTS)) return;
    engine::ui::Button* points = engine::ui::Button::create("SohquanDuihuan.png");
    if (!points) return;
    // touchButton picks its action by tag, and the check above finds an existing button by it, so
    // the tag serves both.
    points->setTag(TAG_POINTS);
    points->setName("Button_points_exchange");
    points->setPosition(engine::Vec2(245, 109));
    hook(points, false);
    m_root->addChild(points, 3);
}

std::string NetFlyRoomChooseLayer::defaultHeadPicture() {
    // The spelling of this key is part of the saved data. A corrected key would not find the
    // stored number and would fall back to 0.
    return defaultHead(settings()->getIntegerForKey("net_fly_deafult_user_head", 0));
}

void NetFlyRoomChooseLayer::drawHead(bool qqHeadReady) {
    auto* head = dynamic_cast<engine::ui::ImageView*>(widget("Image_head"));
    if (!head) return;
    UserInfoManager* s = store();
    if (qqHeadReady) {
        head->loadTexture(engine::FileUtils::getInstance()->getWritablePath() +
                          formatted("figure_qq_header_%d.jpg", s->getUserID()));
    } else {
        head->loadTexture(defaultHeadPicture());
        head->setScale(1.3f);
    }
    head->setVisible(true);
}

void NetFlyRoomChooseLayer::initUserMsg(const user_gamesinfo* wealth) {
    // Lets callers pass the store's pointer without testing it first; with no wealth the labels
    // keep what they show.
    if (!wealth) return;
    setText(widget("Label_name"), store()->getUserLogonResult()->nickname);
    setText(widget("Label_goldNum"),
            formatGold(wealth->gold, NetFlyPopups::text("go_gold_num_wan"), NetFlyPopups::text("go_gold_num_yi")));
    setText(widget("Label_diamondNum"), formatted("%d", static_cast<int>(wealth->diamonds)));
    // An open shop shows its own money figures, so it is refreshed from the same record to keep
    // both in step.
    if (NetFlyShopLayer* shop = openShop(getParent() ? getParent() : this)) shop->refreshUserMoney(wealth);
}

void NetFlyRoomChooseLayer::refreshRoomUI() {
    for (int i = 0; i < kRoomCount; ++i) {
        // Rooms 110 to 113 map to indexes 0 to 3. A room the store does not know is skipped and
        // its widgets stay as they were, which is hidden if it has never been listed.
        const room_info* room = store()->findRoomByID(FIRST_ROOM_ID + i);
        if (!room) continue;
        if (engine::ui::Widget* button = widget(kRoomButtons[i])) button->setVisible(true);
        for (const char* part : kRoomParts)
            if (engine::ui::Widget* w = widget(formatted(part, i).c_str())) w->setVisible(true);
        setText(widget(formatted("Label_people_%d", i).c_str()), formatted("%d", room->players));
        setText(widget(formatted("Label_point_%d", i).c_str()), formatted("%d", room->points));
    }
}

void NetFlyRoomChooseLayer::touchButtonEnterGame(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Only the release inside the button counts; the began, moved and cancelled events also arrive
    // here.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    playButtonSound();
    const int tag = button->getTag();
    if (tag == TAG_BACK_OR_SWITCH) {
        goHome();
        return;
    }
    // Only tags 11 to 13 go on to enter a room. While a request is pending, further taps are
    // dropped, so one entry does not turn into several requests.
    if (tag < FIRST_ROOM_TAG || tag > FIRST_ROOM_TAG + 2 || m_enteringRoom) return;
    // Too little gold sends a request for 2000 more and stops. With 999 gold, tag 11 needs 1000,
    // so the relief is asked for. Nothing retries the entry, so the player has to tap the room
    // again afterwards.
    if (store()->getUserGold() < roomMinimum(tag)) {
        m_reliefAsked = true;
        sendWealthChange(RELIEF_GOLD, 0, REWARD_OTHER);
        return;
    }
    // Turns the button's tag into a room id: tag 12 gives 110 + 12 - 11 = 111.
    const int roomId = FIRST_ROOM_ID + tag - FIRST_ROOM_TAG;
    if (!store()->findRoomByID(roomId)) return;
    NetFlyPopups::showWaiting(getParent() ? getParent() : this);
    m_enteringRoom = true;
    engine::log("NetFlyRoomChooseLayer: entering room %d", roomId);
    const Bytes body = EncodeEnterRoom(roomId, store()->getUserID());
    NetMsgManager::GetInstance()->SendData(MSG_ENTER_ROOM, reinterpret_cast<const char*>(body.data()),
                                           static_cast<int>(body.size()));
    // If the server does not let the player in, this lifts the guard so a room can be tried again.
    // On success the whole lobby scene is replaced when MSG_ROOM_ENTERED arrives.
    scheduleOnce([this](float) { m_enteringRoom = false; }, kEntryGuard, "entry_guard");
}

void NetFlyRoomChooseLayer::drawSoundButtons() {
    const bool on = ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1;
    for (engine::Node* root : {static_cast<engine::Node*>(m_root), getParent() ? getParent()->getChildByName("net_fly_setting_layer") : nullptr}) {
        if (!root) continue;
        // Tag 11 is coloured only inside the settings pop-up. In the lobby's own layout that tag
        // is FIRST_ROOM_TAG, and muting the sound would otherwise grey out a room button.
        for (int tag : {TAG_SOUND_SETTING, TAG_SOUND})
            if (engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(root, tag))
                if (root != m_root || tag == TAG_SOUND) button->setColor(on ? engine::Color3B(255, 255, 255) : engine::Color3B(128, 128, 128));
    }
}

void NetFlyRoomChooseLayer::goHome() {
    // Done before the scene changes, so that messages arriving during the switch are no longer
    // handed to the lobby.
    NetMsgManager::GetInstance()->SetMsgProcessObj(nullptr);
    if (CStartScene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
}

void NetFlyRoomChooseLayer::offlineButton(int tag) {
    engine::Node* parent = getParent() ? getParent() : this;
    if (tag == NetFlyPopups::TAG_OFFLINE_RETRY) {
        NetFlyPopups::showWaiting(parent);
        NetMsgManager::GetInstance()->ConnectToServer();
        // Ends the waiting pop-up if no login succeeds within ten seconds. MSG_LOGIN_OK cancels
        // this timer and removes the pop-ups itself.
        scheduleOnce([parent](float) { NetFlyPopups::removeWaiting(parent); }, kOfflineWait, "retry_wait");
    } else if (tag == NetFlyPopups::TAG_OFFLINE_HOME && NetFlyPopups::hasOffline(parent)) {
        goHome();
    }
}

void NetFlyRoomChooseLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    playButtonSound();
    engine::Node* parent = getParent() ? getParent() : this;
    switch (button->getTag()) {
        case TAG_SOUND_SETTING:
        case TAG_SOUND: {
            ns_common::MyUserHelper* user = ns_common::MyUserHelper::getInstance();
            // The stored switch changes first, because drawSoundButtons reads it back to choose
            // between white for on and grey for off.
            user->SetSoundSwitch(user->GetSoundSwitch() == 1 ? 0 : 1);
            drawSoundButtons();
            break;
        }
        case TAG_SHARE: shareApp(-1); break;
        case TAG_CLOSE_SETTING: parent->removeChildByName("net_fly_setting_layer", true); break;
        case TAG_BACK_OR_SWITCH:
            if (CStartScene* home = CStartScene::create()) {
                // Switching account goes to the start scene with the login layer already open on
                // top, unlike goHome, which shows the start scene alone.
                if (NetFlyLoginLayer* login = NetFlyLoginLayer::create()) home->addChild(login, 1);
                engine::Director::getInstance()->replaceScene(home);
            }
            break;
        case TAG_SETTING: showSettingLayer(); break;
        case TAG_SERVER: {
            SelectServParam param;
            param.network = 1;
            param.choice = settings()->getIntegerForKey("NetFly_Tag_SelServ", 1);
            if (CSelectServLayer* choice = CSelectServLayer::create(param, [this](int c) { reloginBySelectSever(c); })) {
                choice->setName("fly_select_server_layer");
                parent->addChild(choice, 10);
            }
            break;
        }
        case TAG_SHOP_GOLD:
        case TAG_SHOP_PLANES:
            if (NetFlyShopLayer* shop = NetFlyShopLayer::createLayer(button->getTag() == TAG_SHOP_GOLD ? 0 : 2))
                parent->addChild(shop, 5);
            break;
        case TAG_REAL_NAME:
            if (RealNameVerifyLayer* form = RealNameVerifyLayer::createLayer(store()->getUserLogonResult()->realNameState, true)) {
                form->setName("Go_real_name_layer");
                parent->addChild(form, 10);
            }
            break;
        case TAG_POINTS:
            if (ns_soh_ads::DiamondByPoints* points = ns_soh_ads::DiamondByPoints::create()) parent->addChild(points, 9);
            break;
        default:
            break;
    }
}

// Builds the pop-up under the parent rather than under this layer, and finds it again by name.
// That name stops a second copy opening, lets the close button remove it and lets drawSoundButtons
// reach its sound button.
void NetFlyRoomChooseLayer::showSettingLayer() {
    engine::Node* parent = getParent() ? getParent() : this;
    if (parent->getChildByName("net_fly_setting_layer")) return;
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlySettingLayer_1.json");
    // Tested before the dark layer is made, so a layout that fails to load leaves no empty cover
    // over the lobby.
    if (!root) return;
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160));
    layer->setName("net_fly_setting_layer");
    root->setName("setting_layer_widget");
    layer->addChild(root);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    auto byTag = [root](int tag) { return engine::ui::Helper::seekWidgetByTag(root, tag); };
    // Covers sound at 11, share at 13, close at 14 and the account button at 15. Tag 12 is hooked
    // as well, but it is hidden just below and has no case in touchButton.
    for (int tag = 11; tag <= 15; ++tag) hook(byTag(tag), false);
    if (engine::ui::Widget* b = byTag(12)) b->setVisible(false);
    if (engine::ui::Widget* b = byTag(TAG_SHARE)) b->setVisible(PUB_IsShowShare());
    const bool chinese = getCurrentLanguageEx() == LANGUAGE_EX_CHINESE;
    engine::ui::Widget* account = byTag(TAG_BACK_OR_SWITCH);
    if (account) account->setVisible(PUB_ShowLoginBtn() && chinese);
    engine::ui::Widget* server = byTag(TAG_SERVER);
    if (server) {
        // The account and server buttons make room for each other. Where the server choice is off,
        // the account button moves to x 360; outside Chinese the account button is hidden and the
        // server button moves there instead. Both keep their height.
        if (PUB_getAppLocal() == 1) {
            hook(server, false);
        } else {
            server->setVisible(false);
            if (account) account->setPosition(engine::Vec2(360, account->getPosition().y));
        }
        if (!chinese) server->setPosition(engine::Vec2(360, server->getPosition().y));
    }
    if (!chinese)
        if (engine::ui::Widget* qq = engine::ui::Helper::seekWidgetByName(root, "Label_serverQQ")) qq->setVisible(false);
    if (engine::ui::Widget* realName = byTag(TAG_REAL_NAME))
        realName->setVisible(PUB_IsShowRealNameRegistration() && !settings()->getBoolForKey("plane_is_has_real_name", false));
    const user_back* me = store()->getUserLogonResult();
    setText(engine::ui::Helper::seekWidgetByName(root, "Label_user_nickName"), me->nickname);
    setText(engine::ui::Helper::seekWidgetByName(root, "Label_user_ID"), formatted("ID: %d", me->userId));
    std::string qqText = "客服QQ: ";
    // The number sits in a fixed-size array, so the read is bounded by the array's size in case no
    // terminating zero is present.
    qqText += std::string(me->serviceQQ, strnlen(me->serviceQQ, sizeof me->serviceQQ));
    setText(engine::ui::Helper::seekWidgetByName(root, "Label_serverQQ"), qqText);
    if (auto* head = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(root, "Image_userHead"))) {
        const std::string qqHead =
            engine::FileUtils::getInstance()->getWritablePath() + formatted("figure_qq_header_%d.jpg", me->userId);
        // The same test the lobby head uses: a QQ login whose picture is on disk or reported as
        // loaded. Otherwise the default head is shown, with no later retry while the pop-up is
        // open.
        const bool qq = store()->getLoginType() == NetMsgManager::LOGIN_REQUEST_QQ &&
                        (engine::FileUtils::getInstance()->isFileExist(qqHead) || store()->findPlayerHeadIsLoad(me->userId));
        head->loadTexture(qq ? qqHead : defaultHeadPicture());
    }
    drawHeadFrame(engine::ui::Helper::seekWidgetByName(root, "Image_headFrame"));
    parent->addChild(layer, kSettingZ);
    // Has to follow addChild, because drawSoundButtons looks the pop-up up by name under the
    // parent and would not find it earlier.
    drawSoundButtons();
}

void NetFlyRoomChooseLayer::reloginBySelectSever(int) {
    engine::Node* parent = getParent() ? getParent() : this;
    NetFlyPopups::showWaiting(parent);
    // Cleared before connecting, so that the check below waits for the new connection and does not
    // take the old one's state for success.
    store()->setISConnectServer(false);
    NetMsgManager::GetInstance()->ConnectToServer();
    schedule(
        [this, parent](float) {
            if (!store()->getISConnectServer()) return;
            // The layer registers itself again once connected, so that messages from the newly
            // chosen server reach HandleNetMsg.
            NetMsgManager::GetInstance()->SetMsgProcessObj(this);
            NetFlyPopups::removeWaiting(parent);
            parent->removeChildByName("fly_select_server_layer", true);
            unschedule("relogin_check");
        },
        kCheckInterval, "relogin_check");
}

void NetFlyRoomChooseLayer::resetTasks(int day, int month, int year) {
    const time_t now = PUB_GetCurrentTime();
    struct tm local;
    localtime_r(&now, &local);
    // The device clock must show the server's date before a new day is accepted. tm_mon counts
    // from 0 and tm_year from 1900, hence the additions: tm_mon 2 matches month 3.
    const bool deviceAgrees = local.tm_mday == day && local.tm_mon + 1 == month && local.tm_year + 1900 == year;
    auto resetWins = [] {
        settings()->setIntegerForKey("Go_today_win_times", 0);
        settings()->setIntegerForKey("Go_today_always_win_times", 0);
    };
    // The defaults of 1000, 1 and 1 match no real server date, so the first run counts as a new
    // day.
    const bool newDay = settings()->getIntegerForKey("Go_last_win_year", 1000) != year ||
                        settings()->getIntegerForKey("Go_last_win_mon", 1) != month ||
                        settings()->getIntegerForKey("Go_last_win_day", 1) != day;
    if (deviceAgrees && newDay) {
        resetWins();
        for (int task = 0; task < 4; ++task) {
            settings()->setBoolForKey(formatted("Go_has_get_task_%d", task).c_str(), false);
            settings()->setBoolForKey(formatted("Go_can_get_task_%d", task).c_str(), false);
        }
        settings()->setIntegerForKey("Go_last_win_year", year);
        settings()->setIntegerForKey("Go_last_win_mon", month);
        settings()->setIntegerForKey("Go_last_win_day", day);
    } else if (!deviceAgrees) {
        NetFlyPopups::toast("go_time_not_real");
        resetWins();
    }
    const int wins = settings()->getIntegerForKey("Go_today_win_times", 0);
    const int inRow = settings()->getIntegerForKey("Go_today_always_win_times", 0);
    // The tasks ask for one, three and five wins in the day and for three in a row. With 3 wins,
    // all in a row, tasks 0, 1 and 3 can be taken; if task 0 was already taken, the count below is
    // 2.
    const bool takeable[4] = {wins >= 1, wins >= 3, wins >= 5, inRow >= 3};
    if (takeable[3]) settings()->setBoolForKey("Go_can_get_task_3", true);
    int count = 0;
    for (int task = 0; task < 4; ++task)
        count += takeable[task] && !settings()->getBoolForKey(formatted("Go_has_get_task_%d", task).c_str(), false);
    settings()->setIntegerForKey("Go_can_get_reward_num", count);
    if (engine::ui::Widget* circle = widget("Image_redCircle")) {
        circle->setVisible(count > 0);
        setText(engine::ui::Helper::seekWidgetByName(circle, "Label_canGetRewardNum"), formatted("%d", count));
    }
}

void NetFlyRoomChooseLayer::GoCoinVideoCallback(int result) {
    if (result != 0) return;
    ns_common::MyUserHelper::getInstance()->changeUserGold(VIDEO_GOLD);
    // Saved before the send, so a reward whose request fails or goes unanswered is asked for again
    // by onEnter.
    settings()->setBoolForKey("Go_user_has_watch_video", true);
    sendWealthChange(VIDEO_GOLD, kBuyKindStart, REWARD_VIDEO);
}

// Redraws come from two sources. MSG_WEALTH is decoded from its body, while rooms, owned goods and
// pushed wealth are read from the store, which must already hold the new data when this is called.
// Results that fail to decode are ignored.
int NetFlyRoomChooseLayer::HandleNetMsg(unsigned short id, char* data, int length) {
    engine::Node* parent = getParent() ? getParent() : this;
    const uint8_t* body = reinterpret_cast<const uint8_t*>(data);
    switch (id) {
        case MSG_WEALTH: {
            user_gamesinfo wealth;
            if (DecodeWealth(body, length, &wealth)) initUserMsg(&wealth);
            break;
        }
        case MSG_ROOMS: refreshRoomUI(); break;
        case MSG_OWN_GOODS:
            if (NetFlyShopLayer* shop = openShop(parent)) shop->refreshOwnGoods();
            break;
        case MSG_ROOM_ENTERED:
            NetFlyPopups::removeWaiting(parent);
            // Replacing the scene ends the lobby, so nothing after this should depend on the layer
            // staying on screen.
            if (NetFlyGameScene* match = NetFlyGameScene::create()) engine::Director::getInstance()->replaceScene(match);
            break;
        case MSG_BUY_RESULT: {
            if (NetFlyShopLayer* shop = openShop(parent)) shop->removeProcess();
            GoodsResult result;
            if (!DecodeGoodsResult(body, length, &result)) break;
            if (result.result != 0) {
                NetFlyPopups::toast("go_buy_deaft");
            } else if (result.goodsId == 1 || result.goodsId == kStartDiceSkin) {
                const Bytes use = EncodeUseGoods(store()->getUserID(), result.goodsId);
                NetMsgManager::GetInstance()->SendDataToServer(MSG_USE_GOODS, reinterpret_cast<const char*>(use.data()),
                                                               static_cast<int>(use.size()));
            } else if (result.goodsId < 8 || result.goodsId > 10) {
                quenzil::common::onEvent("wuq_buy_item", formatted("%d", result.goodsId).c_str());
            }
            break;
        }
        case MSG_USE_RESULT: {
            GoodsResult result;
            if (!DecodeGoodsResult(body, length, &result)) break;
            if (result.result != 0) {
                NetFlyPopups::toast("go_buy_deaft");
                break;
            }
            // Goods ids run in blocks of GOODS_PER_TYPE, so whole-number division gives the type.
            // The store is updated first because drawHeadFrame reads the frame in use from it.
            store()->setCurUsingGoods(result.goodsId / UserInfoManager::GOODS_PER_TYPE, result.goodsId);
            if (result.goodsId >= 60 && result.goodsId <= 89) drawHeadFrame(widget("Image_head_frame"));
            break;
        }
        case MSG_LOGIN_OK:
            // Login can succeed while either ten-second timer is still running. Without cancelling
            // them, the offline pop-up could appear over a lobby that is connected again.
            unschedule("retry_wait");
            unschedule("offline_wait");
            NetFlyPopups::removeWaiting(parent);
            NetFlyPopups::removeOffline(parent);
            break;
        case MSG_WEALTH_CHANGE_DONE:
        case MSG_WEALTH_CHANGE_REFUSED: {
            RewardKind reason = REWARD_OTHER;
            // An answer takes the oldest reason off the queue whether the change was done or
            // refused, which keeps the later answers matched. An answer with nothing queued counts
            // as REWARD_OTHER and touches no reward flag.
            if (!m_wealthChanges.empty()) {
                reason = m_wealthChanges.front();
                m_wealthChanges.pop_front();
            }
            NetFlyShopLayer* shop = openShop(parent);
            if (id == MSG_WEALTH_CHANGE_DONE) {
                // The reward is on the server now: the next lobby must not ask for it again.
                if (reason == REWARD_COMMENT) settings()->setBoolForKey("Go_user_has_comment", false);
                if (reason == REWARD_VIDEO) settings()->setBoolForKey("Go_user_has_watch_video", false);
                if (shop) {
                    shop->removeProcess();
                    NetFlyPopups::toast("go_change_success");
                    initUserMsg(store()->getUserGameInfo());
                } else if (m_reliefAsked) {
                    NetFlyPopups::toast("server_send_gold");
                }
            } else if (shop) {
                shop->removeProcess();
                NetFlyPopups::toast(shop->getMode() == 0 ? "go_buy_deaft" : "go_diamond_not_emouth");
            }
            break;
        }
        case MSG_WEALTH_PUSH: initUserMsg(store()->getUserGameInfo()); break;
        case MSG_SERVER_DATE: {
            ServerDate date;
            if (DecodeServerDate(body, length, &date)) resetTasks(date.day, date.month, date.year);
            break;
        }
        default: break;
    }
    return 0;
}

// Gives the connection ten seconds to come back before offering retry or home. A MSG_LOGIN_OK in
// that time cancels the timer, so a short drop shows only the waiting pop-up.
void NetFlyRoomChooseLayer::HandleUserOffLine() {
    engine::Node* parent = getParent() ? getParent() : this;
    NetFlyPopups::showWaiting(parent);
    scheduleOnce(
        [this, parent](float) {
            NetFlyPopups::removeWaiting(parent);
            store()->setISConnectServer(false);
            NetFlyPopups::showOffline(parent, [this](int tag) { offlineButton(tag); });
        },
        kOfflineWait, "offline_wait");
}

NetFlyRoomChooseScene* NetFlyRoomChooseScene::createScene() { return engine::createInstance<NetFlyRoomChooseScene>(); }

// Fails if the lobby layer cannot be built, so a scene without its content is not passed off as
// ready.
bool NetFlyRoomChooseScene::init() {
    if (!CBaseScene::init()) return false;
    NetFlyRoomChooseLayer* layer = NetFlyRoomChooseLayer::create();
    if (!layer) return false;
    layer->setName("net_fly_choose_room_layer");
    addChild(layer);
    listenForKeyReleases();
    return true;
}

// Empty on purpose of overriding: the base scene's handling does not run for the lobby when the
// app goes to the background or returns.
void NetFlyRoomChooseScene::EnterBackGround() {}

void NetFlyRoomChooseScene::EnterForeGround() {}

void NetFlyRoomChooseScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_ESCAPE || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        quenzil::common::showExitGame();
}
