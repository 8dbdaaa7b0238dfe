/*
 * Builds a dimmed layer with two buttons and runs it from the status that CCheckUpdateLevels
 * holds. The layer keeps no state of its own for the download: update polls the status each frame
 * and swaps the spinner for a result picture, while the buttons and plain touches choose their
 * action by the same status. A result is left by a touch, which puts the status back to idle;
 * after a failure the prompt stays open for another try, after a success it closes.
 */
#include "services/CUpdateLevels.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "services/CCheckUpdateLevels.h"

namespace ns_common {

namespace {
const uint8_t kDimOpacity = 192;
const float kTitleDrop = 140;
const float kButtonHeight = 140;
const float kButtonInset = 20;
const float kTurnSeconds = 1.5f;
}  // namespace

CUpdateLevels* CUpdateLevels::create(int z, engine::Node* parent, const std::string& game, engine::Ref* target,
                                     SEL_UpdateLevelsCallback selector) {
    // z goes to init, which sets it on the layer, so addChild below needs no order of its own.
    CUpdateLevels* layer = engine::createInstance<CUpdateLevels>(z, game);
    if (!layer) return nullptr;
    // The target is stored as a plain pointer without a retain, so it has to outlive the layer.
    layer->m_target = target;
    layer->m_selector = selector;
    if (parent) parent->addChild(layer);
    return layer;
}

CUpdateLevels::CUpdateLevels() = default;

CUpdateLevels::~CUpdateLevels() = default;

bool CUpdateLevels::init(int z, const std::string& game) {
    // An opacity of 192 out of 255 lets about a quarter of the scene behind show through.
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) return false;
    setName("CUpdateLevels");
    setLocalZOrder(z);
    m_game = game;

    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_bg = engine::Sprite::create("update_levels/bg.png");
    if (!m_bg) return false;
    m_bg->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    addChild(m_bg);
    const engine::Size bg = m_bg->getContentSize();

    engine::Sprite* title = engine::Sprite::create("update_levels/title.png");
    title->setPosition(engine::Vec2(bg.width / 2, bg.height - kTitleDrop));
    m_bg->addChild(title);

    auto handler = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); };
    // The buttons stand at a quarter and three quarters of the background, each moved 20 towards
    // the middle: for a width of 600 that gives x = 170 and x = 430.
    const struct {
        const char* picture;
        int tag;
        float x;
    } buttons[] = {{"update_levels/now.png", TAG_NOW, bg.width / 4 + kButtonInset},
                   {"update_levels/later.png", TAG_LATER, bg.width * 3 / 4 - kButtonInset}};
    for (const auto& b : buttons) {
        engine::ui::Button* button = engine::ui::Button::create(b.picture);
        if (!button) return false;
        button->setTag(b.tag);
        button->setPosition(engine::Vec2(b.x, kButtonHeight));
        button->addTouchEventListener(handler);
        m_bg->addChild(button, 1);
    }

    // Being tied to this node, the listener follows its place in the scene graph, and swallowing
    // keeps claimed touches from the nodes below.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Polling starts at once, so a download that had already ended before the prompt opened shows
    // its result on the next frame.
    scheduleUpdate();
    return true;
}

// The data pointer refers to a local variable: the receiver must read the code during the call and
// not keep the pointer. The node argument is null.
void CUpdateLevels::callBack(int code) {
    if (m_target && m_selector) (m_target->*m_selector)(nullptr, &code);
}

// The pointers are cleared together with the removal, since they would otherwise refer to sprites
// the parent has let go; null also tells the other methods to create new ones.
void CUpdateLevels::clearResult() {
    if (m_result) m_result->removeFromParent();
    if (m_progress) m_progress->removeFromParent();
    m_result = nullptr;
    m_progress = nullptr;
}

// The status is idle before the callback runs, so the receiver already sees the new state. The
// removal comes last because it may destroy this object.
void CUpdateLevels::acknowledge() {
    CCheckUpdateLevels::SetStatus(UPDATE_LEVELS_IDLE);
    callBack(kUpdateLevelsAcknowledged);
    removeFromParent();
}

void CUpdateLevels::touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // In the idle state the tag decides; once there is a result, either button just dismisses it.
    switch (CCheckUpdateLevels::GetStatus()) {
        case UPDATE_LEVELS_IDLE:
            if (button->getTag() == TAG_NOW) {
                CCheckUpdateLevels* updater = CCheckUpdateLevels::Instance();
                if (updater) updater->DownloadLevels(m_game);
                // A second press while the status is still idle finds the spinner in place and
                // adds no other. One full turn of 360 degrees per 1.5 seconds lets the repeat run
                // on without a jump.
                if (!m_progress) {
                    m_progress = engine::Sprite::create("update_levels/process.png");
                    const engine::Size bg = m_bg->getContentSize();
                    m_progress->setPosition(engine::Vec2(bg.width / 2, bg.height / 2));
                    m_progress->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, -360)));
                    m_bg->addChild(m_progress, 2);
                }
                // update unschedules itself after showing a result, so a retry after a failure has
                // to start it again.
                scheduleUpdate();
            } else if (button->getTag() == TAG_LATER) {
                callBack(kUpdateLevelsLater);
                removeFromParent();
            }
            break;
        case UPDATE_LEVELS_INSTALLED:
            acknowledge();
            break;
        case UPDATE_LEVELS_FAILED:
            CCheckUpdateLevels::SetStatus(UPDATE_LEVELS_IDLE);
            clearResult();
            break;
        default:
            break;
    }
}

void CUpdateLevels::update(float) {
    const int status = CCheckUpdateLevels::GetStatus();
    if (status != UPDATE_LEVELS_INSTALLED && status != UPDATE_LEVELS_FAILED) return;
    if (m_progress) m_progress->removeFromParent();
    m_progress = nullptr;
    if (!m_result) {
        m_result = engine::Sprite::create(status == UPDATE_LEVELS_INSTALLED ? "update_levels/success.png"
                                                                            : "update_levels/fail.png");
        const engine::Size bg = m_bg->getContentSize();
        m_result->setPosition(engine::Vec2(bg.width / 2, bg.height / 2));
        m_bg->addChild(m_result, 2);
    }
    // The result stays until it is touched, so there is nothing left to poll.
    unscheduleUpdate();
}

// Returning true claims the touch; without it the listener would neither swallow it nor get
// onTouchEnded.
bool CUpdateLevels::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// A touch beside the buttons dismisses a result just as a button does; in the other states it is
// swallowed with no effect.
void CUpdateLevels::onTouchEnded(engine::Touch*, engine::Event*) {
    const int status = CCheckUpdateLevels::GetStatus();
    if (status == UPDATE_LEVELS_INSTALLED) {
        acknowledge();
    } else if (status == UPDATE_LEVELS_FAILED) {
        CCheckUpdateLevels::SetStatus(UPDATE_LEVELS_IDLE);
        clearResult();
    }
}

}  // namespace ns_common
