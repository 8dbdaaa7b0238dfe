/*
 * Works out moves on the board and records each as a road of steps for the caller to play.
 * planeAction picks the routine of the variant: classic and fight share walk() for the single
 * cells and then add their jumps and flights, while Ludo walks by itself. A landing is settled by
 * checkIsStrikeAndAction, which sends struck planes home at once, so the planes already stand at
 * their final places when the road is read. The die value, the current colour and the seated
 * colours are shared state that has to be set before a move.
 */
#include "netfly/NetFlyGameLogic.h"

#include <cstdlib>

#include "common/PUB_Random.h"

namespace {

constexpr int kLudoSafeCells[] = {1, 14, 27, 40, 9, 22, 35, 48};

bool validColour(int colour) { return colour >= 0 && colour < FLY_COLOR_COUNT; }

// A blockade: two or more enemies on one cell.
constexpr size_t kBlockade = 2;

}  // namespace

// A virtual call in a constructor runs this class's init(), so an override in a derived class is
// not reached from here.
NetFlyGameLogic::NetFlyGameLogic() { init(); }

NetFlyGameLogic::~NetFlyGameLogic() = default;

void NetFlyGameLogic::init() {
    m_curColor = 0;
    m_diceCount = 0;
    for (int& n : m_strikeNum) n = 0;
    initGameSet();
}

// New plane objects replace the old ones, so pointers taken from getPlane earlier dangle
// afterwards. The player count drops to 0 and the plane count becomes four whatever the variant,
// so setPlayerNum and setGameModel belong after this call.
void NetFlyGameLogic::initGameSet() {
    m_playerNum = 0;
    m_planeNum = 4;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        for (int k = 0; k < FLY_COLOR_COUNT; ++k) m_planes[c][k] = std::make_unique<flyPlane>(c, k, m_gameModel);
}

// Keeps the plane objects, the model, the seated colours and both counts, so pointers from
// getPlane stay valid.
void NetFlyGameLogic::gameReset() {
    m_curColor = 0;
    m_diceCount = 0;
    for (int& n : m_strikeNum) n = 0;
    for (auto& row : m_planes)
        for (auto& p : row) p->returnBase();
    m_road.clear();
}

void NetFlyGameLogic::setGameModel(int model) {
    if (model < FLY_GAME_CLASSIC || model >= FLY_GAME_COUNT) return;
    m_gameModel = model;
    for (auto& row : m_planes)
        for (auto& p : row) p->setGameModel(model);
    // Overwrites an earlier setPlaneNum, so a different count has to be set after the model.
    m_planeNum = model == FLY_GAME_FIGHT ? 3 : 4;
}

void NetFlyGameLogic::setPlaneNum(int n) {
    if (n >= 0 && n <= FLY_COLOR_COUNT) m_planeNum = n;
}

// Values are stored unchecked; loops over the seats skip those that are no colour. The order
// matters in classic, where isStrikePlane stops at the first colour it finds, so clients need the
// same order to agree.
void NetFlyGameLogic::setPlayerColor(const int colours[FLY_COLOR_COUNT]) {
    for (int i = 0; i < FLY_COLOR_COUNT; ++i) m_playerColors[i] = colours[i];
}

int NetFlyGameLogic::getStrikeNum(int colour) const { return validColour(colour) ? m_strikeNum[colour] : 0; }

void NetFlyGameLogic::setStrikeNum(int colour, int value) {
    if (validColour(colour)) m_strikeNum[colour] = value;
}

bool NetFlyGameLogic::validPlane(int colour, int plane) const {
    return validColour(colour) && plane >= 0 && plane < FLY_COLOR_COUNT;
}

flyPlane* NetFlyGameLogic::getPlane(int colour, int index) const {
    return validPlane(colour, index) ? m_planes[colour][index].get() : nullptr;
}

// Colours without a seat keep whatever was saved for them earlier.
void NetFlyGameLogic::saveLastPos() {
    for (int colour : m_playerColors) {
        if (!validColour(colour)) continue;
        for (int k = 0; k < FLY_COLOR_COUNT; ++k) m_lastPos[colour][k] = static_cast<int8_t>(m_planes[colour][k]->getPos());
    }
}

int NetFlyGameLogic::getLastPlanePos(int colour, int index) const {
    return validPlane(colour, index) ? m_lastPos[colour][index] : 0;
}

// ---------------------------------------------------------------- board tests

bool NetFlyGameLogic::IsLudoSafeCell(int cell) {
    for (int safe : kLudoSafeCells)
        if (safe == cell) return true;
    return false;
}

std::vector<net_plane_info> NetFlyGameLogic::isStrikePlane(int colour, int cell) const {
    std::vector<net_plane_info> found;
    if (m_gameModel == FLY_GAME_LUDO && IsLudoSafeCell(cell)) return found;
    // A colour entered for two seats is searched once; counted twice, its single plane would look
    // like a blockade.
    bool seen[FLY_COLOR_COUNT] = {};
    for (int other : m_playerColors) {
        if (!validColour(other) || other == colour || seen[other]) continue;
        seen[other] = true;
        const size_t before = found.size();
        for (int k = 0; k < m_planeNum; ++k) {
            const flyPlane& q = *m_planes[other][k];
            if (q.getPos() >= NET_FLY_POS_RING_FIRST && q.getPos() < NET_FLY_POS_GOAL && q.getMapPos() == cell)
                found.push_back(net_plane_info{static_cast<int8_t>(other), static_cast<int8_t>(k),
                                               static_cast<int8_t>(q.getPos())});
        }
        // In classic, single planes of two different enemies on one cell are therefore reported as
        // one plane and form no blockade. Fight has no such stop and adds up the enemies of all
        // seats.
        if (m_gameModel == FLY_GAME_CLASSIC && found.size() > before) break;
        if (m_gameModel == FLY_GAME_LUDO && found.size() > 1) break;
    }
    return found;
}

bool NetFlyGameLogic::isCantJumpByCoincide(int colour, int cell, int position) const {
    int over = 1;
    // Only the cells short of the landing are tested in fight: a jump of 5 from position 3 tests
    // four cells, a jump of 2 from 17 tests one. A blockade on the landing cell does not prevent
    // the jump; it is settled as a strike.
    if (m_gameModel == FLY_GAME_CLASSIC) over = 3;
    else if (m_gameModel == FLY_GAME_FIGHT && FightJumpLength(position) > 0) over = FightJumpLength(position) - 1;
    for (int k = 1; k <= over; ++k) {
        // Folded back onto the ring, so that the jumps from the last cells of the ring test the
        // cells they really pass over rather than another colour's home column.
        int passed = cell + k;
        if (m_gameModel == FLY_GAME_FIGHT) passed = flyPlane::FoldFightCell(passed);
        else if (cell >= 0 && cell < NET_FLY_RING_CELLS) passed %= NET_FLY_RING_CELLS;
        if (isStrikePlane(colour, passed).size() >= kBlockade) return true;
    }
    return false;
}

// The opposite colour is two further round, so 3 gives 1. A single plane there does not block the
// flight and may be struck by classicFlight.
bool NetFlyGameLogic::isFlyQuickStrikeCoincide(int colour) const {
    if (!validColour(colour)) return false;
    const int opposite = (colour + 2) % FLY_COLOR_COUNT;
    size_t there = 0;
    for (int k = 0; k < m_planeNum; ++k)
        if (m_planes[opposite][k]->getPos() == kClassicCrossing) ++there;
    return there >= kBlockade;
}

int NetFlyGameLogic::FightJumpLength(int position) {
    switch (position) {
    case 3:
    case 12:
    case 22:
        return 5;
    case 17:
        return 2;
    case 19:
        return 3;
    default:
        return 0;
    }
}

// Comparing positions is enough because both planes have the same colour.
bool NetFlyGameLogic::ownPlaneOnSamePos(int colour, int plane) const {
    const int pos = m_planes[colour][plane]->getPos();
    for (int k = 0; k < m_planeNum; ++k)
        if (k != plane && m_planes[colour][k]->getPos() == pos) return true;
    return false;
}

// ---------------------------------------------------------------- moves

int NetFlyGameLogic::checkIsStrikeAndAction(int colour, int plane, std::vector<net_plane_info>& struck) {
    // The enemies are listed before anyone is sent home, so each entry keeps the position where
    // the plane was struck. They take precedence over an own plane on the cell.
    flyPlane& mover = *m_planes[colour][plane];
    const std::vector<net_plane_info> enemies = isStrikePlane(colour, mover.getMapPos());
    if (enemies.empty()) return ownPlaneOnSamePos(colour, plane) ? RESULT_STACK : RESULT_NOTHING;
    // Ludo keeps its blockades: two or more enemies on a cell cannot be struck.
    if (m_gameModel == FLY_GAME_LUDO && enemies.size() > 1) return RESULT_STACK;
    for (const net_plane_info& e : enemies) {
        struck.push_back(e);
        m_planes[e.color][e.plane]->returnBase();
        // Strikes are credited to the current colour, not to the mover's, so setCurPlayer has to
        // match the moving plane. Two planes struck at once count as two.
        if (validColour(m_curColor)) ++m_strikeNum[m_curColor];
    }
    if (enemies.size() == 1) return RESULT_STRIKE_ONE;
    mover.returnBase();
    return RESULT_STRIKE_MANY;
}

// Cells before the last are tested for blockades; the last one is settled as a landing, where a
// blockade is struck instead. A bounce is a new move with the cells left over: a five that meets a
// blockade on its second cell goes back three. False tells the caller to add no jump or flight.
bool NetFlyGameLogic::walk(int colour, int plane, int n, bool classicRules, std::vector<net_plane_info>& struck) {
    flyPlane& p = *m_planes[colour][plane];
    const int dir = n > 0 ? 1 : -1;
    const int steps = std::abs(n);
    for (int i = 1; i < steps; ++i) {
        p.move(dir);
        push(p.getPos(), RESULT_NOTHING, STEP_WALK);
        const int left = steps - i;
        if (isStrikePlane(colour, p.getMapPos()).size() >= kBlockade) {
            if (n == 6) {
                m_road.back().result = RESULT_SIX_ON_BLOCKADE;
                return false;
            }
            // Turned back by the blockade; in classic a blockade on the first ring cell sends the
            // plane back to its take-off spot.
            const int back = classicRules && dir > 0 && p.getPos() == NET_FLY_POS_RING_FIRST ? -1 : -dir * left;
            if (classicRules) classicMove(colour, plane, back, true, struck);
            else fightMove(colour, plane, back, true, struck);
            return false;
        }
        if (!classicRules) continue;
        // The goal needs an exact count: two cells away from it, a five walks in and then three
        // back.
        if (p.getPos() == NET_FLY_POS_GOAL) {
            classicMove(colour, plane, -left, true, struck);
            return false;
        }
        // The step is already on the road, so only its result is filled in; the cells left over
        // are dropped.
        if (dir < 0 && p.getPos() <= NET_FLY_POS_RING_FIRST) {
            m_road.back().result = checkIsStrikeAndAction(colour, plane, struck);
            return false;
        }
    }
    p.move(dir);
    // Read before the strike check, which may send the plane home: the road has to show the cell
    // it landed on.
    const int pos = p.getPos();
    const int result = checkIsStrikeAndAction(colour, plane, struck);
    push(pos, result, STEP_WALK);
    return dir > 0;
}

bool NetFlyGameLogic::classicFlight(int colour, int plane, std::vector<net_plane_info>& struck) {
    // A blocked flight adds no step and leaves the plane on 19.
    if (isFlyQuickStrikeCoincide(colour)) return false;
    flyPlane& p = *m_planes[colour][plane];
    p.flyQuick();
    const int pos = p.getPos();
    int result = checkIsStrikeAndAction(colour, plane, struck);
    // The crossing is looked at only when the landing neither struck nor stacked.
    if (result == RESULT_NOTHING) {
        // Planes of the opposite colour under the flight path go home, uncounted.
        const int opposite = (colour + 2) % FLY_COLOR_COUNT;
        int hit = 0;
        for (int k = 0; k < m_planeNum; ++k) {
            flyPlane& q = *m_planes[opposite][k];
            if (q.getPos() != kClassicCrossing) continue;
            struck.push_back(net_plane_info{static_cast<int8_t>(opposite), static_cast<int8_t>(k),
                                            static_cast<int8_t>(kClassicCrossing)});
            q.returnBase();
            ++hit;
        }
        if (hit > 0) result = hit == 1 ? RESULT_STRIKE_ONE : RESULT_STRIKE_MANY;
    }
    push(pos, result, STEP_FLIGHT);
    return true;
}

void NetFlyGameLogic::classicMove(int colour, int plane, int n, bool turned, std::vector<net_plane_info>& struck) {
    flyPlane& p = *m_planes[colour][plane];
    // A plane on the goal has finished; only a turned walk starts from there.
    if (n == 0 || (!turned && p.getPos() >= NET_FLY_POS_GOAL)) return;
    if (!walk(colour, plane, n, true, struck)) return;

    auto jumpFree = [&] { return !isCantJumpByCoincide(colour, p.getMapPos(), p.getPos()); };
    auto jumpOn = [&] {
        p.jump();
        const int pos = p.getPos();
        const int result = checkIsStrikeAndAction(colour, plane, struck);
        push(pos, result, STEP_JUMP);
    };
    // Landing on 19 flies to 31 and may jump on from there, while a jump that ends on 19 flies to
    // 31 and stops. With the flight blocked there is no jump either, although 19 also leaves
    // remainder 3. The limit of 50 keeps out 51, which has that remainder too.
    const int pos = p.getPos();
    if (pos == kClassicFlightFrom) {
        // A plane that its landing sent home goes no further.
        if (classicFlight(colour, plane, struck) && p.getPos() == kClassicFlightTo && jumpFree()) jumpOn();
    } else if (pos % 4 == 3 && pos <= 50 && jumpFree()) {
        jumpOn();
        if (p.getPos() == kClassicFlightFrom) classicFlight(colour, plane, struck);
    }
}

void NetFlyGameLogic::fightMove(int colour, int plane, int n, bool turned, std::vector<net_plane_info>& struck) {
    (void)turned;
    if (n == 0) return;
    flyPlane& p = *m_planes[colour][plane];
    if (!walk(colour, plane, n, false, struck)) return;

    auto moveOn = [&](int cells, int kind) {
        p.move(cells);
        const int pos = p.getPos();
        const int result = checkIsStrikeAndAction(colour, plane, struck);
        push(pos, result, kind);
    };
    auto jumpFree = [&] { return !isCantJumpByCoincide(colour, p.getMapPos(), p.getPos()); };
    // Landing on 8 flies four cells to 12 and, when free, jumps five to 17. Landing on 3 jumps to
    // 8, flies to 12 and stops. Jumps are not chained: 17 leads to 19 and the move ends there.
    if (p.getPos() == kFightFlightFrom) {
        moveOn(kFightFlightLength, STEP_FLIGHT);
        // A plane that its landing sent home goes no further.
        if (p.getPos() != NET_FLY_POS_HANGAR && jumpFree()) moveOn(kFightJumpAfterFlight, STEP_JUMP);
    } else if (const int length = FightJumpLength(p.getPos())) {
        if (!jumpFree()) return;
        moveOn(length, STEP_JUMP);
        if (p.getPos() == kFightFlightFrom) moveOn(kFightFlightLength, STEP_FLIGHT);
    }
}

bool NetFlyGameLogic::ludoMove(int colour, int plane, int n, std::vector<net_plane_info>& struck) {
    flyPlane& p = *m_planes[colour][plane];
    int result = RESULT_NOTHING;
    // No blockade is tested on the way; only the last cell is settled as a landing. A three gives
    // three steps, the first two marked RESULT_NOTHING.
    for (int i = 1; i <= n; ++i) {
        p.move(1);
        const int pos = p.getPos();
        if (i == n) result = checkIsStrikeAndAction(colour, plane, struck);
        push(pos, result, STEP_WALK);
    }
    return result == RESULT_STRIKE_ONE;
}

std::vector<net_plane_info> NetFlyGameLogic::planeAction(int colour, int plane, int action) {
    // Steps are appended, so an earlier move's road has to be cleared first, with initActionRoad
    // for example.
    std::vector<net_plane_info> struck;
    if (!validPlane(colour, plane)) return struck;
    flyPlane& p = *m_planes[colour][plane];
    switch (action) {
    case ACTION_TAKEOFF: {
        p.startFly();
        push(NET_FLY_POS_TAKEOFF, ownPlaneOnSamePos(colour, plane) ? RESULT_STACK : RESULT_NOTHING, STEP_TAKEOFF);
        break;
    }
    case ACTION_MOVE:
        if (m_gameModel == FLY_GAME_FIGHT) fightMove(colour, plane, m_diceCount, false, struck);
        else if (m_gameModel == FLY_GAME_LUDO) ludoMove(colour, plane, m_diceCount, struck);
        else classicMove(colour, plane, m_diceCount, false, struck);
        break;
    case ACTION_RETURN:
        p.returnBase();
        break;
    default:
        break;
    }
    return struck;
}

// ---------------------------------------------------------------- turns

int NetFlyGameLogic::nextPlayer(int plane, bool keepTurn) {
    // The road is gone after this call, so it has to be read before.
    m_road.clear();
    if (checkIsGameOver()) return NEXT_GAME_OVER;
    const flyPlane* moved = getPlane(m_curColor, plane);
    if (m_diceCount == 6 || keepTurn || (moved && moved->getPos() == NET_FLY_POS_GOAL)) return NEXT_AGAIN;
    // Two players sit opposite each other, hence the step of two: 1, 3, then 1 again.
    if (m_playerNum == 4) m_curColor = (m_curColor + 1) % FLY_COLOR_COUNT;
    else if (m_playerNum == 2) m_curColor = (m_curColor + 2) % FLY_COLOR_COUNT;
    return NEXT_OTHER;
}

bool NetFlyGameLogic::checkIsGameOver() const {
    for (int colour : m_playerColors) {
        // With no planes in play the test below would hold for every colour and end the match at
        // once.
        if (!validColour(colour) || m_planeNum == 0) continue;
        bool all = true;
        for (int k = 0; k < m_planeNum; ++k) all = all && m_planes[colour][k]->getPos() == NET_FLY_POS_GOAL;
        if (all) return true;
    }
    return false;
}

int NetFlyGameLogic::rollDiceCount() const { return PUB_GetRandWithRange(1, 6); }

// The two vectors must be different objects, since a vector may not insert a range of itself.
void NetFlyGameLogic::addVecToVec(std::vector<net_plane_info>& to, const std::vector<net_plane_info>& from) {
    to.insert(to.end(), from.begin(), from.end());
}
