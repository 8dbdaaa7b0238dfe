/*
 * Trades points for diamonds in two steps: the wall takes the points first, and only its success
 * sends the diamond request to the game server. A touch on an offer sets m_chosen and m_spinner;
 * the wall's answer reads the one and clears the other. Balance answers go to getJfScoreCallback,
 * from the opening query as well as from the earning view. After onExit the answer to a pending
 * exchange is dropped, through m_open.
 */
#include "netfly/DiamondByPoints.h"

#include <memory>
#include <new>

#include "common/PUB_JfWall.h"
#include "common/PUB_String.h"
#include "common/QuenzilCommon.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetMsgManager.h"
#include "netfly/SohAdsTexts.h"
#include "netfly/SohQuanNote.h"
#include "netfly/UserInfoManager.h"

namespace ns_soh_ads {

namespace {

const char kSpinnerPicture[] = "pointsFordiamond/img_wait.png";
const int kSpinnerZ = 4;

engine::ui::Text* textOf(engine::Node* root, int tag) {
    return dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByTag(root, tag));
}

}  // namespace

// The price of offer i stands OFFER_COUNT places after its diamonds: offer 1 gives kExchange[1],
// 55 diamonds, for kExchange[5], 5000 points.
const int DiamondByPoints::kExchange[2 * OFFER_COUNT] = {10, 55, 150, 800, 1000, 5000, 10000, 50000};

DiamondByPoints* DiamondByPoints::create() {
    auto* layer = new (std::nothrow) DiamondByPoints();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

DiamondByPoints::~DiamondByPoints() = default;

bool DiamondByPoints::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    setOpacity(200);
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    // Set before initUI, which already draws m_balance.
    m_chosen = -1;
    m_balance = 0;
    m_spinner = nullptr;
    initUI();
    setName("DiamondByPointsLayer");
    return true;
}

void DiamondByPoints::initUI() {
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("pointsFordiamond.json");
    if (m_root) {
        addChild(m_root);
        // Tags 2 to 7 run without a gap: close, earn, then the four offers. A button missing from
        // the layout is skipped.
        for (int tag = TAG_CLOSE; tag < TAG_FIRST_OFFER + OFFER_COUNT; ++tag)
            if (auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(m_root, tag)))
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchButton(sender, type); });
        for (int i = 0; i < OFFER_COUNT; ++i)
            if (engine::ui::Text* label = textOf(m_root, TAG_FIRST_OFFER_LABEL + i))
                label->setString(PUB_strformat("%d%s  (%d%s)", kExchange[i], LT_DIAMOND.c_str(),
                                               kExchange[OFFER_COUNT + i], LT_ADS_POINTS2.c_str()));
        if (engine::ui::Text* caption = textOf(m_root, TAG_POINTS_CAPTION)) caption->setString(LT_ADS_POINTS);
    }
    // Draws the 0 set in init; the wall's answer replaces it when it comes.
    refreshInfo();
    PUB_getJfScore([this](bool ok, int balance) { getJfScoreCallback(ok, balance); });
}

void DiamondByPoints::refreshInfo() {
    if (engine::ui::Text* balance = textOf(m_root, TAG_BALANCE)) balance->setString(PUB_strformat("%d", m_balance));
}

void DiamondByPoints::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // Close is tested before the spinner, so the layer can be left while an exchange is pending.
    if (tag == TAG_CLOSE) {
        removeFromParentAndCleanup(true);
        return;
    }
    // The spinner doubles as the busy mark: while it turns, no second exchange starts and m_chosen
    // keeps its offer.
    if (m_spinner) return;
    if (tag == TAG_EARN) {
        setCallback();
        return;
    }
    if (tag < TAG_FIRST_OFFER || tag >= TAG_FIRST_OFFER + OFFER_COUNT) return;
    // Tag 6 gives offer 2: 150 diamonds for 10000 points.
    m_chosen = tag - TAG_FIRST_OFFER;
    m_spinner = engine::Sprite::create(kSpinnerPicture);
    if (m_spinner) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        m_spinner->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
        m_spinner->setScale(2.0f);
        m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, -360)));
        addChild(m_spinner, kSpinnerZ);
    }
    const int diamonds = kExchange[m_chosen];
    const int points = kExchange[OFFER_COUNT + m_chosen];
    const std::string description = PUB_strformat("兑换%d%s，消耗%d积分", diamonds, LT_DIAMOND.c_str(), points);
    // The wall keeps this callback until it answers, which may be after the layer is gone.
    std::weak_ptr<bool> open = m_open;
    // The amount is negative because points are spent: offer 0 changes the score by -1000.
    PUB_changeJfScore(-points, description.c_str(), [this, open](bool ok, int balance) {
        if (open.lock()) changeJfScoreCallback(ok, balance);
    });
}

void DiamondByPoints::getJfScoreCallback(bool ok, int balance) {
    // A failed query keeps the balance last shown.
    if (!ok) return;
    m_balance = balance;
    refreshInfo();
}

void DiamondByPoints::changeJfScoreCallback(bool ok, int balance) {
    // Removed on success and failure alike, which opens the offers to another touch.
    if (m_spinner) {
        m_spinner->removeFromParent();
        m_spinner = nullptr;
    }
    if (!ok) {
        if (SohQuanNote* note = SohQuanNote::create()) addChild(note, kSpinnerZ + 1);
        return;
    }
    m_balance = balance;
    if (m_chosen >= 0 && m_chosen < OFFER_COUNT) {
        const NetFlyProtocol::Bytes body = NetFlyProtocol::EncodeWealthChange(
            UserInfoManager::GetInstance()->getUserID(), 0, kExchange[m_chosen], 1);
        NetMsgManager::GetInstance()->SendData(NetFlyProtocol::MSG_WEALTH_CHANGE,
                                               reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
    }
    refreshInfo();
    // Follows the wall's success; the game server's reply is not awaited here.
    quenzil::common::showToast(LT_EXCHANGE_SUCCESS.c_str());
}

void DiamondByPoints::setCallback() {
    PUB_showJfView([this](bool ok, int balance) { getJfScoreCallback(ok, balance); });
}

void DiamondByPoints::onExit() {
    PUB_getJfScore(PUB_JfCallback([](bool, int) {}));
    // m_open is the only owner, so this expires the weak pointers held by pending exchange
    // callbacks.
    m_open.reset();
    engine::LayerColor::onExit();
}

}  // namespace ns_soh_ads
