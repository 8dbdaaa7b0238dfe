/*
 * Sets up the play layer for one map and passes frame, key and app-state events on to it. The
 * stored game-layer flag is true from init until the destructor. The back key is routed first by
 * the stored pop-up flag and then by the names of the scene's children, so the flag and the open
 * pop-ups have to agree.
 */
#include "hexcover/QorvexGameScene.h"

#include "common/Stat.h"
#include "engine/Layer.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexGameLayer.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexProgress.h"
#include "hexcover/QorvexVideoOffer.h"
#include "shell/SceneRegistry.h"

namespace {
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

// The stored level and pass are read each time the factory runs, so they must be stored before the
// scene is asked for.
REGISTER_SCENE_FACTORY("QorvexGameScene", [] {
    return QorvexGameScene::createSceneWithTmx(QorvexGameLayer::mapPathOf(
        QorvexProgress::chosenLevel(), QorvexProgress::chosenPass()));
});

QorvexGameScene* QorvexGameScene::createSceneWithTmx(const std::string& path) {
    return engine::createInstance<QorvexGameScene>(path);
}

QorvexGameScene::~QorvexGameScene() { store()->setBoolForKey(qorvex::kIsGameLayer, false); }

bool QorvexGameScene::init(const std::string& path) {
    if (!CBaseScene::init()) return false;
    store()->setBoolForKey(qorvex::kIsGameLayer, true);
    m_layer = QorvexGameLayer::create();
    if (!m_layer) return false;
    // The path goes in before drawMap, which takes none itself. A refused map does not fail init:
    // the scene still opens, with an empty board.
    m_layer->setTmx(path);
    m_layer->drawMap();
    m_layer->drawMapBoard();
    m_layer->drawPart();
    addChild(m_layer);
    listenForKeyReleases();
    scheduleUpdate();
    return true;
}

void QorvexGameScene::update(float dt) {
    CBaseScene::update(dt);
    QorvexShowVideoOfferIfDue(this);
}

void QorvexGameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // The key is ignored during the guide, and also on level 0, pass 0 while the guide setting is
    // true, which is its default in a fresh store.
    if (!m_layer || m_layer->board().guideOn() ||
        (store()->getBoolForKey(qorvex::kGameGuide, true) && m_layer->level() == 0 && m_layer->pass() == 0))
        return;
    if (!store()->getBoolForKey(qorvex::kHasPopup, false)) {
        m_layer->btnReturn();
        return;
    }
    // The award pop-up is looked for first because it can be open together with one of the others.
    // If gameOverLayer is still there after the removal, the clock and the flag stay as they are,
    // and the next press closes that one.
    if (CommonPopupQorvex* award = CommonPopupQorvex::topmost(this, CommonPopupQorvex::kAwardName)) {
        award->removeFromParent();
        const bool others = getChildByName("returnLayer") || getChildByName("resetLayer") ||
                            getChildByName("gameOverLayer");
        if (!others) {
            m_layer->continueTime();
            CommonPopupQorvex::clearFlagUnlessOpen(this);
        }
        return;
    }
    // Closing the end pop-up takes its buttons away, so showNextBtn puts a way onward over the
    // tray.
    if (CommonPopupQorvex* over = CommonPopupQorvex::topmost(this, "gameOverLayer")) {
        over->close();
        showNextBtn();
        return;
    }
    if (getChildByName("returnLayer")) {
        m_layer->continueGame();
        return;
    }
    if (getChildByName("resetLayer")) m_layer->unReset();
}

void QorvexGameScene::EnterBackGround() {
    Stat_GameStopTime("qorvex_game");
    if (m_layer) m_layer->btnPause();
    CBaseScene::EnterBackGround();
}

void QorvexGameScene::EnterForeGround() {
    CBaseScene::EnterForeGround();
    Stat_GameStartTime();
}

void QorvexGameScene::showNextBtn() {
    if (!m_layer) return;
    engine::Node* back = m_layer->getChildByName("qorvax_part_bac");
    if (!back) return;
    const engine::Size size = back->getContentSize();
    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 192), size.width, size.height);
    cover->setName("qorvex_next_cover");
    // A colour layer is placed by its lower left corner, the tray back by its middle: a 600 x 200
    // back at (320, 100) puts the cover at (20, 0).
    cover->setPosition(back->getPosition() - engine::Vec2(size.width / 2, size.height / 2));
    // After the last challenge pass the cover stays without a button.
    if (!m_layer->isLastChallengePass()) {
        engine::ui::Button* next = engine::ui::Button::create("popupLayer/btnNextPass.png");
        next->setTag(QorvexGameLayer::kNextPassTag);
        next->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        next->addTouchEventListener(
            [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { m_layer->touchBtnGameOver(s, t); });
        cover->addChild(next, 3);
    }
    m_layer->addChild(cover, 10);
}
