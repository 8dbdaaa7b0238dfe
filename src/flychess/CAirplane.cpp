/*
 * Moves one plane of the board game by turning a dice value into a list of cells and then playing
 * that list. Fly fills m_path by the rules for stacks, jumps, flights and the goal.
 * FlyToRecursionByIndex joins the next cell, animates the step, settles captures on entries marked
 * stop and calls itself for the following index. At the end ShowWhatMsg picks a tip and FlyOver
 * reports to the host and clears the path. A cell lists its planes and a plane knows its cell, so
 * both sides must change together, which JoinAirport does.
 */
#include "flychess/CAirplane.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/EventDispatcher.h"
#include "engine/UserDefault.h"
#include "flychess/CAirport.h"
#include "flychess/CFlyer.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessSound.h"
#include "flychess/FlyingSite.h"
#include "flychess/IFlyGameHost.h"

namespace {

// Seconds for one move between cells; a step without a capture waits as long again, so it takes
// 0.3 in all.
const float kStepTime = 0.15f;
const char* const kExhaustName = "TexiaoSpri";
const char* const kExhaustAnimation = "FlyChessPenqiAniName";
const char* const kHitAnimation = "AnimationHitName";

const char* const kSoundTakeOff = "VykAudio/TakeOff.mp3";
const char* const kSoundStep = "VykAudio/ZouZi.mp3";
const char* const kSoundJump = "VykAudio/Jump1.mp3";
const char* const kSoundFlight = "VykAudio/Quick1.mp3";
const char* const kSoundHit = "VykAudio/ZhuangJi.mp3";
const char* const kSoundArrive = "VykAudio/Arrive.mp3";
const char* const kSoundFinish = "VykAudio/Finish.wav";

const char* StepSound(int kind) {
    switch (kind) {
    case CAirplane::JUMP:
        return kSoundJump;
    case CAirplane::FLIGHT:
        return kSoundFlight;
    default:
        return kSoundStep;
    }
}

}  // namespace

CAirplane* CAirplane::create(int colour, int index, CFlyer* flyer) {
    return engine::createInstance<CAirplane>(colour, index, flyer);
}

CAirplane::~CAirplane() {
    // The cell would otherwise keep a pointer to a destroyed plane.
    if (m_airport) m_airport->PullOut(this);
}

int CAirplane::PlaneSkinFor(int goodsId) {
    // Goods in use go before the stored skin tag: goods 5 gives skin 4 whatever the tag is, while
    // goods 1 with tag 2 gives skin 8.
    if (goodsId >= 2 && goodsId <= 10) return goodsId - 1;
    switch (engine::UserDefault::getInstance()->getIntegerForKey("ChessSkinTag", 0)) {
    case 1:
        return 7;
    case 2:
        return 8;
    case 3:
        return 9;
    default:
        return 0;
    }
}

bool CAirplane::init(int colour, int index, CFlyer* flyer) {
    m_color = colour;
    m_index = index;
    m_flyer = flyer;
    int skin = 0;
    IFlyGameHost* host = Host();
    // Only a human seat with a host gets a chosen skin; the others use skin 0, so colour 2 loads
    // buyPlane/0/plane_2_0.png.
    if (flyer && flyer->GetType() == FLY_SEAT_HUMAN && host) skin = PlaneSkinFor(host->GetCurUsingGoodsID(0));
    char picture[64];
    snprintf(picture, sizeof picture, "buyPlane/%d/plane_%d_0.png", skin, colour);
    if (!engine::Sprite::initWithFile(picture)) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

IFlyGameHost* CAirplane::Host() const { return m_flyer ? m_flyer->GetHost() : nullptr; }

engine::Vec2 CAirplane::SitePosition(const CAirport* a) const {
    IFlyGameHost* host = Host();
    return host && a ? host->GetSitePosition(a->GetId()) : engine::Vec2();
}

engine::Vec2 CAirplane::StandPosition(const CAirport* a, int n) const {
    return CAirport::StackPosition(SitePosition(a), getContentSize(), n - 1);
}

// Answers null outside the route, so the planners can look past its ends; AddPath then drops the
// null.
CAirport* CAirplane::RouteAt(int index) const {
    if (!m_flyer) return nullptr;
    const std::vector<CAirport*>& route = m_flyer->GetRoute();
    return index >= 0 && index < static_cast<int>(route.size()) ? route[static_cast<size_t>(index)] : nullptr;
}

// The cell must not be null. The plane leaves its old cell before it enters the new one, so it is
// not listed in both.
void CAirplane::JoinAirport(CAirport* a) {
    if (m_airport) m_airport->PullOut(this);
    m_airport = a;
    a->PullIn(this);
}

void CAirplane::SetAirport(CAirport* airport) {
    if (!airport) return;
    JoinAirport(airport);
    // The size is read after joining, so it counts this plane and gives it the last place in the
    // stack.
    setPosition(StandPosition(airport, static_cast<int>(airport->GetPlanes().size())));
    SetShapeBy(airport);
}

void CAirplane::ForgetAirport(const CAirport* a) {
    if (m_airport == a) m_airport = nullptr;
}

void CAirplane::SetShapeBy(const CAirport* a) {
    if (a && a->GetSite()) setRotation(GetSiteRotation(a->GetSite()->direction, g_IndexMap));
}

// ---------------------------------------------------------------- place tests

bool CAirplane::IsJumpSite(const CAirport* a) const { return a && a->GetSite() && a->GetSite()->color == m_color; }

bool CAirplane::IsQuickSite(const CAirport* a) const {
    // quickFrom holds a colour plus one: colour 0 is matched by 1, and a 0 matches no colour from
    // 0 up.
    return a && a->GetSite() && a->GetSite()->quickFrom == m_color + 1;
}

bool CAirplane::IsQuickSite2(const CAirport* a) const {
    return a && a->GetSite() && a->GetSite()->quickTo == m_color + 1;
}

CAirport* CAirplane::IsQuickFly() const {
    if (!m_flyer) return nullptr;
    const CAirport* crossing = m_flyer->GetObstructAirport();
    // Two or more planes on the crossing, of whatever colour, bar the flight; a single one does
    // not and is sent home by Hit.
    if (crossing && crossing->GetPlanes().size() >= 2) return nullptr;
    for (CAirport* a : m_flyer->GetRoute())
        if (IsQuickSite2(a)) return a;
    return nullptr;
}

bool CAirplane::HasEnemyLap(const CAirport* a) const {
    if (!a || a->GetPlanes().size() < 2) return false;
    int others = 0;
    for (const CAirplane* p : a->GetPlanes())
        if (p->GetColor() != m_color) ++others;
    // The two need not share a colour with each other, only differ from this plane's.
    return others >= 2;
}

bool CAirplane::HasEnemyOne(const CAirport* a) const {
    // Works on a cell this plane has already joined, where one enemy makes a size of 2. It is true
    // for an enemy stack as well, so HasEnemyLap has to be asked first.
    if (!a || a->GetPlanes().size() < 2) return false;
    for (const CAirplane* p : a->GetPlanes())
        if (p->GetColor() != m_color) return true;
    return false;
}

// Off the route the answer is -1, which Fly uses as the place before index 0: a value of 3 then
// targets index 2.
int CAirplane::GetAirportIndex(const CAirport* a) const {
    if (!a || !m_flyer) return -1;
    const std::vector<CAirport*>& route = m_flyer->GetRoute();
    auto it = std::find(route.begin(), route.end(), a);
    return it == route.end() ? -1 : static_cast<int>(it - route.begin());
}

int CAirplane::FindNextJumpSite(int i) const {
    const CAirport* from = RouteAt(i);
    if (!from || !from->GetSite()) return -1;
    const int colour = from->GetSite()->color;
    for (int j = i + 1; RouteAt(j); ++j)
        if (RouteAt(j)->GetSite() && RouteAt(j)->GetSite()->color == colour) return j;
    return -1;
}

// The cell at to is not searched, because the callers treat a stack there as something to land on,
// not as a block.
int CAirplane::FindOverlapping(int from, int to) const {
    for (int j = std::max(from, 0); j < to; ++j) {
        const CAirport* a = RouteAt(j);
        if (!a) break;
        if (HasEnemyLap(a)) return j;
    }
    return -1;
}

int CAirplane::FindOverLappingReverse(int from, int to) const {
    for (int j = from; j > to && j >= 0; --j)
        if (HasEnemyLap(RouteAt(j))) return j;
    return -1;
}

// ---------------------------------------------------------------- planning

void CAirplane::AddPath(CAirport* a, int stop, int kind) {
    if (a) m_path.push_back(CAiportPathPkg{a, stop, kind});
}

// At most the last cell is marked as a stop, so no capture is settled on cells merely passed.
void CAirplane::AddWalk(int from, int to, bool stopAtLast) {
    for (int j = from; j <= to; ++j) AddPath(RouteAt(j), stopAtLast && j == to ? 1 : 0, STEP);
}

void CAirplane::PlanOpenWay(int first, int t) {
    CAirport* target = RouteAt(t);
    AddWalk(first, t, true);
    // On an enemy stack the plane goes no further, and a cell of another colour offers no jump.
    if (HasEnemyLap(target) || !IsJumpSite(target)) return;

    if (IsQuickSite(target)) {
        // Flight first, then the jump beyond its landing; without a flight, the jump alone.
        if (CAirport* landing = IsQuickFly()) {
            AddPath(landing, 1, FLIGHT);
            const int li = GetAirportIndex(landing);
            // The landing and the three cells after it must hold no enemy stack, but the fourth
            // may: from li = 20 the cells 21 to 23 are searched and the jump goes to 24.
            if (!landing->HasEnemyLap(this) && FindOverlapping(li + 1, li + 4) == -1) AddPath(RouteAt(li + 4), 1, JUMP);
        } else if (FindOverlapping(t + 1, t + 4) == -1) {
            AddPath(RouteAt(t + 4), 1, JUMP);
        }
        return;
    }

    if (FindOverlapping(t + 1, t + 4) != -1) return;
    CAirport* jump = RouteAt(t + 4);
    if (IsQuickSite(jump)) {
        // A jump onto the own flight start flies on, unless a stack waits there.
        AddPath(jump, 1, JUMP);
        if (!jump->HasEnemyLap(this))
            if (CAirport* landing = IsQuickFly()) AddPath(landing, 1, FLIGHT);
        return;
    }
    // The last own-coloured ring cell has no further cell of its colour to jump to.
    const int next = FindNextJumpSite(t);
    if (next != -1) AddPath(RouteAt(next), 1, JUMP);
}

void CAirplane::PlanBounce(int t, int h) {
    // Onto the blocking stack, then back by what is left of the value.
    const int r = t - h;
    // With t = 15 and h = 12 the rest is r = 3, so the plane goes back over 11 and 10 to 9.
    const int back = h - r;
    // A stack on back itself is left out of the search, since the plane stops there and meets it
    // as a capture.
    const int m = FindOverLappingReverse(h - 1, back);
    if (m == -1) {
        // A bounce that would pass the start of the route stops on index 0.
        const int lowest = std::max(back, 0);
        for (int j = h - 1; j >= lowest; --j) AddPath(RouteAt(j), j == lowest ? 1 : 0, STEP);
        return;
    }
    // A second stack behind turns the plane forward again.
    for (int j = h - 1; j >= m; --j) AddPath(RouteAt(j), 0, STEP);
    // In the same example a stack at m = 10 uses up 2 of the 3 steps, leaving 1 forward, to cell
    // 11.
    const int forward = r - (h - m);
    for (int k = 1; k <= forward; ++k) AddPath(RouteAt(m + k), k == forward ? 1 : 0, STEP);
}

bool CAirplane::Fly(int value) {
    if (value < 1 || value > 6) return false;
    m_path.clear();
    if (m_airport) m_airport->LayOut(SitePosition(m_airport), this);

    if (m_airport && m_airport->GetProperty() == FLY_SITE_HANGAR) {
        // The turn loop has already decided that the value takes off.
        AddPath(m_flyer ? m_flyer->GetApron() : nullptr, 0, STEP);
        PlayFlychessEffect(kSoundTakeOff);
    } else {
        const int i = GetAirportIndex(m_airport);
        const int first = i + 1;
        const int t = i + value;
        if (t < FLY_ROUTE_GOAL) {
            const int h = FindOverlapping(first, t);
            if (h == -1) {
                PlanOpenWay(first, t);
            } else if (value == 6) {
                // A six ends beside the blocking stack without capturing.
                for (int j = first; j <= h; ++j) AddPath(RouteAt(j), 0, STEP);
            } else if (h == 0) {
                // h can be 0 only from index -1: the very first cell is barred, and the turn ends
                // without a move.
                FlyOver(value);
                return true;
            } else {
                for (int j = first; j <= h; ++j) AddPath(RouteAt(j), 0, STEP);
                PlanBounce(t, h);
            }
        } else if (t == FLY_ROUTE_GOAL) {
            const int h = FindOverlapping(first, FLY_ROUTE_GOAL);
            if (h == -1) {
                AddWalk(first, FLY_ROUTE_GOAL, true);
                // From the goal the plane moves on into a hangar; this last entry is how the
                // playing side knows that it has finished.
                AddPath(m_flyer ? m_flyer->FirstEmptyOrigin() : nullptr, 0, STEP);
            } else {
                for (int j = first; j <= h; ++j) AddPath(RouteAt(j), 0, STEP);
                PlanBounce(t, h);
            }
        } else {
            // Overshooting the goal walks back by the rest, without stops or blocking.
            AddWalk(first, FLY_ROUTE_GOAL, false);
            // With G for FLY_ROUTE_GOAL, a 5 from G - 2 makes t = G + 3, and the way back ends at
            // 2G - t = G - 3.
            for (int j = FLY_ROUTE_GOAL - 1; j >= 2 * FLY_ROUTE_GOAL - t; --j) AddPath(RouteAt(j), 0, STEP);
        }
    }
    FlyToRecursionByIndex(0, value);
    return true;
}

// ---------------------------------------------------------------- playing

void CAirplane::FlyToRecursionByIndex(int index, int value) {
    using namespace engine;
    if (m_flyer && m_flyer->GetType() == FLY_SEAT_HUMAN && !getChildByName(kExhaustName)) {
        if (Animation* exhaust = AnimationCache::getInstance()->getAnimation(kExhaustAnimation)) {
            Sprite* sprite = Sprite::create();
            sprite->setName(kExhaustName);
            sprite->setPosition(getContentSize().width / 2, -22);
            addChild(sprite);
            sprite->runAction(RepeatForever::create(Animate::create(exhaust)));
        }
    }

    if (index >= static_cast<int>(m_path.size())) {
        // The path's end is tested, not the current cell, because a captured plane stands in a
        // hangar too without having finished.
        if (!m_path.empty() && m_flyer && m_flyer->IsOrigin(m_path.back().airport)) {
            m_status = STATUS_HOME;
            setTexture("MainScene/FinishDot.png");
            PlayFlychessEffect(kSoundArrive);
        }
        // Must come before FlyOver, which clears m_path.
        ShowWhatMsg(value, m_hitEvent, m_path);
        FlyOver(value);
        return;
    }

    const CAiportPathPkg entry = m_path[static_cast<size_t>(index)];
    CAirport* a = entry.airport;
    // The plane counts as being on the cell before its picture arrives; the stack position and the
    // enemy tests below rely on that.
    JoinAirport(a);
    const Vec2 target = StandPosition(a, static_cast<int>(a->GetPlanes().size()));
    PlayFlychessEffect(StepSound(entry.kind));

    std::vector<FiniteTimeAction*> actions;
    actions.push_back(MoveTo::create(kStepTime, target));
    actions.push_back(CallFunc::create([this, a] { SetShapeBy(a); }));
    Animation* hitAnimation = AnimationCache::getInstance()->getAnimation(kHitAnimation);
    auto capture = [&](std::function<void()> hit) {
        if (hitAnimation) actions.push_back(Animate::create(hitAnimation));
        actions.push_back(CallFunc::create(std::move(hit)));
    };
    const CAirport* crossing = m_flyer ? m_flyer->GetObstructAirport() : nullptr;
    if (!entry.stop) {
        actions.push_back(DelayTime::create(kStepTime));
    } else if (HasEnemyLap(a)) {
        m_hitEvent = HIT_STACK;
        // A path of 4 cut at index 2 keeps 3 entries, so the call for index 3 ends the move.
        capture([this, index] {
            HitLap();
            // A mover sent home by the stack goes no further along its path.
            if (m_airport && m_airport->GetProperty() == FLY_SITE_HANGAR &&
                static_cast<int>(m_path.size()) > index + 1)
                m_path.resize(static_cast<size_t>(index) + 1);
        });
    } else if (HasEnemyOne(a)) {
        m_hitEvent = HIT_PLANE;
        capture([this] { Hit(); });
    } else if (IsQuickSite(a) && crossing && crossing->GetPlanes().size() == 1) {
        // The single plane on the crossing is captured while the mover is still on the start cell,
        // before a flight entry is played.
        capture([this] { Hit(); });
    } else {
        actions.push_back(DelayTime::create(kStepTime));
    }
    // Runs last in the sequence, so a capture is settled, and the path cut if need be, before the
    // next entry is looked up.
    actions.push_back(CallFunc::create([this, index, value] { FlyToRecursionByIndex(index + 1, value); }));
    runAction(Sequence::create(actions));
}

void CAirplane::Hit() {
    if (m_flyer && IsQuickSite(m_airport)) {
        const CAirport* crossing = m_flyer->GetObstructAirport();
        if (crossing && crossing->GetPlanes().size() == 1) {
            PlayFlychessEffect(kSoundHit);
            crossing->GetPlanes().front()->ReturnToOrigin();
        }
    }
    if (!m_airport) return;
    const std::vector<CAirplane*> here = m_airport->GetPlanes();
    for (CAirplane* p : here) {
        if (p->GetColor() != m_color) {
            PlayFlychessEffect(kSoundHit);
            p->ReturnToOrigin();
            // Two or more enemies go through HitLap instead, so one return is enough here.
            return;
        }
    }
}

void CAirplane::HitLap() {
    PlayFlychessEffect(kSoundHit);
    if (m_airport) {
        // A copy, because each ReturnToOrigin pulls a plane out of the cell's own list during the
        // loop. Planes of the mover's colour go home as well.
        const std::vector<CAirplane*> here = m_airport->GetPlanes();
        for (CAirplane* p : here)
            if (p != this) p->ReturnToOrigin();
    }
    // The mover goes last, since its return changes m_airport, through which the others are found.
    ReturnToOrigin();
}

void CAirplane::ReturnToOrigin() {
    CAirport* hangar = m_flyer ? m_flyer->FirstEmptyOrigin() : nullptr;
    if (!hangar) return;
    // The plane belongs to the hangar at once; only its picture still has to travel there.
    JoinAirport(hangar);
    const engine::Vec2 target = StandPosition(hangar, static_cast<int>(hangar->GetPlanes().size()));
    runAction(engine::Sequence::create(engine::MoveTo::create(kStepTime, target),
                                       engine::CallFunc::create([this, hangar] { SetShapeBy(hangar); })));
}

void CAirplane::FlyOver(int value) {
    removeChildByName(kExhaustName);
    IFlyGameHost* host = Host();
    if (host && m_flyer) {
        // Tested before the six, so a finishing six also goes through CutFlyer and not through
        // CheckRewarkByPoint.
        if (m_flyer->IsSuccess()) {
            host->CutFlyer();
            host->ShowCurGuideSprite();
            PlayFlychessEffect(kSoundFinish);
            int highest = 0;
            for (const CFlyer* f : host->GetFlyers())
                if (f) highest = std::max(highest, f->GetRank());
            // The first to finish gets 1; with ranks 1 and 2 already given, this one becomes 3.
            m_flyer->SetRank(highest + 1);
            host->ShowPaiming(m_color, m_flyer->GetRank());
        } else if (value == 6) {
            host->CheckRewarkByPoint(value);
        } else {
            host->CutFlyer();
            host->ShowCurGuideSprite();
        }
    }
    if (m_airport) {
        const std::vector<CAirplane*>& here = m_airport->GetPlanes();
        const auto it = std::find(here.begin(), here.end(), this);
        // Other planes may have left the cell during the move, so the place is taken anew from the
        // order in its list.
        if (it != here.end()) setPosition(StandPosition(m_airport, static_cast<int>(it - here.begin()) + 1));
    }
    m_path.clear();
    if (host) {
        host->ResetRoll(value);
        host->SaveGameData();
        // With -1 onTouchBegan refuses taps until a value of at least 1 is set.
        host->SetCurPoints(-1);
    }
}

// ---------------------------------------------------------------- tips

int CAirplane::TipCodeFor(int hitEvent, const std::vector<CAiportPathPkg>& path) const {
    // The order of the tests is the priority: a path ending on the flight's landing gives 5, one
    // that flies and then jumps gives 4 rather than 6, and -1 means no tip.
    if (hitEvent == HIT_STACK) return 0;
    if (hitEvent == HIT_PLANE) return 8;
    if (path.empty()) return -1;
    if (IsQuickSite2(path.back().airport)) return 5;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (IsQuickSite(path[i].airport) && IsQuickSite2(path[i + 1].airport)) return 4;
    for (const CAiportPathPkg& e : path)
        if (e.kind == JUMP) return 6;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (HasEnemyLap(path[i].airport)) return 2;
    if (m_airport && m_airport->HasLap()) return 3;
    return -1;
}

void CAirplane::ShowWhatMsg(int /*value*/, int hitEvent, const std::vector<CAiportPathPkg>& path) {
    const int code = TipCodeFor(hitEvent, path);
    if (code >= 0) ShowTipMsg(code, nullptr);
    // The event would otherwise choose the tip of the next move as well.
    m_hitEvent = HIT_NONE;
}

void CAirplane::ShowTipMsg(int code, std::function<void()> done) {
    if (IFlyGameHost* host = Host()) host->ShowTipFrame(code, std::move(done));
}

// ---------------------------------------------------------------- touches

bool CAirplane::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Node space already accounts for the plane's rotation and scale, so a plain rectangle is
    // enough.
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(p)) return false;
    IFlyGameHost* host = Host();
    if (!host || host->GetCurPoints() < 1) return false;
    // A plane that cannot move lets the tap through to one under it that can (a stack restored in
    // colour order can put an enemy plane on top of the forced one).
    if (m_status != STATUS_MOVABLE || !m_flyer) return false;
    for (CAirplane* plane : m_flyer->GetPlanes()) {
        // Done before FlyerRun, so that actions it starts for the move are not stopped again.
        plane->stopAllActions();
        plane->setScale(1.f);
    }
    m_flyer->FlyerRun(this);
    return true;
}

// The tap has done its work on touch down, which leaves nothing for the later phases.
void CAirplane::onTouchMoved(engine::Touch*, engine::Event*) {}
void CAirplane::onTouchEnded(engine::Touch*, engine::Event*) {}
void CAirplane::onTouchCancelled(engine::Touch*, engine::Event*) {}
