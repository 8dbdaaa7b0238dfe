/*
 * Connects the rules held in m_well to sprites, sounds, saving and the dialog layers. Touches go
 * straight to the well; once a frame update steps it, handleEvents acts on what it reports, and
 * syncSprites copies its state to the sprites if its version has changed. The choose, pause and
 * game-over layers are added to this layer's parent, not to itself, and report through
 * playGameCallBack. For that reason startGame has to be called after the layer has been added to a
 * parent.
 */
#include "blocks/tetromino/CTetrisGame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/GameState.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/tetromino/CTetrisChoose.h"
#include "blocks/tetromino/CTetrisOver.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "blocks/tetromino/TetrisPointsLabel.h"
#include "common/QuenzilAd.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/AudioHelper.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"

namespace {

constexpr float kCellScale = 0.73f;

// The strip holds glyphs of 17 by 22 starting at '0', enough for the plain integers shown here.
// The left-middle anchor keeps the first digit in place while a number grows to the right.
engine::LabelAtlas* numberLabel() {
    engine::LabelAtlas* label = engine::LabelAtlas::create("0", "TetrisGame/numbersmap.png", 17, 22, '0');
    label->setScale(1.5f);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    return label;
}

// Each colour has its own static buffer, so a returned pointer stays valid and pictures of
// different colours do not overwrite one another. Colours outside 1 to 10 fall back to 1, which
// also keeps the index inside the array: 7 gives cell/7.png, 0 and 11 give cell/1.png.
const char* cellPicture(int colour) {
    static char names[11][16];
    if (colour < 1 || colour > 10) colour = 1;
    std::snprintf(names[colour], sizeof(names[colour]), "cell/%d.png", colour);
    return names[colour];
}

}  // namespace

CTetrisGame* CTetrisGame::create(int zOrder) { return engine::createInstance<CTetrisGame>(zOrder); }

CTetrisGame::CTetrisGame() : m_save("CTetrisGame.dat") {}

// Pairs with the showBanner call in init, so the banner does not outlive the layer.
CTetrisGame::~CTetrisGame() { QuenzilAd::hideBanner(); }

bool CTetrisGame::init(int zOrder) {
    if (!engine::Layer::init()) return false;
    setName("CTetrisGame");
    setLocalZOrder(zOrder);
    // No reseeding from the clock here: the app seeds its generator once, so a seeded run
    // replays the same pieces.
    TetrisConfig* config = TetrisConfig::instance();
    // Read first, because playBackGroundAudio decides by this field.
    m_soundState = config->getSoundState();
    playBackGroundAudio();
    m_forecast = config->getForecast();
    m_well.setBest(config->getBestScore());
    initUI();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_wellOrigin = engine::Vec2(static_cast<int>(visible.width / 2 - 221), 159);
    m_previewOrigin = engine::Vec2(static_cast<int>(visible.width / 2 + 160), 1080);
    createSprites();
    // Has to follow initUI and createSprites: it moves the frame, captions and labels made by the
    // one, and its forced redraw writes to every cell sprite made by the other. It also sets both
    // origins again for the stored layout.
    setPlayMode(config->getPlayMode(), true);
    refreshLabels();
    QuenzilAd::showBanner(1);
    return true;
}

// Makes the parts that exist in every layout. The positions given here are those of modes other
// than 3; setPlayMode moves the frame, captions and score labels later, but leaves the pause
// button where it is.
void CTetrisGame::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    if (engine::Sprite* bg = engine::Sprite::create("common/ico_scene_bg.jpg")) {
        bg->setPosition(engine::Vec2(w / 2, h / 2));
        const engine::Size size = bg->getContentSize();
        float sx = size.width > 0 ? w / size.width : 1.f;
        const float sy = size.height > 0 ? h / size.height : 1.f;
        // On a 3:4 screen the background is widened by another third. With 768 by 1024 both sides
        // give 256, so the test holds; with 720 by 1280 they give 240 and 320, and the picture is
        // simply stretched to fit.
        if (static_cast<int>(w / 3) == static_cast<int>(h / 4)) sx *= 4.f / 3.f;
        bg->setScale(sx, sy);
        addChild(bg, 1);
    }
    m_frame = engine::Sprite::create("TetrisGame/CTGfm.png");
    m_frame->setPosition(engine::Vec2(w / 2, h / 2 - 40));
    addChild(m_frame, 3);
    m_frameBg = engine::Sprite::create("TetrisGame/ico_fm_bg.png");
    m_frameBg->setPosition(engine::Vec2(w / 2, h / 2 - 40));
    addChild(m_frameBg, 2);

    engine::ui::Button* pause = engine::ui::Button::create("TetrisGame/CTGpause.png");
    pause->setTag(BTN_PAUSE);
    pause->setPosition(engine::Vec2(w / 2 - 270, h - 80));
    pause->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); });
    addChild(pause, 3);

    m_curCaption = engine::Sprite::create("TetrisGame/CTGcurscore.png");
    m_bestCaption = engine::Sprite::create("TetrisGame/CTGhighscore.png");
    const int language = getCurrentLanguageEx();
    // The numbers start 200 units to the right of the captions' left edge, so in languages 4 and 5
    // the captions are drawn at 70% width to take less of that space.
    const float squeeze = language == 4 || language == 5 ? 0.7f : 1.f;
    m_curCaption->setPosition(engine::Vec2(w / 2 - 220, h - 160));
    m_bestCaption->setPosition(engine::Vec2(w / 2 - 220, h - 90));
    for (engine::Sprite* caption : {m_curCaption, m_bestCaption}) {
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setScaleX(squeeze);
        addChild(caption, 2);
    }
    m_scoreLabel = numberLabel();
    m_scoreLabel->setPosition(engine::Vec2(w / 2 - 20, h - 160));
    addChild(m_scoreLabel, 2);
    m_bestLabel = numberLabel();
    m_bestLabel->setPosition(engine::Vec2(w / 2 - 20, h - 90));
    addChild(m_bestLabel, 2);
}

// The anchor is the lower left corner, so a sprite's position is the corner of its cell. Sprites
// start hidden, and syncSprites or updateForecast decides when they show. Order 5 puts them above
// the frame (3) and its background (2).
engine::Sprite* CTetrisGame::cellSprite(int colour) {
    engine::Sprite* sprite = engine::Sprite::create(cellPicture(colour));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setScale(kCellScale);
    sprite->setVisible(false);
    addChild(sprite, 5);
    return sprite;
}

void CTetrisGame::createSprites() {
    for (int r = 0; r < TetrisWell::ROWS; ++r)
        for (int c = 0; c < TetrisWell::COLUMNS; ++c) m_settled[r][c] = cellSprite(1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            m_current[r][c] = cellSprite(1);
            m_next[r][c] = cellSprite(1);
        }
}

// Row 0 lies at the origin and higher rows at greater y. Column 3, row 2 is 132 to the right of
// the origin and 88 above it.
engine::Vec2 CTetrisGame::wellPosition(int column, int row) const {
    return m_wellOrigin + engine::Vec2(static_cast<float>(CELL * column), static_cast<float>(CELL * row));
}

// Copies the well's state to the sprites, and returns at once if that version is already shown. A
// caller that changes something the version does not cover, such as an origin or the shadow
// setting, must first set m_shownVersion to ~0u.
void CTetrisGame::syncSprites() {
    if (m_shownVersion == m_well.getVersion()) return;
    m_shownVersion = m_well.getVersion();
    for (int r = 0; r < TetrisWell::ROWS; ++r)
        for (int c = 0; c < TetrisWell::COLUMNS; ++c) {
            engine::Sprite* sprite = m_settled[r][c];
            const int v = m_well.getCell(r, c);
            // The texture is set only when a filled cell changes colour. An emptied cell keeps its
            // old texture and is just hidden; since 0 is recorded for it below, refilling it sets
            // the texture again.
            if (v != m_settledShown[r][c] && v > 0) sprite->setTexture(cellPicture(v));
            m_settledShown[r][c] = v;
            // Set on every redraw, because setPlayMode can move the origin.
            sprite->setPosition(wellPosition(c, r));
            sprite->setVisible(v > 0);
        }
    const TetrisWell::Piece& current = m_well.getCurrent();
    const TetrisWell::Piece& next = m_well.getNext();
    // The falling piece is drawn only in these states; the preview below does not depend on them.
    const bool inPlay = m_well.getState() == TetrisWell::STATE_RUNNING || m_well.getState() == TetrisWell::STATE_PAUSED ||
                        m_well.getState() == TetrisWell::STATE_OVER;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int v = current.cells[r][c];
            engine::Sprite* sprite = m_current[r][c];
            if (v > 0) sprite->setTexture(cellPicture(v));
            sprite->setPosition(wellPosition(m_well.getX() + c, m_well.getY() + r));
            // Cells of a piece that still stick out above the top row stay hidden. With the piece
            // at y = ROWS - 2, its rows 0 and 1 show and its rows 2 and 3 do not.
            sprite->setVisible(inPlay && v > 0 && m_well.getY() + r < TetrisWell::ROWS);
            const int n = next.cells[r][c];
            if (n > 0) m_next[r][c]->setTexture(cellPicture(n));
            m_next[r][c]->setPosition(m_previewOrigin + engine::Vec2(static_cast<float>(CELL * c), static_cast<float>(CELL * r)));
            m_next[r][c]->setVisible(n > 0);
        }
    updateForecast();
    refreshLabels();
}

void CTetrisGame::refreshLabels() {
    m_scoreLabel->setString(std::to_string(m_well.getScore()));
    m_bestLabel->setString(std::to_string(m_well.getBest()));
    // These two labels are made by setPlayMode and not by initUI, hence the null tests.
    if (m_linesLabel) m_linesLabel->setString(std::to_string(m_well.getLines()));
    if (m_levelLabel) m_levelLabel->setString(std::to_string(m_well.getLevel()));
}

// Makes the 16 shadow sprites the first time the setting is on and keeps them for good, so it can
// be called at every start or change of settings. The sprites stay hidden until updateForecast
// places them.
void CTetrisGame::startForecast() {
    if (!m_forecast || m_shadowMade) return;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            m_shadow[r][c] = cellSprite(10);
            // One below the 5 given by cellSprite, so the falling piece covers its own shadow
            // where they overlap.
            m_shadow[r][c]->setLocalZOrder(4);
        }
    m_shadowMade = true;
}

// The shadow has the shape and column of the falling piece; only its row differs, coming from
// shadowRow. It is hidden cell by cell above the top row, and entirely once the game is over.
void CTetrisGame::updateForecast() {
    if (!m_forecast || !m_shadowMade) return;
    const TetrisWell::Piece& current = m_well.getCurrent();
    const int row = m_well.shadowRow();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            engine::Sprite* sprite = m_shadow[r][c];
            sprite->setPosition(wellPosition(m_well.getX() + c, row + r));
            sprite->setVisible(current.cells[r][c] != 0 && row + r < TetrisWell::ROWS &&
                               m_well.getState() != TetrisWell::STATE_OVER);
        }
}

// Hides the shadow but keeps its sprites. It acts only after m_forecast has been cleared, so the
// setting must be stored before the call; otherwise it returns without hiding anything.
void CTetrisGame::stopForecast() {
    if (m_forecast || !m_shadowMade) return;
    for (auto& row : m_shadow)
        for (engine::Sprite* sprite : row) sprite->setVisible(false);
}

// Lays out the controls, captions and well for a mode. With create true it also makes the four
// buttons and the lines and level displays, which must happen once and before any call with false,
// since the captions and labels are used without null tests. Modes other than 0 to 3 get the
// default layout.
void CTetrisGame::setPlayMode(int mode, bool create) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const float L = w / 2 - 290;
    const float R = w / 2 + 290;
    // Added to the height of the control buttons only, so they move with the banner while captions
    // and values stay put.
    const float o = static_cast<float>(QuenzilAd::getAdBannerOffset("tetris_fall"));
    struct Places {
        engine::Vec2 buttons[4];  // rotate, right, left, down
        engine::Vec2 linesCaption, levelCaption, linesValue, levelValue;
    };
    Places p;
    switch (mode) {
    case 0:
        p = {{{L, o + 250}, {L, o + 420}, {L, o + 590}, {L, o + 760}}, {R, 1000}, {R, 800}, {R, 910}, {R, 710}};
        break;
    case 1:
        p = {{{R, o + 250}, {R, o + 420}, {R, o + 590}, {R, o + 760}}, {L, 1000}, {L, 800}, {L, 910}, {L, 710}};
        break;
    case 2:
        p = {{{R, o + 450}, {R, o + 250}, {L, o + 250}, {L, o + 450}}, {R, 1000}, {L, 1000}, {R, 910}, {L, 910}};
        break;
    case 3:
        p = {{{3 * w / 5 + 60, o + 240}, {2 * w / 5, o + 240}, {w / 5, o + 240}, {4 * w / 5 + 60, o + 240}},
             {w / 2 - 250, 500},
             {w / 2 - 250, 620},
             {w / 2 - 250, 440},
             {w / 2 - 250, 560}};
        break;
    default:
        p = {{{L, o + 375}, {L, o + 525}, {L, o + 675}, {L, o + 825}}, {R, 1000}, {R, 800}, {R, 910}, {R, 710}};
        break;
    }
    static const char* const kPictures[4] = {"TetrisGame/CTGrorate.png", "TetrisGame/CTGright.png",
                                             "TetrisGame/CTGbtleft.png", "TetrisGame/CTGdown.png"};
    if (create) {
        // The tag is the index into both kPictures and Places::buttons, and also the button number
        // handed to the well, so all three must keep the order of the BTN_ values 0 to 3.
        for (int tag = 0; tag < 4; ++tag) {
            engine::ui::Button* button = engine::ui::Button::create(kPictures[tag]);
            button->setTag(tag);
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); });
            addChild(button, 7);
        }
        m_linesCaption = engine::Sprite::create("TetrisGame/CTGline.png");
        m_levelCaption = engine::Sprite::create("TetrisGame/CTGspeed.png");
        addChild(m_linesCaption, 7);
        addChild(m_levelCaption, 7);
        m_linesLabel = numberLabel();
        m_levelLabel = numberLabel();
        addChild(m_linesLabel, 7);
        addChild(m_levelLabel, 7);
    }
    for (int tag = 0; tag < 4; ++tag)
        if (engine::Node* button = getChildByTag(tag)) button->setPosition(p.buttons[tag]);
    m_linesCaption->setPosition(p.linesCaption);
    m_levelCaption->setPosition(p.levelCaption);
    m_linesLabel->setPosition(p.linesValue);
    m_levelLabel->setPosition(p.levelValue);

    const float frameHeight = m_frame->getContentSize().height;
    // The frame and the well's origin must move together. The origin lies 220 to the left of the
    // frame's centre here and 221 in the other layouts; moving only one would draw the cells
    // outside the frame.
    if (mode == 3) {
        const engine::Vec2 framePlace(w / 2 + 110, h - 60 - frameHeight / 2);
        m_frame->setPosition(framePlace);
        m_frameBg->setPosition(framePlace);
        m_curCaption->setPosition(engine::Vec2(w / 2 - 330, 740));
        m_bestCaption->setPosition(engine::Vec2(w / 2 - 330, 860));
        m_scoreLabel->setPosition(engine::Vec2(w / 2 - 290, 680));
        m_bestLabel->setPosition(engine::Vec2(w / 2 - 290, 800));
        m_wellOrigin = engine::Vec2(static_cast<int>(w / 2 - 110), 332);
        m_previewOrigin = engine::Vec2(static_cast<int>(w / 2 - 300), 940);
    } else {
        m_frame->setPosition(engine::Vec2(w / 2, h / 2 - 40));
        m_frameBg->setPosition(engine::Vec2(w / 2, h / 2 - 40));
        m_curCaption->setPosition(engine::Vec2(w / 2 - 220, h - 160));
        m_bestCaption->setPosition(engine::Vec2(w / 2 - 220, h - 90));
        m_scoreLabel->setPosition(engine::Vec2(w / 2 - 20, h - 160));
        m_bestLabel->setPosition(engine::Vec2(w / 2 - 20, h - 90));
        m_wellOrigin = engine::Vec2(static_cast<int>(w / 2 - 221), 159);
        m_previewOrigin = engine::Vec2(static_cast<int>(w / 2 + 160), 1080);
    }
    // The origins differ only between mode 3 and the rest, so going from 0 to 2 needs no redraw of
    // the cells, while going from 2 to 3 does. The test needs the old mode, so m_playMode is
    // stored after it.
    if ((mode == 3) != (m_playMode == 3) || create) {
        m_shownVersion = ~0u;
        syncSprites();
    }
    m_playMode = mode;
}

engine::Vec2 CTetrisGame::getButtonPosition(int tag) const {
    const engine::Node* button = getChildByTag(tag);
    return button ? button->getPosition() : engine::Vec2();
}

// Serves the pause button and the four control buttons, told apart by tag. A press reaches the
// well at once, and lifting the finger or a cancelled touch releases it. The pause button acts
// only when the touch ends on it.
void CTetrisGame::touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Widget* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    switch (type) {
    case engine::ui::Widget::TouchEventType::BEGAN:
        playAudio("sound/s_move.wav");
        if (tag != BTN_PAUSE) m_well.pressButton(tag);
        break;
    case engine::ui::Widget::TouchEventType::MOVED:
        // A finger that slides off its button is reported to the well while the touch is still
        // going on.
        if (!button->hitTest(button->getTouchMovePosition())) m_well.leaveButton(tag);
        break;
    case engine::ui::Widget::TouchEventType::ENDED:
        if (tag == BTN_PAUSE) {
            m_well.releaseButton(tag);
            setPauseStat();
        } else {
            m_well.releaseButton(tag);
        }
        break;
    case engine::ui::Widget::TouchEventType::CANCELED:
        m_well.releaseButton(tag);
        break;
    }
    // Shows what the touch changed without waiting for the next update.
    syncSprites();
}

void CTetrisGame::setPauseStat() {
    // Only a running game can be paused, so a second call while the pause layer is open adds no
    // second layer.
    if (m_well.getState() != TetrisWell::STATE_RUNNING) return;
    m_well.pause();
    CTetrisPause* layer = CTetrisPause::create(getLocalZOrder() + 1, 1);
    if (!layer || !getParent()) return;
    layer->setCallbackFunc(this, TetrisResultSelector(&CTetrisGame::playGameCallBack));
    getParent()->addChild(layer);
}

// A saved game is loaded and drawn before the player is asked, so the answer 0 only has to resume
// it and 1 replaces it. If there is no save, or it cannot be loaded, a new game starts without a
// question.
void CTetrisGame::startGame() {
    if (HasSaveGame() && reloadGame() == 0) {
        CTetrisChoose* layer = CTetrisChoose::create(getLocalZOrder() + 1);
        if (layer && getParent()) {
            layer->setCallbackFunc(this, TetrisResultSelector(&CTetrisGame::playGameCallBack));
            getParent()->addChild(layer);
            return;
        }
    }
    newGame();
}

void CTetrisGame::newGame() {
    m_well.newGame();
    // The end of a game unschedules the update, so each new game has to schedule it again.
    scheduleUpdate();
    startForecast();
    // Deals with the events raised by the start itself before the first frame is drawn.
    handleEvents();
    m_shownVersion = ~0u;
    syncSprites();
}

// Returns 0 when the saved game is in the well, or -1 with the well untouched when it cannot be
// read.
int CTetrisGame::reloadGame() {
    TetrisSaveRecord record;
    if (!m_save.load(&record)) return -1;
    m_well.fromRecord(record);
    scheduleUpdate();
    startForecast();
    // The events are taken and dropped, so loading plays no sounds or effects and triggers no
    // save.
    m_well.takeEvents();
    m_shownVersion = ~0u;
    syncSprites();
    return 0;
}

int CTetrisGame::saveCurGame() {
    const int state = m_well.getState();
    // A game that is over or not yet started is not written. The result is 0 in either case, so it
    // does not tell whether a save was made.
    if (state != TetrisWell::STATE_RUNNING && state != TetrisWell::STATE_PAUSED) return 0;
    TetrisSaveRecord record;
    m_well.toRecord(&record);
    m_save.save(record);
    return 0;
}

// Receives the result of the choose, pause and game-over layers, and of the scene's back key: 0
// resumes, 1 starts a new game, 2 saves. Null data counts as -1, which changes nothing in the game
// but still applies the settings below.
int CTetrisGame::playGameCallBack(engine::Node*, void* data) {
    const int code = data ? *static_cast<int*>(data) : -1;
    if (code == 0) {
        m_well.resume();
    } else if (code == 1) {
        QuenzilAd::showBanner(1);
        newGame();
    } else if (code == 2) {
        saveCurGame();
    }
    // The settings are read again whatever the code, so changes made while a layer was open take
    // effect on return.
    TetrisConfig* config = TetrisConfig::instance();
    setPlayMode(config->getPlayMode(), false);
    m_soundState = config->getSoundState();
    playBackGroundAudio();
    m_forecast = config->getForecast();
    if (m_forecast) startForecast();
    else stopForecast();
    // A changed shadow setting does not change the well's version, so the redraw is forced.
    m_shownVersion = ~0u;
    syncSprites();
    return 0;
}

void CTetrisGame::update(float) {
    m_well.update();
    handleEvents();
    // Also runs in the frame that ends the game, so the final state is drawn although handleEvents
    // has just stopped the updates.
    syncSprites();
}

// Takes the events gathered since the last call and turns them into sounds, effects, saving and
// the end of the game. Taking them empties the well's list, so each is handled once.
void CTetrisGame::handleEvents() {
    TetrisWell::Events events = m_well.takeEvents();
    for (const TetrisWell::Events::Clear& clear : events.clearedRows) {
        playAudio("sound/s_clean_11.mp3");
        if (engine::Sprite* flash = engine::Sprite::create("main/ico_clean_row.png")) {
            flash->setScale(0.5f);
            // The 22 is half a cell, which centres the flash on its row: row 3 gives 3 * 44 + 22 =
            // 154 above the origin. It slides 150 to the right in 0.2 seconds and then removes
            // itself.
            flash->setPosition(m_wellOrigin + engine::Vec2(170, static_cast<float>(CELL * clear.row + 22)));
            addChild(flash, 6);
            flash->runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(150, 0)),
                                                      engine::RemoveSelf::create(), nullptr));
        }
    }
    if (events.points > 0) {
        const float x = engine::Director::getInstance()->getVisibleSize().width / 2;
        // 22 times the sum of the two rows is 44 times their average. For rows 2 and 5 that is
        // 154, midway between their lower edges at 88 and 220.
        TetrisShowPoints(this, events.points,
                         engine::Vec2(x, m_wellOrigin.y + 22.f * (events.pointsFrom + events.pointsTo)));
    }
    if (events.bestChanged) TetrisConfig::instance()->setBestScore(m_well.getBest());
    if (events.shake) shakeTable();
    if (events.saveDue) saveCurGame();
    if (events.gameOver) {
        unscheduleUpdate();
        processGameOver();
    }
}

void CTetrisGame::shakeTable() {
    // A running action belongs to one node, so every sprite gets a new sequence. The moves of -8
    // and +8 cancel out and leave the sprite where it was after 0.08 seconds.
    auto bump = [] {
        return engine::Sequence::create(engine::MoveBy::create(0.04f, engine::Vec2(0, -8)),
                                        engine::MoveBy::create(0.04f, engine::Vec2(0, 8)), nullptr);
    };
    m_frame->runAction(bump());
    for (auto& row : m_settled)
        for (engine::Sprite* sprite : row)
            if (sprite->isVisible()) sprite->runAction(bump());
    for (auto& row : m_current)
        for (engine::Sprite* sprite : row)
            if (sprite->isVisible()) sprite->runAction(bump());
}

// Ends a game: settles the best score, invalidates the save, sends the scores, credits the gold
// and opens the game-over layer. The updates are already stopped when it is called; a result of 1
// from that layer starts them again through newGame.
void CTetrisGame::processGameOver() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) AudioStopBgMusic();
    playAudio("sound/s_gameover.wav");
    const int score = m_well.getScore();
    engine::log("CTetrisGame: game over, score %d, lines %d", score, m_well.getLines());
    TetrisConfig* config = TetrisConfig::instance();
    if (score > config->getBestScore()) {
        m_well.setBest(score);
        config->setBestScore(score);
    }
    refreshLabels();
    // Comes after the best score is settled, so the value handed over is the final one.
    m_save.invalidate(m_well.getBest());

    _best_value row{};
    row.mode = CurGameSet.rankId;
    row.level = 0;
    row.value = m_well.getBest();
    // The record was zeroed above and at most size - 1 characters are copied, so the name stays
    // terminated.
    std::strncpy(row.name, "rank", sizeof(row.name) - 1);
    row.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&row, 1);
    // The value sent above is the best score, while the rank is asked for the score of this game.
    CGameBaseInfo::SendCmdForGetScoreRank(CurGameSet.rankId, 0, score, '1', "rank");

    engine::Node* parent = getParent();
    Tetris_OverShow(1, parent);
    // Integer division gives one gold per full 100 points: 2350 points give 23, and fewer than 100
    // give none. The same figure is shown by the game-over layer.
    ns_common::MyUserHelper::getInstance()->changeUserGold(score / 100);
    CTetrisOver* over = CTetrisOver::create(getLocalZOrder() + 1);
    if (!over || !parent) return;
    over->setCallbackFunc(this, TetrisResultSelector(&CTetrisGame::playGameCallBack));
    over->setScore(score);
    over->setGold(score / 100);
    if (m_well.isNewRecord()) over->showNewRecord();
    parent->addChild(over);
}

void CTetrisGame::playAudio(const char* file) {
    if (m_soundState) AudioPlaySound(file);
}

// Starts no music; it only stops what is playing when sound is switched off.
void CTetrisGame::playBackGroundAudio() {
    if (!m_soundState && engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) AudioStopBgMusic();
}

void CTetrisGame::onEnter() {
    engine::Layer::onEnter();
    playBackGroundAudio();
}

void CTetrisGame::onExit() {
    // Music is stopped here whatever the sound setting, so it does not play on after the layer has
    // left.
    if (engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) AudioStopBgMusic();
    engine::Layer::onExit();
}
