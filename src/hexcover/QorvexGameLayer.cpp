/*
 * Puts the puzzle on screen and turns input into calls on m_board, which holds the state of play.
 * initVirable resets the state, initUI builds the nodes, and each touch handler passes its point
 * to the board and then calls syncPieces to make the sprites match. A winning drop leads through
 * gameOver to delayGameOver and its popup, whose buttons leave for a chooser scene or call rebuild
 * to start a pass in place. Timers are scheduled under string keys, and the key is what stops them
 * again. Values that must outlive the layer, such as hint counts, the popup flag and best times,
 * go through UserDefault.
 */
#include "hexcover/QorvexGameLayer.h"

#include <algorithm>

#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_String.h"
#include "common/PUB_Time.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilReward.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "hexcover/ChooseLevelScene.h"
#include "hexcover/ChoosePassScene.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexAnimations.h"
#include "hexcover/QorvexGameScene.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexProgress.h"
#include "hexcover/QorvexMapReader.h"
#include "hexcover/QorvexVideoOffer.h"
#include "shell/AudioHelper.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

const char* const QorvexGameLayer::kName = "qorvex_game_layer";

namespace {
// Indexed by block value: 0 is the empty slot, 1 the barrier, 2 to 12 the piece colours. Board and
// tray values are used as the index directly, so the order must not change.
const char* const g_sUrlBlock[QorvexBoard::kColours] = {
    "gameLayer/0_bottom.png", "gameLayer/1_barrier.png", "gameLayer/2_Light.png",  "gameLayer/3_Light.png",
    "gameLayer/4_Light.png",  "gameLayer/5_Light.png",   "gameLayer/6_Light.png",  "gameLayer/7_Light.png",
    "gameLayer/8_Light.png",  "gameLayer/9_Light.png",   "gameLayer/10_Light.png", "gameLayer/11_Light.png",
    "gameLayer/12_Light.png"};
// Border pictures clockwise from the top. bordersOf returns indexes into this table, and the two
// side tables below share its order.
const char* const g_sMapBoard[6] = {"gameLayer/top.png",    "gameLayer/rightUp.png",  "gameLayer/rightDown.png",
                                    "gameLayer/bottom.png", "gameLayer/leftDown.png", "gameLayer/leftUp.png"};
// The index becomes the button's tag in buttonUI and its slot in m_buttons, so the order has to
// agree with kReturnTag, kResetTag and kHintTag.
const char* const g_sBtnName[3] = {"chooseLevelLayer/return.png", "gameLayer/reset.png", "gameLayer/hint.png"};
const char* const kPartBackName = "qorvax_part_bac";
const char* const kFingerName = "qorvex_guide_finger";
const char* const kMusicName = "qorvex_check_music";
const char* const kHintCounterName = "game_scene_pass_num";
// Shared by the popups of btnReturn and btnPause, which is why continueGame can close either one
// by this name.
const char* const kReturnLayer = "returnLayer";
const char* const kResetLayer = "resetLayer";
const char* const kGameOverLayer = "gameOverLayer";
constexpr int kPopupZ = 20;
// Out of 255, so about half transparent. Used for the drop preview as well as for hints.
constexpr int kPreviewOpacity = 125;
// Side anchors in the order of g_sMapBoard, and the neighbour on each side.
const float kSideAnchor[6][2] = {{0.5f, 1.f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.5f, 0.f}, {0.25f, 0.25f}, {0.25f, 0.75f}};
// Column and row steps. Rows are doubled, so the cell straight above is two rows up, while a
// slanted neighbour is one column and one row away. Each step keeps the parity of column + row, so
// a board cell leads to another board cell.
const int kSideNeighbour[6][2] = {{0, 2}, {1, 1}, {1, -1}, {0, -2}, {-1, -1}, {-1, 1}};
struct GuidePath {
    engine::Vec2 from, to;
};
// One path per guide step, from a piece in the tray up to its place on the board. The points are
// fixed pixels, so they suit only the pass that guideUI allows the guide on.
const GuidePath kGuidePaths[3] = {{{299, 216}, {449, 779}}, {{390, 202}, {317, 772}}, {{486, 176}, {398, 610}}};

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
// The switch holds 1 for sound on and 0 for off. The music check box reads the other way round:
// selected means off.
bool soundOn() { return ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1; }
// Pads to two digits but does not cut: 7 gives "07", 42 gives "42" and 100 gives "100".
std::string twoDigits(int n) { return n < 10 ? PUB_strformat("0%d", n) : PUB_strformat("%d", n); }
engine::Vec2 toVec(QorvexPoint p) { return engine::Vec2(p.x, p.y); }
QorvexPoint toPoint(const engine::Vec2& v) { return QorvexPoint{v.x, v.y}; }
engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
bool ended(engine::ui::Widget::TouchEventType type) { return type == engine::ui::Widget::TouchEventType::ENDED; }
// A sender that is not a node yields -1, which matches none of the tags 0 to 2 given out in
// buttonUI.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

// The banner offset is read once here and raises the tray and its background in drawPart, so both
// must use the same value to stay aligned.
QorvexGameLayer::QorvexGameLayer() : m_bannerOffset(QuenzilAd::getAdBannerOffset("qorvex_free")) {}

// initVirable has to run before initUI, because the title, the guide test and the statistics key
// all read m_level and m_pass. The touch listener is added last, when the board and its sprites
// are in place.
bool QorvexGameLayer::init() {
    if (!engine::Layer::init()) return false;
    setName(kName);
    initVirable();
    initUI();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan claims goes no further; one it declines stays available to
    // whatever lies behind the layer.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

// guideUI has already decided during init whether the guide runs, so guideOn() is valid here. No
// banner is asked for while the guide is on.
void QorvexGameLayer::onEnter() {
    engine::Layer::onEnter();
    Stat_GameStartTime();
    if (!m_board.guideOn()) QuenzilAd::showBanner(1);
}

void QorvexGameLayer::onExit() {
    Stat_GameStopTime("qorvex_game");
    QuenzilAd::hideBanner();
    engine::Layer::onExit();
}

// Null when the layer is not a direct child of a Scene. Popups are attached to the scene and not
// to the layer, so that they survive the removeAllChildren in rebuild.
engine::Scene* QorvexGameLayer::scene() const { return dynamic_cast<engine::Scene*>(getParent()); }

void QorvexGameLayer::playButtonSound() const {
    if (soundOn()) AudioPlaySound(qorvex::kButtonSound);
}

// Level and pass count from 0 in the code and from 1 in file names: level 0, pass 4 asks for the
// map numbered 1 and 5. The downloaded map is preferred once the update flag is set.
std::string QorvexGameLayer::mapPathOf(int level, int pass) {
    if (store()->getBoolForKey(qorvex::kHadUpdated, false)) {
        const std::string updated = engine::FileUtils::getInstance()->getWritablePath() +
                                    PUB_strformat(qorvex::kUpdatedMapFormat, level + 1, pass + 1);
        // A pack that lacks a pass leaves that pass to the packaged map.
        if (engine::FileUtils::getInstance()->isFileExist(updated)) return updated;
    }
    const std::string packaged = PUB_strformat(qorvex::kPackagedMapFormat, level + 1, pass + 1);
    // An empty result means the search paths did not resolve the name; the relative path is then
    // returned as it is, and the failure shows up when the map is read.
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(packaged);
    return full.empty() ? packaged : full;
}

// Puts the state back to the start of a pass and reads the chosen level and pass afresh, which is
// how rebuild moves on to another pass. It leaves m_tmxPath alone, so a caller that changes the
// pass must set the path itself.
void QorvexGameLayer::initVirable() {
    m_board.reset();
    clearSpriteTables();
    m_level = QorvexProgress::chosenLevel();
    m_pass = QorvexProgress::chosenPass();
    engine::log("QorvexGameLayer: level %d pass %d", m_level + 1, m_pass + 1);
    m_startTick = PUB_GetTickCount();
    m_elapsed = 0;
}

// Drops only the pointers and removes no node. In rebuild the sprites are already gone by now, and
// a pointer left in these tables would be used by the next syncPieces or hint blink.
void QorvexGameLayer::clearSpriteTables() {
    m_cellSprites.clear();
    for (int c = 0; c < QorvexBoard::kColours; ++c) {
        m_traySprites[c].clear();
        m_fullSprites[c].clear();
        m_previewSprites[c].clear();
        m_hintSprites[c].clear();
    }
    for (auto*& b : m_buttons) b = nullptr;
    m_hintCounter = m_hintCounterBottom = nullptr;
}

// buttonUI must come before guideUI, which hides the buttons or hangs the hint counter on one of
// them.
void QorvexGameLayer::initUI() {
    const engine::Size visible = visibleSize();
    engine::Sprite* background = engine::Sprite::create("homeLayer/bac.jpg");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    showAnimation(0);
    scheduleOnce([this](float dt) { showAnimation(dt); }, 6.f, "qorvex_show_animation");
    Stat_GameStartTimes(PUB_strformat("qorvex_%d_%d", m_level + 1, m_pass + 1).c_str());
    titleUI();
    timeUI();
    buttonUI();
    guideUI();
    if (!m_redraw) {
        // drawMap fills the board's grids and creates the cell sprites. drawMapBoard walks those
        // sprites and drawPart reads the tray values loaded with them, so neither can come first.
        drawMap();
        drawMapBoard();
        drawPart();
    }
}

void QorvexGameLayer::showAnimation(float) { QorvexAddBackgroundAnimation(this); }

void QorvexGameLayer::titleUI() {
    const engine::Size visible = visibleSize();
    const float y = visible.height * 0.935f;
    struct Part {
        std::string text;
        float x;
    };
    // Digits are 38 px wide. A one-digit pass is centred 38 px from the middle, so its left edge
    // is at 38 - 19 = 19; a two-digit one is centred at 57, and 57 - 38 is 19 again. The gap after
    // the colon thus stays the same from pass 10 on.
    const Part parts[] = {{std::to_string(m_level + 1), visible.width / 2 - 38},
                          {":", visible.width / 2},
                          {std::to_string(m_pass + 1), visible.width / 2 + (m_pass >= 9 ? 57.f : 38.f)}};
    for (const Part& part : parts) {
        // The atlas starts at '0', and ':' follows '9' in ASCII, so the colon is drawn as the
        // eleventh glyph of the same picture.
        engine::LabelAtlas* label = engine::LabelAtlas::create(part.text, "gameLayer/levelNum.png", 38, 57, '0');
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2(part.x, y));
        addChild(label, 5);
    }
}

void QorvexGameLayer::timeUI() {
    const engine::Size visible = visibleSize();
    engine::Sprite* title = engine::Sprite::create("gameLayer/useTime.png");
    title->setPosition(engine::Vec2(100, 0.97f * visible.height));
    addChild(title, 5);
    struct Part {
        const char* name;
        const char* text;
        float x;
    };
    // With 24 px glyphs the minutes cover 40 to 88, the colon 88 to 112 and the seconds 112 to
    // 160, so the three labels touch without overlapping. The colon has no name because showTime
    // never changes it.
    const Part parts[] = {{"use_time_min", "00", 64}, {"", ":", 100}, {"use_time_sec", "00", 136}};
    for (const Part& part : parts) {
        engine::LabelAtlas* label = engine::LabelAtlas::create(part.text, "gameLayer/useTimeNum.png", 24, 36, '0');
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2(part.x, 0.94f * visible.height));
        if (*part.name) label->setName(part.name);
        addChild(label, 5);
    }
    schedule([this](float dt) { showTime(dt); }, 1.f, "qorvex_show_time");
}

// Recomputes the elapsed seconds from the start tick instead of counting calls, so a late or
// skipped timer call does not make the clock lose time. 125 seconds are shown as 02 and 05.
void QorvexGameLayer::showTime(float) {
    // The monotonic tick cannot run backwards, so neither can the time shown or stored.
    m_elapsed = static_cast<int>((PUB_GetTickCount() - m_startTick) / 1000u);
    if (auto* minutes = dynamic_cast<engine::LabelAtlas*>(getChildByName("use_time_min")))
        minutes->setString(twoDigits(m_elapsed / 60));
    if (auto* seconds = dynamic_cast<engine::LabelAtlas*>(getChildByName("use_time_sec")))
        seconds->setString(twoDigits(m_elapsed % 60));
}

// Restarts the clock after a popup by moving the start tick, which leaves the time spent in the
// popup out. The extra 1000 ms makes the clock go on with the next second: with m_elapsed at 42
// the start lies 43000 ms back, and showTime shows 00:43 at once. A finished pass keeps its time.
void QorvexGameLayer::continueTime() {
    if (m_board.finished()) return;
    m_startTick = PUB_GetTickCount() - static_cast<unsigned int>(m_elapsed) * 1000u - 1000u;
    showTime(0);
    schedule([this](float dt) { showTime(dt); }, 1.f, "qorvex_show_time");
}

void QorvexGameLayer::buttonUI() {
    const engine::Size visible = visibleSize();
    for (int tag = 0; tag < 3; ++tag) {
        engine::ui::Button* button = engine::ui::Button::create(g_sBtnName[tag]);
        button->setTag(tag);
        // Three buttons and the music box share four evenly spaced places. At a visible width of
        // 640 the step is 740 / 5 = 148, which puts them at x = 98, 246, 394 and 542.
        button->setPosition(engine::Vec2((visible.width + 100) * (tag + 1) / 5 - 50, 1100));
        button->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
        addChild(button, 2);
        m_buttons[tag] = button;
    }
    engine::ui::CheckBox* music = engine::ui::CheckBox::create("gameLayer/btnSounds.png", "gameLayer/closeSound.png");
    music->setName(kMusicName);
    music->setPosition(engine::Vec2((visible.width + 100) * 4 / 5 - 50, 1100));
    // Selected shows the closed-sound picture, so the box starts selected when the switch is 0.
    music->setSelected(ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 0);
    music->addEventListener([this](engine::Ref* s, engine::ui::CheckBox::EventType t) { checkBoxMusicCallback(s, t); });
    addChild(music, 2);
}

void QorvexGameLayer::checkBoxMusicCallback(engine::Ref*, engine::ui::CheckBox::EventType type) {
    ns_common::MyUserHelper::getInstance()->SetSoundSwitch(type == engine::ui::CheckBox::EventType::SELECTED ? 0 : 1);
}

// The guide runs only on the first pass of the first level, and only until gameOver clears its
// flag after a win; a missing key counts as true. In the ordinary case only the hint counter is
// drawn.
void QorvexGameLayer::guideUI() {
    const bool guide = store()->getBoolForKey(qorvex::kGameGuide, true) && m_level == 0 && m_pass == 0;
    if (!guide) {
        showHintTimes();
        return;
    }
    m_board.setGuide(true, 0);
    // Relies on buttonUI having filled all the slots of m_buttons, since the pointers are used
    // unchecked.
    for (engine::ui::Widget* button : m_buttons) {
        button->setTouchEnabled(false);
        button->setVisible(false);
    }
    if (engine::Node* music = getChildByName(kMusicName)) music->setVisible(false);
    engine::Sprite* finger = engine::Sprite::create("gameLayer/fingerAnimation1.png");
    finger->setName(kFingerName);
    finger->setVisible(false);
    addChild(finger, 5);
    scheduleOnce([this](float dt) { showGuide(dt); }, 1.f, "qorvex_show_guide");
    // The hint colour is chosen at 0.5 s, ahead of the finger at 1 s, because checkIsPutInPart,
    // started by showGuide, tests whether the current hint colour is in place.
    scheduleOnce([this](float dt) { sharlingHint(dt); }, 0.5f, "qorvex_sharling_hint");
    store()->setIntegerForKey(qorvex::kHintTimes, 5);
}

// Loops the finger along the path of the current step: fade in, two seconds of travel, fade out,
// jump back to the start. It also starts the check, ten times a second, for whether the player has
// done the step.
void QorvexGameLayer::showGuide(float) {
    engine::Node* finger = getChildByName(kFingerName);
    const int step = m_board.guideStep();
    // Steps 0 to 2 have a path. The test also keeps the table index in range once the guide has
    // moved past its last step.
    if (!finger || step < 0 || step > 2) return;
    const GuidePath& path = kGuidePaths[step];
    finger->setVisible(true);
    finger->setPosition(path.from);
    finger->setOpacity(0);
    finger->stopAllActions();
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(0.5f), engine::MoveTo::create(2.f, path.to), engine::FadeOut::create(0.5f),
        engine::Place::create(path.from))));
    schedule([this](float dt) { checkIsPutInPart(dt); }, 0.1f, "qorvex_check_put");
}

// Does nothing until the hinted colour lies on its cells, then moves the board to the next step
// and the hint to the next colour. The check unschedules itself so that it cannot advance again
// during the pause; showGuide starts it anew. After step 2 the guide is switched off and the
// finger removed.
void QorvexGameLayer::checkIsPutInPart(float) {
    if (!m_board.isColourInPlace(m_board.hintColour())) return;
    const int step = m_board.guideStep() + 1;
    m_board.setGuide(step < 3, step);
    changeHintColor();
    unschedule("qorvex_check_put");
    engine::Node* finger = getChildByName(kFingerName);
    if (!finger) return;
    finger->stopAllActions();
    if (step < 3) {
        finger->runAction(engine::FadeOut::create(0.5f));
        // The delay equals the fade-out, so the finger has vanished before it jumps to the next
        // path.
        scheduleOnce([this](float dt) { showGuide(dt); }, 0.5f, "qorvex_show_guide");
    } else {
        finger->removeFromParent();
    }
}

// Creates the counter on the first call and only changes its text on later ones. The members are
// cleared by initVirable, so a rebuilt layer gets a new counter. With no hints left the button is
// dimmed.
void QorvexGameLayer::showHintTimes() {
    const int hints = store()->getIntegerForKey(qorvex::kHintTimes, 0);
    engine::ui::Widget* hintButton = m_buttons[kHintTag];
    if (!m_hintCounter && hintButton) {
        const engine::Vec2 at = hintButton->getPosition() + engine::Vec2(30, 30);
        engine::Sprite* bottom = engine::Sprite::create("gameLayer/numBottom.png");
        bottom->setPosition(at);
        addChild(bottom, 3);
        m_hintCounterBottom = bottom;
        engine::LabelAtlas* label =
            engine::LabelAtlas::create(std::to_string(hints), "levelsLayer/levelsNum.png", 20, 28, '0');
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setName(kHintCounterName);
        label->setPosition(at);
        addChild(label, 4);
        m_hintCounter = label;
    } else if (auto* label = dynamic_cast<engine::LabelAtlas*>(m_hintCounter)) {
        label->setString(std::to_string(hints));
    }
    if (m_hintCounter) m_hintCounter->setVisible(!m_board.guideOn());
    if (m_hintCounterBottom) m_hintCounterBottom->setVisible(!m_board.guideOn());
    if (hintButton) hintButton->setBright(hints >= 1);
}

void QorvexGameLayer::changeHintColor() { m_board.changeHintColor(); }

// Lights up the hinted colour on the board, together with the colours hinted earlier. Sprites are
// made only while the colour is not yet marked as shown; later blinks just make them visible
// again, so repeated calls do not pile up copies.
void QorvexGameLayer::showHintPart(float) {
    const int colour = m_board.hintColour();
    if (colour >= QorvexBoard::kFirstColour && colour <= QorvexBoard::kLastColour && !m_board.hintShown(colour)) {
        for (int c = 0; c < QorvexBoard::kMapColumns; ++c)
            for (int r = 0; r < QorvexBoard::kMapRows; ++r) {
                // Only cells whose solution is this colour get a sprite, and cells outside the
                // board's shape are left out.
                if (m_board.solutionValue(c, r) != colour || m_board.mapValue(c, r) == 0) continue;
                engine::Sprite* hint = engine::Sprite::create(g_sUrlBlock[colour]);
                hint->setOpacity(kPreviewOpacity);
                hint->setPosition(toVec(m_board.mapCellPosition(c, r)));
                addChild(hint, 5);
                m_hintSprites[colour].push_back(hint);
            }
    }
    for (int c = 0; c < QorvexBoard::kColours; ++c)
        if (m_board.hintShown(c))
            for (engine::Sprite* s : m_hintSprites[c]) s->setVisible(true);
    // Marked only after the sprites exist, since the mark is what stops them from being created a
    // second time.
    m_board.setHintShown(colour);
}

// Show and hide are both scheduled once a second, and the hiding waits another half second here.
// Hints are therefore visible from 0 to 0.5 s, hidden until 1 s, visible until 1.5 s, and so on.
void QorvexGameLayer::hideHintPart(float) {
    scheduleOnce([this](float dt) { hideHintPartDelay(dt); }, 0.5f, "qorvex_hide_hint_delay");
}

// Hides the sprites without removing them, so that the next showHintPart can reuse them.
void QorvexGameLayer::hideHintPartDelay(float) {
    for (int c = 0; c < QorvexBoard::kColours; ++c)
        if (m_board.hintShown(c))
            for (engine::Sprite* s : m_hintSprites[c]) s->setVisible(false);
}

// Chooses the next colour and starts the blinking at once, without waiting a second for the first
// timer call. The guide uses it, so no hint is taken from the player's count.
void QorvexGameLayer::sharlingHint(float) {
    changeHintColor();
    showHintPart(0);
    hideHintPart(0);
    schedule([this](float dt) { showHintPart(dt); }, 1.f, "qorvex_show_hint");
    schedule([this](float dt) { hideHintPart(dt); }, 1.f, "qorvex_hide_hint");
}

void QorvexGameLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    const int tag = tagOf(sender);
    if (tag == kReturnTag || tag == kResetTag) {
        // Return and reset share one stored counter. Presses that find 0 or 1 raise it; the press
        // that finds 2 shows the interstitial and starts again at 0, so the ad comes with the
        // third press.
        const int count = store()->getIntegerForKey(qorvex::kStitial, 0);
        if (count == 2) {
            store()->setIntegerForKey(qorvex::kStitial, 0);
            QuenzilAd::showInterstitial(1);
        } else {
            store()->setIntegerForKey(qorvex::kStitial, count + 1);
        }
        if (tag == kReturnTag) btnReturn();
        else btnReset();
        playButtonSound();
        return;
    }
    if (tag != kHintTag || m_board.finished()) return;
    const int hints = store()->getIntegerForKey(qorvex::kHintTimes, 0);
    if (hints < 1) {
        m_buttons[kHintTag]->setTouchEnabled(false);
        return;
    }
    changeHintColor();
    // Leaves before the count is lowered, so a press costs nothing when no colour remains to be
    // hinted.
    if (m_board.hintColour() == QorvexBoard::kNoHint) return;
    showHintPart(0);
    hideHintPart(0);
    schedule([this](float dt) { showHintPart(dt); }, 1.f, "qorvex_show_hint");
    schedule([this](float dt) { hideHintPart(dt); }, 1.f, "qorvex_hide_hint");
    // Spent only once the hint is on screen: with 3 in store the player now has 2, and
    // showHintTimes redraws the counter from the stored value.
    store()->setIntegerForKey(qorvex::kHintTimes, hints - 1);
    showHintTimes();
    Stat_GameItemUseTimes(PUB_strformat("find_%d_%d", m_level + 1, m_pass + 1).c_str());
    if (soundOn()) AudioPlaySound("gv_sound/find.mp3");
}

// The flag lives in UserDefault, so it outlasts the layer and the scene. Any path that leaves a
// popup without closing it has to clear the flag, or no further popup would open.
bool QorvexGameLayer::openPopupAllowed() const { return !store()->getBoolForKey(qorvex::kHasPopup, false) && scene(); }

// Stops the clock and opens the shared popup layout as a leave question. The pictures are swapped
// in here, and both buttons report to touchBtnReturn, which tells them apart by tag.
void QorvexGameLayer::btnReturn() {
    if (!openPopupAllowed()) return;
    unschedule("qorvex_show_time");
    CommonPopupQorvex* popup = CommonPopupQorvex::create(qorvex::kPopupLayout, true);
    if (!popup) return;
    popup->setName(kReturnLayer);
    if (engine::ui::Widget* title = popup->child("Image_title")) title->setVisible(false);
    if (auto* message = dynamic_cast<engine::ui::ImageView*>(popup->child("Image_message"))) {
        message->setPositionY(message->getPositionY() - 40);
        message->loadTexture("popupLayer/textReturn.png");
    }
    for (const char* name : {"Button_left", "Button_continue"})
        if (engine::ui::Widget* b = popup->child(name))
            b->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchBtnReturn(s, t); });
    scene()->addChild(popup, kPopupZ);
}

// Writes the elapsed time as minutes, colon and seconds, centred on the given point and lowered by
// "below". Digits are 32 px wide, so an offset of 48 makes the two-digit parts start right beside
// the colon, 16 px from the middle.
void QorvexGameLayer::addTimeLabels(engine::Node* parent, const engine::Vec2& at, float below) {
    struct Part {
        std::string text;
        float dx;
    };
    const Part parts[] = {{twoDigits(m_elapsed / 60), -48}, {":", 0}, {twoDigits(m_elapsed % 60), 48}};
    for (const Part& part : parts) {
        engine::LabelAtlas* label = engine::LabelAtlas::create(part.text, "popupLayer/useTimeNum.png", 32, 42, '0');
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(at + engine::Vec2(part.dx, -below));
        parent->addChild(label, 5);
    }
}

// Uses the same name and handler as the return popup, so continuing and leaving work alike; the
// difference is that it shows the time played so far.
void QorvexGameLayer::btnPause() {
    if (!openPopupAllowed()) return;
    unschedule("qorvex_show_time");
    CommonPopupQorvex* popup = CommonPopupQorvex::create(qorvex::kPopupLayout, true);
    if (!popup) return;
    popup->setName(kReturnLayer);
    engine::ui::Widget* message = popup->child("Image_message");
    if (message && popup->panel()) addTimeLabels(popup->panel(), message->getPosition(), 60);
    for (const char* name : {"Button_left", "Button_continue"})
        if (engine::ui::Widget* b = popup->child(name))
            b->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchBtnReturn(s, t); });
    scene()->addChild(popup, kPopupZ);
}

// Asks before the pass is restarted. The left button is given the confirm picture and the right
// one the cancel picture, matching the tags handled in touchBtnReset.
void QorvexGameLayer::btnReset() {
    if (!openPopupAllowed()) return;
    unschedule("qorvex_show_time");
    CommonPopupQorvex* popup = CommonPopupQorvex::create(qorvex::kPopupLayout, true);
    if (!popup) return;
    popup->setName(kResetLayer);
    if (engine::ui::Widget* title = popup->child("Image_title")) title->setVisible(false);
    if (auto* message = dynamic_cast<engine::ui::ImageView*>(popup->child("Image_message")))
        message->loadTexture("popupLayer/textReset.png");
    if (auto* left = dynamic_cast<engine::ui::Button*>(popup->child("Button_left")))
        left->loadTextureNormal("popupLayer/btnConfirm.png");
    if (auto* right = dynamic_cast<engine::ui::Button*>(popup->child("Button_continue")))
        right->loadTextureNormal("popupLayer/btnCancel.png");
    for (const char* name : {"Button_left", "Button_continue"})
        if (engine::ui::Widget* b = popup->child(name))
            b->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchBtnReset(s, t); });
    scene()->addChild(popup, kPopupZ);
}

void QorvexGameLayer::touchBtnReturn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    const int tag = tagOf(sender);
    if (tag == CommonPopupQorvex::kLeftTag) {
        // The scene is replaced without the popup being closed, so the flag is cleared by hand;
        // left set, it would make openPopupAllowed refuse popups in the next game.
        store()->setBoolForKey(qorvex::kHasPopup, false);
        openChooser(false);
    } else if (tag == CommonPopupQorvex::kContinueTag) {
        continueGame();
    }
}

void QorvexGameLayer::openChooser(bool levels) {
    engine::Scene* next = levels ? static_cast<engine::Scene*>(ChooseLevelScene::create())
                                 : static_cast<engine::Scene*>(ChoosePassScene::create());
    if (next) engine::Director::getInstance()->replaceScene(next);
}

void QorvexGameLayer::continueGame() {
    continueTime();
    if (auto* popup = CommonPopupQorvex::topmost(scene(), kReturnLayer)) popup->close();
}

// Confirming rebuilds the layer and then closes the popup, which is still there because it belongs
// to the scene. Cancelling resumes the clock.
void QorvexGameLayer::touchBtnReset(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    const int tag = tagOf(sender);
    if (tag == CommonPopupQorvex::kLeftTag) {
        for (const char* key : {"qorvex_show_hint", "qorvex_hide_hint_delay", "qorvex_hide_hint"}) unschedule(key);
        rebuild();
        if (auto* popup = CommonPopupQorvex::topmost(scene(), kResetLayer)) popup->close();
    } else if (tag == CommonPopupQorvex::kContinueTag) {
        unReset();
    }
}

void QorvexGameLayer::unReset() {
    continueTime();
    if (auto* popup = CommonPopupQorvex::topmost(scene(), kResetLayer)) popup->close();
}

// Starts a pass again inside the same layer. Timers stop first, because the hint callbacks use
// sprite pointers that removeAllChildren makes invalid; initVirable then empties the tables before
// initUI fills them. m_tmxPath must already name the wanted map.
void QorvexGameLayer::rebuild() {
    unscheduleAllCallbacks();
    removeAllChildren();
    initVirable();
    m_redraw = false;
    initUI();
}

// Level 3 is the fourth and last. Passes count from 0, so with 20 passes the last one has m_pass
// 19.
bool QorvexGameLayer::isLastChallengePass() const {
    return m_level == 3 && QorvexProgress::passCount(3) == m_pass + 1;
}

// Freezes the pass after the winning drop and leaves the popup to delayGameOver half a second
// later. Winning also ends the first-play guide for good.
void QorvexGameLayer::gameOver() {
    store()->setBoolForKey(qorvex::kGameGuide, false);
    for (const char* key : {"qorvex_show_time", "qorvex_show_hint", "qorvex_hide_hint_delay", "qorvex_hide_hint"})
        unschedule(key);
    // Must follow the unscheduling: it queues one last hide after the repeating timers and any
    // pending hide are gone. Before them it would be cancelled itself, and hints caught in their
    // visible half would stay lit.
    hideHintPart(0);
    // From here on the hint button does nothing and continueTime no longer restarts the clock.
    m_board.setFinished(true);
    engine::log("QorvexGameLayer: the pass is won in %d s", m_elapsed);
    Stat_GameOverTimes(PUB_strformat("qorvex_wintime_%d_%d", m_level + 1, m_pass + 1).c_str());
    if (soundOn()) AudioPlaySound("gv_sound/win.mp3");
    // Set before the popup exists, so that return and reset cannot open another one during the
    // half second of delay.
    store()->setBoolForKey(qorvex::kHasPopup, true);
    scheduleOnce([this](float dt) { delayGameOver(dt); }, 0.5f, "qorvex_delay_game_over");
}

void QorvexGameLayer::delayGameOver(float) {
    // The key holds the index of the furthest open pass in this level. Only winning that very pass
    // moves it on: with 4 stored, winning pass 4 stores 5, while replaying pass 2 changes nothing.
    const std::string unlockKey = PUB_strformat(qorvex::kChallengePassFormat, m_level);
    if (store()->getIntegerForKey(unlockKey.c_str(), 0) == m_pass)
        store()->setIntegerForKey(unlockKey.c_str(), m_pass + 1);
    store()->setBoolForKey(qorvex::kEndLayer, true);
    Qorvex_OverShow(1, scene());
    CommonPopupQorvex* popup = CommonPopupQorvex::create(qorvex::kPopupLayout, true);
    if (!popup || !scene()) return;
    popup->setName(kGameOverLayer);
    auto* title = dynamic_cast<engine::ui::ImageView*>(popup->child("Image_title"));
    auto* message = dynamic_cast<engine::ui::ImageView*>(popup->child("Image_message"));
    auto* left = dynamic_cast<engine::ui::Button*>(popup->child("Button_left"));
    auto* right = dynamic_cast<engine::ui::Button*>(popup->child("Button_continue"));
    engine::ui::Widget* panel = popup->panel();
    auto handler = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchBtnGameOver(s, t); };
    // The layout is rearranged only when all five widgets were found, since the new positions are
    // worked out from the old ones.
    if (title && message && left && right && panel) {
        title->loadTexture("popupLayer/titleGameOver.png");
        message->setPositionY(message->getPositionY() + 40);
        message->loadTexture("popupLayer/textUseTime.png");
        left->setPosition(left->getPosition() + engine::Vec2(-45, 30));
        left->loadTextureNormal("popupLayer/return.png");
        right->setPosition(right->getPosition() + engine::Vec2(45, 30));
        right->loadTextureNormal("popupLayer/share.png");
        right->setVisible(PUB_IsShowShare());
        left->addTouchEventListener(handler);
        right->addTouchEventListener(handler);
        // The two side buttons moved 45 px outwards in opposite directions, so their middle is
        // unchanged. The next button sits 50 px above their row and the play-again button 50 px
        // below it.
        const float middle = (left->getPositionX() + right->getPositionX()) / 2;
        engine::ui::Button* next = engine::ui::Button::create("popupLayer/btnNextPass.png");
        next->setTag(kNextPassTag);
        next->setPosition(engine::Vec2(middle, left->getPositionY() + 50));
        next->addTouchEventListener(handler);
        panel->addChild(next);
        engine::ui::Button* again = engine::ui::Button::create("popupLayer/playAgain.png");
        again->setTag(kPlayAgainTag);
        again->setPosition(next->getPosition() + engine::Vec2(0, -100));
        again->addTouchEventListener(handler);
        panel->addChild(again);
        QuenzilAd::hideBanner();
        // There is no pass to go on to, so the next button is hidden and play-again takes the
        // middle of the row.
        if (isLastChallengePass()) {
            next->setVisible(false);
            next->setTouchEnabled(false);
            again->setPosition(engine::Vec2(middle, left->getPositionY()));
        }
        // The message was raised by 40 px above, and the time is placed 55 px below its new
        // position, so this has to come after the move.
        addTimeLabels(panel, message->getPosition(), 55);
    }
    const std::string bestKey = PUB_strformat(qorvex::kMinPassTimeFormat, m_level + 1, m_pass + 1);
    const int best = store()->getIntegerForKey(bestKey.c_str(), 0);
    // A stored 0 means no record yet. With 0 stored, 75 s is saved; a later 80 s leaves it, and 60
    // s replaces it.
    if (best == 0 || m_elapsed < best) store()->setIntegerForKey(bestKey.c_str(), m_elapsed);
    scene()->addChild(popup, 2);
}

// Left goes back to a chooser, which is the level chooser after the very last pass and the pass
// chooser otherwise. The right button shares and keeps the popup open. Next and play-again both
// rebuild the layer; only next changes the stored pass and the map path first.
void QorvexGameLayer::touchBtnGameOver(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    const int tag = tagOf(sender);
    if (tag == CommonPopupQorvex::kLeftTag) {
        store()->setBoolForKey(qorvex::kHasPopup, false);
        openChooser(isLastChallengePass());
        return;
    }
    if (tag == CommonPopupQorvex::kContinueTag) {
        shareApp(-1);
        return;
    }
    if (tag != kNextPassTag && tag != kPlayAgainTag) return;
    if (tag == kNextPassTag) {
        engine::AudioEngine::getInstance()->stopAllEffects();
        // Works on copies: m_level and m_pass are set by initVirable during the rebuild. After the
        // last pass of a level the next level starts at pass 0, and the last pass of level 3 stays
        // where it is.
        int level = m_level, pass = m_pass;
        const int passes = QorvexProgress::passCount(level);
        if (pass < passes - 1) {
            ++pass;
        } else if (level < 3) {
            ++level;
            pass = 0;
        }
        store()->setIntegerForKey(qorvex::kChooseLevel, level);
        store()->setIntegerForKey(qorvex::kChoosePass, pass);
        // The chooser shows 20 passes to a page, both counted from 0: pass 19 is on page 0 and
        // pass 20 on page 1.
        store()->setIntegerForKey(PUB_strformat(qorvex::kCurPageFormat, level + 1).c_str(), pass / 20);
        // Has to be set before rebuild, because drawMap and drawPart read the map from this path.
        m_tmxPath = mapPathOf(level, pass);
        store()->setBoolForKey(qorvex::kHasPopup, false);
        QuenzilAd::showBanner(1);
    }
    engine::Scene* here = scene();
    rebuild();
    if (auto* popup = CommonPopupQorvex::topmost(here, kGameOverLayer)) popup->close();
    if (engine::Node* cover = getChildByName("qorvex_next_cover")) cover->removeFromParent();
    CommonPopupQorvex::clearFlagUnlessOpen(here);
    QuenzilAd::showBanner(1);
}

// ---- board ----

bool QorvexGameLayer::drawMap() {
    QorvexMapData map;
    if (!QorvexMapReader::read(m_tmxPath, &map)) return false;
    m_board.load(map);
    const engine::Size visible = visibleSize();
    m_board.placeMap(visible.width, visible.height);
    for (int c = 0; c < QorvexBoard::kMapColumns; ++c)
        for (int r = 0; r < QorvexBoard::kMapRows; ++r) {
            const int value = m_board.mapValue(c, r);
            if (value == 0) continue;
            const int type = m_board.solutionValue(c, r);
            // A cell marked as not to be filled is drawn only when the solution has something
            // there, such as a barrier; with solution 0 it stays an invisible gap.
            if (value == QorvexBoard::kNotToFill && type == 0) continue;
            engine::Sprite* cell = engine::Sprite::create(type == 1 ? g_sUrlBlock[1] : g_sUrlBlock[0]);
            cell->setPosition(toVec(m_board.mapCellPosition(c, r)));
            addChild(cell, 2);
            // Column and row are packed into one key that drawMapBoard unpacks again: (3, 4) gives
            // 3 * 17 + 4 = 55, and 55 / 17 = 3 with remainder 4.
            m_cellSprites[c * QorvexBoard::kMapRows + r] = cell;
        }
    return true;
}

// Lists the sides of a cell that form the outline of the board, where the neighbour lies outside
// the grid or has no cell. For cell (0, 1) the neighbours (0, -1), (-1, 0) and (-1, 2) are
// outside, so sides 3, 4 and 5 are always in its list if the cell is drawn. A neighbour marked as
// not to be filled counts as a cell and gets no border.
std::vector<int> QorvexGameLayer::bordersOf(int column, int row) const {
    std::vector<int> sides;
    const int value = m_board.mapValue(column, row);
    if (value <= 0 || (value == QorvexBoard::kNotToFill && m_board.solutionValue(column, row) == 0)) return sides;
    for (int side = 0; side < 6; ++side) {
        const int c = column + kSideNeighbour[side][0], r = row + kSideNeighbour[side][1];
        const bool inside = c >= 0 && c < QorvexBoard::kMapColumns && r >= 0 && r < QorvexBoard::kMapRows;
        if (!inside || m_board.mapValue(c, r) <= 0) sides.push_back(side);
    }
    return sides;
}

void QorvexGameLayer::drawMapBoard() {
    for (const auto& entry : m_cellSprites) {
        engine::Sprite* cell = entry.second;
        const engine::Size size = cell->getContentSize();
        for (int side : bordersOf(entry.first / QorvexBoard::kMapRows, entry.first % QorvexBoard::kMapRows)) {
            // The border becomes a child of its cell, so the position is measured from the cell's
            // lower left corner, not from the layer.
            engine::Sprite* border = engine::Sprite::create(g_sMapBoard[side]);
            const float bw = border->getContentSize().width;
            const float ax = kSideAnchor[side][0], ay = kSideAnchor[side][1];
            float y = ay * size.height;
            // Slanted sides are pushed outwards a little. An anchor of 0.75 gives 0.25 * 4 = 1, so
            // y grows by 3.5 px and x by 0.58 of the border's width; 0.25 gives the same with a
            // minus sign. Top and bottom sides have ax 0.5 and so get no sideways shift.
            if (side != 0 && side != 3) y += (ay - 0.5f) * 4 * 3.5f;
            border->setPosition(engine::Vec2(ax * size.width + (ax - 0.5f) * 4 * bw * 0.58f, y));
            cell->addChild(border, 2);
        }
    }
}

// Draws the tray from the values drawMap has put into the board. The map is read again only to
// find out whether it can be read; its contents are not used here.
void QorvexGameLayer::drawPart() {
    QorvexMapData map;
    if (!QorvexMapReader::read(m_tmxPath, &map)) return;
    m_board.placePart(visibleSize().width, m_bannerOffset);
    const engine::Size visible = visibleSize();
    engine::Sprite* back = engine::Sprite::create("gameLayer/downBac.png");
    back->setName(kPartBackName);
    back->setPosition(
        engine::Vec2(visible.width / 2, back->getContentSize().height / 2 + 140 + static_cast<float>(m_bannerOffset)));
    addChild(back, 1);
    for (int i = 0; i < QorvexBoard::kPartColumns; ++i)
        for (int j = 0; j < QorvexBoard::kPartRows; ++j) {
            const int value = m_board.partValue(i, j);
            if (value <= 0) continue;
            const engine::Vec2 at = toVec(m_board.partCellPosition(i, j));
            engine::Sprite* piece = engine::Sprite::create(g_sUrlBlock[value]);
            // Half size matches the tray grid, whose cells stand 31 x 18.5 px apart against 62 x
            // 37 on the board.
            piece->setScale(0.5f);
            piece->setPosition(at);
            addChild(piece, 3);
            m_traySprites[value].push_back(piece);
            // An empty slot lies under each piece cell, one layer lower. It is kept in no table
            // and stays visible, so the piece's outline remains in the tray when syncPieces hides
            // the piece.
            engine::Sprite* slot = engine::Sprite::create(g_sUrlBlock[0]);
            slot->setScale(0.5f);
            slot->setPosition(at);
            addChild(slot, 2);
        }
}

// The order is fixed, column by column and upwards in each. syncPieces depends on that: sprite k
// of a family belongs to cell k each time.
std::vector<std::pair<int, int>> QorvexGameLayer::cellsOf(int colour) const {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < QorvexBoard::kPartColumns; ++i)
        for (int j = 0; j < QorvexBoard::kPartRows; ++j)
            if (m_board.partValue(i, j) == colour) cells.emplace_back(i, j);
    return cells;
}

// The table is cleared together with the nodes, because the pointers are no longer valid once the
// sprites have left their parent.
void QorvexGameLayer::removeFamily(std::vector<engine::Sprite*>* family) {
    for (engine::Sprite* s : *family) s->removeFromParent();
    family->clear();
}

// Brings the sprites into line with the board after each touch event. It works from the board's
// state alone and not from what changed, so calling it twice does no harm. A piece has half-size
// sprites in the tray, full-size ones in hand or on the board, and the piece in hand may have a
// preview besides.
void QorvexGameLayer::syncPieces() {
    const int chosen = m_board.chosenColour();
    for (int colour : m_board.pieceColours()) {
        const QorvexBoard::PieceState state = m_board.pieceState(colour);
        const std::vector<std::pair<int, int>> cells = cellsOf(colour);
        for (engine::Sprite* s : m_traySprites[colour]) s->setVisible(state == QorvexBoard::PieceState::InTray);
        if (state == QorvexBoard::PieceState::InTray) {
            removeFamily(&m_fullSprites[colour]);
        } else {
            // A piece in hand is drawn above everything on the board: cells lie at 2, placed
            // pieces at 4 and hints at 5.
            const int z = state == QorvexBoard::PieceState::InHand ? 6 : 4;
            // Sprites are created only when the family does not yet match the cell count, so
            // during a drag the existing ones are merely moved.
            if (m_fullSprites[colour].size() != cells.size()) {
                removeFamily(&m_fullSprites[colour]);
                for (size_t k = 0; k < cells.size(); ++k) {
                    engine::Sprite* s = engine::Sprite::create(g_sUrlBlock[colour]);
                    addChild(s, z);
                    m_fullSprites[colour].push_back(s);
                }
            }
            for (size_t k = 0; k < cells.size(); ++k) {
                engine::Sprite* s = m_fullSprites[colour][k];
                s->setPosition(toVec(m_board.pieceCellPosition(colour, cells[k].first, cells[k].second)));
                s->setLocalZOrder(z);
            }
        }
        // Only the chosen colour can have a preview, so previews left from another piece are
        // removed on the same pass.
        const bool preview = m_board.previewShown() && colour == chosen;
        if (!preview) {
            removeFamily(&m_previewSprites[colour]);
            continue;
        }
        if (m_previewSprites[colour].size() != cells.size()) {
            removeFamily(&m_previewSprites[colour]);
            for (size_t k = 0; k < cells.size(); ++k) {
                engine::Sprite* s = engine::Sprite::create(g_sUrlBlock[colour]);
                s->setOpacity(kPreviewOpacity);
                addChild(s, 4);
                m_previewSprites[colour].push_back(s);
            }
        }
        const QorvexPoint base = m_board.previewPosition();
        for (size_t k = 0; k < cells.size(); ++k) {
            engine::Sprite* s = m_previewSprites[colour][k];
            // The base is where tray cell (0, 0) would stand at full size. With a base of (100,
            // 200), cell (2, 1) is drawn at (100 + 124, 200 + 37) = (224, 237).
            s->setPosition(engine::Vec2(base.x + QorvexBoard::kCellWidth * cells[k].first,
                                        base.y + QorvexBoard::kCellHeight * cells[k].second));
            // Above the board cells at 2 and below placed pieces at 4, so the preview never covers
            // a piece.
            s->setLocalZOrder(3);
        }
    }
}

// The board decides whether the touch hits a piece, and its answer is returned as the claim. The
// sync follows at once, so a picked piece appears at full size before the finger moves.
bool QorvexGameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    quenzil::common::checkComment(commentReward, 60);
    const bool claimed = m_board.touchBegan(toPoint(touch->getLocation()));
    syncPieces();
    return claimed;
}

void QorvexGameLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    m_board.touchMoved(toPoint(touch->getLocation()));
    syncPieces();
}

// The sprites are synced before the win is handled, so the last piece is seen in its place while
// the popup waits.
void QorvexGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const QorvexBoard::Drop drop = m_board.touchEnded(toPoint(touch->getLocation()));
    syncPieces();
    if (drop == QorvexBoard::Drop::Won) gameOver();
}

// A cancelled touch counts as a drop at its last point, so the board goes through its normal
// release and the piece does not stay in hand.
void QorvexGameLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }
