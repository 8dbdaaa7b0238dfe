/*
 * Picks the plane a computer player moves. Each level is a table of member-function tests, and
 * Choose runs them in order until one returns a plane, which it starts at once through the
 * player's FlyerRun. The tests look only at planes marked movable, apart from the take-off test,
 * and compare route indexes and the planes standing on the target cell. When no plane is marked,
 * Choose passes the turn through the host instead.
 */
#include "flychess/CFlyerAI.h"

#include <vector>

#include "common/PUB_Random.h"
#include "flychess/CAirplane.h"
#include "flychess/CAirport.h"
#include "flychess/CFlyer.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyingSite.h"
#include "flychess/IFlyGameHost.h"

namespace {

bool IsReady(const CAirplane* p) { return p->GetStatus() == CAirplane::STATUS_MOVABLE; }

int RouteIndex(const CAirplane* p) { return p->GetAirportIndex(p->GetAirport()); }

// Indexes outside the route give null, so callers may add any dice value to an index without
// checking the end first.
CAirport* RouteAt(const CAirplane* p, int index) {
    const std::vector<CAirport*>& route = p->GetFlyer()->GetRoute();
    return index >= 0 && index < static_cast<int>(route.size()) ? route[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

CAirport* CFlyerAI::TargetOf(const CAirplane* plane, int value) {
    return plane->GetFlyer() ? RouteAt(plane, RouteIndex(plane) + value) : nullptr;
}

bool CFlyerAI::FindReadyPlane(CFlyer* player) {
    for (const CAirplane* p : player->GetPlanes())
        if (IsReady(p)) return true;
    return false;
}

CAirplane* CFlyerAI::CheckArrive(CFlyer* player, int value) {
    // The move must end on the last index: with 56 places, a plane at index 50 and a 5 give 50 + 5
    // + 1 = 56, so it lands on 55.
    for (CAirplane* p : player->GetPlanes())
        if (IsReady(p) && RouteIndex(p) + value + 1 == FLY_ROUTE_LENGTH) return p;
    return nullptr;
}

CAirplane* CFlyerAI::CheckHitEnemy(CFlyer* player, int value) {
    for (CAirplane* p : player->GetPlanes()) {
        if (!IsReady(p)) continue;
        const CAirport* target = TargetOf(p, value);
        // Exactly one plane is asked for; a stack of two or more enemies is no hit here.
        if (target && target->GetPlanes().size() == 1 && target->GetPlanes().front()->GetColor() != p->GetColor())
            return p;
    }
    return nullptr;
}

CAirplane* CFlyerAI::CheckTakeoff(CFlyer* player, int value) {
    if (!m_host || !CheckFly(value, m_host->GetTakeOffRule())) return nullptr;
    // Being in a hangar is enough here, without the movable mark, since the rule check above has
    // already said that the value takes off.
    for (CAirplane* p : player->GetPlanes())
        if (p->GetStatus() != CAirplane::STATUS_HOME && p->GetAirport() &&
            p->GetAirport()->GetProperty() == FLY_SITE_HANGAR)
            return p;
    return nullptr;
}

CAirplane* CFlyerAI::CheckQuick(CFlyer* player, int value) {
    for (CAirplane* p : player->GetPlanes())
        if (IsReady(p) && p->IsQuickSite(TargetOf(p, value))) return p;
    return nullptr;
}

CAirplane* CFlyerAI::CheckJump(CFlyer* player, int value) {
    for (CAirplane* p : player->GetPlanes())
        if (IsReady(p) && p->IsJumpSite(TargetOf(p, value))) return p;
    return nullptr;
}

CAirplane* CFlyerAI::CheckJumpHard(CFlyer* player, int value) {
    for (CAirplane* p : player->GetPlanes()) {
        if (!IsReady(p) || !p->IsJumpSite(TargetOf(p, value))) continue;
        const int target = RouteIndex(p) + value;
        bool stackBehind = false;
        // Looks at the three cells with the next higher indexes: for a target of 20 these are 21,
        // 22 and 23. One enemy stack there rules the plane out, and the search goes on with the
        // next plane.
        for (int k = 1; k <= 3 && !stackBehind; ++k) {
            const CAirport* a = RouteAt(p, target + k);
            stackBehind = a && a->HasEnemyLap(p);
        }
        if (!stackBehind) return p;
    }
    return nullptr;
}

CAirplane* CFlyerAI::CheckLap(CFlyer* player, int value) {
    for (CAirplane* p : player->GetPlanes()) {
        if (!IsReady(p)) continue;
        const CAirport* target = TargetOf(p, value);
        if (!target) continue;
        // The other plane may have any status, as only its place counts.
        for (const CAirplane* q : player->GetPlanes())
            if (q->GetAirport() == target) return p;
    }
    return nullptr;
}

CAirplane* CFlyerAI::RandomAirplane(CFlyer* player, int /*value*/) {
    std::vector<CAirplane*> ready;
    for (CAirplane* p : player->GetPlanes())
        if (IsReady(p)) ready.push_back(p);
    if (ready.empty()) return nullptr;
    if (ready.size() == 1) return ready.front();
    // Both ends of the range can be drawn, hence the size less one.
    return ready[static_cast<size_t>(PUB_GetRandWithRange(0, static_cast<int>(ready.size()) - 1))];
}

CAirplane* CFlyerAI::RandomAirplaneHard(CFlyer* player, int value) {
    // Stays -1 when the route has no flight start of this colour; then any movable plane on the
    // route qualifies. quickFrom holds the colour plus one.
    int firstFlight = -1;
    const std::vector<CAirport*>& route = player->GetRoute();
    for (size_t i = 0; i < route.size() && firstFlight < 0; ++i)
        if (route[i] && route[i]->GetSite()->quickFrom == player->GetColor() + 1) firstFlight = static_cast<int>(i);
    for (CAirplane* p : player->GetPlanes()) {
        const int index = RouteIndex(p);
        if (IsReady(p) && index > firstFlight && index + value < FLY_ROUTE_LENGTH) return p;
    }
    return RandomAirplane(player, value);
}

int CFlyerAI::Choose(CFlyer* player, int value, const Test* tests, int count) {
    if (!player) return 0;
    if (!FindReadyPlane(player)) {
        // The host moves to the next player before the pointers are redrawn, so they show the new
        // one.
        if (m_host) {
            m_host->CutFlyer();
            m_host->ShowCurGuideSprite();
            m_host->SetCurPoints(-1);
        }
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // The first test that finds a plane decides, so the order of a table is the level's whole
        // strategy.
        if (CAirplane* plane = (this->*tests[i])(player, value)) {
            player->FlyerRun(plane);
            return 1;
        }
    }
    return 0;
}

// Prefers a jump to taking off or to the flight.
int CFlyerAI::EasyFlyer(CFlyer* player, int value) {
    static const Test kTests[] = {&CFlyerAI::CheckArrive, &CFlyerAI::CheckHitEnemy, &CFlyerAI::CheckJump,
                                  &CFlyerAI::CheckTakeoff, &CFlyerAI::CheckQuick,   &CFlyerAI::CheckLap,
                                  &CFlyerAI::RandomAirplane};
    return Choose(player, value, kTests, static_cast<int>(sizeof kTests / sizeof kTests[0]));
}

// Holds the same tests as the easy level, but taking off and the flight come before a jump.
int CFlyerAI::NormalFlyer(CFlyer* player, int value) {
    static const Test kTests[] = {&CFlyerAI::CheckArrive, &CFlyerAI::CheckHitEnemy, &CFlyerAI::CheckTakeoff,
                                  &CFlyerAI::CheckQuick,  &CFlyerAI::CheckJump,     &CFlyerAI::CheckLap,
                                  &CFlyerAI::RandomAirplane};
    return Choose(player, value, kTests, static_cast<int>(sizeof kTests / sizeof kTests[0]));
}

// Keeps the easy level's order with a stricter jump test and a last choice that favours planes
// already past the flight start.
int CFlyerAI::HardFlyer(CFlyer* player, int value) {
    static const Test kTests[] = {&CFlyerAI::CheckArrive,  &CFlyerAI::CheckHitEnemy, &CFlyerAI::CheckJumpHard,
                                  &CFlyerAI::CheckTakeoff, &CFlyerAI::CheckQuick,    &CFlyerAI::CheckLap,
                                  &CFlyerAI::RandomAirplaneHard};
    return Choose(player, value, kTests, static_cast<int>(sizeof kTests / sizeof kTests[0]));
}
