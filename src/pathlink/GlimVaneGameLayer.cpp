/*
 * Puts a GlimVaneBoard on the screen and runs a game around it, with clocks, hints, pop-ups, the
 * win and the first-play guide. Touches go to the board, which holds the state; syncBoardPictures
 * then compares it with the m_shown copies and replaces the pictures that differ, so a change to
 * the board needs a sync after it. A win by touch or by hint ends in gameOver, which shows the end
 * pop-up half a second later. Pop-ups hang on the parent scene but send their buttons back to
 * touchButton here. The guide flag, read in init, selects another layout and a fixed board, and
 * leaves out the game clock and the booking of a win.
 */
#include "pathlink/GlimVaneGameLayer.h"

#include <cstdio>

#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionProgressTimer.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "pathlink/GlimVaneChoosePassScene.h"
#include "pathlink/GlimVaneLevelFile.h"
#include "pathlink/GlimVanePlayFlow.h"
#include "pathlink/GlimVaneShopLayer.h"
#include "services/ShowAdsButton.h"
#include "shell/AudioHelper.h"
#include "shell/GameReputationLayer.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

const char* const GlimVaneGameLayer::kName = "glim_vane_game_layer";
const char* const GlimVaneGameLayer::kStopLayer = "glim_vane_stop_layer";
const char* const GlimVaneGameLayer::kHintLayer = "glim_vane_hint_layer";
const char* const GlimVaneGameLayer::kEndLayer = "glim_vane_end_layer";
const char* const GlimVaneGameLayer::kShopLayer = "glim_vane_shop_layer";

namespace {

// A cell's pictures are tagged base + x * side + y. The bases are at least 225 apart, so a board
// of up to 15 by 15 cells (indexes 0 to 224) keeps the ranges from meeting.
const int kStarTag = 40;
const int kSegmentTag = 266;
const int kPlateTag = 491;
const int kNullPlateTag = 716;
const int kFingerAction = 100;
// Used both as the time between hint steps and as the time a bar takes to grow, so one bar is full
// when the next begins.
const float kHintStep = 0.1f;
const char* const kGameTimeKey = "glim_vane_game_time";
const char* const kWriteTimeKey = "glim_vane_write_time";
const char* const kHintKey = "glim_vane_hint_road";
const char* const kFingerKey = "glim_vane_move_finger";
const char* const kFinger = "glim_vane_guide_finger";

// The first-play board, rows from the top of the screen.
const int kGuideStars[5][5] = {{1, 2, 0, 0, 3}, {0, 0, 0, 0, 0}, {0, 0, 4, 0, 0}, {0, 0, 3, 2, 0}, {1, 4, 0, 0, 0}};
// A cell holds the number of the road that covers it, with the same numbers as the stars above.
// createGuideLayer leaves road step + 1 uncovered, and moveFinger's paths follow these roads, so
// the three must change together.
const int kGuideSolution[5][5] = {{1, 2, 2, 2, 3}, {1, 4, 4, 2, 3}, {1, 4, 4, 2, 3}, {1, 4, 3, 2, 3}, {1, 4, 3, 3, 3}};

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string format(const char* pattern, int a) {
    char out[64];
    snprintf(out, sizeof out, pattern, a);
    return out;
}

// 7 becomes 07 and 12 stays 12; a value over 99 keeps its three digits.
std::string twoDigits(int v) { return format(v < 10 ? "0%d" : "%d", v); }

// Turns zero-based numbers into the one-based form used in the statistics: level 0, pass 4 gives
// 1_5.
std::string levelPass(int level, int pass) {
    char out[32];
    snprintf(out, sizeof out, "%d_%d", level + 1, pass + 1);
    return out;
}

// Rotation of a road picture: it lies flat, and stands up for the steps back up or down.
float segmentRotation(int dir) { return dir == 0 || dir == 2 ? 90.f : 0.f; }

// A stop on the finger's way: the cell, and the seconds to reach it from the stop before. The
// first stop's time is unused because the finger is placed there at once.
struct FingerMove {
    int x, y;
    float seconds;
};

}  // namespace

void GlimVaneCoinVideoCallback(int result);

bool GlimVaneGameLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    // Plate numbers start at 0, so -1 must stand for no plate before the first sync compares.
    for (int x = 0; x < GlimVaneBoard::MAX_SIDE; ++x)
        for (int y = 0; y < GlimVaneBoard::MAX_SIDE; ++y) m_shownPlate[x][y] = -1;
    m_textsLoaded = m_texts.init("glimVaneContent.xml");
    // Has to be read before initMemberValue and initUI, which both branch on it or pass it on. The
    // finger animation is likewise cached before initUI, where runFinger fetches it.
    m_guide = settings()->getBoolForKey("glim_vane_is_guide", false);
    animationCache();
    initMemberValue();
    initUI();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { touchEnded(false); };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { touchEnded(true); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The clocks count the frames' time, taken before the clocks' own timers run.
    scheduleUpdateWithPriority(-1);
    return true;
}

// The clocks take their time from m_now and not from counting their own ticks, so a late tick
// loses nothing.
void GlimVaneGameLayer::update(float dt) { m_now += dt; }

void GlimVaneGameLayer::onEnter() {
    engine::LayerColor::onEnter();
    QuenzilAd::showBanner(1);
    Stat_GameStartTime();
    // The played time starts anew at entry, while the game clock was already started by initUI.
    m_writeStart = m_now;
    m_played = 0;
    m_writeTimeRunning = true;
    schedule([this](float dt) { refreshWriteTime(dt); }, 1.f, kWriteTimeKey);
}

void GlimVaneGameLayer::onExit() {
    QuenzilAd::hideBanner();
    Stat_GameStopTime("zyvr");
    // Play time is reported once overall and once by board size. The size is that of the level
    // shown last, as m_level moves on when the next pass is taken.
    Stat_GameStopTime(format("playtime_zyvr_%d", GlimVaneLevelFile::boardSize(m_level)).c_str());
    engine::LayerColor::onExit();
}

// Without the text file this gives an empty string, which setLabel ignores, so the layout's own
// wording stays.
std::string GlimVaneGameLayer::text(const char* key) const {
    return m_textsLoaded ? m_texts.getStringByKey(key) : std::string();
}

// Handles both label kinds, so callers need not know which one the layout uses. A null root, an
// unknown name or an empty value changes nothing.
void GlimVaneGameLayer::setLabel(engine::ui::Widget* root, const char* name, const std::string& value) {
    if (!root || value.empty()) return;
    engine::ui::Widget* w = engine::ui::Helper::seekWidgetByName(root, name);
    if (auto* t = dynamic_cast<engine::ui::Text*>(w))
        t->setString(value);
    else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(w))
        a->setString(value);
}

void GlimVaneGameLayer::setLayerWidget(const std::string& layoutFile) {
    if (m_widget) m_widget->removeFromParent();
    m_widget = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (m_widget) addChild(m_widget, 1, "glim_vane_game_widget");
}

// Tags that the layout lacks are passed over; giving the same tag twice wires a single button.
void GlimVaneGameLayer::initButton(int firstTag, int lastTag) {
    if (!m_widget) return;
    for (int tag = firstTag; tag <= lastTag; ++tag)
        if (engine::ui::Widget* w = engine::ui::Helper::seekWidgetByTag(m_widget, tag))
            w->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
}

// Runs at the start and again in resetGame. Level and pass come from GlimVanePlayFlow anew, so
// after a reset the stored choice counts, not what the fields held before.
void GlimVaneGameLayer::initMemberValue() {
    m_level = GlimVanePlayFlow::chosenLevel();
    m_pass = GlimVanePlayFlow::chosenPass();
    Stat_GameCustom("zyvr_start", levelPass(m_level, m_pass).c_str());
    m_board.initMemberValue();
    m_board.setGuide(m_guide);
    m_board.setGuideStep(0);
    m_allPassDone = false;
}

void GlimVaneGameLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = engine::Sprite::create("glimVaneHomePageSceneUI/bac.png");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    if (!m_guide) {
        setLayerWidget("glimVaneGameSceneUI/glimVaneGameLayerUI_1.json");
        initTitle();
        for (int tag : {4, 5, 6, 8}) initButton(tag, tag);
        initGameStar();
        refreshHintNum();
        refreshCounters();
        refreshGoldNum();
        // Started last, when the labels it writes to are in place.
        resetGameTime();
        return;
    }
    setLayerWidget("glimVaneGameSceneUI/glimVaneGameGuideUI_1.json");
    initButton(6, 6);
    if (m_widget)
        if (auto* skip = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(m_widget, 6))) {
            // The guide layout's tag 6 serves as the skip button, so it gets its own picture;
            // touchButton tells the two uses of the tag apart by m_guide.
            skip->loadTextureNormal("glimVaneGameSceneUI/btnJump.png");
            skip->setPositionY(skip->getPositionY() - 5);
            skip->setScale(0.65f);
        }
    initGuideStar();
    refreshCounters();
    runFinger();
    m_board.setGuideStep(0);
    createGuideLayer();
    // The timer first fires after 5 seconds, so the first run is started by hand.
    moveFinger(0);
    schedule([this](float dt) { moveFinger(dt); }, 5.f, kFingerKey);
}

void GlimVaneGameLayer::initTitle() {
    setLabel(m_widget, "AtlasLabel_pass", twoDigits(m_pass + 1));
    initLevel();
}

void GlimVaneGameLayer::initLevel() {
    const std::string n = format("%d", GlimVaneLevelFile::boardSize(m_level));
    setLabel(m_widget, "AtlasLabel_title_level_left", n);
    setLabel(m_widget, "AtlasLabel_title_level_right", n);
}

void GlimVaneGameLayer::initGameStar() {
    GlimVaneLevelEntry entry;
    std::string why;
    // On failure, why carries the reason to the log.
    if (GlimVaneLevelFile::loadChosen(&entry, &why)) {
        m_board.fillFromEntry(entry);
    } else {
        // The board stays without stars; the plates of the size are still shown.
        engine::log("GlimVaneGameLayer: level %d pass %d did not load: %s", m_level, m_pass, why.c_str());
        m_board.setSize(GlimVaneLevelFile::boardSize(m_level));
    }
    m_board.initGameStar();
    syncBoardPictures();
}

// The tables are written from the top row down while board rows count from the bottom, hence the 4
// - y. Row y = 0 takes the last table row, so cell (0, 0) gets star 1 and cell (1, 0) star 4.
void GlimVaneGameLayer::initGuideStar() {
    GlimVaneLevelEntry entry;
    entry.side = 5;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            entry.stars.push_back(kGuideStars[4 - y][x]);
            entry.solution.push_back(kGuideSolution[4 - y][x]);
        }
    m_board.fillFromEntry(entry);
    // Fixes the place of the guide board before the pictures, the grey tiles and the finger are
    // positioned from it.
    m_board.setSizeAndOrigin(5, 82.f, 290.f);
    m_board.initGameStar();
    syncBoardPictures();
}

// Clears the board and syncs first, so the old pictures are gone before the new board is filled
// and drawn. The hint timer is stopped before that, as it would go on drawing into the new board.
// The game clock is left alone: callers decide whether it starts from zero or runs on.
void GlimVaneGameLayer::resetGame() {
    Stat_GameCustom("zyvr_restart", levelPass(m_level, m_pass).c_str());
    unschedule(kHintKey);
    m_board.clearBoard();
    syncBoardPictures();
    initMemberValue();
    initGameStar();
    refreshCounters();
    // showEndLayer hides the banner, so a new round brings it back.
    QuenzilAd::showBanner(1);
}

// ---- board pictures ----

void GlimVaneGameLayer::removeAllBoardPictures() {
    // Uses the side the pictures were made with, not the board's present one, because the tags
    // depend on it: cell (1, 2) has index 7 on a side of 5 but 8 on a side of 6.
    const int n = m_shownSide;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int k = x * n + y;
            removeChildByTag(kNullPlateTag + k);
            removeChildByTag(kPlateTag + k);
            removeChildByTag(kSegmentTag + k);
            removeChildByTag(kStarTag + k);
            removeChildByName(format("star_hint_run_road_%d", k));
            m_shownStar[x][y] = false;
            m_shownPlate[x][y] = -1;
            m_shownSegment[x][y] = GlimVaneBoard::Segment();
            m_shownBar[x][y] = GlimVaneBoard::Segment();
        }
    m_shownNullPlates = false;
}

// Goes through null plates, plates, roads, hint bars, stars and right marks. A picture whose state
// differs from its m_shown copy is removed by tag or name and made again if the new state wants
// one, then the copy is updated. Unchanged cells cost just the comparison, which lets touchMoved
// call this on every move.
void GlimVaneGameLayer::syncBoardPictures() {
    const int n = m_board.getSide();
    // Must come before the loops below: with a new side the old tags would point at other cells.
    if (n != m_shownSide) {
        removeAllBoardPictures();
        m_shownSide = n;
    }
    const float scale = m_board.getScale();
    auto centre = [this](int x, int y) {
        float px, py;
        m_board.cellCentre(x, y, &px, &py);
        return engine::Vec2(px, py);
    };
    // The null plates come and go together, so one flag covers the whole board.
    if (m_board.hasNullPlates() != m_shownNullPlates) {
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                removeChildByTag(kNullPlateTag + x * n + y);
                if (!m_board.hasNullPlates()) continue;
                engine::Sprite* s = engine::Sprite::create(m_guide ? "glimVaneGameSceneUI/imgBottom_guide.png"
                                                                   : "glimVaneGameSceneUI/imgBottom.png");
                s->setScale(scale);
                s->setPosition(centre(x, y));
                addChild(s, 2, kNullPlateTag + x * n + y);
            }
        m_shownNullPlates = m_board.hasNullPlates();
    }
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int k = x * n + y;
            const int plate = m_board.getPlate(x, y);
            if (plate != m_shownPlate[x][y]) {
                removeChildByTag(kPlateTag + k);
                if (plate >= 0) {
                    engine::Sprite* s = engine::Sprite::create(format("glimVaneGameSceneUI/imgBottom_%d.png", plate));
                    s->setScale(scale);
                    s->setPosition(centre(x, y));
                    addChild(s, 3, kPlateTag + k);
                }
                m_shownPlate[x][y] = plate;
            }
            const GlimVaneBoard::Segment seg = m_board.getSegment(x, y);
            if (seg.colour != m_shownSegment[x][y].colour || seg.dir != m_shownSegment[x][y].dir) {
                removeChildByTag(kSegmentTag + k);
                // A segment without a colour or with a direction outside 0 to 3 means no road, so
                // the old picture is removed and none is added.
                if (seg.colour >= 0 && seg.dir >= 0 && seg.dir < 4) {
                    engine::Sprite* s = engine::Sprite::create(format("glimVaneGameSceneUI/imgRoad_%d.png", seg.colour));
                    s->setScale(scale * 1.05f);
                    s->setRotation(segmentRotation(seg.dir));
                    // The picture is centred between two cells, 68 units from this one in the
                    // road's direction at full scale, or 34 at a scale of 0.5.
                    s->setPosition(centre(x, y) + engine::Vec2(GlimVaneBoard::kDir[seg.dir][0] * 68.f * scale,
                                                               GlimVaneBoard::kDir[seg.dir][1] * 68.f * scale));
                    addChild(s, 4, kSegmentTag + k);
                }
                m_shownSegment[x][y] = seg;
            }
            const GlimVaneBoard::Segment bar = m_board.getHintBar(x, y);
            if (bar.colour != m_shownBar[x][y].colour || bar.dir != m_shownBar[x][y].dir) {
                const std::string name = format("star_hint_run_road_%d", k);
                removeChildByName(name);
                if (bar.colour >= 0 && bar.dir >= 0 && bar.dir < 4) {
                    engine::Sprite* picture = engine::Sprite::create(format("glimVaneGameSceneUI/imgRoad_%d.png", bar.colour));
                    engine::ProgressTimer* grow = engine::ProgressTimer::create(picture);
                    grow->setType(engine::ProgressTimer::Type::BAR);
                    // The bar grows from its left end and along its length alone; the rotation
                    // below turns that end towards this cell's side.
                    grow->setMidpoint(engine::Vec2(0, 0.5f));
                    grow->setBarChangeRate(engine::Vec2(1, 0));
                    grow->setScale(scale * 1.05f);
                    const int d = bar.dir;
                    // A growing bar needs four distinct angles, unlike a finished road, which
                    // looks the same both ways. Directions 0, 1, 2 and 3 give 90, 360, 270 and 540
                    // degrees, so opposite directions lie half a turn apart.
                    grow->setRotation(static_cast<float>((d % 2 == 0 ? d + 1 : d + 3) * 90));
                    grow->setPosition(centre(x, y) + engine::Vec2(GlimVaneBoard::kDir[d][0] * 68.f * scale,
                                                                  GlimVaneBoard::kDir[d][1] * 68.f * scale));
                    grow->runAction(engine::ProgressFromTo::create(kHintStep, 15.f, 100.f));
                    addChild(grow, 4, name);
                }
                m_shownBar[x][y] = bar;
            }
            const bool star = m_board.hasStarPicture(x, y);
            if (star != m_shownStar[x][y]) {
                removeChildByTag(kStarTag + k);
                if (star) {
                    engine::Sprite* s = engine::Sprite::create(
                        format("glimVaneGameSceneUI/imgstar_%d.png", GlimVaneBoard::colourOf(m_board.getCell(x, y))));
                    s->setScale(scale);
                    s->setPosition(centre(x, y));
                    addChild(s, 5, kStarTag + k);
                }
                m_shownStar[x][y] = star;
            }
        }
    for (int c = 0; c < GlimVaneBoard::COLOURS; ++c) {
        const GlimVaneBoard::RightMarks& marks = m_board.getRightMarks(c);
        // The flag is compared and the two end cells are not, so marks at new ends are drawn only
        // after a sync that saw the flag off.
        if (marks.shown == m_shownRight[c]) continue;
        removeChildByName(format("glim_vane_right_first_%d", c));
        removeChildByName(format("glim_vane_right_end_%d", c));
        if (marks.shown && !m_guide) {
            const st_star_pos ends[2] = {marks.first, marks.last};
            const char* names[2] = {"glim_vane_right_first_%d", "glim_vane_right_end_%d"};
            for (int i = 0; i < 2; ++i) {
                engine::Sprite* s = engine::Sprite::create("glimVaneGameSceneUI/imgHintRight.png");
                s->setScale(scale);
                s->setPosition(centre(ends[i].x, ends[i].y));
                addChild(s, 6, format(names[i], c));
            }
        }
        // Recorded in the guide as well, where the marks are left undrawn, so that the next sync
        // skips them.
        m_shownRight[c] = marks.shown;
    }
}

// ---- touches ----

bool GlimVaneGameLayer::touchBegan(engine::Touch* touch) {
    // A touch the board does not claim is refused here, so its moves and its end never reach the
    // board.
    const engine::Vec2 p = touch->getLocation();
    const bool claimed = m_board.onTouchBegan(p.x, p.y) == GlimVaneBoard::TOUCH_CLAIMED;
    if (claimed) syncBoardPictures();
    return claimed;
}

void GlimVaneGameLayer::touchMoved(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    m_board.onTouchMoved(p.x, p.y);
    syncBoardPictures();
    refreshCounters();
}

// The guide step is read before the board handles the end of the touch, which may advance it;
// afterTouchEnd compares the two.
void GlimVaneGameLayer::touchEnded(bool cancelled) {
    const int step = m_board.getGuideStep();
    const GlimVaneBoard::EndResult result = cancelled ? m_board.onTouchCancelled() : m_board.onTouchEnded();
    afterTouchEnd(result, step);
}

// The final road is drawn before the win is handled. In the guide a full board can pass both tests
// below, and checkIsFinishGuide then returns early once the step has reached 4.
void GlimVaneGameLayer::afterTouchEnd(GlimVaneBoard::EndResult result, int guideStepBefore) {
    syncBoardPictures();
    refreshCounters();
    if (result == GlimVaneBoard::END_FULL_COVER) gameOver();
    if (m_guide && m_board.getGuideStep() != guideStepBefore) checkIsFinishGuide();
}

// ---- labels ----

void GlimVaneGameLayer::refreshCounters() {
    setLabel(m_widget, "AtlasLabel_link", format("%d", m_board.getLinkedCount()));
    setLabel(m_widget, "AtlasLabel_link_all", format("%d", m_board.getColourCount()));
    char percent[32];
    // Rounded to a whole number, so 46.7 shows as 47.
    snprintf(percent, sizeof percent, "%.0f", m_board.getCoverPercent());
    setLabel(m_widget, "AtlasLabel_percent", percent);
}

void GlimVaneGameLayer::refreshHintNum() {
    setLabel(m_widget, "Label_hint_num", format("%d", GlimVanePlayFlow::hintCount()));
}

void GlimVaneGameLayer::refreshGoldNum() {
    setLabel(m_widget, "AtlasLabel_gold", format("%d", ns_common::MyUserHelper::getInstance()->getTotalUserGold()));
}

// ---- clocks ----

void GlimVaneGameLayer::resetGameTime() {
    // The old timer is removed first, so a running clock can be reset as well as a stopped one.
    // Used for the opening pass and for each next pass.
    unschedule(kGameTimeKey);
    m_startTime = m_now;
    m_elapsed = 0;
    refreshGameTime(0);
    m_gameTimeRunning = true;
    schedule([this](float dt) { refreshGameTime(dt); }, 1.f, kGameTimeKey);
}

void GlimVaneGameLayer::refreshGameTime(float) {
    if (m_guide) return;
    m_elapsed = static_cast<int>(m_now - m_startTime + 0.001f);
    if (m_elapsed < 0) m_elapsed = 0;
    setLabel(m_widget, "AtlasLabel_min", twoDigits(m_elapsed / 60));
    setLabel(m_widget, "AtlasLabel_second", twoDigits(m_elapsed % 60));
}

void GlimVaneGameLayer::stopGameTime() {
    unschedule(kGameTimeKey);
    m_gameTimeRunning = false;
}

// Moves the start so that the pause does not count: at m_now 50 with 12 seconds elapsed, the start
// becomes 38. The part of a second under way at the stop is dropped.
void GlimVaneGameLayer::continueGameTime() {
    unschedule(kGameTimeKey);
    m_startTime = m_now - static_cast<float>(m_elapsed);
    m_gameTimeRunning = true;
    schedule([this](float dt) { refreshGameTime(dt); }, 1.f, kGameTimeKey);
}

// Runs apart from the game clock and is not stopped for the stop, hint or shop pop-ups. gameOver
// stops it and reports its whole seconds.
void GlimVaneGameLayer::refreshWriteTime(float) {
    m_played = static_cast<int>(m_now - m_writeStart + 0.001f);
}

void GlimVaneGameLayer::stopWriteTime() {
    unschedule(kWriteTimeKey);
    m_writeTimeRunning = false;
}

void GlimVaneGameLayer::continueWriteTime() {
    unschedule(kWriteTimeKey);
    m_writeStart = m_now - static_cast<float>(m_played);
    m_writeTimeRunning = true;
    schedule([this](float dt) { refreshWriteTime(dt); }, 1.f, kWriteTimeKey);
}

// ---- hint ----

void GlimVaneGameLayer::hintOnce() {
    // A board that refuses the hint costs the player nothing, because the count goes down after it
    // has accepted.
    if (!m_board.hintOnce()) return;
    Stat_GameCustom("item", "");
    GlimVanePlayFlow::setHintCount(GlimVanePlayFlow::hintCount() - 1);
    refreshHintNum();
    refreshGoldNum();
    syncBoardPictures();
    // A road of one cell (a colour the solver found no path for) is whole after the first step.
    if (hintStep(0)) schedule([this](float dt) { hintStep(dt); }, kHintStep, kHintKey);
}

bool GlimVaneGameLayer::hintStep(float) {
    const bool more = m_board.delayHintDrawRoad();
    syncBoardPictures();
    // The settle delay equals the step time, so a step's timers can still be pending when the next
    // step starts. The serial number gives them separate names and keeps them from replacing each
    // other.
    const std::string settle = format("glim_vane_hint_settle_%d", ++m_hintSerial);
    scheduleOnce(
        [this, settle](float) {
            m_board.setHintDelayRoad();
            scheduleOnce(
                [this](float) {
                    m_board.delayDrawHintBottom();
                    syncBoardPictures();
                },
                0.05f, settle + "_plate");
        },
        kHintStep, settle);
    if (more) return true;
    unschedule(kHintKey);
    refreshCounters();
    if (m_board.hintWon()) gameOver();
    // The last piece settles 0.1 + 0.05 = 0.15 seconds from now, so the hint is declared finished
    // at 0.2, after that. Until the board ends the hint, touchButton ignores presses.
    scheduleOnce([this](float) { m_board.delaySetHintFinish(); }, 0.2f, "glim_vane_hint_finish");
    return false;
}

// ---- pop-ups ----

engine::Node* GlimVaneGameLayer::popupOnScene(const char* name) const {
    return getParent() ? getParent()->getChildByName(name) : nullptr;
}

// Claims each touch that reaches a pop-up, which keeps it from the board beneath.
bool GlimVaneGameLayer::onTouchBeganEndLayer(engine::Touch*, engine::Event*) { return true; }

// Builds a backdrop, then the layout root, and wires the given tags to touchButton. Callers rely
// on that order, since they take the second child as the root. If the layout fails to load, the
// pop-up has the backdrop alone.
engine::Node* GlimVaneGameLayer::addPopup(const char* name, const std::string& layoutFile, const int* tags,
                                          int tagCount) {
    engine::LayerColor* popup = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* backdrop = engine::Sprite::create("glimVaneEndLayer/vitualBac.png");
    backdrop->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    popup->addChild(backdrop, 0);
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (root) {
        popup->addChild(root, 1);
        for (int i = 0; i < tagCount; ++i)
            if (engine::ui::Widget* w = engine::ui::Helper::seekWidgetByTag(root, tags[i]))
                w->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
    }
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBeganEndLayer(t, e); };
    popup->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, popup);
    popup->setName(name);
    if (getParent()) getParent()->addChild(popup, 10);
    return popup;
}

// The caller stops the game clock first; the continue button, tag 22, starts it again.
void GlimVaneGameLayer::showStopLayer() {
    static const int tags[] = {21, 22};
    engine::Node* popup = addPopup(kStopLayer, "glimVaneEndLayer/glimVaneStopLayer_1.json", tags, 2);
    // With no layout there is just one child, so root is null and setLabel does nothing.
    auto* root = popup->getChildrenCount() > 1 ? dynamic_cast<engine::ui::Widget*>(popup->getChildren()[1]) : nullptr;
    setLabel(root, "Label_return", text("glim_vane_return_pass"));
    setLabel(root, "Label_continue", text("glim_vane_continue"));
    if (root)
        QuenzilAd::createVideoPalyBtn(root, "glimVaneEndLayer/imgBtnGetGold.png", engine::Vec2(600, 400), 25, 0,
                                      GlimVaneCoinVideoCallback);
}

// The caller stops the game clock before the offer appears; both of its buttons, 23 and 24, set it
// running again.
void GlimVaneGameLayer::showHintLayer() {
    static const int tags[] = {23, 24};
    engine::Node* popup = addPopup(kHintLayer, "glimVaneEndLayer/glimVaneHintLayer_1.json", tags, 2);
    auto* root = popup->getChildrenCount() > 1 ? dynamic_cast<engine::ui::Widget*>(popup->getChildren()[1]) : nullptr;
    setLabel(root, "Label_10", format("需要%d金币", GlimVanePlayFlow::HINT_PRICE));
    setLabel(root, "Label_goldNum", format("%d", ns_common::MyUserHelper::getInstance()->getTotalUserGold()));
}

// ---- the win ----

void GlimVaneGameLayer::gameOver() {
    // In the guide a full board just leads on to the pass chooser after half a second: nothing is
    // booked, paid or timed.
    if (m_guide) {
        if (m_board.isGameOver()) return;
        m_board.setGameOver(true);
        scheduleOnce([this](float dt) { delayGoPassScene(dt); }, 0.5f, "glim_vane_go_pass");
        return;
    }
    // Both a touch and a hint can end the game, and this keeps a second call from booking the win
    // twice.
    if (m_board.isGameOver()) return;
    m_board.setGameOver(true);
    // Stopped before the report and the end pop-up, which use m_played and m_elapsed as they stand
    // now.
    stopGameTime();
    stopWriteTime();
    Stat_GameCustom("zyvr_win", levelPass(m_level, m_pass).c_str());
    quenzil::common::onEventDuration("playtime_zyvr", format("%d", GlimVaneLevelFile::boardSize(m_level)).c_str(),
                                     m_played);
    // Booked at once and not with the pop-up, so the win is not lost if the layer goes away in the
    // half second between. The gold is paid later, in showEndLayer.
    GlimVanePlayFlow::bookWin(m_level, m_pass);
    scheduleOnce([this](float dt) { showEndLayer(dt); }, 0.5f, "glim_vane_show_end");
}

void GlimVaneGameLayer::showEndLayer(float) {
    if (PUB_getAppLocal() == 1 && !GameReputationLayer::showReputationDialog(getParent(), 3, 3))
        QuenzilAd::showInterstitial(1);
    QuenzilAd::hideBanner();
    static const int tags[] = {18, 20, 21, 25};
    engine::Node* popup = addPopup(kEndLayer, "glimVaneEndLayer/GlimVaneEndLayer_1.json", tags, 4);
    auto* root = popup->getChildrenCount() > 1 ? dynamic_cast<engine::ui::Widget*>(popup->getChildren()[1]) : nullptr;
    if (root) {
        if (engine::ui::Widget* share = engine::ui::Helper::seekWidgetByTag(root, 25)) share->setVisible(PUB_IsShowShare());
        setLabel(root, "Label_return", text("glim_vane_return_pass"));
        setLabel(root, "Label_replay", text("glim_vane_play_again"));
        setLabel(root, "Label_nextPass", text("glim_vane_next_pass"));
        QuenzilAd::createVideoPalyBtn(root, "glimVaneEndLayer/imgBtnGetGold.png", engine::Vec2(600, 400), 25, 0,
                                      GlimVaneCoinVideoCallback);
        const int gold = GlimVanePlayFlow::payFirstWin(m_level, m_pass);
        // With no gold to pay, the layout's own label and the gold total stay as they are.
        if (gold > 0) {
            setLabel(root, "AtlasLabel_addGold", format("%d", gold));
            refreshGoldNum();
        }
        setLabel(root, "AtlasLabel_end_min", twoDigits(m_elapsed / 60));
        setLabel(root, "AtlasLabel_end_sec", twoDigits(m_elapsed % 60));
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        for (int i = 0; i < 4; ++i) {
            // Spreads four places evenly: at a width of 720 they stand at x = 114, 278, 442 and
            // 606. Where no ad button can be made, a more-games button takes the place.
            const engine::Vec2 at((width + 100) * (i + 1) / 5 - 50, 60);
            if (!ns_common::ComShosAdsBtnCreate(root, at, 2, i + 15)) ns_common::ComMoreGameBtnCreate(root, at, 2);
        }
    }
    QuenzilAd::showInterstitial(1);
}

// Reached by the timer after the guide is solved and directly from the skip button. The flag is
// cleared first, so the guide stays off even if the scene can't be created.
void GlimVaneGameLayer::delayGoPassScene(float) {
    settings()->setBoolForKey("glim_vane_is_guide", false);
    if (GlimVaneChoosePassScene* scene = GlimVaneChoosePassScene::create())
        engine::Director::getInstance()->replaceScene(scene);
}

// ---- buttons ----

void GlimVaneGameLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Handles the layer's own buttons (4, 5, 6 and 8) and those of the pop-ups (18 and 20 to 25).
    // While a hint is being drawn they are all ignored, since a restart or a second hint would
    // change the board under its timers.
    if (m_board.isHintRunning() || type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::Node*>(sender);
    if (!widget) return;
    if (ns_common::MyUserHelper::getInstance()->GetMusicSwitch() == 1) AudioPlaySound("btnPress.mp3");
    engine::Node* scene = getParent();
    switch (widget->getTag()) {
        case 4:
            if (m_board.isGameOver()) break;
            // With a hint in stock it is used right away and the clock runs on; otherwise the
            // clock waits while the offer is open.
            if (GlimVanePlayFlow::hintCount() >= 1) {
                hintOnce();
            } else {
                stopGameTime();
                showHintLayer();
            }
            break;
        case 5:
            stopGameTime();
            showStopLayer();
            break;
        case 6:
            if (m_guide) {
                settings()->setBoolForKey("glim_vane_is_guide", false);
                delayGoPassScene(0);
                break;
            }
            // After a win the board stays locked against a restart unless the last pass was
            // finished and the end pop-up closed without a new pass. gameOver stopped the clock,
            // so it is set going again before the reset.
            if (m_board.isGameOver()) {
                if (!m_allPassDone) break;
                continueGameTime();
            }
            resetGame();
            break;
        case 8:
            // Nothing in this case restarts the clock, so whatever closes the shop has to call
            // continueGameTime.
            stopGameTime();
            if (GlimVaneShopLayer* shop = GlimVaneShopLayer::createLayer(0)) {
                shop->setName(kShopLayer);
                if (scene) scene->addChild(shop, 10);
            }
            break;
        case 18: {
            const GlimVanePlayFlow::Next next = GlimVanePlayFlow::nextPass(m_level, m_pass);
            if (scene) scene->removeChildByName(kEndLayer);
            // With no pass left, the finished board stays on screen, and m_allPassDone lets the
            // restart button work on it.
            if (next.allDone) {
                m_allPassDone = true;
                if (m_textsLoaded && !text("glim_vane_pass_all").empty())
                    quenzil::common::showToast(text("glim_vane_pass_all").c_str());
                break;
            }
            // The fields are set before initTitle, which shows them. The clock starts from zero
            // for a new pass, whereas replaying (tag 20) lets it run on from m_elapsed.
            m_level = next.level;
            m_pass = next.pass;
            initTitle();
            resetGameTime();
            resetGame();
            break;
        }
        case 20:
            if (scene) scene->removeChildByName(kEndLayer);
            continueGameTime();
            resetGame();
            break;
        case 21:
            if (GlimVaneChoosePassScene* passes = GlimVaneChoosePassScene::create())
                engine::Director::getInstance()->replaceScene(passes);
            break;
        case 22:
            if (scene) scene->removeChildByName(kStopLayer);
            continueGameTime();
            break;
        case 23:
            if (scene) scene->removeChildByName(kHintLayer);
            continueGameTime();
            // Once bought, the hint is used at once and goes through hintOnce, which takes it off
            // the count like any other. A refusal leaves the board as it was and shows a message
            // if there is text for it.
            if (GlimVanePlayFlow::buyOfferHint()) {
                refreshGoldNum();
                hintOnce();
            } else if (!text("glim_vane_has_not_enough_gold").empty()) {
                quenzil::common::showToast(text("glim_vane_has_not_enough_gold").c_str());
            }
            break;
        case 24:
            if (scene) scene->removeChildByName(kHintLayer);
            continueGameTime();
            break;
        case 25: shareApp(-1); break;
        default: break;
    }
}

// ---- guide ----

void GlimVaneGameLayer::animationCache() {
    // The cache is shared between games, so a later one finds the animation and skips loading its
    // 12 frames, which play in 1.2 seconds a round.
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (cache->getAnimation("guide_finger")) return;
    engine::Animation* finger = engine::Animation::create();
    for (int i = 1; i <= 12; ++i)
        finger->addSpriteFrameWithFile(format("glimVaneGameSceneUI/fingerAnimation/guideFinger%04d.png", i));
    finger->setDelayPerUnit(0.1f);
    cache->addAnimation(finger, "guide_finger");
}

// Points a little right of and below the cell's position: with the guide's origin of (82, 290),
// cell (0, 0) gives (92, 280).
engine::Vec2 GlimVaneGameLayer::getFingerCDByPos(int x, int y) const {
    const float pitch = m_board.getPitch();
    return engine::Vec2(m_board.getOriginX() + x * pitch + 10.f, m_board.getOriginY() + y * pitch - 10.f);
}

void GlimVaneGameLayer::runFinger() {
    engine::Sprite* finger = engine::Sprite::create("glimVaneGameSceneUI/fingerAnimation/guideFinger0001.png");
    finger->setPosition(getFingerCDByPos(0, 0));
    addChild(finger, 8, kFinger);
    // This frame loop carries no kFingerAction tag, so moveFinger can stop the motion while the
    // picture goes on playing.
    if (engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation("guide_finger"))
        finger->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

// Shows the finger drawing the road of the present guide step. From step 3 on it removes the grey
// tiles and its own timer instead, leaving the fourth road to the player without a demonstration.
void GlimVaneGameLayer::moveFinger(float) {
    const int step = m_board.getGuideStep();
    engine::Node* finger = getChildByName(kFinger);
    if (step >= 3 || !finger) {
        unschedule(kFingerKey);
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                char name[32];
                snprintf(name, sizeof name, "gray_layer_%d_%d", x, y);
                removeChildByName(name);
            }
        return;
    }
    // One path for each of the roads 1 to 3 in kGuideSolution, as corner points: road 2 runs from
    // (1, 4) to (3, 4) and down to (3, 1).
    static const std::vector<FingerMove> paths[3] = {
        {{0, 0, 0}, {0, 4, 1.4f}},
        {{1, 4, 0}, {3, 4, 0.6f}, {3, 1, 0.8f}},
        {{2, 1, 0}, {2, 0, 0.45f}, {4, 0, 0.8f}, {4, 4, 1.65f}},
    };
    std::vector<engine::FiniteTimeAction*> once;
    const std::vector<FingerMove>& path = paths[step];
    once.push_back(engine::Place::create(getFingerCDByPos(path[0].x, path[0].y)));
    once.push_back(engine::FadeIn::create(0.3f));
    for (size_t i = 1; i < path.size(); ++i)
        once.push_back(engine::MoveTo::create(path[i].seconds, getFingerCDByPos(path[i].x, path[i].y)));
    once.push_back(engine::FadeOut::create(0.3f));
    once.push_back(engine::DelayTime::create(0.5f));
    // A run of step 0 lasts 0.3 + 1.4 + 0.3 + 0.5 = 2.5 seconds, and so does one of step 1; two of
    // them fill the 5 seconds between timer calls. Step 2 takes 4 seconds and fits once.
    engine::Action* run = step < 2 ? static_cast<engine::Action*>(engine::Repeat::create(engine::Sequence::create(once), 2))
                                   : static_cast<engine::Action*>(engine::Sequence::create(once));
    run->setTag(kFingerAction);
    // The previous run is stopped first, or two motions would pull the finger at the same time.
    finger->stopActionByTag(kFingerAction);
    finger->runAction(run);
}

void GlimVaneGameLayer::createGrayLayer(int x, int y) {
    char name[32];
    snprintf(name, sizeof name, "gray_layer_%d_%d", x, y);
    // The name marks a cell as already covered, so a second call adds no darker layer on top.
    if (getChildByName(name)) return;
    engine::LayerColor* grey = engine::LayerColor::create(engine::Color4B(0, 0, 0, 192), 139, 139);
    const float pitch = m_board.getPitch();
    // A colour layer is placed by its lower left corner, so the 139-wide tile is moved back by 68
    // to lie about centred on the cell.
    grey->setPosition(engine::Vec2(m_board.getOriginX() + x * pitch - 68.f, m_board.getOriginY() + y * pitch - 68.f));
    addChild(grey, 7, name);
}

// Removes the tiles of the step before, then covers the cells outside the road to be drawn now: at
// step 0 those of road 1 stay bright. The board must hold the guide's solution by then.
void GlimVaneGameLayer::createGuideLayer() {
    const int step = m_board.getGuideStep();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            char name[32];
            snprintf(name, sizeof name, "gray_layer_%d_%d", x, y);
            removeChildByName(name);
        }
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (m_board.getSolution(x, y) != step + 1) createGrayLayer(x, y);
    setLabel(m_widget, "Label_msg", text(format("glim_vane_guide_text_%d", step).c_str()));
}

// Called when a touch has changed the guide step. Steps 1 and 2 get new tiles, a new finger run
// and a fresh timer. At step 3 the message changes, but moveFinger removes the tiles just made and
// no timer follows.
void GlimVaneGameLayer::checkIsFinishGuide() {
    unschedule(kFingerKey);
    if (m_board.getGuideStep() >= 4) return;
    if (engine::Node* finger = getChildByName(kFinger)) {
        finger->stopActionByTag(kFingerAction);
        // Hides the finger where it was stopped. The next run's fade-in brings it back; at step 3
        // there is no run, so it stays hidden.
        finger->setOpacity(0);
    }
    createGuideLayer();
    moveFinger(0);
    if (m_board.getGuideStep() < 3) schedule([this](float dt) { moveFinger(dt); }, 5.f, kFingerKey);
}
