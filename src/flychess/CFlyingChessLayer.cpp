/*
 * Runs a local game from set-up to result: init restores or starts a game, builds the board,
 * players, dice and names, and update then drives the turns. A throw goes from Roll through the
 * die's action sequence to HandleDice, which marks the movable planes and either starts one, lets
 * a human choose or passes the turn. curPoints holds a thrown value until a plane takes it,
 * curFlyer is an index into the list of players, and prePointVct counts towards the limit on
 * sixes. The dialogs stop the game through the paused flag.
 */
#include "flychess/CFlyingChessLayer.h"

#include <algorithm>
#include <cstdio>

#include "common/PUB_Random.h"
#include "common/QuenzilAd.h"
#include "common/Stat.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "flychess/CAirplane.h"
#include "flychess/CAirport.h"
#include "flychess/CChoiceLayer.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyOverLayer.h"
#include "flychess/CFlyer.h"
#include "flychess/CFlyerAI.h"
#include "flychess/CGameData.h"
#include "flychess/CLudoDiceSprite.h"
#include "flychess/CPauseLayerFly.h"
#include "flychess/CRemoveLayer.h"
#include "flychess/CSettingNewScene.h"
#include "flychess/CTipLayer.h"
#include "flychess/FlyChessAnimations.h"
#include "flychess/FlyChessHome.h"
#include "flychess/FlyChessSound.h"
#include "flychess/FlyChessTexts.h"
#include "flychess/FlyDialogTouch.h"
#include "flychess/FlyingSite.h"
#include "netfly/UserInfoManager.h"
#include "shell/AudioHelper.h"
#include "shell/CGuideUI.h"

namespace {

const char* const kSaveName = "GameData";
const char* const kRootName = "Panel_Root";
const char* const kMapName = "Panel_Map";
const char* const kPauseName = "Btn_Pause";
// By orientation, the colour drawn at the bottom-left corner.
const char* const kLayouts[FLY_COLOR_COUNT] = {"FC_MainScene.json", "FC_MainScene3.json", "FC_MainScene2.json",
                                               "FC_MainScene1.json"};

// Seat corners by corner: bottom-left, top-left, top-right, bottom-right. The orientation colour
// takes the bottom-left one and the colours follow clockwise.
const engine::Vec2 kDiceCorners[FLY_COLOR_COUNT] = {{200, 235}, {200, 1149}, {520, 1149}, {520, 235}};
const engine::Vec2 kNameCorners[FLY_COLOR_COUNT] = {{78, 316}, {78, 1228}, {642, 1228}, {642, 316}};

// The seat widgets: B+0 .. B+3 decorations (B+1 takes the rank badge, B+2 is the turn pointer),
// B+4 the die, B+5 the name label.
enum { SEAT_PLATE = 0, SEAT_BADGE = 1, SEAT_POINTER = 2, SEAT_DICE = 4, SEAT_NAME = 5 };

// The die's roll and its no-move pause: while one runs, the die is busy.
const int kDiceBusyTag = 0x524F;

// A seat without a die counts as idle, so callers need no null check of their own.
bool DiceBusy(const CLudoDiceSprite* die) { return die && die->getNumberOfRunningActionsByTag(kDiceBusyTag) > 0; }

const float kTipY = 758.f;

// Gives the corner as steps clockwise from the bottom-left. Colour 1 with orientation 3 gives (1 -
// 3 + 4) % 4 = 2, the top-right one. Adding the count first keeps the remainder from going
// negative.
int CornerOf(int colour, int mapIndex) { return (colour - mapIndex + FLY_COLOR_COUNT) % FLY_COLOR_COUNT; }

bool IsPlayingKind(int kind) { return kind == FLY_SEAT_HUMAN || kind == FLY_SEAT_COMPUTER; }

bool InHangar(const CAirplane* plane) {
    return plane->GetAirport() && plane->GetAirport()->GetProperty() == FLY_SITE_HANGAR;
}

// Searches depth first and returns the first match; the root's own tag is not looked at. Tags must
// therefore be unique below the root for a seat widget to be found reliably.
engine::Node* FindByTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = FindByTag(child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

// A curPoints of -1 means that no value waits for a move; update, DiceCb and IsInMotion all rely
// on it. exitRequest is 0 until leaving is asked for.
CFlyingChessLayer::CFlyingChessLayer()
    : curPoints(-1),
      playerNo{},
      paused(false),
      spriteTip(nullptr),
      layoutMap(nullptr),
      layoutRoot(nullptr),
      btnPause(nullptr),
      imgCurPlayer(nullptr),
      btnAudio(nullptr),
      dice{},
      mapIndex(0),
      exitRequest(0),
      curFlyer(0) {}

CFlyingChessLayer::~CFlyingChessLayer() = default;

// ------------------------------------------------------------------ set-up

bool CFlyingChessLayer::init() {
    if (!engine::Layer::init()) return false;
    LoadDiceAni();
    setName("FlyChessLayer");

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create("StartScene/Bg.png");
    background->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background);
    engine::Sprite* tip = engine::Sprite::create("MainScene/Tip6.png");
    tip->setPosition(engine::Vec2(origin.x + visible.width / 2, kTipY));
    tip->setVisible(false);
    addChild(tip, 1000);
    setSpriteTip(tip);

    // The board is emptied before it is loaded again, and must be loaded before CreateFlyer, which
    // sets the players up on it.
    ResetAll();
    LoadAirport();

    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    std::vector<AirplaneInfo> saved;
    int flyerIndex = 0;
    int points = -1;
    int gameOver = 1;
    // gameOver starts at 1, so only a read that succeeds and reports an unfinished game continues
    // it.
    const bool continuing =
        CGameData::GetInstance()->ReadData(kSaveName, saved, flyerIndex, points, gameOver) == 0 && gameOver == 0;
    if (continuing) {
        setting.word0 = 1;
        setting.flyMode = cfg->GetFlyMode();
        setting.level = cfg->GetLevel();
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            // The seats of a continued game come from the stored configuration; any kind other
            // than human or computer is taken as empty.
            const int kind = cfg->GetFlyerType(c);
            setting.flyerType[c] = IsPlayingKind(kind) ? kind : FLY_SEAT_EMPTY;
        }
        // The player may start a new game instead.
        if (CChoiceLayer* choice = CChoiceLayer::create(nullptr)) addChild(choice, 99);
    } else {
        setting = g_stArrSetting[FLY_GAME_CLASSIC];
        // The new set-up is copied to the configuration because a later continued game takes its
        // mode, level and seats from there and not from the save.
        cfg->SetFlyMode(setting.flyMode);
        cfg->SetLevel(setting.level);
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) cfg->SetFlyerType(c, setting.flyerType[c]);
    }
    // The order of the next steps matters. LoadMap sets the orientation and the panels,
    // CreateFlyer puts planes on the panel, the dice need the players' kinds, the pointers need
    // the dice, and the names need the numbers worked out by CalcName.
    if (!LoadMap()) return false;
    CreateFlyer(continuing ? 1 : 0);
    CreateDiceSprite();
    ShowCurGuideSprite();
    CalcName();
    CreateNameImg();
    return true;
}

void CFlyingChessLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    // ShowGuide pauses the game by itself. In the other case the current flag is handed back to
    // ShowAd, which would otherwise change it, so a game paused before stays paused.
    if (CFlyDefaultCfg::GetInstance()->GetGuideFly())
        ShowGuide();
    else
        ShowAd(paused);
    Stat_GameStartTime();
}

void CFlyingChessLayer::onExit() {
    Stat_GameStopTime("Danji_Wuq_Jingdian");
    AudioStopBgMusic();
    QuenzilAd::hideBanner();
    unscheduleUpdate();
    engine::Layer::onExit();
}

void CFlyingChessLayer::ResetAll() {
    paused = false;
    curFlyer = 0;
    curPoints = -1;
    prePointVct.clear();
    board.Clear();
    // The players still hold their references, so a plane taken off the panel stays valid until
    // clearing the list destroys its player.
    for (const auto& flyer : flyers)
        for (CAirplane* plane : flyer->GetPlanes()) plane->removeFromParent();
    flyers.clear();
    for (CLudoDiceSprite*& die : dice) {
        if (die) die->removeFromParent();
        die = nullptr;
    }
}

void CFlyingChessLayer::LoadAirport() { board.LoadAirport(); }

bool CFlyingChessLayer::LoadMap() {
    // The view is turned to the first human seat, else to the first computer seat, else to colour
    // 0. Seats of computer, empty, human, human give orientation 2.
    int orientation = -1;
    for (int c = 0; c < FLY_COLOR_COUNT && orientation < 0; ++c)
        if (setting.flyerType[c] == FLY_SEAT_HUMAN) orientation = c;
    for (int c = 0; c < FLY_COLOR_COUNT && orientation < 0; ++c)
        if (setting.flyerType[c] == FLY_SEAT_COMPUTER) orientation = c;
    mapIndex = orientation < 0 ? 0 : orientation;
    g_IndexMap = mapIndex;

    // Everything that pointed into the old layout is set to null before the new one is loaded, so
    // a failed load leaves null pointers and not pointers to removed widgets.
    removeChildByName(kRootName);
    setLayoutRoot(nullptr);
    setLayoutMap(nullptr);
    setBtnPause(nullptr);
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayouts[mapIndex]);
    if (!root) {
        engine::log("FlyChessLayer: cannot load %s", kLayouts[mapIndex]);
        return false;
    }
    root->setName(kRootName);
    addChild(root, 1);
    setLayoutRoot(root);
    setLayoutMap(engine::ui::Helper::seekWidgetByName(root, kMapName));
    if (!layoutMap) {
        engine::log("FlyChessLayer: %s has no %s", kLayouts[mapIndex], kMapName);
        return false;
    }
    if (auto* pause = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root, kPauseName))) {
        pause->setPressedActionEnabled(true);
        FlyDialogOnRelease(pause, [this](engine::ui::Widget*) { TouchPauseBtn(); });
        setBtnPause(pause);
    }
    return true;
}

// Takes one saved record of the colour for the next plane, in three passes over the records: cells
// first, then free hangar places, then the apron. Records are not tied to particular planes, so
// the first plane created may take any of them. Returns null when none fits, and the caller then
// chooses a hangar place.
CAirport* CFlyingChessLayer::FindAirportBy(int colour, std::vector<AirplaneInfo>& saved, std::vector<bool>& used,
                                           int* status) {
    const std::vector<CAirport*>* hangar = board.GetOrigins(colour);
    auto pick = [&](const std::function<bool(CAirport*)>& fits) -> CAirport* {
        for (size_t i = 0; i < saved.size(); ++i) {
            // A record is used once. Two planes saved on one cell have two records, so both come
            // back to that cell.
            if (used[i] || saved[i].color != colour) continue;
            CAirport* a = board.FindAirport(saved[i].airportId);
            if (!a || !fits(a)) continue;
            used[i] = true;
            // A status outside the known range becomes waiting, so a damaged number never reaches
            // a plane.
            const int s = saved[i].status;
            *status = s >= CAirplane::STATUS_WAITING && s <= CAirplane::STATUS_HOME ? s : CAirplane::STATUS_WAITING;
            return a;
        }
        return nullptr;
    };
    if (CAirport* a = pick([](CAirport* a) { return a->GetProperty() == FLY_SITE_CELL; })) return a;
    // A hangar place holds one plane; a save naming one twice keeps the second plane elsewhere.
    if (CAirport* a = pick([hangar](CAirport* a) {
            return hangar && std::find(hangar->begin(), hangar->end(), a) != hangar->end() && a->GetPlanes().empty();
        }))
        return a;
    CAirport* apron = board.GetApron(colour);
    return pick([apron](CAirport* a) { return a == apron; });
}

void CFlyingChessLayer::CreateFlyer(int continuing) {
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        const int kind = continuing ? cfg->GetFlyerType(c) : setting.flyerType[c];
        if (!IsPlayingKind(kind)) continue;
        std::unique_ptr<CFlyer> flyer = CFlyer::create(this, kind, 4, c);
        // A colour that cannot be set up is left out and the game goes on with the others. The
        // index in the list of players can therefore differ from the colour.
        if (!flyer || !board.SetupFlyer(flyer.get())) {
            engine::log("FlyChessLayer: cannot make the player of colour %d", c);
            continue;
        }
        flyers.push_back(std::move(flyer));
    }

    std::vector<AirplaneInfo> saved;
    int flyerIndex = 0;
    int points = -1;
    int gameOver = 1;
    // Filled by the read below and looked at only when that read succeeded.
    int ranks[CGameData::kRankCount];
    const bool fromSave = continuing &&
                          CGameData::GetInstance()->ReadData(kSaveName, saved, flyerIndex, points, gameOver, ranks) == 0 &&
                          gameOver == 0;
    std::vector<bool> used(saved.size(), false);
    for (const auto& flyer : flyers) {
        const std::vector<CAirport*>& hangar = *flyer->GetOriginVct();
        const std::vector<CAirplane*>& planes = flyer->GetPlanes();
        for (size_t i = 0; i < planes.size(); ++i) {
            CAirplane* plane = planes[i];
            if (layoutMap) layoutMap->addChild(plane, 2);
            int status = CAirplane::STATUS_WAITING;
            CAirport* place = fromSave ? FindAirportBy(flyer->GetColor(), saved, used, &status) : nullptr;
            if (!place) {
                // Plane i prefers hangar place i. If a restored plane already stands there, the
                // first empty place is taken instead.
                place = i < hangar.size() && hangar[i]->GetPlanes().empty() ? hangar[i] : flyer->FirstEmptyOrigin();
                status = CAirplane::STATUS_WAITING;
            }
            plane->SetAirport(place);
            plane->SetStatus(status);
            if (status == CAirplane::STATUS_HOME) plane->setTexture("MainScene/FinishDot.png");
        }
    }

    if (flyers.empty()) {
        engine::log("FlyChessLayer: no player, back to the set-up screen");
        // During init this scene is not yet running: a replacement now would itself be replaced
        // by it, so the set-up screen follows on the next frame.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
            if (CSettingNewScene* scene = CSettingNewScene::create()) engine::Director::getInstance()->replaceScene(scene);
        });
        return;
    }
    if (!fromSave) {
        curFlyer = FirstHumanFlyer();
        return;
    }
    RestoreRanks(ranks);
    curFlyer = flyerIndex >= 0 && flyerIndex < static_cast<int>(flyers.size()) ? flyerIndex : FirstHumanFlyer();
    if (flyers[static_cast<size_t>(curFlyer)]->IsSuccess() && !IsGameOver()) {
        // A finished player never throws: the turn goes on to the next one still playing.
        CutFlyer();
        points = -1;
    }

    // A value that waited for a human's choice waits again, with its planes pulsing; anything
    // else would leave marked planes that no one can move, so it is dropped.
    CFlyer* current = flyers[static_cast<size_t>(curFlyer)].get();
    // Only a human's value can be kept. A computer's value is dropped, and update simply throws
    // for it again.
    bool choosing = points >= 1 && points <= 6 && current->GetType() == FLY_SEAT_HUMAN;
    if (choosing) {
        choosing = false;
        for (const CAirplane* plane : current->GetPlanes())
            if (plane->GetStatus() == CAirplane::STATUS_MOVABLE) choosing = true;
    }
    curPoints = choosing ? points : -1;
    for (const auto& flyer : flyers) {
        for (CAirplane* plane : flyer->GetPlanes()) {
            if (plane->GetStatus() != CAirplane::STATUS_MOVABLE) continue;
            if (choosing && flyer.get() == current)
                PulsePlane(plane);
            else
                plane->SetStatus(CAirplane::STATUS_WAITING);
        }
    }
}

// Gives finished players the places they had. One entry of zero or more among the seats in play
// shows that the save kept ranks, even if nobody had arrived yet.
void CFlyingChessLayer::RestoreRanks(const int* saved) {
    bool known = false;
    for (const auto& flyer : flyers) {
        const int rank = saved[flyer->GetColor()];
        if (rank >= 0) known = true;
        if (rank > 0 && flyer->IsSuccess()) flyer->SetRank(rank);
    }
    if (known) return;
    // A save from before ranks were kept: the order of arrival is lost, so seats decide.
    int next = 1;
    // Finished players are numbered in list order: if the first and third are home, they get 1 and
    // 2.
    for (const auto& flyer : flyers)
        if (flyer->IsSuccess()) flyer->SetRank(next++);
}

// Gives each playing seat its die and hides the decorations of the others. The dice are stored by
// colour, not by player index, so they stay in place when a player is removed.
void CFlyingChessLayer::CreateDiceSprite() {
    if (!layoutRoot) return;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        const int corner = CornerOf(c, mapIndex);
        CFlyer* flyer = nullptr;
        for (const auto& f : flyers)
            if (f->GetColor() == c) flyer = f.get();
        if (flyer) {
            CLudoDiceSprite* die =
                CLudoDiceSprite::create(c, flyer->GetType(), [this](CLudoDiceSprite* d) { DiceCb(d); });
            if (die) {
                die->setTag(SeatTag(c, SEAT_DICE));
                die->setPosition(kDiceCorners[corner]);
                die->setScale(0.5f);
                layoutRoot->addChild(die, 5);
                dice[c] = die;
            }
        } else {
            for (int k = SEAT_PLATE; k <= 3; ++k)
                if (engine::Node* node = FindSeatNode(SeatTag(c, k))) node->setVisible(false);
        }
        if (engine::Node* pointer = FindSeatNode(SeatTag(c, SEAT_POINTER))) {
            pointer->setVisible(false);
            // The pointer swings for ever, hidden or not, and ShowCurGuideSprite only switches its
            // visibility. The moves of -8 and +8 cancel out, so it does not drift.
            pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(0.3f, engine::Vec2(-8, 0)), engine::MoveBy::create(0.3f, engine::Vec2(8, 0)))));
        }
    }
}

// Shows only the current player's die, and the pointer only when that player is human. Without a
// current player the colour is -1, which matches no seat and hides everything.
void CFlyingChessLayer::ShowCurGuideSprite() {
    const CFlyer* current = GetCurFlyer();
    const int colour = current ? current->GetColor() : -1;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        // The colour is compared first, so the player is not touched when there is none.
        if (engine::Node* pointer = FindSeatNode(SeatTag(c, SEAT_POINTER)))
            pointer->setVisible(c == colour && current->GetType() == FLY_SEAT_HUMAN);
        if (dice[c]) dice[c]->setVisible(c == colour);
    }
}

// Numbers the seats clockwise from the bottom-left corner, counting humans and computers apart.
// With orientation 1 and colours 1 and 3 human, 2 and 0 computers, the result is human 1, computer
// 1, human 2, computer 2. A seat without a player keeps 0.
void CFlyingChessLayer::CalcName() {
    int humans = 0;
    int computers = 0;
    for (int k = 0; k < FLY_COLOR_COUNT; ++k) {
        const int c = (mapIndex + k) % FLY_COLOR_COUNT;
        playerNo[c] = 0;
        for (const auto& f : flyers)
            if (f->GetColor() == c) playerNo[c] = f->GetType() == FLY_SEAT_HUMAN ? ++humans : ++computers;
        // The numbers are stored twice in a row, so entry c and entry FLY_COLOR_COUNT + c are
        // equal.
        playerNo[FLY_COLOR_COUNT + c] = playerNo[c];
    }
}

// The text is the name for the seat's kind followed by its number from CalcName, which must have
// run before. The tag lets RemoveNameImg and RemoveCb find the label again.
void CFlyingChessLayer::CreateNameImg() {
    if (!layoutRoot) return;
    for (const auto& f : flyers) {
        const int c = f->GetColor();
        char text[96];
        snprintf(text, sizeof text, "%s%d", g_arrPlayerName[f->GetType()].c_str(), playerNo[c]);
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 32);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setTag(SeatTag(c, SEAT_NAME));
        label->setPosition(kNameCorners[CornerOf(c, mapIndex)]);
        layoutRoot->addChild(label);
    }
}

void CFlyingChessLayer::RemoveNameImg() {
    if (!layoutRoot) return;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        if (engine::Node* label = FindSeatNode(SeatTag(c, SEAT_NAME))) label->removeFromParent();
}

// ------------------------------------------------------------------ what the planes ask

engine::Vec2 CFlyingChessLayer::GetSitePosition(int siteId) {
    // The cells are direct children of the map panel with the site id as their tag. An unknown id,
    // or a missing panel, gives the zero position.
    engine::Node* site = layoutMap ? layoutMap->getChildByTag(siteId) : nullptr;
    return site ? site->getPosition() : engine::Vec2();
}

std::vector<CFlyer*> CFlyingChessLayer::GetFlyers() {
    std::vector<CFlyer*> out;
    for (const auto& f : flyers) out.push_back(f.get());
    return out;
}

int CFlyingChessLayer::GetCurUsingGoodsID(int goodsType) {
    return UserInfoManager::GetInstance()->getCurUsingGoodsID(goodsType);
}

CFlyer* CFlyingChessLayer::GetCurFlyer() const {
    return curFlyer >= 0 && curFlyer < static_cast<int>(flyers.size()) ? flyers[static_cast<size_t>(curFlyer)].get()
                                                                        : nullptr;
}

CLudoDiceSprite* CFlyingChessLayer::GetDice(int colour) const {
    return colour >= 0 && colour < FLY_COLOR_COUNT ? dice[colour] : nullptr;
}

engine::Node* CFlyingChessLayer::FindSeatNode(int tag) const { return FindByTag(layoutRoot, tag); }

int CFlyingChessLayer::FirstHumanFlyer() const {
    for (size_t i = 0; i < flyers.size(); ++i)
        if (flyers[i]->GetType() == FLY_SEAT_HUMAN) return static_cast<int>(i);
    return 0;
}

// Players who have finished are reported as empty seats, the same as colours nobody plays.
void CFlyingChessLayer::PlayingKinds(int* kinds) const {
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) kinds[c] = FLY_SEAT_EMPTY;
    for (const auto& f : flyers)
        if (!f->IsSuccess()) kinds[f->GetColor()] = f->GetType();
}

// Passes the turn to the next unfinished player and forgets the sixes of the old turn. With three
// players and index 2 it tries 0, 1 and then 2 again, so a lone unfinished player keeps the turn.
// If all have finished, or there are none, the index stays as it is.
void CFlyingChessLayer::CutFlyer() {
    prePointVct.clear();
    const int n = static_cast<int>(flyers.size());
    for (int k = 1; k <= n; ++k) {
        const int i = (curFlyer + k) % n;
        if (!flyers[static_cast<size_t>(i)]->IsSuccess()) {
            curFlyer = i;
            return;
        }
    }
}

// Only the length of this list is ever tested: from two entries on, RollValue draws again for a
// six and HandleDice takes one as the third. CutFlyer, AbandonTurn and ResetAll empty it.
void CFlyingChessLayer::CheckRewarkByPoint(int value) { prePointVct.push_back(value); }

// The face goes to the die of whoever is current now. Called after CutFlyer, it puts the last
// thrown value on the next player's die.
void CFlyingChessLayer::ResetRoll(int value) {
    if (const CFlyer* current = GetCurFlyer())
        if (CLudoDiceSprite* die = dice[current->GetColor()]) die->SetDiceIcon(value);
    curPoints = -1;
}

void CFlyingChessLayer::ShowPaiming(int colour, int rank) {
    if (rank != 1 && rank != 2) return;
    engine::Node* seat = FindSeatNode(SeatTag(colour, SEAT_BADGE));
    // The badge is found by its name, so asking again for the same seat does not add a second one.
    if (!seat || seat->getChildByName("PaimingWin")) return;
    engine::Sprite* badge = engine::Sprite::create(rank == 1 ? "MainScene/win1.png" : "MainScene/win2.png");
    badge->setName("PaimingWin");
    badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badge->setPosition(engine::Vec2(20, 100));
    seat->addChild(badge, 2);
}

void CFlyingChessLayer::SaveGameData() {
    std::vector<AirplaneInfo> planes;
    for (const auto& f : flyers) {
        for (const CAirplane* p : f->GetPlanes()) {
            AirplaneInfo info;
            info.color = p->GetColor();
            // A plane without a place is stored with -1.
            info.airportId = p->GetAirport() ? p->GetAirport()->GetId() : -1;
            info.status = p->GetStatus();
            planes.push_back(info);
        }
    }
    // Starting from zeros makes a game in which nobody has arrived differ from a save without
    // ranks, which RestoreRanks tells by negative entries.
    int ranks[CGameData::kRankCount] = {};
    for (const auto& f : flyers)
        if (f->GetColor() >= 0 && f->GetColor() < CGameData::kRankCount) ranks[f->GetColor()] = f->GetRank();
    CGameData::GetInstance()->WriteData(kSaveName, planes, curFlyer, curPoints, IsGameOver() ? 1 : 0, 1, ranks);
}

void CFlyingChessLayer::ShowTipFrame(int code, std::function<void()> /*done*/) {
    if (!CTipLayer::IsTipShown(code)) return;
    engine::Node* scene = getScene();
    CTipLayer* tip = CTipLayer::create(code, [this] { Pause(false); });
    // The pause comes only after this check, because closing the tip is what ends it; without a
    // tip the game would stand still.
    if (!scene || !tip) return;
    Pause(true);
    scene->addChild(tip, 1);
}

// ------------------------------------------------------------------ turns

void CFlyingChessLayer::update(float /*dt*/) {
    // Each frame takes at most one step: show the result, pass on from a finished player, leave
    // for home or throw for a computer. A human's throw comes from DiceCb instead.
    if (paused) return;
    if (IsGameOver()) {
        // Updates stop first, so that the result board is added only once.
        unscheduleUpdate();
        GameOver();
        return;
    }
    CFlyer* current = GetCurFlyer();
    // A pulsing plane runs an action too, so this also waits while a human chooses between planes.
    if (!current || current->IsRuning()) return;
    if (current->IsSuccess() && curPoints == -1 && !DiceBusy(dice[current->GetColor()])) {
        // Home with a six, or handed the turn: a finished player never throws again.
        CutFlyer();
        ShowCurGuideSprite();
        return;
    }
    if (current->GetType() == FLY_SEAT_COMPUTER && !current->IsSuccess()) {
        const CLudoDiceSprite* die = dice[current->GetColor()];
        if (curPoints != -1 || DiceBusy(die)) return;
        // The request to leave is met here, between two throws, when neither a value nor a move is
        // pending.
        if (exitRequest == 2) {
            exitRequest = 0;
            GoHome();
            return;
        }
        Roll(0);
        return;
    }
    if (exitRequest == 2) {
        exitRequest = 0;
        GoHome();
    }
}

int CFlyingChessLayer::GetRoll() { return PUB_GetRandWithRange(1, 6); }

// Gives a six in 35 of 100 draws and each other value in 13, while GetRoll gives every value about
// 17. RollValue uses it for human players.
int CFlyingChessLayer::GetRollForSys() {
    if (PUB_GetRandWithRange(0, 99) < 35) return 6;
    return PUB_GetRandWithRange(1, 5);
}

// Draws only values that take off under the rule: a 6, a 5 or 6, or in the remaining case an even
// number, 2 * 1 = 2 up to 2 * 3 = 6.
int CFlyingChessLayer::GetFlyRoll(int rule) {
    switch (rule) {
    case FLY_TAKEOFF_6:
        return 6;
    case FLY_TAKEOFF_56:
        return PUB_GetRandWithRange(5, 6);
    default:
        return 2 * PUB_GetRandWithRange(1, 3);
    }
}

// The leading colons pick the free function; without them the method would call itself without
// end.
bool CFlyingChessLayer::CheckFly(int value, int rule) { return ::CheckFly(value, rule); }

// Decides the value of a throw before anything is shown. The idle count grows by one for each turn
// without a move, so after four such turns it is 4 and the next throw is certain to allow a
// take-off.
int CFlyingChessLayer::RollValue() {
    CFlyer* current = GetCurFlyer();
    if (!current) return GetRoll();
    // A player that could not move for four turns gets a value that takes off.
    if (current->GetIdleCount() > 3) return GetFlyRoll(setting.flyMode);
    int value;
    // With two entries in the list a six is drawn again until another value comes, which leaves 1
    // to 5.
    do {
        value = current->GetType() == FLY_SEAT_HUMAN ? GetRollForSys() : GetRoll();
    } while (value == 6 && prePointVct.size() >= 2);
    return value;
}

// Starts a throw for the current player; the result arrives later, when the die's sequence reaches
// HandleDice. Without a player or a die nothing happens.
void CFlyingChessLayer::Roll(float delay) {
    using namespace engine;
    CFlyer* current = GetCurFlyer();
    CLudoDiceSprite* die = current ? dice[current->GetColor()] : nullptr;
    if (!die) return;
    const int value = RollValue();

    AnimationCache* cache = AnimationCache::getInstance();
    if (current->GetType() == FLY_SEAT_HUMAN && die->getParent()) {
        // This effect is a separate sprite that removes itself, and it has no part in the timing
        // of the throw.
        if (Animation* effect = cache->getAnimation(FLY_DICE2_ANI_NAME)) {
            Sprite* sprite = Sprite::create();
            sprite->setPosition(die->getPosition());
            die->getParent()->addChild(sprite, die->getLocalZOrder());
            sprite->runAction(Sequence::create(Animate::create(effect), RemoveSelf::create()));
        }
    }
    PlayFlychessEffect("VykAudio/Roll.mp3");

    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(delay));
    // The value is already fixed, so a missing animation only shortens the sequence.
    if (Animation* roll = cache->getAnimation(FLY_DICE_ANI_NAME)) steps.push_back(Animate::create(roll));
    steps.push_back(CallFunc::create([die, value] { die->SetDiceIcon(value); }));
    steps.push_back(DelayTime::create(0.5f));
    steps.push_back(CallFunc::create([this, value] { HandleDice(value); }));
    Action* sequence = Sequence::create(steps);
    // The tag covers the whole sequence, up to the call of HandleDice. It keeps update and DiceCb
    // from throwing twice, and lets AbandonTurn cancel a throw before its value counts.
    sequence->setTag(kDiceBusyTag);
    die->runAction(sequence);
}

void CFlyingChessLayer::DiceCb(CLudoDiceSprite* die) {
    CFlyer* current = GetCurFlyer();
    // A tap is ignored while a value waits or a plane moves or pulses, so a turn cannot get a
    // second value.
    if (!current || curPoints != -1 || current->IsRuning()) return;
    // Another seat's die (hidden or not) never throws for the current player.
    if (die != dice[current->GetColor()]) return;
    if (DiceBusy(dice[current->GetColor()])) return;
    Roll(0);
}

// Grows the plane to 1.5 and back once a second until its actions are stopped. The pulse makes
// IsRuning true, and stopping it can leave the plane at any size between, so whoever stops it
// early must also set the scale back to 1.
void CFlyingChessLayer::PulsePlane(CAirplane* plane) {
    plane->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1.0f))));
}

void CFlyingChessLayer::FlashTip(const char* picture) {
    if (!spriteTip) return;
    // Stopping the old sequence keeps its late Hide from cutting the new tip short.
    spriteTip->stopAllActions();
    spriteTip->setTexture(picture);
    spriteTip->runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(1.f),
                                                  engine::Hide::create()));
}

// Turns a thrown value into a move, a choice or the loss of the turn. In order it checks the third
// six, then a plane that is forced to go, then which planes can move at all. curPoints is set only
// on the paths where a plane will move.
void CFlyingChessLayer::HandleDice(int value) {
    CFlyer* current = GetCurFlyer();
    if (!current) return;

    if (value == 6) {
        if (prePointVct.size() >= 2) {
            // The third six of a turn: every plane goes back and the turn is lost.
            PlayFlychessEffect("VykAudio/Three_Six.mp3");
            // The planes go back before CutFlyer, while the player who threw is still the current
            // one.
            current->SetAirplaneOrigin();
            CutFlyer();
            ShowCurGuideSprite();
            ResetRoll(value);
            ShowTipFrame(7, nullptr);
            return;
        }
        PlayFlychessEffect("VykAudio/SixPoint.mp3");
        FlashTip("MainScene/Tip6.png");
    }

    // A plane that ended a six beside an enemy stack must move on.
    if (CAirplane* forced = current->StayInLap()) {
        // Only this plane is marked, so the human can move no other; a computer moves it at once
        // without asking the chooser.
        forced->SetStatus(CAirplane::STATUS_MOVABLE);
        curPoints = value;
        if (current->GetType() == FLY_SEAT_HUMAN)
            PulsePlane(forced);
        else
            FlyerRun(current, forced);
        return;
    }

    // Under the rule of a six only, a 4 leaves the planes in the hangar unmarked, while every
    // other plane not yet home can move.
    const bool takeOff = CheckFly(value, setting.flyMode);
    std::vector<CAirplane*> movable;
    for (CAirplane* plane : current->GetPlanes()) {
        if (plane->GetStatus() == CAirplane::STATUS_HOME) continue;
        if (!takeOff && InHangar(plane)) continue;
        plane->SetStatus(CAirplane::STATUS_MOVABLE);
        movable.push_back(plane);
    }

    if (movable.empty()) {
        current->SetIdleCount(current->GetIdleCount() + 1);
        CLudoDiceSprite* die = dice[current->GetColor()];
        if (spriteTip) spriteTip->setTexture("MainScene/NotFly.png");
        // The turn must pass before the pointers and the die are redrawn, as both go by the
        // current player.
        auto pass = [this, value] {
            CutFlyer();
            ShowCurGuideSprite();
            ResetRoll(value);
        };
        // The wait below runs on the die; without one the turn passes at once.
        if (!die) {
            pass();
            return;
        }
        engine::Sprite* tip = spriteTip;
        engine::Action* sign = engine::Sequence::create(engine::CallFunc::create([tip] {
                                                            if (tip) tip->setVisible(true);
                                                        }),
                                                        engine::DelayTime::create(1.f), engine::CallFunc::create([tip] {
                                                            if (tip) tip->setVisible(false);
                                                        }),
                                                        engine::CallFunc::create(pass));
        // Marking the pause as busy keeps the die from being thrown during the second in which the
        // sign is shown.
        sign->setTag(kDiceBusyTag);
        die->runAction(sign);
        return;
    }

    // FlyerRun fetches the value from the host and then clears it, so it has to be in place before
    // any plane starts.
    curPoints = value;
    current->SetIdleCount(0);
    if (current->GetType() == FLY_SEAT_HUMAN) {
        // With one movable plane, or all of them on the same place, there is nothing to choose and
        // the last one goes by itself. Two planes stacked on a cell move this way on a 3 when the
        // others cannot leave the hangar.
        bool onePlace = true;
        for (const CAirplane* plane : movable)
            if (plane->GetAirport() != movable.front()->GetAirport()) onePlace = false;
        if (movable.size() == 1 || onePlace) {
            FlyerRun(current, movable.back());
        } else {
            for (CAirplane* plane : movable) PulsePlane(plane);
        }
        return;
    }
    // The chooser starts the move before it returns, so it need not outlive this call.
    CFlyerAI chooser(this);
    switch (setting.level) {
    case FLY_LEVEL_EASY:
        chooser.EasyFlyer(current, value);
        break;
    case FLY_LEVEL_NORMAL:
        chooser.NormalFlyer(current, value);
        break;
    // Any level other than easy and normal plays hard.
    default:
        chooser.HardFlyer(current, value);
        break;
    }
}

void CFlyingChessLayer::FlyerRun(CFlyer* player, CAirplane* plane) {
    if (player && plane) player->FlyerRun(plane);
}

// The game ends when at most one player is still on the way: with four players, once three are
// home. A list of one player or none is over at once. The size is made an int before the
// subtraction, since an unsigned 0 - 1 would wrap to a huge number.
bool CFlyingChessLayer::IsGameOver() const {
    int done = 0;
    for (const auto& f : flyers)
        if (f->IsSuccess()) ++done;
    return done >= static_cast<int>(flyers.size()) - 1;
}

void CFlyingChessLayer::GameOver() {
    int highest = 0;
    for (const auto& f : flyers) highest = std::max(highest, f->GetRank());
    int ranks[FLY_COLOR_COUNT];
    int kinds[FLY_COLOR_COUNT];
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        // Whoever has no rank yet comes after all who arrived: with ranks 1, 2 and 3 given, the
        // last player gets 4. Seats without a player get the same number, and their kind marks
        // them as empty.
        ranks[c] = highest + 1;
        kinds[c] = FLY_SEAT_EMPTY;
    }
    for (const auto& f : flyers) {
        kinds[f->GetColor()] = f->GetType();
        if (f->GetRank() > 0) ranks[f->GetColor()] = f->GetRank();
    }
    if (CFlyOverLayer* over = CFlyOverLayer::create(ranks, kinds, playerNo, nullptr)) addChild(over, 999);
}

// ------------------------------------------------------------------ dialogs

void CFlyingChessLayer::TouchPauseBtn() {
    engine::Node* scene = getScene();
    int kinds[FLY_COLOR_COUNT];
    PlayingKinds(kinds);
    CPauseLayerFly* dialog = CPauseLayerFly::create(0, kinds, [this](int code) { PauseCb(code); });
    if (!scene || !dialog) return;
    Pause(true);
    dialog->ShowAds();
    scene->addChild(dialog, 1);
}

// Only continuing and closing end the pause here. A restart clears the flag in ResetAll, while the
// removal dialog and the guide keep the game paused until they close.
void CFlyingChessLayer::PauseCb(int code) {
    switch (code) {
    case CPauseLayerFly::PAUSE_CONTINUE:
    case CPauseLayerFly::PAUSE_CLOSE:
        Pause(false);
        break;
    case CPauseLayerFly::PAUSE_RESTART:
        Replay(1);
        break;
    case CPauseLayerFly::PAUSE_REMOVE:
        ShowRemoveLayer();
        break;
    case CPauseLayerFly::PAUSE_HELP:
        ShowGuide();
        break;
    default:
        break;
    }
}

void CFlyingChessLayer::ShowRemoveLayer() {
    int kinds[FLY_COLOR_COUNT];
    PlayingKinds(kinds);
    CRemoveLayer* dialog = CRemoveLayer::create(
        playerNo, kinds, mapIndex, [this](int code, std::vector<int> colours) { RemoveCb(code, std::move(colours)); });
    // Without the dialog no call-back would come to end the pause, so it ends here.
    if (!dialog) {
        Pause(false);
        return;
    }
    Pause(true);
    addChild(dialog, 999);
}

// Cancels whatever the current player has pending before a seat is removed: the sixes, a throw
// still rolling and a choice not yet made. It does not pass the turn; RemoveCb does that
// afterwards.
void CFlyingChessLayer::AbandonTurn() {
    CFlyer* current = GetCurFlyer();
    if (!current) return;
    prePointVct.clear();
    if (CLudoDiceSprite* die = dice[current->GetColor()]) die->stopAllActionsByTag(kDiceBusyTag);
    if (curPoints != -1) {
        // Its planes waited for a tap; left pulsing they would count as moving for ever.
        current->SetAirplaneStatus(CAirplane::STATUS_WAITING);
        for (CAirplane* plane : current->GetPlanes()) plane->setScale(1.f);
    }
}

void CFlyingChessLayer::RemoveCb(int code, std::vector<int> colours) {
    if (code == CRemoveLayer::REMOVE_CANCEL) {
        Pause(false);
        return;
    }
    // The colour is kept because indexes shift when players are erased. With colours 0 to 3 and
    // index 2 current, removing colour 0 moves that player to index 1.
    const CFlyer* current = GetCurFlyer();
    const int curColour = current ? current->GetColor() : 0;
    // A move under way ends by passing the turn itself; changing it here as well skipped a seat.
    bool moving = current && curPoints == -1 && current->IsRuning();
    // If the moving player is the one removed, its move cannot finish, and the turn has to pass
    // here after all.
    for (int colour : colours)
        if (colour == curColour) moving = false;
    bool removed = false;
    for (int colour : colours) {
        auto it = std::find_if(flyers.begin(), flyers.end(),
                               [colour](const std::unique_ptr<CFlyer>& f) { return f->GetColor() == colour; });
        if (it == flyers.end()) continue;
        // This runs once, before the first erase, while curFlyer still points at the right player.
        if (!removed && !moving) AbandonTurn();
        removed = true;
        // The panel lets go of the planes first; the player's own references go when it is erased.
        for (CAirplane* plane : (*it)->GetPlanes()) plane->removeFromParent();
        if (dice[colour]) dice[colour]->stopAllActions();
        flyers.erase(it);
        setting.flyerType[colour] = FLY_SEAT_EMPTY;
    }

    auto indexOf = [this](int colour) {
        for (size_t i = 0; i < flyers.size(); ++i)
            if (flyers[i]->GetColor() == colour) return static_cast<int>(i);
        return -1;
    };
    if (removed && !moving) {
        // Walks the colours clockwise from the one after the current, so the turn moves on even if
        // that player stays. With colour 1 current and colour 2 removed, colour 3 is next. The
        // last step comes back to the starting colour.
        for (int k = 1; k <= FLY_COLOR_COUNT; ++k) {
            const int i = indexOf((curColour + k) % FLY_COLOR_COUNT);
            if (i >= 0 && !flyers[static_cast<size_t>(i)]->IsSuccess()) {
                curFlyer = i;
                break;
            }
        }
        ShowCurGuideSprite();
        curPoints = -1;
    } else {
        // A colour no longer in the list gives -1, which becomes the first player.
        curFlyer = std::max(indexOf(curColour), 0);
    }

    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (indexOf(c) >= 0) continue;
        // Here the die and the name are hidden as well, since a removed player had both.
        for (int k = SEAT_PLATE; k <= SEAT_NAME; ++k)
            if (engine::Node* node = FindSeatNode(SeatTag(c, k))) node->setVisible(false);
    }
    SaveGameData();
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    // A continued game reads its seats from the configuration, so a removed player would come back
    // if only the save were written.
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) cfg->SetFlyerType(c, setting.flyerType[c]);
    Pause(false);
}

void CFlyingChessLayer::Replay(int /*flag*/) {
    // Updates stay off while players and dice are rebuilt, so no frame sees a half-made game. They
    // also stay off if the layout cannot be loaded.
    unscheduleUpdate();
    setting = g_stArrSetting[FLY_GAME_CLASSIC];
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
    cfg->SetFlyMode(setting.flyMode);
    cfg->SetLevel(setting.level);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) cfg->SetFlyerType(c, setting.flyerType[c]);
    ResetAll();
    // The labels hang on the old layout, so they are looked up before LoadMap replaces it.
    RemoveNameImg();
    if (!LoadMap()) return;
    CreateFlyer(0);
    CreateDiceSprite();
    ShowCurGuideSprite();
    CalcName();
    CreateNameImg();
    curFlyer = FirstHumanFlyer();
    // Comes after the dice are made and the first player is chosen, so that player's die shows a 1
    // and no value waits.
    ResetRoll(1);
    SaveGameData();
    engine::log("!!!!!%d", curFlyer);
    scheduleUpdate();
    QuenzilAd::showBanner(1);
}

void CFlyingChessLayer::ShowGuide() {
    QuenzilAd::hideBanner();
    // Cleared as soon as the guide is asked for, so onEnter does not open it by itself the next
    // time.
    CFlyDefaultCfg::GetInstance()->SetGuideFly(0);
    CGuideUI* guide = CGuideUI::create("Guide", [this] { CloseGuide(); }, "", "jpg");
    // If the viewer cannot be made, the game resumes at once with its banner.
    if (!guide) {
        ShowAd(false);
        return;
    }
    guide->setName(g_pGuideNameFly);
    addChild(guide, 9999);
    // No throws behind the pages; closing or skipping them resumes.
    Pause(true);

    engine::MenuItemImage* skip = engine::MenuItemImage::create(
        "MainScene/Skip.png", "MainScene/Skip.png", [this](engine::Ref*) {
            // Skipping removes the viewer directly and does not go through CloseGuide, so it has
            // to resume the game itself.
            if (engine::Node* viewer = getChildByName(g_pGuideNameFly)) viewer->removeFromParent();
            ShowAd(false);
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
        guide->addChild(background, -1);
    }
}

void CFlyingChessLayer::CloseGuide() {
    ShowAd(false);
    // The viewer hides itself and calls this from its own touch handler, so it goes on the
    // next frame; left in place it would eat the next back key.
    if (engine::Node* viewer = getChildByName(g_pGuideNameFly)) viewer->runAction(engine::RemoveSelf::create());
}

// Besides showing the banner this sets the pause flag, so a call with false is what resumes the
// game after the guide.
void CFlyingChessLayer::ShowAd(bool flag) {
    QuenzilAd::showBanner(1);
    paused = flag;
}

// ------------------------------------------------------------------ leaving

bool CFlyingChessLayer::IsInMotion() const {
    const CFlyer* current = GetCurFlyer();
    // A value waiting for a human's choice counts as motion too, even though no plane has left its
    // place.
    if (curPoints != -1) return true;
    if (!current) return false;
    return current->IsRuning() || DiceBusy(dice[current->GetColor()]);
}

// Only notes the wish; update carries it out once the current player has nothing running, then
// sets it back to 0. Asking again before that changes nothing.
void CFlyingChessLayer::RequestExitAfterMove() {
    if (exitRequest == 0) exitRequest = 2;
}

void CFlyingChessLayer::GoHome() {
    // The game is saved after every move, so leaving loses nothing.
    GoToStartMenu();
}
