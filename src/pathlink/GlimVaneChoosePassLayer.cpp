/*
 * Lays out the chosen level's passes as numbered buttons on page holders that stand side by side,
 * one screen width apart, and slides those holders with the finger. initVirable has to run before
 * initUI, which builds from the level and page numbers it sets. Drags arrive by two routes, the
 * layer's own touch listener and touchButton for pass buttons, and both share m_start and m_last.
 * Either route ends in calLayerPos, which picks the page and counts the steps, and a timer then
 * runs setLayerPos until the holders snap into place. Choosing a pass stores it in UserDefault and
 * replaces the scene with the game.
 */
#include "pathlink/GlimVaneChoosePassLayer.h"

#include <cmath>
#include <cstdio>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "pathlink/GlimVaneChooseLevelScene.h"
#include "pathlink/GlimVaneGameScene.h"
#include "pathlink/GlimVanePlayFlow.h"
#include "shell/AudioHelper.h"
#include "shell/MyUserHelper.h"

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string named(const char* pattern, int value) {
    char s[64];
    snprintf(s, sizeof s, pattern, value);
    return s;
}

// Indexed by the zero-based level, so the order must follow the levels 0 to 4.
const char* const kTitles[] = {"glimVanePassLayer/easy.png", "glimVanePassLayer/medium.png", "glimVanePassLayer/hard.png",
                               "glimVanePassLayer/zellopChallenge.png", "glimVanePassLayer/hardest.png"};

void clickSound() {
    if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1) AudioPlaySound("gv_sound/button.mp3");
}

}  // namespace

void GlimVaneChoosePassLayer::initVirable() {
    m_level = GlimVanePlayFlow::chosenLevel();
    m_passCount = GlimVanePlayFlow::passCount(m_level);
    // Rounds up to whole pages: 60 passes give 59 / 30 + 1 = 2 pages, 61 give 3. A level without
    // passes still has one empty page.
    m_pageCount = m_passCount > 0 ? (m_passCount - 1) / PER_PAGE + 1 : 1;
    m_curPage = settings()->getIntegerForKey(named("choose_pass_cur_page_%d", m_level + 1).c_str(), 0);
    // The stored page can lie past the end if the level now has fewer pages. The upper limit comes
    // first and is at least 0, so the result is a valid page.
    if (m_curPage > m_pageCount - 1) m_curPage = m_pageCount - 1;
    if (m_curPage < 0) m_curPage = 0;
    m_start = m_last = engine::Vec2(0, 0);
    m_dragging = false;
}

bool GlimVaneChoosePassLayer::init() {
    if (!engine::Layer::init()) return false;
    // The page holders are placed by this width, so it must be known before initUI runs.
    m_width = engine::Director::getInstance()->getVisibleSize().width;
    initVirable();
    initUI();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void GlimVaneChoosePassLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = engine::Sprite::create("glimVaneHomePageSceneUI/bac.png");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    engine::Sprite* title = engine::Sprite::create(kTitles[m_level]);
    title->setPosition(engine::Vec2(360, 1109));
    addChild(title, 2);
    // The corner tags 0 and 1 stay below 10, where the pass tags begin, so touchButton can tell
    // them apart.
    const struct {
        const char* picture;
        int tag;
        float x;
    } corners[] = {{"glimVaneChooseLevelLayer/return.png", 0, 70}, {"glimVanePassLayer/btnHelp.png", 1, 640}};
    for (const auto& c : corners) {
        engine::ui::Button* b = engine::ui::Button::create(c.picture);
        b->setTag(c.tag);
        b->setPosition(engine::Vec2(c.x, 1200));
        b->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
        addChild(b, 2);
    }
    initPassUI();
}

void GlimVaneChoosePassLayer::initPassUI() {
    for (int page = 0; page < m_pageCount; ++page) {
        engine::Sprite* holder = engine::Sprite::create();
        // The current page sits at 0 and the others at whole widths from it: with page 1 of three
        // current and a width of 720, the holders stand at -720, 0 and 720.
        holder->setPosition(engine::Vec2(m_width * static_cast<float>(page - m_curPage), 0));
        addChild(holder, 2, named("pass_page_%d", page));
        if (m_pageCount >= 2) {
            engine::Sprite* dot = engine::Sprite::create("glimVanePassLayer/otherPage.png");
            // Centres the row of dots, 36 apart: for three pages and a width of 720 they stand at
            // 324, 360 and 396.
            dot->setPosition(engine::Vec2(m_width / 2 + (page + 1 - (m_pageCount + 1) / 2.f) * 36.f, 80));
            addChild(dot, 2, named("img_cur_page_%d", page));
        }
    }
    buildShownPages();
    // No steps are pending yet, so this goes straight to the final placing and colours the dots.
    setLayerPos(0);
}

// The range can run off either end, such as page -1 when the first page is current; buildPage
// turns those away.
void GlimVaneChoosePassLayer::buildShownPages() {
    // The current page and those a swipe uncovers; the others wait until they are shown.
    for (int page = m_curPage - 1; page <= m_curPage + 1; ++page) buildPage(page);
}

void GlimVaneChoosePassLayer::buildPage(int page) {
    engine::Node* holder = page >= 0 && page < m_pageCount ? getChildByName(named("pass_page_%d", page)) : nullptr;
    // A holder with children counts as built, so a page is not filled twice when it is shown
    // again.
    if (!holder || holder->getChildrenCount() > 0) return;
    const int cleared = GlimVanePlayFlow::clearedCount(m_level);
    const int first = page * PER_PAGE;
    // The last page may be short: with 61 passes, page 2 starts at 60 and holds min(30, 1) = 1
    // button.
    const int count = std::min(PER_PAGE, m_passCount - first);
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        // Five columns and six rows, filled from the top left: i = 0 lies at (100, 900), i = 7 at
        // (360, 760) and i = 29 at (620, 200).
        const engine::Vec2 at(130.f * static_cast<float>(i % 5) + 100.f, static_cast<float>(5 - i / 5) * 140.f + 200.f);
        // The number of cleared passes serves as an index: with 4 cleared, indexes 0 to 3 are
        // done, 4 is the next to play and those from 5 on are locked.
        const char* face = k < cleared ? "glimVanePassLayer/hadChallenge.png"
                                       : (k == cleared ? "glimVanePassLayer/canChallenge.png"
                                                       : "glimVanePassLayer/noChallenge.png");
        engine::ui::Button* b = engine::ui::Button::create(face);
        // choosePass takes the 10 off again to get back to the zero-based pass.
        b->setTag(k + 10);
        b->setPosition(at);
        if (k > cleared)
            b->setTouchEnabled(false);
        else
            b->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
        holder->addChild(b, 2);
        engine::LabelAtlas* number =
            engine::LabelAtlas::create(named("%d", k + 1), "glimVanePassLayer/levelsNum.png", 35, 50, '0');
        if (number) {
            number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            number->setPosition(at + engine::Vec2(0, 5));
            holder->addChild(number, 3);
        }
        if (k == cleared) {
            engine::Sprite* fresh = engine::Sprite::create("glimVanePassLayer/imgNew.png");
            const engine::Size size = b->getContentSize();
            fresh->setPosition(at + engine::Vec2(size.width / 2 - 15, size.height / 2 - 15));
            holder->addChild(fresh, 3);
        }
    }
    // With nothing stored the pass reads as -1, which fits no page because first is at least 0.
    const int lastLevel = settings()->getIntegerForKey("star_last_choose_level", -1);
    const int lastPass = settings()->getIntegerForKey("star_last_choose_pass", -1);
    if (lastLevel == m_level && lastPass >= first && lastPass < first + count) {
        engine::Sprite* marker = engine::Sprite::create("glimVanePassLayer/imgPassShow.png");
        // Must use the same grid as the buttons above. A last pass of 37 is found on page 1 as i =
        // 7, at (360, 760), and is drawn beneath its button.
        const int i = lastPass % PER_PAGE;
        marker->setPosition(
            engine::Vec2(130.f * static_cast<float>(i % 5) + 100.f, static_cast<float>(5 - i / 5) * 140.f + 200.f));
        holder->addChild(marker, 1);
    }
}

// Moving the holders by the same amount keeps them one width apart; the dots stay still.
void GlimVaneChoosePassLayer::moveHolders(float dx) {
    for (int page = 0; page < m_pageCount; ++page)
        if (engine::Node* holder = getChildByName(named("pass_page_%d", page)))
            holder->setPositionX(holder->getPositionX() + dx);
}

void GlimVaneChoosePassLayer::refreshDots() {
    if (m_pageCount < 2) return;
    for (int page = 0; page < m_pageCount; ++page)
        if (auto* dot = dynamic_cast<engine::Sprite*>(getChildByName(named("img_cur_page_%d", page))))
            dot->setTexture(page == m_curPage ? "glimVanePassLayer/curPage.png" : "glimVanePassLayer/otherPage.png");
}

// Claiming the touch is needed to receive its moves and its end.
bool GlimVaneChoosePassLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_start = m_last = touch->getLocation();
    return true;
}

void GlimVaneChoosePassLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    moveHolders(p.x - m_last.x);
    m_last = p;
}

void GlimVaneChoosePassLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    calLayerPos(touch->getLocation());
    schedule([this](float dt) { setLayerPos(dt); }, 0.001f, "glim_vane_slide");
}

// A swipe of 50 or more turns one page, a shorter one slides back. From page 0, a swipe of -200 at
// width 720 makes page 1 current with its holder at 520, which gives 520 / 38 = 13 steps; the last
// 26 units are closed when setLayerPos snaps.
void GlimVaneChoosePassLayer::calLayerPos(const engine::Vec2& point) {
    const float d = point.x - m_start.x;
    if (d >= 50 && m_curPage > 0)
        --m_curPage;
    else if (d <= -50 && m_curPage < m_pageCount - 1)
        ++m_curPage;
    settings()->setIntegerForKey(named("choose_pass_cur_page_%d", m_level + 1).c_str(), m_curPage);
    // The new page's far neighbour may not be built yet, so this comes before the slide starts.
    buildShownPages();
    engine::Node* holder = getChildByName(named("pass_page_%d", m_curPage));
    // The cast drops the fraction, and the sign tells setLayerPos which way to go.
    m_steps = holder ? static_cast<int>(holder->getPositionX() / STEP) : 0;
}

// Takes one step for each timer call and brings m_steps towards 0, from either side. At 0 it stops
// its own timer and puts the holders on exact multiples of the width, which removes the remainder
// and any drift from dragging.
void GlimVaneChoosePassLayer::setLayerPos(float) {
    if (m_steps > 0) {
        moveHolders(-STEP);
        --m_steps;
        return;
    }
    if (m_steps < 0) {
        moveHolders(STEP);
        ++m_steps;
        return;
    }
    unschedule("glim_vane_slide");
    for (int page = 0; page < m_pageCount; ++page)
        if (engine::Node* holder = getChildByName(named("pass_page_%d", page)))
            holder->setPositionX(m_width * static_cast<float>(page - m_curPage));
    refreshDots();
}

void GlimVaneChoosePassLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    const bool pass = tag >= 10 && tag < m_passCount + 10;
    using T = engine::ui::Widget::TouchEventType;
    if (pass && type == T::BEGAN) {
        m_dragging = false;
        return;
    }
    if (pass && type == T::MOVED) {
        const engine::Vec2 p = button->getTouchMovePosition();
        // The first move only sets the starting point, so the holders don't jump by the distance
        // from an earlier touch.
        if (!m_dragging) {
            m_dragging = true;
            m_start = m_last = p;
            return;
        }
        moveHolders(p.x - m_last.x);
        m_last = p;
        return;
    }
    // A swipe that starts on a pass button may end outside it, which arrives as a cancel. The
    // corner buttons react to a proper end alone.
    if (type != T::ENDED && !(pass && type == T::CANCELED)) return;
    if (pass && m_dragging) {
        // A finger that shifts by less than 3 still counts as a press: 100 to 102 opens the pass,
        // 100 to 140 is a drag that slides back to the same page.
        if (std::fabs(m_last.x - m_start.x) >= 3.f) {
            calLayerPos(m_last);
            schedule([this](float dt) { setLayerPos(dt); }, 0.001f, "glim_vane_slide");
            return;
        }
        m_dragging = false;
    }
    if (tag == 0) {
        if (GlimVaneChooseLevelScene* levels = GlimVaneChooseLevelScene::create())
            engine::Director::getInstance()->replaceScene(levels);
        clickSound();
    } else if (tag == 1) {
        // The game layer reads this flag in its init, so it has to be set before the scene is
        // created.
        settings()->setBoolForKey("glim_vane_is_guide", true);
        if (GlimVaneGameScene* game = GlimVaneGameScene::createScene()) engine::Director::getInstance()->replaceScene(game);
    } else if (pass) {
        choosePass(tag);
        clickSound();
    }
}

// Stores the choice before the game scene is created. The two star_last keys are read back by
// buildPage to place the marker on the next visit.
void GlimVaneChoosePassLayer::choosePass(int tag) {
    settings()->setIntegerForKey("glim_vane_choose_pass", tag - 10);
    settings()->setIntegerForKey("star_last_choose_level", m_level);
    settings()->setIntegerForKey("star_last_choose_pass", tag - 10);
    if (GlimVaneGameScene* game = GlimVaneGameScene::createScene()) engine::Director::getInstance()->replaceScene(game);
}
