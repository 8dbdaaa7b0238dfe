/*
 * Runs a block-popping game, from building the screen to scoring, selling items, saving and
 * ending. Rules and totals live in m_board while m_stars holds the sprites by cell, so a grid
 * change has to reach both. A tap finds a group, removes its blocks one by one, lets the stars
 * fall and the columns close, then reopens the grid or ends the level. Delayed actions link these
 * stages, so the game state, m_touchEnabled and m_generation decide whether input and late steps
 * still count. Progress is split between user settings and a JSON save file.
 */
#include "blocks/popping/PlayScene.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/GameItemUI.h"
#include "blocks/common/GameRecord.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/common/GameState.h"
#include "blocks/common/RankScene.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/common/TetrisTexts.h"
#include "blocks/popping/CPopAlive.h"
#include "blocks/popping/PopSaveFile.h"
#include "blocks/popping/StarSprite.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_Random.h"
#include "common/PUB_String.h"
#include "common/PUB_Time.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilShare.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "services/CGameBaseInfo.h"
#include "shell/CBaseScene.h"
#include "shell/CGuideUI.h"
#include "shell/CStartScene.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/SceneRegistry.h"
#include "shell/ShareRewards.h"

// Level being played, shared outside the class. gameOver and resetGame set it to 0, meaning no
// game in progress; initGame raises anything below 1 to 1 before a fresh level starts.
int Cur_Level = 1;
// Total score at the moment the current level began, not the points earned in it. initGame
// compares it with the running total to tell a level resumed midway from one that has just
// started.
int Cur_LevelScore = 0;
bool Is_OpenSound = true;
// One-shot request to resume the saved game. It has to be set before the layer enters, because
// initGame consumes it and clears it.
bool Is_Continue = false;
// One-shot request to start from a progress record. initGame then reads the file named by
// g_recordFileName, so that name must be set first.
bool Is_Record = false;
std::string g_recordFileName;

namespace {

const char* const kLayoutFile = "MainLayer.json";
const char* const kSoundSuccess = "sounds/stageclear.mp3";
const char* const kSoundWin = "sounds/win.wav";
const char* const kSoundFail = "sounds/gameover.mp3";
const char* const kSoundTip = "sounds/tip.wav";
const char* const kScoreDigits = "number_curent_score.png";
const char* const kCountDigits = "str/addscore.png";
// The score digits come in one size, 28 by 41, wherever they are drawn.
constexpr int kScoreDigitW = 28, kScoreDigitH = 41;
constexpr int kCountDigitW = 28, kCountDigitH = 37;
constexpr float kDesignWidth = 720.f;
// Marks the delayed actions, and the flying text nodes, that carry the game forward.
// stopPendingSteps finds them by this tag; a new delayed step left without it would outlive a
// reset.
constexpr int kStepTag = 0x5050;
constexpr int kMaxShownGold = 9999999;
constexpr int kLayoutZ = 2;
constexpr int kPopZ = 100;

engine::Scene* s_scene = nullptr;
PlayScene* s_layer = nullptr;
// Bottom edge of the grid. The constructor recomputes it from the banner height, and
// getGridOrigin, hence the cell positions, depends on it.
float s_originY = 140.f;

using TouchType = engine::ui::Widget::TouchEventType;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
// Translates a KEY_ constant into the setting name of the standard mode. The same names serve as
// JSON keys in the save file.
const char* key(int which) { return GAME_SET_MODE_STANDARD.keys[which]; }

template <typename T>
T* seek(engine::Node* root, const char* name) {
    // A null root gives null as well, so lookups can be chained: if a panel is missing, the search
    // inside it fails quietly with a log line instead of crashing. Callers therefore have to test
    // the result.
    T* widget = root ? dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name)) : nullptr;
    if (!widget) engine::log("PlayScene: no widget \"%s\" in %s", name, kLayoutFile);
    return widget;
}

// The item tables below are parallel and indexed by PlayScene::Item, so their order must follow
// that enum. Those sized ITEM_RETRY leave out the retry entry, which has no button and is bought
// through the revive dialog; this works because ITEM_RETRY is the last item. This table names the
// settings for uses per game.
const int kGameKeys[PlayScene::ITEM_COUNT] = {KEY_BUY_ITEM_MAGIC_COLOR, KEY_BUY_ITEM_LUCKY, KEY_BUY_ITEM_REFRESH,
                                              KEY_BUY_ITEM_UNDO,        KEY_BUY_ITEM_BREAK, KEY_BUY_ITEM_RETRY};
// Settings for uses within the current level. This count is what GetItemPrice receives, so the
// price starts over when initGame zeroes it for a new level.
const int kLevelKeys[PlayScene::ITEM_COUNT] = {KEY_BUY_ITEM_MAGIC_COLOR_LEVEL, KEY_BUY_ITEM_LUCKY_LEVEL,
                                               KEY_BUY_ITEM_REFRESH_LEVEL,     KEY_BUY_ITEM_UNDO_LEVEL,
                                               KEY_BUY_ITEM_BREAK_LEVEL,       KEY_BUY_ITEM_RETRY_LEVEL};
const char* const kItemButtons[PlayScene::ITEM_RETRY] = {"btn_magiccolor", "btn_lucky", "btn_refresh", "btn_undo",
                                                         "btn_break"};
GAME_ITEM* const kItemRecords[PlayScene::ITEM_COUNT] = {&GAME_ITEM_MAGICCOLOR, &GAME_ITEM_LUCKY, &GAME_ITEM_REFRESH,
                                                        &GAME_ITEM_UNDO,       &GAME_ITEM_BREAK, &GAME_ITEM_RETRY};
void (*const kItemActions[PlayScene::ITEM_RETRY])() = {doMagicColorEvent, doLuckyEvent, doRefreshEvent, doUndoEvent,
                                                       doBreakEvent};

const char* particleFor(const char* colourName) {
    struct Entry {
        const char* colour;
        const char* file;
    };
    static const Entry table[] = {{"blue", "particles/spark_b.plist"},   {"green", "particles/spark_g.plist"},
                                  {"purple", "particles/spark_p.plist"}, {"red", "particles/spark_r.plist"},
                                  {"yellow", "particles/spark_y.plist"}};
    // Falls back to the plain spark for a null or unlisted colour name. The returned text is a
    // literal, so it stays valid after the star that supplied the name is gone.
    for (const Entry& e : table)
        if (colourName && std::strcmp(colourName, e.colour) == 0) return e.file;
    return "particles/spark.plist";
}

// Places pieces left to right at half the line's height, each at the right edge of the one before.
float lineUp(engine::Node* line, float x, const std::vector<engine::Node*>& pieces) {
    // Returns the summed width of the pieces without the starting x, which lets addScoreTips
    // centre the line afterwards. Null pieces, such as a picture that failed to load, are skipped
    // and leave no gap. Widths count the horizontal scale: a 100 wide piece at scale 0.5 moves the
    // next one by 50.
    const float y = line->getContentSize().height / 2;
    float total = 0;
    for (engine::Node* piece : pieces) {
        if (!piece) continue;
        piece->setAnchorPoint(engine::Vec2(0, 0.5f));
        piece->setPosition(engine::Vec2(x, y));
        line->addChild(piece);
        const float w = piece->getContentSize().width * piece->getScaleX();
        x += w;
        total += w;
    }
    return total;
}

engine::Node* digits(int value, const char* picture, int w, int h, const engine::Color3B* tint = nullptr) {
    // The picture is a strip of glyphs that starts at '0', each w by h, so the size passed in has
    // to match the picture. The tint is optional; without it the strip keeps its own colours.
    engine::LabelAtlas* atlas = engine::LabelAtlas::create(PUB_strformat("%d", value), picture, w, h, '0');
    if (atlas && tint) atlas->setColor(*tint);
    return atlas;
}

}  // namespace

REGISTER_SCENE_FACTORY("PlayScene", [] { return PlayScene::createScene(); });
// The caller that offers to go on with the saved game: it resumes only a game in progress.
REGISTER_SCENE_FACTORY("PlaySceneContinue", [] {
    // A saved level below 1 means the last game ended, so a new one starts instead. With a board
    // already alive the flag stays untouched, since createScene will hand back that scene and no
    // initGame would consume the request.
    if (!PlayScene::getInstance() && engine::UserDefault::getInstance()->getIntegerForKey(key(KEY_SAVE_LEVEL), 0) >= 1)
        Is_Continue = true;
    return PlayScene::createScene();
});

void doLuckyEvent() {
    if (PlayScene* game = PlayScene::getInstance()) game->doLucky();
}
void doMagicColorEvent() {
    if (PlayScene* game = PlayScene::getInstance()) game->doMagicColor();
}
void doRefreshEvent() {
    if (PlayScene* game = PlayScene::getInstance()) game->doRefresh();
}
void doUndoEvent() {
    if (PlayScene* game = PlayScene::getInstance()) game->doUndo();
}
void doBreakEvent() {
    if (PlayScene* game = PlayScene::getInstance()) game->doBreak();
}

// ---- scene ----

engine::Scene* PlayScene::createScene() {
    // At most one board is registered at a time: while s_scene is set, further calls return the
    // same scene. goHome and the destructor clear the pointers, after which the next call builds a
    // new one.
    if (s_scene) return s_scene;
    CBaseScene* scene = engine::createInstance<CBaseScene>();
    PlayScene* layer = engine::createInstance<PlayScene>();
    if (!scene || !layer) return nullptr;
    scene->setTag(TAG);
    layer->setTag(TAG);
    scene->addChild(layer);
    s_scene = scene;
    s_layer = layer;
    return scene;
}

PlayScene* PlayScene::getInstance() { return s_scene ? s_layer : nullptr; }

engine::Size PlayScene::getCellSize() {
    // The grid spans the full design width, so the cell side follows from the column count alone,
    // and cells are square.
    const float side = (kDesignWidth - 2 * 0) / PopBoard::COLUMNS;
    return engine::Size(side, side);
}

engine::Size PlayScene::getStarSize() {
    const engine::Size cell = getCellSize();
    // Four units smaller than the cell, which leaves a gap of two on each side of a centred star.
    return engine::Size(cell.width - 4, cell.height - 4);
}

engine::Vec2 PlayScene::getGridOrigin() { return engine::Vec2(0, s_originY); }

engine::Vec2 PlayScene::getCellPosition(int col, int row) {
    // Gives the centre of a cell, with row 0 at the bottom. With a side of 72, column 3 lies at x
    // = 0 + 36 + 3 * 72 = 252.
    const float side = getCellSize().width;
    return engine::Vec2(getGridOrigin().x + side / 2 + col * side, getGridOrigin().y + side / 2 + row * side);
}

const char* PlayScene::praisePicture(int count) {
    static const struct {
        int atLeast;
        const char* picture;
    } table[] = {{24, "str/ico_superMan_str.png"}, {22, "str/ico_miracle_str.png"}, {20, "str/ico_handsome_str.png"},
                 {18, "str/ico_soCool_str.png"},   {16, "str/ico_amazing_str.png"}, {14, "str/ico_smart_str.png"},
                 {12, "str/ico_cool_strl.png"},    {10, "str/ico_praise_str.png"},  {8, "str/ico_good_str.png"}};
    // The rows run from the largest count down, so the first match is the best one: 13 blocks skip
    // the rows from 24 to 14 and take the row for 12. Below 8 there is no praise and the result is
    // null, which cleanTips relies on to do nothing.
    for (const auto& row : table)
        if (count >= row.atLeast) return row.picture;
    return nullptr;
}

PlayScene::PlayScene() { s_originY = QuenzilAd::getAdBannerOffset("tetris_clean") + 140.f; }

PlayScene::~PlayScene() {
    // An old board may be destroyed after goHome has cleared the pointers and a new board has
    // taken them. Without this test the late destructor would unregister the new one.
    if (s_layer != this) return;
    s_layer = nullptr;
    s_scene = nullptr;
}

bool PlayScene::init() {
    if (!engine::Layer::init()) return false;
    m_board.setColorTotal(GAME_SET_MODE_STANDARD.colorCount);
    // The file name comes from the mode name, so the save belongs to this mode. It has to exist
    // before initGame runs, since that may read the save and later writes it.
    m_saveFile.reset(new PopSaveFile(PUB_strformat("%s.data", GAME_SET_MODE_STANDARD.modeName)));
    m_touchEnabled = true;
    m_board.setTotalScore(0);
    m_board.setScoreBeforePop(0);
    m_board.setHitPoints(GAME_SET_MODE_STANDARD.startHP);
    m_board.setHitPointsBeforePop(GAME_SET_MODE_STANDARD.startHP);
    // INIT is the mark by which onEnter recognises the first entry and starts the game. initGame
    // moves on to SETUP at once, so later entries do not start it again.
    setGameState(GAMESTATE_INIT);
    scheduleUpdate();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on after this layer has seen them. The layer has no end handler either: a
    // group pops as soon as the finger goes down.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    initUI();
    if (!m_layout) return false;
    initBestScore();
    return true;
}

void PlayScene::initUI() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    if (engine::Sprite* background = engine::Sprite::create("common/ico_scene_bg.jpg")) {
        background->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        const engine::Size size = background->getContentSize();
        if (size.width > 0 && size.height > 0) background->setScale(win.width / size.width, win.height / size.height);
        // Exact 3:4 windows override the horizontal scale computed above; for 768 by 1024 both
        // sides of the test are 256.
        if (win.width / 3 == win.height / 4) background->setScaleX(4.f / 3);
        addChild(background, 1);
    }
    m_layout = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!m_layout) return;
    // Centres the 720 wide layout in the window. On a window 960 wide it sits at x = 120, and
    // correctedPoint subtracts the same 120 from touches, so the two must change together.
    m_layout->setPosition(engine::Vec2(win.width / 2 - kDesignWidth / 2, 0));
    addChild(m_layout, kLayoutZ);

    Is_OpenSound = TetrisConfig::instance()->getSoundState() != 0;
    m_soundButton = engine::ui::Button::create(Is_OpenSound ? "common/ico_audio_on.png" : "common/ico_audio_off.png");
    m_soundButton->setPosition(engine::Vec2(60, 1080));
    m_soundButton->addTouchEventListener([this](engine::Ref* s, TouchType t) { setSoundCallback(s, t); });
    m_layout->addChild(m_soundButton);
    engine::ui::Button* about = engine::ui::Button::create("main/ico_about.png");
    about->setPosition(engine::Vec2(155, 1080));
    about->addTouchEventListener([this](engine::Ref* s, TouchType t) { aboutCallBack(s, t); });
    m_layout->addChild(about);
    m_passedMark = engine::Sprite::create("str/ico_congratulations_str.png");
    m_passedMark->setPosition(engine::Vec2(600, 1000));
    m_layout->addChild(m_passedMark, 10);
    m_praise = engine::Sprite::create("str/ico_smart_str.png");
    m_praise->setPosition(engine::Vec2(400, 700));
    m_layout->addChild(m_praise, 10);
    // Transparent strips that serve as parents for the text lines. Their height of 50 matters
    // because lineUp places the pieces at half of it.
    auto line = [&](float y) {
        engine::LayerColor* layer = engine::LayerColor::create();
        layer->initWithColor(engine::Color4B(0, 0, 0, 0), win.width, 50);
        layer->setPosition(engine::Vec2(0, y));
        m_layout->addChild(layer, 10);
        return layer;
    };
    m_tipLine = line(900);
    // Shares its height with the tip line, which is why surplusTips empties and hides that one
    // first.
    m_surplusLine = line(900);
    m_rewardLine = line(840);
    m_bigScore = engine::ui::TextAtlas::create("0", "addscore_2.png", 58, 88, "0");
    m_bigScore->setVisible(false);
    m_layout->addChild(m_bigScore, 10);

    if (auto* pause = seek<engine::ui::Button>(m_layout, "btn_pause"))
        pause->addTouchEventListener([this](engine::Ref* s, TouchType t) { pauseCallback(s, t); });
    struct Panel {
        const char* panel;
        const char* number;
        const char* image;
        const char* picture;
        engine::ui::TextAtlas** into;
    } panels[] = {{"pl_level", "level_num", "level_str", "ico_level_str.png", &m_levelNum},
                  {"pl_target", "target_num", "target_str", "ico_target_score_str.png", &m_targetNum},
                  {"pl_current", "current_num", "current_str", "ico_current_score_str.png", &m_currentNum}};
    // Each entry carries the address of the member to fill, so the loop can bind the three number
    // fields. A missing panel leaves its member null, and the code that writes the numbers tests
    // for that.
    for (const Panel& p : panels) {
        engine::ui::Widget* panel = seek<engine::ui::Widget>(m_layout, p.panel);
        *p.into = seek<engine::ui::TextAtlas>(panel, p.number);
        if (auto* image = seek<engine::ui::ImageView>(panel, p.image)) image->loadTexture(p.picture);
        if (panel) panel->setVisible(true);
    }
    m_writeRecord = seek<engine::ui::Widget>(m_layout, "pl_writeRecord");
    if (m_writeRecord) {
        m_shareButton = seek<engine::ui::Button>(m_writeRecord, "btn_share");
        if (auto* b = dynamic_cast<engine::ui::Button*>(m_shareButton))
            b->addTouchEventListener([this](engine::Ref* s, TouchType t) { toShareCallBack(s, t); });
        if (auto* b = seek<engine::ui::Button>(m_writeRecord, "btn_close"))
            b->addTouchEventListener([this](engine::Ref* s, TouchType t) { closeDialogCallBack(s, t); });
        m_writeRecord->setVisible(false);
    }
    m_shareList = seek<engine::ui::Widget>(m_layout, "pl_shareList");
    if (m_shareList) {
        for (const char* name : {"btn_share_qzone", "btn_share_wechatMoments", "btn_share_sina"})
            if (auto* b = seek<engine::ui::Button>(m_shareList, name))
                b->addTouchEventListener([this](engine::Ref* s, TouchType t) { shareActionCallBack(s, t); });
        m_shareList->setVisible(false);
    }
    m_readRecord = seek<engine::ui::Widget>(m_layout, "pl_readRecord");
    if (m_readRecord) {
        struct {
            const char* name;
            // The close button shares the handler of the continue button: either way the dialog
            // goes and the game behind it carries on.
            void (PlayScene::*handler)(engine::Ref*, TouchType);
        } buttons[] = {{"btn_newGame", &PlayScene::r_newGameCallBack},
                       {"btn_continue", &PlayScene::r_continueCallBack},
                       {"btn_close", &PlayScene::r_continueCallBack},
                       {"btn_readRrecord", &PlayScene::r_readRecordCallBack}};
        for (const auto& b : buttons)
            if (auto* button = seek<engine::ui::Button>(m_readRecord, b.name)) {
                auto handler = b.handler;
                button->addTouchEventListener([this, handler](engine::Ref* s, TouchType t) { (this->*handler)(s, t); });
            }
        m_readRecord->setVisible(false);
    }
    m_banner = seek<engine::ui::Widget>(m_layout, "pl_next");
    if (m_banner) {
        m_banner->setAnchorPoint(engine::Vec2(0, 0));
        // Parked one design width to the left, outside the layout. initGame slides it in from
        // here, and stopPendingSteps puts it back to the same spot when a slide is cut short.
        m_banner->setPosition(engine::Vec2(-kDesignWidth, 0));
        m_banner->setLocalZOrder(201);
        m_banner->setVisible(false);
        engine::ui::Widget* level = seek<engine::ui::Widget>(m_banner, "pl_next_level");
        if (auto* image = seek<engine::ui::ImageView>(level, "img_next_level")) image->loadTexture("ico_level_str.png");
        m_nextLevelNum = seek<engine::ui::TextAtlas>(level, "next_level_num");
        engine::ui::Widget* target = seek<engine::ui::Widget>(m_banner, "pl_next_target");
        if (target) target->setVisible(true);
        m_nextTargetNum = seek<engine::ui::TextAtlas>(target, "next_target_num");
        if (auto* image = seek<engine::ui::ImageView>(target, "next_target_str"))
            image->loadTexture("ico_target_score_str.png");
    }
    if (auto* bars = seek<engine::ui::Widget>(m_layout, "img_bars"))
        bars->setPosition(bars->getPosition() + engine::Vec2(0, -12));
    if (auto* items = seek<engine::ui::Widget>(m_layout, "pl_gameitems")) {
        items->setPosition(items->getPosition() + engine::Vec2(20, 0));
        for (int i = 0; i < ITEM_RETRY; ++i) {
            m_itemButtons[i] = seek<engine::ui::Button>(items, kItemButtons[i]);
            if (m_itemButtons[i])
                m_itemButtons[i]->addTouchEventListener([this](engine::Ref* s, TouchType t) { gameItemCallback(s, t); });
        }
    }
    if (auto* destroy = seek<engine::ui::Widget>(m_layout, "img_destroy")) destroy->setVisible(false);
    if (auto* gold = seek<engine::ui::Widget>(m_layout, "pl_gold")) {
        gold->setPosition(gold->getPosition() + engine::Vec2(15, 0));
        m_goldNum = seek<engine::ui::TextAtlas>(gold, "gold_num");
        if (m_goldNum) m_goldNum->setScale(0.7f);
    }
    // Creates m_effects, so it has to come before the colour panel below is attached to it.
    initGameZone();
    m_colourPanel = seek<engine::ui::Widget>(m_layout, "pl_stars");
    if (m_colourPanel) {
        // The extra reference keeps the panel alive between leaving its old parent, which may hold
        // the last one, and joining the new one. Its place at order 200 puts it above the dark
        // overlay at 100, so its buttons stay visible and reachable while a star is being chosen.
        m_colourPanel->retain();
        m_colourPanel->removeFromParent();
        m_effects->addChild(m_colourPanel, 200);
        m_colourPanel->release();
        m_colourPanel->setVisible(false);
        if (auto* tip = seek<engine::ui::Text>(m_colourPanel, "txt_colortip")) tip->setString(Ln_ChangeColor);
        const char* names[5] = {"btn_star_b", "btn_star_g", "btn_star_p", "btn_star_r", "btn_star_y"};
        for (int i = 0; i < 5; ++i) {
            m_colourButtons[i] = seek<engine::ui::Button>(m_colourPanel, names[i]);
            if (!m_colourButtons[i]) continue;
            // The tag is the colour index that colorChangeCallback writes into the board.
            // chooseStar also indexes this array with the star's own ID, so the order of the names
            // must match the order of the colours.
            m_colourButtons[i]->setTag(i);
            m_colourButtons[i]->addTouchEventListener([this](engine::Ref* s, TouchType t) { colorChangeCallback(s, t); });
        }
    }
    m_itemDialog = GameItemUI::getInstance(this);
}

void PlayScene::initGameZone() {
    const engine::Vec2 origin = getGridOrigin();
    // Stars, particles and the overlay live here. The layer sits at the layout's origin, so star
    // positions are layout coordinates and can be compared directly with a corrected touch point.
    m_effects = engine::Layer::create();
    m_effects->setPosition(engine::Vec2(0, 0));
    m_layout->addChild(m_effects);
    engine::LayerColor* stencil = engine::LayerColor::create();
    // The hole in the dark overlay: the grid at 72 per cell, plus a margin of 5 on each side,
    // because the stencil starts 5 before the origin and is 10 larger.
    stencil->initWithColor(engine::Color4B(0, 0, 0, 0), PopBoard::COLUMNS * 72 + 10, PopBoard::ROWS * 72 + 10);
    stencil->setPosition(engine::Vec2(origin.x - 5, origin.y - 5));
    m_overlay = engine::ClippingNode::create(stencil);
    // Inverted clipping draws the dark layer outside the stencil only, so the grid stays bright
    // while the rest of the screen is dimmed.
    m_overlay->setInverted(true);
    const engine::Size window = quenzil::common::getGameWinSize();
    engine::LayerColor* dark = engine::LayerColor::create();
    dark->initWithColor(engine::Color4B(0, 0, 0, 150), window.width, window.height);
    dark->setPosition(engine::Vec2(0, 0));
    m_overlay->addChild(dark);
    m_overlay->setAnchorPoint(engine::Vec2(0, 0));
    m_overlay->setPosition(engine::Vec2(0, 0));
    m_overlay->setVisible(false);
    m_effects->addChild(m_overlay, 100);
}

engine::Node* PlayScene::getOverlay() const { return m_overlay; }
engine::Node* PlayScene::getBigScore() const { return m_bigScore; }
engine::Node* PlayScene::getPassedMark() const { return m_passedMark; }

StarSprite* PlayScene::starAt(int col, int row) const {
    // Cells outside the grid give null, as empty ones do. The array is stored column by column,
    // and col * ROWS + row is the index used wherever m_stars is accessed directly.
    if (col < 0 || col >= PopBoard::COLUMNS || row < 0 || row >= PopBoard::ROWS) return nullptr;
    return m_stars[col * PopBoard::ROWS + row];
}

void PlayScene::onEnter() {
    engine::Layer::onEnter();
    Stat_GameStartTime();
    QuenzilAd::showBanner(1);
    // Only the first entry starts a game. Coming back from a scene pushed on top, such as the
    // ranking, finds another state and leaves the board as it was.
    if (getGameState() != GAMESTATE_INIT) return;
    // A best score below 1 stands for a player who has not scored yet, who gets the guide first.
    if (settings()->getIntegerForKey(key(KEY_STAR_BEST_SCORE), 0) < 1) showGuide();
    // Must run before initGame: the dialog reads Is_Continue for its button and its delay, and
    // initGame clears that flag.
    prepareReadRecordDialog();
    initGame();
}

void PlayScene::onExit() {
    // Nothing of this board may act once the scene has gone.
    stopPendingSteps();
    if (engine::AudioEngine::getInstance()->isBackgroundMusicPlaying())
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    engine::Layer::onExit();
    Stat_GameStopTime(CurGameSet.titleEn);
}

void PlayScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    QuenzilAd::hideBanner();
}

void PlayScene::showGuide() {
    QuenzilAd::hideBanner();
    CGuideUI* guide = CGuideUI::create("guide_clean", [this] { guideCallBack(); }, "", "jpg");
    if (!guide) return;
    guide->setName(g_pGuideNameFly);
    addChild(guide, 9999);
    m_guide = guide;
}

void PlayScene::guideCallBack() {
    QuenzilAd::showBanner(1);
    // Also reached from onKeyReleased, so the pointer is cleared after removal and a second call
    // finds nothing to remove.
    if (m_guide) m_guide->removeFromParent();
    m_guide = nullptr;
}

void PlayScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    const int value = static_cast<int>(code);
    if (value != 6 && value != 7) return;
    // An open guide takes the key first, so the same press does not pause or leave the game behind
    // it.
    if (m_guide && m_guide->isVisible()) {
        m_guide->setVisible(false);
        guideCallBack();
        return;
    }
    // During setup, level end and similar states the key does nothing, which keeps a pause dialog
    // from opening in the middle of a running sequence.
    switch (getGameState()) {
        case GAMESTATE_OVER:
        case GAMESTATE_PAUSED: goHome(); break;
        case GAMESTATE_PLAYING: pauseGame(); break;
        default: break;
    }
}

void PlayScene::update(float dt) {
    engine::Layer::update(dt);
    // Runs each frame, so gold spent or earned elsewhere appears without anyone having to notify
    // this scene.
    refreshGold();
}

int PlayScene::GetShowCoins() {
    // Caps the figure on screen, not the purse: 12000000 is shown as 9999999 while prices are
    // still checked against the real amount.
    return std::min(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), kMaxShownGold);
}

void PlayScene::refreshGold() {
    if (m_goldNum) m_goldNum->setString(PUB_strformat(" %d", GetShowCoins()));
}

void PlayScene::playEffect(const char* file) {
    if (Is_OpenSound) engine::AudioEngine::getInstance()->playEffect(file);
}

void PlayScene::playRemoveEffect(bool destroy) { playEffect(destroy ? "sounds/destroy.mp3" : "sounds/broken.mp3"); }

void PlayScene::setSetting(int which, int value) { settings()->setIntegerForKey(key(which), value); }
int PlayScene::getSetting(int which, int fallback) const { return settings()->getIntegerForKey(key(which), fallback); }

engine::Vec2 PlayScene::correctedPoint(engine::Touch* touch) const {
    engine::Vec2 point = touch->getLocation();
    // Turns a window position into layout coordinates by taking away half of the width beyond 720.
    // Star positions use those coordinates, so a hit test with the raw point would be off on wider
    // windows.
    point.x -= (engine::Director::getInstance()->getVisibleSize().width - kDesignWidth) / 2;
    return point;
}

// ---- buttons ----

void PlayScene::pauseCallback(engine::Ref*, TouchType type) {
    // Widgets report the beginning, movement and end of a press separately. Acting on the end
    // alone, as the button handlers here do, makes one press count once.
    if (type == TouchType::ENDED) pauseGame();
}

void PlayScene::setSoundCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (Is_OpenSound) {
        if (m_soundButton) m_soundButton->loadTextures("common/ico_audio_off.png", "", "");
        Is_OpenSound = false;
        // The choice is stored at once so the next scene starts with it; initUI reads it back.
        // Switching off also stops music that is already playing, while switching on does not
        // restart it.
        TetrisConfig::instance()->setSoundState(0);
        if (engine::AudioEngine::getInstance()->isBackgroundMusicPlaying())
            engine::AudioEngine::getInstance()->stopBackgroundMusic();
    } else {
        if (m_soundButton) m_soundButton->loadTextures("common/ico_audio_on.png", "", "");
        Is_OpenSound = true;
        TetrisConfig::instance()->setSoundState(1);
    }
}

void PlayScene::aboutCallBack(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) showGuide();
}
void PlayScene::helpCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) showGuide();
}

void PlayScene::goHomeCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    const GameStates state = getGameState();
    if (state == GAMESTATE_PLAYING || state == GAMESTATE_PAUSED || state == GAMESTATE_OVER) goHome();
}

void PlayScene::startCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) resetGame();
}
void PlayScene::continueCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) setGameState(GAMESTATE_PLAYING);
}

void PlayScene::shareCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    shareApp(getTotalScore());
}

void PlayScene::rankingCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (engine::Scene* scene = RankScene::createScene()) engine::Director::getInstance()->pushScene(scene);
}

void PlayScene::goHome() {
    // Delayed steps must stop before the scene is replaced, and the pointers are cleared before
    // the start scene is made, so a later createScene builds a new board instead of returning the
    // one being left.
    stopPendingSteps();
    s_scene = nullptr;
    s_layer = nullptr;
    if (CStartScene* start = CStartScene::create()) engine::Director::getInstance()->replaceScene(start);
}

void PlayScene::pauseGame() {
    // Other states are refused because resuming sets PLAYING without conditions, which would open
    // the grid to taps in the middle of a setup or a level end.
    if (getGameState() != GAMESTATE_PLAYING) return;
    setGameState(GAMESTATE_PAUSED);
    if (CFreePause* pause = CFreePause::create(getLocalZOrder() + 1)) {
        pause->setCallbackFunc(this, freedialog_selector(PlayScene::playGameCallBack));
        addChild(pause, kPopZ);
    }
}

// ---- flow ----

engine::Action* PlayScene::pending(engine::Action* action) {
    // Returns its argument so that it can wrap the call to create. The tag goes on the whole
    // sequence, and stopping that sequence drops its later steps too.
    action->setTag(kStepTag);
    return action;
}

void PlayScene::stopPendingSteps() {
    // Cancels what is still scheduled for the current grid. Raising the count invalidates the
    // number captured by earlier callbacks, so one that still runs returns without touching the
    // new grid; stopping actions by tag removes the rest. Call it before the grid is rebuilt or
    // left, or an old removal step could hit a star of the next level.
    ++m_generation;
    stopAllActionsByTag(kStepTag);
    if (m_layout) m_layout->stopAllActionsByTag(kStepTag);
    if (m_effects) m_effects->stopAllActionsByTag(kStepTag);
    if (m_banner) {
        m_banner->stopAllActionsByTag(kStepTag);
        m_banner->setVisible(false);
        m_banner->setPosition(engine::Vec2(-kDesignWidth, 0));
    }
    // Flying scores and the bonus line end with a step on this layer.
    if (m_layout) {
        // Collected first and removed afterwards, because removing a child while walking the child
        // list would disturb the walk.
        std::vector<engine::Node*> flying;
        for (engine::Node* child : m_layout->getChildren())
            if (child->getTag() == kStepTag) flying.push_back(child);
        for (engine::Node* child : flying) child->removeFromParent();
    }
    m_selection.clear();
}

void PlayScene::removeAllStars() {
    // Grid slots are cleared first, then the sprites are taken from the children of m_effects and
    // not from m_stars. At level end checkWin_Standard empties the slots while the sprites still
    // wait for their turn to vanish, and a loop over the slots would miss those.
    for (StarSprite*& star : m_stars) star = nullptr;
    if (m_effects) {
        std::vector<engine::Node*> stars;
        for (engine::Node* child : m_effects->getChildren())
            if (dynamic_cast<StarSprite*>(child)) stars.push_back(child);
        for (engine::Node* star : stars) star->removeFromParent();
    }
    m_board.clear();
    // m_chosen is a plain pointer to one of the removed sprites, so it must not survive them.
    clearChosen();
}

void PlayScene::playGameCallBack(engine::Node*, void* code) {
    // Shared by the pause, revive and game-over dialogs, which pass a pointer to an int code. Code
    // 0 resumes, 1 starts again from level 1, and the CPopAlive codes decide what follows a failed
    // level.
    if (!code) return;
    switch (*static_cast<int*>(code)) {
        case 0: setGameState(GAMESTATE_PLAYING); break;
        case 1:
            QuenzilAd::showBanner(1);
            setGameState(GAMESTATE_PLAYING);
            resetGame();
            break;
        case CPopAlive::CODE_GOLD_REVIVE:
            doRetryLevel();
            Stat_GameItemUseTimes("PopLiveAgain");
            break;
        case CPopAlive::CODE_GIVE_UP: gameOver(); break;
        case CPopAlive::CODE_FREE_REVIVE: FreeRetry(); break;
        default: break;
    }
}

void PlayScene::checkWinStar() {
    if (m_board.isLevelPassed()) {
        playEffect(kSoundWin);
        ++Cur_Level;
        // Remembers the total as the start value of the next level. It has to be stored before
        // initGame, which uses it to decide whether points were already earned in the level it
        // sets up.
        Cur_LevelScore = getTotalScore();
        saveGame();
        setSetting(KEY_SAVE_LEVEL, Cur_Level);
        setSetting(KEY_SAVE_LEVEL_SCORE, Cur_LevelScore);
        initGame();
        return;
    }
    // A revive is offered while the retry count is at most 2. A paid one adds 1 and a free one
    // adds 2, so after one of each the count is 3 and the next failed level goes straight to
    // gameOver.
    if (m_itemGame[ITEM_RETRY] <= 2) {
        if (CPopAlive* pop = CPopAlive::create(getLocalZOrder() + 1, m_itemGame[ITEM_RETRY])) {
            pop->setCallbackFunc(this, &PlayScene::playGameCallBack);
            addChild(pop, kPopZ);
            return;
        }
    }
    gameOver();
}

void PlayScene::doRetryLevel() {
    ns_common::MyUserHelper* purse = ns_common::MyUserHelper::getInstance();
    // With too little gold the level is left as it stands and the player is pointed to ways of
    // getting more. Only a payment that is refused after this test ends the game.
    if (purse->getTotalUserGold() < CPopAlive::PRICE) {
        quenzil::common::showToast(Ln_NoGold);
        purse->showGoldGet();
        return;
    }
    if (!purse->changeUserGold(-CPopAlive::PRICE)) {
        quenzil::common::showToast(Ln_NoGold);
        purse->showGoldGet();
        gameOver();
        return;
    }
    ++m_itemLevel[ITEM_RETRY];
    setSetting(kLevelKeys[ITEM_RETRY], m_itemLevel[ITEM_RETRY]);
    ++m_itemGame[ITEM_RETRY];
    setSetting(kGameKeys[ITEM_RETRY], m_itemGame[ITEM_RETRY]);
    quenzil::common::onEvent("buy_gameitem", "retry");
    stopPendingSteps();
    removeAllStars();
    // A revive counts as passing the level: with the flag set, checkWinStar takes its winning
    // branch, raises Cur_Level and sets up the next level with the score kept. The old stars have
    // to be gone by then, since the next grid is built on top of whatever sprites remain.
    m_board.setLevelPassed(true);
    checkWinStar();
}

void PlayScene::FreeRetry() {
    quenzil::common::onEvent("buy_gameitem", "free_alive");
    // Costs no gold but uses up two of the retries that checkWinStar counts, where the paid way
    // uses one.
    m_itemGame[ITEM_RETRY] += 2;
    setSetting(kGameKeys[ITEM_RETRY], m_itemGame[ITEM_RETRY]);
    stopPendingSteps();
    removeAllStars();
    m_board.setLevelPassed(true);
    checkWinStar();
}

void PlayScene::resetGame() {
    stopPendingSteps();
    removeAllStars();
    // Set before saveGame, which tells the board through this state that the level is over. The
    // flags cleared below make initGame take its fresh-start path, where level 0 becomes 1 and
    // score, hit points and item counts start over.
    setGameState(GAMESTATE_OVER);
    Cur_Level = 0;
    Cur_LevelScore = 0;
    saveGame();
    setSetting(KEY_SAVE_LEVEL, 0);
    setSetting(KEY_SAVE_LEVEL_SCORE, 0);
    Is_Continue = false;
    Is_Record = false;
    refreshGold();
    initGame();
}

void PlayScene::gameOver() {
    playEffect(kSoundFail);
    _best_value row{};
    row.mode = CurGameSet.rankId;
    row.level = 0;
    row.value = getBestScore();
    // The struct was zeroed above and the copy leaves out its last byte, so the name ends with a
    // terminator whatever its length.
    std::strncpy(row.name, "rank", sizeof(row.name) - 1);
    row.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&row, 1);
    CGameBaseInfo::SendCmdForGetScoreRank(CurGameSet.rankId, 0, getTotalScore(), '1', "rank");
    const int gold = calRewardGold(getTotalScore());
    if (gold > 0) ns_common::MyUserHelper::getInstance()->changeUserGold(gold);
    // Has to come before Cur_Level is zeroed. addTotalScore raises the best score during play, so
    // in a record run the two are equal by now; that is why the test is >= and not >.
    if (getTotalScore() >= getBestScore()) setSetting(KEY_SAVE_BEST_LEVEL, Cur_Level);
    setGameState(GAMESTATE_OVER);
    // Level 0 in the settings makes the continue entry start a new game instead of resuming this
    // one. The board keeps its total, which the result dialog still needs; initGame resets it for
    // level 1.
    Cur_Level = 0;
    Cur_LevelScore = 0;
    saveGame();
    setSetting(KEY_SAVE_LEVEL, 0);
    setSetting(KEY_SAVE_LEVEL_SCORE, 0);
    Tetris_OverShow(1, this);
    engine::log("PlayScene: game over, score %d, gold %d", getTotalScore(), gold);
    if (CFreeOver* over = CFreeOver::create(getLocalZOrder() + 1)) {
        over->setCallbackFunc(this, freedialog_selector(PlayScene::playGameCallBack));
        over->setScore(getTotalScore());
        over->setGold(gold);
        addChild(over, kPopZ);
    }
}

void PlayScene::initGame() {
    // Keeps taps and the pause button out until a delayed step below sets PLAYING. Three starts
    // share this method: the saved game, a progress record, and a fresh level, which is also how a
    // passed level leads on to the next.
    setGameState(GAMESTATE_SETUP);
    m_board.setLevelPassed(false);
    TotalStarColor = GAME_SET_MODE_STANDARD.colorCount;
    m_board.setColorTotal(TotalStarColor);
    clearChosen();
    m_board.clear();
    // An undo must not reach back into the previous level. doUndo refuses while the earlier
    // snapshot is empty; a resumed game fills the snapshots again in readGameData.
    m_board.setSnapshots("", "");
    // Captured by the steps below, so that a reset during the banner keeps them from building a
    // grid for a game that is no longer current.
    const int generation = m_generation;
    if (Is_Continue) {
        Cur_Level = getSetting(KEY_SAVE_LEVEL, 1);
        Cur_LevelScore = getSetting(KEY_SAVE_LEVEL_SCORE, 0);
        // Fills the board's snapshots, score and hit points from the save file. It has to precede
        // initMap, which builds the grid from the snapshot just read.
        readGameData();
        for (int i = 0; i < ITEM_COUNT; ++i) {
            m_itemGame[i] = getSetting(kGameKeys[i], 0);
            m_itemLevel[i] = getSetting(kLevelKeys[i], 0);
        }
        initMap(m_board.getCurrentSnapshot());
        if (m_banner)
            m_banner->runAction(pending(engine::Sequence::create(
                engine::DelayTime::create(0.2f), engine::CallFunc::create([this, generation] {
                    if (generation == m_generation) setGameState(GAMESTATE_PLAYING);
                }))));
        Is_Continue = false;
    } else {
        bool fromRecord = false;
        if (Is_Record) {
            fromRecord = true;
            std::unique_ptr<GameRecord> record = GameRecord::createRecord(g_recordFileName.c_str(), PROGRESS_TYPE_GAME);
            _save_data_ data;
            if (record) record->readRecord(data);
            // The start values go in first and the record's values over them. The before-pop
            // figures are not part of what is copied from the record, so they keep the start
            // values.
            m_board.setTotalScore(0);
            m_board.setScoreBeforePop(0);
            m_board.setHitPoints(GAME_SET_MODE_STANDARD.startHP);
            m_board.setHitPointsBeforePop(GAME_SET_MODE_STANDARD.startHP);
            Cur_Level = data.level;
            m_board.setTotalScore(data.score);
            m_board.setHitPoints(data.hp);
            for (int i = 0; i < ITEM_COUNT; ++i) {
                m_itemGame[i] = data.itemCount[i];
                m_itemLevel[i] = data.itemLevel[i];
            }
            Is_Record = false;
        }
        if (Cur_Level < 1) Cur_Level = 1;
        // Level-based resets are skipped for a record, which brings its own score and item counts.
        if (!fromRecord) {
            if (Cur_Level == 1) {
                Cur_LevelScore = 0;
                m_board.setTotalScore(0);
                m_board.setScoreBeforePop(0);
                m_board.setHitPoints(GAME_SET_MODE_STANDARD.startHP);
                m_board.setHitPointsBeforePop(GAME_SET_MODE_STANDARD.startHP);
                // Uses per game count from level 1 and run on through later levels, while the
                // per-level counts further down are cleared at each fresh level.
                for (int i = 0; i < ITEM_COUNT; ++i) m_itemGame[i] = 0;
                for (int i = 0; i < ITEM_RETRY; ++i) setSetting(kGameKeys[i], 0);
            }
            for (int i = 0; i < ITEM_RETRY; ++i) {
                m_itemLevel[i] = 0;
                setSetting(kLevelKeys[i], 0);
            }
            // Shows an interstitial at level 5 and every third level after it: level 8 gives (8 -
            // 5) % 3 = 0 and shows one, level 9 gives 1 and does not.
            if (Cur_Level == 5 || (Cur_Level > 5 && (Cur_Level - 5) % 3 == 0)) QuenzilAd::showInterstitialExc();
        }
        if (m_banner) {
            m_banner->setVisible(true);
            // Slides in for 0.5 s, holds for 1 s and slides out for 0.5 s, so the grid appears 2 s
            // after the start. Play opens another 0.5 s later, once saveGame has stored the new
            // grid.
            m_banner->runAction(pending(engine::Sequence::create(
                engine::MoveTo::create(0.5f, engine::Vec2(0, 0)), engine::DelayTime::create(1.0f),
                engine::MoveTo::create(0.5f, engine::Vec2(1280, 0)), engine::CallFunc::create([this, generation] {
                    if (generation != m_generation) return;
                    m_banner->setVisible(false);
                    m_banner->setPosition(engine::Vec2(-kDesignWidth, 0));
                    // Passing no text asks the board for a new grid instead of a saved one.
                    initMap("");
                }),
                engine::DelayTime::create(0.5f), engine::CallFunc::create([this, generation] {
                    if (generation != m_generation) return;
                    saveGame();
                    setGameState(GAMESTATE_PLAYING);
                }))));
        }
        // Draws attention to the lucky item for players who have not opened an item yet: ten
        // pulses of 1.5 s each. gameItemCallback ends them on the first press and resets the
        // scale, which could otherwise stay at a size between 1 and 1.2.
        if (getUseGameItemCount() == 0 && m_itemButtons[ITEM_LUCKY]) {
            engine::ui::Button* lucky = m_itemButtons[ITEM_LUCKY];
            lucky->stopAllActions();
            lucky->runAction(engine::Repeat::create(
                engine::Sequence::create(engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.5f, 1.2f),
                                         engine::ScaleTo::create(0.5f, 1.0f)),
                10));
        }
    }
    setSetting(KEY_SAVE_LEVEL, Cur_Level);
    m_board.setTargetScore(getLevelScore(Cur_Level));
    const std::string level = PUB_strformat("%d", Cur_Level), target = PUB_strformat("%d", getTargetScore());
    if (m_levelNum) m_levelNum->setString(level);
    if (m_targetNum) {
        m_targetNum->setString(target);
        m_targetNum->stopAllActions();
        // An earlier blink may have been stopped while faded, so full opacity is restored before
        // the new one starts.
        m_targetNum->setOpacity(255);
        m_targetNum->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeOut::create(0.1f),
                                     engine::DelayTime::create(0.1f), engine::FadeIn::create(0.1f)),
            4));
    }
    if (m_nextLevelNum) m_nextLevelNum->setString(level);
    if (m_nextTargetNum) m_nextTargetNum->setString(target);
    // Texts left over from the previous level are hidden before the check below may show the
    // passed mark again.
    for (engine::Node* n : {static_cast<engine::Node*>(m_passedMark), static_cast<engine::Node*>(m_praise), m_tipLine,
                            m_rewardLine, m_surplusLine})
        if (n) n->setVisible(false);
    m_board.setBestScore(settings()->getIntegerForKey(key(KEY_STAR_BEST_SCORE), 0));
    updateScoreShow();
    // Applies to a game resumed after its target was reached. On a fresh level the total equals
    // Cur_LevelScore, so the second test fails and the level does not start out as passed, however
    // high the carried score is.
    if (getTotalScore() >= getTargetScore() && getTotalScore() > Cur_LevelScore) {
        m_board.setLevelPassed(true);
        m_passedMark->setPosition(engine::Vec2(600, 1000));
        m_passedMark->setVisible(true);
    }
    checkGameItemEnable();
    // Harmless while the state is SETUP, because onTouchBegan asks for PLAYING as well.
    m_touchEnabled = true;
}

// ---- grid and rules ----

void PlayScene::placeStar(StarSprite* star) {
    if (!star) return;
    // Only adds: the slot is overwritten without removing a sprite that is already there, so the
    // old grid has to be cleared before a new one is placed.
    m_effects->addChild(star, 100);
    m_stars[star->getMyCol() * PopBoard::ROWS + star->getMyRow()] = star;
}

void PlayScene::initMap(const std::string& text) {
    // The board reads the text first and the sprites are then made from its colours, which keeps
    // the two in step from the start. Empty cells get no sprite and their slots are left as they
    // are.
    m_board.loadSnapshot(text);
    for (int c = 0; c < PopBoard::COLUMNS; ++c)
        for (int r = 0; r < PopBoard::ROWS; ++r) {
            const int colour = m_board.colourAt(c, r);
            if (colour != PopBoard::EMPTY) placeStar(StarSprite::addStar(c, r, colour));
        }
    if (!text.empty())
        for (int i = 0; i < STAR_COLOR_COUNT; ++i) engine::log("color%d=%d", i, m_board.colourCount(i));
}

StarSprite* PlayScene::getStarByPoint(const engine::Vec2& point) const {
    const float side = getCellSize().width;
    // Compares with the sprites' actual positions, not with computed cells, so a moving star is
    // hit where it is drawn. A point exactly on the border of two cells matches both, and the one
    // that comes first in column order wins.
    for (StarSprite* star : m_stars) {
        if (!star) continue;
        const engine::Vec2 at = star->getPosition();
        if (std::abs(point.x - at.x) <= side / 2 && std::abs(point.y - at.y) <= side / 2) return star;
    }
    return nullptr;
}

bool PlayScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_touched = nullptr;
    // Two separate locks: the state covers whole phases such as setup and pause, while
    // m_touchEnabled covers a single pop or an open record dialog.
    if (getGameState() != GAMESTATE_PLAYING || !m_touchEnabled) return m_touchEnabled;
    const engine::Vec2 point = correctedPoint(touch);
    StarSprite* star = getStarByPoint(point);
    if (!star) return m_touchEnabled;
    // Closed here and opened again in checkDeadStar, once the group has gone and the columns have
    // settled. A tap in between would work on a grid whose stars are about to move.
    m_touchEnabled = false;
    m_touched = star;
    if (m_selection.size() >= 2) return m_touchEnabled;
    const int n = checkSameColorStars(star);
    cleanTips(n, point);
    // Saves before anything is removed, so the current snapshot shows the grid as it was at the
    // tap. This is the picture doUndo restores; saving after the removal would leave it nothing to
    // bring back.
    saveGame();
    // A lone block cannot be popped, so the lock taken above is released at once; no later step
    // would do it.
    if (n < 2) {
        m_touchEnabled = true;
        return m_touchEnabled;
    }
    const int points = PopBoard::groupPoints(n);
    addScoreTips(n, points, star->getMyColorValues(), 0);
    addScores(point, points, star->getMyColorValues());
    removeSameColorStars();
    return m_touchEnabled;
}

int PlayScene::checkSameColorStars(StarSprite* star) {
    m_selection.clear();
    if (!star) return 0;
    // The board decides which cells belong together; the sprites are only enlarged to 1.08 of
    // their present scale as a sign. The order of the cells is also the order in which they are
    // removed and scored.
    m_selection = m_board.findGroup(star->getMyCol(), star->getMyRow());
    if (m_selection.size() >= 2)
        for (const PopBoard::Cell& cell : m_selection)
            if (StarSprite* s = starAt(cell.col, cell.row))
                s->runAction(engine::ScaleTo::create(0.1f, s->getScale() * 1.08f));
    return static_cast<int>(m_selection.size());
}

void PlayScene::removeSameColorStars() {
    const int n = static_cast<int>(m_selection.size());
    const int generation = m_generation;
    for (int i = 0; i < n; ++i) {
        // Copied into the callback because m_selection is emptied below, before the delayed
        // removals run.
        const PopBoard::Cell cell = m_selection[static_cast<size_t>(i)];
        m_layout->runAction(pending(engine::Sequence::create(
            engine::DelayTime::create(0.1f * i), engine::CallFunc::create([this, generation, cell, i, n] {
                if (generation != m_generation) return;
                removeStar(cell.col, cell.row, PopBoard::blockPoints(i), i == 0, i == n - 1);
                playRemoveEffect(false);
            }))));
    }
    m_selection.clear();
}

void PlayScene::removeStar(int col, int row, int points, bool first, bool last) {
    StarSprite* star = starAt(col, row);
    // An empty cell ends the call here, before the follow-up for the last block.
    if (!star) return;
    // Position and particle are taken while the star still exists; after removeFromParent it must
    // not be used, as m_stars does not keep it alive.
    const engine::Vec2 at = getCellPosition(col, row);
    const char* particle = particleFor(star->getMyColor());
    m_board.removeBlock(col, row);
    m_stars[col * PopBoard::ROWS + row] = nullptr;
    star->removeFromParent();
    if (engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(particle)) {
        effect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        effect->setPosition(at);
        m_effects->addChild(effect, 100);
        effect->runAction(engine::Sequence::create(engine::ScaleTo::create(0, 1), engine::DelayTime::create(0.3f),
                                                   engine::RemoveSelf::create()));
    }
    // Has to come before the points are added: the score kept here is what doUndo returns to, so
    // it must not contain anything from this group. Later blocks of the group leave it alone.
    if (first) m_board.markBeforePop();
    addTotalScore(points);

    if (engine::LabelAtlas* score = engine::LabelAtlas::create(PUB_strformat("%d", points), kScoreDigits, kScoreDigitW,
                                                               kScoreDigitH, '0')) {
        score->setAnchorPoint(engine::Vec2(1, 0.5f));
        // Tagged on the node itself, so stopPendingSteps can remove the digits together with the
        // actions they run.
        score->setTag(kStepTag);
        const float width = score->getContentSize().width;
        float x = at.x;
        // The anchor is the right edge, so the text reaches from x - width to x. With a width of
        // 84 and a star at x = 36, x becomes 84 and the first digit starts at the screen edge.
        if (x < width) x = width;
        if (x - width > kDesignWidth) x = kDesignWidth;
        score->setPosition(engine::Vec2(static_cast<float>(static_cast<int>(x)), at.y));
        m_layout->addChild(score, 10000);
        engine::Vec2 label(360, 1000);
        float labelWidth = 0;
        if (m_currentNum) {
            const engine::Size size = m_currentNum->getContentSize();
            label = m_layout->convertToNodeSpace(m_currentNum->convertToWorldSpace(
                engine::Vec2(size.width * m_currentNum->getAnchorPoint().x, size.height * m_currentNum->getAnchorPoint().y)));
            labelWidth = size.width;
        }
        // Flight time grows with the height to cover: from y = 500 to a label at y = 1000 it is
        // 500 / 40 * 0.02 = 0.25 s. A star above the label would give a negative time, which is
        // replaced by 0 in the move.
        const float d = (label.y - at.y) / 40 * 0.02f;
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::MoveBy::create(0.4f, engine::Vec2(0, -40)),
            engine::MoveTo::create(d > 0 ? d : 0, engine::Vec2(label.x + 0.12f * labelWidth, label.y - 40)),
            engine::MoveBy::create(0.4f, engine::Vec2(0, 40))};
        // Short flights are filled up to 0.1 s; a time of 0.04 gets a pause of 0.06.
        if (d < 0.1f) steps.push_back(engine::DelayTime::create(0.1f - d));
        // The board already holds the new total; the label on screen follows only when the digits
        // arrive. Removing the node is the last step, since it ends the sequence.
        steps.push_back(engine::CallFunc::create([this] { updateScoreShow(); }));
        steps.push_back(engine::RemoveSelf::create());
        score->runAction(engine::Sequence::create(steps));
    }
    if (last) {
        // Waits 0.2 s after the last block before the stars fall. This is the link from popping to
        // fallStar, so without a last block the tap lock would stay closed.
        const int generation = m_generation;
        runAction(pending(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this, generation] {
            if (generation == m_generation) fallStar();
        }))));
    }
}

void PlayScene::addTotalScore(int points) {
    // The board reports whether the best score went up, and it is then stored at once, so a record
    // is kept even if the game is left before it ends.
    if (m_board.addTotalScore(points)) settings()->setIntegerForKey(key(KEY_STAR_BEST_SCORE), getBestScore());
}

void PlayScene::fallStar() {
    // The board has already moved its blocks; this loop makes the sprites follow. Moves are
    // applied in the order given, so a target slot must be free by the time it is filled, or the
    // pointer in it would be lost.
    for (const PopBoard::Move& m : m_board.fall()) {
        StarSprite* star = m_stars[m.fromCol * PopBoard::ROWS + m.fromRow];
        m_stars[m.fromCol * PopBoard::ROWS + m.fromRow] = nullptr;
        m_stars[m.toCol * PopBoard::ROWS + m.toRow] = star;
        if (!star) continue;
        star->setMyRow(m.toRow);
        star->setMyCol(m.toCol);
        // A star may still be on its way from an earlier move. Stopping that one first keeps two
        // moves from pulling at the same sprite, and the tag leaves its other actions alone.
        star->stopAllActionsByTag(StarSprite::MOVE_TAG);
        engine::Action* move = engine::Sequence::create(engine::FadeIn::create(0),
                                                        engine::MoveBy::create(0.038f, engine::Vec2(0, 30)),
                                                        engine::MoveTo::create(0.038f, getCellPosition(m.toCol, m.toRow)));
        move->setTag(StarSprite::MOVE_TAG);
        star->runAction(move);
    }
    const int generation = m_generation;
    // The hop and the drop take 0.038 s each, 0.076 s together, so 0.08 s lets the fall finish
    // before columns close sideways.
    runAction(pending(engine::Sequence::create(engine::DelayTime::create(0.08f), engine::CallFunc::create([this, generation] {
        if (generation == m_generation) combineStar();
    }))));
}

void PlayScene::combineStar() {
    // Same scheme as the fall, but whole columns shift into gaps, so the column changes and the
    // row of each star stays.
    for (const PopBoard::Move& m : m_board.closeColumns()) {
        StarSprite* star = m_stars[m.fromCol * PopBoard::ROWS + m.fromRow];
        m_stars[m.fromCol * PopBoard::ROWS + m.fromRow] = nullptr;
        m_stars[m.toCol * PopBoard::ROWS + m.toRow] = star;
        if (!star) continue;
        star->setMyCol(m.toCol);
        star->stopAllActionsByTag(StarSprite::MOVE_TAG);
        engine::Action* move = engine::Sequence::create(engine::FadeIn::create(0),
                                                        engine::MoveTo::create(0.05f, getCellPosition(m.toCol, m.toRow)));
        move->setTag(StarSprite::MOVE_TAG);
        star->runAction(move);
    }
    checkDeadStar();
}

void PlayScene::checkDeadStar() {
    // Checked after each settled move, before looking for further moves, so that a level which
    // reaches its target on the last pop is already marked when the outcome is decided.
    checkPassLevel();
    // This is where the lock taken by a tap or by breakStar is released. Without moves it stays
    // closed and LEVEL_END leads on to the bonus.
    if (m_board.hasMoves()) {
        m_touchEnabled = true;
        return;
    }
    setGameState(GAMESTATE_LEVEL_END);
    if (GAME_SET_MODE_STANDARD.id == 1) checkWin_Standard(m_board.blockCount());
}

void PlayScene::checkPassLevel() {
    if (GAME_SET_MODE_STANDARD.id != 1) return;
    if (!m_board.checkPassLevel()) return;
    // The mark drops what it was doing and flies from the centre to (600, 1000), the same place
    // where initGame puts it for a resumed game that had already reached its target.
    m_passedMark->stopAllActions();
    m_passedMark->setPosition(engine::Vec2(360, 800));
    m_passedMark->setVisible(true);
    m_passedMark->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                     engine::MoveTo::create(0.8f, engine::Vec2(600, 1000))));
    playEffect(kSoundSuccess);
}

void PlayScene::checkWin_Standard(int remaining) {
    // The bonus depends on how few blocks are left. It enters the total at once, while the label
    // changes when the bonus text lands, in rewardScore.
    const int bonus = PopBoard::levelBonus(remaining);
    surplusTips(remaining);
    if (bonus > 0) rewardTips(bonus);
    addTotalScore(bonus);
    float last = 0;
    for (const PopBoard::ClearOut& out : m_board.clearOut()) {
        StarSprite* star = m_stars[out.col * PopBoard::ROWS + out.row];
        // The slots are emptied now although the sprites vanish later, one after the other by
        // their delay. From here on they can be reached only as children of m_effects.
        m_stars[out.col * PopBoard::ROWS + out.row] = nullptr;
        last = out.delay;
        if (!star) continue;
        star->runAction(engine::Sequence::create(engine::DelayTime::create(out.delay), engine::CallFunc::create([] {
                                                     if (Is_OpenSound)
                                                         engine::AudioEngine::getInstance()->playEffect("sounds/broken.mp3");
                                                 }),
                                                 engine::RemoveSelf::create()));
        if (engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create("particles/spark2.plist")) {
            effect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            effect->setPosition(star->getPosition());
            m_effects->addChild(effect, 100);
            // Scaled to 0 until the star's turn comes, then shown for 0.8 s, so the burst
            // coincides with the star disappearing.
            effect->runAction(engine::Sequence::create(engine::ScaleTo::create(0, 0), engine::DelayTime::create(out.delay),
                                                       engine::ScaleTo::create(0, 1), engine::DelayTime::create(0.8f),
                                                       engine::RemoveSelf::create()));
        }
    }
    const int generation = m_generation;
    // Decides between next level, revive and game over. The count is compared again because the
    // wait can last seconds, in which the player may restart or leave.
    auto decide = [this, generation] {
        if (generation == m_generation) checkWinStar();
    };
    if (bonus > 0) {
        engine::Label* reward =
            engine::Label::createWithSystemFont(TetrisTextWithNumber(Ln_Reward, bonus), "Arial", 40);
        reward->setPosition(engine::Vec2(360, 640));
        reward->setColor(engine::Color3B(24, 93, 8));
        reward->setTag(kStepTag);
        m_layout->addChild(reward, 10000);
        engine::Vec2 target(360, 1000);
        if (m_currentNum) {
            const engine::Rect box = m_currentNum->getBoundingBox();
            target = m_layout->convertToNodeSpace(m_currentNum->getParent()->convertToWorldSpace(m_currentNum->getPosition())) +
                     engine::Vec2(box.size.width, -box.size.height);
        }
        // The text starts after the last star and flies for 0.8 s, and rewardScore then checks the
        // target again with the bonus included. The decision waits last + 1.0 s, so it comes 0.2 s
        // later. Keep that order: deciding first would fail a level that the bonus has just
        // carried over its target.
        reward->runAction(engine::Sequence::create(engine::DelayTime::create(last), engine::MoveTo::create(0.8f, target),
                                                   engine::CallFunc::create([this, generation] {
                                                       if (generation == m_generation) rewardScore();
                                                   }),
                                                   engine::RemoveSelf::create()));
        runAction(pending(engine::Sequence::create(engine::DelayTime::create(last + 1.0f), engine::CallFunc::create(decide))));
    } else {
        // Without a bonus the wait follows the number of blocks left: 20 blocks give 0.1 * 20 +
        // 1.0 = 3 s.
        runAction(pending(
            engine::Sequence::create(engine::DelayTime::create(0.1f * remaining + 1.0f), engine::CallFunc::create(decide))));
    }
}

void PlayScene::rewardScore() {
    updateScoreShow();
    checkPassLevel();
}

// ---- score texts ----

void PlayScene::updateScoreShow() {
    // Called when flying digits or the bonus land, and directly after an undo, so the label may
    // lag behind the board's total for a moment.
    if (m_currentNum) m_currentNum->setString(PUB_strformat("%d", getTotalScore()));
}

void PlayScene::addScores(const engine::Vec2& point, int points, const engine::Color3B& colour) {
    if (!m_bigScore) return;
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    m_bigScore->setVisible(true);
    m_bigScore->setColor(colour);
    m_bigScore->setString(PUB_strformat("%d", points));
    const float width = m_bigScore->getContentSize().width;
    float x = point.x;
    // The position is the middle of the number, so near the left edge it is moved in to half the
    // width: 120 wide at x = 36 goes to x = 60.
    if (point.x - width / 2 <= 0) x = width / 2;
    if (point.x + width / 2 > W) x = W - width;
    m_bigScore->setPosition(engine::Vec2(x, point.y));
    // One label is reused for each number. A new one cuts off the old animation, and the scale set
    // here and the instant fade-in undo what that left behind, such as a half-faded or shrunken
    // state.
    m_bigScore->stopAllActions();
    m_bigScore->setScale(0.8f);
    m_bigScore->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0), engine::ScaleTo::create(1.f / 3, 1.0f),
                              engine::MoveBy::create(1.f / 3, engine::Vec2(0, 80))),
        engine::Spawn::create(engine::MoveBy::create(0.125f, engine::Vec2(0, 20)), engine::DelayTime::create(0.25f)),
        engine::Spawn::create(engine::ScaleTo::create(0.25f, 0.8f), engine::MoveBy::create(0.25f, engine::Vec2(0, 40)),
                              engine::FadeOut::create(0.25f)),
        engine::Hide::create()));
}

void PlayScene::addScoreTips(int count, int points, const engine::Color3B& colour, int) {
    if (!m_tipLine) return;
    m_tipLine->removeAllChildren();
    // The shift that centres the line is added to the present position, so x returns to 0 first;
    // otherwise each tap would push the line further along.
    m_tipLine->setPosition(engine::Vec2(0, m_tipLine->getPosition().y));
    const float total = lineUp(m_tipLine, 180,
                               {engine::Sprite::create("str/ico_check_str.png"),
                                digits(count, kCountDigits, kCountDigitW, kCountDigitH, &colour),
                                engine::Sprite::create("str/ico_a_str.png"),
                                digits(points, kScoreDigits, kScoreDigitW, kScoreDigitH),
                                engine::Sprite::create("str/ico_score_str.png")});
    // The pieces start at 180 and the line is moved so that its middle lies at 360. With a total
    // of 400 they reach from 180 to 580 with the middle at 380, and the shift is 360 - 380 = -20.
    m_tipLine->setPosition(m_tipLine->getPosition() + engine::Vec2(360 - (total / 2 + 180), 0));
    m_tipLine->setVisible(true);
}

void PlayScene::cleanTips(int count, const engine::Vec2&) {
    const char* picture = praisePicture(count);
    // Groups of fewer than 8 have no praise picture, and then neither animation nor sound follows.
    if (!picture || !m_praise) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    m_praise->setPosition(centre);
    m_praise->setVisible(true);
    m_praise->setTexture(picture);
    m_praise->stopAllActions();
    m_praise->setScale(1.0f);
    m_praise->runAction(engine::Sequence::create(
        engine::FadeIn::create(0), engine::MoveBy::create(1.0f, engine::Vec2(10, 40)), engine::DelayTime::create(1.0f),
        engine::Spawn::create(engine::MoveBy::create(1.0f, engine::Vec2(0, 20)), engine::ScaleTo::create(1.0f, 0.8f),
                              engine::FadeOut::create(1.0f)),
        engine::Hide::create()));
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 8; ++i)
        if (engine::SpriteFrame* frame = engine::SpriteFrame::create(PUB_strformat("animation/flower/%d.png", i)))
            frames.push_back(frame);
    if (!frames.empty()) {
        engine::Sprite* flower = engine::Sprite::create("animation/flower/1.png");
        flower->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        flower->setPosition(centre);
        m_effects->addChild(flower, 900);
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.2f);
        animation->setRestoreOriginalFrame(true);
        flower->runAction(engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
    }
    playEffect(kSoundTip);
}

void PlayScene::surplusTips(int remaining) {
    if (m_surplusLine) m_surplusLine->removeAllChildren();
    // Both lines sit at the same height, so the tip from the last tap has to go before the count
    // of leftover blocks is shown.
    if (m_tipLine) {
        m_tipLine->removeAllChildren();
        m_tipLine->setVisible(false);
    }
    if (!m_surplusLine) return;
    lineUp(m_surplusLine, quenzil::common::getSystemLanguage() == 1 ? 200 : 20,
           {engine::Sprite::create("str/ico_surplus_str.png"),
            digits(remaining, kCountDigits, kCountDigitW, kCountDigitH),
            engine::Sprite::create("str/ico_surplus_str2.png")});
    m_surplusLine->setVisible(true);
}

void PlayScene::rewardTips(int bonus) {
    if (!m_rewardLine) return;
    m_rewardLine->removeAllChildren();
    lineUp(m_rewardLine, 220,
           {engine::Sprite::create("str/ico_reward_str.png"), digits(bonus, kScoreDigits, kScoreDigitW, kScoreDigitH),
            engine::Sprite::create("str/ico_score_str.png")});
    m_rewardLine->setVisible(true);
    // Reuses the large number for the bonus, in a colour drawn at random. The upper limit is one
    // less than the colour count because the range includes both ends.
    addScores(engine::Vec2(360, 320), bonus, g_starColorValues[PUB_GetRandWithRange(0, STAR_COLOR_COUNT - 1)]);
}

// ---- save file ----

void PlayScene::saveGame() {
    const GameStates state = getGameState();
    // The board is told whether the level has ended, since it keeps its snapshots differently
    // then. Callers that end a game therefore set the state before saving.
    m_board.recordSnapshots(state == GAMESTATE_LEVEL_END || state == GAMESTATE_OVER);
    writeGameData();
}

void PlayScene::writeGameData() {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> json(text);
    json.StartObject();
    // Holds the grid snapshots, score and hit points, together with their values before the last
    // pop, so an undo still works after a restart. Level, level score and item counts are kept in
    // the settings instead; resuming needs both parts to belong to the same moment.
    json.Key(key(KEY_SAVE_POSITION_PRE));
    json.String(m_board.getPreviousSnapshot().c_str());
    json.Key(key(KEY_SAVE_POSITION));
    json.String(m_board.getCurrentSnapshot().c_str());
    json.Key(key(KEY_SAVE_SCORE));
    json.Int(getTotalScore());
    json.Key(key(KEY_SAVE_SCORE_PRE));
    json.Int(m_board.getScoreBeforePop());
    json.Key(key(KEY_SAVE_HP));
    json.Int(m_board.getHitPoints());
    json.Key(key(KEY_SAVE_HP_PRE));
    json.Int(m_board.getHitPointsBeforePop());
    json.EndObject();
    if (m_saveFile) m_saveFile->write(std::string(text.GetString(), text.GetSize()));
}

void PlayScene::readGameData() {
    if (m_saveFile)
        m_saveFile->read(m_board, GAME_SET_MODE_STANDARD.startHP);
    else
        m_board.readSave(nullptr, 0, GAME_SET_MODE_STANDARD.startHP);
}

// ---- progress records ----

void PlayScene::prepareReadRecordDialog() {
    if (!m_readRecord) return;
    if (auto* cont = seek<engine::ui::Button>(m_readRecord, "btn_continue")) {
        // Continue is offered only when a saved game is being resumed, which is why this must run
        // before initGame clears the flag.
        cont->setBright(Is_Continue);
        cont->setEnabled(Is_Continue);
    }
    const std::string files = settings()->getStringForKey(key(KEY_SAVE_PROGRESS_FILES), "");
    if (files.empty()) {
        setEnabledReadRecord(false);
        return;
    }
    // A new game waits 2.5 s, the length of the level banner and the pause after it. A resumed
    // game has no banner and waits 1.36 s.
    scheduleOnce([this](float dt) { isShowReadRecordDialog(dt); }, Is_Continue ? 1.36f : 2.5f, "isShowReadRecordDialog");
}

void PlayScene::isShowReadRecordDialog(float) { showReadRecordDialog(); }

void PlayScene::setEnabledReadRecord(bool enabled) {
    if (auto* read = seek<engine::ui::Button>(m_readRecord, "btn_readRrecord")) {
        read->setBright(enabled);
        read->setEnabled(enabled);
    }
}

void PlayScene::showReadRecordDialog() {
    if (!m_readRecord) return;
    m_readRecord->setVisible(true);
    // The grid stays behind the dialog in the PLAYING state, so taps have to be shut out here; the
    // matching hide method lets them in again.
    m_touchEnabled = false;
}

void PlayScene::hiddenReadRecordDialog() {
    if (m_readRecord) m_readRecord->setVisible(false);
    m_touchEnabled = true;
}

void PlayScene::r_newGameCallBack(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    // Resets first: the tap lock is released by the hide call, and by then the state is already
    // SETUP, so the old grid cannot be popped.
    resetGame();
    hiddenReadRecordDialog();
}

void PlayScene::r_continueCallBack(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) hiddenReadRecordDialog();
}

void PlayScene::r_readRecordCallBack(engine::Ref*, TouchType type) {
    // No record list is part of this build: the button only closes the dialog.
    if (type == TouchType::ENDED) hiddenReadRecordDialog();
}

void PlayScene::showSaveRecordDialog() {
    if (!m_writeRecord) return;
    m_writeRecord->setVisible(true);
    m_touchEnabled = false;
}

void PlayScene::hiddenSaveRecordDialog() {
    // The list slides out on its own while the dialog goes at once, and the share button returns
    // to its normal height for the next time.
    hiddenShareList();
    if (m_writeRecord) m_writeRecord->setVisible(false);
    m_touchEnabled = true;
}

void PlayScene::showShareList() {
    if (!m_shareList || !PUB_IsShowShare()) return;
    if (m_shareButton) m_shareButton->setPosition(engine::Vec2(m_shareButton->getPosition().x, 450));
    const float width = m_shareList->getContentSize().width;
    m_shareList->setVisible(true);
    m_shareList->stopAllActions();
    // Starts one full width to the left and moves right by the same width, so it ends at x = 0
    // wherever an interrupted slide had left it.
    m_shareList->setPosition(engine::Vec2(-width, m_shareList->getPosition().y));
    m_shareList->runAction(engine::MoveBy::create(0.5f, engine::Vec2(width, 0)));
}

void PlayScene::hiddenShareList() {
    if (!m_shareList) return;
    if (m_shareButton) m_shareButton->setPosition(engine::Vec2(m_shareButton->getPosition().x, 410));
    m_shareList->stopAllActions();
    // A hidden list would otherwise slide a further width to the left. The running slide has been
    // stopped above in either case.
    if (!m_shareList->isVisible()) return;
    m_shareList->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, engine::Vec2(-m_shareList->getContentSize().width, 0)), engine::Hide::create()));
}

void PlayScene::toShareCallBack(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) showShareList();
}

void PlayScene::closeDialogCallBack(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) hiddenSaveRecordDialog();
}

void PlayScene::shareActionCallBack(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    // The numbers are positions in the table inside sharePlatForm, not platform ids: 4 selects the
    // entry 6 and 1 selects 23.
    if (name == "btn_share_qzone") sharePlatForm(4);
    else if (name == "btn_share_wechatMoments") sharePlatForm(1);
    else if (name == "btn_share_sina") sharePlatForm(2);
}

void PlayScene::sharePlatForm(int type) {
    const bool chinese = quenzil::common::getSystemLanguage() == 1;
    std::string text = quenzil::common::getOnlineConfigParams(chinese ? "ZhShare1" : "EnShare1");
    // The text set online wins; the built-in one is used when none is configured. A nonzero game
    // id is appended on a line of its own.
    if (text.empty()) text = chinese ? "一起来挑战消灭方块吧" : "come to challenge popstar!";
    if (const int32_t id = CGameBaseInfo::GetGameFlag())
        text += PUB_strformat("%s%d", chinese ? "\r\n我的ID是:" : "\r\nMy ID is :", static_cast<int>(id));
    static const int platforms[] = {22, 23, 1, 24, 6};
    // The table has five entries, so 0 to 4 are the valid positions and others are dropped before
    // the lookup.
    if (type < 0 || type > 4) return;
    const int generation = m_generation;
    quenzil::common::shareAppByPlat(text, text, platforms[type], [this, generation](int, int state, int, ShareKitDictionary*) {
        if (generation != m_generation || getInstance() != this) return;
        // State 1 saves a progress record as the result of sharing, and state 2 reports that none
        // was written. Other states change nothing.
        if (state == 1) {
            saveRecord();
            gotoRecordList();
        } else if (state == 2) {
            quenzil::common::showToast(Ln_WriteRecordFild);
        }
    });
}

void PlayScene::saveRecord() {
    // The tick count in the name gives records taken at different times different files.
    const std::string name = PUB_strformat("%s_%ld.data", GAME_SET_MODE_STANDARD.modeName,
                                           static_cast<long>(PUB_GetTickCount()));
    std::unique_ptr<GameRecord> record = GameRecord::createRecord(name.c_str(), PROGRESS_TYPE_GAME);
    if (!record) return;
    _save_data_ data;
    data.position = m_board.getPreviousSnapshot();
    data.score = getTotalScore();
    data.hp = m_board.getHitPoints();
    data.level = Cur_Level;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        data.itemCount[i] = m_itemGame[i];
        data.itemLevel[i] = m_itemLevel[i];
    }
    data.readCount = 0;
    data.readCost = 10;
    char now[CURRENT_TIME_BUFFER] = {};
    getCurrentTime("/", now);
    // At most 19 characters are copied, and snprintf also respects the size of the field and
    // terminates the text.
    std::snprintf(data.time, sizeof(data.time), "%.19s", now);
    record->writeRecord(data, false);
    quenzil::common::onEvent("Record", "write");
    // gotoRecordListAction asks for the record by this name, so it is set before the polling
    // starts.
    setRecordFileName(record->getFileName());
}

void PlayScene::gotoRecordList() {
    // Repeats every 0.1 s under a name; the action ends the repetition with the same name, so the
    // two strings must stay equal.
    schedule([this](float dt) { gotoRecordListAction(dt); }, 0.1f, "gotoRecordListAction");
}

void PlayScene::gotoRecordListAction(float) {
    if (GameRecord::isInUse(m_recordFileName.c_str())) unschedule("gotoRecordListAction");
}

void PlayScene::loadRecord() {
    // The old grid has to be gone before initGame builds the one for the record, and
    // g_recordFileName must already name the file.
    stopPendingSteps();
    removeAllStars();
    Is_Record = true;
    initGame();
}

// ---- items ----

void PlayScene::checkGameItemEnable() {
    for (int i = 0; i < ITEM_RETRY; ++i) {
        engine::ui::Button* button = m_itemButtons[i];
        if (!button) continue;
        // The limit applies to uses in the whole game, not in the level. A used-up item is dimmed
        // and disabled; initGame and buyItem call this again after the counts change.
        const bool open = m_itemGame[i] < ITEM_LIMIT;
        button->setEnabled(open);
        button->setOpacity(open ? 255 : 120);
    }
}

void PlayScene::gameItemCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (engine::ui::Button* lucky = m_itemButtons[ITEM_LUCKY]) {
        lucky->stopAllActions();
        lucky->setScale(1.0f);
    }
    updateUseGameItemCount(1);
    for (int i = 0; i < ITEM_RETRY; ++i) {
        if (sender != m_itemButtons[i]) continue;
        // The same price formula and count as in buyItem, so the dialog shows what will be
        // charged. Nothing is paid here: the action handed to the dialog leads back to the
        // matching do method.
        const int price = GetItemPrice(*kItemRecords[i], m_itemLevel[i]);
        if (m_itemDialog)
            m_itemDialog->showGameItem(*kItemRecords[i], TetrisTextWithNumber(Ln_ItemPrice, price).c_str(),
                                       kItemActions[i]);
        return;
    }
}

void PlayScene::storeItem(Item item) {
    // Both counts are written together so that a resumed game finds the same limits and prices.
    setSetting(kGameKeys[item], m_itemGame[item]);
    setSetting(kLevelKeys[item], m_itemLevel[item]);
}

bool PlayScene::buyItem(Item item) {
    // Tests first the limit and then the gold, and takes the payment last; the counts rise only
    // once it has gone through. On false nothing was bought, and callers must stop there. The
    // price uses the count before this purchase, so the increase takes effect from the next one.
    if (!CheckGameItemUse(*kItemRecords[item], m_itemGame[item], ITEM_LIMIT)) return false;
    const int price = GetItemPrice(*kItemRecords[item], m_itemLevel[item]);
    ns_common::MyUserHelper* purse = ns_common::MyUserHelper::getInstance();
    if (purse->getTotalUserGold() < price || !purse->changeUserGold(-price)) {
        quenzil::common::showToast(Ln_NoGold);
        purse->showGoldGet();
        return false;
    }
    ++m_itemLevel[item];
    ++m_itemGame[item];
    storeItem(item);
    quenzil::common::onEvent("buy_gameitem", kItemRecords[item]->key.c_str());
    checkGameItemEnable();
    return true;
}

void PlayScene::doLucky() {
    if (getGameState() != GAMESTATE_PLAYING || !m_touchEnabled) return;
    // The conditions are tested before buyItem so that no gold is taken for a draw that cannot
    // happen. The item needs a full grid, so it works only before the first pop of a level.
    if (!m_board.isFull()) {
        quenzil::common::showToast(Ln_StartUse);
        return;
    }
    // Uses 0, 1 and 2 pass, which allows three draws in a level.
    if (m_itemLevel[ITEM_LUCKY] > 2) {
        quenzil::common::showToast(Ln_CantUseLucky);
        return;
    }
    if (!buyItem(ITEM_LUCKY)) return;
    // Shuts out taps and other items while the stars change colour. The step below returns to
    // PLAYING after 0.5 s, and saves first so the stored grid has the new colours.
    setGameState(GAMESTATE_SETUP);
    clearChosen();
    // Read before luckyDraw, which changes the colours and with them the counts. The message below
    // names this colour.
    const int m = m_board.mostCommonColour();
    for (const PopBoard::Recolour& change : m_board.luckyDraw())
        if (StarSprite* star = starAt(change.col, change.row)) star->runChangeColorAction(change.colour);
    const int language = getCurrentLanguageEx();
    const char* name = language == 1 ? g_starNamesZh[m] : language == 3 ? g_starNamesJa[m] : g_starNamesEn[m];
    quenzil::common::showToast(PUB_strreplace(Ln_UseLucky, "%s", name).c_str());
    const int generation = m_generation;
    runAction(pending(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, generation] {
        if (generation != m_generation) return;
        saveGame();
        setGameState(GAMESTATE_PLAYING);
    }))));
}

void PlayScene::showChoiceOverlay(bool forBreak) {
    if (!m_overlay) return;
    m_overlay->setVisible(true);
    // Drops a listener left from an earlier opening, so that one tap is not handled twice.
    if (m_overlayListener) getEventDispatcher()->removeEventListener(m_overlayListener);
    m_overlayListener = engine::EventListenerTouchOneByOne::create();
    // While the overlay is open the tap must not reach onTouchBegan of the scene, which would pop
    // the group under the finger; the state is still PLAYING and would allow it.
    m_overlayListener->setSwallowTouches(true);
    // Claims the touch, which is the condition for receiving its end, where the star is chosen.
    m_overlayListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    m_overlayListener->onTouchEnded = [this, forBreak](engine::Touch* touch, engine::Event*) {
        chooseStar(correctedPoint(touch), forBreak);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_overlayListener, m_overlay);
}

void PlayScene::closeChoiceOverlay() {
    if (m_colourPanel) m_colourPanel->setVisible(false);
    if (!m_overlay) return;
    m_overlay->setVisible(false);
    // Hiding the overlay is not enough to give the grid back: its listener swallows touches and
    // has to go as well.
    if (m_overlayListener) getEventDispatcher()->removeEventListener(m_overlayListener);
    m_overlayListener = nullptr;
}

void PlayScene::clearChosen() { m_chosen = nullptr; }

void PlayScene::chooseStar(const engine::Vec2& point, bool forBreak) {
    StarSprite* star = getStarByPoint(point);
    // A tap beside the stars keeps the overlay open, so the item that was paid for is not lost.
    if (!star) return;
    if (forBreak) {
        breakStar(star);
        clearChosen();
        closeChoiceOverlay();
        return;
    }
    // Only one star is marked at a time: the previous one returns to its own scale before the new
    // one grows to 1.2. Both sizes start from getMyScale, so repeated choices do not add up.
    if (m_chosen) m_chosen->runAction(engine::ScaleTo::create(0.1f, m_chosen->getMyScale()));
    m_chosen = star;
    star->runAction(engine::ScaleTo::create(0.1f, star->getMyScale() * 1.2f));
    for (int i = 0; i < 5; ++i) {
        if (!m_colourButtons[i]) continue;
        m_colourButtons[i]->setEnabled(true);
        m_colourButtons[i]->setOpacity(255);
    }
    // The star's own colour is disabled, since choosing it would spend the item without changing
    // anything. The loop above has reset the button that an earlier choice disabled.
    if (engine::ui::Button* own = m_colourButtons[star->getMyID()]) {
        own->setEnabled(false);
        own->setOpacity(100);
    }
    if (m_colourPanel) m_colourPanel->setVisible(true);
}

void PlayScene::doMagicColor() {
    if (getGameState() != GAMESTATE_PLAYING || !m_touchEnabled) return;
    // Paid when the overlay opens, before a star is chosen; colorChangeCallback then carries out
    // the change.
    if (!buyItem(ITEM_MAGICCOLOR)) return;
    showChoiceOverlay(false);
}

void PlayScene::colorChangeCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button || !m_chosen) return;
    const int colour = button->getTag();
    // Rejects a tag outside the colours in play, which can be fewer than the five buttons, before
    // it gets into the board.
    if (colour < 0 || colour >= TotalStarColor) return;
    m_chosen->runChangeColorAction(colour);
    // Sprite and board are changed separately and have to agree, because groups are searched in
    // the board.
    m_board.setBlock(m_chosen->getMyCol(), m_chosen->getMyRow(), colour);
    clearChosen();
    closeChoiceOverlay();
    saveGame();
    // The new colour may have split the last group, so the level can end here without a pop.
    checkDeadStar();
}

void PlayScene::doRefresh() {
    if (getGameState() != GAMESTATE_PLAYING || !m_touchEnabled) return;
    if (!buyItem(ITEM_REFRESH)) return;
    // The board returns the cells with their new colours and the sprites are recoloured in place;
    // no star moves, so the slots in m_stars stay valid.
    for (const PopBoard::Recolour& change : m_board.reform())
        if (StarSprite* star = starAt(change.col, change.row)) star->runChangeColorAction(change.colour);
    saveGame();
}

void PlayScene::doUndo() {
    if (getGameState() != GAMESTATE_PLAYING || !m_touchEnabled) return;
    if (m_board.getPreviousSnapshot().empty()) {
        quenzil::common::showToast(Ln_CantUseOnStart);
        return;
    }
    // The snapshot of the latest tap is what an undo brings back: nothing to undo while the grid
    // still shows it.
    if (m_board.getCurrentSnapshot() == m_board.snapshotText()) {
        quenzil::common::showToast(Ln_CantUseRepeat);
        return;
    }
    // Comes after both refusals above, so an undo that could do nothing costs no gold.
    if (!buyItem(ITEM_UNDO)) return;
    m_touchEnabled = false;
    const int generation = m_generation;
    // Runs as a tagged action, so a reset before it starts cancels it. Taps stay locked until it
    // has finished.
    m_effects->runAction(pending(engine::CallFunc::create([this, generation] {
        if (generation != m_generation) return;
        // Kept as a copy, since clearing and reloading the board may change its own snapshots;
        // they are put back after initMap.
        const std::string restored = m_board.getCurrentSnapshot();
        if (restored.empty()) {
            m_touchEnabled = true;
            return;
        }
        removeAllStars();
        initMap(restored);
        m_board.setSnapshots(m_board.getPreviousSnapshot(), restored);
        // Takes back the points of the whole last group, as markBeforePop kept the total from
        // before its first block. The label is refreshed directly because no digits fly here.
        m_board.setTotalScore(m_board.getScoreBeforePop());
        updateScoreShow();
        m_board.setHitPoints(m_board.getHitPointsBeforePop());
        saveGame();
        m_touchEnabled = true;
    })));
}

void PlayScene::doBreak() {
    if (getGameState() != GAMESTATE_PLAYING || !m_touchEnabled) return;
    // Paid when the overlay opens, as with the colour item; breakStar follows from the tap.
    if (!buyItem(ITEM_BREAK)) return;
    showChoiceOverlay(true);
}

void PlayScene::breakStar(StarSprite* star) {
    if (!star) return;
    // Taps wait for the fall and close, as after a tap on a group.
    m_touchEnabled = false;
    addScoreTips(1, 10, star->getMyColorValues(), 0);
    addScores(star->getPosition(), 10, star->getMyColorValues());
    // The star counts as first and last block of its group at once: as first it keeps the score
    // for an undo, and as last it starts the fall, which ends in checkDeadStar and unlocks the
    // grid. It gives a fixed 10 points, whatever its neighbours are.
    removeStar(star->getMyCol(), star->getMyRow(), 10, true, true);
    playRemoveEffect(true);
}
