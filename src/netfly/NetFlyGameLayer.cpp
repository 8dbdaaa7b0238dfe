#include "netfly/NetFlyGameLayer.h"

#include <algorithm>
#include <cstdio>

#include "common/PUB_Time.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyBoardGeometry.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetMsgManager.h"
#include "netfly/UserInfoManager.h"
#include "shell/LanguageCodes.h"

namespace G = NetFlyBoardGeometry;
namespace P = NetFlyProtocol;

namespace {

constexpr int kPlaneZ = 5;
constexpr int kDiceTag = 1;
constexpr int kPulseTagBase = 10;
constexpr float kStepSeconds = 0.3f;
constexpr float kRollSeconds = 0.6f;
const engine::Vec2 kDicePoint[4] = {{205, 243}, {205, 1165}, {517, 1165}, {517, 243}};

UserInfoManager* store() { return UserInfoManager::GetInstance(); }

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
    if (NetMsgManager::GetInstance()) NetMsgManager::GetInstance()->SetMsgProcessObj(nullptr);
}

bool NetFlyGameLayer::init() {
    if (!engine::Layer::init()) return false;
    int room = store()->getEnterRoomID();
    if (G::VariantOfRoom(room) < 0) room = 110;
    m_match.setRoom(room);
    m_match.setScreen(this);
    setGameWidget();
    if (!m_widget) return false;
    setBoard();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void NetFlyGameLayer::setGameWidget() {
    const int variant = m_match.variant();
    const bool fightLayout = variant == G::FIGHT || variant == G::FIGHT_LAYOUT_ONLY;
    m_widget = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(
        fightLayout ? "NetFlyGameLayerFightUI_1.json" : "NetFlyGameLayerUI_1.json");
    if (!m_widget) return;
    m_widget->setName("net_fly_game_widget");
    addChild(m_widget, 1);
    if (!fightLayout) {
        for (int k = 0; k <= 52; ++k)
            if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_map_point_%d", k))) w->setVisible(false);
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p)
                if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_plane_init_pos_%d_%d", c, p)))
                    w->setVisible(false);
    }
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
    board->loadTexture(fmt("NetFlyGameLayer/ChessBoard_%d.png", m_match.variant() == G::FIGHT_LAYOUT_ONLY ? 1 : m_match.variant()));
    if (m_match.variant() == G::LUDO) {
        static const int kSafe[] = {9, 22, 35, 48};
        for (int p : kSafe) {
            const G::Point at = G::LudoPos(p);
            auto* star = engine::Sprite::create("NetFlyGameLayer/btnSafeStar.png");
            if (!star) continue;
            star->setPosition(board->convertToNodeSpace(m_widget->convertToWorldSpace(engine::Vec2(at.x, at.y))));
            board->addChild(star, 1);
        }
    }
}

void NetFlyGameLayer::onEnter() {
    engine::Layer::onEnter();
    NetMsgManager::GetInstance()->SetMsgProcessObj(this);
    m_match.startPacing();
    scheduleUpdate();
    if (store()->getUserID() <= 0) {
        m_loggingIn = true;
        NetMsgManager::GetInstance()->ConnectToServer();
        schedule([this](float dt) { enterOnItsOwn(dt); }, 0.1f, "net_fly_enter");
    }
}

void NetFlyGameLayer::onExit() {
    unschedule("net_fly_enter");
    NetMsgManager::GetInstance()->SetMsgProcessObj(nullptr);
    engine::Layer::onExit();
}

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
    m_match.setSecondsLeft(16.0f - static_cast<float>(PUB_GetCurrentTime() - m_match.turnStartTime()));
}

int NetFlyGameLayer::HandleNetMsg(unsigned short id, char* data, int length) {
    if (id == P::MSG_LOGIN_OK && m_loggingIn) {
        m_loggingIn = false;
        store()->setEnterRoomID(m_match.room());
        NetMsgManager::GetInstance()->requestEnterUserRoom();
        return 0;
    }
    if (id == P::MSG_DESK_ENTERED || id == P::MSG_DESK_ENTERED_TOO) {
        P::DeskEntered desk;
        if (P::DecodeDeskEntered(reinterpret_cast<const uint8_t*>(data), length, &desk)) store()->setCurDeskID(desk.deskId);
    }
    m_match.handle(id, reinterpret_cast<const uint8_t*>(data), length);
    return 0;
}

void NetFlyGameLayer::HandleUserOffLine() { engine::log("NetFly: offline (busy layer and offline pop-up not built)"); }

int NetFlyGameLayer::sendGameData(uint16_t id, const char* body, int length) {
    return NetMsgManager::GetInstance()->sendGameData(id, body, length) == 0 ? 0 : -1;
}

int NetFlyGameLayer::sendMatch(uint16_t id, const NetFlyMatchMsgs::Bytes& body) {
    return sendGameData(id, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
}

int NetFlyGameLayer::sendBare(uint16_t id, const NetFlyMatchMsgs::Bytes& body) {
    return NetMsgManager::GetInstance()->SendData(id, reinterpret_cast<const char*>(body.data()),
                                                  static_cast<int>(body.size())) == 0
               ? 0
               : -1;
}

// ---- seats ----

void NetFlyGameLayer::labelText(const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(m_widget, name)))
        label->setString(text);
}

void NetFlyGameLayer::seated(int, const player_info& player) {
    const int seat = G::ScreenSeat(m_match.colourOfSeat(player.seat), m_match.ownColour());
    // Before the colours are dealt the seats count from the own one.
    const int shown = seat >= 0 ? seat : (player.seat - m_match.ownSeat() + 4) % 4;
    labelText(fmt("Label_player_name_%d", shown), player.nickname);
    labelText(fmt("AtlasLabel_goldNum_%d", shown), std::to_string(static_cast<int32_t>(player.gold & 0xFFFFFFFF)));
}

void NetFlyGameLayer::deskCleared() {
    for (int s = 0; s < 4; ++s) {
        labelText(fmt("Label_player_name_%d", s), "");
        labelText(fmt("AtlasLabel_goldNum_%d", s), "");
    }
}

void NetFlyGameLayer::goldLabels() {
    for (int i = 0; i < 4; ++i)
        if (m_match.slot(i).userId != 0) seated(i, m_match.slot(i));
}

void NetFlyGameLayer::timeoutLamps(int colour, int count) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    for (int lamp = 0; lamp < count && seat >= 0; ++lamp)
        if (auto* w = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_timeOut_%d_%d", lamp, seat)))
            w->setColor(engine::Color3B(110, 110, 110));
}

// ---- board and planes ----

void NetFlyGameLayer::boardDressed(int own) {
    auto* board = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(m_widget, "Image_board"));
    if (board && own >= 0) {
        if (m_match.variant() == G::CLASSIC) board->loadTexture(fmt("NetFlyGameLayer/ChessBoard_0_%d.png", own));
        if (m_match.variant() == G::LUDO) board->setRotation(-90.0f * static_cast<float>(own));
        if (m_match.variant() == G::FIGHT) board->loadTexture(fmt("NetFlyGameLayer/ChessBoard_1_%d.png", own));
    }
    for (int s = 0; s < 4; ++s) seated(s, m_match.slot(s));
    goldLabels();
    if (!m_dice) {
        m_dice = engine::Sprite::create("NetFlyGameLayer/dice_6.png");
        if (m_dice) {
            m_dice->setName("Net_fly_dice");
            m_widget->addChild(m_dice, 4);
        }
    }
    if (m_dice) m_dice->setVisible(false);
}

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

void NetFlyGameLayer::resetOnePlane(int colour, int plane, int skin) {
    if (colour < 0) return;
    const flyPlane* model = m_match.logic().getPlane(colour, plane);
    const engine::Vec2 at = planePoint(colour, plane, model ? model->getPos() : 0);
    if (engine::Sprite* existing = planeSprite(colour, plane)) {
        existing->setPosition(at);
        existing->setVisible(true);
        return;
    }
    const int room = m_match.room();
    const std::string base = (room == 110 || room == 112)
                                 ? "NetFlyGameLayer/classicFly/Classicplane"
                                 : (room == 111 ? "NetFlyGameLayer/fightFly/fight_plane" : "");
    if (base.empty()) return;
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    std::string file;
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
        const int skin = colour == own ? store()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_PLANE) - 1
                                       : m_match.planeSkinOfSeat(s);
        for (int p = 0; p < m_match.logic().getPlaneNum(); ++p) resetOnePlane(colour, p, skin);
    }
    refreshPlaneScale();
}

void NetFlyGameLayer::setPlaneUIByMapPos(int cell) {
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

void NetFlyGameLayer::refreshPlaneScale() {
    std::vector<int> drawn;
    const int own = m_match.ownColour();
    for (int s = 0; s < 4; ++s) {
        const int colour = m_match.colourOfSeat(s);
        for (int p = 0; colour >= 0 && p < m_match.logic().getPlaneNum(); ++p) {
            const flyPlane* plane = m_match.logic().getPlane(colour, p);
            engine::Sprite* sprite = planeSprite(colour, p);
            if (!sprite) continue;
            if (plane->getPos() == 0) {
                sprite->setScale(1.0f);
                sprite->setPosition(planePoint(colour, p, 0));
            }
            const int cell = plane->getMapPos();
            if (cell < 1 || std::find(drawn.begin(), drawn.end(), cell) == drawn.end()) {
                setPlaneUIByMapPos(cell);
                drawn.push_back(cell);
            }
            const int facing = G::FacingOf(m_match.variant(), colour,
                                           G::MapPosByPos(m_match.variant(), colour, plane->getPos(), own), own);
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

void NetFlyGameLayer::putOut(int colour, int) {
    planesHidden(colour);
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    if (auto* head = engine::ui::Helper::seekWidgetByName(m_widget, fmt("Image_head_%d", seat)))
        head->setColor(engine::Color3B(128, 128, 128));
}

// ---- turn, die and moves ----

void NetFlyGameLayer::showDice(int colour) {
    const int seat = G::ScreenSeat(colour, m_match.ownColour());
    if (!m_dice || seat < 0) return;
    m_dice->setPosition(kDicePoint[seat]);
    m_dice->setVisible(true);
}

void NetFlyGameLayer::turnShown(int colour, float secondsLeft) {
    showDice(colour);
    engine::log("NetFly: turn of colour %d die %d %.0f s%s", colour, m_match.die(), secondsLeft,
                colour == m_match.ownColour() ? " (own)" : "");
}

void NetFlyGameLayer::rollStarted(int colour, int) {
    showDice(colour);
    if (!m_dice) return m_match.rollEnded();
    m_dice->stopActionByTag(kDiceTag);
    auto* roll = engine::Sequence::create(engine::RotateBy::create(kRollSeconds, 720.0f),
                                          engine::CallFunc::create([this] {
                                              m_dice->setRotation(0);
                                              m_match.rollEnded();
                                          }));
    roll->setTag(kDiceTag);
    m_dice->runAction(roll);
}

void NetFlyGameLayer::dieShown(int colour, int value, int skin) {
    showDice(colour);
    if (!m_dice || value < 1 || value > 6) return;
    m_dice->setTexture(skin <= 0 ? fmt("NetFlyGameLayer/dice_%d.png", value) : fmt("dice/%d/dice_%d.png", skin, value));
}

void NetFlyGameLayer::pulse(int colour, int plane, bool on) {
    engine::Sprite* sprite = planeSprite(colour, plane);
    if (!sprite) return;
    sprite->stopActionByTag(kPulseTagBase + plane);
    if (!on) return;
    sprite->setLocalZOrder(6);
    auto* beat = engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f)));
    beat->setTag(kPulseTagBase + plane);
    sprite->runAction(beat);
}

void NetFlyGameLayer::moveStarted(int colour, int plane, int, const std::vector<net_plane_road>& road,
                                  const std::vector<net_plane_info>&) {
    engine::Sprite* sprite = planeSprite(colour, plane);
    if (!sprite || road.empty()) {
        refreshPlaneScale();
        m_match.moveEnded();
        return;
    }
    sprite->setScale(1.0f);
    sprite->setLocalZOrder(kPlaneZ + 1);
    std::vector<engine::FiniteTimeAction*> steps;
    for (const net_plane_road& step : road) steps.push_back(engine::MoveTo::create(kStepSeconds, planePoint(colour, plane, step.position)));
    steps.push_back(engine::CallFunc::create([this] {
        refreshPlaneScale();
        m_match.moveEnded();
    }));
    sprite->runAction(engine::Sequence::create(steps));
}

void NetFlyGameLayer::stopActions() {
    if (m_dice && m_dice->getActionByTag(kDiceTag)) {
        m_dice->stopActionByTag(kDiceTag);
        m_dice->setRotation(0);
        m_match.rollEnded();
    }
}

void NetFlyGameLayer::gameOver() {
    const int* order = m_match.finishingOrder();
    engine::log("NetFly: game over, places %d %d %d %d (end board not built)", order[0], order[1], order[2], order[3]);
}

// ---- touches ----

bool NetFlyGameLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void NetFlyGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = m_widget->convertToNodeSpace(touch->getLocation());
    const int own = m_match.ownColour();
    if (m_match.currentColour() != own || own < 0) return;
    if (m_match.state() == NetFlyMatch::TURN_STARTED || m_match.state() == NetFlyMatch::TURN_DONE) {
        if (m_dice && m_dice->getBoundingBox().containsPoint(at)) m_match.tapDie();
        return;
    }
    if (m_match.state() != NetFlyMatch::DIE_SHOWN) return;
    for (int p = 0; p < m_match.logic().getPlaneNum(); ++p) {
        engine::Sprite* sprite = planeSprite(own, p);
        if (!sprite || !sprite->getBoundingBox().containsPoint(at)) continue;
        m_match.tapPlane(p);
        if (m_match.state() != NetFlyMatch::DIE_SHOWN) return;
    }
}
