/*
 * Shows a modal revive offer and tells its owner the single outcome. The revive count decides
 * which buttons initUI builds. Gold and give-up taps go through buttonCallback, while a watched
 * video sets the global g_popAliveReward, which update polls each frame. Both paths end in report,
 * which calls the owner's handler and then removes the pop-up, so the owner should set its
 * callback before the player can act.
 */
#include "blocks/popping/CPopAlive.h"

#include "common/CVideoBtn.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "shell/MyUserHelper.h"

int g_popAliveReward = 0;

namespace {
constexpr int kGoldTag = 1;
constexpr int kGiveUpTag = 2;
constexpr int kVideoFlagAlive = 1;
}  // namespace

// The result is autoreleased, so the caller must add it to a parent or retain it to keep it.
CPopAlive* CPopAlive::create(int zOrder, int count) {
    CPopAlive* layer = new (std::nothrow) CPopAlive();
    if (!layer) return nullptr;
    if (!layer->init(zOrder, count)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Being static, it has no pop-up to report to, so it only leaves the flag for update. Any result
// but 1 leaves the offer open.
void CPopAlive::videoCallback(int result) {
    if (result != 1) return;
    g_popAliveReward = 1;
    quenzil::common::onEvent("show_video", "alive");
}

bool CPopAlive::init(int zOrder, int count) {
    if (count == 3) return false;
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    setLocalZOrder(zOrder);
    // Must be stored before initUI, which chooses the buttons by it.
    m_count = count;
    if (!initUI()) return false;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan returning true, this keeps touches from reaching the screen
    // beneath.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

// Count 1 offers the video alone, count 2 gold alone, and other counts both, or gold alone when
// there is no video. Give-up is offered in each case. A missing background fails the whole pop-up,
// but a missing title is tolerated.
bool CPopAlive::initUI() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* board = engine::Sprite::create("pasue/ico_alive_bg.png");
    if (!board) return false;
    const engine::Vec2 place(win.width / 2, win.height / 2 + 100);
    addChild(board);
    const float w = board->getContentSize().width, h = board->getContentSize().height;
    if (engine::Sprite* title = engine::Sprite::create("pasue/alive_title.png")) {
        title->setPosition(engine::Vec2(w / 2, h - title->getContentSize().height / 2 - 60));
        board->addChild(title);
    }
    m_giveUp = engine::ui::Button::create("pasue/ico_alive_no.png");
    if (m_giveUp) {
        const engine::Size size = m_giveUp->getContentSize();
        m_giveUp->setPosition(engine::Vec2(w - size.width / 2 - 10, h - size.height / 2 - 10));
        m_giveUp->setTag(kGiveUpTag);
        m_giveUp->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { buttonCallback(s, t); });
        board->addChild(m_giveUp);
    }
    if (m_count != 2) {
        m_video = QuenzilAd::createVideoPalyBtn(board, "ico_video_alive.png", engine::Vec2(w / 4, h - 230), 1,
                                               kVideoFlagAlive, videoCallback);
        // A hidden video button counts as no video; clearing the pointer lets the code below test
        // m_video alone.
        if (m_video && !m_video->isVisible()) {
            m_video->removeFromParent();
            m_video = nullptr;
        }
        // Without gold on offer there would be no way to revive, so creation fails. This also
        // guarantees m_video is set where count 1 centres it below.
        if (!m_video && m_count == 1) return false;
    }
    scheduleUpdate();
    if (m_count == 1) {
        m_video->setPosition(engine::Vec2(w / 2, h - 230));
    } else {
        m_revive = engine::ui::Button::create("pasue/ico_alive_ok.png");
        if (m_revive) {
            // On a board 600 wide the gold button sits at 450 beside the video at 150, or at 300
            // when alone.
            m_revive->setPosition(engine::Vec2(m_video ? 3 * w / 4 : w / 2, h - 230));
            m_revive->setTag(kGoldTag);
            m_revive->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { buttonCallback(s, t); });
            board->addChild(m_revive);
        }
    }
    // Starts just above the visible area and slides down to its place in one second.
    board->setPosition(engine::Vec2(place.x, win.height + h / 2));
    board->runAction(engine::MoveTo::create(1.0f, place));
    return true;
}

void CPopAlive::buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    if (button->getTag() == kGoldTag) {
        // The balance is only compared here, not reduced; code 101 tells the owner of the choice.
        // With 100 gold the revive is reported, with 99 a toast appears and the offer stays open.
        if (ns_common::MyUserHelper::getInstance()->getTotalUserGold() >= PRICE) {
            report(CODE_GOLD_REVIVE);
            return;
        }
        const int language = quenzil::common::getSystemLanguage();
        quenzil::common::showToast(language == 1 ? "金币不足" : language == 10 ? "コインが足りない" : "gold not enough");
    } else if (button->getTag() == kGiveUpTag) {
        report(CODE_GIVE_UP);
    }
}

void CPopAlive::update(float) {
    if (g_popAliveReward != 1) return;
    // Polling stops and the reward is cleared before reporting, so the handler cannot lead to the
    // same reward being taken twice.
    unscheduleUpdate();
    g_popAliveReward = 0;
    report(CODE_FREE_REVIVE);
}

void CPopAlive::report(int code) {
    // The owner may replace this pop-up's parent in its handler: stay alive until the end.
    retain();
    if (m_target && m_member) {
        // The handler gets a null sender and a pointer to this local, so it must copy the code
        // before returning. The target is not retained and must outlive the pop-up.
        int result = code;
        (m_target->*m_member)(nullptr, &result);
    }
    removeFromParent();
    // This may destroy the object, so no member may be touched afterwards.
    release();
}
