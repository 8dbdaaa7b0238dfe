/*
 * Shows a Ludo game and drives its turns: the rules and the position live in game, while this
 * layer keeps the sprites by colour and place and turns each answer of the rules into actions.
 * update rolls for a computer and a tap rolls for a human; from there control runs through
 * RollDie, HandleDice, Fly, AfterMove and AfterCut. These steps are chained by actions, so an
 * action running on a die or a piece also serves as the busy flag. The position is saved after a
 * roll, at the start of a move and when the turn changes, which lets init resume a game.
 */
#include "flychess/CLudoLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/CFileRD.h"
#include "common/QuenzilAd.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CFlyOverLayer.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/CLudoFeijiSprite.h"
#include "flychess/CPauseLayerFly.h"
#include "flychess/CRemoveLayer.h"
#include "flychess/FlyChessAnimations.h"
#include "flychess/FlyChessSound.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/FlyDialogTouch.h"
#include "shell/CGuideUI.h"
#include "shell/CStartLayer2.h"

namespace {

const char* const kSaveName = "LudoChess.data";
const char* const kGuideTag = "GuideLudoTag";
const char* const kGuideName = "LudoGuide";
const char* const kTipName = "TipName";
const char* const kExhaustName = "TexiaoSpri";

// Corners in the order bottom-left, top-left, top-right, bottom-right.
const engine::Vec2 kDiceCorners[FLY_COLOR_COUNT] = {{208, 234}, {208, 1150}, {512, 1150}, {512, 234}};
const engine::Vec2 kBoxCorners[FLY_COLOR_COUNT] = {{100, 234}, {100, 1150}, {620, 1150}, {620, 234}};
const float kArrowOffset = 70.f;
const float kTipY = 758.f;
// Both are bases for a piece's order in the rules, so pieces sharing a cell keep their stacking.
// Pieces that may be chosen or are flying are lifted to the second base, above the resting ones.
const int kPieceZ = 50;
const int kMovingZ = 99;

bool IsLeftCorner(int corner) { return corner == 0 || corner == 1; }

}  // namespace

CLudoLayer::CLudoLayer()
    : file(new CFileRD(kSaveName)),
      paused(false),
      root(nullptr),
      map(nullptr),
      pieces{},
      dice{},
      arrows{},
      boxes{},
      overlays{},
      nameIndex{},
      movingPiece(-1) {}

CLudoLayer::~CLudoLayer() = default;

// ------------------------------------------------------------------ set-up

bool CLudoLayer::init() {
    if (!engine::Layer::init()) return false;
    LoadDiceAni();
    setName("LudoLayerName");
    paused = false;
    root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("FC_LudoScene.json");
    if (!root) {
        engine::log("LudoLayer: cannot load FC_LudoScene.json");
        return false;
    }
    addChild(root, 1);
    map = engine::ui::Helper::seekWidgetByName(root, "Panel_Map");
    if (!map) {
        engine::log("LudoLayer: FC_LudoScene.json has no Panel_Map");
        return false;
    }

    Ludo_Data_S record;
    // Only a record marked as playing is resumed. A finished or restarted game was saved as over,
    // so it leads to a new game without counting as damaged.
    const bool saved = ReadData(&record) == 0 && record.state == LUDO_STATE_PLAYING;
    if (saved && game.ContinueGame(record)) {
        initUI();
        ContinueGame(record);
        if (CChoiceLayer* choice = CChoiceLayer::create(nullptr)) addChild(choice, 999);
        QuenzilAd::showBanner(1);
    } else {
        if (saved) {
            engine::log("LudoLayer: the saved game is damaged, a new game starts");
            file->SetAside();
        }
        // ShowGuide sets paused, so the game that Play deals beneath the guide stands still until
        // GuideCb. GuideCb also sets this key, so the guide opens by itself only until it has been
        // closed once.
        if (!engine::UserDefault::getInstance()->getBoolForKey(kGuideTag, false)) ShowGuide();
        Play();
        initUI();
    }
    scheduleUpdate();
    return true;
}

void CLudoLayer::onEnter() {
    engine::Layer::onEnter();
    Stat_GameStartTime();
}

void CLudoLayer::onExit() {
    Stat_GameStopTime("Danji_Wuq_Ludo");
    QuenzilAd::hideBanner();
    engine::Layer::onExit();
}

void CLudoLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create("StartScene/Bg.png");
    background->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    // Depth 0 puts it behind root, which init added at depth 1.
    addChild(background, 0);
    engine::Sprite* tip = engine::Sprite::create("MainScene/Tip6.png");
    tip->setName(kTipName);
    tip->setPosition(engine::Vec2(origin.x + visible.width / 2, kTipY));
    tip->setVisible(false);
    addChild(tip, 1000);
    engine::ui::Button* pause = engine::ui::Button::create("MainScene/Pause.png");
    pause->setPosition(engine::Vec2(360, 1220));
    pause->setPressedActionEnabled(true);
    FlyDialogOnRelease(pause, [this](engine::ui::Widget*) { touchEventPause(); });
    addChild(pause, 2);
}

void CLudoLayer::ClearSeats() {
    // An index left from a dropped piece would make WriteData settle a move that no longer exists.
    movingPiece = -1;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) RemoveSeat(c);
}

void CLudoLayer::RemoveSeat(int colour) {
    // Taken by reference so that the null reaches the array. These are plain pointers that do not
    // keep a sprite alive, so each must be cleared together with the removal; the loops elsewhere
    // skip null entries.
    for (CLudoFeijiSprite*& piece : pieces[colour]) {
        if (piece) piece->removeFromParent();
        piece = nullptr;
    }
    if (dice[colour]) dice[colour]->removeFromParent();
    if (arrows[colour]) arrows[colour]->removeFromParent();
    // The name label lives on its box: it goes first, while the box still holds it.
    if (overlays[colour] && overlays[colour]->getParent()) overlays[colour]->removeFromParent();
    if (boxes[colour]) boxes[colour]->removeFromParent();
    dice[colour] = nullptr;
    arrows[colour] = nullptr;
    boxes[colour] = nullptr;
    overlays[colour] = nullptr;
}

void CLudoLayer::Play() {
    // The rules come first, since the creation steps below ask them for seats and orientation. The
    // map is turned before the pieces are made, because their positions are read through its
    // rotation. ClearSeats matters on a restart, when the old sprites are still there.
    game.Play(g_stArrSetting[FLY_GAME_LUDO]);
    map->setRotation(90.f * static_cast<float>(game.GetOrientation()));
    ClearSeats();
    CreateFeijiSprite();
    CreateDiceSprite();
    CreateGuideSprite();
    CreateBox();
    ShowCurGuideSprite();
}

// Colours shift round the corners by the number of quarter turns: with orientation 1, colour 3
// sits at corner 0 (bottom-left). The reverse, the colour at corner 0, is (4 - orientation) % 4,
// as used in CalcName and ShowRemoveLayer.
int CLudoLayer::CornerOf(int colour) const { return (colour + game.GetOrientation()) % FLY_COLOR_COUNT; }

void CLudoLayer::CreateFeijiSprite() {
    for (int c : {FLY_COLOR_RED, FLY_COLOR_GREEN, FLY_COLOR_YELLOW, FLY_COLOR_BLUE}) {
        const int kind = game.GetSeatKind(c);
        // A colour without pieces leaves null entries in the arrays; the same test guards the
        // dice, arrows and boxes.
        if (!game.HasPieces(c)) continue;
        for (int n = 0; n < LUDO_PIECES; ++n) {
            CLudoFeijiSprite* piece =
                CLudoFeijiSprite::create(0, c, kind, [this](CLudoFeijiSprite* p) { TouchFeijiCb(p); });
            if (!piece) continue;
            // This place, not the number given to create (0 for each piece of a new game), ties
            // the sprite to its piece in the rules.
            piece->setPlace(n);
            piece->setBaseSlot(LudoBaseSlot(c, n));
            piece->setPosition(CalcPosBy(piece->getBaseSlot()));
            addChild(piece, kPieceZ);
            pieces[c][n] = piece;
            SetShapeBy(piece, piece->getBaseSlot());
        }
    }
}

void CLudoLayer::CreateDiceSprite() {
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (!game.HasPieces(c)) continue;
        CLudoDiceSprite* die =
            CLudoDiceSprite::create(c, game.GetSeatKind(c), [this](CLudoDiceSprite* d) { TouchDiceCb(d); });
        if (!die) continue;
        die->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        die->setScale(0.5f);
        die->setPosition(kDiceCorners[CornerOf(c)]);
        die->SetDiceIcon(1);
        die->setRank(game.GetRank(c));
        root->addChild(die, 3);
        dice[c] = die;
    }
}

void CLudoLayer::CreateGuideSprite() {
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (!game.HasPieces(c)) continue;
        const int corner = CornerOf(c);
        const bool left = IsLeftCorner(corner);
        engine::Sprite* arrow =
            engine::Sprite::create(left ? "FC_LudoScene/ArrowLeft.png" : "FC_LudoScene/ArrowRight.png");
        // Moves the arrow to the inner side of the die: a left die at x 208 gives 278, a right one
        // at 512 gives 442.
        arrow->setPosition(kDiceCorners[corner] + engine::Vec2(left ? kArrowOffset : -kArrowOffset, 0));
        arrow->setVisible(false);
        root->addChild(arrow, 3);
        arrows[c] = arrow;
    }
}

void CLudoLayer::CalcName() {
    int humans = 0;
    int computers = 0;
    // Numbering starts at the colour in the bottom-left corner, and humans and computers are
    // counted apart. With orientation 1 the order is 3, 0, 1, 2; if 3 is human, 0 and 2 are
    // computers and 1 has no pieces, then 3 gets 1, 0 gets 1, 2 gets 2 and 1 keeps 0.
    const int first = (FLY_COLOR_COUNT - game.GetOrientation()) % FLY_COLOR_COUNT;
    for (int k = 0; k < FLY_COLOR_COUNT; ++k) {
        const int c = (first + k) % FLY_COLOR_COUNT;
        nameIndex[c] = 0;
        if (game.HasPieces(c)) nameIndex[c] = game.GetSeatKind(c) == FLY_SEAT_HUMAN ? ++humans : ++computers;
        // The second half repeats the first, so entry 4 + c equals entry c.
        nameIndex[FLY_COLOR_COUNT + c] = nameIndex[c];
    }
}

void CLudoLayer::CreateBox() {
    CalcName();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (!game.HasPieces(c)) continue;
        const int corner = CornerOf(c);
        engine::Sprite* box = engine::Sprite::create("FC_LudoScene/SeatBox.png");
        box->setPosition(kBoxCorners[corner]);
        root->addChild(box, 2);
        boxes[c] = box;
        const int kind = game.GetSeatKind(c);
        char text[96];
        // A kind outside 0 to 2 would read past the names used here, so it takes the name of an
        // empty seat. snprintf cuts a name that is too long for the buffer.
        snprintf(text, sizeof text, "%s%d", g_arrPlayerName[kind >= 0 && kind < 3 ? kind : FLY_SEAT_EMPTY].c_str(),
                 nameIndex[c]);
        engine::Label* name = engine::Label::createWithSystemFont(text, "Arial", 30);
        name->setTextColor(engine::Color4B(255, 255, 255, 255));
        const engine::Size size = box->getContentSize();
        name->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        box->addChild(name, 1);
        overlays[c] = name;
    }
}

// Only the current colour's die is visible, and its arrow only when a human has to tap. Call this
// after each change of the current colour, or the old player's die stays on screen.
void CLudoLayer::ShowCurGuideSprite() {
    const int cur = game.GetCurColour();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (arrows[c]) arrows[c]->setVisible(c == cur && game.GetSeatKind(c) == FLY_SEAT_HUMAN);
        if (dice[c]) dice[c]->setVisible(c == cur);
    }
}

void CLudoLayer::ContinueGame(const Ludo_Data_S& record) {
    map->setRotation(90.f * static_cast<float>(game.GetOrientation()));
    ClearSeats();
    for (const Ludo_Piece_Record_S& r : record.pieces) {
        if (r.used == 0) continue;
        // Colour and number come from the record, but the kind, order and number word come from
        // the rules, which have already taken the record over in init.
        const LudoPiece& state = game.Piece(r.colour, r.number);
        CLudoFeijiSprite* piece = CLudoFeijiSprite::create(state.numberWord, r.colour, state.kind,
                                                           [this](CLudoFeijiSprite* p) { TouchFeijiCb(p); });
        if (!piece) continue;
        piece->setPlace(r.number);
        piece->setBaseSlot(LudoBaseSlot(r.colour, r.number));
        // A value that is not finite would spoil later scaling, so it becomes 1. RelayoutAll then
        // sets the scale anew for pieces on a known cell.
        piece->setBaseScale(std::isfinite(r.baseScale) ? r.baseScale : 1.f);
        addChild(piece, state.order + kPieceZ);
        pieces[r.colour][r.number] = piece;
    }
    // Runs only once the sprites exist, because the place and scale of a piece depend on how many
    // share its cell.
    RelayoutAll();
    CreateDiceSprite();
    const int cur = game.GetCurColour();
    if (dice[cur]) dice[cur]->SetDiceIcon(game.GetDicePoint());
    CreateBox();
    CreateGuideSprite();
    // A value other than -1 was rolled but not yet played. A human gets it handled here, so the
    // movable pieces can be chosen without another tap on the die; a computer needs no such help,
    // as update starts its die anyway.
    if (game.GetDicePoint() != -1 && game.GetSeatKind(cur) == FLY_SEAT_HUMAN && dice[cur]) HandleDice(dice[cur]);
    ShowCurGuideSprite();
}

void CLudoLayer::RelayoutAll() {
    std::vector<int> done;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        for (int n = 0; n < LUDO_PIECES; ++n) {
            if (!pieces[c][n]) continue;
            const Ludo_Path_S& cell = game.GetCurPathPoint(c, n);
            // A cell shared by several pieces is laid out once for the whole stack, while the
            // facing is set for each piece.
            if (std::find(done.begin(), done.end(), cell.id) == done.end()) {
                LayoutCell(cell.id);
                done.push_back(cell.id);
            }
            SetShapeBy(pieces[c][n], cell);
        }
    }
}

// ------------------------------------------------------------------ positions

engine::Vec2 CLudoLayer::CalcPosBy2(const Ludo_Path_S& cell) const {
    // The map's children carry the cell id as their tag. Pieces hang on the layer and not on the
    // turned map, so the child's position is converted through the map's rotation; the result
    // serves as a layer position as long as the layer stands at the origin. An unknown cell gives
    // the zero point.
    engine::Node* widget = map ? map->getChildByTag(cell.id) : nullptr;
    if (!widget) return engine::Vec2();
    return map->convertToWorldSpace(widget->getPosition());
}

// Shifts the point sideways by the number of pieces the rules count on the cell: none or one gives
// no shift, two +20, three -20, four +40, five -40. Six or more fall outside the table and get the
// centre.
engine::Vec2 CLudoLayer::CalcPosBy(const Ludo_Path_S& cell) const {
    static const float kShift[] = {0, 0, 20, -20, 40, -40};
    const size_t there = game.FindFeijiBy(cell.id, -1).size();
    engine::Vec2 p = CalcPosBy2(cell);
    if (there < sizeof kShift / sizeof kShift[0]) p.x += kShift[there];
    return p;
}

std::vector<CLudoFeijiSprite*> CLudoLayer::PiecesOn(int cellId) const {
    std::vector<CLudoFeijiSprite*> out;
    for (const LudoGame::PieceRef& r : game.FindFeijiBy(cellId, -1))
        if (pieces[r.colour][r.number]) out.push_back(pieces[r.colour][r.number]);
    // The position in this list decides the spot in the stack, so it follows the rules' order. The
    // stable sort keeps pieces of equal order from swapping places between two layouts.
    std::stable_sort(out.begin(), out.end(), [this](CLudoFeijiSprite* a, CLudoFeijiSprite* b) {
        return game.Piece(a->getColour(), a->getPlace()).order < game.Piece(b->getColour(), b->getPlace()).order;
    });
    return out;
}

void CLudoLayer::LayoutCell(int cellId) {
    const Ludo_Path_S* cell = LudoCellById(cellId);
    if (cell) CalcBegPosBy(PiecesOn(cellId), *cell);
}

// Spreads the pieces of one cell: a single one sits in the centre at full size, two stand 8 to the
// left and right at 0.75, and three or more form a circle of radius 15.5 at 0.6, or 0.5 from six
// on.
void CLudoLayer::CalcBegPosBy(const std::vector<CLudoFeijiSprite*>& onCell, const Ludo_Path_S& cell) {
    const engine::Vec2 c = CalcPosBy2(cell);
    const size_t n = onCell.size();
    for (size_t i = 0; i < n; ++i) {
        CLudoFeijiSprite* piece = onCell[i];
        engine::Vec2 at = c;
        float scale = 1.f;
        if (n == 2) {
            at = c + engine::Vec2(i == 0 ? -8.f : 8.f, 0);
            scale = 0.75f;
        } else if (n >= 3) {
            // The first piece is at the top and the rest follow clockwise, since x uses the sine
            // and y the cosine. Three pieces stand at 0, 120 and 240 degrees. Four are turned by
            // 45, so the first lies about 11 right and 11 up and the group forms a square. The
            // factor below turns degrees into radians.
            const float degrees = 360.f / static_cast<float>(n) * static_cast<float>(i) + (n == 4 ? 45.f : 0.f);
            const float a = degrees * 0.0174444f;
            at = c + engine::Vec2(15.5f * std::sin(a), 15.5f * std::cos(a));
            scale = n < 6 ? 0.6f : 0.5f;
        }
        piece->setPosition(at);
        piece->setScale(scale);
        // Pulsing and flying change the scale for a while; this value is what Fly and AfterMove
        // restore.
        piece->setBaseScale(scale);
    }
}

void CLudoLayer::SetShapeBy(CLudoFeijiSprite* piece, const Ludo_Path_S& cell) {
    static const int kFacing[4] = {0, 180, 270, 90};
    // A direction outside 0 to 3 faces 0 degrees. The board's quarter turns are added because the
    // pieces do not turn with the map: direction 2 with orientation 1 gives 270 + 90 = 360, which
    // becomes 0.
    const int b = cell.direction >= 0 && cell.direction < 4 ? kFacing[cell.direction] : 0;
    piece->setRotation(static_cast<float>((b + 90 * game.GetOrientation()) % 360));
}

// ------------------------------------------------------------------ turns

bool CLudoLayer::AnyRunning() const {
    // Counts only actions on the dice and the pieces themselves; the tip, the tap effect and the
    // exhaust run on nodes of their own and hold nothing up. Pieces pulsing for a choice do count,
    // so the die cannot be rolled again before one is chosen.
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (dice[c] && dice[c]->getNumberOfRunningActions() > 0) return true;
        for (CLudoFeijiSprite* piece : pieces[c])
            if (piece && piece->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

void CLudoLayer::update(float) {
    if (paused || AnyRunning()) return;
    // Tested only when nothing is moving, so the last move plays out before the result appears.
    // Setting paused makes this happen once, and the save marked as over keeps the next start from
    // resuming the game.
    if (game.IsGameOver()) {
        engine::log("game over\n");
        paused = true;
        GameOver();
        WriteData(LUDO_STATE_OVER);
        return;
    }
    const int cur = game.GetCurColour();
    // This runs each frame, but the action started by RollDie makes AnyRunning true, so one turn
    // gives one roll.
    if (game.GetSeatKind(cur) == FLY_SEAT_COMPUTER && dice[cur]) RollDie(dice[cur]);
}

void CLudoLayer::RollDie(CLudoDiceSprite* die) {
    PlayFlychessEffect("VykAudio/Roll.mp3");
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::DelayTime::create(0.2f));
    // The animation is only for show: if it is not in the cache, the roll still goes on to
    // HandleDice after the delay.
    if (engine::Animation* roll = engine::AnimationCache::getInstance()->getAnimation(FLY_DICE_ANI_NAME))
        steps.push_back(engine::Animate::create(roll));
    steps.push_back(engine::CallFunc::create([this, die] { HandleDice(die); }));
    die->runAction(engine::Sequence::create(steps));
}

void CLudoLayer::TouchDiceCb(CLudoDiceSprite* die) {
    const int cur = game.GetCurColour();
    // Refuses a tap while a computer is to move, while anything is still running or on a die that
    // is not the current player's. Without the running test, a double tap would roll twice.
    if (game.GetSeatKind(cur) == FLY_SEAT_COMPUTER || AnyRunning() || die->getColour() != cur) return;
    if (engine::Animation* effect = engine::AnimationCache::getInstance()->getAnimation(FLY_DICE2_ANI_NAME)) {
        if (engine::Node* parent = die->getParent()) {
            engine::Sprite* sprite = engine::Sprite::create();
            sprite->setPosition(die->getPosition());
            // The effect sits beside the die on the same parent, one step above it, and removes
            // itself when it has played.
            parent->addChild(sprite, die->getLocalZOrder() + 1);
            sprite->runAction(engine::Sequence::create(engine::Animate::create(effect), engine::RemoveSelf::create()));
        }
    }
    RollDie(die);
}

void CLudoLayer::HandleDice(CLudoDiceSprite* die) {
    const int cur = game.GetCurColour();
    // Tells the rules whether a piece stands exactly on the centre of its cell. Pieces sharing a
    // cell are shifted by CalcBegPosBy and so answer false, as does a missing sprite.
    const LudoGame::DiceResult result = game.HandleDice([this, cur](int n) {
        const CLudoFeijiSprite* piece = pieces[cur][n];
        return piece && piece->getPosition() == CalcPosBy2(game.GetCurPathPoint(cur, n));
    });
    // Saved as soon as a value is rolled, before anything moves, so a game left now comes back to
    // this roll and not to a fresh one.
    if (result.rolled) WriteData(LUDO_STATE_PLAYING);
    die->SetDiceIcon(result.value);

    if (result.outcome == LudoGame::DICE_THIRD_SIX) {
        // The turn passes without a move. The second's delay runs on the die, so it shows the
        // value and at the same time keeps update and further taps waiting.
        die->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
                                                    CutPlayer();
                                                    ShowCurGuideSprite();
                                                })));
        return;
    }
    if (result.value == 6) PlayFlychessEffect("VykAudio/SixPoint.mp3");
    switch (result.outcome) {
    case LudoGame::DICE_MOVE:
        if (CLudoFeijiSprite* piece = pieces[cur][result.chosen]) Fly(piece);
        break;
    case LudoGame::DICE_CHOOSE:
        for (int n : result.movable) {
            CLudoFeijiSprite* piece = pieces[cur][n];
            if (!piece) continue;
            // The choice is left to a tap. The pulse never ends by itself; TouchFeijiCb stops it
            // on the player's pieces once one has been picked.
            piece->setLocalZOrder(game.Piece(cur, n).order + kMovingZ);
            piece->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.5f, 1.25f), engine::ScaleTo::create(0.5f, 1.0f))));
        }
        break;
    case LudoGame::DICE_NONE_AGAIN:
        ShowTipSprite(1);
        // The same player rolls again. For a computer the second's wait holds update back, which
        // would otherwise roll on the next frame; a human has to tap anyway, so the rules are told
        // at once.
        if (game.GetSeatKind(cur) == FLY_SEAT_COMPUTER)
            die->runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                                    engine::CallFunc::create([this] { game.RollAgain(); })));
        else
            game.RollAgain();
        break;
    default:
        // No piece can move: the tip shows for a second, then the turn passes.
        ShowTipSprite(1);
        die->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
                                                    CutPlayer();
                                                    ShowCurGuideSprite();
                                                })));
        break;
    }
}

void CLudoLayer::ShowTipSprite(int n) {
    auto* tip = dynamic_cast<engine::Sprite*>(getChildByName(kTipName));
    // A tip already showing is left to finish, so a new one in that second is dropped.
    if (!tip || tip->getNumberOfRunningActions() > 0) return;
    tip->setTexture(n == 0 ? "MainScene/Tip6.png" : "MainScene/NotFly.png");
    tip->runAction(
        engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(1.f), engine::Hide::create()));
}

void CLudoLayer::TouchFeijiCb(CLudoFeijiSprite* piece) {
    const int cur = game.GetCurColour();
    if (game.GetSeatKind(cur) != FLY_SEAT_HUMAN) return;
    // A die's action means that a roll or the passing of the turn is under way, and a piece chosen
    // now would cut into it.
    for (CLudoDiceSprite* die : dice)
        if (die && die->getNumberOfRunningActions() > 0) return;
    // Asked by tag, because a piece waiting to be chosen also has a running action, its pulse.
    if (piece->getNumberOfRunningActionsByTag(kMoveTag) > 0) return;
    // This flag from the rules also turns away taps on pieces that were not offered for the
    // current roll.
    if (!game.Piece(piece->getColour(), piece->getPlace()).movable) return;
    for (CLudoFeijiSprite* own : pieces[cur]) {
        if (!own) continue;
        // The pulse may stop at any size between 1 and 1.25; Fly puts the scales right.
        own->stopAllActions();
        own->setLocalZOrder(game.Piece(cur, own->getPlace()).order + kPieceZ);
    }
    // Withdraws the offer, so a second tap on this or another piece is refused by the test above.
    game.ClearMovable();
    Fly(piece);
}

void CLudoLayer::Fly(CLudoFeijiSprite* piece) {
    const int cur = game.GetCurColour();
    for (CLudoFeijiSprite* own : pieces[cur])
        if (own) own->setScale(own->getBaseScale());
    // The flying piece leaves its stack, so it takes full size and goes on top; the others return
    // to their stack scale.
    piece->setScale(1.f);
    piece->setLocalZOrder(kMovingZ);
    const int n = piece->getPlace();
    // A negative index means the piece is still at its base. It is read before StartMove takes the
    // move into the rules.
    const bool takeOff = game.Piece(cur, n).index < 0;
    const std::vector<int> path = game.StartMove(n);
    // Without a path no action would ever reach AfterMove, so the turn is passed here or the game
    // would stand still.
    if (path.empty()) {
        CutPlayer();
        ShowCurGuideSprite();
        return;
    }
    // Set before the save below, so that WriteData records the position as it will be after
    // landing.
    movingPiece = n;
    WriteData(LUDO_STATE_PLAYING);
    if (takeOff) PlayFlychessEffect("VykAudio/TakeOff.mp3");
    if (game.GetSeatKind(cur) == FLY_SEAT_HUMAN) {
        if (engine::Animation* exhaust = engine::AnimationCache::getInstance()->getAnimation(FLY_PENQI_ANI_NAME)) {
            engine::Sprite* effect = engine::Sprite::create();
            effect->setName(kExhaustName);
            // As a child of the piece the exhaust flies and turns with it. It loops until
            // AfterMove removes it by name.
            effect->setPosition(engine::Vec2(piece->getContentSize().width / 2, -13));
            piece->addChild(effect);
            effect->runAction(engine::RepeatForever::create(engine::Animate::create(exhaust)));
        }
    }
    std::vector<engine::FiniteTimeAction*> steps;
    for (int id : path) {
        const Ludo_Path_S* cell = LudoCellById(id);
        if (!cell) continue;
        // Each cell takes 0.15 seconds to reach and 0.15 of rest, so a path of six cells lasts 1.8
        // seconds. The piece turns on arrival, ready for the next leg.
        steps.push_back(engine::MoveTo::create(0.15f, CalcPosBy2(*cell)));
        steps.push_back(engine::CallFunc::create([this, piece, cell] {
            SetShapeBy(piece, *cell);
            PlayFlychessEffect("VykAudio/ZouZi.mp3");
        }));
        steps.push_back(engine::DelayTime::create(0.15f));
    }
    steps.push_back(engine::CallFunc::create([this, piece] { AfterMove(piece); }));
    engine::Action* move = engine::Sequence::create(steps);
    // Lets TouchFeijiCb tell a flight from a pulse.
    move->setTag(kMoveTag);
    piece->runAction(move);
}

void CLudoLayer::AfterMove(CLudoFeijiSprite* piece) {
    // Cleared before Hit settles the move for real; otherwise the saves further down would settle
    // it a second time.
    movingPiece = -1;
    // Read before Hit, which may pass the turn, so below it still means the colour that moved.
    const int cur = game.GetCurColour();
    const LudoGame::HitResult hit = game.Hit(piece->getPlace());
    FindLap(piece);

    for (const LudoGame::PieceRef& r : hit.captured) {
        CLudoFeijiSprite* victim = pieces[r.colour][r.number];
        if (!victim) continue;
        PlayFlychessEffect("VykAudio/ZhuangJi.mp3");
        std::vector<engine::FiniteTimeAction*> steps;
        if (engine::Animation* blow = engine::AnimationCache::getInstance()->getAnimation(g_pAnimationHitName))
            steps.push_back(engine::Animate::create(blow));
        // A captured piece plays the hit, glides home in half a second, then takes the facing of
        // its base. Its scale goes to 1 at once, as it no longer belongs to a stack. Being its own
        // action, this also delays the next roll.
        steps.push_back(engine::MoveTo::create(0.5f, CalcPosBy(victim->getBaseSlot())));
        steps.push_back(engine::CallFunc::create([this, victim] { SetShapeBy(victim, victim->getBaseSlot()); }));
        victim->setScale(1.f);
        victim->setBaseScale(1.f);
        victim->runAction(engine::Sequence::create(steps));
    }

    // The pieces left behind close up or regain full size, and the cell landed on makes room. The
    // draw order is set first on both cells.
    for (CLudoFeijiSprite* p : PiecesOn(hit.leftCell))
        p->setLocalZOrder(game.Piece(p->getColour(), p->getPlace()).order + kPieceZ);
    LayoutCell(hit.leftCell);
    for (CLudoFeijiSprite* p : PiecesOn(hit.newCell))
        if (p->getColour() == cur) p->setLocalZOrder(game.Piece(cur, p->getPlace()).order + kPieceZ);
    LayoutCell(hit.newCell);
    // The piece flew at full size; now it takes the scale that the layout has just given it.
    for (CLudoFeijiSprite* own : pieces[cur])
        if (own) own->setScale(own->getBaseScale());
    piece->removeChildByName(kExhaustName);

    if (hit.finished)
        PlayFlychessEffect("VykAudio/Finish.wav");
    else if (hit.arrived)
        PlayFlychessEffect("VykAudio/Arrive.mp3");
    // The same player goes on, so neither the arrow nor the die changes and only the position is
    // saved.
    if (hit.extraTurn) {
        ShowTipSprite(0);
        WriteData(LUDO_STATE_PLAYING);
        return;
    }
    // Hit has already passed the turn in the rules, so only the display follows here. Calling
    // CutPlayer instead would pass it twice.
    AfterCut(hit.cut);
    ShowCurGuideSprite();
}

void CLudoLayer::FindLap(CLudoFeijiSprite* piece) const {
    // The die never lets a piece end on an unprotected cell beside its own colour.
    const Ludo_Path_S& cell = game.GetCurPathPoint(piece->getColour(), piece->getPlace());
    // The count includes the piece itself, hence more than one. This only logs and changes
    // nothing.
    if (cell.safe == 0 && game.FindFeijiBy(cell.id, piece->getColour()).size() > 1) engine::log("err\n");
}

void CLudoLayer::CutPlayer() {
    // For turns that end without a landing: the rules pass the turn first, then the result is
    // shown. The callers refresh the arrow and the die afterwards.
    AfterCut(game.CutPlayer());
}

void CLudoLayer::AfterCut(const LudoGame::CutResult& cut) {
    // A negative colour means that nobody has just been placed. Any rank goes to the die, but only
    // first and second place have a badge to put on the seat box.
    if (cut.rankedColour >= 0) {
        if (CLudoDiceSprite* die = dice[cut.rankedColour]) die->setRank(cut.rank);
        engine::Node* box = boxes[cut.rankedColour];
        if (box && (cut.rank == 1 || cut.rank == 2)) {
            engine::Sprite* badge = engine::Sprite::create(cut.rank == 1 ? "MainScene/win1.png" : "MainScene/win2.png");
            badge->setPosition(engine::Vec2(20, 100));
            box->addChild(badge, 2);
        }
    }
    if (!cut.passed) return;
    // The rules have already moved on, so this is the next player, whose die starts with no sixes
    // and shows the last value rolled.
    const int cur = game.GetCurColour();
    if (CLudoDiceSprite* die = dice[cur]) {
        die->setSixCount(0);
        die->SetDiceIcon(game.GetLastDicePoint());
    }
    WriteData(LUDO_STATE_PLAYING);
}

void CLudoLayer::GameOver() {
    int ranks[FLY_COLOR_COUNT];
    int kinds[FLY_COLOR_COUNT];
    game.GameRanks(ranks);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) kinds[c] = game.GetSeatKind(c);
    if (CFlyOverLayer* over = CFlyOverLayer::create(ranks, kinds, nameIndex, nullptr)) addChild(over, 999);
}

// ------------------------------------------------------------------ save

int CLudoLayer::WriteData(int state) {
    Ludo_Data_S record;
    // With a piece in flight, the landing is settled on a copy and that copy is saved, so a game
    // left in mid-air resumes with the piece arrived. The live game stays untouched for AfterMove
    // to settle.
    if (movingPiece >= 0) {
        LudoGame after = game;
        after.Hit(movingPiece);
        after.MakeRecord(state, &record);
    } else {
        game.MakeRecord(state, &record);
    }
    // The scale is known only to the sprites, so it is added to the record that the rules have
    // made.
    for (Ludo_Piece_Record_S& r : record.pieces)
        if (r.used && pieces[r.colour][r.number]) r.baseScale = pieces[r.colour][r.number]->getBaseScale();
    unsigned char bytes[LUDO_DATA_SIZE];
    EncodeLudoData(record, bytes);
    return file->WriteSoon(bytes, LUDO_DATA_SIZE, false) ? 0 : -1;
}

int CLudoLayer::ReadData(Ludo_Data_S* record) {
    // Decoding no bytes first fills the record, so it does not depend on the file being readable.
    DecodeLudoData(nullptr, 0, record);
    char* data = nullptr;
    int length = 0;
    const bool whole = file->Read(data, length);
    if (whole && data && length > 0) DecodeLudoData(reinterpret_cast<const unsigned char*>(data),
                                                    static_cast<size_t>(length), record);
    // The buffer belongs to this method and is released whether or not the read was whole.
    if (data) CFileRD::ReleaseBuff(data);
    if (!whole) file->SetAside();
    // A file that reads whole but is empty counts as no save, yet is not set aside.
    return whole && length > 0 ? 0 : -1;
}

// ------------------------------------------------------------------ dialogs

void CLudoLayer::PlayingKinds(int* kinds) const {
    // Finished colours and those without pieces are reported as empty seats, so the dialogs see
    // only players still in the game.
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        kinds[c] = game.HasPieces(c) && !game.IsFinishedBy(c) ? game.GetSeatKind(c) : FLY_SEAT_EMPTY;
}

void CLudoLayer::touchEventPause() {
    int kinds[FLY_COLOR_COUNT];
    PlayingKinds(kinds);
    CPauseLayerFly* dialog = CPauseLayerFly::create(FLY_GAME_LUDO, kinds, [this](int code) { PauseCb(code); });
    if (!dialog) return;
    // Set only once the dialog exists, because its call-back is what clears it. The flag stops
    // update alone: a roll or a flight already started runs on to its end.
    paused = true;
    dialog->ShowAds();
    addChild(dialog, 999);
}

void CLudoLayer::PauseCb(int code) {
    switch (code) {
    case CPauseLayerFly::PAUSE_CONTINUE:
    case CPauseLayerFly::PAUSE_CLOSE:
        paused = false;
        break;
    case CPauseLayerFly::PAUSE_RESTART:
        Replay();
        break;
    case CPauseLayerFly::PAUSE_REMOVE:
        // This choice and the help leave paused set; the dialog that opens next clears it when it
        // closes, or at once if it cannot be made.
        ShowRemoveLayer();
        break;
    case CPauseLayerFly::PAUSE_HELP:
        ShowGuide();
        break;
    default:
        break;
    }
}

void CLudoLayer::ShowRemoveLayer() {
    int kinds[FLY_COLOR_COUNT];
    PlayingKinds(kinds);
    CRemoveLayer* dialog =
        CRemoveLayer::create(nameIndex, kinds, (FLY_COLOR_COUNT - game.GetOrientation()) % FLY_COLOR_COUNT,
                             [this](int code, std::vector<int> colours) { RemoveCb(code, std::move(colours)); });
    if (!dialog) {
        paused = false;
        return;
    }
    addChild(dialog, 999);
}

void CLudoLayer::RemoveCb(int code, std::vector<int> colours) {
    paused = false;
    if (code == CRemoveLayer::REMOVE_CANCEL) return;
    // Kept from before the removals, so the test below compares with the player whose turn it was
    // when the dialog closed.
    const int cur = game.GetCurColour();
    bool removed = false;
    bool currentRemoved = false;
    for (int colour : colours) {
        // A colour the rules refuse to remove keeps its sprites.
        if (!game.RemoveBy(colour)) continue;
        RemoveSeat(colour);
        removed = true;
        if (colour == cur) currentRemoved = true;
    }
    if (currentRemoved) {
        // The flight went with the removed piece, so AfterMove will not come to clear this. The
        // turn is then passed, as the player who held it is gone.
        movingPiece = -1;
        CutPlayer();
        ShowCurGuideSprite();
    }
    // Saved at once, or leaving before the next roll brings the removed player back.
    if (removed) WriteData(LUDO_STATE_PLAYING);
}

void CLudoLayer::ShowGuide() {
    paused = true;
    QuenzilAd::hideBanner();
    CGuideUI* guide = CGuideUI::create("Guide_Ludo", [this] { GuideCb(); }, "", "jpg");
    if (!guide) {
        engine::log("LudoLayer: no guide pages");
        // Without pages nobody could close the guide, so it counts as closed at once; otherwise
        // the game would stay paused.
        GuideCb();
        return;
    }
    guide->setName(kGuideName);
    addChild(guide, 9999);
    engine::MenuItemImage* skip =
        engine::MenuItemImage::create("MainScene/Skip.png", "MainScene/Skip.png", [this](engine::Ref*) {
            if (engine::Node* viewer = getChildByName(kGuideName)) viewer->removeFromParent();
            GuideCb();
        });
    if (skip) {
        skip->setPosition(engine::Vec2(100, 1190));
        engine::Menu* menu = engine::Menu::createWithItem(skip);
        menu->setPosition(engine::Vec2(0, 0));
        guide->addChild(menu, 1);
    }
    if (engine::Sprite* background = engine::Sprite::create("MainScene/GuideBg.jpg")) {
        const engine::Size size = engine::Director::getInstance()->getVisibleSize();
        background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        // Depth -1 draws the picture behind the guide's own content.
        guide->addChild(background, -1);
    }
}

void CLudoLayer::GuideCb() {
    paused = false;
    QuenzilAd::showBanner(1);
    engine::UserDefault::getInstance()->setBoolForKey(kGuideTag, true);
    // The viewer hides itself and calls this from its own touch handler: it goes on the next
    // frame, or it would eat the next back key.
    if (engine::Node* viewer = getChildByName(kGuideName)) viewer->runAction(engine::RemoveSelf::create());
}

void CLudoLayer::Replay() {
    // Play writes nothing itself, and the first save of the new game comes with its first roll.
    // Marking the old game as over keeps it from being resumed if the player leaves before that.
    WriteData(LUDO_STATE_OVER);
    paused = false;
    Play();
}

// ------------------------------------------------------------------ state

CLudoFeijiSprite* CLudoLayer::GetPiece(int colour, int number) const {
    // An index out of range gives null, just as a colour or piece that is not in the game does, so
    // callers need a single test. The getters below work the same way.
    if (colour < 0 || colour >= FLY_COLOR_COUNT || number < 0 || number >= LUDO_PIECES) return nullptr;
    return pieces[colour][number];
}

CLudoDiceSprite* CLudoLayer::GetDice(int colour) const {
    return colour >= 0 && colour < FLY_COLOR_COUNT ? dice[colour] : nullptr;
}

engine::Node* CLudoLayer::GetSeatBox(int colour) const {
    return colour >= 0 && colour < FLY_COLOR_COUNT ? boxes[colour] : nullptr;
}

engine::Sprite* CLudoLayer::GetArrow(int colour) const {
    return colour >= 0 && colour < FLY_COLOR_COUNT ? arrows[colour] : nullptr;
}
