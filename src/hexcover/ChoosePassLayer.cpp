/*
 * Shows the passes of the chosen level as pages of buttons that slide sideways. initVirable reads
 * the level and the stored page, init works out the counts, and initUI builds every page at once,
 * side by side. The layer's own touch handlers and the button callback share m_touchStart and
 * m_lastTouch; both drag the pages directly, then let calLayerPos pick a page and a scheduled
 * setLayerPos bring it into place. A tap on a pass starts the game, or offers its box of hints
 * first, and collecting the box rebuilds the screen.
 */
#include "hexcover/ChoosePassLayer.h"

#include <cmath>

#include "common/PUB_String.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "hexcover/ChooseLevelScene.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexAnimations.h"
#include "hexcover/QorvexGameLayer.h"
#include "hexcover/QorvexGameScene.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexProgress.h"
#include "hexcover/QorvexPassRules.h"
#include "shell/AudioHelper.h"
#include "shell/MyUserHelper.h"

namespace {
const char* const g_sImgTitle[4] = {"levelsLayer/easy.png", "levelsLayer/medium.png", "levelsLayer/hard.png",
                                    "levelsLayer/zellopChallenge.png"};
constexpr int kReturnTag = 0;
// Pass tags start at 10, clear of the return button's 0: the pass with index t has tag t + 10 and
// shows the number t + 1.
constexpr int kFirstPassTag = 10;
constexpr float kSlideStep = 38.f;
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
std::string twoDigits(int n) { return n < 10 ? PUB_strformat("0%d", n) : PUB_strformat("%d", n); }
void buttonSound() {
    if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1) AudioPlaySound(qorvex::kButtonSound);
}
// The sheet starts at the character '0', so a digit picks its own cell and ':' , which follows '9'
// in ASCII, picks the eleventh.
engine::LabelAtlas* atlas(const std::string& text, const char* sheet, int w, int h, const engine::Vec2& at) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, sheet, w, h, '0');
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    return label;
}
}  // namespace

ChoosePassLayer::ChoosePassLayer() { initVirable(); }

// Runs from the constructor, so m_level is known before init asks for its pass count, and again
// before the rebuild in touchGetBox. It sets m_boxPass back to 4, so a caller that still needs the
// old number must use it first.
void ChoosePassLayer::initVirable() {
    m_level = QorvexProgress::chosenLevel();
    m_curPage = store()->getIntegerForKey(PUB_strformat(qorvex::kCurPageFormat, m_level + 1).c_str(), 0);
    m_touchStart = m_lastTouch = engine::Vec2();
    m_boxPass = 4;
    m_slideSteps = 0;
    m_dragging = false;
}

bool ChoosePassLayer::init() {
    if (!engine::Layer::init()) return false;
    // Both counts must be set before initUI, which loops over them. The rebuild after a box does
    // not come through here and keeps these values.
    m_passCount = QorvexProgress::passCount(m_level);
    m_pageCount = QorvexPassRules::pageCount(m_passCount);
    initUI();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

engine::Node* ChoosePassLayer::page(int p) const { return getChildByName(PUB_strformat("pass_page_%d", p)); }

void ChoosePassLayer::showAnimation(float) { QorvexAddBackgroundAnimation(this); }

void ChoosePassLayer::initUI() {
    const engine::Size visible = visibleSize();
    // A stored page that no longer exists (fewer passes) would leave every page off screen.
    m_curPage = QorvexPassRules::clampPage(m_curPage, m_pageCount);
    engine::Sprite* background = engine::Sprite::create("homeLayer/bac.jpg");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    showAnimation(0);
    scheduleOnce([this](float dt) { showAnimation(dt); }, 6.f, "qorvex_show_animation");
    engine::Sprite* title = engine::Sprite::create(g_sImgTitle[m_level >= 0 && m_level < 4 ? m_level : 0]);
    title->setPosition(engine::Vec2(0.5f * visible.width, 0.935f * visible.height));
    addChild(title, 2);
    engine::Sprite* line = engine::Sprite::create("chooseLevelLayer/downLine.png");
    line->setPosition(engine::Vec2(0.5f * visible.width, 0.9f * visible.height));
    addChild(line, 2);
    engine::ui::Button* back = engine::ui::Button::create("chooseLevelLayer/return.png");
    back->setTag(kReturnTag);
    back->setPosition(engine::Vec2(0.1f * visible.width, 0.95f * visible.height));
    back->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
    addChild(back, 2);
    // This key takes the level counted from 0, unlike the page, box and best-time keys, which take
    // m_level + 1. choosePass treats passes numbered up to this value as won.
    m_unlocked = store()->getIntegerForKey(PUB_strformat(qorvex::kChallengePassFormat, m_level).c_str(), 0);
    for (int p = 0; p < m_pageCount; ++p) {
        engine::Node* pageNode = engine::Node::create();
        pageNode->setName(PUB_strformat("pass_page_%d", p));
        pageNode->setPosition(engine::Vec2(visible.width * p, 0));
        addChild(pageNode, 2);
        engine::Sprite* dot = engine::Sprite::create(p == m_curPage ? "levelsLayer/curPage.png" : "levelsLayer/otherPage.png");
        dot->setName(PUB_strformat("img_cur_page_%d", p));
        // Centres the row of dots with 36 between neighbours: three pages give offsets of -36, 0
        // and 36, four give -54, -18, 18 and 54.
        dot->setPosition(engine::Vec2(visible.width / 2 + (p + 1 - (m_pageCount + 1) / 2.f) * 36, 200));
        addChild(dot, 2);
        // t counts through the whole level, not the page; the second condition cuts the last page
        // short when the passes do not fill it.
        for (int t = p * QorvexPassRules::kPassesPerPage;
             t < (p + 1) * QorvexPassRules::kPassesPerPage && t < m_passCount; ++t) {
            const engine::Vec2 at(QorvexPassRules::passX(t), QorvexPassRules::passY(t));
            engine::ui::Button* button = engine::ui::Button::create("levelsLayer/noChallenge.png");
            button->setTag(t + kFirstPassTag);
            button->setPosition(at);
            // Lets a touch on a pass button go on to the layer beneath as well. Both handlers
            // advance m_lastTouch, so a position one of them has already applied shifts the pages
            // by 0 in the other.
            button->setSwallowTouches(false);
            button->addTouchEventListener(
                [this](engine::Ref* s, engine::ui::Widget::TouchEventType type) { touchButton(s, type); });
            pageNode->addChild(button, 2);
            const int k = t + 1;
            const bool box = QorvexPassRules::boxAward(k) > 0;
            switch (QorvexPassRules::faceOf(t, m_unlocked)) {
                case QorvexPassRules::Face::Won: {
                    button->loadTextureNormal("levelsLayer/hadChallenge.png");
                    const engine::Size size = button->getContentSize();
                    const engine::Vec2 corner(at.x - size.width / 2 + 11, at.y + size.height / 2 - 11);
                    engine::Sprite* bottom = engine::Sprite::create("gameLayer/numBottom.png");
                    bottom->setPosition(corner);
                    pageNode->addChild(bottom, 2);
                    pageNode->addChild(atlas(std::to_string(k), "levelsLayer/levelsNum.png", 20, 28, corner), 3);
                    // A won pass with a box shows the closed box until this flag is set, and its
                    // best time from then on. touchGetBox writes the same key.
                    const bool opened =
                        store()->getBoolForKey(PUB_strformat(qorvex::kOpenBoxFormat, m_level + 1, k).c_str(), false);
                    if (box && !opened) {
                        if (engine::Armature* closed = QorvexCreateBoxAnimation()) {
                            closed->setName(PUB_strformat("pass_box_%d", k));
                            closed->setPosition(at);
                            pageNode->addChild(closed, 3);
                        }
                    } else {
                        showMinTime(store()->getIntegerForKey(
                                        PUB_strformat(qorvex::kMinPassTimeFormat, m_level + 1, k).c_str(), 0),
                                    at, pageNode);
                    }
                    break;
                }
                case QorvexPassRules::Face::Open:
                    button->loadTextureNormal("levelsLayer/canChallenge.png");
                    pageNode->addChild(atlas(std::to_string(k), "levelsLayer/canChallengeNum.png", 28, 40, at), 2);
                    break;
                case QorvexPassRules::Face::Locked:
                    pageNode->addChild(atlas(std::to_string(k), "levelsLayer/cantChallengeNum.png", 28, 40, at), 2);
                    if (box) {
                        engine::Sprite* closed = engine::Sprite::create("levelsLayer/cantGet.png");
                        closed->setPosition(at);
                        pageNode->addChild(closed, 3);
                    }
                    // choosePass does not test for locked passes itself, so the disabled button is
                    // what keeps them from starting.
                    button->setTouchEnabled(false);
                    break;
            }
        }
    }
    // m_slideSteps is 0 here, so this call skips the sliding and goes straight to placing the
    // pages around m_curPage.
    setLayerPos(0);
}

// Splits the time into minutes and seconds of at least two digits: 125 seconds show as 02:05, and
// a pass with no stored time as 00:00.
void ChoosePassLayer::showMinTime(int seconds, const engine::Vec2& position, engine::Node* pageNode) {
    engine::Sprite* label = engine::Sprite::create("levelsLayer/useTime.png");
    label->setPosition(position + engine::Vec2(0, 20));
    pageNode->addChild(label, 2);
    pageNode->addChild(atlas(twoDigits(seconds / 60), "levelsLayer/useTimeNum.png", 20, 28, position + engine::Vec2(-25, -20)), 2);
    pageNode->addChild(atlas(":", "levelsLayer/useTimeNum.png", 20, 28, position + engine::Vec2(0, -20)), 2);
    pageNode->addChild(atlas(twoDigits(seconds % 60), "levelsLayer/useTimeNum.png", 20, 28, position + engine::Vec2(25, -20)), 2);
}

void ChoosePassLayer::movePages(float dx) {
    for (int p = 0; p < m_pageCount; ++p)
        if (engine::Node* n = page(p)) n->setPositionX(n->getPositionX() + dx);
}

bool ChoosePassLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_touchStart = m_lastTouch = touch->getLocation();
    return true;
}

void ChoosePassLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    movePages(touch->getLocation().x - m_lastTouch.x);
    m_lastTouch = touch->getLocation();
}

void ChoosePassLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    calLayerPos(touch->getLocation());
    startSlide();
}

// Repeats setLayerPos until that finds no steps left and removes this schedule by its key, so the
// two names must agree.
void ChoosePassLayer::startSlide() {
    schedule([this](float dt) { setLayerPos(dt); }, 0.001f, "qorvex_slide_pages");
}

// Picks the page from the whole drag: 50 or more to the right goes back one, 50 or more to the
// left goes on one, and at either end or for less the page stays. The steps come from where that
// page now stands, rounded toward zero. With a width of 720 and a drag of -100, the next page is
// at 620, which gives 16 steps of 38.
void ChoosePassLayer::calLayerPos(const engine::Vec2& position) {
    const float dx = position.x - m_touchStart.x;
    if (dx >= 50 && m_curPage > 0) --m_curPage;
    else if (dx <= -50 && m_curPage < m_pageCount - 1) ++m_curPage;
    store()->setIntegerForKey(PUB_strformat(qorvex::kCurPageFormat, m_level + 1).c_str(), m_curPage);
    engine::Node* current = page(m_curPage);
    m_slideSteps = current ? static_cast<int>(current->getPositionX() / kSlideStep) : 0;
}

// Moves one step per call toward the chosen page. When none are left it sets exact positions,
// which removes the remainder the division dropped: 620 minus 16 steps of 38 leaves 12. The dots
// change only at this point.
void ChoosePassLayer::setLayerPos(float) {
    if (m_slideSteps > 0) {
        movePages(-kSlideStep);
        --m_slideSteps;
        return;
    }
    if (m_slideSteps < 0) {
        movePages(kSlideStep);
        ++m_slideSteps;
        return;
    }
    unschedule("qorvex_slide_pages");
    const float width = visibleSize().width;
    for (int p = 0; p < m_pageCount; ++p) {
        if (engine::Node* n = page(p)) n->setPosition(engine::Vec2(width * (p - m_curPage), 0));
        if (auto* dot = dynamic_cast<engine::Sprite*>(getChildByName(PUB_strformat("img_cur_page_%d", p))))
            dot->setTexture(p == m_curPage ? "levelsLayer/curPage.png" : "levelsLayer/otherPage.png");
    }
}

// Tells a tap from a drag for all buttons of the layer. CANCELED is handled with ENDED so that a
// drag which finishes off its button still settles on a page; only the return button insists on
// ENDED.
void ChoosePassLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    using Type = engine::ui::Widget::TouchEventType;
    switch (type) {
        case Type::BEGAN:
            m_dragging = false;
            m_touchStart = m_lastTouch = button->getTouchBeganPosition();
            break;
        case Type::MOVED: {
            const engine::Vec2 at = button->getTouchMovePosition();
            // The first move only sets the starting point, so the pages do not jump by the
            // distance covered before it.
            if (!m_dragging) {
                m_dragging = true;
                m_touchStart = m_lastTouch = at;
            }
            movePages(at.x - m_lastTouch.x);
            m_lastTouch = at;
            break;
        }
        case Type::ENDED:
        case Type::CANCELED:
            // Any move event sets m_dragging, so a tap with a slight tremble would count as a
            // drag; a net shift under 3 turns it back into a tap.
            if (std::fabs(m_lastTouch.x - m_touchStart.x) < 3) m_dragging = false;
            if (tag == kReturnTag && type == Type::ENDED) {
                buttonSound();
                if (engine::Scene* next = ChooseLevelScene::create()) engine::Director::getInstance()->replaceScene(next);
            } else if (m_dragging) {
                calLayerPos(m_lastTouch);
                startSlide();
            } else if (tag >= kFirstPassTag && tag < m_passCount + kFirstPassTag) {
                if (type == Type::ENDED) buttonSound();
                choosePass(tag);
                if (type == Type::CANCELED) buttonSound();
            }
            break;
    }
}

// k is the pass number counted from 1, so tag 10 gives 1. A won pass whose box is still closed
// offers the box instead of starting; once that is collected, the next tap plays the pass. The
// game gets the index from 0, both in the stored choice and in the map path.
void ChoosePassLayer::choosePass(int tag) {
    const int k = tag - 9;
    const bool opened = store()->getBoolForKey(PUB_strformat(qorvex::kOpenBoxFormat, m_level + 1, k).c_str(), false);
    if (QorvexPassRules::boxAward(k) > 0 && k <= m_unlocked && !opened) {
        m_boxPass = k;
        showPopupGetBox(QorvexPassRules::boxAward(k));
        return;
    }
    store()->setIntegerForKey(qorvex::kChoosePass, tag - kFirstPassTag);
    if (QorvexGameScene* scene = QorvexGameScene::createSceneWithTmx(QorvexGameLayer::mapPathOf(m_level, k - 1)))
        engine::Director::getInstance()->replaceScene(scene);
}

void ChoosePassLayer::showPopupGetBox(int hints) {
    if (store()->getBoolForKey(qorvex::kHasPopup, false)) return;
    CommonPopupQorvex* popup = CommonPopupQorvex::createHintAward(
        hints, true, [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchGetBox(s, t); });
    // The pop-up hangs on the running scene, not on this layer, so it survives removeAllChildren
    // in touchGetBox.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (popup && running) running->addChild(popup, 20);
}

void ChoosePassLayer::touchGetBox(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() != CommonPopupQorvex::kLeftTag) return;
    CommonPopupQorvex* popup = nullptr;
    // Climbs from the pressed button to the pop-up that holds it, however deeply the button is
    // nested.
    for (engine::Node* up = button->getParent(); up && !popup; up = up->getParent())
        popup = dynamic_cast<CommonPopupQorvex*>(up);
    if (!popup) return;
    // The extra reference keeps the pop-up, and the pressed button inside it, alive until the
    // calls below are done with them.
    popup->retain();
    popup->collectAward();
    // Must come before the rebuild: initVirable resets m_boxPass, and initUI reads this flag to
    // decide between the box and the best time.
    store()->setBoolForKey(PUB_strformat(qorvex::kOpenBoxFormat, m_level + 1, m_boxPass).c_str(), true);
    // With kWatchVideo set the pages are left as they are; the flag is cleared at the end in both
    // cases.
    if (!store()->getBoolForKey(qorvex::kWatchVideo, false)) {
        removeAllChildren();
        initVirable();
        initUI();
    }
    popup->close();
    popup->release();
    store()->setBoolForKey(qorvex::kWatchVideo, false);
}
