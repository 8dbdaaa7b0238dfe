/*
 * Drives a capsule puzzle on screen: the rules live in MarioBottle, while this layer feeds it time
 * and button presses and turns its events and pieces into sprites, sounds, score and saves. Each
 * frame runs update, then handleEvents, then syncSprites, which redraws when the bottle's version
 * has changed. Hurdle, score and best are kept in the user settings, the board in a save record,
 * and init decides from them whether to resume or start anew. Guide, layout, pause and result
 * pages block or stop the bottle and come back through GuideCallback or playGameCallBack.
 */
#include "blocks/capsule/CMarioLayer.h"

#include <cstring>
#include <string>
#include <vector>

#include "blocks/common/CScaleBtn.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/common/GameState.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/tetromino/CTetrisOperSelectLayer.h"
#include "blocks/tetromino/CTetrisOver.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "blocks/tetromino/TetrisPointsLabel.h"
#include "common/QuenzilAd.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/AudioHelper.h"
#include "shell/CGuideUI.h"
#include "shell/MyUserHelper.h"

namespace {

// The order is the button index used everywhere: 0 rotate, 1 right, 2 left, 3 down. SetPlayMode's
// places and the bottle's press and release calls depend on it. The path also serves as the node
// name by which TouchEventModeBtn recognises a button.
const char* const kButtonNames[4] = {"TetrisGame/CTGrorate.png", "TetrisGame/CTGright.png", "TetrisGame/CTGbtleft.png",
                                     "TetrisGame/CTGdown.png"};

// Builds the file name from colour and kind: a virus of colour 2 gives "DrMario/BlueVirus.png". A
// colour outside 0 to 2 falls back to red, and a half whose part is neither 1 nor 2 gets the
// single picture.
std::string cellPicture(const MarioBottle::Cell& cell) {
    static const char* const colours[3] = {"Red", "Green", "Blue"};
    const char* colour = colours[cell.colour >= 0 && cell.colour <= 2 ? cell.colour : 0];
    if (cell.kind == MarioBottle::KIND_VIRUS) return std::string("DrMario/") + colour + "Virus.png";
    if (cell.kind == MarioBottle::KIND_HALF && cell.part == 1) return std::string("DrMario/") + colour + "HalfL.png";
    if (cell.kind == MarioBottle::KIND_HALF && cell.part == 2) return std::string("DrMario/") + colour + "HalfR.png";
    return std::string("DrMario/") + colour + "Single.png";
}

// The mask keeps the index within the four entries, so state 5 reads entry 1 and gives -90
// degrees.
float halfRotation(int state) {
    static const float degrees[4] = {0.f, -90.f, 180.f, 90.f};
    return degrees[state & 3];
}

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The raw setting, 1 when nothing is stored. It can lie outside the playable range, so callers
// pass it through PlayableHurdle or check it themselves as NewStart does.
int storedHurdle() { return settings()->getIntegerForKey(CMarioLayer::HURDLE_KEY, 1); }

}  // namespace

CMarioLayer* CMarioLayer::create() { return engine::createInstance<CMarioLayer>(); }

CMarioLayer::CMarioLayer() : m_save("DrMario.data") {}

CMarioLayer::~CMarioLayer() = default;

// Four ways lead into play: a playable save is resumed at once, a first run shows the guide, a
// player without a chosen layout gets the layout page, and anyone else sees the hurdle banner, at
// whose end NewStart is called.
bool CMarioLayer::init() {
    if (!engine::Layer::init()) return false;
    QuenzilAd::showBanner(1);
    setName("MarioLayerName");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_bottleNode = engine::Node::create();
    m_bottleNode->setPosition(engine::Vec2((visible.width - 440) / 2, 200));
    addChild(m_bottleNode, 3);
    m_grid = engine::Sprite::create("DrMario/Grid.png");
    m_grid->setName("SpriteGridName");
    m_grid->setAnchorPoint(engine::Vec2(0, 0));
    m_grid->setPosition(m_bottleNode->getPosition() - engine::Vec2(5, 5));
    addChild(m_grid, 1);
    m_best = settings()->getIntegerForKey(BEST_KEY, 0);
    m_score = settings()->getIntegerForKey(SCORE_KEY, 0);

    MarioGameArch record;
    // A state of 0 marks a finished or abandoned game, so such a record is not resumed even when
    // it reads well.
    if (m_save.ReadData(&record) == 0 && record.state != 0 && MarioSaveIsPlayable(record)) {
        m_bottle.setHurdle(MarioBottle::PlayableHurdle(storedHurdle()));
        m_bottle.fromRecord(record);
        InitUi();
        m_bottle.setBlocked(false);
        scheduleUpdate();
        syncSprites(false);
        return true;
    }
    // The starting stock is given on the first hurdle only. It has to be set before InitUi, whose
    // ResetUi call prints it.
    if (storedHurdle() == 1) m_bottle.setStock(MarioBottle::START_STOCK);
    InitUi();
    if (!settings()->getBoolForKey(GUIDE_KEY, false)) {
        // Play begins when the pages close.
        NewStart();
        // ShowGuide blocks the bottle that NewStart has just set going; GuideCallback releases it
        // or passes on to the layout page.
        ShowGuide();
    } else if (settings()->getIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 0) == 0) {
        NewStart();
        // The game is set up but held behind the page, and code 0 sent to playGameCallBack lets it
        // run.
        m_bottle.setBlocked(true);
        QuenzilAd::hideBanner();
        showLayoutChoice();
    } else {
        CreateLayoutNext();
    }
    return true;
}

void CMarioLayer::showLayoutChoice() {
    CTetrisOperSelectLayer* page = CTetrisOperSelectLayer::create(
        1, [this](engine::Node* node, int* code) { return playGameCallBack(node, code); });
    if (page) addChild(page, 999);
}

// Makes a caption with a right-aligned number and hands the label back through the out parameter.
// The panel holds the label as its child, so the stored pointer is good as long as the panel
// exists. The label's right edge sits at the given width, so longer numbers grow to the left.
engine::Node* CMarioLayer::makePanel(const char* picture, int tag, float width, engine::LabelAtlas** label,
                                     const char* labelSheet, int glyphW, int glyphH) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(width, 60));
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setTag(tag);
    if (engine::Sprite* caption = engine::Sprite::create(picture)) {
        caption->setName("ImgScoreName");
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(engine::Vec2(0, 30));
        panel->addChild(caption);
    }
    *label = engine::LabelAtlas::create("0", labelSheet, glyphW, glyphH, '0');
    (*label)->setName("TextScore");
    (*label)->setAnchorPoint(engine::Vec2(1, 0.5f));
    (*label)->setPosition(engine::Vec2(width, 30));
    panel->addChild(*label);
    addChild(panel, 4);
    return panel;
}

// Creates the nodes first and fills and places them last: ResetUi uses the four labels and
// SetPlayMode uses the panels, the buttons and the help button without null checks. NewStart also
// needs the labels, so init calls this before it.
void CMarioLayer::InitUi() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    if (engine::Sprite* bg = engine::Sprite::create("common/ico_scene_bg.jpg")) {
        bg->setPosition(engine::Vec2(w / 2, h / 2));
        const engine::Size size = bg->getContentSize();
        float sx = size.width > 0 ? w / size.width : 1.f;
        // The whole-number comparison picks out screens of about 3:4. For 960 by 1280 both sides
        // are 320, and the background is stretched by a further third in width.
        if (static_cast<int>(w / 3) == static_cast<int>(h / 4)) sx *= 4.f / 3.f;
        bg->setScale(sx, size.height > 0 ? h / size.height : 1.f);
        addChild(bg, 0);
    }
    m_bestPanel = makePanel("TetrisGame/CTGhighscore.png", 0, 290, &m_bestLabel, "common/number2.png", 24, 34);
    m_scorePanel = makePanel("TetrisGame/CTGcurscore.png", 1, 290, &m_scoreLabel, "common/number2.png", 24, 34);
    m_hurdlePanel = makePanel("ico_level_str.png", 2, 240, &m_hurdleLabel, "number_level.png", 56, 76);
    m_hurdlePanel->setName("LayoutHurdleName");
    m_stockPanel = makePanel("ico_remainder.png", 3, 240, &m_stockLabel, "number_level.png", 56, 76);
    m_stockPanel->setName("RemainderDrugLayout");
    for (int b = 0; b < 4; ++b) {
        engine::ui::Button* button = engine::ui::Button::create(kButtonNames[b]);
        button->setName(kButtonNames[b]);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { TouchEventModeBtn(sender, type); });
        addChild(button, 3);
        m_buttons[b] = button;
    }
    m_bottle.cancelButtons();
    if (CScaleBtn* pause = CScaleBtn::create("main/ico_stop.png", "", "")) {
        pause->setPosition(engine::Vec2(w / 2 - 280, h - 80));
        pause->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) TouchEventPauseBtn();
        });
        addChild(pause, 5);
    }
    engine::ui::Button* help = engine::ui::Button::create("main/ico_about.png");
    help->setName("BtnHelpName");
    help->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) TouchEventHelpBtn();
    });
    addChild(help, 5);
    m_helpButton = help;
    ResetUi();
    SetPlayMode(TetrisConfig::instance()->getPlayMode());
}

// Shows the hurdle in its playable form, so a stored value out of range does not reach the screen.
// The stock comes from the bottle, so any change to it has to be made before this call.
void CMarioLayer::ResetUi() {
    m_bestLabel->setString(std::to_string(m_best));
    m_scoreLabel->setString(std::to_string(m_score));
    m_hurdleLabel->setString(std::to_string(MarioBottle::PlayableHurdle(storedHurdle())));
    m_stockLabel->setString(std::to_string(m_bottle.getStock()));
}

// Clears the score when the stored hurdle is 1, the start of a run, and keeps it between hurdles.
// Callers therefore have to store the new hurdle first.
void CMarioLayer::ResetData() {
    if (storedHurdle() == 1) {
        m_score = 0;
        settings()->setIntegerForKey(SCORE_KEY, 0);
    }
}

// Places the four buttons: layout 0 is a column on the left, 1 the same column on the right, 3 a
// row at the bottom, and any other value splits them between both sides. For a width of 720, X is
// 65, so the columns stand at 65 and 655. The banner offset is added to every height to move the
// buttons with the ad.
void CMarioLayer::SetPlayMode(int layout) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float o = static_cast<float>(QuenzilAd::getAdBannerOffset("DrMario"));
    const float X = (w - 720) / 4 + 65;
    engine::Vec2 places[4];  // rotate, right, left, down
    switch (layout) {
    case 0:
    case 1: {
        const float x = layout == 0 ? X : w - X;
        places[0] = {x, o + 250};
        places[1] = {x, o + 420};
        places[2] = {x, o + 590};
        places[3] = {x, o + 760};
        break;
    }
    case 3:
        places[2] = {120, o + 180};
        places[1] = {300, o + 180};
        places[0] = {480, o + 180};
        places[3] = {640, o + 180};
        break;
    default: {
        // At width 720 this is 60: down sits on the left with left below it, rotate on the right
        // with right below it. The lower button is moved by its own height plus 60, so a button
        // 100 high lands at o + 280.
        const float X2 = (w - 720) / 4 + 60;
        places[3] = {X2, o + 440};
        places[2] = {X2, o + 440 - m_buttons[2]->getContentSize().height - 60};
        places[0] = {w - X2, o + 440};
        places[1] = {w - X2, o + 440 - m_buttons[1]->getContentSize().height - 60};
        break;
    }
    }
    for (int b = 0; b < 4; ++b) m_buttons[b]->setPosition(places[b]);
    TinkUiByMode(layout);
}

void CMarioLayer::TinkUiByMode(int layout) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    if (layout == 3) {
        // Shifts the bottle right and up, which makes room for the panels on the left and the
        // button row below. At width 720 its left edge is at 260, against 140 in the other
        // layouts.
        m_bottleNode->setPosition(engine::Vec2(w - 460, 300));
        m_bestPanel->setPosition(engine::Vec2(125, 1040));
        m_scorePanel->setPosition(engine::Vec2(125, 960));
        m_hurdlePanel->setPosition(engine::Vec2(125, 860));
        m_stockPanel->setPosition(engine::Vec2(125, 780));
        m_helpButton->setPosition(engine::Vec2(125, 640));
    } else {
        m_bottleNode->setPosition(engine::Vec2((w - 440) / 2, 200));
        m_bestPanel->setPosition(engine::Vec2(w / 2 + 60, h - 60));
        m_scorePanel->setPosition(engine::Vec2(w / 2 + 60, h - 130));
        m_hurdlePanel->setPosition(engine::Vec2(w / 2 - 125, 110));
        m_stockPanel->setPosition(engine::Vec2(w / 2 + 125, 110));
        m_helpButton->setPosition(engine::Vec2(w - ((w - 720) / 4 + 65), h - 270));
    }
    // The grid picture is a sibling of the bottle node, not its child, so it has to be moved
    // along, 5 to the left and 5 down.
    m_grid->setPosition(m_bottleNode->getPosition() - engine::Vec2(5, 5));
}

// Gives the zero position for an index outside 0 to 3 or a button that has not been built yet.
engine::Vec2 CMarioLayer::getButtonPosition(int button) const {
    return button >= 0 && button < 4 && m_buttons[button] ? m_buttons[button]->getPosition() : engine::Vec2();
}

// Slides the hurdle number in from the left for half a second, holds it for one and slides it out
// to the right for another half. NewStart runs at the end of these two seconds, so the stored
// hurdle has to be final before the call.
void CMarioLayer::CreateLayoutNext() {
    engine::Node* banner = engine::Node::create();
    banner->setPosition(engine::Vec2(-720, 0));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::Sprite* title = engine::Sprite::create("ico_level_str.png")) {
        title->setPosition(engine::Vec2(visible.width / 2 - 60, visible.height / 2));
        banner->addChild(title);
    }
    engine::LabelAtlas* number = engine::LabelAtlas::create(
        std::to_string(MarioBottle::PlayableHurdle(storedHurdle())), "number_level.png", 56, 76, '0');
    number->setPosition(engine::Vec2(visible.width / 2 + 80, visible.height / 2 - 38));
    banner->addChild(number);
    addChild(banner, 20);
    banner->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, engine::Vec2(0, 0)), engine::DelayTime::create(1.f),
        engine::MoveTo::create(0.5f, engine::Vec2(1280, 0)), engine::CallFunc::create([this] { NewStart(); }),
        engine::RemoveSelf::create(), nullptr));
}

void CMarioLayer::NewStart() {
    int h = storedHurdle();
    if (h < 1 || h > MarioBottle::LAST_HURDLE) {
        // After the last hurdle the game goes on with the first; a damaged value does the same.
        h = 1;
        // Writes the corrected value back because ResetUi below reads the setting again rather
        // than h.
        settings()->setIntegerForKey(HURDLE_KEY, 1);
    }
    m_bottle.NewStart(h);
    // Needed after a win or a game over, both of which stop the frame update.
    scheduleUpdate();
    ResetUi();
    syncSprites(false);
}

// State 1 makes the record resumable by init, while 0 marks it as done. The score is not passed in
// here; AddScore stores it under its own key.
void CMarioLayer::WriteData(int state) {
    MarioGameArch record;
    m_bottle.toRecord(&record, state);
    m_save.WriteData(record);
}

void CMarioLayer::playSound(const char* file) {
    if (TetrisConfig::instance()->getSoundState()) AudioPlaySound(file);
}

void CMarioLayer::update(float dt) {
    // The timers run down before the bottle is updated, so it learns in the same frame that an
    // animation has ended. A 0.25 second timer lasts about 15 frames at 60 frames per second.
    if (m_removeTimer > 0) m_removeTimer -= dt;
    if (m_moveTimer > 0) m_moveTimer -= dt;
    m_bottle.update(dt, m_removeTimer > 0, m_moveTimer > 0);
    handleEvents();
}

// Takes the bottle's events once per frame and works through them in a fixed order: effects and
// score, then sprites, then saving, and the end of the game last. The ending branches replace the
// screen state, so they have to follow the rest.
void CMarioLayer::handleEvents() {
    MarioBottle::Events events = m_bottle.takeEvents();
    if (events.landed) playSound("sound/s_move.wav");
    if (!events.removing.empty()) {
        // Matches the length of the shrink and star actions below; the bottle is told that removal
        // is under way until it runs out.
        m_removeTimer = 0.25f;
        for (int id : events.removing) {
            auto it = m_sprites.find(id);
            if (it == m_sprites.end()) continue;
            engine::Sprite* sprite = it->second;
            sprite->runAction(engine::ScaleTo::create(0.25f, 0.3f));
            if (engine::Sprite* star = engine::Sprite::create("DrMario/DestroyStar.png")) {
                // The star belongs to the layer while the cell sits in the bottle node, so the
                // position is converted. World and layer coordinates agree as long as the layer
                // itself stands at the origin.
                star->setPosition(m_bottleNode->convertToWorldSpace(sprite->getPosition()));
                addChild(star, 6);
                star->runAction(engine::Sequence::create(engine::ScaleTo::create(0.25f, 0.3f),
                                                         engine::RemoveSelf::create(), nullptr));
            }
        }
    }
    if (events.cleared) {
        playSound("sound/s_clean_11.mp3");
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        AddScore(events.points, engine::Vec2(visible.width / 2, visible.height / 2));
    }
    // Set to the same 0.25 seconds that placeCell uses for its move, so the two end together.
    if (events.halvesMoved) m_moveTimer = 0.25f;
    syncSprites(events.halvesMoved);
    // Saving happens as each new capsule comes up, so a resumed game continues from that point and
    // not from the exact moment of leaving.
    if (events.nextCapsule) {
        m_stockLabel->setString(std::to_string(m_bottle.getStock()));
        WriteData(1);
    }
    // A win comes before a blocked entry, and that before an empty stock, so one frame leads to
    // one ending. Each branch writes state 0 after the save above, so a finished game is not
    // offered again.
    if (events.success) {
        WriteData(0);
        GameSuccess();
    } else if (events.blockedEntry) {
        WriteData(0);
        GameOver();
    } else if (events.usedUp) {
        WriteData(0);
        // Stops the bottle during the two-second picture; otherwise further events could start a
        // second ending.
        unscheduleUpdate();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        engine::Sprite* usedUp = engine::Sprite::create("gameover/usedup.png");
        usedUp->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(usedUp, 99);
        m_usedUp = usedUp;
        usedUp->runAction(engine::Sequence::create(engine::ScaleTo::create(0.8f, 1.2f), engine::ScaleTo::create(1.2f, 0.4f),
                                                   engine::CallFunc::create([this] {
                                                       // Cleared first because RemoveSelf is about to drop
                                                       // the sprite, and ReplayGame would otherwise use a
                                                       // stale pointer.
                                                       m_usedUp = nullptr;
                                                       GameOver();
                                                   }),
                                                   engine::RemoveSelf::create(), nullptr));
    }
}

// Creates or updates the sprite for one cell. Cells are 44 apart with their centres offset by 23:
// a piece at column 3 with c = 1 gives x = 44 * 4 + 23 = 199, and row 0 gives y = 23.
void CMarioLayer::placeCell(int id, const MarioBottle::Piece& piece, int r, int c, bool shadow, bool animate) {
    const MarioBottle::Cell& cell = piece.cells[r][c];
    // Indexing adds a null entry for an unknown id, and the reference lets the new sprite be
    // stored straight into the map.
    engine::Sprite*& sprite = m_sprites[id];
    const std::string picture = cellPicture(cell);
    bool fresh = false;
    if (!sprite) {
        sprite = engine::Sprite::create(picture);
        m_bottleNode->addChild(sprite, shadow ? 3 : 5);
        sprite->setName(picture);
        fresh = true;
    } else if (sprite->getName() != picture) {
        sprite->setTexture(picture);
        // The name remembers which picture is shown, so the texture is changed only when a cell
        // turns into another kind, such as a half becoming a single.
        sprite->setName(picture);
    }
    if (shadow) sprite->setOpacity(80);
    sprite->setRotation(cell.kind == MarioBottle::KIND_VIRUS ? 0.f : halfRotation(piece.state));
    const engine::Vec2 place(44.f * (piece.column + c) + 23, 44.f * (piece.row + r) + 23);
    // A new sprite has no earlier place to slide from, so it is put down directly, as is one that
    // already stands in the right spot.
    if (animate && !fresh && !(sprite->getPosition() == place)) {
        sprite->runAction(engine::MoveTo::create(0.25f, place));
    } else {
        sprite->setPosition(place);
    }
}

// Brings the sprites in line with the bottle by collecting the ids in use and removing the rest.
// With an unchanged version it returns at once, so callers may call it freely. animateMoves
// applies to settled pieces; the falling and the next capsule jump to their places.
void CMarioLayer::syncSprites(bool animateMoves) {
    if (m_shownVersion == m_bottle.getVersion()) return;
    m_shownVersion = m_bottle.getVersion();
    std::set<int> live;
    for (const auto& entry : m_bottle.getPieces()) {
        const MarioBottle::Piece& p = entry.second;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (p.cells[r][c].used) {
                    placeCell(p.cells[r][c].id, p, r, c, false, animateMoves);
                    live.insert(p.cells[r][c].id);
                }
    }
    const MarioBottle::Piece* falling = m_bottle.getFalling();
    if (falling && !m_bottle.isFallingHidden()) {
        // A copy, so that the landing place from ForeShow can be written into it without moving
        // the real capsule.
        MarioBottle::Piece shadow = *falling;
        int row = 0, column = 0;
        m_bottle.ForeShow(falling, row, column);
        shadow.row = row;
        shadow.column = column;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (falling->cells[r][c].used) {
                    placeCell(falling->cells[r][c].id, *falling, r, c, false, false);
                    live.insert(falling->cells[r][c].id);
                    // The shadow uses the negated id, so the cell with id 7 and its shadow at -7
                    // have separate sprites in one map. This needs cell ids to be positive.
                    placeCell(-falling->cells[r][c].id, shadow, r, c, true, false);
                    live.insert(-falling->cells[r][c].id);
                }
    }
    // The next capsule waits at the entry, above the bottle, under the falling one.
    if (const MarioBottle::Piece* next = m_bottle.getNext()) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (next->cells[r][c].used) {
                    placeCell(next->cells[r][c].id, *next, r, c, false, false);
                    m_sprites[next->cells[r][c].id]->setLocalZOrder(2);
                    live.insert(next->cells[r][c].id);
                }
    }
    for (auto it = m_sprites.begin(); it != m_sprites.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        // erase returns the following entry, which keeps the iterator valid while entries are
        // removed inside the loop.
        it = m_sprites.erase(it);
    }
}

// Saves score and best at once, so leaving the game in the middle loses no points. The best rises
// together with the score: with a best of 900, going from 850 to 950 makes both 950.
void CMarioLayer::AddScore(int points, const engine::Vec2& position) {
    if (points == 0) return;
    TetrisShowPoints(this, points, position);
    m_score += points;
    if (m_score > m_best) m_best = m_score;
    m_scoreLabel->setString(std::to_string(m_score));
    m_bestLabel->setString(std::to_string(m_best));
    settings()->setIntegerForKey(BEST_KEY, m_best);
    settings()->setIntegerForKey(SCORE_KEY, m_score);
}

// The order matters: the hurdle from winHurdle is stored first because ResetData, ResetUi and the
// banner all read it from the settings. The update stays stopped until the banner ends in
// NewStart.
void CMarioLayer::GameSuccess() {
    unscheduleUpdate();
    const int hurdle = m_bottle.winHurdle();
    settings()->setIntegerForKey(HURDLE_KEY, hurdle);
    syncSprites(false);
    ResetData();
    ResetUi();
    CreateLayoutNext();
    SetPlayMode(TetrisConfig::instance()->getPlayMode());
}

void CMarioLayer::GameOver() {
    _best_value row{};
    row.mode = CurGameSet.rankId;
    row.value = m_best;
    // The row starts zeroed and one byte is left out of the copy, so the name stays terminated.
    std::strncpy(row.name, "rank", sizeof(row.name) - 1);
    row.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&row, 1);
    CGameBaseInfo::SendCmdForGetScoreRank(CurGameSet.rankId, 0, m_score, '1', "rank");
    engine::log("CMarioLayer: game over, score %d, hurdle %d", m_score, m_bottle.getHurdle());
    unscheduleUpdate();
    m_bottle.stop();
    // The settings go back to the start of a run, but m_score keeps its value for the result
    // board; ReplayGame clears it through ResetData.
    settings()->setIntegerForKey(HURDLE_KEY, 1);
    settings()->setIntegerForKey(SCORE_KEY, 0);
    if (engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) AudioStopBgMusic();
    playSound("sound/s_gameover.wav");
    engine::Node* parent = getParent();
    Tetris_OverShow(1, parent);
    const int score = m_score;
    CTetrisOver* over = CTetrisOver::create(getLocalZOrder() + 1);
    if (over && parent) {
        // The board reports back through playGameCallBack, where code 1 starts a new run.
        over->setCallbackFunc(this, TetrisResultSelector(&CMarioLayer::playGameCallBack));
        over->setScore(score);
        over->setGold(score / 100);
        parent->addChild(over);
    }
    // Whole-number division: 2350 points pay 23 gold and 99 pay none. It is paid whether or not
    // the board could be created, and equals the amount shown there.
    ns_common::MyUserHelper::getInstance()->changeUserGold(score / 100);
}

// Begins a new run from hurdle 1. The old record is marked done first, so leaving during the
// banner does not bring the old game back. Hurdle and stock are set before ResetData and ResetUi
// because those two read them, and the banner starts play at its end.
void CMarioLayer::ReplayGame() {
    // A used-up show still running would end the new game.
    if (m_usedUp) {
        m_usedUp->stopAllActions();
        m_usedUp->removeFromParent();
        m_usedUp = nullptr;
    }
    WriteData(0);
    settings()->setIntegerForKey(HURDLE_KEY, 1);
    settings()->setIntegerForKey(SCORE_KEY, 0);
    m_bottle.setStock(MarioBottle::START_STOCK);
    m_bottle.stop();
    m_bottle.clear();
    syncSprites(false);
    ResetData();
    ResetUi();
    CreateLayoutNext();
}

// Shared answer point of the layout, pause and result pages. Code 0 lets the held game go on and 1
// starts anew; any other code, including the -1 used for null data, just applies the settings.
// Layout and sound are read again each time, so changes made on a page take effect on return.
int CMarioLayer::playGameCallBack(engine::Node*, void* data) {
    const int code = data ? *static_cast<int*>(data) : -1;
    if (code == 0) {
        QuenzilAd::showBanner(1);
        m_bottle.setBlocked(false);
    } else if (code == 1) {
        QuenzilAd::showBanner(1);
        ReplayGame();
    }
    SetPlayMode(TetrisConfig::instance()->getPlayMode());
    if (!TetrisConfig::instance()->getSoundState()) AudioStopBgMusic();
    return 0;
}

void CMarioLayer::TouchEventModeBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int button = -1;
    for (int b = 0; b < 4; ++b)
        if (node->getName() == kButtonNames[b]) button = b;
    if (button < 0) return;
    switch (type) {
    case engine::ui::Widget::TouchEventType::BEGAN:
        m_bottle.pressButton(button);
        break;
    case engine::ui::Widget::TouchEventType::ENDED:
        m_bottle.releaseButton(button);
        break;
    // A cancelled touch releases all the buttons, not just the sender, so none stays held down.
    case engine::ui::Widget::TouchEventType::CANCELED:
        m_bottle.cancelButtons();
        break;
    default:
        break;
    }
    // Shows the effect of the press right away instead of waiting for the next frame.
    syncSprites(false);
}

void CMarioLayer::TouchEventPauseBtn() {
    // Pausing needs a falling capsule, so a tap during the hurdle banner or after the end does
    // nothing. The parent is checked because the pause page is added there, beside this layer.
    if (!m_bottle.getFalling() || !getParent()) return;
    m_bottle.setBlocked(true);
    if (CTetrisPause* pause = CTetrisPause::create(getLocalZOrder() + 1, 1)) {
        pause->setCallbackFunc(this, TetrisResultSelector(&CMarioLayer::playGameCallBack));
        getParent()->addChild(pause, 1);
    }
}

void CMarioLayer::TouchEventHelpBtn() { ShowGuide(); }

bool CMarioLayer::ShowGuide() {
    m_bottle.setBlocked(true);
    QuenzilAd::hideBanner();
    CGuideUI* guide = CGuideUI::create("guide_mario", [this] { GuideCallback(); }, "", "jpg");
    if (!guide) {
        // Without a viewer there is nobody to close it, so the closing step runs directly;
        // otherwise the bottle would stay blocked.
        GuideCallback();
        return false;
    }
    guide->setName("MarioGuideName");
    addChild(guide, 9999);
    return true;
}

void CMarioLayer::GuideCallback() {
    // The viewer is still in its own handler: it goes at the next frame.
    if (engine::Node* guide = getChildByName("MarioGuideName")) {
        guide->setVisible(false);
        guide->runAction(engine::RemoveSelf::create());
    }
    // Stored on closing rather than on opening, so a guide left unfinished appears again at the
    // next start.
    settings()->setBoolForKey(GUIDE_KEY, true);
    if (settings()->getIntegerForKey(CTetrisOperSelectLayer::SELECTED_KEY, 0) == 0) {
        // The bottle stays blocked through the change from guide to layout page, and
        // playGameCallBack releases it.
        m_bottle.setBlocked(true);
        showLayoutChoice();
    } else {
        m_bottle.setBlocked(false);
        QuenzilAd::showBanner(1);
    }
}

void CMarioLayer::onEnter() {
    engine::Layer::onEnter();
    if (!TetrisConfig::instance()->getSoundState()) AudioStopBgMusic();
    Stat_GameStartTime();
}

// Closes the play time opened in onEnter and turns off music and banner, so neither carries over
// to the next screen.
void CMarioLayer::onExit() {
    Stat_GameStopTime(CurGameSet.titleEn);
    AudioStopBgMusic();
    QuenzilAd::hideBanner();
    engine::Layer::onExit();
}
