/*
 * Joins the rules in m_well to what the player sees and presses. The buttons turn or drop the
 * falling row; while the well has steps pending, update runs at most one per frame, and only when
 * no square picture is moving. runStep turns each result into motion, sound and score, and sync
 * matches pictures to squares by id through m_squares. A cycle ends by showing the next row or in
 * GameOver, which stops the updates until NewGame schedules them again. m_paused holds back the
 * steps and the held rotation while the pause or help layer is up.
 */
#include "blocks/fallsquares/CFallSquareLayer.h"

#include <cstring>
#include <set>
#include <string>

#include "blocks/common/CFreeOver.h"
#include "blocks/common/CScaleBtn.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/common/GameState.h"
#include "blocks/common/SceneBackground.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/tetromino/CTetrisPause.h"
#include "common/QuenzilAd.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "services/CGameBaseInfo.h"
#include "shell/AudioHelper.h"
#include "shell/CGuideUI.h"
#include "shell/MyUserHelper.h"

namespace {

const char* const kBestKey = "FallSquareBestScore";
// Read with a default of true in onEnter, so the guide opens by itself until guideCallBack stores
// false.
const char* const kGuideKey = "colormodeguide";
const char* const kRight = "TetrisGame/CTGright.png";
const char* const kLeft = "TetrisGame/CTGbtleft.png";
const char* const kDown = "TetrisGame/CTGdown.png";
// Above the grid at 2 and the controls at 3, below the points label at 6.
constexpr int kZSquare = 4;

// Both drop buttons share one picture, so a number in front keeps their names apart: 0 gives
// "0_TetrisGame/CTGdown.png".
std::string downName(int n) { return std::to_string(n) + "_" + kDown; }

}  // namespace

CFallSquareLayer::CFallSquareLayer() = default;

CFallSquareLayer::~CFallSquareLayer() = default;

// Cells lie STEP = 76 apart, with the six columns centred across the screen. At a visible width of
// 720, column 0 is at 360 - 229 + 37 + 2 = 170 and column 5 at 550. Row 0 is at 142 + 37 = 179 and
// row -1 at 103; the screen height plays no part.
engine::Vec2 CFallSquareLayer::CalcPostionByRowAndCol(int row, int column) {
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const float x = W / 2 - (6 * STEP + 2) / 2.0f + CColorSquare::SIZE / 2.0f + 2 + column * STEP;
    const float y = 142 + CColorSquare::SIZE / 2.0f + row * STEP;
    return engine::Vec2(x, y);
}

bool CFallSquareLayer::init() {
    if (!engine::Layer::init()) return false;
    setName("CFallSquareLayer");
    // Must be read before InitUi, which reaches UpdateUiShow through SetPlayMode: with m_best
    // still 0, a score of 0 would count as a record and overwrite the saved value.
    m_best = engine::UserDefault::getInstance()->getIntegerForKey(kBestKey, 0);
    m_sound = TetrisConfig::instance()->getSoundState();
    if (!m_sound) AudioStopBgMusic();
    for (int c = 0; c < FallWell::GROUP; ++c) {
        m_row[c] = CColorSquare::create(m_well.current(c).colour, 0);
        // The cells use rows 0 to ROWS - 1, so row ROWS puts the falling row just above the well.
        m_row[c]->setPosition(CalcPostionByRowAndCol(FallWell::ROWS, c));
        addChild(m_row[c], kZSquare);
    }
    InitUi();
    AddEventListener();
    QuenzilAd::showBanner(1);
    UpdateUiShow();
    scheduleUpdate();
    return true;
}

void CFallSquareLayer::AddEventListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // onTouchBegan returns false in this class, so the layer claims no touch for itself; play goes
    // through the listeners of the buttons.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void CFallSquareLayer::InitUi() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    addStretchedSceneBackground(this, 1);

    engine::ui::Layout* frame = engine::ui::Layout::create();
    frame->setBackGroundImage("common/FallSquareGrid.png");
    // Used only to read the size of the picture; it is not added to the layer.
    engine::Sprite* grid = engine::Sprite::create("common/FallSquareGrid.png");
    frame->setContentSize(grid->getContentSize());
    frame->setPosition(engine::Vec2(W / 2 - grid->getContentSize().width / 2, 140));
    addChild(frame, 2);

    auto bind = [this](engine::ui::Button* b, const engine::Vec2& at) {
        b->setPosition(at);
        b->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            // The extra reference keeps the layer alive until the handler returns, even if the
            // handler leads to its removal.
            engine::RefPtr<CFallSquareLayer> keep(this);
            onButton(sender, type);
        });
        addChild(b, 3);
    };
    engine::ui::Button* pause = CScaleBtn::create("main/ico_stop.png", "", "");
    pause->setName("main/ico_stop.png");
    bind(pause, engine::Vec2(W / 2 - 240, H - 80));
    engine::ui::Button* help = CScaleBtn::create("main/ico_about.png", "", "");
    help->setName("main/ico_about.png");
    bind(help, engine::Vec2(W - 60, H - 270));

    // The tag is how scoreLabel finds a panel again: 0 is the best score, 1 the current score,
    // placed 60 lower.
    for (int tag = 0; tag < 2; ++tag) {
        engine::ui::Layout* panel = engine::ui::Layout::create();
        panel->setContentSize(engine::Size(200, 60));
        panel->setTag(tag);
        panel->setPosition(engine::Vec2(W / 2 - 180, H - 80 - 60 * tag));
        engine::Sprite* caption =
            engine::Sprite::create(tag == 0 ? "TetrisGame/CTGhighscore.png" : "TetrisGame/CTGcurscore.png");
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(engine::Vec2(0, 30));
        panel->addChild(caption);
        engine::LabelAtlas* label = engine::LabelAtlas::create("0", "common/number1.png", 17, 22, '0');
        label->setName("ScoreAtlasText");
        label->setScale(1.5f);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(caption->getContentSize().width + 10, 30));
        panel->addChild(label);
        addChild(panel, 3);
    }

    engine::ui::Layout* speed = engine::ui::Layout::create();
    speed->setName("SpeedLayoutName");
    speed->setContentSize(engine::Size(110, 60));
    speed->setPosition(engine::Vec2(W / 2 + 145, 1140));
    // UpdateUiShow still writes the level into this hidden panel, so its label is up to date if it
    // is ever shown.
    speed->setVisible(false);
    engine::Sprite* speedPicture = engine::Sprite::create("TetrisGame/CTGspeed.png");
    speedPicture->setAnchorPoint(engine::Vec2(0, 0.5f));
    speedPicture->setPosition(engine::Vec2(0, 30));
    speed->addChild(speedPicture);
    m_speedLabel = engine::LabelAtlas::create("1", "TetrisGame/numbersmap.png", 17, 22, '0');
    m_speedLabel->setName("SpeedAtlasText");
    m_speedLabel->setScale(1.5f);
    m_speedLabel->setPosition(engine::Vec2(speedPicture->getContentSize().width + 5, 18));
    speed->addChild(m_speedLabel);
    addChild(speed, 3);

    for (engine::LabelAtlas*& label : m_rowLabels) {
        label = engine::LabelAtlas::create("0", "TetrisGame/numbersmap.png", 17, 22, '0');
        label->setVisible(false);
        addChild(label, 3);
    }
    m_warning = engine::Sprite::create("common/WarningLine.png");
    m_warning->setVisible(false);
    addChild(m_warning, 3);

    m_coin = engine::ui::Layout::create();
    m_coin->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    m_coin->setBackGroundColor(engine::Color3B(71, 44, 90));
    m_coin->setBackGroundColorOpacity(128);
    engine::Sprite* gold = engine::Sprite::create("main/ico_gold.png");
    m_coinLabel = engine::LabelAtlas::create("0", "TetrisGame/numbersmap.png", 17, 22, '0');
    m_coinLabel->setName("AtlasCoinCount");
    m_coinLabel->setScale(1.5f);
    // The content size leaves out the node's own scale, so the 1.5 is applied by hand. The panel
    // then has room for two such widths, plus the half of the coin that lies inside it, as the
    // coin is centred on the left edge.
    const float labelWidth = m_coinLabel->getContentSize().width * 1.5f;
    m_coin->setContentSize(engine::Size(gold->getContentSize().width / 2 + 2 * labelWidth + 20, 44));
    gold->setPosition(engine::Vec2(0, 22));
    m_coin->addChild(gold);
    m_coinLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_coinLabel->setPosition(engine::Vec2(gold->getContentSize().width / 2 + 10, 22));
    m_coin->addChild(m_coinLabel);
    m_coin->setPosition(engine::Vec2(W / 2 + 180, H - 101));
    addChild(m_coin, 3);

    // TouchEventModeBtn and SetPlayMode tell these buttons apart by name alone, so each name must
    // stay unique and match the constants.
    for (const std::string& name : {std::string(kRight), std::string(kLeft), downName(0), downName(1)}) {
        engine::ui::Button* b = engine::ui::Button::create(name.find(kDown) != std::string::npos ? kDown : name);
        b->setName(name);
        b->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            engine::RefPtr<CFallSquareLayer> keep(this);
            TouchEventModeBtn(sender, type);
        });
        addChild(b, 3);
    }
    // Comes last because SetPlayMode looks the four buttons up by name and gives up if one is
    // absent.
    SetPlayMode(TetrisConfig::instance()->getPlayMode());
}

// Gives null if no child has this name or if the child is not a button.
engine::ui::Button* CFallSquareLayer::getControl(const std::string& name) const {
    return dynamic_cast<engine::ui::Button*>(getChildByName(name));
}

engine::LabelAtlas* CFallSquareLayer::scoreLabel(int tag) const {
    engine::Node* panel = getChildByTag(tag);
    return panel ? dynamic_cast<engine::LabelAtlas*>(panel->getChildByName("ScoreAtlasText")) : nullptr;
}

CColorSquare* CFallSquareLayer::spriteOf(int id) const {
    auto it = m_squares.find(id);
    return it == m_squares.end() ? nullptr : it->second;
}

// The left and right modes stack one drop button and the two turn buttons in a single column on
// that side; any other mode splits them, with a drop button on both sides. At a width of 720 the
// columns are at 60 and 660, and at 800 they are at 80 and 720. B shifts all of them by the banner
// offset.
void CFallSquareLayer::SetPlayMode(int mode) {
    m_playMode = mode;
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const float xL = (W - 720) / 4 + 60;
    const float xR = W - ((W - 720) / 4 + 60);
    const float B = static_cast<float>(QuenzilAd::getAdBannerOffset("tetris_color"));
    engine::ui::Button* right = getControl(kRight);
    engine::ui::Button* left = getControl(kLeft);
    engine::ui::Button* down0 = getControl(downName(0));
    engine::ui::Button* down1 = getControl(downName(1));
    if (!right || !left || !down0 || !down1) return;
    const float h = right->getContentSize().height;
    if (mode == TetrisConfig::PLAY_LEFT || mode == TetrisConfig::PLAY_RIGHT) {
        const float x = mode == TetrisConfig::PLAY_LEFT ? xL : xR;
        down0->setPosition(engine::Vec2(x, 510 + B));
        down1->setVisible(false);
        right->setPosition(engine::Vec2(x, 510 + B - (down1->getContentSize().height + 60)));
        left->setPosition(engine::Vec2(x, right->getPositionY() - (h + 60)));
    } else {
        down0->setPosition(engine::Vec2(xR, 255 + B));
        right->setPosition(engine::Vec2(xR, 255 + B - (h + 60)));
        down1->setVisible(true);
        down1->setPosition(engine::Vec2(xL, 255 + B));
        left->setPosition(engine::Vec2(xL, 255 + B - (h + 60)));
    }
    // The row labels stand on the side away from a left-hand column, so they have to be placed
    // again when the mode changes.
    UpdateUiShow();
}

// Numbers the lowest rows, counting the reserve rows beneath them: with a height of 2 and 3
// reserve rows, rows 0 and 1 show 4 and 5. Above a height of 5 it returns early, and the labels
// stay as they were last set.
void CFallSquareLayer::AdjustRowFlagTextArr(int height, int reserveRows) {
    if (height > 5) return;
    const bool rightSide = m_playMode == TetrisConfig::PLAY_LEFT;
    for (int i = 0; i < 5; ++i) {
        engine::LabelAtlas* label = m_rowLabels[i];
        label->setVisible(false);
        const engine::Vec2 centre = CalcPostionByRowAndCol(i, rightSide ? 5 : 0);
        // Half a square plus a gap of 7, measured from the centre of the outer column. The anchor
        // is on the side facing the well, so longer numbers grow away from it.
        const float edge = 37 + 2 + 5;
        label->setAnchorPoint(engine::Vec2(rightSide ? 0 : 1, 0.5f));
        label->setPosition(engine::Vec2(rightSide ? centre.x + edge : centre.x - edge, centre.y));
        if (i < height) {
            label->setString(std::to_string(reserveRows + 1 + i));
            label->setVisible(true);
        }
    }
}

void CFallSquareLayer::UpdateUiShow() {
    const int score = m_well.getScore();
    // An equal score passes too, which only stores the same value again.
    if (score >= m_best) {
        m_best = score;
        engine::UserDefault::getInstance()->setIntegerForKey(kBestKey, m_best);
    }
    if (engine::LabelAtlas* best = scoreLabel(0)) best->setString(std::to_string(m_best));
    if (engine::LabelAtlas* now = scoreLabel(1)) now->setString(std::to_string(score));
    if (m_speedLabel) m_speedLabel->setString(std::to_string(m_well.getLevel()));
    const int height = m_well.height();
    const int reserve = m_well.reserveRows();
    // At height 0 no label is shown, so the -1 is never turned into a number.
    AdjustRowFlagTextArr(height, height > 0 ? reserve : -1);
    if (m_coinLabel)
        m_coinLabel->setString(std::to_string(ns_common::MyUserHelper::getInstance()->getTotalUserGold()));
    if (m_warning) {
        m_warning->setVisible(reserve >= 5);
        if (reserve >= 5) {
            const float W = engine::Director::getInstance()->getVisibleSize().width;
            // The line lies on the lower edge of this row and sinks by one row for each further
            // reserve row: 5 reserve rows give row 11 and y = 978, 6 give row 10 and y = 902.
            const int row = 16 - reserve;
            m_warning->setPosition(engine::Vec2(W / 2, CalcPostionByRowAndCol(row, 0).y - CColorSquare::SIZE / 2.0f));
        }
    }
}

// The same GROUP sprites serve for every falling row. They are recoloured from the well, and made
// visible again because a drop hides them.
void CFallSquareLayer::showRow() {
    for (int c = 0; c < FallWell::GROUP; ++c) {
        m_row[c]->SetColorAndProperty(m_well.current(c).colour, 0);
        m_row[c]->setPosition(CalcPostionByRowAndCol(FallWell::ROWS, c));
        m_row[c]->setVisible(true);
    }
}

// Works in three passes: place or move the squares in the well, park those in the reserve, then
// delete pictures whose id was met in neither. A time of 0 moves pictures at once. The first entry
// of tipPath is the id of the tipped square, and each further entry stands for one jump.
void CFallSquareLayer::sync(float seconds, const std::vector<int>& tipPath) {
    std::set<int> present;
    const int tipped = tipPath.empty() ? 0 : tipPath.front();
    for (int r = 0; r < FallWell::ROWS; ++r) {
        for (int c = 0; c < FallWell::COLUMNS; ++c) {
            const FallWell::Square& s = m_well.cell(r, c);
            if (s.empty()) continue;
            present.insert(s.id);
            CColorSquare* sprite = spriteOf(s.id);
            const engine::Vec2 at = CalcPostionByRowAndCol(r, c);
            if (!sprite) {
                sprite = CColorSquare::create(s.colour, s.property);
                // A square that was not on screen comes from the falling row of its column.
                sprite->setPosition(at);
                // The layer's child list owns the sprite, while m_squares holds a plain pointer,
                // so the two must be changed together.
                addChild(sprite, kZSquare);
                m_squares[s.id] = sprite;
            }
            sprite->row = r;
            sprite->column = c;
            sprite->setVisible(true);
            // Squares already in place, new ones included, get no action and so do not delay
            // wellAtRest.
            if (sprite->getPosition() == at) continue;
            if (s.id == tipped) {
                std::vector<engine::FiniteTimeAction*> jumps;
                // Each jump aims at the final cell, so the first one travels and later ones bounce
                // on the spot. A path of three entries gives two jumps, 0.48 seconds in all, with
                // a sound after each.
                for (size_t i = 1; i < tipPath.size(); ++i) {
                    jumps.push_back(engine::JumpTo::create(0.24f, at, 90, 1));
                    jumps.push_back(engine::CallFunc::create([this] { playAudio("sounds/select.mp3"); }));
                }
                sprite->runAction(engine::Sequence::create(jumps));
            } else if (seconds > 0) {
                sprite->runAction(engine::MoveTo::create(seconds, at));
            } else {
                sprite->setPosition(at);
            }
        }
    }
    for (int r = 0; r < FallWell::RESERVE_ROWS; ++r) {
        for (int c = 0; c < FallWell::COLUMNS; ++c) {
            const FallWell::Square& s = m_well.reserveCell(r, c);
            if (s.empty()) continue;
            present.insert(s.id);
            CColorSquare* sprite = spriteOf(s.id);
            // A reserve square without a picture needs none while hidden; the first pass creates
            // it if it enters the well.
            if (!sprite) continue;
            // With 3 reserve rows, reserve row 2 parks at row -1 and reserve row 0 at row -3. A
            // square that returns to the well therefore rises from below in the right order.
            const int parked = -1 - (m_well.reserveRows() - 1 - r);
            // A move still running would otherwise carry the picture away from its parking place.
            sprite->stopAllActions();
            sprite->setVisible(false);
            sprite->setPosition(CalcPostionByRowAndCol(parked, c));
        }
    }
    // erase returns the next valid iterator, so the loop steps forward by hand only when it keeps
    // an entry.
    for (auto it = m_squares.begin(); it != m_squares.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        it = m_squares.erase(it);
    }
}

// Looks only at the pictures in m_squares, so a points label still fading out does not hold up the
// next step.
bool CFallSquareLayer::wellAtRest() const {
    for (const auto& s : m_squares)
        if (s.second->getNumberOfRunningActions() > 0) return false;
    return true;
}

// Rises from cell (3, 3) while growing, drifts on, then shrinks and fades. The three parts take
// 0.3 + 0.3 + 0.1 = 0.7 seconds, after which the label removes itself.
void CFallSquareLayer::showPoints(int points) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(points), "common/number2.png", 24, 34, '0');
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(CalcPostionByRowAndCol(3, 3));
    addChild(label, 6);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0), engine::ScaleTo::create(0.3f, 2.0f),
                              engine::MoveBy::create(0.3f, engine::Vec2(30, 80)), nullptr),
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::MoveBy::create(0.2f, engine::Vec2(0, 20)),
                                 nullptr),
        engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.8f), engine::MoveBy::create(0.1f, engine::Vec2(15, 40)),
                              engine::FadeOut::create(0.1f), nullptr),
        engine::RemoveSelf::create(), nullptr));
}

// Takes one step in the well and starts the animation for it. The running actions are what delay
// the next step, since update waits for wellAtRest.
void CFallSquareLayer::runStep() {
    const FallWell::StepResult r = m_well.step();
    switch (r.kind) {
        case FallWell::STEP_EXAMINE:
            for (int row = 0; row < FallWell::ROWS; ++row)
                for (int c = 0; c < FallWell::COLUMNS; ++c) {
                    const FallWell::Square& s = m_well.cell(row, c);
                    if (s.empty() || !s.mark) continue;
                    if (CColorSquare* sprite = spriteOf(s.id)) {
                        sprite->destroyMark = 1;
                        // Relative to the current scale, because that already fits the picture to
                        // the square size.
                        sprite->runAction(engine::ScaleTo::create(0.2f, 0.3f * sprite->getScale()));
                    }
                }
            break;
        case FallWell::STEP_REMOVE:
            sync(0.2f, r.tipPath);
            if (r.label) showPoints(r.label);
            if (r.found) playAudio("sound/s_clean_11.mp3");
            // Returns before the next row is shown, and GameOver refreshes the panels itself.
            if (r.gameOver) {
                GameOver();
                return;
            }
            if (r.cycleEnded) {
                UpdateUiShow();
                showRow();
            }
            break;
        case FallWell::STEP_CLOSE_UP:
            sync(0.2f, {});
            break;
        default:
            break;
    }
    // Covers squares removed without a find; testing found keeps the sound from playing twice in
    // one step.
    if (!r.found && r.kind == FallWell::STEP_REMOVE && r.removed > 0) playAudio("sound/s_clean_11.mp3");
}

// A counter of 0 means not held, and a press sets it to 1. It passes HOLD_FRAMES = 9 on the ninth
// frame, turns the row and goes back to 1, so a held button turns the row every 9 frames. A held
// drop button blocks this, and right wins over left.
void CFallSquareLayer::HandleLongPushModeBtn() {
    if (m_down > 0) return;
    if (m_right > 0) {
        if (++m_right > HOLD_FRAMES) {
            m_well.RightTransColorGroup();
            showRow();
            // Back to 1, not 0, because 0 would mean released and end the repeat.
            m_right = 1;
        }
    } else if (m_left > 0) {
        if (++m_left > HOLD_FRAMES) {
            m_well.LeftTransColorGroup();
            showRow();
            m_left = 1;
        }
    }
}

void CFallSquareLayer::update(float) {
    if (m_paused || m_well.isGameOver()) return;
    HandleLongPushModeBtn();
    // A step that starts no action leaves the well at rest, so the next one can follow in the very
    // next frame.
    if (m_well.hasPending() && wellAtRest()) runStep();
}

// Acts on release, and only if the matching press was counted, so a press made before NewGame
// cleared the counters does nothing. Cancelling clears the counters without acting, and a release
// of one button clears all three.
void CFallSquareLayer::TouchEventModeBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    const bool down = name == downName(0) || name == downName(1);
    using T = engine::ui::Widget::TouchEventType;
    if (type == T::BEGAN) {
        if (name == kLeft) m_left = 1;
        else if (name == kRight) m_right = 1;
        else if (down) m_down = 1;
        return;
    }
    if (type == T::ENDED) {
        if (name == kLeft && m_left > 0) {
            m_well.LeftTransColorGroup();
            showRow();
        } else if (name == kRight && m_right > 0) {
            m_well.RightTransColorGroup();
            showRow();
        } else if (down && m_down > 0 && !m_paused && m_well.canDrop()) {
            m_well.drop();
            // The dropped squares now belong to the well, so sync creates their pictures in the
            // cells at once, and the falling row stays hidden until the cycle ends.
            for (CColorSquare* s : m_row) s->setVisible(false);
            sync(0, {});
        }
    }
    if (type == T::ENDED || type == T::CANCELED) m_left = m_right = m_down = 0;
}

void CFallSquareLayer::onButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getName() == "main/ico_about.png") {
        openHelp();
        return;
    }
    // Pauses before the panel is created, and resumes if creation fails, so that the game does not
    // stay frozen with no panel to close.
    PauseGame(true);
    CTetrisPause* pause = CTetrisPause::create(getLocalZOrder() + 1, 0);
    if (!pause) {
        PauseGame(false);
        return;
    }
    // The panel goes to the parent when there is one, as the scene's key handler searches its own
    // children for it.
    pause->setCallbackFunc(this, TetrisResultSelector(&CFallSquareLayer::PauseCallback));
    (getParent() ? getParent() : this)->addChild(pause);
}

void CFallSquareLayer::applySettings() {
    SetPlayMode(TetrisConfig::instance()->getPlayMode());
    m_sound = TetrisConfig::instance()->getSoundState();
    if (!m_sound) AudioStopBgMusic();
}

// A null code counts as 0. Codes other than 0 and 1 leave the pause state alone, but the settings
// are still applied.
int CFallSquareLayer::PauseCallback(engine::Node*, void* code) {
    const int c = code ? *static_cast<int*>(code) : 0;
    if (c == 0) PauseGame(false);
    if (c == 1) {
        QuenzilAd::showBanner(1);
        NewGame();
    }
    applySettings();
    return 0;
}

void CFallSquareLayer::NewGame() {
    for (auto& s : m_squares) s.second->removeFromParent();
    m_squares.clear();
    // The well is reset before showRow and UpdateUiShow, which read the new row and score from it.
    m_well.NewGame();
    m_left = m_right = m_down = 0;
    m_paused = false;
    for (engine::LabelAtlas* label : m_rowLabels) label->setVisible(false);
    showRow();
    UpdateUiShow();
    // Needed after GameOver, which unschedules the update.
    scheduleUpdate();
}

void CFallSquareLayer::playAudio(const char* file) const {
    if (m_sound) engine::AudioEngine::getInstance()->playEffect(file, false);
}

// Stops the updates, reports the score, pays out the gold and opens the result layer. The game
// then stands still until PlayGameCallback receives the replay code.
void CFallSquareLayer::GameOver() {
    unscheduleUpdate();
    AudioStopBgMusic();
    playAudio("sound/s_gameover.wav");
    engine::log("fall squares game over");
    const int score = m_well.getScore();
    _best_value best;
    // Zeroing the record also leaves a terminator behind the name, since strncpy is given one byte
    // less than the buffer.
    std::memset(&best, 0, sizeof best);
    best.mode = CurGameSet.rankId;
    best.level = 0;
    // m_best can lag behind here, because UpdateUiShow runs at the end of a cycle and the last one
    // ended in game over.
    best.value = std::max(score, m_best);
    std::strncpy(best.name, "rank", sizeof best.name - 1);
    best.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&best, 1);
    CGameBaseInfo::SendCmdForGetScoreRank(CurGameSet.rankId, 0, score, '1', "rank");
    const int gold = FallWell::AddCoin(score);
    // Paid before UpdateUiShow, so the coin label shows the new total.
    ns_common::MyUserHelper::getInstance()->changeUserGold(gold);
    UpdateUiShow();
    engine::Node* parent = getParent() ? getParent() : this;
    Tetris_OverShow(1, parent);
    CFreeOver* over = CFreeOver::create(getLocalZOrder() + 1);
    if (!over) return;
    over->setScore(score);
    over->setGold(gold);
    over->setCallbackFunc(this, freedialog_selector(CFallSquareLayer::PlayGameCallback));
    parent->addChild(over);
}

// Null and any code other than replay are ignored.
void CFallSquareLayer::PlayGameCallback(engine::Node*, void* code) {
    if (!code || *static_cast<int*>(code) != FREE_CODE_REPLAY) return;
    QuenzilAd::showBanner(1);
    NewGame();
}

void CFallSquareLayer::openHelp() {
    PauseGame(true);
    QuenzilAd::hideBanner();
    CGuideUI* help = CGuideUI::create("guide_fall", [this] { guideCallBack(); }, "", "jpg");
    if (!help) {
        PauseGame(false);
        return;
    }
    // Remembered so that onEnter does not open a second guide and guideCallBack can remove this
    // one.
    m_help = help;
    addChild(help, 9999);
}

void CFallSquareLayer::guideCallBack() {
    QuenzilAd::showBanner(1);
    if (m_help) m_help->removeFromParent();
    m_help = nullptr;
    // Stored only when the guide is closed, so leaving the game with it open brings it up again on
    // the next visit.
    engine::UserDefault::getInstance()->setBoolForKey(kGuideKey, false);
    PauseGame(false);
}

void CFallSquareLayer::onEnter() {
    engine::Layer::onEnter();
    Stat_GameStartTime();
    if (!m_sound) AudioStopBgMusic();
    QuenzilAd::showBanner(1);
    if (engine::UserDefault::getInstance()->getBoolForKey(kGuideKey, true) && !m_help) openHelp();
}

// Ends the play time that onEnter began, so the two calls must stay paired.
void CFallSquareLayer::onExit() {
    AudioStopBgMusic();
    Stat_GameStopTime(CurGameSet.titleEn);
    QuenzilAd::hideBanner();
    engine::Layer::onExit();
}
