/*
 * Shows the click-plus-one game and plays its turns. A touch goes to AddOneBoard, which works out
 * the whole turn at once; this layer keeps a copy and replays it merge by merge through playMerge,
 * moveBlockCallBack, dropBlock and randomCreateBlock, the last callback of one stage starting the
 * next. During the replay the board is already at the end of the turn while m_tiles, which mirrors
 * its cells, is still catching up. endTurn closes the replay with finishTurn. Gold is decided by
 * the board and then taken from the purse by payGold.
 */
#include "addone/ClickMeAddOneScene.h"

#include <algorithm>

#include "addone/ClickMeAddOneBlock.h"
#include "addone/ClickMeAddOneGameScene.h"
#include "addone/N2048GameItem.h"
#include "addone/N2048GameSetMode.h"
#include "addone/N2048Texts.h"
#include "addone/N2048_GameItemUI.h"
#include "addone/N2048_OverScene.h"
#include "blocks/common/TetrisTexts.h"
#include "common/CVideoBtn.h"
#include "common/PUB_String.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "shell/CGuideUI.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"
#include "shell/SceneRegistry.h"

bool N2048_Is_OpenSound = true;
// Raised by videoCallback, a plain function with no layer at hand, and lowered by the next update,
// which carries out the continue.
bool g_bResurgenceMark = false;
int ClickMeAddOneScene::m_col = 5;
int ClickMeAddOneScene::m_row = 5;

namespace {

const char* const kLayout = "ClickMeAddOneLayer.json";
const char* const kSoundKey = "OpenSound";
const char* const kPanelName = "LayerChangeColor";
const char* const kSoundOn = "sound_on.png";
const char* const kSoundOff = "sound_off.png";
// The time unit of a turn. A slide, a fall and a refill each move for one unit, and the waits and
// effects are multiples of it, so changing it keeps the stages in step.
constexpr float kT = ClickMeAddOneScene::g_fMoveTime;
constexpr int kEffectZ = 1000;
constexpr int kRootZ = 1;
constexpr int kHitPointZ = 2;
constexpr int kGameZoneZ = 3;
// Above the game zone at 3, so the number panel is drawn over the dark overlay and not under it.
// Both are children of m_root.
constexpr int kPanelZ = 100;
// Must equal the scale ClickMeAddOneBlock::init sets. The tiles of showBoard end their action at
// this value, while refilled tiles keep the one from init, and the two stand side by side.
constexpr float kTileScale = 0.8f;
const engine::Vec2 kHitPointPosition(360, 880);
const engine::Vec2 kPraisePosition(360, 540);

using TouchType = engine::ui::Widget::TouchEventType;

// A widget that is missing or of another type is logged and returned as null, so the screen still
// opens with an incomplete layout. Callers have to test the result.
template <typename T>
T* seek(engine::Node* root, const char* name) {
    T* widget = root ? dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name)) : nullptr;
    if (!widget) engine::log("ClickMeAddOneScene: no widget \"%s\" in %s", name, kLayout);
    return widget;
}

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

engine::Scene* ClickMeAddOneScene::createScene() {
    // Set before the layer is created, because init takes the columns and rows from it and the
    // board derives its save file name from it.
    N2048_CurGameSet = GAME_SET_MODE_ADDONE;
    ClickMeAddOneGameScene* scene = ClickMeAddOneGameScene::create();
    ClickMeAddOneScene* layer = ClickMeAddOneScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

REGISTER_SCENE_FACTORY("ClickMeAddOneScene", [] { return ClickMeAddOneScene::createScene(); });

void ClickMeAddOneScene::videoCallback(int result) {
    // Any other result changes nothing, so the continue dialog stays open with its remaining
    // choices.
    if (result == 1) g_bResurgenceMark = true;
}

ClickMeAddOneScene::ClickMeAddOneScene() { N2048_initAppLangDict(); }

ClickMeAddOneScene::~ClickMeAddOneScene() { m_itemDialog = nullptr; }

bool ClickMeAddOneScene::init() {
    N2048_Is_OpenSound = settings()->getBoolForKey(kSoundKey, true);
    m_hpSprite = nullptr;
    m_videoButton = nullptr;
    if (!engine::Layer::init()) return false;
    m_col = N2048_CurGameSet.columns;
    m_row = N2048_CurGameSet.rows;
    m_board.reset(new AddOneBoard());
    scheduleUpdate();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // A touch the board claims can still reach the listeners behind this one.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    initUI();
    if (!m_root) return false;
    // onEnter starts a game only in this state, so entering the scene again later does not deal a
    // new board over the running one.
    m_board->setGameState(GAME_STATE_INIT);
    return true;
}

void ClickMeAddOneScene::initUI() {
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    if (!m_root) return;
    addChild(m_root, kRootZ);
    auto listen = [this](engine::ui::Button* button, void (ClickMeAddOneScene::*handler)(engine::Ref*, TouchType)) {
        if (button)
            button->addTouchEventListener([this, handler](engine::Ref* s, TouchType t) { (this->*handler)(s, t); });
    };
    m_helpButton = seek<engine::ui::Button>(m_root, "btn_help");
    m_soundButton = seek<engine::ui::Button>(m_root, "btn_sound");
    m_restartButton = seek<engine::ui::Button>(m_root, "btn_restart");
    m_homeButton = seek<engine::ui::Button>(m_root, "btn_gohome");
    if (m_helpButton) {
        m_helpButton->addTouchEventListener([this](engine::Ref*, TouchType t) {
            if (t == TouchType::ENDED) showGuide();
        });
    }
    listen(m_soundButton, &ClickMeAddOneScene::setSoundCallback);
    listen(m_restartButton, &ClickMeAddOneScene::pauseCallback);
    listen(m_homeButton, &ClickMeAddOneScene::goHomeCallback);
    if (engine::ui::Widget* best = seek<engine::ui::Widget>(m_root, "pl_bestscore"))
        m_bestNumber = seek<engine::ui::TextAtlas>(best, "txt_bestscore_num");
    if (engine::ui::Widget* score = seek<engine::ui::Widget>(m_root, "pl_score")) {
        m_scoreNumber = seek<engine::ui::TextAtlas>(score, "txt_score_num");
        m_scoreGain = seek<engine::ui::Text>(score, "txt_addsocre");
    }
    if (m_scoreGain) m_scoreGain->setVisible(false);
    m_restartDialog = seek<engine::ui::Widget>(m_root, "dl_restart");
    if (m_restartDialog) {
        listen(seek<engine::ui::Button>(m_restartDialog, "btn_ok"), &ClickMeAddOneScene::restartCallback);
        listen(seek<engine::ui::Button>(m_restartDialog, "btn_cancel"), &ClickMeAddOneScene::continueCallback);
        m_restartDialog->setVisible(false);
    }
    m_resurgenceDialog = seek<engine::ui::Widget>(m_root, "dl_resurgence");
    if (m_resurgenceDialog) {
        // Gold and cancel share one handler, which tells them apart by widget name. Renaming a
        // button in the layout would break it without an error.
        listen(seek<engine::ui::Button>(m_resurgenceDialog, "btn_gold"), &ClickMeAddOneScene::resurgenceCallback);
        listen(seek<engine::ui::Button>(m_resurgenceDialog, "btn_cancel"), &ClickMeAddOneScene::resurgenceCallback);
        m_goldText = seek<engine::ui::Text>(m_resurgenceDialog, "text_gold");
        m_resurgenceDialog->setVisible(false);
    }

    m_effect1 = engine::Sprite::create("click+1/moveEffect.png");
    m_effect2 = engine::Sprite::create("click+1/moveEffect.png");
    // The same picture turned by 36 degrees. It starts one kT after the first and grows twice as
    // fast, so both reach full size together at 2 kT.
    m_effect2->setRotation(36);
    m_praise = engine::Sprite::create();
    m_praise->setScale(2);
    m_plusLabel = engine::Label::createWithSystemFont("", "", 48);
    m_plusLabel->setColor(engine::Color3B(0, 0, 255));
    for (engine::Node* n : {static_cast<engine::Node*>(m_effect1), static_cast<engine::Node*>(m_effect2),
                            static_cast<engine::Node*>(m_praise), static_cast<engine::Node*>(m_plusLabel)}) {
        n->setVisible(false);
        m_root->addChild(n, kEffectZ);
    }

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = engine::Sprite::create("img_Bg.png");
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(engine::Vec2(0, 0));
    const engine::Size picture = background->getContentSize();
    // A picture that did not load has no size, and the test keeps the division from running on
    // zero. Width and height are stretched separately to fill the window.
    if (picture.width > 0 && picture.height > 0)
        background->setScale(window.width / picture.width, window.height / picture.height);
    addChild(background, 0);
    engine::Sprite* boardPicture = engine::Sprite::create("click+1/img_click.png");
    // The board spans 30 to 690 across and 151 to 811 upward, so its middle is at 360, 481. The
    // picture shares depth 0 with the background and is added after it, which puts it in front.
    boardPicture->setPosition(engine::Vec2(360, 480));
    addChild(boardPicture);

    initGameItem();
    initGameZone();
}

void ClickMeAddOneScene::initGameZone() {
    m_gameZone = engine::Layer::create();
    m_root->addChild(m_gameZone, kGameZoneZ);
    engine::LayerColor* stencil = engine::LayerColor::create();
    stencil->initWithColor(engine::Color4B(0, 0, 0, 0), 5 * AddOneBoard::CELL, 5 * AddOneBoard::CELL);
    stencil->setAnchorPoint(engine::Vec2(0, 0));
    stencil->setPosition(engine::Vec2(AddOneBoard::ORIGIN_X, AddOneBoard::ORIGIN_Y));
    m_overlay = engine::ClippingNode::create(stencil);
    // Inverted, the stencil keeps the dark layer out of its own area: the 660 by 660 board stays
    // bright and everything around it is dimmed while a tile is being picked.
    m_overlay->setInverted(true);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* dark = engine::LayerColor::create();
    dark->initWithColor(engine::Color4B(0, 0, 0, 150), window.width, window.height);
    dark->setPosition(engine::Vec2(0, 0));
    m_overlay->addChild(dark);
    m_overlay->setVisible(false);
    m_gameZone->addChild(m_overlay, 100);
}

engine::Node* ClickMeAddOneScene::getOverlay() const { return m_overlay; }

void ClickMeAddOneScene::onEnter() {
    engine::Layer::onEnter();
    if (m_board->getGameState() == GAME_STATE_INIT) {
        // No stored best score reads as -1, so a player who has never scored sees the guide first.
        // The state is still INIT here, so showGuide does not pause anything and initGame sets the
        // state afterwards.
        if (settings()->getIntegerForKey(N2048_CurGameSet.keyBestScore, -1) < 1) showGuide();
        initGame(false);
    }
    if (m_soundButton) m_soundButton->loadTextures(N2048_Is_OpenSound ? kSoundOn : kSoundOff, "", "");
    QuenzilAd::showBanner(1);
}

void ClickMeAddOneScene::onExit() {
    QuenzilAd::hideBanner();
    engine::Layer::onExit();
}

// ---- a game ----

void ClickMeAddOneScene::setupVideoButton() {
    if (!m_resurgenceDialog) return;
    engine::ui::Widget* placeholder = seek<engine::ui::Widget>(m_resurgenceDialog, "btn_video");
    if (!placeholder) return;
    // The layout's button only marks the place. It is hidden, and the working video button is made
    // at its position.
    placeholder->setVisible(false);
    // This runs for each new game, so the button of the game before is removed first; otherwise
    // they would pile up in the dialog.
    if (m_videoButton) m_videoButton->removeFromParent();
    m_videoButton = QuenzilAd::createVideoPalyBtn(m_resurgenceDialog, "clickAddOne_Resurgence/btn_video.png",
                                                  placeholder->getPosition(), 10, 1, videoCallback);
}

void ClickMeAddOneScene::initGame(bool newGame) {
    setupVideoButton();
    const bool resumed = m_board->initGame(newGame);
    showBoard(resumed);
}

void ClickMeAddOneScene::restartGame() {
    // A restart can interrupt a turn, since the question opens whenever the game is playing.
    // Clearing the flag makes updateScoreShow read the board again and not the abandoned turn, and
    // the old tiles go before the new board is dealt.
    m_turnRunning = false;
    if (m_restartDialog) m_restartDialog->setVisible(false);
    removeAllTiles();
    setupVideoButton();
    m_board->restart();
    showBoard(false);
}

void ClickMeAddOneScene::removeAllTiles() {
    // Taken by reference so that the slot itself becomes null. tileAt and the loops over m_tiles
    // rely on null meaning an empty cell.
    for (ClickMeAddOneBlock*& tile : m_tiles) {
        if (tile) tile->removeFromParent();
        tile = nullptr;
    }
}

void ClickMeAddOneScene::showBoard(bool resumed) {
    removeAllTiles();
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            const int n = m_board->getNumber(c, r);
            if (n <= 0) continue;
            ClickMeAddOneBlock* tile = ClickMeAddOneBlock::create(n);
            if (!tile) continue;
            tile->setPosition(cellCentre(c, r));
            m_root->addChild(tile);
            // A resumed tile already has its final scale from init, so this action leaves it
            // looking the same. A tile of a new game grows from nothing in 0.2 seconds.
            if (resumed) {
                tile->runAction(engine::ScaleTo::create(1.0f, kTileScale));
            } else {
                tile->setScale(0);
                tile->runAction(engine::ScaleTo::create(0.2f, kTileScale));
            }
            // The index is the board's own, 5 times the column plus the row: column 2, row 3 is
            // slot 13. All the animation stages use the same formula.
            m_tiles[5 * c + r] = tile;
        }
    }
    setHP(m_board->getHitPoints());
    showScore(m_board->getScore(), m_board->getBestScore());
    checkGameItemEnable();
}

void ClickMeAddOneScene::saveGame() { m_board->saveGame(); }

GAME_STATE ClickMeAddOneScene::getGameState() { return m_board->getGameState(); }

void ClickMeAddOneScene::setGameState(GAME_STATE state) { m_board->setGameState(state); }

int ClickMeAddOneScene::getBlockCount() { return m_board->getBlockCount(); }

engine::Vec2 ClickMeAddOneScene::cellCentre(int col, int row) const {
    // The half cell moves the point from the lower left corner to the middle. Cell (2, 2) gives 30
    // + 264 + 66 = 360 and 151 + 264 + 66 = 481.
    return engine::Vec2(AddOneBoard::ORIGIN_X + AddOneBoard::CELL * col + AddOneBoard::CELL / 2,
                        AddOneBoard::ORIGIN_Y + AddOneBoard::CELL * row + AddOneBoard::CELL / 2);
}

void ClickMeAddOneScene::setHP(int hitPoints) {
    // Clamped so that the name stays within grid_0.png to grid_5.png whatever value comes in.
    const std::string picture = PUB_strformat("click+1/grid_%d.png", std::max(0, std::min(hitPoints, 5)));
    // The sprite is made on the first call and only changes its picture after that.
    if (!m_hpSprite) {
        m_hpSprite = engine::Sprite::create(picture);
        m_hpSprite->setPosition(kHitPointPosition);
        m_root->addChild(m_hpSprite, kHitPointZ);
    } else {
        m_hpSprite->setTexture(picture);
    }
}

void ClickMeAddOneScene::showScore(int score, int best) {
    if (m_scoreNumber) m_scoreNumber->setString(PUB_strformat("%d", score));
    if (m_bestNumber) m_bestNumber->setString(PUB_strformat("%d", best));
}

void ClickMeAddOneScene::updateScoreShow() {
    // The board already holds the score of the whole chain. While a turn is being shown, the score
    // after the current merge is used, so in a chain of two the first merge does not give away the
    // points of the second.
    if (m_turnRunning && m_mergeIndex < m_turn.merges.size()) {
        const AddOneBoard::Merge& m = m_turn.merges[m_mergeIndex];
        showScore(m.scoreAfter, m.bestAfter);
        return;
    }
    showScore(m_board->getScore(), m_board->getBestScore());
}

void ClickMeAddOneScene::playEffect(const char* file) {
    if (!N2048_Is_OpenSound) return;
    // One effect sounds at a time. Tiles arriving in quick succession cut off the previous merge
    // sound and do not pile up.
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::AudioEngine::getInstance()->playEffect(file);
}

// ---- the turn ----

bool ClickMeAddOneScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    const AddOneBoard::Turn turn = m_board->onTouchBegan(at.x, at.y);
    // The board may claim a touch without changing a tile. Returning its claim keeps the touch
    // with this listener, and nothing on screen changes.
    if (!turn.taken) return turn.claimed;
    // The tapped tile shows its new number before any neighbour starts to move.
    if (ClickMeAddOneBlock* tile = tileAt(turn.col, turn.row)) tile->setNumber(turn.numberAfterTap);
    // Without a group there is nothing to animate, so the hit points and the outcome appear at
    // once. This is the one path that calls handleOver; a turn with merges is played out instead.
    if (turn.merges.empty()) {
        setHP(turn.hitPointsAfterTap);
        handleOver(turn.over);
    } else {
        playTurn(turn);
    }
    return turn.claimed;
}

void ClickMeAddOneScene::onTouchMoved(engine::Touch*, engine::Event*) {}
void ClickMeAddOneScene::onTouchEnded(engine::Touch*, engine::Event*) {}
void ClickMeAddOneScene::onTouchCancelled(engine::Touch*, engine::Event*) {}

void ClickMeAddOneScene::handleOver(AddOneBoard::OverOutcome over) {
    if (over == AddOneBoard::OVER_CONTINUE_OFFERED) resurgenceShow(true);
    if (over == AddOneBoard::OVER_GAME_OVER) BasecheckGameOver();
}

void ClickMeAddOneScene::playTurn(const AddOneBoard::Turn& turn) {
    // Copied, because the caller's turn is gone long before the animations end. It must hold at
    // least one merge, since playMerge reads the entry at index 0 without a test; both callers
    // check this.
    m_turn = turn;
    m_mergeIndex = 0;
    m_turnRunning = true;
    playMerge();
}

void ClickMeAddOneScene::playMerge() {
    const AddOneBoard::Merge& m = m_turn.merges[m_mergeIndex];
    m_moversTotal = 0;
    m_moversDone = 0;
    for (const AddOneBoard::Mover& mover : m.movers) {
        ClickMeAddOneBlock* tile = tileAt(mover.col, mover.row);
        // A mover without a tile is not counted. If it were, m_moversDone could never reach the
        // total and the turn would hang.
        if (!tile) continue;
        const int col = mover.col, row = mover.row;
        tile->runAction(
            engine::Sequence::create(engine::DelayTime::create(mover.delaySteps * kT),
                                     engine::MoveTo::create(kT, cellCentre(mover.toCol, mover.toRow)),
                                     engine::CallFunc::create([this, col, row] { moveBlockCallBack(col, row); })));
        ++m_moversTotal;
    }
    // With nothing to move no callback would come, so the stage is finished directly. The -1 says
    // that no tile arrived.
    if (m_moversTotal == 0) moveBlockCallBack(-1, -1);
}

void ClickMeAddOneScene::moveBlockCallBack(int col, int row) {
    engine::Vec2 noted;
    if (col >= 0) {
        ++m_moversDone;
        ClickMeAddOneBlock*& tile = m_tiles[5 * col + row];
        if (tile) {
            // Noted before the tile is removed, since the effect below depends on where the last
            // mover ended.
            noted = tile->getPosition();
            tile->removeFromParent();
            tile = nullptr;
        }
        playEffect("sounds/merge.mp3");
    }
    // Every arrival comes through here, but only the last one goes on. With 4 movers the first
    // three calls return here and the fourth shows the result.
    if (m_moversDone < m_moversTotal) return;

    const AddOneBoard::Merge& m = m_turn.merges[m_mergeIndex];
    setHP(m.hitPointsAfter);
    ClickMeAddOneBlock* target = tileAt(m.targetCol, m.targetRow);
    if (target) target->setNumber(m.numberAfter);
    const engine::Vec2 at = cellCentre(m.targetCol, m.targetRow);
    if (m.points > 0 && m_scoreGain) {
        m_scoreGain->setString(PUB_strformat("+%d", m.points));
        m_scoreGain->setPosition(engine::Vec2(170, 50));
        m_scoreGain->setVisible(true);
        m_scoreGain->stopAllActions();
        // A ScaleTo of zero seconds sets the scale at once: 1 brings the text back, and the
        // closing 0 makes it vanish without touching its visible flag. The score itself is updated
        // only after the text has risen.
        m_scoreGain->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0, 1), engine::MoveBy::create(0.2f, engine::Vec2(0, 20)),
            engine::ScaleTo::create(0, 0), engine::CallFunc::create([this] { updateScoreShow(); })));
    }
    m_plusLabel->setString(PUB_strformat("+%d", m.points));
    // Set anew for each merge, because MoveBy shifts the label from wherever it was left.
    m_plusLabel->setPosition(at);
    m_plusLabel->setVisible(true);
    m_plusLabel->stopAllActions();
    m_plusLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0, 1),
                                                    engine::MoveBy::create(3 * kT, engine::Vec2(0, 60)),
                                                    engine::ScaleTo::create(0, 0)));
    // The burst plays when the last mover ended exactly on the target's centre, or when there was
    // no mover. A tile that ended on another cell of the group does not trigger it.
    if (col < 0 || noted == at) {
        m_effect1->setPosition(at);
        m_effect1->setVisible(true);
        m_effect1->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0, 0), engine::ScaleTo::create(2 * kT, 1.1f), engine::ScaleTo::create(0, 0)));
        m_effect2->setPosition(at);
        m_effect2->setVisible(true);
        m_effect2->runAction(engine::Sequence::create(engine::ScaleTo::create(0, 0), engine::DelayTime::create(kT),
                                                      engine::ScaleTo::create(kT, 1.1f),
                                                      engine::ScaleTo::create(0, 0)));
    }
    // Called without waiting for the effects, so the next stage builds the wait into its own
    // actions.
    dropBlock();
}

void ClickMeAddOneScene::dropBlock() {
    const AddOneBoard::Merge& m = m_turn.merges[m_mergeIndex];
    m_dropsStarted = 0;
    m_dropsDone = 0;
    // Drops are listed bottom up within a column, so each lands in a cell already left.
    for (const AddOneBoard::Drop& d : m.drops) {
        ClickMeAddOneBlock*& from = m_tiles[5 * d.col + d.fromRow];
        ClickMeAddOneBlock* tile = from;
        // The slot is emptied before the tile is entered further down, so the old cell is free for
        // a later drop or refill.
        from = nullptr;
        if (!tile) continue;
        // The tile is entered in its new cell before it has moved. A drop from row 4 by 2 in
        // column 1 goes from slot 9 to slot 7.
        m_tiles[5 * d.col + d.fromRow - d.distance] = tile;
        // The wait of 2 kT is as long as the burst on the target, so tiles start to fall when it
        // ends.
        tile->runAction(engine::Sequence::create(engine::DelayTime::create(2 * kT),
                                                 engine::MoveTo::create(kT, cellCentre(d.col, d.fromRow - d.distance)),
                                                 engine::CallFunc::create([this] { dropBlockCallBack(); })));
        ++m_dropsStarted;
    }
    // A merge may leave nothing to fall, and then no callback would start the refill.
    if (m_dropsStarted == 0) randomCreateBlock();
}

void ClickMeAddOneScene::dropBlockCallBack() {
    // Equality lets exactly one callback through, the last, so the refill starts once.
    if (++m_dropsDone == m_dropsStarted) randomCreateBlock();
}

void ClickMeAddOneScene::randomCreateBlock() {
    const AddOneBoard::Merge& m = m_turn.merges[m_mergeIndex];
    m_refillsStarted = 0;
    m_refillsDone = 0;
    for (const AddOneBoard::Refill& refill : m.refills) {
        ClickMeAddOneBlock* tile = ClickMeAddOneBlock::create(refill.number);
        if (!tile) continue;
        // The start height is 151 + 726 = 877, the centre of a row just above the board's top edge
        // at 811. Tiles for the same column share this start and part on the way to their rows.
        tile->setPosition(engine::Vec2(cellCentre(refill.col, 0).x, AddOneBoard::ORIGIN_Y + 726));
        m_root->addChild(tile);
        m_tiles[5 * refill.col + refill.row] = tile;
        tile->runAction(engine::Sequence::create(engine::MoveTo::create(kT, cellCentre(refill.col, refill.row)),
                                                 engine::CallFunc::create([this] { randomCreateBlockCallBack(); })));
        ++m_refillsStarted;
    }
    if (m_refillsStarted == 0) randomCreateBlockCallBack();
}

void ClickMeAddOneScene::randomCreateBlockCallBack() {
    // The direct call made for an empty refill passes straight on. Otherwise only the last landing
    // does: with 3 refills, the first and second return here.
    if (m_refillsStarted > 0 && ++m_refillsDone < m_refillsStarted) return;
    // Each chain step goes through the same four stages. With two merges, index 0 leads to index
    // 1, and index 1 falls through to the end of the turn.
    if (m_mergeIndex + 1 < m_turn.merges.size()) {
        ++m_mergeIndex;
        playMerge();
        return;
    }
    endTurn();
}

void ClickMeAddOneScene::endTurn() {
    // Cleared first, so a score update still waiting in the gain text reads the board's final
    // values and not those of a merge.
    m_turnRunning = false;
    // The board accepts taps again only from here, when m_tiles matches its cells once more.
    const int merges = m_board->finishTurn();
    showScore(m_board->getScore(), m_board->getBestScore());
    const char* praise = AddOneBoard::praisePicture(merges);
    if (!praise) return;
    m_praise->setTexture(praise);
    m_praise->setPosition(kPraisePosition);
    m_praise->setVisible(true);
    m_praise->stopAllActions();
    // The previous praise ended faded out, so the instant FadeIn restores the opacity before the
    // picture grows from nothing.
    m_praise->runAction(engine::Sequence::create(engine::FadeIn::create(0), engine::ScaleTo::create(0, 0),
                                                 engine::ScaleTo::create(2 * kT, 2.0f),
                                                 engine::DelayTime::create(2 * kT), engine::FadeOut::create(2 * kT)));
}

// ---- buttons and dialogs ----

void ClickMeAddOneScene::showGuide() {
    QuenzilAd::hideBanner();
    // A guide that is still open is replaced, so there is at most one to close.
    if (m_guide) {
        m_guide->removeFromParent();
        m_guide = nullptr;
    }
    CGuideUI* guide = CGuideUI::create("guide_addone", [this] { guideCallBack(); }, "", "png");
    if (!guide) return;
    guide->setName(g_pGuideNameFly);
    addChild(guide, getLocalZOrder() + 1);
    m_guide = guide;
    // Only a running game is paused. The guide opened on the first entry finds INIT and leaves it
    // alone.
    if (m_board->getGameState() == GAME_STATE_PLAYING) m_board->setGameState(GAME_STATE_PAUSED);
}

void ClickMeAddOneScene::guideCallBack() {
    if (m_board->getGameState() == GAME_STATE_PAUSED) m_board->setGameState(GAME_STATE_PLAYING);
    QuenzilAd::showBanner(1);
    // The viewer calls this from its own touch handler: it goes on the next frame.
    if (engine::Node* guide = m_guide) {
        m_guide = nullptr;
        // The reference keeps the node alive until the action runs. If something else has removed
        // it by then it has no parent, and the action does nothing.
        engine::RefPtr<engine::Node> keep(guide);
        runAction(engine::CallFunc::create([keep] {
            if (keep->getParent()) keep->removeFromParent();
        }));
    }
}

void ClickMeAddOneScene::setSoundCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    N2048_Is_OpenSound = !N2048_Is_OpenSound;
    if (m_soundButton) m_soundButton->loadTextures(N2048_Is_OpenSound ? kSoundOn : kSoundOff, "", "");
    settings()->setBoolForKey(kSoundKey, N2048_Is_OpenSound);
}

void ClickMeAddOneScene::pauseCallback(engine::Ref*, TouchType type) {
    // The restart question opens only over a running game, so it cannot cover the guide or a
    // finished game.
    if (type != TouchType::ENDED || m_board->getGameState() != GAME_STATE_PLAYING) return;
    m_board->setGameState(GAME_STATE_PAUSED);
    if (m_restartDialog) m_restartDialog->setVisible(true);
}

void ClickMeAddOneScene::continueCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    m_board->setGameState(GAME_STATE_PLAYING);
    if (m_restartDialog) m_restartDialog->setVisible(false);
}

void ClickMeAddOneScene::restartCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) restartGame();
}

void ClickMeAddOneScene::layerRestartCallBack(engine::Ref*, int) { restartGame(); }

void ClickMeAddOneScene::resurgenceShow(bool show) {
    if (!m_resurgenceDialog) return;
    m_resurgenceDialog->setVisible(show);
    if (show && m_goldText)
        m_goldText->setString(PUB_strformat("%d", ns_common::MyUserHelper::getInstance()->getTotalUserGold()));
}

void ClickMeAddOneScene::resurgenceCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    if (widget->getName() == "btn_gold") {
        // Read from the purse just before paying, so the board judges the price by the current
        // amount and not by what the dialog showed when it opened.
        m_board->setGoldShown(ns_common::MyUserHelper::getInstance()->getTotalUserGold());
        const bool paid = m_board->continueWithGold();
        // Called before the result is tested, which is harmless on a refusal: the board has spent
        // nothing, so there is no change to pass on.
        payGold();
        if (!paid) {
            quenzil::common::showToast(N2048_Ln_NoGold);
            // The dialog stays open, so the player can still watch the video or cancel.
            return;
        }
        setHP(m_board->getHitPoints());
        resurgenceShow(false);
    } else if (widget->getName() == "btn_cancel") {
        resurgenceShow(false);
        // The board closes the game first; the end board follows after its delay.
        m_board->declineContinue();
        BasecheckGameOver();
    }
}

void ClickMeAddOneScene::update(float dt) {
    engine::Layer::update(dt);
    if (!g_bResurgenceMark) return;
    // Lowered before the continue is carried out, so one watched video gives one continue.
    g_bResurgenceMark = false;
    m_board->continueAfterVideo();
    setHP(m_board->getHitPoints());
    resurgenceShow(false);
}

void ClickMeAddOneScene::BasecheckGameOver() {
    // The end board waits a second so the final board can be seen, while the sound starts right
    // away.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { showOverLayer(); })));
    playEffect("sounds/gameover.mp3");
}

void ClickMeAddOneScene::showOverLayer() {
    engine::Node* scene = getParent();
    AddOne_OverShow(1, scene);
    N2048_OverScene* over = N2048_OverScene::create();
    if (!over || !scene) return;
    over->setCallbackFunc([this](engine::Ref* sender, int code) { layerRestartCallBack(sender, code); });
    // The end board becomes a sibling of this layer, in front of it at depth 1. That is why
    // onKeyReleased looks for it in the parent.
    scene->addChild(over, 1);
}

void ClickMeAddOneScene::goHome() {
    if (CStartScene* start = CStartScene::create()) engine::Director::getInstance()->replaceScene(start);
}

void ClickMeAddOneScene::goHomeCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) goHome();
}

void ClickMeAddOneScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // The end board goes home itself; one start menu is enough.
    if (N2048_OverScene* over =
            getParent() ? dynamic_cast<N2048_OverScene*>(getParent()->getChildByName(N2048_OverScene::kName))
                        : nullptr) {
        // A call without an event is handed on to the end board. One that brings an event stops
        // here, and in both cases this layer does not go home.
        if (!event) over->onKeyReleased(code, event);
        return;
    }
    goHome();
}

// ---- the number change ----

void ClickMeAddOneScene::initGameItem() {
    if (!m_itemDialog) m_itemDialog = N2048_GameItemUI::getInstance(this);
    m_changeNumberButton = seek<engine::ui::Button>(m_root, "btn_magiccolor");
    if (!m_changeNumberButton) return;
    m_changeNumberButton->addTouchEventListener([this](engine::Ref* s, TouchType t) { gameItemCallback(s, t); });
    m_changeNumberButton->setVisible(true);
}

void ClickMeAddOneScene::checkGameItemEnable() {
    if (!m_changeNumberButton) return;
    const bool usable = m_board->canUseChangeNumber();
    // A disabled button is also faded to 120 of 255, so the player can see that it takes no touch.
    m_changeNumberButton->setEnabled(usable);
    m_changeNumberButton->setOpacity(usable ? 255 : 120);
}

void ClickMeAddOneScene::gameItemCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !m_itemDialog) return;
    N2048_updateUseGameItemCount(1);
    const std::string price = TetrisTextWithNumber(N2048_Ln_ItemPrice, m_board->changeNumberPrice());
    // Showing the price costs nothing; the gold is checked and spent in doGameItemEvent, when the
    // dialog calls back.
    m_itemDialog->showGameItem(
        N2048_GAME_ITEM_MAGICCOLOR, price.c_str(), [this] { doGameItemEvent(); }, nullptr);
}

void ClickMeAddOneScene::payGold() {
    // takeGoldChange hands over each amount once, as a negative number: a paid continue gives -50,
    // and a second call gives 0 and leaves the purse alone.
    if (const int change = m_board->takeGoldChange()) ns_common::MyUserHelper::getInstance()->changeUserGold(change);
}

void ClickMeAddOneScene::doGameItemEvent() {
    m_board->setGoldShown(ns_common::MyUserHelper::getInstance()->getTotalUserGold());
    const AddOneBoard::ItemResult bought = m_board->buyChangeNumber();
    payGold();
    switch (bought) {
        case AddOneBoard::ITEM_REFUSED: return;
        case AddOneBoard::ITEM_NO_TILE: quenzil::common::showToast(N2048_Ln_CantUseGameItem); return;
        case AddOneBoard::ITEM_NO_GOLD: quenzil::common::showToast(N2048_Ln_NoGold); return;
        case AddOneBoard::ITEM_BOUGHT: break;
    }
    // The purchase may have used up the last use, so the button is refreshed before the player
    // picks a tile.
    checkGameItemEnable();
    m_overlay->setVisible(true);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // While a tile is being picked, this listener sits in front of the layer's own and keeps
    // touches from it, so choosing a tile does not also add one to it. The number panel lies
    // higher and gets its touches first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { chooseTile(touch->getLocation()); };
    // Tied to the overlay, so closeOverlay can remove it by that target without holding a pointer
    // to it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_overlay);
}

ClickMeAddOneBlock* ClickMeAddOneScene::getBlockByPoint_ADDONE(const engine::Vec2& point) {
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            ClickMeAddOneBlock* tile = m_tiles[5 * c + r];
            if (!tile) continue;
            const engine::Size size = tile->getContentSize();
            const engine::Vec2 at = tile->getPosition();
            // The area starts half a cell, 66, left of and below the tile's centre, and its extent
            // follows the picture's size.
            const engine::Rect rect(at.x - 66, at.y - 66, size.width * 0.533f, size.height * 0.533f);
            if (rect.containsPoint(point)) {
                // The cell is kept along with the tile, because changeNumber on the board needs
                // column and row. A miss leaves the earlier choice untouched.
                m_selectedCol = c;
                m_selectedRow = r;
                return tile;
            }
        }
    }
    return nullptr;
}

void ClickMeAddOneScene::chooseTile(const engine::Vec2& point) {
    ClickMeAddOneBlock* tile = getBlockByPoint_ADDONE(point);
    if (!tile) return;
    // A second pick moves the choice: the tile chosen before gets its full opacity back, so only
    // one is shown faint.
    if (m_selectedTile) m_selectedTile->unselected();
    tile->selected();
    m_selectedTile = tile;
    showChangeColor();
}

void ClickMeAddOneScene::showChangeColor() {
    engine::Node* panel = m_root->getChildByName(kPanelName);
    if (!panel) {
        engine::Layer* layer = engine::Layer::create();
        layer->setName(kPanelName);
        layer->setAnchorPoint(engine::Vec2(0, 0));
        // With 5 rows this is 660 + 66 + 151 - 50 = 827, just above the board's top edge at 811.
        layer->setPosition(engine::Vec2(0, AddOneBoard::CELL * m_row + 66 + AddOneBoard::ORIGIN_Y - 50));
        // A margin of 80 is left on both sides. In a window 720 wide the step is 112, and the
        // buttons are centred at 136, 248, 360, 472 and 584.
        const int step = static_cast<int>((engine::Director::getInstance()->getWinSize().width - 160) / 5);
        for (int n = 1; n <= 5; ++n) {
            engine::ui::Button* button = ClickMeAddOneBlock::createButton(n);
            if (!button) continue;
            // The tag carries the number; colorChangeCallback reads it back, and the loop below
            // finds the buttons by it.
            button->setTag(n);
            button->setScale(0.7f);
            button->setAnchorPoint(engine::Vec2(0.5f, 0));
            button->setPosition(engine::Vec2(step / 2 + 80 + (n - 1) * step, 0));
            button->addTouchEventListener([this](engine::Ref* s, TouchType t) { colorChangeCallback(s, t); });
            layer->addChild(button);
        }
        m_root->addChild(layer, kPanelZ);
        panel = layer;
    }
    // The panel is built once and reused, so the buttons are set again on each showing. The chosen
    // tile's own number is faded and disabled.
    for (int n = 1; n <= 5; ++n) {
        auto* button = dynamic_cast<engine::ui::Button*>(panel->getChildByTag(n));
        if (!button) continue;
        const bool same = m_selectedTile && m_selectedTile->getNumber() == n;
        button->setEnabled(!same);
        button->setOpacity(same ? 100 : 255);
    }
    panel->setVisible(true);
}

void ClickMeAddOneScene::closeOverlay() {
    // The panel is only hidden, and showChangeColor finds it again by name.
    if (engine::Node* panel = m_root->getChildByName(kPanelName)) panel->setVisible(false);
    m_overlay->setVisible(false);
    getEventDispatcher()->removeEventListenersForTarget(m_overlay);
}

void ClickMeAddOneScene::colorChangeCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || !m_selectedTile) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int n = button->getTag();
    if (n > 5 || n == m_selectedTile->getNumber()) return;
    m_selectedTile->unselected();
    m_selectedTile->setNumber(n);
    // Forgotten before the turn is played, because the merge may remove tiles and the pointer must
    // not outlive its tile. The cell is still held in m_selectedCol and m_selectedRow.
    m_selectedTile = nullptr;
    closeOverlay();
    const AddOneBoard::Turn turn = m_board->changeNumber(m_selectedCol, m_selectedRow, n);
    // A number that completes no group leaves nothing to animate; the tile already shows it.
    if (!turn.merges.empty()) playTurn(turn);
}
