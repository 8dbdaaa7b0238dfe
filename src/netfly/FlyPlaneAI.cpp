/*
 * Picks a plane for the current colour in two stages: fixed rules in an order that differs by game
 * model, then a score for the planes left. Both rest on destination, which works out where a die
 * value ends after jumps and flights, and on enemyBehind, which looks back along the ring.
 * Positions count along a colour's own path; cellOf turns them into the map cells that colours
 * share. Set the model first, then plane count, positions and current colour, since the choices
 * only read this state.
 */
#include "netfly/FlyPlaneAI.h"

#include <algorithm>

namespace {

// The jump and flight cells of each colour on the fight board (map cells 2 to 25).
constexpr int kFightCells[FLY_COLOR_COUNT][6] = {
    {3, 8, 12, 17, 19, 22},
    {4, 9, 14, 18, 23, 25},
    {5, 7, 10, 15, 20, 24},
    {6, 11, 13, 16, 21, 2},
};

// Lies outside the colours 0 to 3, as does the -1 for cells off the ring, so range-check the
// answer before using it as a colour.
constexpr int kNoFightColour = 24;

// In C++ a negative left side gives a negative remainder. mod(-1, 4) goes from -1 to 3, which
// keeps steps behind cell 0 on the ring.
int mod(int a, int n) { return (a % n + n) % n; }

}  // namespace

FlyPlaneAI::FlyPlaneAI() = default;

void FlyPlaneAI::setModel(int model) {
    if (model < FLY_GAME_CLASSIC || model >= FLY_GAME_COUNT) return;
    m_gameModel = model;
    // Three planes a colour in the fight variant, as on the engine's board.
    m_board.setGameModel(model);
    // Overwrites any earlier setPlaneNum, so call that one afterwards.
    m_planeNum = m_board.getPlaneNum();
}

void FlyPlaneAI::setPlaneStatus(int colour, int index, int position, int model) {
    flyPlane* p = m_board.getPlane(colour, index);
    if (!p) return;
    p->setPos(position);
    p->setGameModel(model);
}

void FlyPlaneAI::setPlaneNum(int n) {
    if (n < 0 || n > FLY_COLOR_COUNT) return;
    m_planeNum = n;
    m_board.setPlaneNum(n);
}

void FlyPlaneAI::setCanStartCount(int n) {
    if (n >= 1 && n <= 3) m_startCount = n;
}

// The plane is used without a null test, so m_curColor must be 0 to 3 and index below the plane
// count.
int FlyPlaneAI::pos(int index) const { return m_board.getPlane(m_curColor, index)->getPos(); }

bool FlyPlaneAI::takesOff(int die) const {
    // One value (6), two (6, 5) or three (6, 4, 2): the take-off rules of the local games.
    static constexpr int kRuleByCount[] = {FLY_TAKEOFF_6, FLY_TAKEOFF_6, FLY_TAKEOFF_56, FLY_TAKEOFF_246};
    // Entry 0 only fills its place: m_startCount begins at 1 and its setter admits 1 to 3.
    return CheckFly(die, kRuleByCount[m_startCount]);
}

int FlyPlaneAI::lastInHangar() const {
    int found = -1;
    for (int k = 0; k < m_planeNum; ++k)
        if (pos(k) == NET_FLY_POS_HANGAR) found = k;
    return found;
}

int FlyPlaneAI::firstInHangar() const {
    for (int k = 0; k < m_planeNum; ++k)
        if (pos(k) == NET_FLY_POS_HANGAR) return k;
    return -1;
}

bool FlyPlaneAI::onBoard(int position) const {
    return position != NET_FLY_POS_HANGAR && position < NET_FLY_POS_GOAL;
}

// ---------------------------------------------------------------- board rules

std::vector<net_plane_info> FlyPlaneAI::isStrikePlane(int cell) const { return m_board.isStrikePlane(m_curColor, cell); }

bool FlyPlaneAI::isCantJumpByCoincide(int cell, int position) const {
    return m_board.isCantJumpByCoincide(m_curColor, cell, position);
}

bool FlyPlaneAI::isFlyQuickStrikeCoincide() const { return m_board.isFlyQuickStrikeCoincide(m_curColor); }

bool FlyPlaneAI::checkIsFightCanJump(int position) const {
    return NetFlyGameLogic::FightJumpLength(position) > 0 && !isCantJumpByCoincide(cellOf(position), position);
}

int FlyPlaneAI::getColorByMapPos(int cell) {
    if (cell < NET_FLY_POS_RING_FIRST || cell > NET_FLY_FIGHT_RING_LAST) return -1;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        for (int owned : kFightCells[c])
            if (owned == cell) return c;
    return kNoFightColour;
}

bool FlyPlaneAI::waitsOnTakeOff(int colour) const {
    for (int k = 0; k < m_planeNum; ++k) {
        const flyPlane* p = m_board.getPlane(colour, k);
        if (p && p->getPos() == NET_FLY_POS_TAKEOFF) return true;
    }
    return false;
}

bool FlyPlaneAI::isFrontStartFly_classic(int cell) const {
    if (cell < 0 || cell >= NET_FLY_RING_CELLS) return false;
    // A plane on its take-off spot lands in the first cells of its colour's quarter.
    const int owner = cell / 13;
    // Cell 30 gives owner 30 / 13 = 2 and 30 % 13 = 4, below 7, so it is in reach when colour 2 is
    // an enemy with a plane on its take-off spot.
    return cell % 13 < 7 && owner != m_curColor && waitsOnTakeOff(owner);
}

bool FlyPlaneAI::isFrontStartFly(int cell) const {
    if (cell < NET_FLY_POS_RING_FIRST || cell > NET_FLY_FIGHT_RING_LAST) return false;
    return waitsOnTakeOff(m_curColor) || waitsOnTakeOff((cell - NET_FLY_POS_RING_FIRST) / 6);
}

// ---------------------------------------------------------------- destinations and dangers

int FlyPlaneAI::destination(int index, int die) const {
    const int from = pos(index);
    if (m_gameModel == FLY_GAME_LUDO) return std::min(from + die, static_cast<int>(NET_FLY_POS_GOAL));
    if (m_gameModel == FLY_GAME_FIGHT) {
        int d = flyPlane::FoldFightCell(from + die);
        // The flight is taken with no blocking test, and a jump can follow it. A plain jump may
        // run past the ring's end, hence the second fold.
        if (d == NetFlyGameLogic::kFightFlightFrom) {
            d += NetFlyGameLogic::kFightFlightLength;
            if (checkIsFightCanJump(d)) d += NetFlyGameLogic::kFightJumpAfterFlight;
        } else if (checkIsFightCanJump(d)) {
            d = flyPlane::FoldFightCell(d + NetFlyGameLogic::FightJumpLength(d));
        }
        return d;
    }
    // A sum of goal + 2 turns into goal - 2, and the early return keeps a plane that walks back
    // from jumping.
    int d = from + die;
    // Past the goal the plane walks back.
    if (d > NET_FLY_POS_GOAL) return 2 * NET_FLY_POS_GOAL - d;
    // A blocked flight leaves the plane on the flight cell; the plain jump below is not tried
    // instead.
    if (d == NetFlyGameLogic::kClassicFlightFrom) {
        if (!isFlyQuickStrikeCoincide()) {
            d = NetFlyGameLogic::kClassicFlightTo;
            if (!isCantJumpByCoincide(cellOf(d), d)) d += 4;
        }
    } else if (d % 4 == 3 && d <= 50 && !isCantJumpByCoincide(cellOf(d), d)) {
        // Positions that leave 3 over 4 jump to the next of their kind; the last to do so is 47,
        // which lands on 51.
        d += 4;
    }
    return d;
}

bool FlyPlaneAI::enemyBehind(int position, int from, int to, int colour) const {
    const bool fight = m_gameModel == FLY_GAME_FIGHT;
    const int first = m_gameModel == FLY_GAME_LUDO ? NET_FLY_POS_TAKEOFF : NET_FLY_POS_RING_FIRST;
    const int last = fight ? NET_FLY_FIGHT_RING_LAST : NET_FLY_POS_RING_LAST;
    if (position < first || position > last) return false;
    // Asking about the current colour answers false, which classicScore counts on when its threat
    // turns out to be the own colour.
    if (colour == m_curColor || (colour != -1 && (colour < 0 || colour >= FLY_COLOR_COUNT))) return false;
    const int cell = cellOf(position);
    for (int k = from; k <= to; ++k) {
        // Stepping back wraps round: outside the fight variant, k = 2 from cell 1 gives the last
        // cell, NET_FLY_RING_CELLS - 1.
        const int behind = fight ? flyPlane::FoldFightCell(cell - k) : mod(cell - k, NET_FLY_RING_CELLS);
        for (const net_plane_info& e : isStrikePlane(behind))
            if (colour == -1 || e.color == colour) return true;
    }
    return false;
}

bool FlyPlaneAI::ownAhead(int index) const {
    const int here = pos(index);
    const bool fight = m_gameModel == FLY_GAME_FIGHT;
    const int last = fight ? NET_FLY_FIGHT_RING_LAST : 50;
    auto onRing = [&](int p) { return p >= NET_FLY_POS_RING_FIRST && p <= last; };
    if (!onRing(here)) return false;
    // Both planes share a colour, so positions compare without cellOf. Outside the fight variant
    // the search ends at 50, so a plane on 50 finds none ahead.
    const int next = fight ? flyPlane::FoldFightCell(here + 1) : here + 1;
    for (int k = 0; k < m_planeNum; ++k)
        if (k != index && onRing(pos(k)) && pos(k) == next) return true;
    return false;
}

// ---------------------------------------------------------------- scores

int FlyPlaneAI::classicScore(int index, int die) const {
    const int here = pos(index);
    const int cell = cellOf(here);
    const int d = destination(index, die);
    const bool a = here < NET_FLY_POS_RING_LAST && enemyBehind(here, 2, 4);
    const bool c = enemyBehind(d, 2, 4);
    const bool dd = ownAhead(index);
    const bool e = here < NET_FLY_POS_RING_LAST && d > 47;
    // With cell 10, die 3 and colour 1, 13 leaves 1 over 4, and 1 + 1 + 2 leaves 0, so colour 0 is
    // the threat. The plain walk counts here, not destination.
    const int threat = mod(mod(cell + die, 4) + m_curColor + 2, FLY_COLOR_COUNT);
    const bool b = enemyBehind(here, 1, 10, threat) || isFrontStartFly_classic(cell);
    const bool f = here >= NET_FLY_POS_HOME_FIRST && here + die != NET_FLY_POS_GOAL;
    const bool g = here == NET_FLY_POS_TAKEOFF || here >= NET_FLY_POS_HOME_FIRST;
    int score = 0;
    // A destination with an enemy 2 to 4 cells behind earns nothing. Otherwise leaving danger, an
    // own plane just ahead and an end past 47 add up: all three give 7, the last two 5, the own
    // plane alone 3.
    if (!c) {
        if (!a) score = dd ? (e ? 5 : 3) : 1;
        else score = dd ? (e ? 7 : 5) : (e ? 3 : 1);
    }
    return score - (b ? 2 : 0) - (f ? 2 : 0) - (g ? 1 : 0);
}

int FlyPlaneAI::fightScore(int index, int die) const {
    const int here = pos(index);
    const int d = destination(index, die);
    const bool a = enemyBehind(here, 2, 4) || isFrontStartFly(cellOf(here));
    const bool c = enemyBehind(d, 2, 4);
    const int owner = getColorByMapPos(cellOf(d));
    const bool b = owner >= 0 && owner < FLY_COLOR_COUNT && owner != m_curColor &&
                   (enemyBehind(d, 1, 10, owner) || waitsOnTakeOff(owner));
    const bool dd = ownAhead(index);
    int score = 0;
    // Present danger pays only together with an own plane ahead: 5 for both, 3 for the plane ahead
    // alone, else 1.
    if (!c) score = dd ? (a ? 5 : 3) : 1;
    return score - (b ? 2 : 0);
}

int FlyPlaneAI::ludoScore(int index, int die) const {
    const int here = pos(index);
    const int d = destination(index, die);
    const bool safe = (here <= NET_FLY_POS_RING_LAST && NetFlyGameLogic::IsLudoSafeCell(cellOf(here))) ||
                      here >= NET_FLY_POS_HOME_FIRST;
    const bool a = enemyBehind(here, 2, 4);
    const bool c = enemyBehind(d, 2, 4);
    const bool dd = ownAhead(index);
    int score = 0;
    if (!c) score = dd ? (a ? 5 : 3) : 1;
    // A plane already on a safe cell or in the home lane gets at most 5 - 10 = -5, the others at
    // least 0, so it is picked only when the filter lets no other through.
    return score - (safe ? 10 : 0);
}

template <class Filter, class Score>
int FlyPlaneAI::bestScored(Filter filter, Score score, int* bestScore) const {
    int best = -1;
    for (int k = 0; k < m_planeNum; ++k) {
        if (!filter(k)) continue;
        // *bestScore is written with the first plane let through and read only after that, so
        // negative scores can win too. With none let through it keeps the caller's value.
        const int s = score(k);
        // A later plane wins a tie.
        if (best == -1 || s >= *bestScore) {
            best = k;
            *bestScore = s;
        }
    }
    return best;
}

// ---------------------------------------------------------------- choices

int FlyPlaneAI::getBestMovePlane(int die) const {
    switch (m_gameModel) {
    case FLY_GAME_CLASSIC:
        return getBestMovePlaneInClassic(die);
    case FLY_GAME_FIGHT:
        return getBestMovePlaneInFight(die);
    case FLY_GAME_LUDO:
        return getBestMovePlaneInLudo(die);
    default:
        return -1;
    }
}

int FlyPlaneAI::getBestMovePlaneInClassic(int die) const {
    auto board = [&](int k) { return onBoard(pos(k)); };
    auto reachesGoal = [&](int k) { return board(k) && pos(k) + die == NET_FLY_POS_GOAL; };
    const int hangar = takesOff(die) ? lastInHangar() : -1;
    // Taking off comes before all else unless a plane can reach the goal exactly; the loop after
    // this then picks the first such plane.
    if (hangar != -1) {
        bool goal = false;
        for (int k = 0; k < m_planeNum; ++k) goal = goal || reachesGoal(k);
        if (!goal) return hangar;
    }
    for (int k = 0; k < m_planeNum; ++k)
        if (reachesGoal(k)) return k;
    for (int k = 0; k < m_planeNum; ++k)
        if (board(k) && !isStrikePlane(cellOf(destination(k, die))).empty()) return k;
    if (hangar != -1) return hangar;
    for (int k = 0; k < m_planeNum; ++k)
        if (board(k) && pos(k) < NET_FLY_POS_RING_LAST && pos(k) + die > NET_FLY_POS_RING_LAST) return k;

    auto score = [&](int k) { return classicScore(k, die); };
    int best = 0;
    const int chosen = bestScored([&](int k) { return board(k) && pos(k) + die < NET_FLY_POS_GOAL; }, score, &best);
    if (chosen != -1 && best >= 3) return chosen;
    if (takesOff(die) && firstInHangar() != -1) return firstInHangar();
    // Falls back to the best plane on the board whatever its score, now including those that would
    // pass the goal and walk back.
    return bestScored(board, score, &best);
}

int FlyPlaneAI::getBestMovePlaneInFight(int die) const {
    auto board = [&](int k) { return onBoard(pos(k)); };
    const int hangar = takesOff(die) ? lastInHangar() : -1;
    // Here a take-off comes first only when no plane is on the board; otherwise a strike goes
    // before it.
    if (hangar != -1) {
        bool any = false;
        for (int k = 0; k < m_planeNum; ++k) any = any || board(k);
        if (!any) return hangar;
    }
    for (int k = 0; k < m_planeNum; ++k)
        if (board(k) && !isStrikePlane(cellOf(destination(k, die))).empty()) return k;
    if (hangar != -1) return hangar;

    auto score = [&](int k) { return fightScore(k, die); };
    int best = 0;
    const int chosen = bestScored(board, score, &best);
    // The best of all planes on the board wins whether or not it reaches 3.
    return chosen;
}

int FlyPlaneAI::getBestMovePlaneInLudo(int die) const {
    auto board = [&](int k) { return onBoard(pos(k)); };
    auto reachesGoal = [&](int k) { return board(k) && pos(k) + die == NET_FLY_POS_GOAL; };
    const int hangar = takesOff(die) ? lastInHangar() : -1;
    if (hangar != -1) {
        bool goal = false;
        for (int k = 0; k < m_planeNum; ++k) goal = goal || reachesGoal(k);
        if (!goal) return hangar;
    }
    // Unlike in classic, a strike goes before the goal, and it counts only where exactly one enemy
    // stands.
    for (int k = 0; k < m_planeNum; ++k)
        if (board(k) && isStrikePlane(cellOf(destination(k, die))).size() == 1) return k;
    for (int k = 0; k < m_planeNum; ++k)
        if (reachesGoal(k)) return k;
    if (hangar != -1) return hangar;
    for (int k = 0; k < m_planeNum; ++k) {
        if (!board(k)) continue;
        const int d = destination(k, die);
        const bool safe = d <= NET_FLY_POS_RING_LAST && NetFlyGameLogic::IsLudoSafeCell(cellOf(d));
        // The first plane that ends on a safe cell, or passes from the ring into the home lane, is
        // moved without scoring.
        if (safe || (pos(k) <= 50 && d > NET_FLY_POS_RING_LAST)) return k;
    }

    auto score = [&](int k) { return ludoScore(k, die); };
    int best = 0;
    const int chosen = bestScored([&](int k) { return board(k) && pos(k) + die <= NET_FLY_POS_GOAL; }, score, &best);
    if (chosen != -1 && best >= 3) return chosen;
    if (hangar != -1) return hangar;
    return bestScored(board, score, &best);
}
