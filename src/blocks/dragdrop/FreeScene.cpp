/*
 * Shows the drag-and-drop block game and turns touches, buttons and dialog answers into calls on a
 * FreeBoard, which holds the rules. After such a call the layer reads the model back: syncTray,
 * refreshCell and addScore_action bring tray, cells and score in line, and payGold moves the gold
 * the model won or spent into the purse. A drag runs from onTouchBegan to onTouchEnded, which asks
 * the model to place the shape and then starts the effects in afterPlacement. Dialogs report to
 * playGameCallBack with a code. The model's busy and game-over-pending flags, its prop mode and
 * m_waiting decide which input is taken meanwhile.
 */
#include "blocks/dragdrop/FreeScene.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "blocks/common/BlockStars.h"
#include "blocks/common/CFreeAlive.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/CFreePropDialog.h"
#include "blocks/common/CScaleBtn.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/common/GameState.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/common/TetrisTexts.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "services/CGameBaseInfo.h"
#include "shell/CBaseScene.h"
#include "shell/CStartScene.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/SceneRegistry.h"
#include "shell/ShareRewards.h"

REGISTER_SCENE_FACTORY("FreeScene", [] { return FreeScene::createScene(); });

namespace {

constexpr int kShowCoinsMax = 10000000;
constexpr float kGoldRefresh = 0.1f;
const char* const kMoveSound = "sound/s_move.wav";
const char* const kCleanSound = "sound/s_clean_11.mp3";
const char* const kOverSound = "sound/s_gameover.wav";
const char* const kSoundOn = "common/ico_audio_on.png";
const char* const kSoundOff = "common/ico_audio_off.png";
// Row and column of the origin for each guide step, matched to the board in guideRecord: its
// bottom row has gaps at columns 1 and 2, and the first target is {0, 1}. A change to one needs a
// change to the other.
constexpr int kGuideTargets[FreeScene::GUIDE_STEPS][2] = {{0, 1}, {0, 5}, {2, 5}};
constexpr int kZDialog = 100;
constexpr int kZMask = 500;
constexpr int kZGuideTop = 600;
constexpr int kZTray = 10;

std::string cellPicture(int value) { return "cell/" + std::to_string(value) + ".png"; }

// Caps the figure on the gold button at seven digits: 10000000 and more show as 9999999. The purse
// and the amount handed to the model stay uncapped.
int GetShowCoins(int gold) { return gold >= kShowCoinsMax ? kShowCoinsMax - 1 : gold; }

// A colour layer of the size at the position: a window of the spotlights' stencils.
engine::LayerColor* window(const engine::Vec2& position, const engine::Size& size) {
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(255, 255, 255, 5), size.width, size.height);
    layer->setPosition(position);
    return layer;
}

// Everything but the windows darkened.
engine::ClippingNode* spotlight(const std::vector<engine::LayerColor*>& windows) {
    engine::Node* stencil = engine::Node::create();
    for (engine::LayerColor* w : windows) stencil->addChild(w);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    // Inverted, the clip draws the dark layer everywhere except where the stencil's windows lie.
    clip->setInverted(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    clip->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 210), visible.width, visible.height));
    return clip;
}

}  // namespace

engine::Scene* FreeScene::createScene() {
    CBaseScene* scene = engine::createInstance<CBaseScene>();
    if (!scene) return nullptr;
    scene->setTag(0);
    FreeScene* layer = engine::createInstance<FreeScene>();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// The banner offset is an online parameter read through Java: read once here, not per tray placement.
FreeScene::FreeScene()
    : m_model(new FreeBoard("data.json")), m_bannerOffset(static_cast<float>(QuenzilAd::getAdBannerOffset("tetris_free"))) {}

FreeScene::~FreeScene() = default;

SAVE_DATA_VALUE FreeScene::guideRecord() {
    // The first line is the bottom row of the board. Values of 6 and 7 are above the five colours;
    // FreeSaveCellColor folds them to 2 and 3, so they are valid in a record.
    static const int8_t rows[10][10] = {
        {7, 0, 0, 7, 7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, 5, 5, 5, 5, 6, 0, 0, 5, 5},
        {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
        {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
        {0, 0, 0, 0, 0, 6, 5, 0, 0, 0},
    };
    SAVE_DATA_VALUE record;
    record.saved = 1;
    std::memcpy(record.cells, rows, sizeof record.cells);
    // The ids fill slots 1 to 3 in the order of the guide steps, since onTouchBegan lets step 0
    // drag slot 1, step 1 slot 2 and step 2 slot 3.
    record.shapeIds[0] = 2;
    record.shapeIds[1] = 10;
    record.shapeIds[2] = 4;
    return record;
}

bool FreeScene::init() {
    if (!engine::Layer::init()) return false;
    setTag(0);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // A touch accepted by onTouchBegan is kept from the listeners behind this layer.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // With no stored value the key reads as true, so the guide runs until m_step_show has stored
    // false after its last step.
    m_guide = engine::UserDefault::getInstance()->getBoolForKey(CurGameSet.keyGuide, true);
    m_sound = TetrisConfig::instance()->getSoundState();
    m_model->setGoldShown(ns_common::MyUserHelper::getInstance()->getTotalUserGold());
    // The guide's board is the current game; the model reads back what it last wrote, so the
    // loading below finds it even before the deferred writer has put it on disk.
    if (m_guide) m_model->saveLocalData(guideRecord());
    initUI();
    schedule([](float) {}, 1.0f, "free_tick");
    return true;
}

void FreeScene::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    engine::Sprite* bg = engine::Sprite::create("common/ico_scene_bg.jpg");
    bg->setAnchorPoint(engine::Vec2(0, 0));
    bg->setPosition(engine::Vec2(0, 0));
    // True for a screen of three to four, such as 960 by 1280, where both sides give 320. The
    // background is then stretched sideways, since it is otherwise drawn at its own width.
    if (w / 3 == visible.height / 4) bg->setScaleX(1.3333f);
    addChild(bg, -1);

    const bool spanish = getCurrentLanguageEx() == 4 || getCurrentLanguageEx() == 5;
    auto scoreRow = [&](const char* picture, float y) {
        engine::Sprite* caption = engine::Sprite::create(picture);
        caption->setPosition(engine::Vec2(w / 2 - 240, y));
        if (spanish) caption->setScaleX(0.7f);
        addChild(caption, 10);
        engine::LabelAtlas* label = engine::LabelAtlas::create("0", "common/number1.png", 17, 22, '0');
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setScale(1.5f);
        // The bounding box includes the caption's scale, so the number moves up to a narrowed
        // caption. The caption must therefore be scaled before this line.
        label->setPosition(engine::Vec2(caption->getBoundingBox().getMaxX() + 10, y));
        addChild(label, 10);
        return label;
    };
    m_bestLabel = scoreRow("TetrisGame/CTGhighscore.png", 1210);
    m_scoreLabel = scoreRow("TetrisGame/CTGcurscore.png", 1140);

    auto bindButton = [this](engine::ui::Button* button, int tag, const engine::Vec2& position,
                             void (FreeScene::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType)) {
        button->setTag(tag);
        button->setPosition(position);
        if (handler) {
            button->addTouchEventListener([this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                // Holds a reference for the length of the call, so the layer stays alive until the
                // handler has returned even if the handler leads to its removal from the scene.
                engine::RefPtr<FreeScene> keep(this);
                (this->*handler)(sender, type);
            });
        }
        addChild(button, 10);
    };
    m_goldButton = engine::ui::Button::create("common/ico_glod.png");
    m_goldButton->setTitleFontSize(30);
    // The gold button serves as a label: it takes no touches and gets no handler below.
    m_goldButton->setTouchEnabled(false);
    bindButton(m_goldButton, TAG_GOLD, engine::Vec2(w / 2 + 200, 1210), nullptr);
    m_soundButton = engine::ui::Button::create(m_sound ? kSoundOn : kSoundOff);
    bindButton(m_soundButton, TAG_SOUND, engine::Vec2(w / 2 + 150, 1070), &FreeScene::soundCallBack);
    m_pauseButton = engine::ui::Button::create("main/ico_stop.png");
    bindButton(m_pauseButton, TAG_PAUSE, engine::Vec2(w / 2 + 260, 1070), &FreeScene::stopCallBack);
    m_refreshButton = CScaleBtn::create("main/ico_reset_controller.png", "", "");
    bindButton(m_refreshButton, TAG_REFRESH, engine::Vec2(w / 2 - 270, 1070), &FreeScene::resetControllerCallBack);
    m_delButton = CScaleBtn::create("main/ico_del_cell.png", "", "");
    bindButton(m_delButton, TAG_DEL_CELL, engine::Vec2(w / 2 - 140, 1070), &FreeScene::delCellCallBack);
    m_addButton = CScaleBtn::create("main/ico_add_cell.png", "", "");
    bindButton(m_addButton, TAG_ADD_CELL, engine::Vec2(w / 2 - 10, 1070), &FreeScene::addCellCallBack);

    m_boardPicture = engine::Sprite::create("main/ico_game_bg.png");
    // With its anchor in the bottom left corner, the picture's position is the corner of the
    // board. The touch, snapping and window calculations all start from it.
    m_boardPicture->setAnchorPoint(engine::Vec2(0, 0));
    m_boardPicture->setPosition(engine::Vec2((w - m_boardPicture->getContentSize().width) / 2, 350));
    addChild(m_boardPicture, 9);
    engine::Sprite* frame = engine::Sprite::create("main/ico_cell_bg.png");
    frame->setAnchorPoint(engine::Vec2(0, 0));
    frame->setPosition(m_boardPicture->getPosition());
    addChild(frame, 8);

    addBlockStars(this, m_boardPicture->getBoundingBox());

    const int rows = m_model->getRows();
    const int columns = m_model->getColumns();
    // Row-major with row 0 at the bottom, the same order in which getCellSprite looks a cell up.
    m_cells.assign(static_cast<size_t>(rows) * columns, nullptr);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            engine::Sprite* cell = engine::Sprite::create(cellPicture(0));
            cell->setAnchorPoint(engine::Vec2(0, 0));
            cell->setPosition(engine::Vec2(CELL_MARGIN + CELL * c, CELL_MARGIN + CELL * r));
            m_boardPicture->addChild(cell, 1);
            m_cells[static_cast<size_t>(r) * columns + c] = cell;
        }
    }

    // The model loads its game here, so everything shown below has to come after it. The score
    // labels are set outright, with shown and target values equal, so a resumed score does not
    // count up from 0.
    const bool over = m_model->initData(false);
    m_shownScore = m_targetScore = m_model->getScore();
    m_shownBest = m_targetBest = m_model->getBestScore();
    m_scoreLabel->setString(std::to_string(m_shownScore));
    m_bestLabel->setString(std::to_string(m_shownBest));
    refreshAllCells();
    syncTray();
    refreshPropButtons();
    refreshGold();
    // A loaded game in which nothing fits goes to its end without the revive offer that
    // beginGameEnd makes. The delay leaves the loaded board in view for a moment.
    if (over) scheduleOnce(schedule_selector(FreeScene::gameover), LOADED_OVER_DELAY);
}

engine::Node* FreeScene::getTrayNode(int slot) const {
    if (slot < 1 || slot > FreeBoard::SLOTS) return nullptr;
    return m_trayNodes[slot - 1].get();
}

engine::Sprite* FreeScene::getCellSprite(int row, int column) const {
    // Callers rely on the null for cells off the board and skip them instead of checking the
    // bounds themselves.
    if (row < 0 || column < 0 || row >= m_model->getRows() || column >= m_model->getColumns()) return nullptr;
    return m_cells[static_cast<size_t>(row) * m_model->getColumns() + column];
}

engine::ui::Button* FreeScene::getButton(int tag) const {
    return dynamic_cast<engine::ui::Button*>(getChildByTag(tag));
}

// Finds the corner of the unscaled node; the scaled picture stands centred in that box, which is
// why half sizes and TRAY_SCALE both appear.
engine::Vec2 FreeScene::trayPosition(const Shapes* shape, int slot) const {
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const float w = static_cast<float>((shape->largestColumn + 1) * CELL);
    const float h = static_cast<float>((shape->largestRow + 1) * CELL);
    const float b = m_bannerOffset;
    // For slot 2 the terms with slot - 2 and 2 - slot vanish and the rest is W / 2 - w / 2, so the
    // middle shape is centred on the screen. The outer slots are shifted by the shape's width, and
    // the last term is 0 for a shape five columns wide.
    const float x = W / 2 - 340 + (slot - 1) * 340 - (slot - 1) * w * 0.5f + (slot - 2) * (w / 5) * TRAY_SCALE +
                    static_cast<float>(((2 - slot) * (4 - shape->largestColumn) * CELL) / 2);
    // Low shapes are raised by one scaled cell. A shape two cells high ends up at exactly b + 170,
    // because the raise and half its scaled height cancel out; one cell high, it stands half a
    // scaled cell above that.
    const float y = h > 2 * CELL ? b + 170 - h * 0.5f * TRAY_SCALE : b + 170 + CELL * TRAY_SCALE - h * 0.5f * TRAY_SCALE;
    return engine::Vec2(x, y);
}

// Builds the picture of a shape the model already holds and slides it in from the right edge. The
// slot must have no node at this point: syncTray removes the old one first.
void FreeScene::initControlShape(int slot) {
    Shapes* shape = m_model->getTrayShape(slot);
    if (!shape) return;
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const float w = static_cast<float>((shape->largestColumn + 1) * CELL);
    const float h = static_cast<float>((shape->largestRow + 1) * CELL);
    engine::LayerColor* node = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    node->setName("free_tray_" + std::to_string(slot));
    // Sprites from an earlier picture of the same shape are dropped, so the shape lists just the
    // cells created below.
    shape->clearCellSprites();
    for (const ShapeCell& cell : shape->cells) {
        engine::Sprite* sprite = engine::Sprite::create(cellPicture(shape->color));
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        sprite->setPosition(engine::Vec2(CELL * cell.column, CELL * cell.row));
        node->addChild(sprite);
        shape->addCellSprite(sprite);
    }
    shape->setTrayNode(node);
    node->setScale(TRAY_SCALE);
    const engine::Vec2 place = trayPosition(shape, slot);
    // The resting place is remembered apart from the node, which moves. Hit tests, the return of a
    // refused shape and the guide's windows all use it.
    m_slotPositions[slot - 1] = place;
    node->setPosition(engine::Vec2(W, place.y));
    addChild(node, kZTray);
    FreeBoard* model = m_model.get();
    // The busy flag falls when the slide of 0.25 seconds ends; as long as it is set, onTouchBegan
    // and the buttons refuse input.
    node->runAction(engine::Sequence::create(engine::MoveTo::create(0.25f, place),
                                             engine::CallFunc::create([model] { model->setBusy(false); }), nullptr));
    m_trayNodes[slot - 1] = node;
    m_trayShown[slot - 1] = shape;
}

// Brings the tray pictures in line with the model: shapes gone lose their node, new ones come in.
void FreeScene::syncTray() {
    const bool busy = m_model->isBusy();
    bool dealt = false;
    for (int slot = 1; slot <= FreeBoard::SLOTS; ++slot) {
        Shapes* shape = m_model->getTrayShape(slot);
        // Shapes are compared by object, not by id, so a redeal that draws the same id still gets
        // a new picture. m_trayShown holds a reference, which keeps the address of a shape gone
        // from the tray from being reused by a new one and taken for unchanged.
        if (m_trayShown[slot - 1].get() == shape) continue;
        if (m_trayNodes[slot - 1]) m_trayNodes[slot - 1]->removeFromParent();
        m_trayNodes[slot - 1] = engine::RefPtr<engine::Node>();
        m_trayShown[slot - 1] = engine::RefPtr<Shapes>();
        if (shape) {
            initControlShape(slot);
            dealt = true;
        }
    }
    // Without a new shape the busy flag is left as it was on entry. With one, the callback at the
    // end of its slide clears it.
    if (!dealt) m_model->setBusy(busy);
}

void FreeScene::refreshCell(int row, int column) {
    engine::Sprite* sprite = getCellSprite(row, column);
    if (sprite) sprite->setTexture(cellPicture(m_model->getCell(row, column)));
}

void FreeScene::refreshAllCells() {
    for (int r = 0; r < m_model->getRows(); ++r)
        for (int c = 0; c < m_model->getColumns(); ++c) refreshCell(r, c);
}

void FreeScene::refreshPropButtons() {
    const struct {
        engine::ui::Button* button;
        int count;
    } props[] = {{m_addButton, m_model->getAddCellCount()}, {m_delButton, m_model->getDelCellCount()}};
    for (const auto& p : props) {
        if (!p.button) continue;
        // With a limit of 3, counts of 0, 1 and 2 leave the button usable, and 3 turns it dark and
        // deaf to touches.
        const bool usable = p.count <= FreeBoard::PROP_LIMIT - 1;
        p.button->setBright(usable);
        p.button->setTouchEnabled(usable);
    }
}

// Runs on a timer from onEnter and is also called directly before and after purchases. It
// overwrites the gold shown in the model, so a change the model still holds has to be paid first,
// as payGold does.
void FreeScene::refreshGold(float) {
    const int gold = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
    m_model->setGoldShown(gold);
    if (m_goldButton) m_goldButton->setTitleText(std::to_string(GetShowCoins(gold)));
}

void FreeScene::payGold() {
    // Taking the change also empties it, so it reaches the purse once. With 250 in the purse and a
    // prop at 100 the change is -100, the purse falls to 150, and the refresh then shows 150.
    // Refreshing first would bring back the old 250.
    const int change = m_model->takeGoldChange();
    if (change != 0) ns_common::MyUserHelper::getInstance()->changeUserGold(change);
    refreshGold();
}

void FreeScene::play_sound(const char* file) {
    if (m_sound) engine::AudioEngine::getInstance()->playEffect(file, false);
}

// The common gate for the handlers of all the working buttons: closed while a prop waits for its
// cell, during the guide, before the end of a game and while a shape is dragged or slides in.
bool FreeScene::buttonsListen() const {
    return m_model->getPropMode() == FreeBoard::PROP_NONE && !m_guide && !m_model->isGameOverPending() &&
           !m_model->isBusy();
}

void FreeScene::openDialog(engine::Node* dialog) {
    if (dialog) addChild(dialog, kZDialog);
}

// ---- touches ----

int FreeScene::containsTouchLocation(const engine::Vec2& point) const {
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    for (int slot = 1; slot <= FreeBoard::SLOTS; ++slot) {
        // An empty slot has no node and cannot be caught.
        if (!m_trayNodes[slot - 1]) continue;
        const float left = W / 2 - 360 + (slot - 1) * 240;
        const float bottom = m_slotPositions[slot - 1].y;
        if (point.x >= left && point.x < left + 240 && point.y >= bottom && point.y < bottom + 5 * CELL) return slot;
    }
    return 0;
}

bool FreeScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    // While a prop waits, a tap picks a cell and nothing can be dragged. Each path in this block
    // returns false, so no move or end event follows the tap.
    if (m_model->getPropMode() != FreeBoard::PROP_NONE) {
        if (m_propRunning) return false;
        const engine::Vec2 corner = m_boardPicture->getPosition() + engine::Vec2(CELL_MARGIN, CELL_MARGIN);
        const float dx = p.x - corner.x;
        const float dy = p.y - corner.y;
        // Checked before the casts, which cut towards 0: a tap slightly left of or below the
        // cells, at -0.5 of a cell, would otherwise count as column or row 0.
        if (dx < 0 || dy < 0) return false;
        const int column = static_cast<int>(dx / CELL);
        const int row = static_cast<int>(dy / CELL);
        if (column >= m_model->getColumns() || row >= m_model->getRows()) return false;
        const int value = m_model->getCell(row, column);
        const bool fill = m_model->getPropMode() == FreeBoard::PROP_FILL;
        // The fill prop takes an empty cell and the other one a filled cell. A tap on a wrong cell
        // is ignored and the prop goes on waiting, unpaid.
        if (fill ? value != 0 : value <= 0) return false;
        // The cell is just noted here. update plays the animation, and the board changes when
        // propAnimationDone passes the cell to the model.
        m_propColumn = column;
        m_propRow = row;
        m_propModeShown = m_model->getPropMode();
        m_propRunning = 1;
        m_propFrame = 0;
        play_sound(kMoveSound);
        scheduleUpdate();
        return false;
    }
    if (m_waiting || m_model->isGameOver() || m_model->isBusy()) return false;
    const int slot = containsTouchLocation(p);
    if (slot == 0) return false;
    // The guide lets the player take just the shape of the current step.
    if (m_guide && slot != m_step + 1) return false;
    engine::Node* node = m_trayNodes[slot - 1].get();
    if (m_guide && m_hand) {
        engine::Sprite* hand = m_hand;
        hand->stopAllActions();
        hand->runAction(engine::Sequence::create(engine::FadeOut::create(0.4f), engine::Hide::create(), nullptr));
    }
    // Set before the drag begins, so that no button handler acts and no second drag starts while
    // the shape is in the hand.
    m_model->setBusy(true);
    m_dragSlot = slot;
    const engine::Vec2 place = m_slotPositions[slot - 1];
    // The horizontal distance from the finger to the shape's corner is kept through the drag, so
    // the shape does not jump sideways under the finger.
    m_fingerOffset = p.x - place.x;
    const float height = node->getContentSize().height;
    // Raises the shape so the finger does not hide it: by 70 for shapes up to two cells high, by
    // half the tray height, cut to a whole number, for taller ones.
    m_lift = height <= 2 * CELL ? 70.f : static_cast<float>(static_cast<int>(height * TRAY_SCALE * 0.5f));
    // A shape put back by cancelledMove may still be gliding home, and that action would fight the
    // drag for its position.
    node->stopAllActions();
    node->setPosition(engine::Vec2(place.x, place.y + m_lift));
    node->setScale(DRAG_SCALE);
    // Lifts the dragged shape above the guide's dark mask; cancelledMove takes it back down.
    if (m_guide) node->setLocalZOrder(kZGuideTop);
    m_dragActive = true;
    return true;
}

void FreeScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_model->getPropMode() != FreeBoard::PROP_NONE || m_waiting || m_dragSlot == 0) return;
    engine::Node* node = m_trayNodes[m_dragSlot - 1].get();
    if (!node) return;
    const engine::Vec2 p = touch->getLocation();
    float x = static_cast<float>(static_cast<int>(p.x - m_fingerOffset));
    // Vertically the shape follows the finger itself plus the lift, with no offset from where it
    // was caught.
    float y = static_cast<float>(static_cast<int>(m_lift + p.y));
    const engine::Rect board = m_boardPicture->getBoundingBox();
    const engine::Size size = node->getContentSize();
    // The clamps keep the shape's full-size box between the left and right edges of the board and,
    // vertically, between the bottom of the screen and the top of the board. It can thus be
    // brought back down to the tray.
    x = std::max(board.getMinX(), std::min(x, board.getMaxX() - size.width));
    y = std::max(0.f, std::min(y, board.getMaxY() - size.height));
    node->setPosition(engine::Vec2(x, y));
}

void FreeScene::onTouchEnded(engine::Touch*, engine::Event*) {
    if (m_model->getPropMode() != FreeBoard::PROP_NONE || m_waiting || !m_dragActive) return;
    // Cleared first, so a later cancel event for this drag finds nothing to do.
    m_dragActive = false;
    const int slot = m_dragSlot;
    engine::Node* node = slot ? m_trayNodes[slot - 1].get() : nullptr;
    Shapes* shape = m_model->getTrayShape(slot);
    if (!node || !shape) {
        cancelledMove();
        return;
    }
    int row = -1;
    int column = -1;
    containsTouchLocation_end_inGmae(node->getPosition(), shape, &row, &column);
    // The model may let go of the shape once it is placed, while afterPlacement still needs its
    // cells and colour. This reference keeps it alive until then.
    engine::RefPtr<Shapes> placed(shape);
    const FreeBoard::MoveResult result = m_model->isEffectiveMove(slot, row, column);
    if (!result.placed) {
        // A refusal covers both a drop with no board cell near, with row and column at -1, and a
        // place the model does not accept. m_dragSlot is still set here because cancelledMove
        // needs it.
        cancelledMove();
        return;
    }
    m_dragSlot = 0;
    afterPlacement(result, row, column, *placed);
}

void FreeScene::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (!m_dragActive) return;
    m_dragActive = false;
    cancelledMove();
}

// Sends the dragged shape back to its slot at tray size. It serves refused drops and cancelled
// touches alike, and works without a node too, so that the busy flag is released in any case.
void FreeScene::cancelledMove() {
    const int slot = m_dragSlot;
    m_dragSlot = 0;
    engine::Node* node = slot ? m_trayNodes[slot - 1].get() : nullptr;
    if (node) {
        node->stopAllActions();
        node->runAction(engine::Spawn::create(engine::MoveTo::create(0.1f, m_slotPositions[slot - 1]),
                                              engine::ScaleTo::create(0.1f, TRAY_SCALE), nullptr));
        if (m_guide) node->setLocalZOrder(kZTray);
    }
    // The step shows again, its hand back on its way.
    if (m_guide) m_step_show();
    // Released at once, not after the 0.1 seconds of the way back: the shape may be caught again
    // while it is still moving.
    m_model->setBusy(false);
}

// Finds the board cell under the shape's first cell and turns it into the cell of the shape's
// origin. Row and column stay -1 when no board cell is near enough or the shape would stick out at
// the top or right.
void FreeScene::containsTouchLocation_end_inGmae(const engine::Vec2& nodePosition, const Shapes* shape, int* row,
                                                 int* column) const {
    *row = -1;
    *column = -1;
    if (!shape || shape->cells.empty()) return;
    const int r0 = static_cast<int>(shape->cells[0].row);
    const int c0 = static_cast<int>(shape->cells[0].column);
    // The same 31 is added to both points, so the comparison below amounts to corner against
    // corner.
    const engine::Vec2 ref = nodePosition + engine::Vec2(CELL * c0 + 31.f, CELL * r0 + 31.f);
    const engine::Vec2 board = m_boardPicture->getPosition();
    for (int r = 0; r < m_model->getRows(); ++r) {
        for (int c = 0; c < m_model->getColumns(); ++c) {
            const engine::Vec2 centre = board + engine::Vec2(CELL_MARGIN + CELL * c + 31.f, CELL_MARGIN + CELL * r + 31.f);
            // Both distances must be within SNAP. The search runs from the bottom left, so the
            // first cell in range wins even if a later one is nearer.
            if (std::abs(ref.x - centre.x) > SNAP || std::abs(ref.y - centre.y) > SNAP) continue;
            // The first cell need not be the shape's origin, so its offset is taken off again:
            // with an offset of row 0, column 1 and a hit at row 3, column 4, the origin is row 3,
            // column 3. A negative result is raised to 0.
            if (r + (shape->largestRow - r0) < m_model->getRows() &&
                c + (shape->largestColumn - c0) < m_model->getColumns()) {
                *row = std::max(0, r - r0);
                *column = std::max(0, c - c0);
            }
            // The first cell in range settles the matter. If the shape sticks out there, no
            // neighbour is tried and the drop counts as a miss.
            return;
        }
    }
}

// ---- after a placement ----

void FreeScene::afterPlacement(const FreeBoard::MoveResult& result, int dropRow, int dropColumn,
                               const Shapes& placed) {
    // The model has already moved on: the placed shape has left the tray and a new deal may be in
    // it. This removes the one picture and brings in the others.
    syncTray();
    for (const ShapeCell& cell : placed.cells) {
        const int r = dropRow + static_cast<int>(cell.row);
        const int c = dropColumn + static_cast<int>(cell.column);
        engine::Sprite* sprite = getCellSprite(r, c);
        if (!sprite) continue;
        // The picture comes from the shape's colour and not from the model, where a cell of a full
        // line is already empty again. The player so sees the shape land before clean_ranks sweeps
        // it away.
        sprite->setTexture(cellPicture(placed.color));
        sprite->setScale(0.95f);
        sprite->runAction(engine::ScaleTo::create(0.2f, 1.0f));
        engine::Sprite* sparkle = engine::Sprite::create("cell/a.png");
        sparkle->setPosition(sprite->getPosition() + engine::Vec2(31, 31));
        m_boardPicture->addChild(sparkle, 2);
        std::vector<engine::FiniteTimeAction*> frames;
        // Nine more pictures, b to j, follow the first one. With the last pause that makes ten
        // steps of 1/44 second, about 0.23 seconds, after which the sparkle removes itself.
        for (char letter = 'b'; letter <= 'j'; ++letter) {
            const std::string picture = std::string("cell/") + letter + ".png";
            frames.push_back(engine::DelayTime::create(1.f / 44));
            frames.push_back(engine::CallFunc::create([sparkle, picture] { sparkle->setTexture(picture); }));
        }
        frames.push_back(engine::DelayTime::create(1.f / 44));
        frames.push_back(engine::RemoveSelf::create());
        sparkle->runAction(engine::Sequence::create(frames));
    }
    play_sound(kMoveSound);
    if (result.lines > 0) {
        play_sound(kCleanSound);
        clean_ranks(m_model->getClearedRows(), m_model->getClearedColumns());
    }
    // The points rise from the shape's first cell. A placement during the guide reports no gain
    // and shows no number.
    if (result.gained > 0 && !placed.cells.empty())
        showGain(result.gained, dropRow + static_cast<int>(placed.cells[0].row),
                 dropColumn + static_cast<int>(placed.cells[0].column));
    // Praise starts at two lines in one placement and is shown just for language codes below 2.
    if (result.lines >= 2 && getCurrentLanguageEx() < 2) showPraise(result.lines);
    addScore_action();

    // The end of the game takes precedence over the next guide step, which is not scheduled in
    // that case.
    if (result.gameOver) {
        beginGameEnd();
        return;
    }
    if (m_guide) {
        // Touches are refused until m_step_show resets this. The step is counted up before the
        // delay, so the delayed call shows the next one.
        m_waiting = 1;
        removeGuideNodes();
        ++m_step;
        scheduleOnce([this](float) { m_step_show(); }, GUIDE_NEXT_DELAY, "free_guide_next");
    }
}

// Plays the clearing of lines the model has already emptied. Each line gets a sweeping picture and
// its cells shrink in turn behind it; the board itself is not changed here.
void FreeScene::clean_ranks(const std::vector<int>& rows, const std::vector<int>& columns) {
    struct Line {
        bool row;
        int index;
    };
    std::vector<Line> lines;
    for (int r : rows) lines.push_back({true, r});
    for (int c : columns) lines.push_back({false, c});
    const engine::Size boardSize = m_boardPicture->getContentSize();
    FreeScene* self = this;
    for (const Line& line : lines) {
        const int length = line.row ? m_model->getColumns() : m_model->getRows();
        // Divides the sweep's time among the cells. In a line of ten, cell 0 starts at once, cell
        // 9 starts after nine tenths of CLEAN_SECONDS, and the last one is gone as the sweep ends.
        const float each = CLEAN_SECONDS / static_cast<float>(length);
        engine::Sprite* sweep = engine::Sprite::create(line.row ? "main/ico_clean_row.png" : "main/ico_clean_col.png");
        sweep->setAnchorPoint(engine::Vec2(0, 0));
        sweep->setPosition(line.row ? engine::Vec2(2, 2 + CELL * line.index - 7.f)
                                    : engine::Vec2(2 + CELL * line.index - 7.f, 2));
        m_boardPicture->addChild(sweep, 100);
        sweep->runAction(engine::Sequence::create(
            engine::MoveBy::create(CLEAN_SECONDS, line.row ? engine::Vec2(boardSize.width, 0)
                                                           : engine::Vec2(0, boardSize.height)),
            engine::RemoveSelf::create(), nullptr));
        for (int i = 0; i < length; ++i) {
            const int r = line.row ? line.index : i;
            const int c = line.row ? i : line.index;
            engine::Sprite* cell = getCellSprite(r, c);
            if (!cell) continue;
            const engine::Vec2 corner(CELL_MARGIN + CELL * c, CELL_MARGIN + CELL * r);
            // A cell where a cleared row and column cross gets both sequences. Each of them ends
            // with the same corner, anchor and scale, so the cell is whole again afterwards.
            cell->runAction(engine::Sequence::create(
                engine::DelayTime::create(each * i), engine::CallFunc::create([cell, corner] {
                    // Moving the anchor to the middle makes the cell shrink towards its own
                    // centre. The position shifts by half a cell at the same time, so the picture
                    // does not jump.
                    cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                    cell->setPosition(corner + engine::Vec2(CELL / 2.f, CELL / 2.f));
                }),
                engine::ScaleTo::create(each, 0), engine::CallFunc::create([self, cell, corner, r, c] {
                    // The corner anchor has to come back, because the grid position of the cell is
                    // measured from it.
                    cell->setAnchorPoint(engine::Vec2(0, 0));
                    cell->setPosition(corner);
                    cell->setScale(1);
                    // The model's value: a shape may have been placed there meanwhile.
                    self->refreshCell(r, c);
                }),
                nullptr));
        }
    }
}

// Counts the labels up to the model's values in steps of one. The larger of the two differences
// sets the number of steps and SCORE_SECONDS is divided among them, so a big gain counts faster,
// not longer. From 100 to 130 with an unchanged best score makes 30 steps.
void FreeScene::addScore_action() {
    m_targetScore = m_model->getScore();
    m_targetBest = m_model->getBestScore();
    // A count still running is dropped and the new one goes on from the number now on the label.
    unschedule("free_score_count");
    const int steps = std::max(m_targetScore - m_shownScore, m_targetBest - m_shownBest);
    // Nothing to count up, or the model's values are below those shown: the labels are set
    // directly.
    if (steps <= 0) {
        m_shownScore = m_targetScore;
        m_shownBest = m_targetBest;
        m_scoreLabel->setString(std::to_string(m_shownScore));
        m_bestLabel->setString(std::to_string(m_shownBest));
        return;
    }
    schedule(
        [this](float) {
            // Each number stops at its own target, so one may stand still while the other goes on.
            // The timer ends when both have arrived.
            if (m_shownScore < m_targetScore) ++m_shownScore;
            if (m_shownBest < m_targetBest) ++m_shownBest;
            m_scoreLabel->setString(std::to_string(m_shownScore));
            m_bestLabel->setString(std::to_string(m_shownBest));
            if (m_shownScore >= m_targetScore && m_shownBest >= m_targetBest) unschedule("free_score_count");
        },
        SCORE_SECONDS / static_cast<float>(steps), "free_score_count");
}

// The number grows, rises and fades above the given cell, in the board picture's coordinates, and
// removes itself after 0.6 seconds.
void FreeScene::showGain(int gain, int row, int column) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(gain), "common/number2.png", 24, 34, '0');
    label->setPosition(engine::Vec2(static_cast<float>((column + 1) * CELL), static_cast<float>((row + 1) * CELL)));
    m_boardPicture->addChild(label, 2);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 2.0f), engine::MoveBy::create(0.3f, engine::Vec2(30, 80)),
                              nullptr),
        engine::MoveBy::create(0.2f, engine::Vec2(0, 20)),
        engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.8f), engine::MoveBy::create(0.1f, engine::Vec2(15, 40)),
                              engine::FadeOut::create(0.1f), nullptr),
        engine::RemoveSelf::create(), nullptr));
}

void FreeScene::showPraise(int lines) {
    // Two, three and four lines have pictures of their own; five or more share the last one.
    const char* picture = lines == 2   ? "str/ico_good_str.png"
                          : lines == 3 ? "str/ico_praise_str.png"
                          : lines == 4 ? "str/ico_cool_strl.png"
                                       : "str/ico_smart_str.png";
    const engine::Vec2 middle(2 + CELL * 5, 2 + CELL * 5);
    engine::Sprite* praise = engine::Sprite::create(picture);
    praise->setPosition(middle);
    m_boardPicture->addChild(praise, 3);
    praise->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.4f), engine::MoveBy::create(0.5f, engine::Vec2(40, 80)),
                              nullptr),
        engine::DelayTime::create(0.2f),
        engine::Spawn::create(engine::MoveBy::create(0.3f, engine::Vec2(20, 40)), engine::ScaleTo::create(0.3f, 0.5f),
                              engine::FadeOut::create(0.1f), nullptr),
        engine::RemoveSelf::create(), nullptr));
    engine::Sprite* flower = engine::Sprite::create("cell/flower1.png");
    flower->setPosition(middle);
    m_boardPicture->addChild(flower, 3);
    std::vector<engine::FiniteTimeAction*> frames;
    // Fourteen pictures follow the first. With the closing pause that is fifteen steps of 0.0571
    // seconds, about 0.86 seconds in all.
    for (int n = 2; n <= 15; ++n) {
        const std::string name = "cell/flower" + std::to_string(n) + ".png";
        frames.push_back(engine::DelayTime::create(0.0571f));
        frames.push_back(engine::CallFunc::create([flower, name] { flower->setTexture(name); }));
    }
    frames.push_back(engine::DelayTime::create(0.0571f));
    frames.push_back(engine::RemoveSelf::create());
    flower->runAction(engine::Sequence::create(frames));
}

// ---- the end of a game ----

void FreeScene::beginGameEnd() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Keeps the buttons shut while the closing picture plays and the next call waits. The steps
    // that follow lift it once a dialog is up or the game goes on.
    m_model->setGameOverPending(true);
    engine::Sprite* end = engine::Sprite::create("gameover/ico_end.png");
    end->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(end, 99);
    end->runAction(engine::Sequence::create(engine::ScaleTo::create(0.8f, 1.2f), engine::ScaleTo::create(1.2f, 0.4f),
                                            engine::RemoveSelf::create(), nullptr));
    // With a limit of 3, games revived zero, one or two times get the offer; from the third revive
    // on, the game goes to its end directly.
    if (m_model->canOfferRevive())
        scheduleOnce(schedule_selector(FreeScene::aliveLayer), REVIVE_DELAY);
    else
        scheduleOnce(schedule_selector(FreeScene::gameover), REVIVE_DELAY);
}

void FreeScene::aliveLayer(float) {
    CFreeAlive* alive = CFreeAlive::create(getLocalZOrder() + 1, m_model->getReviveCount());
    // Without the dialog the player could not answer, so the game ends at once instead of hanging.
    if (!alive) {
        gameover(0);
        return;
    }
    alive->setCallbackFunc(this, freedialog_selector(FreeScene::playGameCallBack));
    openDialog(alive);
    m_model->setGameOverPending(false);
}

void FreeScene::gameover(float) {
    // The model may decline because a tray shape fits again. Play then goes on, and the buttons
    // must be opened here, since no dialog will do it.
    if (!m_model->gameover()) {
        m_model->setGameOverPending(false);
        return;
    }
    // Passes on any gold the model gathered while ending the game, before the result dialog shows
    // the reward.
    payGold();
    _best_value best;
    std::memset(&best, 0, sizeof best);
    best.mode = CurGameSet.rankId;
    best.level = 0;
    best.value = m_model->getBestScore();
    // Copies at most one character less than the field holds; the zeroing above leaves the closing
    // zero in place.
    std::strncpy(best.name, "rank", sizeof best.name - 1);
    best.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&best, 1);
    CGameBaseInfo::SendCmdForGetScoreRank(CurGameSet.rankId, 0, m_model->getScore(), '1', "rank");
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
    play_sound(kOverSound);
    refreshPropButtons();
    // The result dialog comes with the scheduler's next pass. Until then the pending flag stays as
    // it is.
    scheduleOnce(schedule_selector(FreeScene::cheackGameoverCallBack), 0);
}

void FreeScene::cheackGameoverCallBack(float) {
    Tetris_OverShow(1, this);
    CFreeOver* over = CFreeOver::create(getLocalZOrder() + 1);
    if (over) {
        over->setCallbackFunc(this, freedialog_selector(FreeScene::playGameCallBack));
        over->setScore(m_model->getScore());
        // One gold for each full hundred points: a score of 1250 shows 12.
        over->setGold(FreeBoard::rewardGlod(m_model->getScore()));
        openDialog(over);
    }
    m_model->setGameOverPending(false);
    // The record mark is added after the dialog has its score and is in the scene.
    if (over && m_model->isNewRecord()) over->showNewRecord();
}

void FreeScene::resetGame() {
    // Drops a prop that was waiting or playing: the mask goes, and with m_propRunning at 0 the
    // next update switches itself off without touching the new board.
    removeMask();
    m_propRunning = 0;
    m_model->replay();
    refreshPropButtons();
    refreshAllCells();
    syncTray();
    // Shown and target values are made equal, so a count left over from the old game finds itself
    // finished at its next tick.
    m_shownScore = m_targetScore = m_model->getScore();
    m_scoreLabel->setString(std::to_string(m_shownScore));
    m_shownBest = m_targetBest = m_model->getBestScore();
    m_bestLabel->setString(std::to_string(m_shownBest));
    refreshGold();
}

// The answers of the pause, prop, revive and result dialogs arrive here as a pointer to an int
// code. Null and unknown codes change nothing.
void FreeScene::playGameCallBack(engine::Node*, void* code) {
    if (!code) return;
    switch (*static_cast<int*>(code)) {
        case FREE_CODE_CONTINUE:
            break;
        case FREE_CODE_REPLAY:
            QuenzilAd::showBanner(1);
            resetGame();
            break;
        case FREE_CODE_REFRESH:
            // The paid branches read the purse first, because the model checks prices against the
            // gold shown, which may lag behind by up to one refresh interval.
            refreshGold();
            if (m_model->propRefresh() == FreeBoard::PROP_DONE) {
                payGold();
                syncTray();
                // A redeal that leaves nothing to place ends the game like a placement would.
                if (m_model->cheackGameover()) beginGameEnd();
            }
            break;
        case FREE_CODE_ADD_CELL:
            refreshGold();
            // Nothing is paid yet: the board now waits for a tap, and propAnimationDone settles
            // the price once the cell has been changed.
            if (m_model->propAddCell() == FreeBoard::PROP_WAIT_TAP) setMaskLayer(m_addButton);
            break;
        case FREE_CODE_DEL_CELL:
            refreshGold();
            if (m_model->propDelCell() == FreeBoard::PROP_WAIT_TAP) setMaskLayer(m_delButton);
            break;
        case FREE_CODE_ALIVE_GOLD:
            refreshGold();
            // Without enough gold the revive does nothing, and the game goes on to its end after
            // the toast. On success the price is paid and the tray shows what the model dealt.
            if (m_model->AliveAgain()) {
                payGold();
                syncTray();
            } else {
                quenzil::common::showToast(Ln_NoGold);
                gameover(0);
            }
            break;
        case FREE_CODE_GIVE_UP:
            gameover(0);
            break;
        case FREE_CODE_ALIVE_FREE:
            // No gold changes hands here, so just the tray needs bringing in line.
            m_model->AliveFree();
            syncTray();
            break;
        default:
            break;
    }
}

// ---- buttons ----

void FreeScene::stopCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // Buttons report press, move, release and cancel; acting on the release alone opens one dialog
    // per tap. The other handlers begin with the same test.
    if (type != engine::ui::Widget::TouchEventType::ENDED || !buttonsListen()) return;
    CFreePause* pause = CFreePause::create(getLocalZOrder() + 1);
    if (!pause) return;
    pause->setCallbackFunc(this, freedialog_selector(FreeScene::playGameCallBack));
    openDialog(pause);
}

void FreeScene::soundCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !buttonsListen()) return;
    m_sound = m_sound ? 0 : 1;
    m_soundButton->loadTextureNormal(m_sound ? kSoundOn : kSoundOff);
    // Switching off also silences the music; switching on starts none, it just lets later effects
    // through play_sound.
    if (!m_sound) engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
    TetrisConfig::instance()->setSoundState(m_sound);
    engine::log("-----soundCallBack-----");
}

void FreeScene::aboutCallBack(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void FreeScene::addGlodCallBack(engine::Ref*, engine::ui::Widget::TouchEventType) {}

// Just opens the offer with the gold the player has. The redeal itself happens when the dialog's
// answer reaches playGameCallBack, and the fill and empty buttons below work the same way.
void FreeScene::resetControllerCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !buttonsListen()) return;
    CFreePropRefresh* offer = CFreePropRefresh::create(getLocalZOrder() + 1);
    if (!offer) return;
    offer->setCallbackFunc(this, freedialog_selector(FreeScene::playGameCallBack));
    offer->setGold(m_model->getGoldShown());
    openDialog(offer);
}

void FreeScene::addCellCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !buttonsListen()) return;
    CFreeAddCell* offer = CFreeAddCell::create(getLocalZOrder() + 1, 0);
    if (!offer) return;
    offer->setCallbackFunc(this, freedialog_selector(FreeScene::playGameCallBack));
    offer->setGold(m_model->getGoldShown());
    openDialog(offer);
}

void FreeScene::delCellCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !buttonsListen()) return;
    CFreeDelCell* offer = CFreeDelCell::create(getLocalZOrder() + 1, 0);
    if (!offer) return;
    offer->setCallbackFunc(this, freedialog_selector(FreeScene::playGameCallBack));
    offer->setGold(m_model->getGoldShown());
    openDialog(offer);
}

// ---- prop modes ----

void FreeScene::setMaskLayer(engine::Node* button) {
    // An earlier mask goes first, or it would stay in the scene with nothing pointing to it.
    removeMask();
    std::vector<engine::LayerColor*> windows;
    const engine::Vec2 cells = m_boardPicture->getPosition() + engine::Vec2(CELL_MARGIN, CELL_MARGIN);
    // One window covers the whole grid, so every cell stays bright; the other shows which prop is
    // active.
    windows.push_back(window(cells, engine::Size(static_cast<float>(CELL * m_model->getColumns()),
                                                 static_cast<float>(CELL * m_model->getRows()))));
    if (button) {
        const engine::Rect box = button->getBoundingBox();
        windows.push_back(window(box.origin, box.size));
    }
    m_mask = spotlight(windows);
    m_mask->setName("free_prop_mask");
    addChild(m_mask, kZMask);
}

void FreeScene::removeMask() {
    if (m_mask) m_mask->removeFromParent();
    m_mask = nullptr;
}

// Plays the prop animation by counting frames, not seconds, and switches itself off when none is
// running.
void FreeScene::update(float) {
    if (!m_propRunning) {
        unscheduleUpdate();
        return;
    }
    engine::Sprite* cell = getCellSprite(m_propRow, m_propColumn);
    // Cell positions are relative to the board picture, while the animation hangs on this layer,
    // so the board's corner is added.
    const engine::Vec2 corner = m_boardPicture->getPosition() + (cell ? cell->getPosition() : engine::Vec2());
    auto showPicture = [this](const std::string& picture, const engine::Vec2& at) {
        // One picture stands at a time: the previous one goes as the next appears.
        if (m_propPicture) m_propPicture->removeFromParent();
        m_propPicture = engine::Sprite::create(picture);
        m_propPicture->setPosition(at);
        addChild(m_propPicture, kZMask);
    };
    const int frame = m_propFrame;
    if (m_propModeShown == FreeBoard::PROP_FILL) {
        // Frames 0, 4, 8 and 12 show add1 to add4, and frame 16 carries the prop out. The other
        // prop shows del1 to del3 at 0, 5 and 10, holds del4 from 15 and acts at 25.
        if (frame < 16 && frame % 4 == 0)
            showPicture("cell/add" + std::to_string(frame / 4 + 1) + ".png", corner + engine::Vec2(31, 31));
        if (frame == 16) propAnimationDone();
    } else {
        if (frame == 0 || frame == 5 || frame == 10)
            showPicture("cell/del" + std::to_string(frame / 5 + 1) + ".png", corner + engine::Vec2(56, 56));
        if (frame == 15) showPicture("cell/del4.png", corner + engine::Vec2(31, 31));
        if (frame == 25) propAnimationDone();
    }
    // After propAnimationDone has set the counter to 0 this leaves it at 1, which is why
    // onTouchBegan sets it to 0 again for the next prop.
    ++m_propFrame;
}

void FreeScene::propAnimationDone() {
    if (m_propPicture) m_propPicture->removeFromParent();
    m_propPicture = nullptr;
    removeMask();
    // The animation state is cleared before the model acts, so the layer is ready for input or a
    // game end whatever the result.
    m_propRunning = 0;
    m_propFrame = 0;
    unscheduleUpdate();
    const int lines = m_model->applyPropCell(m_propRow, m_propColumn);
    refreshCell(m_propRow, m_propColumn);
    payGold();
    refreshPropButtons();
    if (lines > 0) {
        play_sound(kCleanSound);
        clean_ranks(m_model->getClearedRows(), m_model->getClearedColumns());
    }
    addScore_action();
    // A fill can leave nothing to place: the game ends as after a placement.
    if (lines >= 0 && m_model->cheackGameover()) {
        // The check deals new shapes into an empty tray, so the pictures must follow before the
        // end is shown.
        syncTray();
        beginGameEnd();
    }
}

// ---- guided first game ----

void FreeScene::removeGuideNodes() {
    // The hand's movement repeats forever and has to be stopped. Both pointers become null, so
    // calling this twice does no harm.
    if (m_hand) {
        m_hand->stopAllActions();
        m_hand->removeFromParent();
    }
    m_hand = nullptr;
    if (m_guideMask) m_guideMask->removeFromParent();
    m_guideMask = nullptr;
}

// Shows the current step of the guide, or ends the guide when all steps are done. It also runs
// after a refused drop, to bring back the same step with a new hand.
void FreeScene::m_step_show() {
    removeGuideNodes();
    if (m_step >= GUIDE_STEPS) {
        m_guide = false;
        m_waiting = 0;
        m_model->setGuide(false);
        // Stored only after the last step, so a guide left halfway starts again with the next game
        // screen.
        engine::UserDefault::getInstance()->setBoolForKey(CurGameSet.keyGuide, false);
        return;
    }
    // The model then accepts this one cell as the drop for the step.
    m_model->setGuide(true, kGuideTargets[m_step][0], kGuideTargets[m_step][1]);
    const int slot = m_step + 1;
    engine::Node* node = m_trayNodes[slot - 1].get();
    // If the slot has no node, one cell's size stands in for it so the windows can still be built.
    const engine::Size nodeSize = node ? node->getContentSize() : engine::Size(CELL, CELL);
    const engine::Vec2 place = m_slotPositions[slot - 1];
    // The scaled node stands centred on its unscaled box.
    const engine::Size shown(nodeSize.width * TRAY_SCALE, nodeSize.height * TRAY_SCALE);
    const engine::Vec2 shownAt = place + engine::Vec2((nodeSize.width - shown.width) / 2, (nodeSize.height - shown.height) / 2);
    engine::LayerColor* take = window(shownAt, shown);
    const engine::Vec2 target = m_boardPicture->getPosition() +
                                engine::Vec2(CELL_MARGIN + CELL * kGuideTargets[m_step][1],
                                             CELL_MARGIN + CELL * kGuideTargets[m_step][0]);
    // The window on the board has the full size of the shape, not the tray scale, since the cells
    // are full size there.
    engine::LayerColor* put = window(target, nodeSize);
    m_guideMask = spotlight({take, put});
    m_guideMask->setName("free_guide_mask");
    addChild(m_guideMask, kZMask);

    m_hand = engine::Sprite::create("guide/ico_hand.png");
    m_hand->setName("free_guide_hand");
    const engine::Size hand = m_hand->getContentSize();
    // The sprite is placed by its centre. Half its width to the right and half its height down
    // puts its top left corner on the window's corner.
    const engine::Vec2 from = take->getPosition() + engine::Vec2(hand.width / 2, -hand.height / 2);
    const engine::Vec2 to = put->getPosition() + engine::Vec2(hand.width / 2, -hand.height / 2);
    m_hand->setPosition(from);
    addChild(m_hand, kZGuideTop);
    // One round lasts 2.6 seconds: wait, move, rest, fade out, fade in. The jump back to the start
    // falls between the fades, where the hand cannot be seen.
    m_hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::MoveTo::create(0.8f, to), engine::DelayTime::create(0.8f),
        engine::FadeOut::create(0.4f), engine::Place::create(from), engine::FadeIn::create(0.4f), nullptr)));
    // From here on the player may drag the shape of this step.
    m_waiting = 0;
}

// ---- lifecycle ----

void FreeScene::onEnter() {
    engine::Layer::onEnter();
    // The guide's windows need the tray nodes and slot positions, which initUI has built by now.
    if (m_guide) m_step_show();
    quenzil::common::checkComment(commentReward, 600);
    // Reading the purse ten times a second lets the button follow gold that changes outside this
    // layer.
    schedule(schedule_selector(FreeScene::refreshGold), kGoldRefresh);
    Stat_GameStartTime();
    // Picks up a prop animation that onExit interrupted; with none under way, the first update
    // switches itself off.
    scheduleUpdate();
}

void FreeScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    QuenzilAd::showBanner(1);
}

void FreeScene::onExit() {
    // Closes the play time opened in onEnter. The two must stay paired.
    Stat_GameStopTime(CurGameSet.titleEn);
    unscheduleUpdate();
    QuenzilAd::hideBanner();
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::Layer::onExit();
}

void FreeScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        return;
    // If the start scene cannot be made, the game stays on screen.
    if (CStartScene* scene = CStartScene::create()) engine::Director::getInstance()->replaceScene(scene);
}
