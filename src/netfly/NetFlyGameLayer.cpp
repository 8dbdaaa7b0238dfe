/*
 * Draws an online match that NetFlyMatch runs, and passes messages and taps to it. Server data
 * enters through HandleNetMsg(), goes to the match, and comes back as calls such as seated(),
 * turnShown(), rollStarted() and moveStarted(). The match waits for two answers: rollEnded() after
 * the die's animation and moveEnded() after the last step. Planes, effects and pop-ups are found
 * by name when needed, so those names are part of how the methods work together. Colours are
 * turned into screen seats with ScreenSeat() before a widget is addressed.
 */
#include "netfly/NetFlyGameLayer.h"

#include <algorithm>
#include <cstdio>

#include "common/PUB_Time.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ProgressTimer.h"
#include "engine/ActionProgressTimer.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyBoardGeometry.h"
#include "netfly/NetFlyEndLayer.h"
#include "netfly/NetFlyMatchMsgs.h"
#include "netfly/HttpPicLoader.h"
#include "engine/FileUtils.h"
#include "netfly/NetFlyMoveSteps.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetFlyRoomChooseLayer.h"
#include "netfly/NetMsgManager.h"
#include "netfly/UserInfoManager.h"
#include "common/QuenzilAd.h"
#include "common/Stat.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "shell/AudioHelper.h"
#include "shell/CStartScene.h"
#include "shell/XMLFileUnit.h"
#include "common/QuenzilCommon.h"
#include "shell/ShareRewards.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"

namespace G = NetFlyBoardGeometry;
namespace P = NetFlyProtocol;

namespace {

// Planes at rest lie here; a moving or pulsing plane is lifted to 6, above its neighbours. The die
// and the pointer lie lower, at 4.
constexpr int kPlaneZ = 5;
constexpr int kDiceTag = 1;
// The pulse of plane p carries tag 10 + p, so it can be stopped without touching the plane's other
// actions.
constexpr int kPulseTagBase = 10;
constexpr float kStepSeconds = 0.3f;
// Stands in for the roll's length when its animation is not in the cache.
constexpr float kRollSeconds = 0.6f;
// The die's place by screen seat, clockwise from the bottom left.
const engine::Vec2 kDicePoint[4] = {{205, 243}, {205, 1165}, {517, 1165}, {517, 243}};

UserInfoManager* store() { return UserInfoManager::GetInstance(); }

// Builds widget names and file names from one or two numbers. A pattern with a single %d leaves
// the second number unused. Results are cut at 127 characters.
std::string fmt(const char* f, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

NetFlyGameLayer* NetFlyGameLayer::create() { return engine::createInstance<NetFlyGameLayer>(); }

NetFlyGameLayer::NetFlyGameLayer() {
    for (auto& row : m_direction)
        for (int& d : row) d = -1;
}

NetFlyGameLayer::~NetFlyGameLayer() {
    // The pacing thread reads the match's flags: it is joined before they go.
    m_match.stopPacing();
}

// The room comes first because it fixes the variant, and the variant picks the layout, the
// background and the board. Seat panels, counters and badges start hidden and are brought up as
// the match reports them.
bool NetFlyGameLayer::init() {
    if (!engine::Layer::init()) return false;
    int room = store()->getEnterRoomID();
    // A stored room that has no variant is played as room 110.
    if (G::VariantOfRoom(room) < 0) room = 110;
    m_match.setRoom(room);
    m_match.setScreen(this);
    BuildAnimations();
    setGameWidget();
    // Board, seats and planes all hang on this widget, and later methods use it without a check,
    // so a missing layout fails the whole screen.
    if (!m_widget) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::Sprite* bg = engine::Sprite::create(m_match.variant() == G::FIGHT ? "NetFlyGameLayer/Bg1.png"
                                                                                   : "StartScene/Bg.png")) {
        bg->setName("net_fly_game_bg");
        bg->setPosition(visible.width / 2, visible.height / 2);
        addChild(bg, 0);
    }
    setBoard();
    hideAllHeadUI();
    hideStrikeUI();
    hideWinImg();
    if (auto* leave = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(m_widget, 70)))
        leave->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) touchButton(70);
        });
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void NetFlyGameLayer::setGameWidget() {
    const int variant = m_match.variant();
    // The fourth variant borrows the fight layout, though its rules and sounds are chosen
    // elsewhere by variant.
    const bool fightLayout = variant == G::FIGHT || variant == G::FIGHT_LAYOUT_ONLY;
    m_widget = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(
        fightLayout ? "NetFlyGameLayerFightUI_1.json" : "NetFlyGameLayerUI_1.json");
    if (!m_widget) return;
    m_widget->setName("net_fly_game_widget");
    addChild(m_widget, 1);
    // These pictures mark positions on the board and are not meant to be seen. Hidden, they still
    // serve: planePoint() reads the hangar markers' positions in Ludo.
    if (!fightLayout) {
        for (int k = 0; k <= 52; ++k)
            if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_map_point_%d", k))) w->setVisible(false);
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p)
                if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_plane_init_pos_%d_%d", c, p)))
                    w->setVisible(false);
    }
    // For language 0 the strike counters of seats 0 and 1 move 20 points to the right. The shift
    // is added to the layout's position, so it may run just once for a widget.
    if (::getCurrentLanguageEx() == 0) {
        static const char* const kStrike[] = {"Image_textStrike_%d", "AtlasLabel_hasStrikeNum_%d", "Image_xieLine_%d",
                                              "AtlasLabel_strikeNumAll_%d"};
        for (const char* name : kStrike)
            for (int i = 0; i < 2; ++i)
                if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt(name, i)))
                    w->setPosition(w->getPosition() + engine::Vec2(20, 0));
    }
}

void NetFlyGameLayer::setBoard() {
    auto* board = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(m_widget, "Image_board"));
    if (!board) return;
    // Variants 0, 1 and 2 have a board of their own number; the layout-only variant 3 uses picture
    // 1.
    board->loadTexture(fmt("NetFlyGameLayer/ChessBoard_%d.png", m_match.variant() == G::FIGHT_LAYOUT_ONLY ? 1 : m_match.variant()));
    if (m_match.variant() == G::LUDO) {
        // Safe cells lie 13 apart on the 52-cell ring, so a quarter turn of the board brings star
        // onto star.
        static const int kSafe[] = {9, 22, 35, 48};
        for (int p : kSafe) {
            const G::Point at = G::LudoPos(p);
            auto* star = engine::Sprite::create("NetFlyGameLayer/btnSafeStar.png");
            if (!star) continue;
            // LudoPos() speaks in the widget's coordinates, but the star becomes a child of the
            // board, so the point is converted. As a child it turns along when boardDressed()
            // rotates the board.
            star->setPosition(board->convertToNodeSpace(m_widget->convertToWorldSpace(engine::Vec2(at.x, at.y))));
            board->addChild(star, 1);
        }
    }
}

// The screen registers for messages before it starts the match's pacing or a connection, so that
// no answer finds it unregistered. Without a user id it also connects and logs in as a guest,
// polling ten times a second for the connection.
void NetFlyGameLayer::onEnter() {
    engine::Layer::onEnter();
    NetMsgManager::GetInstance()->SetMsgProcessObj(this);
    m_match.startPacing();
    scheduleUpdate();
    Stat_GameStartTime();
    QuenzilAd::showBanner(1);
    if (store()->getUserID() <= 0) {
        m_loggingIn = true;
        NetMsgManager::GetInstance()->ConnectToServer();
        schedule([this](float dt) { enterOnItsOwn(dt); }, 0.1f, "net_fly_enter");
    }
}

void NetFlyGameLayer::onExit() {
    unschedule("net_fly_enter");
    QuenzilAd::hideBanner();
    static const char* const kStat[] = {"lianji_Wuq_Jingdian", "lianji_Wuq_Fight", "lianji_Wuq_Ludo"};
    const int v = m_match.variant();
    // The variant indexes the statistics names; the fourth variant has none and is counted under
    // the first.
    Stat_GameStopTime(v >= 0 && v < 3 ? kStat[v] : kStat[0]);
    // The next screen may have registered already.
    NetMsgManager::ForgetReceiver(this);
    engine::Layer::onExit();
}

// Polled until the connection stands. It takes itself off the schedule before sending, so one
// login goes out, even if sending fails. The answer is picked up by HandleNetMsg() while
// m_loggingIn is set.
void NetFlyGameLayer::enterOnItsOwn(float) {
    NetMsgManager* manager = NetMsgManager::GetInstance();
    if (!manager->isConnected()) return;
    unschedule("net_fly_enter");
    uint8_t body[4] = {NetMsgManager::LOGIN_REQUEST_GUEST, 0, 0, 0};
    if (manager->SendData(P::MSG_LOGIN, reinterpret_cast<const char*>(body), 4) != 0)
        engine::log("NetFly: the guest login did not go out");
}

void NetFlyGameLayer::update(float dt) {
    m_match.tick(dt);
    m_match.update();
}

void NetFlyGameLayer::enterForeground() {
    // The time left is worked out anew from the clock rather than from the frames counted so far.
    // A turn that began 5 seconds ago has 11 left of 16; after more than 16 the value is negative.
    m_match.setSecondsLeft(16.0f - static_cast<float>(PUB_GetCurrentTime() - m_match.turnStartTime()));
}

// A login answer is used up here if this screen asked for it, and leads straight on to entering
// the room. Everything else goes on to the match, including the desk messages whose desk number is
// noted first.
int NetFlyGameLayer::HandleNetMsg(unsigned short id, char* data, int length) {
    if (id == P::MSG_LOGIN_OK && m_loggingIn) {
        m_loggingIn = false;
        store()->setEnterRoomID(m_match.room());
        NetMsgManager::GetInstance()->requestEnterUserRoom();
        return 0;
    }
    if (id == P::MSG_DESK_ENTERED || id == P::MSG_DESK_ENTERED_TOO) {
        P::DeskEntered desk;
        // leaveRoom() sends this desk number back to the server, so it has to be stored as soon as
        // it is known. A body that does not decode leaves the old number.
        if (P::DecodeDeskEntered(reinterpret_cast<const uint8_t*>(data), length, &desk)) store()->setCurDeskID(desk.deskId);
    }
    m_match.handle(id, reinterpret_cast<const uint8_t*>(data), length);
    return 0;
}

// A lost connection first shows the waiting wheel. If no snapshot comes within its 10 seconds,
// removeProcess() turns it into the offline pop-up.
void NetFlyGameLayer::HandleUserOffLine() {
    engine::log("NetFly: connection lost");
    createProcess();
}

// Overlays go on the parent so that they lie over this layer and not inside it; without a parent
// the layer itself has to do. Each of the lookups by overlay name must start from the same node.
static engine::Node* sceneOf(engine::Node* layer) { return layer->getParent() ? layer->getParent() : layer; }

// Covers the screen with an invisible layer that swallows touches and shows a turning wheel. A
// second call keeps the wheel that is there but still asks for the 10 second timer.
void NetFlyGameLayer::createProcess() {
    engine::Node* scene = sceneOf(this);
    if (!scene->getChildByName("Net_fly_home_cant_touch_layer")) {
        auto* busy = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
        busy->setName("Net_fly_home_cant_touch_layer");
        auto* swallow = engine::EventListenerTouchOneByOne::create();
        swallow->setSwallowTouches(true);
        swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        busy->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, busy);
        if (engine::Sprite* wheel = engine::Sprite::create("common/process.png")) {
            wheel->setName("Go_wait_process");
            wheel->setPosition(360, 640);
            busy->addChild(wheel, 4);
            // One full turn takes 1.5 seconds.
            wheel->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, -360.0f)));
        }
        scene->addChild(busy, 10);
    }
    scheduleOnce([this](float) { removeProcess(); }, 10.0f, "net_fly_remove_process");
}

// Runs when the wait has lasted too long; a successful return goes through snapshotArrived(),
// which cancels this timer. The poll for the connection is stopped too, so that it cannot go on
// behind the pop-up.
void NetFlyGameLayer::removeProcess() {
    sceneOf(this)->removeChildByName("Net_fly_home_cant_touch_layer");
    unschedule("net_fly_when_connect");
    showOfflineLayer();
}

void NetFlyGameLayer::showOfflineLayer() {
    // The flag goes down first because reconnectGame() waits for it to go up again. Left standing,
    // it would make the next attempt look connected at once.
    store()->setISConnectServer(false);
    engine::Node* scene = sceneOf(this);
    // One pop-up at a time: a second loss of the connection keeps the one that is up.
    if (scene->getChildByName("net_fly_offline_layer")) return;
    auto* offline = engine::LayerColor::create(engine::Color4B(0, 0, 0, 192));
    offline->setName("net_fly_offline_layer");
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    offline->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, offline);
    if (engine::ui::Widget* w = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlyPopupLayer_offline.json")) {
        w->setName("offline_layer_widget");
        offline->addChild(w);
        // 20 tries again and 21 goes to the start screen; touchButton() does both.
        for (int tag : {20, 21})
            if (auto* b = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(w, tag)))
                b->addTouchEventListener([this, tag](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                    if (type == engine::ui::Widget::TouchEventType::ENDED) touchButton(tag);
                });
    }
    scene->addChild(offline, 10);
    // The widget may be absent if its layout did not load; RunPopupAction() accepts null.
    RunPopupAction(offline->getChildByName("offline_layer_widget"), true);
    engine::log("NetFly: offline pop-up");
}

// Puts up the wheel, asks for a connection and looks at the stored flag every 0.01 seconds. Once
// connected, the screen registers for messages again and the poll ends. The wheel stays until a
// snapshot arrives, or until its own timer brings the offline pop-up back.
void NetFlyGameLayer::reconnectGame() {
    createProcess();
    NetMsgManager::GetInstance()->ConnectToServer();
    schedule(
        [this](float) {
            if (!store()->getISConnectServer()) return;
            NetMsgManager::GetInstance()->SetMsgProcessObj(this);
            unschedule("net_fly_when_connect");
        },
        0.01f, "net_fly_when_connect");
}

// The good end of a reconnection. The wheel's timer has to be cancelled along with the wheel, or
// it would still raise the offline pop-up over a running match.
void NetFlyGameLayer::snapshotArrived() {
    unschedule("net_fly_remove_process");
    engine::Node* scene = sceneOf(this);
    scene->removeChildByName("Net_fly_home_cant_touch_layer");
    if (engine::Node* offline = scene->getChildByName("net_fly_offline_layer")) offline->removeFromParent();
    engine::log("NetFly: snapshot restored");
}

// Takes the finished colour's planes off the board. The first two places, 0 and 1, also get a
// badge at the colour's screen seat.
void NetFlyGameLayer::placed(int colour, int place) {
    planesHidden(colour);
    if (place > 1) return;
    if (auto* rank = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_rank_%d", place))) {
        const G::Point at = G::RankPosition(G::ScreenSeat(colour, m_match.ownColour()));
        rank->setPosition(engine::Vec2(at.x, at.y));
        rank->setVisible(true);
    }
}

void NetFlyGameLayer::playerGone(int, const player_info& player) {
    // At the seat where seated() drew him.
    const int seat = G::ScreenSeat(m_match.colourOfSeat(player.seat), m_match.ownColour());
    // Without dealt colours the distance from the own seat is used: seat 0 seen from own seat 3 is
    // shown at (0 - 3 + 4) % 4 = 1.
    const int shown = seat >= 0 ? seat : (player.seat - m_match.ownSeat() + 4) % 4;
    labelText(fmt("Label_player_name_%d", shown), "");
    labelText(fmt("AtlasLabel_goldNum_%d", shown), "");
    hidePlayerHead(shown);
}

void NetFlyGameLayer::cancelStatusQuery() { unschedule("net_fly_status"); }

void NetFlyGameLayer::lobby() {
    engine::log("NetFly: to the lobby");
    // If the scene cannot be made, the present one stays.
    if (NetFlyRoomChooseScene* lobby = NetFlyRoomChooseScene::createScene())
        engine::Director::getInstance()->replaceScene(lobby);
}

// Tells the server which user leaves which room and desk, then asks for the user's state 5 seconds
// later. cancelStatusQuery() drops that question when it is no longer needed. Changing the scene
// is left to the callers.
void NetFlyGameLayer::leaveRoom() {
    const NetFlyMatchMsgs::Bytes body =
        NetFlyMatchMsgs::EncodeLeaveDesk(store()->getUserID(), store()->getEnterRoomID(), store()->getCurDeskID());
    sendBare(P::MSG_DESK_LEAVE, body);
    engine::log("NetFly: leaving the desk");
    scheduleOnce(
        [this](float) {
            const P::Bytes query = P::EncodeStateQuery(store()->getUserID());
            sendBare(P::MSG_STATE_QUERY, query);
        },
        5.0f, "net_fly_status");
}

void NetFlyGameLayer::showLeftPopupLayer() {
    engine::Node* scene = sceneOf(this);
    // Repeated presses of the leave button do not pile up pop-ups.
    if (scene->getChildByName("net_fly_left_popup_layer")) return;
    auto* popup = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160));
    popup->setName("net_fly_left_popup_layer");
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    popup->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, popup);
    if (engine::ui::Widget* w = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlyLeftPopupLayer_1.json")) {
        popup->addChild(w);
        // 6 closes the pop-up and stays in the match, 7 leaves.
        for (int tag : {6, 7})
            if (auto* b = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(w, tag)))
                b->addTouchEventListener([this, tag](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                    if (type == engine::ui::Widget::TouchEventType::ENDED) touchButton(tag);
                });
        RunPopupAction(w, true);
    }
    scene->addChild(popup, 10);
}

// One entry for the buttons of three layouts: 70 is the leave button of the match, 6 and 7 belong
// to the leave pop-up, 20 and 21 to the offline pop-up. Tags must therefore stay distinct across
// those layouts.
void NetFlyGameLayer::touchButton(int tag) {
    if (ns_common::MyUserHelper::getInstance()->GetMusicSwitch() == 1) AudioPlaySound("btnPress.mp3");
    engine::Node* scene = sceneOf(this);
    switch (tag) {
    case 70:
        // Leaving depends on how far the match is. With a result for the own seat, the end board
        // goes up and the desk is left at once. While still waiting for players the desk is left
        // without asking. During play the player has to confirm first.
        if (m_match.resultOfSeat(m_match.ownSeat()) != 0) {
            gameOver();
            m_match.setLeaving(false);
            leaveRoom();
        } else if (m_match.state() == NetFlyMatch::WAITING) {
            m_match.setLeaving(true);
            leaveRoom();
        } else {
            showLeftPopupLayer();
        }
        return;
    case 6:
        if (engine::Node* popup = scene->getChildByName("net_fly_left_popup_layer")) popup->removeFromParent();
        return;
    case 7:
        // A player who is already out has no desk to give up, so the lobby opens without a
        // message.
        if (m_match.out()) return lobby();
        // The match is told before the request goes out, so that it knows of the leaving when the
        // answer comes. The pop-up is not closed here.
        m_match.setLeaving(true);
        leaveRoom();
        return;
    case 20:
        // The pop-up goes before the wheel comes, as both cover the whole screen.
        if (engine::Node* offline = scene->getChildByName("net_fly_offline_layer")) offline->removeFromParent();
        reconnectGame();
        return;
    case 21:
        // The pop-up doubles as a guard: a second press finds it gone and does not replace the
        // scene twice. The receiver is cleared first, so messages no longer reach a screen that is
        // on its way out.
        if (engine::Node* offline = scene->getChildByName("net_fly_offline_layer")) {
            NetMsgManager::GetInstance()->SetMsgProcessObj(nullptr);
            offline->removeFromParent();
            if (engine::Scene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
        }
        return;
    default:
        return;
    }
}

int NetFlyGameLayer::sendGameData(uint16_t id, const char* body, int length) {
    // Any result other than 0 is reported as -1.
    return NetMsgManager::GetInstance()->sendGameData(id, body, length) == 0 ? 0 : -1;
}

int NetFlyGameLayer::sendMatch(uint16_t id, const NetFlyMatchMsgs::Bytes& body) {
    return sendGameData(id, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
}

// Goes out through the manager's SendData() instead of its sendGameData(). Leaving the desk and
// asking for the state are sent this way.
int NetFlyGameLayer::sendBare(uint16_t id, const NetFlyMatchMsgs::Bytes& body) {
    return NetMsgManager::GetInstance()->SendData(id, reinterpret_cast<const char*>(body.data()),
                                                  static_cast<int>(body.size())) == 0
               ? 0
               : -1;
}

// ---- seats ----

void NetFlyGameLayer::labelText(const std::string& name, const std::string& text) {
    // A widget that is missing, or is not a text, is passed over, so callers may name labels that
    // only some layouts have.
    if (auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(m_widget, name)))
        label->setString(text);
}

// Draws one player's panel at a screen seat. goldLabels() calls it again for players already
// seated, so it must be fit to repeat. The player's own seat number comes from the server and is
// turned to the screen in the next lines.
void NetFlyGameLayer::seated(int, const player_info& player) {
    const int seat = G::ScreenSeat(m_match.colourOfSeat(player.seat), m_match.ownColour());
    // Before the colours are dealt the seats count from the own one.
    const int shown = seat >= 0 ? seat : (player.seat - m_match.ownSeat() + 4) % 4;
    labelText(fmt("Label_player_name_%d", shown), player.nickname);
    // The low 32 bits are shown as a signed number, so a field of 0xFFFFFFFF reads -1.
    labelText(fmt("AtlasLabel_goldNum_%d", shown), std::to_string(static_cast<int32_t>(player.gold & 0xFFFFFFFF)));
    // A player gone or put out keeps his grey panel.
    if (m_greyed[shown]) return;
    showSeatPanel(shown);
    const bool own = player.userId == store()->getUserID();
    // The own head number comes from the local settings, the others' from the match.
    showHead(shown, player,
             own ? engine::UserDefault::getInstance()->getIntegerForKey("net_fly_deafult_user_head", 0)
                 : m_match.headPictureOfSeat(player.seat));
    // A QQ player's own picture, once downloaded, replaces the default head.
    if (player.headUrl[0] != '\0' && player.userId > 0) {
        if (!engine::FileUtils::getInstance()->isFileExist(HttpPicLoader::headPath(player.userId)))
            HttpPicLoader::getInstance()->downLoadQQHeadByUrl(player.headUrl, player.userId);
        // One timer serves all seats, so it is started just once and runs each second until
        // refreshQQHead() finds nothing outstanding.
        if (!isScheduled("net_fly_qq_heads")) schedule([this](float) { refreshQQHead(); }, 1.0f, "net_fly_qq_heads");
        // Called at once as well: showHead() has just put the default head back, and a picture
        // loaded earlier must not wait a second to return.
        refreshQQHead();
    }
}

// Puts downloaded pictures on the heads of all seated players who have an address. It keeps no
// record of what was drawn, so calling it again just loads the same picture again.
void NetFlyGameLayer::refreshQQHead() {
    bool pending = false;
    for (int i = 0; i < 4; ++i) {
        const player_info& p = m_match.slot(i);
        if (p.userId <= 0 || p.headUrl[0] == '\0') continue;
        const std::string file = HttpPicLoader::headPath(p.userId);
        // Both are needed: the id must be listed as loaded and the file must be there. Otherwise
        // the seat counts as pending and the timer goes on.
        if (!store()->findPlayerHeadIsLoad(p.userId) || !engine::FileUtils::getInstance()->isFileExist(file)) {
            pending = true;
            continue;
        }
        const int seat = G::ScreenSeat(m_match.colourOfSeat(p.seat), m_match.ownColour());
        const int shown = seat >= 0 ? seat : (p.seat - m_match.ownSeat() + 4) % 4;
        if (auto* head = dynamic_cast<engine::ui::ImageView*>(
                engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_head_%d", shown)))) {
            head->loadTexture(file);
            // Downloaded pictures are drawn at 3 times their size, the bundled heads at 1.2 and
            // the grey one at 1, so the scale has to be set with each change of picture.
            head->setScale(3.0f);
        }
    }
    if (!pending) unschedule("net_fly_qq_heads");
}

engine::ui::Widget* NetFlyGameLayer::seek(const std::string& name) const {
    return engine::ui::Helper::seekWidgetByName(m_widget, name);
}

void NetFlyGameLayer::setVisible(const std::string& name, bool visible) {
    if (engine::ui::Widget* w = seek(name)) w->setVisible(visible);
}

// Returns all four seats to the state before anyone sat down. Clearing m_greyed matters most:
// while a mark stands, seated() refuses to bring that panel back.
void NetFlyGameLayer::hideAllHeadUI() {
    for (int s = 0; s < 4; ++s) {
        m_greyed[s] = false;
        for (const char* name : {"Image_head_%d", "Image_headFrame_%d", "Image_head_frame_%d", "Label_player_name_%d",
                                 "Image_headBottom_%d", "Image_goldBottom_%d", "AtlasLabel_goldNum_%d"})
            setVisible(fmt(name, s), false);
        if (auto* ring = dynamic_cast<engine::ui::ImageView*>(seek(fmt("Image_headFrame_%d", s))))
            ring->loadTexture("NetFlyGameLayer/imgHead_gray.png");
        for (int lamp = 0; lamp < 3; ++lamp) setVisible(fmt("Image_timeOut_%d_%d", lamp, s), false);
    }
    setVisible("Button_talk", false);
}

// The bought head frame is left out because not everyone has one; boardDressed() and
// looksChanged() decide about it.
void NetFlyGameLayer::showSeatPanel(int seat) {
    for (const char* name : {"Image_head_%d", "Image_headFrame_%d", "Label_player_name_%d", "Image_headBottom_%d",
                             "Image_goldBottom_%d", "AtlasLabel_goldNum_%d"})
        setVisible(fmt(name, seat), true);
}

// Marks a seat whose player is out. The mark in m_greyed keeps a later seated(), for instance from
// goldLabels(), from restoring the panel; hideAllHeadUI() lifts it. Seats outside 0 to 3 are
// refused because ScreenSeat() may have answered -1.
void NetFlyGameLayer::grayPlayerHead(int seat) {
    if (seat < 0 || seat > 3) return;
    m_greyed[seat] = true;
    if (auto* ring = dynamic_cast<engine::ui::ImageView*>(seek(fmt("Image_headFrame_%d", seat))))
        ring->loadTexture("NetFlyGameLayer/imgHead_gray.png");
    if (auto* head = dynamic_cast<engine::ui::ImageView*>(seek(fmt("Image_head_%d", seat)))) {
        head->loadTexture("NetFlyGameLayer/imgInitHead.png");
        head->setScale(1.0f);
    }
    for (const char* name : {"Image_head_frame_%d", "Label_player_name_%d", "Image_goldBottom_%d", "AtlasLabel_goldNum_%d"})
        setVisible(fmt(name, seat), false);
    for (int lamp = 0; lamp < 3; ++lamp) setVisible(fmt("Image_timeOut_%d_%d", lamp, seat), false);
}

// Hides the picture and its ring. The name and gold labels are emptied separately by playerGone().
void NetFlyGameLayer::hidePlayerHead(int seat) {
    if (seat < 0) return;
    setVisible(fmt("Image_head_%d", seat), false);
    setVisible(fmt("Image_headFrame_%d", seat), false);
}

void NetFlyGameLayer::hidePlayerStrikeUI(int colour) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    // A colour without a screen seat has no counter to hide.
    if (seat < 0) return;
    for (const char* name : {"Image_textStrike_%d", "AtlasLabel_hasStrikeNum_%d", "Image_xieLine_%d",
                             "AtlasLabel_strikeNumAll_%d", "Image_bar_%d", "Image_showPlane_%d"})
        setVisible(fmt(name, seat), false);
}

void NetFlyGameLayer::hideStrikeUI() {
    for (int s = 0; s < 4; ++s)
        for (const char* name : {"Image_textStrike_%d", "AtlasLabel_hasStrikeNum_%d", "Image_xieLine_%d",
                                 "AtlasLabel_strikeNumAll_%d", "Image_bar_%d", "Image_showPlane_%d"})
            setVisible(fmt(name, s), false);
}

void NetFlyGameLayer::hideWinImg() {
    for (int k = 0; k < 4; ++k) setVisible(fmt("Image_rank_%d", k), false);
}

// Hides the badge of one of the first two places, leaving it at the seat of the colour it belonged
// to.
void NetFlyGameLayer::rankBadgeAway(int colour, int place) {
    if (place < 0 || place > 1) return;
    if (engine::ui::Widget* rank = seek(fmt("Image_rank_%d", place))) {
        const G::Point at = G::RankPosition(G::ScreenSeat(colour, m_match.ownColour()));
        rank->setPosition(engine::Vec2(at.x, at.y));
        rank->setVisible(false);
    }
}

std::string NetFlyGameLayer::DiceFace(int skin, int value) {
    // Skin 0 or below is the plain die. Skin 3 showing 5 is "dice/3/dice_5.png".
    return skin <= 0 ? fmt("NetFlyGameLayer/dice_%d.png", value) : fmt("dice/%d/dice_%d.png", skin, value);
}

// Head numbers 0 to 4 are the boys and 5 to 9 the girls, so 7 loads "head_girl_2.png". Another
// number leaves the picture as it is.
void NetFlyGameLayer::showHead(int seat, const player_info&, int headNumber) {
    auto* head = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_head_%d", seat)));
    if (!head || headNumber < 0 || headNumber > 9) return;
    head->loadTexture(headNumber < 5 ? fmt("NetFlyUserHead/head_boy_%d.png", headNumber)
                                     : fmt("NetFlyUserHead/head_girl_%d.png", headNumber - 5));
    head->setScale(1.2f);
    head->setVisible(true);
}

// The end board closes and the panels go with their texts, so a new desk does not start with the
// names of the last one.
void NetFlyGameLayer::deskCleared() {
    closeEndLayer();
    hideAllHeadUI();
    for (int s = 0; s < 4; ++s) {
        labelText(fmt("Label_player_name_%d", s), "");
        labelText(fmt("AtlasLabel_goldNum_%d", s), "");
    }
}

// Redraws the panels first and then the bought frames. The loop runs over server seats, because
// the match keeps frames by seat, while players are kept by slot; the inner loop joins the two.
void NetFlyGameLayer::looksChanged() {
    goldLabels();
    for (int s = 0; s < 4; ++s) {
        const player_info* holder = nullptr;
        for (int i = 0; i < 4; ++i)
            if (m_match.slot(i).userId != 0 && m_match.slot(i).seat == s) holder = &m_match.slot(i);
        if (!holder) continue;
        const int seat = G::ScreenSeat(m_match.colourOfSeat(s), m_match.ownColour());
        const int shown = seat >= 0 ? seat : (s - m_match.ownSeat() + 4) % 4;
        if (auto* frame = dynamic_cast<engine::ui::ImageView*>(seek(fmt("Image_head_frame_%d", shown)))) {
            const int goods = m_match.headFrameOfSeat(s);
            frame->setVisible(goods != 0);
            if (goods != 0) frame->loadTexture(fmt("common/headFrame/%d.png", goods));
        }
    }
}

// Goes through seated(), so names, panels and heads are redrawn together with the gold.
void NetFlyGameLayer::goldLabels() {
    for (int i = 0; i < 4; ++i)
        if (m_match.slot(i).userId != 0) seated(i, m_match.slot(i));
}

void NetFlyGameLayer::timeoutLamps(int colour, int count) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    // The first lamps go grey, as many as there were timeouts: a count of 2 greys lamps 0 and 1.
    // Without a seat the loop does not start.
    for (int lamp = 0; lamp < count && seat >= 0; ++lamp)
        if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_timeOut_%d_%d", lamp, seat)))
            if (auto* image = dynamic_cast<engine::ui::ImageView*>(w)) image->loadTexture("NetFlyGameLayer/imgTimeOutGray.png");
}

// ---- board and planes ----

void NetFlyGameLayer::boardDressed(int own) {
    // A last look for pictures before the seats are redrawn, after which the poll is stopped.
    // goldLabels() further down runs seated(), which may start it again.
    refreshQQHead();
    unschedule("net_fly_qq_heads");
    auto* board = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(m_widget, "Image_board"));
    if (board && own >= 0) {
        // Classic and fight have one board picture for each own colour, with that colour at the
        // bottom. Ludo has a single picture that is turned by a quarter for each colour;
        // planePoint() turns the hangar markers to match.
        if (m_match.variant() == G::CLASSIC) board->loadTexture(fmt("NetFlyGameLayer/ChessBoard_0_%d.png", own));
        if (m_match.variant() == G::LUDO) board->setRotation(-90.0f * static_cast<float>(own));
        if (m_match.variant() == G::FIGHT) board->loadTexture(fmt("NetFlyGameLayer/ChessBoard_1_%d.png", own));
    }
    for (int s = 0; s < 4; ++s) {
        const int colour = m_match.colourOfSeat(s);
        const int seat = G::ScreenSeat(colour, own);
        // Seats without a dealt colour stay undressed.
        if (seat < 0) continue;
        if (auto* ring = dynamic_cast<engine::ui::ImageView*>(
                engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_headFrame_%d", seat))))
            ring->loadTexture(fmt("NetFlyGameLayer/imgHead_%d.png", colour));
        for (int lamp = 0; lamp < 3; ++lamp) setVisible(fmt("Image_timeOut_%d_%d", lamp, seat), true);
        // A bought head frame; 0 is none.
        if (auto* frame = dynamic_cast<engine::ui::ImageView*>(
                engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_head_frame_%d", seat)))) {
            const int goods = m_match.headFrameOfSeat(s);
            frame->setVisible(goods != 0);
            if (goods != 0) frame->loadTexture(fmt("common/headFrame/%d.png", goods));
        }
    }
    goldLabels();
    // The die is made once and reused in later matches, where it is hidden rather than removed. It
    // belongs to the widget, and m_dice merely points at it.
    if (!m_dice) {
        m_dice = engine::Sprite::create("NetFlyGameLayer/dice_6.png");
        if (m_dice) {
            m_dice->setName("Net_fly_dice");
            m_widget->addChild(m_dice, 4);
        }
    }
    if (m_dice) m_dice->setVisible(false);
}

// Gives the screen point of a plane at a route position. In Ludo a plane in its hangar takes its
// place from the layout's marker; without one, ScreenCoordinate() falls back to a fixed point.
// Other variants and positions are worked out from tables alone.
engine::Vec2 NetFlyGameLayer::planePoint(int colour, int plane, int position) const {
    G::Point marker;
    const G::Point* markerOrNull = nullptr;
    if (m_match.variant() == G::LUDO && position == 0) {
        if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_plane_init_pos_%d_%d", colour, plane))) {
            marker = {w->getPosition().x, w->getPosition().y};
            markerOrNull = &marker;
        }
    }
    const G::Point p = G::ScreenCoordinate(m_match.variant(), colour, plane, position, m_match.ownColour(), markerOrNull);
    return engine::Vec2(p.x, p.y);
}

engine::Sprite* NetFlyGameLayer::planeSprite(int colour, int plane) const {
    return dynamic_cast<engine::Sprite*>(m_widget->getChildByName(fmt("net_fly_plane_%d_%d", colour, plane)));
}

// Puts a plane where the model says it stands, making its sprite if there is none yet. Without a
// model the hangar, position 0, is used.
void NetFlyGameLayer::resetOnePlane(int colour, int plane, int skin) {
    if (colour < 0) return;
    const flyPlane* model = m_match.logic().getPlane(colour, plane);
    const engine::Vec2 at = planePoint(colour, plane, model ? model->getPos() : 0);
    // An existing sprite is moved and shown but keeps its picture. A different skin shows once
    // matchReset() has removed the sprites and they are made anew.
    if (engine::Sprite* existing = planeSprite(colour, plane)) {
        existing->setPosition(at);
        existing->setVisible(true);
        return;
    }
    const int room = m_match.room();
    // Rooms 110 and 112 share the classic planes and 111 has the fight planes. For other rooms the
    // name stays empty and no sprite is made, so planeSprite() answers null there and callers must
    // allow for it.
    const std::string base = (room == 110 || room == 112)
                                 ? "NetFlyGameLayer/classicFly/Classicplane"
                                 : (room == 111 ? "NetFlyGameLayer/fightFly/fight_plane" : "");
    if (base.empty()) return;
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    std::string file;
    // Fight planes have a picture for each heading: colour 2 at seat 3 is "fight_plane_2_3.png".
    // Elsewhere one picture is rotated, "Classicplane_2_0.png" for the plain plane or
    // "buyPlane/4/plane_2_0.png" for skin 4.
    if (room == 111)
        file = base + fmt("_%d_%d.png", colour, seat);
    else if (skin <= 0)
        file = base + fmt("_%d_%d.png", colour, 0);
    else
        file = fmt("buyPlane/%d/plane_%d_0.png", skin, colour);
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return;
    if (room != 111) sprite->setRotation(90.0f * static_cast<float>(seat));
    sprite->setName(fmt("net_fly_plane_%d_%d", colour, plane));
    sprite->setPosition(at);
    m_widget->addChild(sprite, kPlaneZ);
}

void NetFlyGameLayer::planesPlaced() {
    const int own = m_match.ownColour();
    for (int s = 0; s < 4; ++s) {
        const int colour = m_match.colourOfSeat(s);
        // The own skin comes from the store, where goods numbers are one higher than skins. The
        // others' skins come with the match.
        const int skin = colour == own ? store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_PLANE) - 1
                                       : m_match.planeSkinOfSeat(s);
        for (int p = 0; p < m_match.logic().getPlaneNum(); ++p) resetOnePlane(colour, p, skin);
    }
    // Stacking and headings need the sprites, so this follows their creation.
    refreshPlaneScale();
}

// Lays out all planes that the model has on one map cell. One plane stands full size on the cell's
// point; two or more are drawn at half size, spread around it by StackOffset(). The cell's point
// is taken from the first plane found.
void NetFlyGameLayer::setPlaneUIByMapPos(int cell) {
    // The hangar number is shared by planes that stand apart, so they must not be stacked.
    // refreshPlaneScale() places them one by one.
    if (cell == -7) return;
    struct At {
        int colour, plane;
    };
    std::vector<At> here;
    for (int s = 0; s < m_match.logic().getPlayerNum() && s < 4; ++s) {
        const int colour = m_match.colourOfSeat(s);
        for (int p = 0; colour >= 0 && p < m_match.logic().getPlaneNum(); ++p)
            if (m_match.logic().getPlane(colour, p)->getMapPos() == cell) here.push_back({colour, p});
    }
    if (here.empty()) return;
    const flyPlane* first = m_match.logic().getPlane(here[0].colour, here[0].plane);
    const engine::Vec2 base = planePoint(here[0].colour, here[0].plane, first->getPos());
    // Counts planes in the model, not sprites, so a missing sprite leaves its gap in the pattern.
    const int n = static_cast<int>(here.size());
    for (int i = 0; i < n; ++i) {
        engine::Sprite* sprite = planeSprite(here[i].colour, here[i].plane);
        if (!sprite) continue;
        sprite->setLocalZOrder(kPlaneZ);
        if (n == 1) {
            sprite->setScale(1.0f);
            sprite->setPosition(base);
        } else {
            const G::Point off = G::StackOffset(m_match.variant(), n, i);
            sprite->setScale(0.5f);
            sprite->setPosition(base + engine::Vec2(off.x, off.y));
        }
    }
}

// Brings every sprite in line with the model: size, place and heading. Run after planes are placed
// and at the end of each move, it also corrects whatever the step animations left behind.
void NetFlyGameLayer::refreshPlaneScale() {
    std::vector<int> drawn;
    const int own = m_match.ownColour();
    for (int s = 0; s < 4; ++s) {
        const int colour = m_match.colourOfSeat(s);
        for (int p = 0; colour >= 0 && p < m_match.logic().getPlaneNum(); ++p) {
            const flyPlane* plane = m_match.logic().getPlane(colour, p);
            engine::Sprite* sprite = planeSprite(colour, p);
            if (!sprite) continue;
            // Hangar planes are put back here because setPlaneUIByMapPos() skips their cell.
            if (plane->getPos() == 0) {
                sprite->setScale(1.0f);
                sprite->setPosition(planePoint(colour, p, 0));
            }
            const int cell = plane->getMapPos();
            // Each cell from 1 up is laid out once, however many planes stand on it. Lower numbers
            // are not looked up in the list, and repeating them puts the same sprites at the same
            // points.
            if (cell < 1 || std::find(drawn.begin(), drawn.end(), cell) == drawn.end()) {
                setPlaneUIByMapPos(cell);
                drawn.push_back(cell);
            }
            // The heading uses a cell worked out here from the own colour's view, while the
            // stacking above used the model's own map cell.
            const int facing = G::FacingOf(m_match.variant(), colour,
                                           G::MapPosByPos(m_match.variant(), colour, plane->getPos(), own), own);
            // A heading of -1 keeps the present one. A fight plane changes its picture, the others
            // rotate by 90 degrees a step.
            if (facing >= 0 && facing != m_direction[colour][p]) {
                m_direction[colour][p] = facing;
                if (m_match.variant() == G::FIGHT)
                    sprite->setTexture(fmt("NetFlyGameLayer/fightFly/fight_plane_%d_%d.png", colour, facing));
                else
                    sprite->setRotation(90.0f * static_cast<float>(facing));
            }
        }
    }
}

void NetFlyGameLayer::planesHidden(int colour) {
    for (int p = 0; p < 4; ++p)
        if (engine::Sprite* s = planeSprite(colour, p)) s->setVisible(false);
}

// Clears a colour that is out of the match from the screen: grey head, no badge, no planes, no
// strike counter.
void NetFlyGameLayer::putOut(int colour, int place) {
    grayPlayerHead(G::ScreenSeat(colour, m_match.ownColour()));
    rankBadgeAway(colour, place);
    planesHidden(colour);
    hidePlayerStrikeUI(colour);
}

// ---- turn, die and moves ----

void NetFlyGameLayer::showDice(int colour) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    if (!m_dice || seat < 0) return;
    m_dice->setPosition(kDicePoint[seat]);
    m_dice->setVisible(true);
    const int skin = colour == m_match.ownColour() ? store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE) - 1
                                                    : m_match.diceSkinOfSeat(m_match.seatOfColour(colour));
    // While a roll is running its frames own the sprite, so the face is left alone until the
    // roll's action is gone.
    if (!m_dice->getActionByTag(kDiceTag)) m_dice->setTexture(DiceFace(skin, m_match.dieShownValue()));
    auto* pointer = dynamic_cast<engine::Sprite*>(m_widget->getChildByName("Net_fly_point"));
    // The pointer is made at first need and then kept. It stands 70 points above the die's place
    // at seat 0 and moves 7 points up and back in 0.8 seconds.
    if (!pointer && (pointer = engine::Sprite::create("NetFlyGameLayer/imgPoint.png"))) {
        pointer->setName("Net_fly_point");
        pointer->setPosition(kDicePoint[0] + engine::Vec2(0, 70));
        m_widget->addChild(pointer, 4);
        pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.4f, engine::Vec2(0, 7)), engine::MoveBy::create(0.4f, engine::Vec2(0, -7)))));
    }
    // Seat 0 is the own colour, so the pointer asks for a tap on the own turn alone.
    if (pointer) pointer->setVisible(seat == 0);
}

void NetFlyGameLayer::turnShown(int colour, float secondsLeft) {
    // Pulses of the turn before are stopped on all planes, whichever colour they belong to, before
    // the new turn is drawn.
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p)
            if (engine::Sprite* sprite = planeSprite(c, p)) sprite->stopAllActionsByTag(kPulseTagBase + p);
    showDice(colour);
    showRing(colour, secondsLeft);
    engine::log("NetFly: turn of colour %d die %d %.0f s%s", colour, m_match.die(), secondsLeft,
                colour == m_match.ownColour() ? " (own)" : "");
}

// Shows the turn's countdown as a ring around the head of the player whose turn it is. One ring
// serves all seats: it is made once, moved to the seat's panel and restarted.
void NetFlyGameLayer::showRing(int colour, float secondsLeft) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    auto* base = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_headBottom_%d", seat < 0 ? 0 : seat));
    auto* ring = dynamic_cast<engine::ProgressTimer*>(m_widget->getChildByName("Fly_down_time"));
    if (!ring) {
        engine::Sprite* picture = engine::Sprite::create("NetFlyGameLayer/imgTimeOut_0.png");
        if (!picture) return;
        ring = engine::ProgressTimer::create(picture);
        if (!ring) return;
        ring->setType(engine::ProgressTimer::Type::RADIAL);
        ring->setReverseDirection(true);
        ring->setName("Fly_down_time");
        m_widget->addChild(ring, 2);
    }
    // The old countdown and its change of picture are both cancelled before the new turn. A
    // leftover timer would redden the ring too early.
    ring->stopAllActions();
    unschedule("net_fly_ring_red");
    if (ring->getSprite()) ring->getSprite()->setTexture("NetFlyGameLayer/imgTimeOut_0.png");
    if (base) ring->setPosition(base->getPosition());
    // With no seat or no time left, the ring is reset but no countdown starts.
    if (seat < 0 || secondsLeft <= 0) return;
    // The ring starts at the share of a full turn that is left, so a turn joined halfway begins at
    // 50 and still reaches 0 on time.
    const float share = secondsLeft / NetFlyMatch::kTurnSeconds * 100.0f;
    ring->setPercentage(share);
    ring->runAction(engine::ProgressFromTo::create(secondsLeft, share, 0));
    // The model keeps the own turn's time; the ring only shows it.
    scheduleOnce(
        [this](float) {
            // Looked up again: the ring may have been removed in the meantime.
            auto* now = dynamic_cast<engine::ProgressTimer*>(m_widget->getChildByName("Fly_down_time"));
            if (now && now->getSprite()) now->getSprite()->setTexture("NetFlyGameLayer/imgTimeOut_1.png");
        },
        NetFlyMatch::RingRedDelay(secondsLeft), "net_fly_ring_red");
}

// Plays the roll and tells the match when it is over. The match waits for rollEnded(), so every
// way through this method has to lead to it, at once or at the end of the sequence.
void NetFlyGameLayer::rollStarted(int colour, int skin) {
    showDice(colour);
    if (!m_dice) return m_match.rollEnded();
    // An unfinished roll and its effect are removed first. Stopping an action skips the calls it
    // had left, so the old roll does not report its end.
    m_dice->stopActionByTag(kDiceTag);
    m_dice->removeChildByName("sp_dice_texiao");
    // A skin whose animation is not cached gets a pause of the same purpose, so the match still
    // hears the end.
    engine::Animation* roll = engine::AnimationCache::getInstance()->getAnimation(
        skin <= 0 ? std::string("diceRoll_0") : fmt("diceRoll_%d", skin));
    engine::FiniteTimeAction* show = roll ? static_cast<engine::FiniteTimeAction*>(engine::Animate::create(roll))
                                          : engine::DelayTime::create(kRollSeconds);
    auto* seq = engine::Sequence::create(engine::CallFunc::create([this] { sound(NetFlyMatch::SOUND_GENERAL, 4); }), show,
                                         engine::CallFunc::create([this] { m_match.rollEnded(); }));
    // The tag is how showDice() knows that a roll is running and how stopActions() finds it.
    seq->setTag(kDiceTag);
    m_dice->runAction(seq);
    // Dice skins 7 to 10 come with an effect of their own.
    static const int kEffect[11] = {-1, -1, -1, -1, -1, -1, -1, 2, 1, 4, 3};
    // Maps the skin to an effect and leaves the rest at -1. Skin 9 gives effect 4, starting from
    // "diceAnimation/4/dice_anim_1.png".
    const int effect = skin >= 0 && skin <= 10 ? kEffect[skin] : -1;
    engine::Animation* anim =
        effect > 0 ? engine::AnimationCache::getInstance()->getAnimation(fmt("net_fly_dice_texiao_%d", effect)) : nullptr;
    if (!anim) return;
    engine::Sprite* fx = engine::Sprite::create(fmt("diceAnimation/%d/dice_anim_%d.png", effect, 1));
    if (!fx) return;
    fx->setName("sp_dice_texiao");
    fx->setPosition(m_dice->getContentSize().width / 2, m_dice->getContentSize().height / 2);
    m_dice->addChild(fx);
    // The effect sits on the die as a child and removes itself when its frames have run.
    fx->runAction(engine::Sequence::create(engine::Animate::create(anim), engine::RemoveSelf::create()));
}

void NetFlyGameLayer::dieShown(int colour, int value, int skin) {
    showDice(colour);
    // The die is thrown: the pointer that asked for the tap goes.
    if (auto* pointer = m_widget->getChildByName("Net_fly_point")) pointer->setVisible(false);
    // A value outside 1 to 6 has no picture, so the face stays as showDice() left it.
    if (!m_dice || value < 1 || value > 6) return;
    m_dice->setTexture(DiceFace(skin, value));
}

// Marks a plane that may be chosen by letting it swell and shrink once a second. An earlier pulse
// is stopped first, so repeated calls do not run two at a time.
void NetFlyGameLayer::pulse(int colour, int plane, bool on) {
    engine::Sprite* sprite = planeSprite(colour, plane);
    if (!sprite) return;
    sprite->stopActionByTag(kPulseTagBase + plane);
    if (!on) {
        sprite->setScale(1.0f);
        return;
    }
    sprite->setLocalZOrder(6);
    auto* beat = engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f)));
    beat->setTag(kPulseTagBase + plane);
    sprite->runAction(beat);
}

// Begins a move by storing the road and the planes it strikes, since the steps are played over
// many frames. planeMoveOne() takes the first step at once and then schedules itself; endOfMove()
// closes the move. An empty road goes straight to the end.
void NetFlyGameLayer::moveStarted(int colour, int plane, int skin, const std::vector<net_plane_road>& road,
                                  const std::vector<net_plane_info>& struck) {
    m_moveColour = colour;
    m_movePlane = plane;
    m_road = road;
    m_struck = struck;
    m_step = 0;
    // The colour's planes may still be half size from a stack or enlarged by a pulse.
    for (int p = 0; p < 4; ++p)
        if (engine::Sprite* s = planeSprite(colour, p)) s->setScale(1.0f);
    if (engine::Sprite* sprite = planeSprite(colour, plane)) RunPlaneTexiao(sprite, skin, m_match.variant());
    engine::log("NetFly: move of colour %d plane %d, %zu steps", colour, plane, road.size());
    planeMoveOne();
}

void NetFlyGameLayer::stopMoveSche() { unschedule("net_fly_step"); }

// Turns a plane at once and records the heading in m_direction, so refreshPlaneScale() does not
// apply it a second time. A negative direction changes nothing.
void NetFlyGameLayer::turnPlane(int colour, int plane, int direction) {
    engine::Sprite* sprite = planeSprite(colour, plane);
    if (!sprite || direction < 0) return;
    m_direction[colour & 3][plane & 3] = direction;
    if (m_match.variant() == G::FIGHT)
        sprite->setTexture(fmt("NetFlyGameLayer/fightFly/fight_plane_%d_%d.png", colour, direction));
    else
        sprite->setRotation(90.0f * static_cast<float>(direction));
}

// Plays one step of the stored road. NetFlyMoveSteps::Plan() says what belongs to the step and how
// long it takes; this method turns the plan into one sequence on the sprite, in the order strike,
// wait, sound, jump picture, move, turn, and restacking. The timer at the end brings the next
// step.
void NetFlyGameLayer::planeMoveOne() {
    stopMoveSche();
    engine::Sprite* sprite = m_movePlane >= 0 ? planeSprite(m_moveColour, m_movePlane) : nullptr;
    // The move ends after the last step, and also if its sprite is gone, so the match still gets
    // its moveEnded().
    if (m_movePlane < 0 || m_step >= m_road.size() || !sprite) return endOfMove();
    const int variant = m_match.variant(), own = m_match.ownColour();
    const int colour = m_moveColour, plane = m_movePlane;
    // A copy, because the calls below run later, when m_road may have been cleared.
    const net_plane_road step = m_road[m_step];
    const bool first = m_step == 0, last = m_step + 1 == m_road.size();
    const NetFlyStepPlan plan = NetFlyMoveSteps::Plan(variant, step, last);
    const engine::Vec2 target = planePoint(colour, plane, step.position);
    const int facing = G::FacingOf(variant, colour, G::MapPosByPos(variant, colour, step.position, own), own);
    std::vector<engine::FiniteTimeAction*> seq;
    auto call = [&](std::function<void()> f) { seq.push_back(engine::CallFunc::create(f)); };
    // The strike comes before or after the plane's movement, as the plan says. These two places
    // exclude each other, so it is played once.
    if (plan.strike && plan.strikeFirst) call([this, step] { checkIsStrikeAndAction(step); });
    if (plan.waitBefore > 0) seq.push_back(engine::DelayTime::create(plan.waitBefore));
    if (plan.soundIndex >= 0) call([this, plan] { sound(plan.soundList, plan.soundIndex); });
    if (plan.jumpPicture) {
        static const int kJumpCells[] = {3, 8, 12, 17, 19, 22};
        static const int kJumpDirs[] = {3, 0, 1, 2, 3, 2};
        // The jump picture belongs to six ring cells and is given by direction from seat 0, to
        // which the plane's own seat is added. Cell 12 has direction 1, so a plane of seat 2 shows
        // picture (1 + 2) % 4 = 3.
        const int cell = G::FightCell(colour, step.position, own);
        for (int i = 0; i < 6; ++i)
            if (kJumpCells[i] == cell) {
                const int dir = (kJumpDirs[i] + G::ScreenSeat(colour, own)) % 4;
                call([sprite, colour, dir] { sprite->setTexture(fmt("NetFlyGameLayer/fightFly/jmp_%d_%d.png", colour, dir)); });
            }
    }
    // This turn happens now, before the flight, and not within the sequence. It also updates
    // m_direction, which the check for the turn after landing compares with.
    if (variant == G::CLASSIC && step.kind == NetFlyGameLogic::STEP_FLIGHT && step.position == NetFlyGameLogic::kClassicFlightTo)
        turnPlane(colour, plane, (G::ScreenSeat(colour, own) + 1) % 4);
    if (plan.moveTime > 0) seq.push_back(engine::MoveTo::create(plan.moveTime, target));
    // The heading is compared while the sequence is built, but the turn runs once the plane has
    // arrived.
    if (plan.turn && facing >= 0 && facing != m_direction[colour][plane])
        call([this, colour, plane, facing] { turnPlane(colour, plane, facing); });
    if (plan.strike && !plan.strikeFirst) call([this, step] { checkIsStrikeAndAction(step); });
    if (plan.coincide) call([this] { setPlaneUIWhenCoincide(); });
    // A plane leaving a stack grows back to full size.
    sprite->setScale(1.0f);
    // The moving plane is lifted above the others. Outside the classic board it is lifted at the
    // first step and lowered at the last; a move of a single step does both and stays at rest
    // height.
    if (variant == G::CLASSIC || first) sprite->setLocalZOrder(6);
    if (variant != G::CLASSIC && last) sprite->setLocalZOrder(kPlaneZ);
    // A plan with nothing to show would leave the list empty; this pause of no length gives the
    // sequence something to run.
    seq.push_back(engine::DelayTime::create(0));
    sprite->runAction(engine::Sequence::create(seq));
    // Advanced before the timer is set, so the next call finds the next step, or the end of the
    // road. The last step waits kEndDelay longer before the move is closed.
    ++m_step;
    scheduleOnce([this](float) { planeMoveOne(); }, plan.duration + (last ? NetFlyMoveSteps::kEndDelay : 0),
                 "net_fly_step");
}

// Closes a move: trails go, the whole board is laid out from the model, and the match is told
// last.
void NetFlyGameLayer::endOfMove() {
    m_road.clear();
    // RunPlaneTexiao() gives trails on these two boards alone.
    if (m_match.variant() == G::CLASSIC || m_match.variant() == G::LUDO)
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p)
                if (engine::Sprite* s = planeSprite(c, p)) RemovePlaneTexiao(s);
    refreshPlaneScale();
    if (engine::Sprite* s = m_movePlane >= 0 ? planeSprite(m_moveColour, m_movePlane) : nullptr) s->setLocalZOrder(kPlaneZ);
    // Cleared before moveEnded(), so a move that the match might start from there is not wiped
    // out.
    m_movePlane = -1;
    m_match.moveEnded();
}

void NetFlyGameLayer::setPlaneUIWhenCoincide() {
    // The cell is taken from the model's plane and not from the step being shown.
    const flyPlane* p = m_match.logic().getPlane(m_moveColour, m_movePlane);
    if (p) setPlaneUIByMapPos(p->getMapPos());
}

// Plays what a step does to the planes it strikes. Those found on the step's cell are sent back to
// their hangars after a pause, with a hit picture or, in fight, with shots and an explosion. If
// the step strikes many, the moving plane goes home too. m_struck holds the planes of the whole
// move, so each step has to pick its own.
void NetFlyGameLayer::checkIsStrikeAndAction(const net_plane_road& step) {
    if (m_struck.empty()) return;
    const int variant = m_match.variant(), own = m_match.ownColour();
    const bool fight = variant == G::FIGHT;
    const int cell = G::MapPosByPos(variant, m_moveColour, step.position, own);
    std::vector<engine::Sprite*> hit;
    engine::Vec2 boomAt;
    for (const net_plane_info& s : m_struck) {
        // Positions 2 to 51 lie on the shared track, where planes of different colours can meet.
        // Their own position numbers differ there, so the map cells are compared.
        const bool onCell = s.position >= 2 && s.position <= 51 && G::MapPosByPos(variant, s.color, s.position, own) == cell;
        // A classic flight also hits a plane that it crosses on the way. That plane is recognised
        // by its own position and not by the cell of the landing.
        const bool crossing = variant == G::CLASSIC && s.position == NetFlyGameLogic::kClassicCrossing &&
                              step.position == NetFlyGameLogic::kClassicFlightTo;
        engine::Sprite* sprite = planeSprite(s.color, s.plane);
        if (!(onCell || crossing) || !sprite) continue;
        hit.push_back(sprite);
        // The explosion takes the place of the last plane hit, worked out from the position it was
        // struck on.
        boomAt = planePoint(s.color, s.plane, s.position);
        sprite->setScale(1.0f);
        const int colour = s.color, plane = s.plane;
        const int home = G::ScreenSeat(colour, own);
        // Fight has its own shots further down, so the hit picture is for the other boards.
        auto* effect = engine::CallFunc::create([this, sprite] {
            if (m_match.variant() != G::FIGHT) showHitAnima(sprite);
        });
        // The pause leaves time for the effect, 2 seconds for the shots of fight and half a second
        // for the hit picture. Then the plane flies to its hangar in 0.2 seconds and, after
        // another 0.2, faces as its seat does.
        sprite->runAction(engine::Sequence::create(effect, engine::DelayTime::create(fight ? 2.0f : 0.5f),
                                                   engine::MoveTo::create(0.2f, planePoint(colour, plane, 0)),
                                                   engine::DelayTime::create(0.2f),
                                                   engine::CallFunc::create([this, colour, plane, home] {
                                                       if (engine::Sprite* back = planeSprite(colour, plane)) back->setScale(1.0f);
                                                       turnPlane(colour, plane, home);
                                                   })));
    }
    engine::Sprite* moving = planeSprite(m_moveColour, m_movePlane);
    // In fight a flight that lands on a strike (on 12) turns before the shot; the classic
    // flight to 31 has turned as its step began.
    if (fight && step.kind == NetFlyGameLogic::STEP_FLIGHT &&
        step.position == NetFlyGameLogic::kFightFlightFrom + NetFlyGameLogic::kFightFlightLength)
        turnPlane(m_moveColour, m_movePlane, (G::ScreenSeat(m_moveColour, own) + 1) % 4);
    // Shots need a target on this step; m_struck may hold planes of other steps.
    if (fight && !hit.empty()) showShootAnima(moving, hit, boomAt);
    // The moving plane is lost as well. It waits as long as the struck ones, so they all fly home
    // together.
    if (step.result == NetFlyGameLogic::RESULT_STRIKE_MANY && moving) {
        const int colour = m_moveColour, plane = m_movePlane, home = G::ScreenSeat(colour, own);
        moving->runAction(engine::Sequence::create(engine::DelayTime::create(fight ? 2.0f : 0.5f),
                                                   engine::MoveTo::create(0.2f, planePoint(colour, plane, 0)),
                                                   engine::DelayTime::create(0.2f),
                                                   engine::CallFunc::create([this, colour, plane, home] {
                                                       turnPlane(colour, plane, home);
                                                   })));
    }
    // The counters are brought up to date after the strike; outside fight the call does nothing.
    refreshStrikeNum();
}

// Plays the hit on a struck plane at the place it has now, before it is sent home. The effect lies
// on the board and not on the plane, so it stays behind when the plane leaves, and removes itself.
void NetFlyGameLayer::showHitAnima(engine::Sprite* struck) {
    sound(NetFlyMatch::SOUND_GENERAL, 8);
    // The hint is left out when the die shows 6.
    if (m_match.die() != 6) hint(NetFlyMatch::HINT_SIX, 0);
    engine::Animation* anim = engine::AnimationCache::getInstance()->getAnimation("net_fly_strike");
    engine::Sprite* fx = engine::Sprite::create("NetFlyGameLayer/HitAnimition/001.png");
    if (!fx || !anim) return;
    fx->setName("net_fly_hit_anim");
    fx->setPosition(struck->getPosition());
    m_widget->addChild(fx, 6);
    fx->runAction(engine::Sequence::create(engine::Animate::create(anim), engine::RemoveSelf::create()));
}

// Aims at each struck plane, fires two bullets and lets an explosion follow. The bullets reach the
// target at 1.5 seconds, 0.5 of waiting and 1.0 of flight, which is when the explosion appears.
// The struck planes leave at 2.0 seconds, after it has begun.
void NetFlyGameLayer::showShootAnima(engine::Sprite* moving, const std::vector<engine::Sprite*>& struck,
                                     engine::Vec2 boomAt) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (engine::Sprite* target : struck) {
        sound(NetFlyMatch::SOUND_FIGHT, 3);
        if (m_match.die() != 6) hint(NetFlyMatch::HINT_SIX, 0);
        // Box and bullets have fixed names and the earlier ones are removed first. With several
        // targets, those of the last one remain.
        m_widget->removeChildByName("net_fly_shoot_hint");
        if (engine::Sprite* box = engine::Sprite::create("NetFlyGameLayer/fight_UI/Fight_ShootBox.png")) {
            box->setName("net_fly_shoot_hint");
            box->setPosition(target->getPosition());
            m_widget->addChild(box, 6);
            if (engine::Animation* aim = cache->getAnimation("net_fly_miaozhun")) box->runAction(engine::Animate::create(aim));
        }
        // Without the moving plane there is nowhere to shoot from; the box and the explosion still
        // show.
        if (!moving) continue;
        for (int i = 0; i < 2; ++i) {
            m_widget->removeChildByName(fmt("net_fly_shoot_%d", i));
            engine::Sprite* bullet = engine::Sprite::create("NetFlyGameLayer/fight_UI/FlyShoot.png");
            if (!bullet) continue;
            bullet->setName(fmt("net_fly_shoot_%d", i));
            bullet->setPosition(moving->getPosition());
            // Bullets wait out of sight on the moving plane and are shown when the first one
            // starts.
            bullet->setVisible(false);
            m_widget->addChild(bullet, 6);
            bullet->runAction(engine::Sequence::create(
                engine::DelayTime::create(i == 0 ? 0.5f : 0.8f), engine::CallFunc::create([this] {
                    for (int k = 0; k < 2; ++k)
                        if (auto* b = m_widget->getChildByName(fmt("net_fly_shoot_%d", k))) b->setVisible(true);
                    sound(NetFlyMatch::SOUND_FIGHT, 4);
                }),
                engine::MoveTo::create(1.0f, target->getPosition()), engine::CallFunc::create([this] {
                    // The first bullet to arrive clears the box and both bullets from the board.
                    m_widget->removeChildByName("net_fly_shoot_hint");
                    m_widget->removeChildByName("net_fly_shoot_0");
                    m_widget->removeChildByName("net_fly_shoot_1");
                })));
        }
    }
    auto* boom = dynamic_cast<engine::Sprite*>(m_widget->getChildByName("net_fly_sp_boom"));
    if (!boom) {
        boom = engine::Sprite::create("NetFlyGameLayer/FlyBomb/FlyBomb_1.png");
        if (!boom) return;
        boom->setName("net_fly_sp_boom");
        m_widget->addChild(boom, 6);
    }
    boom->setPosition(boomAt);
    // Kept hidden for the 1.5 seconds until the bullets arrive. The explosion then runs 0.6
    // seconds, with or without its animation, and removes itself.
    boom->setVisible(false);
    engine::Animation* bang = cache->getAnimation("net_fly_boom");
    boom->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::CallFunc::create([this, boom] {
            boom->setVisible(true);
            sound(NetFlyMatch::SOUND_FIGHT, 0);
        }),
        bang ? static_cast<engine::FiniteTimeAction*>(engine::Animate::create(bang)) : engine::DelayTime::create(0.6f),
        engine::RemoveSelf::create()));
}

// Breaks off a roll. A stopped sequence does not reach its last call, so rollEnded() is called
// here in its place; without it the match would go on waiting. If no roll is running, the face
// alone is put right.
void NetFlyGameLayer::stopActions() {
    if (!m_dice) return;
    m_dice->removeChildByName("sp_dice_texiao");
    if (m_dice->getActionByTag(kDiceTag)) {
        m_dice->stopActionByTag(kDiceTag);
        m_match.rollEnded();
        return;
    }
    // A roll animation leaves a frame of its own on the die: back to the last face shown.
    const int colour = m_match.currentColour();
    const int skin = colour == m_match.ownColour() ? store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE) - 1
                                                    : m_match.diceSkinOfSeat(m_match.seatOfColour(colour));
    m_dice->setTexture(DiceFace(skin, m_match.dieShownValue()));
}

// Ends the pulses and nothing else, so a plane that is flying goes on. moveStopped() is the one
// that halts movement.
void NetFlyGameLayer::stopPlaneActions() {
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p)
            if (engine::Sprite* sprite = planeSprite(c, p)) {
                sprite->stopAllActionsByTag(kPulseTagBase + p);
                sprite->setScale(1.0f);
            }
}

// Breaks off a move without telling the match: no step follows and moveEnded() is not called.
// Sprites stop where they are, so the caller has to place them again.
void NetFlyGameLayer::moveStopped() {
    stopMoveSche();
    m_road.clear();
    m_struck.clear();
    m_movePlane = -1;
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p)
            if (engine::Sprite* sprite = planeSprite(c, p)) {
                // This takes the pending flights home of struck planes as well as steps and
                // pulses.
                sprite->stopAllActions();
                RemovePlaneTexiao(sprite);
                sprite->setScale(1.0f);
            }
    // Shots and hits hang on the board and not on the planes, so they are removed by name.
    for (const char* name : {"net_fly_shoot_hint", "net_fly_shoot_0", "net_fly_shoot_1", "net_fly_sp_boom", "net_fly_hit_anim"})
        m_widget->removeChildByName(name);
}

// After a snapshot the strike counters are refreshed and screen seats without a player lose their
// head. The search goes from screen seat to slot, since nothing holds players by screen seat.
void NetFlyGameLayer::restored() {
    refreshStrikeNum();
    for (int seat = 0; seat < 4; ++seat) {
        bool occupied = false;
        for (int i = 0; i < 4; ++i) {
            const player_info& p = m_match.slot(i);
            occupied = occupied || (p.userId != 0 && G::ScreenSeat(m_match.colourOfSeat(p.seat), m_match.ownColour()) == seat);
        }
        if (!occupied) hidePlayerHead(seat);
    }
}

// Returns the board to the state before a match, while the layout, the die and the pointer are
// kept for the next one.
void NetFlyGameLayer::matchReset() {
    moveStopped();
    // Planes are removed rather than hidden, because resetOnePlane() does not change the picture
    // of a sprite it finds. Their headings are forgotten with them.
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p) m_widget->removeChildByName(fmt("net_fly_plane_%d_%d", c, p));
    for (auto& row : m_direction)
        for (int& d : row) d = -1;
    hideAllHeadUI();
    for (int s = 0; s < 4; ++s)
        for (int lamp = 0; lamp < 3; ++lamp)
            if (auto* w = dynamic_cast<engine::ui::ImageView*>(seek(fmt("Image_timeOut_%d_%d", lamp, s))))
                w->loadTexture("NetFlyGameLayer/imgTimeOutLight.png");
    hideWinImg();
    hideStrikeUI();
    for (int s = 0; s < 4; ++s) labelText(fmt("AtlasLabel_hasStrikeNum_%d", s), "0");
    if (m_dice) {
        m_dice->stopAllActions();
        m_dice->setVisible(false);
    }
    if (auto* pointer = m_widget->getChildByName("Net_fly_point")) pointer->setVisible(false);
    // The timer goes together with the ring whose picture it would change.
    unschedule("net_fly_ring_red");
    m_widget->removeChildByName("Fly_down_time");
}

// Hangs a repeating trail on a moving plane and answers whether it did. Other boards than classic
// and Ludo have none, nor do skins for which TrailOffset() gives no place.
bool NetFlyGameLayer::RunPlaneTexiao(engine::Sprite* plane, int skin, int variant) {
    float x = 0, y = 0;
    if (!plane || (variant != G::CLASSIC && variant != G::LUDO) || !NetFlyMoveSteps::TrailOffset(skin, &x, &y))
        return false;
    // Skin 6 has a trail offset but no animation: no trail rather than a null animation.
    engine::Animation* anim = engine::AnimationCache::getInstance()->getAnimation(fmt("net_fly_plane_texiao_%d", skin));
    if (!anim) return false;
    engine::Sprite* trail = engine::Sprite::create(fmt("planeAnimation/%d/plane_anim_%d.png", skin, 1));
    if (!trail) return false;
    // At most one trail a plane: the old one goes before the new one is added.
    RemovePlaneTexiao(plane);
    trail->setName("sp_plane_texiao");
    trail->setPosition(x, y);
    plane->addChild(trail);
    trail->runAction(engine::RepeatForever::create(engine::Animate::create(anim)));
    return true;
}

void NetFlyGameLayer::RemovePlaneTexiao(engine::Sprite* plane) {
    if (plane) plane->removeChildByName("sp_plane_texiao");
}

// Fills the shared animation cache under the names that the effects look up.
void NetFlyGameLayer::BuildAnimations() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // "net_fly_win" is the last animation made, so finding it means that the others are there too.
    // An animation added after it would not be covered by this check.
    if (cache->getAnimation("net_fly_win")) return;
    auto make = [cache](const std::string& name, const std::vector<std::string>& files, float delay) {
        engine::Animation* a = engine::Animation::create();
        for (const std::string& f : files) a->addSpriteFrameWithFile(f);
        a->setDelayPerUnit(delay);
        cache->addAnimation(a, name);
    };
    // Lists the files of an animation. A negative a means that the pattern holds just the frame
    // number.
    auto frames = [](const char* pattern, int a, int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back(a >= 0 ? fmt(pattern, a, i) : fmt(pattern, i));
        return out;
    };
    // Frames of the four dice effects. Each delay is one divided by the count, so an effect lasts
    // one second whatever its number of frames.
    const int diceFrames[4] = {15, 15, 12, 13};
    for (int k = 1; k <= 4; ++k)
        make(fmt("net_fly_dice_texiao_%d", k), frames("diceAnimation/%d/dice_anim_%d.png", k, 1, diceFrames[k - 1]),
             1.0f / static_cast<float>(diceFrames[k - 1]));
    std::vector<std::string> roll;
    // Nine frames from four pictures in the order 1, 2, 3, 0, 1, 2, 3, 0, 1, at 0.1 seconds each:
    // a roll lasts 0.9 seconds.
    for (int i = 1; i <= 9; ++i) roll.push_back(fmt("NetFlyGameLayer/Roll_%1d.png", i % 4));
    make("diceRoll_0", roll, 0.1f);
    for (int s = 1; s <= 10; ++s) {
        std::vector<std::string> f;
        for (int i = 1; i <= 9; ++i) f.push_back(fmt("dice/%d/dice_Action_%d.png", s, i % 4));
        make(fmt("diceRoll_%d", s), f, 0.1f);
    }
    // Trails 1 to 3 are a single picture. Trail 4 takes 13 times 0.4 = 5.2 seconds a round and
    // trail 5 takes 7 times 0.2 = 1.4.
    const int planeFrames[5] = {1, 1, 1, 13, 7};
    const float planeDelay[5] = {1.0f, 1.0f, 1.0f, 0.4f, 0.2f};
    for (int k = 1; k <= 5; ++k)
        make(fmt("net_fly_plane_texiao_%d", k), frames("planeAnimation/%d/plane_anim_%d.png", k, 1, planeFrames[k - 1]),
             planeDelay[k - 1]);
    make("net_fly_miaozhun", frames("NetFlyGameLayer/MiaoZhun/MiaoZhun_%d.png", -1, 1, 9), 0.1f);
    // Starts at frame 2 because the explosion's sprite is created with picture 1.
    make("net_fly_boom", frames("NetFlyGameLayer/FlyBomb/FlyBomb_%d.png", -1, 2, 7), 0.1f);
    make("net_fly_strike", frames("NetFlyGameLayer/HitAnimition/00%d.png", -1, 1, 5), 0.1f);
    make("net_fly_win", frames("NetFlyGameLayer/Fight_Win/Fight_Win_%d.png", -1, 1, 12), 0.1f);
}

// Opening lets the node swell and settle three times in 0.7 seconds. Closing shrinks it and then
// removes it from its parent, so callers do not remove it themselves; until then, for 0.3 seconds,
// it can still be found by name.
void NetFlyGameLayer::RunPopupAction(engine::Node* node, bool open) {
    if (!node) return;
    using engine::ScaleTo;
    if (open) {
        node->runAction(engine::Sequence::create(ScaleTo::create(0.2f, 1.05f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                                 ScaleTo::create(0.1f, 1.02f, 1.08f), ScaleTo::create(0.1f, 1.0f),
                                                 ScaleTo::create(0.1f, 1.01f, 1.02f), ScaleTo::create(0.1f, 1.0f)));
        return;
    }
    node->runAction(engine::Sequence::create(ScaleTo::create(0.2f, 1.06f, 1.1f), ScaleTo::create(0.1f, 0.45f),
                                             ScaleTo::create(0, 0), engine::RemoveSelf::create()));
}

// ---- widgets ----

void NetFlyGameLayer::hint(int n, float delay) {
    // Two hint pictures exist, 0 and 1. Each is made at first need, kept under its name and faded
    // in and out for a second each after the delay.
    if (n < 0 || n > 1) return;
    const std::string name = fmt("net_fly_hint_%d", n);
    auto* picture = dynamic_cast<engine::Sprite*>(getChildByName(name));
    if (!picture) {
        picture = engine::Sprite::create(n == 0 ? "NetFlyGameLayer/NotFly.png" : "NetFlyGameLayer/Tip6.png");
        if (!picture) return;
        picture->setName(name);
        picture->setPosition(360, 713);
        addChild(picture, 10);
    }
    // A hint shown again while still fading starts over from invisible.
    picture->stopAllActions();
    picture->setOpacity(0);
    picture->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(1.0f),
                                                engine::FadeOut::create(1.0f)));
}

void NetFlyGameLayer::sound(int list, int index) {
    static const char* const kGeneral[] = {"VykAudio/Arrive.mp3", "VykAudio/Finish.wav",   "VykAudio/Jump1.mp3",
                                           "VykAudio/Quick1.mp3", "VykAudio/Roll.mp3",     "VykAudio/SixPoint.mp3",
                                           "VykAudio/TakeOff.mp3", "VykAudio/Three_Six.mp3", "VykAudio/ZhuangJi.mp3",
                                           "VykAudio/ZouZi.mp3"};
    static const char* const kFight[] = {"VykAudio/Fight_Bomb.mp3",     "VykAudio/Fight_Jump.mp3",
                                         "VykAudio/Fight_Nofly.mp3",    "VykAudio/Fight_PreShoot.mp3",
                                         "VykAudio/Fight_Shoot.mp3",    "VykAudio/Fight_Six.mp3",
                                         "VykAudio/Fight_TakeOff.mp3",  "VykAudio/Fight_Winner.mp3",
                                         "VykAudio/Fight_Zouzi.mp3"};
    // Sounds play while the music switch is 1. The two limits below are the lengths of the tables,
    // 10 and 9, and must grow with them.
    if (index < 0 || ns_common::MyUserHelper::getInstance()->GetMusicSwitch() != 1) return;
    if (list == NetFlyMatch::SOUND_GENERAL && index < 10) AudioPlaySound(kGeneral[index]);
    if (list == NetFlyMatch::SOUND_FIGHT && index < 9) AudioPlaySound(kFight[index]);
}

void NetFlyGameLayer::searching(bool on) {
    // Whatever an earlier call left is removed first, so switching on twice does not double the
    // text.
    removeChildByName("net_fly_serach_img");
    for (int i = 0; i < 3; ++i) removeChildByName(fmt("dot_full_stop_%d", i));
    if (!on) return;
    const engine::Vec2 at(360, 713);
    if (engine::Sprite* text = engine::Sprite::create("NetFlyGameLayer/imgTextSearching.png")) {
        text->setName("net_fly_serach_img");
        text->setPosition(at);
        addChild(text, 9);
    }
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* dot = engine::Sprite::create("NetFlyGameLayer/imgDot.png");
        if (!dot) continue;
        dot->setName(fmt("dot_full_stop_%d", i));
        // The dots stand to the right of the text, 110, 140 and 170 points from its middle.
        dot->setPosition(at + engine::Vec2(110 + 30 * i, -20));
        dot->setOpacity(0);
        addChild(dot, 9);
        const float fi = static_cast<float>(i);
        // Each dot starts 0.3 seconds after the one before and waits the rest at the end. All
        // three rounds last 1.5 seconds, so the dots stay in step.
        dot->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.3f * fi), engine::FadeIn::create(0.3f), engine::DelayTime::create(0.3f),
            engine::FadeOut::create(0.3f), engine::DelayTime::create(0.3f * (2 - fi)))));
    }
}

// Shows gold won or lost as a picture and a number rising from the player's panel. Nothing appears
// for an amount of 0 or for a colour without a seat.
void NetFlyGameLayer::goldChange(int colour, int amount) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    auto* base = seat >= 0 ? seek(fmt("Image_headBottom_%d", seat)) : nullptr;
    if (seat < 0 || amount == 0 || !base) return;
    // Fades in at once, rises 30 points in 0.5 s and fades out in 0.5 s.
    auto rise = [](engine::Node* node, engine::FiniteTimeAction* last) {
        // The node may still be rising from an earlier change, so its actions are dropped before
        // the new ones start.
        node->stopAllActions();
        node->setOpacity(0);
        node->runAction(engine::Sequence::create(engine::FadeIn::create(0), engine::MoveBy::create(0.5f, engine::Vec2(0, 30)),
                                                 engine::FadeOut::create(0.5f), last));
    };
    const engine::Vec2 at = base->getPosition() + engine::Vec2(0, 60);
    // An earlier change at this seat is cleared away, whether it was a gain or a loss.
    for (const char* old : {"net_fly_gold_add_%d", "net_fly_gold_lose_%d", "net_fly_lose_gold_%d"})
        m_widget->removeChildByName(fmt(old, seat));
    engine::Sprite* picture =
        engine::Sprite::create(amount > 0 ? "NetFlyGameLayer/imgGoldAdd.png" : "NetFlyGameLayer/imgGoldLose.png");
    if (picture) {
        picture->setName(fmt(amount > 0 ? "net_fly_gold_add_%d" : "net_fly_gold_lose_%d", seat));
        picture->setPosition(at);
        m_widget->addChild(picture, 7);
        rise(picture, engine::RemoveSelf::create());
    }
    // A gain is written into a label of the layout, which has to return to its place afterwards. A
    // loss gets digits of its own that remove themselves; it is widened before its sign is turned,
    // so the lowest int does not overflow, and -250 is drawn as 250.
    if (amount > 0) {
        const std::string label = fmt("Label_addGold_%d", seat);
        labelText(label, "+" + std::to_string(amount));
        if (engine::ui::Widget* number = seek(label)) {
            // The label's place is noted the first time. Later calls may find it halfway up, and
            // reading it then would let it creep upwards.
            if (!m_gainHomeKnown[seat]) {
                m_gainHome[seat] = number->getPosition();
                m_gainHomeKnown[seat] = true;
            }
            const engine::Vec2 home = m_gainHome[seat];
            number->setPosition(home);
            number->setVisible(true);
            rise(number, engine::CallFunc::create([this, label, home] {
                labelText(label, "");
                if (engine::ui::Widget* w = seek(label)) w->setPosition(home);
            }));
        }
        return;
    }
    // A loss is drawn in the loss digits, from "0", 17 by 20 points a digit.
    engine::LabelAtlas* digits =
        engine::LabelAtlas::create(std::to_string(-static_cast<long long>(amount)), "NetFlyGameLayer/numGold_lose.png", 17, 20, '0');
    if (!digits) return;
    digits->setName(fmt("net_fly_lose_gold_%d", seat));
    digits->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    digits->setPosition(at + engine::Vec2(20, 0));
    m_widget->addChild(digits, 8);
    rise(digits, engine::RemoveSelf::create());
}

// Sets the badge for the first two places. In fight the winner also gets an animation of 12
// frames, 1.2 seconds, by the seat's bar or at the middle of the board if there is none.
void NetFlyGameLayer::winShown(int colour) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    const int place = m_match.placeOf(colour);
    if (place == 0 || place == 1) {
        if (auto* rank = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_rank_%d", place))) {
            const G::Point at = G::RankPosition(seat);
            rank->setPosition(engine::Vec2(at.x, at.y));
            rank->setVisible(true);
        }
    }
    if (m_match.variant() != G::FIGHT) return;
    auto* bar = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_bar_%d", seat < 0 ? 0 : seat));
    engine::Sprite* win = engine::Sprite::create("NetFlyGameLayer/Fight_Win/Fight_Win_1.png");
    engine::Animation* anim = engine::AnimationCache::getInstance()->getAnimation("net_fly_win");
    if (!win || !anim) return;
    win->setName("net_fly_win_anim");
    win->setPosition((bar ? bar->getPosition() : engine::Vec2(360, 713)) - engine::Vec2(0, 35));
    m_widget->addChild(win, 6);
    win->runAction(engine::Sequence::create(engine::CallFunc::create([this] { sound(NetFlyMatch::SOUND_FIGHT, 7); }),
                                            engine::Animate::create(anim), engine::RemoveSelf::create()));
}

void NetFlyGameLayer::gameStarted() {
    // Panels are redrawn and the lamps of dealt seats lit, so timeouts count from a full row. The
    // strike counters exist for fight alone.
    goldLabels();
    for (int s = 0; s < 4; ++s) {
        const int seat = G::ScreenSeat(m_match.colourOfSeat(s), m_match.ownColour());
        for (int lamp = 0; lamp < 3 && seat >= 0; ++lamp)
            if (auto* w = dynamic_cast<engine::ui::ImageView*>(seek(fmt("Image_timeOut_%d_%d", lamp, seat))))
                w->loadTexture("NetFlyGameLayer/imgTimeOutLight.png");
    }
    if (m_match.variant() == G::FIGHT) initUserStrikeUI();
}

void NetFlyGameLayer::initUserStrikeUI() {
    // The pictures are chosen by colour but the widgets by screen seat, so each player sees the
    // own counter at seat 0.
    for (int s = 0; s < 4; ++s) {
        const int colour = m_match.colourOfSeat(s);
        const int seat = G::ScreenSeat(colour, m_match.ownColour());
        if (seat < 0) continue;
        if (auto* bar = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_bar_%d", seat)))) {
            bar->loadTexture(fmt("NetFlyGameLayer/fight_UI/bar_%d.png", colour));
            bar->setVisible(true);
        }
        if (auto* p = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_showPlane_%d", seat)))) {
            p->loadTexture(fmt("NetFlyGameLayer/fight_UI/showPlane_%d.png", colour));
            p->setVisible(true);
        }
        for (const char* name : {"Image_textStrike_%d", "AtlasLabel_hasStrikeNum_%d", "Image_xieLine_%d",
                                 "AtlasLabel_strikeNumAll_%d"})
            setVisible(fmt(name, seat), true);
    }
    refreshStrikeNum();
}

// The match's logic counts strikes by colour; each count is written to the label of that colour's
// screen seat.
void NetFlyGameLayer::refreshStrikeNum() {
    if (m_match.variant() != G::FIGHT) return;
    for (int c = 0; c < 4; ++c) {
        const int seat = G::ScreenSeat(c, m_match.ownColour());
        if (seat >= 0) labelText(fmt("AtlasLabel_hasStrikeNum_%d", seat), std::to_string(m_match.logic().getStrikeNum(c)));
    }
}

// Clears the play from the screen and puts up the end board. The match is not changed here;
// touchButton() also calls this when a player who has a result leaves early.
void NetFlyGameLayer::gameOver() {
    const int* order = m_match.finishingOrder();
    engine::log("NetFly: game over, places %d %d %d %d", order[0], order[1], order[2], order[3]);
    engine::Node* scene = sceneOf(this);
    if (engine::Node* popup = scene->getChildByName("net_fly_left_popup_layer")) popup->removeFromParent();
    for (int c = 0; c < 4; ++c) planesHidden(c);
    // The countdown would otherwise go on behind the end board.
    unschedule("net_fly_ring_red");
    m_widget->removeChildByName("Fly_down_time");
    removeChildByName("net_fly_hint_0");
    removeChildByName("net_fly_hint_1");
    if (m_dice) m_dice->setVisible(false);
    if (auto* pointer = m_widget->getChildByName("Net_fly_point")) pointer->setVisible(false);
    // Result 2 gets the timed-out board, which has no places to fill.
    const bool putOut = m_match.resultOfSeat(m_match.ownSeat()) == 2;
    // A second call finds the board by its name and does not add another.
    if (!scene->getChildByName("net_fly_end_layer")) {
        NetFlyEndLayer* end = NetFlyEndLayer::createLayer(putOut ? NetFlyEndLayer::TIMED_OUT : NetFlyEndLayer::RESULT);
        if (end) {
            end->setName("net_fly_end_layer");
            end->setButtonHandler([this](int tag) { endButton(tag); });
            if (!putOut) {
                player_info players[4];
                int colours[4], skins[4], kinds[4];
                // The index means two things: players are copied by slot, while colours, skins and
                // results are copied by seat. NetFlyEndLayer joins them through each player's
                // seat.
                for (int i = 0; i < 4; ++i) {
                    players[i] = m_match.slot(i);
                    colours[i] = m_match.colourOfSeat(i);
                    skins[i] = m_match.planeSkinOfSeat(i);
                    kinds[i] = m_match.resultOfSeat(i);
                }
                end->setRank(order, m_match.ownColour(), m_match.variant(), players, colours, skins);
                // Follows setRank(), whose stored order it needs to find the places that lose
                // their gold.
                end->setPlayerOverType(kinds, colours);
            }
            // Lies under the waiting wheel and the offline pop-up, which are added at 10.
            scene->addChild(end, 2);
        }
    }
}

void NetFlyGameLayer::endButton(int tag) {
    switch (tag) {
    case NetFlyEndLayer::TAG_SHARE:
        shareApp(-1);
        return;
    case NetFlyEndLayer::TAG_PLAY_AGAIN:
        m_match.playAgain();
        return;
    case NetFlyEndLayer::TAG_LEAVE:
        // A player still in the match gives up the desk first; either way the lobby opens at once.
        if (!m_match.out()) {
            m_match.setLeaving(true);
            leaveRoom();
        }
        lobby();
        return;
    default:
        return;
    }
}

void NetFlyGameLayer::closeEndLayer() {
    // The board removes itself at the end of the closing animation.
    if (engine::Node* end = sceneOf(this)->getChildByName("net_fly_end_layer")) RunPopupAction(end, false);
}

void NetFlyGameLayer::playAgainAccepted() {
    QuenzilAd::showBanner(1);
    closeEndLayer();
}

void NetFlyGameLayer::roomEntered() { closeEndLayer(); }

void NetFlyGameLayer::reliefGiven() {
    // The toast's text comes from the content file; if that cannot be read, no toast is shown.
    XMLFileUnit texts;
    if (texts.init("NetFlyContent.xml")) quenzil::common::showToast(texts.getStringByKey("server_send_gold").c_str());
}

// ---- touches ----

bool NetFlyGameLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Touches are taken up only in the own turn of a running match; the others are left to
    // whatever lies below.
    const int state = m_match.state();
    return state != NetFlyMatch::WAITING && state != NetFlyMatch::ENDED && m_match.ownColour() >= 0 &&
           m_match.currentColour() == m_match.ownColour();
}

void NetFlyGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The die and the planes are children of the widget, so the touch is turned into its
    // coordinates before their boxes are tested.
    const engine::Vec2 at = m_widget->convertToNodeSpace(touch->getLocation());
    const int own = m_match.ownColour();
    // Checked again because the turn may have passed on between touching and letting go.
    if (m_match.currentColour() != own || own < 0) return;
    // Before the die is shown the only thing to tap is the die; afterwards it is one of the own
    // planes.
    if (m_match.state() == NetFlyMatch::TURN_STARTED || m_match.state() == NetFlyMatch::TURN_DONE) {
        if (m_dice && m_dice->getBoundingBox().containsPoint(at)) m_match.tapDie();
        return;
    }
    if (m_match.state() != NetFlyMatch::DIE_SHOWN) return;
    for (int p = 0; p < m_match.logic().getPlaneNum(); ++p) {
        engine::Sprite* sprite = planeSprite(own, p);
        if (!sprite || !sprite->getBoundingBox().containsPoint(at)) continue;
        m_match.tapPlane(p);
        // Boxes of stacked planes overlap. If the tap was accepted, the match has left DIE_SHOWN
        // and the search ends; if not, the next plane under the finger is tried.
        if (m_match.state() != NetFlyMatch::DIE_SHOWN) return;
    }
}
