/*
 * Plays the fight game on screen: the board object decides rules and positions, and this layer
 * shows them through timed actions. init either rebuilds a saved game or starts a new one. A throw
 * starts in update for a computer or in DiceCb for a human, and goes through HandleDice to Fly,
 * FlyRecursion and FlyRecursionOver, which ends the turn and saves. Actions running on dice,
 * planes and the shell serve as the lock between turns, so their tags and lengths matter. Pause
 * holds back update while a dialog is open.
 */
#include "flychess/CFlyFightLayer.h"

#include <algorithm>
#include <cstdio>

#include "common/PUB_Random.h"
#include "common/QuenzilAd.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CFeiJi.h"
#include "flychess/CFightTipLayer.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyOverLayer.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/CPauseLayerFly.h"
#include "flychess/CRemoveLayer.h"
#include "flychess/FlyChessAnimations.h"
#include "flychess/FlyChessSound.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/FlyDialogTouch.h"

namespace {

const char* const kSaveName = "zhandoufly.data";
const char* const kRootName = "Panel_Root";
const char* const kMapName = "Img_Map";
const char* const kLayouts[FLY_COLOR_COUNT] = {"FC_FightScene0.json", "FC_FightScene1.json", "FC_FightScene2.json",
                                               "FC_FightScene3.json"};

const char* const kBombAni = "FlyBombAniName";
const char* const kAimAni = "MiaoZhunAniName";
const char* const kWinAni = "WinAniName";

// Action tags: a pulsing plane, a plane's move (also a plane flying home), a die's roll.
const int kTagPulse = 1;
const int kTagMove = 2;
const int kTagDice = 4;

// Offsets of a seat's parts, combined with the colour by SeatTag to find or tag nodes under the
// root. SEAT_HITS is also the upper end of the loop in HideEmptySeats, so a part with a higher
// number would stay visible there.
enum { SEAT_POINTER = 2, SEAT_NAME = 3, SEAT_DICE = 4, SEAT_HITS = 5 };

// By corner: bottom-left, top-left, top-right, bottom-right.
const engine::Vec2 kDiceCorners[FLY_COLOR_COUNT] = {{200, 225}, {200, 1145}, {520, 1145}, {520, 225}};
const engine::Vec2 kNameCorners[FLY_COLOR_COUNT] = {{78, 310}, {78, 1228}, {642, 1228}, {642, 310}};

const float kRaise = 15.f;

// Turns a colour into a screen corner for the current view. With orientation 1, colour 1 gives 0
// (bottom-left) and colour 0 gives (0 - 1 + 4) % 4 = 3 (bottom-right). Adding the count first
// keeps the remainder from going negative.
int CornerOf(int colour, int orientation) { return (colour - orientation + FLY_COLOR_COUNT) % FLY_COLOR_COUNT; }

bool IsPlayingKind(int kind) { return kind == FLY_SEAT_HUMAN || kind == FLY_SEAT_COMPUTER; }

// Loads the frames once per name: a later game finds the animation in the cache and returns early.
// Files count from 1, as in FlyBomb_1.png to FlyBomb_7.png. Frames times delay is the playing
// time, so the bomb takes 7 x 0.2 = 1.4 seconds, a length that the waits in FlyRecursion build on.
void CacheAnimation(const char* name, const char* folder, const char* prefix, int frames, float delay) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (cache->getAnimation(name)) return;
    engine::Animation* animation = engine::Animation::create();
    for (int k = 1; k <= frames; ++k) {
        char file[96];
        snprintf(file, sizeof file, "%s/%s_%d.png", folder, prefix, k);
        animation->addSpriteFrameWithFile(file);
    }
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(true);
    cache->addAnimation(animation, name);
}

engine::FiniteTimeAction* AnimateNamed(const char* name) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
    // A missing animation becomes a delay of no length, so the sequence around it still runs its
    // later call-backs and the turn goes on.
    if (!animation) return engine::DelayTime::create(0.f);
    return engine::Animate::create(animation);
}

// Puts the sound into a sequence so that it starts when that step is reached. Only the pointer is
// captured, so the name must outlive the action; string literals do.
engine::FiniteTimeAction* Sound(const char* file) {
    return engine::CallFunc::create([file] { PlayFlychessEffect(file); });
}

// Searches depth first and returns the first match. The start node itself is not tested, and null
// in gives null out.
engine::Node* FindByTag(engine::Node* node, int tag) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = FindByTag(child, tag)) return found;
    }
    return nullptr;
}

// Reads the key that CFightTipLayer writes when its button is pressed; a tip with nothing stored
// yet counts as switched on.
bool TipSwitch(int code) {
    char key[32];
    snprintf(key, sizeof key, "Fight_Tip_%d", code);
    return engine::UserDefault::getInstance()->getBoolForKey(key, true);
}

}  // namespace

CFlyFightLayer::CFlyFightLayer()
    : Pause(false),
      SpriteTip(nullptr),
      BtnGo(nullptr),
      ImgEndFlag(nullptr),
      ImgEndFlag2(nullptr),
      SpriteShoot(nullptr),
      SpriteDice2(nullptr),
      SpriteDice(nullptr),
      orientation(0),
      dice{},
      nameIndex{},
      map(nullptr),
      root(nullptr),
      file(std::make_unique<CFileRD>(kSaveName)),
      moveUnderWay(false),
      lastRecord{} {
    // init overwrites the whole struct for a new game. A continued game replaces only word0,
    // flyMode and the seat kinds, so gameId and level keep the values given here.
    setting.word0 = 0;
    setting.gameId = 0;
    const int kinds[FLY_COLOR_COUNT] = {FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER};
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) setting.flyerType[c] = kinds[c];
    setting.level = FLY_LEVEL_NORMAL;
    setting.flyMode = FLY_TAKEOFF_56;
}

CFlyFightLayer::~CFlyFightLayer() = default;

// ------------------------------------------------------------------ set-up

bool CFlyFightLayer::init() {
    if (!engine::Layer::init()) return false;
    LoadDiceAni();
    CacheAnimation(kBombAni, "fightfly_all/FlyBomb", "FlyBomb", 7, 0.2f);
    CacheAnimation(kAimAni, "fightfly_all/MiaoZhun", "MiaoZhun", 9, 0.1f);
    CacheAnimation(kWinAni, "fightfly_all/Fight_Win", "Fight_Win", 12, 0.1f);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create("fightfly_all/Fight_Bg.png");
    background->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    engine::Sprite* tip = engine::Sprite::create("fightfly_all/Fight_AddOne.png");
    tip->setPosition(engine::Vec2(origin.x + visible.width / 2, 758));
    tip->setVisible(false);
    addChild(tip, 1000);
    setSpriteTip(tip);

    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    FightFlyData saved;
    const bool read = ReadData(&saved) == 0;
    if (read && !saved.IsSound()) {
        // Colours, kinds or cells out of range would put planes nowhere on the board; a finished
        // game's record is checked too, so that a new game's save does not replace it unseen.
        engine::log("FightFlyLayer: %s is damaged, a new game starts", kSaveName);
        file->SetAside();
    }
    // Two tests on purpose: a record can be sound and still not be one to go on with, such as that
    // of a finished game. Then a new game starts without setting the file aside.
    const bool continuing = read && saved.IsValid();
    if (continuing) {
        // Holds update back until the choice dialog's call-back clears it; otherwise a computer
        // could throw behind the dialog.
        Pause = true;
        setting.word0 = 1;
        setting.flyMode = cfg->GetFlyMode2();
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            // The seat kinds of a continued game come from the settings and not from the record,
            // which is why RemoveCb writes them after each confirmed removal.
            const int kind = cfg->GetFlyerType2(c);
            setting.flyerType[c] = IsPlayingKind(kind) ? kind : FLY_SEAT_EMPTY;
        }
        // The order matters from here on: the orientation picks the layout and the name order, the
        // layout supplies the map, and the planes need both the map and the board's state.
        ResetSomeData();
        CalcName();
        if (!LoadMap()) return false;
        CreateAllFeiJi(saved);
        // The saved turn may belong to a seat that no longer plays. HandleDice does nothing for
        // such a seat, so the game would stand still unless the turn moved on.
        if (!IsPlayingKind(setting.flyerType[board.GetCurColour()])) board.CutPlayer();
        CreateDiceSprite();
        CreateNameImg();
        CreateShootSprite();
        if (CChoiceLayer* choice = CChoiceLayer::create([this] { setPause(false); })) addChild(choice, 999);
    } else {
        Pause = false;
        setting = g_stArrSetting[FLY_GAME_FIGHT];
        g_stArrSetting[FLY_GAME_FIGHT].word0 = 0;
        // The set-up is stored at once, because a later start that continues this game reads rule
        // and seats from these keys.
        cfg->SetFlyMode2(setting.flyMode);
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) cfg->SetFlyerType2(c, setting.flyerType[c]);
        ResetSomeData();
        CalcName();
        if (!LoadMap()) return false;
        CreateAllFeiJi();
        CreateDiceSprite();
        CreateNameImg();
        CreateShootSprite();
        ShowTaskTip();
    }
    ShowCurGuideSprite();
    CreateMarkers();
    BindPauseButton();
    scheduleUpdate();
    setName("FightFlyLayerName");
    // A starting record, so that RemoveCb has something valid to edit if a move is interrupted
    // before the first save.
    lastRecord = board.ToRecord(FIGHT_SAVE_PLAYING);
    ResetDiceSprite();
    engine::Sprite* winner = engine::Sprite::create();
    winner->setName("Winner");
    winner->setVisible(false);
    addChild(winner, 5);
    return true;
}

void CFlyFightLayer::onEnter() {
    engine::Layer::onEnter();
    QuenzilAd::showBanner(1);
    Stat_GameStartTime();
}

void CFlyFightLayer::onExit() {
    QuenzilAd::hideBanner();
    Stat_GameStopTime("Danji_Wuq_Fight");
    engine::Layer::onExit();
}

// Feeds the seats and the take-off rule to the board and takes the orientation back from it.
// LoadMap, CalcName and CornerOf depend on that value, so this runs before them.
void CFlyFightLayer::ResetSomeData() {
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) board.SetSeatKind(c, setting.flyerType[c]);
    board.SetTakeOffRule(setting.flyMode);
    orientation = board.ResetSomeData();
    g_iFightIndexMap = orientation;
}

// Numbers humans and computers separately, starting from the orientation's colour. With
// orientation 1 and colours 0 to 3 being computer, human, computer, human, the walk is 1, 2, 3, 0
// and the numbers by colour are 2, 1, 1, 2. Empty seats get 0. The second four entries repeat the
// first four.
void CFlyFightLayer::CalcName() {
    int humans = 0;
    int computers = 0;
    for (int k = 0; k < FLY_COLOR_COUNT; ++k) {
        const int c = (orientation + k) % FLY_COLOR_COUNT;
        const int kind = setting.flyerType[c];
        nameIndex[c] = kind == FLY_SEAT_HUMAN ? ++humans : kind == FLY_SEAT_COMPUTER ? ++computers : 0;
        nameIndex[FLY_COLOR_COUNT + c] = nameIndex[c];
    }
}

// Replaces the layout. The dice, planes, markers and shell hang below the old root, so their
// pointers are cleared with it and must be made again by the Create methods. On false the map is
// null, and those methods that need it return early.
bool CFlyFightLayer::LoadMap() {
    removeChildByName(kRootName);
    root = nullptr;
    map = nullptr;
    SpriteShoot = nullptr;
    ImgEndFlag = nullptr;
    ImgEndFlag2 = nullptr;
    BtnGo = nullptr;
    for (CLudoDiceSprite*& die : dice) die = nullptr;
    planes.clear();
    engine::ui::Widget* layout = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayouts[orientation]);
    if (!layout) {
        engine::log("FightFlyLayer: cannot load %s", kLayouts[orientation]);
        return false;
    }
    layout->setName(kRootName);
    addChild(layout, 1);
    root = layout;
    map = engine::ui::Helper::seekWidgetByName(layout, kMapName);
    if (!map) {
        engine::log("FightFlyLayer: %s has no %s", kLayouts[orientation], kMapName);
        return false;
    }
    return true;
}

CFeiJi* CFlyFightLayer::AddFeiJi(FightPlane* state) {
    CFeiJi* plane = CFeiJi::create(state->colour, state->kind);
    if (!plane) return nullptr;
    plane->Bind(&board, state);
    plane->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    plane->SetTapHandler([this](CFeiJi* p) { return TapPlane(p); });
    map->addChild(plane, 2);
    // The plane joins the list before it is placed, since CalcPosBy finds sprites through that
    // list. With two planes saved on one cell, the first takes the centre and the second sees it
    // there and moves aside.
    planes.push_back(plane);
    plane->setPosition(CalcPosBy(state->pos));
    plane->SetFeijiTextureBy();
    return plane;
}

void CFlyFightLayer::RemoveAllFeiJi() {
    for (CFeiJi* plane : planes) plane->removeFromParent();
    planes.clear();
}

// For a new game: the board is emptied and makes its starting planes, and each state then gets a
// sprite bound to it.
void CFlyFightLayer::CreateAllFeiJi() {
    RemoveAllFeiJi();
    board.Clear();
    board.CreateAllFeiJi();
    if (!map) return;
    for (FightPlane* state : board.GetPlanes()) AddFeiJi(state);
}

void CFlyFightLayer::CreateAllFeiJi(const FightFlyData& data) {
    RemoveAllFeiJi();
    // The board must hold the recorded planes first, because the sprites are bound to pointers
    // into it.
    board.FromRecord(data);
    if (!map) return;
    for (FightPlane* state : board.GetPlanes()) AddFeiJi(state);
}

// Matches by the address of the state and not by colour or cell. Null means that the sprite is
// gone, as after a removal, and callers test for it.
CFeiJi* CFlyFightLayer::FindPlane(const FightPlane* state) const {
    for (CFeiJi* plane : planes)
        if (plane->GetState() == state) return plane;
    return nullptr;
}

engine::Node* CFlyFightLayer::FindSeatNode(int tag) const { return FindByTag(root, tag); }

void CFlyFightLayer::HideEmptySeats() {
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (IsPlayingKind(setting.flyerType[c])) continue;
        for (int k = 0; k <= SEAT_HITS; ++k)
            if (engine::Node* node = FindSeatNode(SeatTag(c, k))) node->setVisible(false);
    }
}

void CFlyFightLayer::CreateDiceSprite() {
    if (!root) return;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        const int kind = setting.flyerType[c];
        if (IsPlayingKind(kind)) {
            // Only playing seats get a die; the entry of an empty seat stays null, which the users
            // of dice check.
            CLudoDiceSprite* die = CLudoDiceSprite::create(c, kind, [this](CLudoDiceSprite* d) { DiceCb(d); });
            if (die) {
                die->setTag(SeatTag(c, SEAT_DICE));
                die->setPosition(kDiceCorners[CornerOf(c, orientation)]);
                die->setScale(0.5f);
                root->addChild(die, 5);
                dice[c] = die;
            }
        }
        if (engine::Node* pointer = FindSeatNode(SeatTag(c, SEAT_POINTER))) {
            pointer->setVisible(false);
            // Swings 8 units left and back in 0.6 seconds without end. It runs on while hidden, so
            // ShowCurGuideSprite only has to switch the visibility.
            pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(0.3f, engine::Vec2(-8, 0)), engine::MoveBy::create(0.3f, engine::Vec2(8, 0)))));
        }
    }
    HideEmptySeats();
}

void CFlyFightLayer::CreateNameImg() {
    if (!root) return;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        const int kind = setting.flyerType[c];
        if (!IsPlayingKind(kind)) continue;
        char text[96];
        snprintf(text, sizeof text, "%s%d", g_arrPlayerName[kind].c_str(), nameIndex[c]);
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 32);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setTag(SeatTag(c, SEAT_NAME));
        label->setPosition(kNameCorners[CornerOf(c, orientation)]);
        root->addChild(label);
    }
}

// The shell is one reused sprite that stays hidden between shots. Its actions also work as a
// clock: MoveRuns counts them, so no throw starts while a shot plays.
void CFlyFightLayer::CreateShootSprite() {
    if (!map) return;
    engine::Sprite* shell = engine::Sprite::create("fightfly_all/FlyShoot.png");
    shell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shell->setVisible(false);
    map->addChild(shell, 9999);
    setSpriteShoot(shell);
}

void CFlyFightLayer::CreateMarkers() {
    if (!map) return;
    engine::ui::ImageView* flag = engine::ui::ImageView::create("fightfly_all/EndFlag.png");
    flag->setVisible(false);
    map->addChild(flag, 5);
    setImgEndFlag(flag);
    engine::Sprite* aim = engine::Sprite::create("fightfly_all/EndFlag.png");
    aim->setVisible(false);
    map->addChild(aim, 5);
    setImgEndFlag2(aim);
    engine::ui::Button* go = engine::ui::Button::create("fightfly_all/go.png");
    go->setVisible(false);
    go->setTouchEnabled(false);
    map->addChild(go);
    setBtnGo(go);
}

void CFlyFightLayer::BindPauseButton() {
    if (!root) return;
    if (auto* pause = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root, "Btn_Pause"))) {
        pause->setPressedActionEnabled(true);
        FlyDialogOnRelease(pause, [this](engine::ui::Widget*) { TouchEventPauseBtn(); });
    }
}

// Must follow each change of turn. It shows the current colour's die only, and the pointer only
// when that colour is a human.
void CFlyFightLayer::ShowCurGuideSprite() {
    const int cur = board.GetCurColour();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (engine::Node* pointer = FindSeatNode(SeatTag(c, SEAT_POINTER)))
            pointer->setVisible(c == cur && setting.flyerType[c] == FLY_SEAT_HUMAN);
        if (dice[c]) dice[c]->setVisible(c == cur);
    }
}

// ------------------------------------------------------------------ turns

bool CFlyFightLayer::AnyPlaneRuns(int tag) const {
    for (const CFeiJi* plane : planes)
        if (plane->getNumberOfRunningActionsByTag(tag) > 0) return true;
    return false;
}

// Counts untagged and tagged actions alike on all dice, so the one-second wait before a turn is
// passed blocks new throws as well.
bool CFlyFightLayer::AnyDieRuns() const {
    for (const CLudoDiceSprite* die : dice)
        if (die && die->getNumberOfRunningActions() > 0) return true;
    return false;
}

// A shot keeps the shell busy while the shooter itself may stand still, so both are looked at. The
// delay of ShowTaskTip runs on the shell too and counts here.
bool CFlyFightLayer::MoveRuns() const {
    return AnyPlaneRuns(kTagMove) || (SpriteShoot && SpriteShoot->getNumberOfRunningActions() > 0);
}

bool CFlyFightLayer::RollRuns() const {
    const CLudoDiceSprite* die = dice[board.GetCurColour()];
    return die && die->getNumberOfRunningActionsByTag(kTagDice) > 0;
}

// A pulsing plane means that a human has thrown and still has to choose. It must block another
// throw by that human, though not the tap on the plane, so TapPlane leaves this part out.
bool CFlyFightLayer::IsBusy() const { return AnyDieRuns() || MoveRuns() || AnyPlaneRuns(kTagPulse); }

void CFlyFightLayer::update(float) {
    // Stops new computer turns and the hit counters; actions already running go on to their end.
    if (Pause) return;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (!IsPlayingKind(setting.flyerType[c])) continue;
        engine::Node* panel = FindSeatNode(SeatTag(c, SEAT_HITS));
        if (!panel) continue;
        if (auto* label = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(
                dynamic_cast<engine::ui::Widget*>(panel), "AtlasLabel_Real")))
            label->setString(std::to_string(board.CalcHitCountBy(c)));
    }
    // Without this test a new roll would start on each frame while the last one was still playing.
    if (AnyDieRuns() || MoveRuns()) return;
    // A won game waits for its result board: a throw now would move and save under it.
    if (board.IsFinished()) return;
    if (setting.flyerType[board.GetCurColour()] == FLY_SEAT_COMPUTER) HandleDice();
}

int CFlyFightLayer::GetRoll() { return PUB_GetRandWithRange(1, 6); }

void CFlyFightLayer::DiceCb(CLudoDiceSprite*) {
    // A tap on any die reaches this, and HandleDice rolls the die of the current colour whichever
    // one was tapped.
    if (setting.flyerType[board.GetCurColour()] == FLY_SEAT_COMPUTER) return;
    if (IsBusy()) return;
    HandleDice();
}

void CFlyFightLayer::SetDiceSpriteIcon() {
    if (CLudoDiceSprite* die = dice[board.GetCurColour()]) die->SetDiceIcon(board.GetDicePoint());
}

// The face is set before the value is cleared. After CutPlayer the current die belongs to the next
// colour, so it shows the throw just used, while -1 tells Fly that no throw is pending.
void CFlyFightLayer::ResetDiceSprite() {
    SetDiceSpriteIcon();
    board.SetDicePoint(-1);
}

void CFlyFightLayer::CutPlayer() { board.CutPlayer(); }

// Both kinds of player roll through one sequence on the current die. The computer waits a second
// first and goes on to AI_Fly by itself; the human's sequence ends in SetFeiJiStatus, which may
// wait for a tap.
void CFlyFightLayer::HandleDice() {
    const int cur = board.GetCurColour();
    const int kind = setting.flyerType[cur];
    CLudoDiceSprite* die = dice[cur];
    if (!IsPlayingKind(kind) || !die) return;
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    std::vector<engine::FiniteTimeAction*> steps;
    if (kind == FLY_SEAT_COMPUTER) {
        steps.push_back(engine::DelayTime::create(1.0f));
        steps.push_back(Sound("VykAudio/Roll.mp3"));
        steps.push_back(AnimateNamed(FLY_DICE_ANI_NAME));
        // The value is drawn only when the rolling animation has ended, so until then the board
        // does not hold the new throw.
        steps.push_back(engine::CallFunc::create([this] {
            board.SetDicePoint(GetRoll());
            SetDiceSpriteIcon();
            AI_SetFeiJiStatus();
        }));
        // Leaves the thrown face visible for a moment before the computer moves.
        steps.push_back(engine::DelayTime::create(0.4f));
        steps.push_back(engine::CallFunc::create([this] { AI_Fly(); }));
    } else {
        if (engine::Animation* effect = cache->getAnimation(FLY_DICE2_ANI_NAME)) {
            if (engine::Node* parent = die->getParent()) {
                engine::Sprite* sprite = engine::Sprite::create();
                sprite->setPosition(die->getPosition());
                parent->addChild(sprite, die->getLocalZOrder());
                sprite->runAction(engine::Sequence::create(engine::Animate::create(effect), engine::RemoveSelf::create()));
            }
        }
        steps.push_back(Sound("VykAudio/Roll.mp3"));
        steps.push_back(AnimateNamed(FLY_DICE_ANI_NAME));
        steps.push_back(engine::CallFunc::create([this] {
            board.SetDicePoint(GetRoll());
            SetDiceSpriteIcon();
            SetFeiJiStatus();
        }));
    }
    engine::Action* roll = engine::Sequence::create(steps);
    // The tag makes RollRuns see this as a roll, apart from other actions on the die.
    roll->setTag(kTagDice);
    die->runAction(roll);
}

void CFlyFightLayer::FlashTip(const char* picture) {
    if (!SpriteTip) return;
    // Ends the previous flash first; its pending Hide would otherwise cut the new picture short.
    SpriteTip->stopAllActions();
    SpriteTip->setTexture(picture);
    SpriteTip->runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(1.f),
                                                  engine::Hide::create()));
}

// Marks the planes a human may pick. The pulse has no end of its own: Fly, DropTurn or RemoveCb
// has to stop it and set the scale back to 1.
void CFlyFightLayer::PulsePlanes(const std::vector<FightPlane*>& movable) {
    for (FightPlane* state : movable) {
        CFeiJi* plane = FindPlane(state);
        if (!plane) continue;
        engine::Action* pulse = engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1.0f)));
        pulse->setTag(kTagPulse);
        plane->runAction(pulse);
    }
}

// Decides what follows a human's throw. One movable plane flies at once, several pulse and wait
// for TapPlane, and with none the turn passes after a second.
void CFlyFightLayer::SetFeiJiStatus() {
    const std::vector<FightPlane*> movable = board.MovablePlanes();
    if (!movable.empty()) {
        if (board.GetDicePoint() == 6) {
            PlayFlychessEffect("VykAudio/Fight_Six.mp3");
            FlashTip("fightfly_all/Fight_AddOne.png");
        }
        if (movable.size() == 1) {
            if (CFeiJi* plane = FindPlane(movable.front())) Fly(plane);
        } else {
            PulsePlanes(movable);
        }
        return;
    }
    if (engine::UserDefault::getInstance()->getIntegerForKey("Fight_Tip_6", 0) == 0)
        FlashTip("fightfly_all/Fight_Wufaqifei.png");
    CLudoDiceSprite* die = dice[board.GetCurColour()];
    // The turn must change before the pointer and the die are refreshed, since both look up the
    // current colour.
    auto pass = [this] {
        CutPlayer();
        ShowCurGuideSprite();
        ResetDiceSprite();
        ShowTip(5);
    };
    if (!die) {
        pass();
        return;
    }
    engine::Action* wait = engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create(pass));
    // Tagged like a roll, so that RollRuns also covers the wait before the turn is passed.
    wait->setTag(kTagDice);
    die->runAction(wait);
}

// Only shows the notice for a computer's throw; whether and what it moves is settled later in
// AI_Fly.
void CFlyFightLayer::AI_SetFeiJiStatus() {
    const int value = board.GetDicePoint();
    if (board.HasPlaneOut(board.GetCurColour()) || board.IsStartFlyPoint(value)) {
        if (value == 6) FlashTip("fightfly_all/Fight_AddOne.png");
    } else {
        FlashTip("fightfly_all/Fight_Wufaqifei.png");
    }
}

void CFlyFightLayer::AI_Fly() {
    FightPlane* chosen = board.AI_SelectFeijiBy(board.GetCurColour(), board.GetDicePoint());
    if (CFeiJi* plane = chosen ? FindPlane(chosen) : nullptr) {
        Fly(plane);
        return;
    }
    // No plane can use the throw, so the turn passes at once and without a tip.
    CutPlayer();
    ShowCurGuideSprite();
    ResetDiceSprite();
}

bool CFlyFightLayer::TapPlane(CFeiJi* plane) {
    // Returns true only when the tap started a move. The computer's planes cannot be moved by
    // hand.
    if (setting.flyerType[board.GetCurColour()] == FLY_SEAT_COMPUTER) return false;
    // While a bomb's shell flies or planes fly home the throw is still in use: a second plane
    // would move with it.
    if (AnyDieRuns() || MoveRuns() || !board.canGo(plane->GetState())) return false;
    Fly(plane);
    return true;
}

// ------------------------------------------------------------------ moves

engine::Vec2 CFlyFightLayer::CalcPosBy(const PathPoint& cell) const {
    char name[32];
    snprintf(name, sizeof name, "Image_%d", cell.id);
    engine::ui::Widget* widget = map ? engine::ui::Helper::seekWidgetByName(map, name) : nullptr;
    const engine::Vec2 at = widget ? widget->getPosition() : engine::Vec2();
    std::vector<FightPlane*> here;
    const int n = board.HasFeijiCount(cell, &here);
    // A lone plane stays in the centre, as do planes in groups larger than three; only two or
    // three are spread.
    if (n != 2 && n != 3) return at;
    bool centreTaken = false;
    // The offset is used only if a sprite already stands exactly on the centre, so a plane
    // arriving at a place just vacated takes the middle.
    for (FightPlane* state : here) {
        const CFeiJi* plane = FindPlane(state);
        if (plane && plane->getPosition() == at) centreTaken = true;
    }
    if (!centreTaken) return at;
    engine::Vec2 offset(15, 10);
    if (cell.kind == FIGHT_CELL_START)
        offset = cell.colour == FLY_COLOR_RED || cell.colour == FLY_COLOR_GREEN ? engine::Vec2(25, 0) : engine::Vec2(0, 25);
    // With the centre at (100, 200), a second plane on a plain cell goes to (115, 210) and a third
    // to (85, 190). On a red start cell the second goes to (125, 200).
    return n == 2 ? at + offset : at - offset;
}

// The point shots aim at: 15 units above the cell's centre, without the spreading of CalcPosBy, so
// a shot at a group goes to its middle.
engine::Vec2 CFlyFightLayer::CalcPosBy2(const PathPoint& cell) const {
    char name[32];
    snprintf(name, sizeof name, "Image_%d", cell.id);
    engine::ui::Widget* widget = map ? engine::ui::Helper::seekWidgetByName(map, name) : nullptr;
    return (widget ? widget->getPosition() : engine::Vec2()) + engine::Vec2(0, kRaise);
}

void CFlyFightLayer::SetFeijiTexture(CFeiJi* plane, const PathPoint& cell) { plane->SetFeijiTextureBy(cell); }

void CFlyFightLayer::Fly(CFeiJi* plane) {
    for (CFeiJi* p : planes) {
        p->stopActionByTag(kTagPulse);
        p->setScale(1.0f);
    }
    FightPlane* state = plane->GetState();
    // The last check before the board changes: a throw must be pending, the plane must belong to
    // the current colour and the rules must allow the move. Nothing on the board has been altered
    // if it fails.
    if (board.GetDicePoint() == -1 || state->colour != board.GetCurColour() || !board.canFly(state)) {
        engine::log("FightFlyLayer: this plane cannot move now");
        return;
    }
    for (CFeiJi* p : planes) p->setLocalZOrder(p == plane ? 3 : 2);
    // From here until FlyRecursionOver or the end of the take-off, the board may be ahead of the
    // screen; RemoveCb reads this flag to decide what may be saved.
    moveUnderWay = true;

    if (state->pos.kind != FIGHT_CELL_HANGAR) {
        // The shot flag and the path belong to one move. FlyRecursion and ShowMsg read them later,
        // so leftovers of the last move must go first.
        board.SetShotThisMove(false);
        board.GetPath().clear();
        board.CalcPath(state, board.GetDicePoint(), board.GetPath());
        FlyRecursion(plane, 0);
        return;
    }

    // The board moves the plane first, so the texture and the target position below already use
    // the new cell.
    board.TakeOff(state);
    plane->SetFeijiTextureBy();
    // The call-back holds a reference, because the sprite can be removed from the map while the
    // action is still pending.
    engine::RefPtr<CFeiJi> keep(plane);
    engine::Action* takeOff = engine::Sequence::create(
        Sound("VykAudio/Fight_TakeOff.mp3"), engine::MoveTo::create(0.2f, CalcPosBy(state->pos)),
        engine::CallFunc::create([this, keep] {
            moveUnderWay = false;
            // A six keeps the turn for another throw; another take-off value passes it on.
            if (board.GetDicePoint() == 6) {
                ShowMsg(keep.get(), 6, false, false);
            } else {
                CutPlayer();
                ShowCurGuideSprite();
            }
            ResetDiceSprite();
        }));
    takeOff->setTag(kTagMove);
    plane->runAction(takeOff);
    if (ImgEndFlag) ImgEndFlag->setVisible(false);
    // Saved with the turn the take-off leads to: leaving during it must not give the colour
    // another throw.
    FightFlyData data = board.ToRecord(FIGHT_SAVE_PLAYING);
    // Only the copy is changed: the board itself passes the turn when the animation ends. With a 5
    // the record already names the next colour, with a 6 it keeps the current one.
    if (board.GetDicePoint() != 6) data.curColour = board.NextColour();
    WriteRecord(data);
}

// Plays a shot and then runs the steps in after. The main shell waits 1.0 s, flies 0.6 s and
// explodes for 1.4 s, so these steps start about 3.0 s after the call. Callers with waits of their
// own count on that length.
void CFlyFightLayer::Shoot(CFeiJi* plane, const PathPoint& target, const char* aimSound,
                           std::vector<engine::FiniteTimeAction*> after) {
    const engine::Vec2 from = plane->getPosition() + engine::Vec2(0, kRaise);
    const engine::Vec2 to = CalcPosBy2(target);
    if (ImgEndFlag2) {
        engine::ui::ImageView* flag = ImgEndFlag;
        ImgEndFlag2->stopAllActions();
        ImgEndFlag2->setPosition(to);
        ImgEndFlag2->setTexture("fightfly_all/Fight_ShootBox.png");
        ImgEndFlag2->setVisible(true);
        ImgEndFlag2->runAction(engine::Sequence::create(AnimateNamed(kAimAni), engine::Hide::create(),
                                                        engine::CallFunc::create([flag] {
                                                            if (flag) flag->setVisible(false);
                                                        })));
    }
    PlayFlychessEffect(aimSound);
    // Two extra shells make it a salvo: they land after 1.4 and 1.6 seconds and remove themselves.
    // No other code refers to them, so they have no effect on the turn.
    for (float wait : {0.8f, 1.0f}) {
        engine::Sprite* extra = engine::Sprite::create("fightfly_all/FlyShoot.png");
        extra->setPosition(from);
        map->addChild(extra, 9999);
        extra->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::MoveTo::create(0.6f, to),
                                                  engine::RemoveSelf::create()));
    }
    if (!SpriteShoot) return;
    SpriteShoot->stopAllActions();
    SpriteShoot->setPosition(from);
    SpriteShoot->setVisible(true);
    std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(1.0f), Sound("VykAudio/Fight_Shoot.mp3"),
                                                    engine::MoveTo::create(0.6f, to), Sound("VykAudio/Fight_Bomb.mp3"),
                                                    AnimateNamed(kBombAni)};
    steps.insert(steps.end(), after.begin(), after.end());
    SpriteShoot->runAction(engine::Sequence::create(steps));
}

// Plays the path from the given index on. It looks for a target first: a bomb ends the move, a
// shot walks to the cell hit and calls this method again for the rest, and without a target the
// plane walks to the end.
void CFlyFightLayer::FlyRecursion(CFeiJi* plane, size_t from) {
    FightPlane* state = plane->GetState();
    const std::vector<PathPoint>& path = board.GetPath();
    // Reached when the shot hit the last cell of the path: with six cells, at = 5 calls this again
    // with 6, and the move just ends.
    if (from >= path.size()) {
        FlyRecursionOver(plane, false);
        return;
    }
    size_t at = 0;
    std::vector<FightPlane*> enemies;
    const int target = board.FindTarget(state, from, &at, &enemies);
    engine::RefPtr<CFeiJi> keep(plane);
    engine::Sprite* shell = SpriteShoot;

    if (target == FightBoard::TARGET_BOMB) {
        // The board is told at once, while the planes go home only when the shell has exploded.
        // The win test below can therefore be made now.
        board.ApplyBomb(state, enemies);
        // Order of the steps: the planes are sent home first, then the turn ends, and the shell is
        // hidden last.
        Shoot(plane, path[at], "VykAudio/Fight_Shoot.mp3",
              {engine::CallFunc::create([this, keep, enemies] { HitOver(keep.get(), enemies); }),
               engine::CallFunc::create([this, keep] { FlyRecursionOver(keep.get(), true); }),
               engine::CallFunc::create([shell] { shell->setVisible(false); })});
        // Three seconds is the length of the shell's own steps (1.0 + 0.6 + 1.4), so the result
        // board does not cover the explosion.
        if (board.IsGameOver(board.GetCurColour(), enemies.front()->colour))
            plane->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                                      engine::CallFunc::create([this] { EndGame(); })));
        return;
    }

    size_t last = path.size() - 1;
    int shotColour = -1;
    std::vector<engine::FiniteTimeAction*> steps;
    if (target == FightBoard::TARGET_SHOT) {
        board.ApplyShot(state);
        shotColour = enemies.front()->colour;
        Shoot(plane, path[at], "VykAudio/Fight_PreShoot.mp3",
              {engine::CallFunc::create([shell] { shell->setVisible(false); }),
               engine::CallFunc::create([this, keep, enemies] { HitOne(keep.get(), enemies); })});
        // The first leg stops at the cell that was hit. The 3.3 seconds outlast the shot's 3.0,
        // and so also the 0.3 seconds that the planes hit need to fly home.
        last = at;
        steps.push_back(engine::DelayTime::create(3.3f));
    }
    const size_t end = path.size() - 1;
    for (size_t i = from; i <= last; ++i) {
        // Copied, because the call-back below runs later and must not depend on the board's shared
        // path list.
        const PathPoint e = path[i];
        // A stop in the middle of the path sounds like a jump; the last cell uses the walking
        // sound even when its stop is 1.
        const bool jump = e.stop == 1 && i != end;
        steps.push_back(Sound(jump ? "VykAudio/Fight_Jump.mp3" : "VykAudio/Fight_Zouzi.mp3"));
        steps.push_back(engine::MoveTo::create(0.4f, CalcPosBy(e)));
        steps.push_back(engine::CallFunc::create([this, keep, e] { SetFeijiTexture(keep.get(), e); }));
    }
    const bool shot = target == FightBoard::TARGET_SHOT;
    steps.push_back(engine::CallFunc::create([this, keep, shotColour, shot, at] {
        // Without a shot the colour passed here is -1. On a win the plane keeps a tagged action
        // for two more seconds, so MoveRuns stays true until the result appears.
        if (board.IsGameOver(board.GetCurColour(), shotColour)) {
            engine::Action* wait =
                engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([this] { EndGame(); }));
            wait->setTag(kTagMove);
            keep->runAction(wait);
            return;
        }
        if (shot) {
            // The walk goes on behind the cell hit: after a hit at index 2 it continues from 3 and
            // may find another target there.
            FlyRecursion(keep.get(), at + 1);
            return;
        }
        if (ImgEndFlag) ImgEndFlag->setVisible(false);
        FlyRecursionOver(keep.get(), false);
    }));
    engine::Action* walk = engine::Sequence::create(steps);
    walk->setTag(kTagMove);
    plane->runAction(walk);
}

// Stops the per-frame update, so no computer throws under the result board, and writes the
// finished state as the record.
void CFlyFightLayer::EndGame() {
    GameOver();
    unscheduleUpdate();
    WriteData(FIGHT_SAVE_OVER);
}

void CFlyFightLayer::FlyRecursionOver(CFeiJi* plane, bool bombed) {
    // The mover's player was removed during the bomb: the turn has already gone on.
    if (!moveUnderWay) return;
    moveUnderWay = false;
    FightPlane* state = plane->GetState();
    // Comes before FinishMove and ResetDiceSprite, because the choice of tip needs the throw and
    // the path of the move just made.
    ShowMsg(plane, board.GetDicePoint(), bombed, board.GetShotThisMove());
    if (board.FinishMove(state, bombed)) ShowCurGuideSprite();
    ResetDiceSprite();
    // Once a colour has won, the finished game's record must stay the last one written.
    if (!board.IsFinished()) WriteData(FIGHT_SAVE_PLAYING);
    // A bombing plane has been sent home by HitOver and is still flying there; placing it here
    // would make it jump.
    if (!bombed) {
        plane->SetFeijiTextureBy();
        plane->setPosition(CalcPosBy(state->pos));
    }
}

void CFlyFightLayer::FlyTo(CFeiJi* plane, const PathPoint& cell, bool animated) {
    FightPlane* state = plane->GetState();
    state->pos = cell;
    if (!animated) {
        plane->setPosition(CalcPosBy(cell));
    } else {
        engine::RefPtr<CFeiJi> keep(plane);
        engine::Action* home = engine::Sequence::create(
            engine::MoveTo::create(0.3f, CalcPosBy(cell)), engine::CallFunc::create([this] { ResetDiceSprite(); }),
            engine::CallFunc::create([this, keep] { keep->setPosition(CalcPosBy(keep->GetState()->pos)); }));
        // Counts as a move, so no throw starts while planes are flying home.
        home->setTag(kTagMove);
        plane->runAction(home);
    }
    plane->SetFeijiTextureBy();
}

void CFlyFightLayer::HitOne(CFeiJi*, const std::vector<FightPlane*>& enemies) {
    for (FightPlane* enemy : enemies) {
        // A plane without a sprite is still sent home on the board; only the flight is left out.
        CFeiJi* sprite = FindPlane(enemy);
        const PathPoint slot = board.SendHome(enemy);
        if (sprite) FlyTo(sprite, slot, true);
    }
    // A shell still landing after its shooter's player was removed: no move's end saves this.
    if (!moveUnderWay && !board.IsFinished()) WriteData(FIGHT_SAVE_PLAYING);
}

// A bomb costs the attacker its plane too. If its sprite has already been removed, only the
// enemies go home.
void CFlyFightLayer::HitOver(CFeiJi* plane, const std::vector<FightPlane*>& enemies) {
    HitOne(plane, enemies);
    if (!FindPlane(plane->GetState())) return;
    const PathPoint slot = board.SendHome(plane->GetState());
    FlyTo(plane, slot, true);
}

// ------------------------------------------------------------------ tips, dialogs, end

void CFlyFightLayer::ShowMsg(CFeiJi* plane, int value, bool bombed, bool shot) {
    // One tip at most follows a move, and the first match below wins: a six hides the others, then
    // come bomb, shot, passing over a group, jump and stacking. Moves of computer planes show
    // none.
    if (!plane || plane->getKind() != FLY_SEAT_HUMAN) return;
    if (value == 6) {
        ShowTip(6);
        return;
    }
    if (bombed) {
        ShowTip(2);
        return;
    }
    if (shot) {
        ShowTip(3);
        return;
    }
    const FightPlane* state = plane->GetState();
    const std::vector<PathPoint>& path = board.GetPath();
    if (path.empty()) return;
    for (const PathPoint& e : path) {
        // Only cells passed without stopping count here, so a landing on a cell is not reported as
        // flying over it.
        if (e.stop == 0 && board.HasOver(state, e)) {
            ShowTip(1);
            return;
        }
    }
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i].stop == 1 && path[i].colour == state->colour && path[i + 1].special == FIGHT_SPECIAL_ENTRY) {
            ShowTip(4);
            return;
        }
    }
    // The mover already stands on the last cell, so two means that it has joined one other plane
    // there.
    if (board.HasFeijiCount(path.back(), nullptr) >= 2) ShowTip(0);
}

void CFlyFightLayer::ShowTip(int code) {
    // The task tip's answer is the master switch: once it is stored as off, the tips shown here
    // stay away whatever their own keys say.
    if (!TipSwitch(CFightTipLayer::FIGHT_TIP_TASK) || !TipSwitch(code)) return;
    engine::Node* parent = getParent();
    CFightTipLayer* tip = CFightTipLayer::create(code, [this] { setPause(false); });
    if (!parent || !tip) return;
    // Set only when the tip exists and has a place to go, because its call-back is what clears the
    // pause again.
    Pause = true;
    parent->addChild(tip, 2);
}

// Shown once: the key is cleared before the tip appears, so later games skip it. init calls this
// before the layer has been added to a scene, and the delay leaves time for getParent to find one.
void CFlyFightLayer::ShowTaskTip() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey("Fight_Tip_all", true) || !SpriteShoot) return;
    Pause = true;
    store->setBoolForKey("Fight_Tip_all", false);
    SpriteShoot->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([this] {
                                                        engine::Node* parent = getParent();
                                                        CFightTipLayer* tip = CFightTipLayer::create(
                                                            CFightTipLayer::FIGHT_TIP_TASK, [this] { setPause(false); });
                                                        if (parent && tip)
                                                            parent->addChild(tip, 1);
                                                        else
                                                            setPause(false);
                                                    })));
}

void CFlyFightLayer::GameOver() {
    PlayFlychessEffect("VykAudio/Fight_Winner.mp3");
    int ranks[FLY_COLOR_COUNT];
    board.GetRanks(ranks);
    int kinds[FLY_COLOR_COUNT];
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) kinds[c] = setting.flyerType[c];
    if (CFlyOverLayer* over = CFlyOverLayer::create(ranks, kinds, nameIndex, [](int) {})) addChild(over, 999);
}

void CFlyFightLayer::TouchEventPauseBtn() {
    int kinds[FLY_COLOR_COUNT];
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) kinds[c] = setting.flyerType[c];
    CPauseLayerFly* dialog = CPauseLayerFly::create(1, kinds, [this](int code) { PauseCb(code); });
    if (!dialog) return;
    // Set after the dialog was made, so a failed creation leaves the game running.
    Pause = true;
    dialog->ShowAds();
    addChild(dialog, 9999);
}

void CFlyFightLayer::PauseCb(int code) {
    switch (code) {
    case CPauseLayerFly::PAUSE_CONTINUE:
    case CPauseLayerFly::PAUSE_CLOSE:
        Pause = false;
        break;
    case CPauseLayerFly::PAUSE_RESTART:
        Replay(0);
        break;
    case CPauseLayerFly::PAUSE_REMOVE:
        // Pause stays on here, as the removal dialog takes over; RemoveCb clears it.
        ShowRemoveLayer();
        break;
    default:
        break;
    }
}

void CFlyFightLayer::ShowRemoveLayer() {
    int kinds[FLY_COLOR_COUNT];
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) kinds[c] = setting.flyerType[c];
    CRemoveLayer* dialog = CRemoveLayer::create(
        nameIndex, kinds, orientation, [this](int code, std::vector<int> colours) { RemoveCb(code, std::move(colours)); });
    Pause = true;
    if (!dialog) {
        Pause = false;
        return;
    }
    addChild(dialog, 999);
}

// Gives up the current colour's turn at whatever stage it is. Clearing moveUnderWay makes a late
// FlyRecursionOver return at once, so the turn is not passed a second time.
void CFlyFightLayer::DropTurn() {
    if (CLudoDiceSprite* die = dice[board.GetCurColour()]) die->stopAllActions();
    for (CFeiJi* plane : planes) {
        plane->stopActionByTag(kTagPulse);
        plane->setScale(1.0f);
    }
    board.SetDicePoint(-1);
    moveUnderWay = false;
}

void CFlyFightLayer::RemoveCb(int code, std::vector<int> colours) {
    Pause = false;
    if (code != CRemoveLayer::REMOVE_CONFIRM) return;
    const int cur = board.GetCurColour();
    // A roll or a move of the current colour ends by passing the turn itself.
    const bool underWay = IsTurnUnderWay();
    // These record what really went: a chosen colour without planes still loses its seat but does
    // not set removed, so it does not affect the turn.
    bool removed = false;
    bool currentRemoved = false;
    std::vector<int> gone;
    for (int colour : colours) {
        if (colour < 0 || colour >= FLY_COLOR_COUNT) continue;
        for (FightPlane* state : board.GetPlanes()) {
            if (state->colour != colour) continue;
            if (CFeiJi* plane = FindPlane(state)) {
                plane->removeFromParent();
                planes.erase(std::find(planes.begin(), planes.end(), plane));
            }
            board.RemovePlane(state);
            removed = true;
            if (colour == cur) currentRemoved = true;
            if (std::find(gone.begin(), gone.end(), colour) == gone.end()) gone.push_back(colour);
        }
        setting.flyerType[colour] = FLY_SEAT_EMPTY;
        board.SetSeatKind(colour, FLY_SEAT_EMPTY);
    }
    HideEmptySeats();
    if (board.IsFinished()) {
        // A won game waits for its result board; it went with the winner's planes when the
        // mover was removed.
        if (currentRemoved && !getChildByName("FlyOverLayer")) EndGame();
    } else if (removed) {
        if (currentRemoved) {
            // Must precede CutPlayer, because DropTurn finds the die to stop through the current
            // colour.
            DropTurn();
            CutPlayer();
            ShowCurGuideSprite();
        } else if (!underWay) {
            // A choice the current human was making goes with the turn: planes left pulsing would
            // keep the next throw of that seat from ever starting.
            if (AnyPlaneRuns(kTagPulse)) {
                for (CFeiJi* plane : planes) {
                    plane->stopActionByTag(kTagPulse);
                    plane->setScale(1.0f);
                }
                board.SetDicePoint(-1);
            }
            CutPlayer();
            ShowCurGuideSprite();
        }
    }
    if (!board.IsFinished()) {
        // In mid-move the board is partly changed while the screen is not yet done. So the last
        // written record is used, without the removed colours, and a restart goes on from before
        // the move.
        if (moveUnderWay) {
            FightFlyData data = lastRecord;
            for (int colour : gone) data.RemoveColour(colour);
            WriteRecord(data);
        } else {
            WriteData(FIGHT_SAVE_PLAYING);
        }
    }
    // Kept in step with the save, since a continued game takes its seats from these keys.
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) cfg->SetFlyerType2(c, setting.flyerType[c]);
}

// Starts again from the stored set-up, so seats removed during the game come back. The steps
// follow the order in init: board data, names, layout, planes, then the nodes that hang on the
// layout.
void CFlyFightLayer::Replay(int) {
    setting = g_stArrSetting[FLY_GAME_FIGHT];
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    cfg->SetFlyMode2(setting.flyMode);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) cfg->SetFlyerType2(c, setting.flyerType[c]);
    for (CLudoDiceSprite*& die : dice) {
        if (die) die->removeFromParent();
        die = nullptr;
    }
    Pause = false;
    moveUnderWay = false;
    ResetSomeData();
    RemoveAllFeiJi();
    board.Clear();
    CalcName();
    if (!LoadMap()) return;
    CreateAllFeiJi();
    CreateDiceSprite();
    CreateNameImg();
    CreateShootSprite();
    CreateMarkers();
    ShowCurGuideSprite();
    BindPauseButton();
    QuenzilAd::showBanner(1);
    scheduleUpdate();
    // Replaces the old game's record in memory, so that a removal during the first move does not
    // bring back its planes.
    lastRecord = board.ToRecord(FIGHT_SAVE_PLAYING);
}

// ------------------------------------------------------------------ the save

void CFlyFightLayer::WriteData(int state) { WriteRecord(board.ToRecord(state)); }

// The one place that writes the save. Keeping the copy first means that lastRecord always equals
// what was last handed to the file.
void CFlyFightLayer::WriteRecord(const FightFlyData& data) {
    lastRecord = data;
    unsigned char bytes[FIGHT_SAVE_BYTES];
    data.Encode(bytes);
    file->Write_v2(bytes, FIGHT_SAVE_BYTES, false);
}

// Returns 0 with the record filled in, or -1 with it left at its defaults. On failure the file is
// set aside and init starts a new game.
int CFlyFightLayer::ReadData(FightFlyData* data) {
    *data = FightFlyData{};
    char* buffer = nullptr;
    int length = 0;
    const bool whole = file->Read(buffer, length);
    // The game writes whole records only; a shorter one would read as a board without planes.
    const bool ok = whole && length == FIGHT_SAVE_BYTES;
    if (ok) data->Decode(reinterpret_cast<const unsigned char*>(buffer), length);
    // Released whenever it was allocated, also when the length was wrong; Decode has finished with
    // it by then.
    if (buffer) CFileRD::ReleaseBuff(buffer);
    if (!ok) file->SetAside();
    return ok ? 0 : -1;
}
