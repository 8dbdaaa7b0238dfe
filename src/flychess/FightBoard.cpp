/*
 * Holds the planes, seats, turn and die of the fight variant and works out where a throw leads and
 * who has won. MovablePlanes or AI_SelectFeijiBy offers planes, CalcPath lists the cells of a
 * move, and FindTarget looks for enemies on those marked stop = 1. The Apply methods book the
 * hits, and FinishMove places the plane and passes the turn. FindTarget and FinishMove read the
 * member path, which must be filled first, because CalcPath writes to the vector it is given.
 * Cells are compared by id, and two or more enemies on one form a barrier.
 */
#include "flychess/FightBoard.h"

#include <algorithm>

#include "common/PUB_Random.h"
#include "flychess/FlyChessSetting.h"

FightBoard::FightBoard()
    : seatKinds{FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER},
      takeOffRule(FLY_TAKEOFF_56),
      curColour(0),
      dicePoint(-1),
      shotThisMove(false),
      finished(false) {}

void FightBoard::SetSeatKind(int colour, int kind) {
    if (colour >= 0 && colour < 4) seatKinds[colour] = kind;
}

int FightBoard::GetSeatKind(int colour) const { return colour >= 0 && colour < 4 ? seatKinds[colour] : FLY_SEAT_EMPTY; }

// The board owns the plane. The returned pointer stays good while the list grows, because the
// vector moves the unique_ptr and not the plane.
FightPlane* FightBoard::AddPlane(int colour, int kind, const PathPoint& pos, int hits) {
    auto plane = std::make_unique<FightPlane>();
    plane->colour = colour;
    plane->kind = kind;
    plane->pos = pos;
    plane->hits = hits;
    planes.push_back(std::move(plane));
    return planes.back().get();
}

// Adds to the planes already there, so a used board has to be cleared first or its occupied
// colours would get a second set.
void FightBoard::CreateAllFeiJi() {
    for (int c = 0; c < g_iZhanDouPlayerCount; ++c) {
        if (seatKinds[c] == FLY_SEAT_EMPTY) continue;
        for (int i = 0; i < g_iFeijiCount; ++i) AddPlane(c, seatKinds[c], FightHangarPoint(c, i));
    }
}

void FightBoard::RemovePlane(const FightPlane* plane) {
    auto it = std::find_if(planes.begin(), planes.end(),
                           [plane](const std::unique_ptr<FightPlane>& p) { return p.get() == plane; });
    if (it == planes.end()) return;
    // A shell already on its way may still name it; it stays readable until the board is cleared.
    removed.push_back(std::move(*it));
    // The entry is an empty pointer by now, so erasing it destroys no plane.
    planes.erase(it);
}

// Destroys the removed planes too, so plane pointers handed out earlier end here. Seat kinds,
// take-off rule and current colour are kept.
void FightBoard::Clear() {
    planes.clear();
    removed.clear();
    path.clear();
    rankList.clear();
    dicePoint = -1;
    shotThisMove = false;
    finished = false;
}

std::vector<FightPlane*> FightBoard::GetPlanes() const {
    std::vector<FightPlane*> out;
    for (const auto& p : planes) out.push_back(p.get());
    return out;
}

// The first human in colour order opens, failing that the first computer: computer, human, human,
// empty gives 1. With four empty seats the result is 0.
int FightBoard::ResetSomeData() {
    dicePoint = -1;
    int first = -1;
    for (int c = 0; c < 4 && first < 0; ++c)
        if (seatKinds[c] == FLY_SEAT_HUMAN) first = c;
    for (int c = 0; c < 4 && first < 0; ++c)
        if (seatKinds[c] == FLY_SEAT_COMPUTER) first = c;
    curColour = first < 0 ? 0 : first;
    return curColour;
}

void FightBoard::CutPlayer() { curColour = NextColour(); }

// The fourth step comes back to the current colour, so a lone player keeps the turn. From colour
// 3, k = 1 gives (3 + 1) % 4 = 0.
int FightBoard::NextColour() const {
    for (int k = 1; k <= 4; ++k) {
        const int c = (curColour + k) % 4;
        if (seatKinds[c] != FLY_SEAT_EMPTY) return c;
    }
    return curColour;
}

bool FightBoard::HasFeiji(const PathPoint& cell) const {
    for (const auto& p : planes)
        if (p->pos.id == cell.id) return true;
    return false;
}

int FightBoard::HasFeijiCount(const PathPoint& cell, std::vector<FightPlane*>* out) const {
    int n = 0;
    for (const auto& p : planes) {
        if (p->pos.id != cell.id) continue;
        ++n;
        if (out) out->push_back(p.get());
    }
    return n;
}

// Counts the other colours together, so one plane each of two opponents already makes a barrier
// for HasOver. Matches are appended to out, which is not emptied first.
int FightBoard::EnemiesOn(const FightPlane* plane, const PathPoint& cell, std::vector<FightPlane*>* out) const {
    int n = 0;
    for (const auto& p : planes) {
        if (p->pos.id != cell.id || p->colour == plane->colour) continue;
        ++n;
        if (out) out->push_back(p.get());
    }
    return n;
}

bool FightBoard::HasOneEnemy(const FightPlane* plane, const PathPoint& cell, std::vector<FightPlane*>* out) const {
    std::vector<FightPlane*> found;
    if (EnemiesOn(plane, cell, &found) != 1) return false;
    if (out) out->push_back(found.front());
    return true;
}

bool FightBoard::HasOver(const FightPlane* plane, const PathPoint& cell, std::vector<FightPlane*>* out) const {
    std::vector<FightPlane*> found;
    if (EnemiesOn(plane, cell, &found) < 2) return false;
    if (out) out->insert(out->end(), found.begin(), found.end());
    return true;
}

// Planes taken off by RemovePlane no longer count towards the total.
int FightBoard::CalcHitCountBy(int colour) const {
    int total = 0;
    for (const auto& p : planes)
        if (p->colour == colour) total += p->hits;
    return total;
}

bool FightBoard::IsStartFlyPoint(int value) const { return CheckFly(value, takeOffRule); }

// The die matters only in the hangar; a plane that is out may move on any value.
bool FightBoard::canFly(const FightPlane* plane) const { return !InHangar(plane) || IsStartFlyPoint(dicePoint); }

bool FightBoard::canGo(const FightPlane* plane) const {
    return dicePoint != -1 && plane->colour == curColour && canFly(plane);
}

// A start cell takes its index from curColour, 6 * 2 = 12 for colour 2, so the result holds only
// for a plane whose turn it is. A negative result, such as -2 for the hangar, makes CalcPath add
// nothing.
int FightBoard::GetPathIndexBy(const PathPoint& cell) const {
    if (cell.kind == FIGHT_CELL_START) return 6 * curColour;
    if (cell.kind == FIGHT_CELL_HANGAR) return -2;
    return FightRingIndexOf(cell.id);
}

std::vector<FightPlane*> FightBoard::MovablePlanes() const {
    std::vector<FightPlane*> out;
    const bool takeOff = IsStartFlyPoint(dicePoint);
    for (const auto& p : planes)
        if (p->colour == curColour && (!InHangar(p.get()) || takeOff)) out.push_back(p.get());
    return out;
}

bool FightBoard::HasPlaneOut(int colour) const {
    for (const auto& p : planes)
        if (p->colour == colour && !InHangar(p.get())) return true;
    return false;
}

// Appends the walk with its bounces, then at most one jump and one flight. Zero steps add nothing.
void FightBoard::CalcPath(const FightPlane* plane, int steps, std::vector<PathPoint>& out) const {
    const size_t first = out.size();
    int cur = GetPathIndexBy(plane->pos);
    if (cur < 0) return;
    int dir = 1;
    int left = steps;
    int target = cur + steps;
    // Each round walks one stretch, up to a barrier or the target. From index 10 with 5 steps and
    // a barrier on 12, it adds 11 and 12, has 3 steps left, turns with target 12 - 3 = 9 and adds
    // 11, 10 and 9. A stretch covers at least one cell, so the loop ends. If the last step meets
    // the barrier, left becomes 0 and the plane stops on it.
    while (left > 0) {
        int at = cur;
        int walked = 0;
        bool bounced = false;
        while (at != target) {
            at += dir;
            ++walked;
            const PathPoint& cell = FightRingPoint(at);
            out.push_back(cell);
            if (HasOver(plane, cell)) {
                // Off a barrier the plane walks its remaining steps back the other way.
                left -= walked;
                cur = at;
                dir = -dir;
                target = cur + dir * left;
                bounced = true;
                break;
            }
        }
        if (!bounced) left = 0;
    }
    if (out.size() == first) return;

    PathPoint& last = out.back();
    last.stop = 1;
    // A copy, because push_back below may move the vector's storage and leave last dangling.
    const PathPoint landing = last;
    // Only a landing on the plane's own colour carries on. A plain or exit cell jumps to the next
    // cell of that colour and, if that is an entry, flies four cells further. Another special cell
    // flies at once. A barrier on the cell where the flight begins cancels the flight.
    if (landing.colour != plane->colour) return;
    if (landing.special == FIGHT_SPECIAL_NONE || landing.special == FIGHT_SPECIAL_EXIT) {
        PathPoint jump;
        if (!GetNextJumpPoint(plane, landing, &jump)) return;
        out.push_back(jump);
        if (jump.special == FIGHT_SPECIAL_ENTRY && !HasOver(plane, jump)) {
            PathPoint flight = FightRingPoint(FightRingIndexOf(jump.id) + 4);
            flight.stop = 1;
            out.push_back(flight);
        }
    } else if (!HasOver(plane, landing)) {
        PathPoint flight = FightRingPoint(FightRingIndexOf(landing.id) + 4);
        flight.stop = 1;
        out.push_back(flight);
    }
}

bool FightBoard::GetNextJumpPoint(const FightPlane* plane, const PathPoint& cell, PathPoint* out) const {
    const int from = FightRingIndexOf(cell.id);
    if (from < 0) return false;
    for (int k = 1; k < FIGHT_RING_CELLS; ++k) {
        const PathPoint& next = FightRingPoint(from + k);
        // The colour is tested before the barrier, so a barrier in between blocks the jump but one
        // on the destination does not.
        if (next.colour == plane->colour) {
            if (out) {
                *out = next;
                out->stop = 1;
            }
            return true;
        }
        if (HasOver(plane, next)) return false;
    }
    return false;
}

// Takes the first stop cell from the given index on that holds enemies: two or more mean a bomb,
// one a shot. The index put in at lets a caller resume behind it; both outputs stay untouched when
// nothing is found.
int FightBoard::FindTarget(const FightPlane* plane, size_t from, size_t* at, std::vector<FightPlane*>* enemies) const {
    for (size_t i = from; i < path.size(); ++i) {
        if (path[i].stop != 1) continue;
        std::vector<FightPlane*> found;
        int kind = TARGET_NONE;
        if (HasOver(plane, path[i], &found))
            kind = TARGET_BOMB;
        else if (HasOneEnemy(plane, path[i], &found))
            kind = TARGET_SHOT;
        if (kind == TARGET_NONE) continue;
        if (at) *at = i;
        if (enemies) *enemies = found;
        return kind;
    }
    return TARGET_NONE;
}

// With three enemies the attacker gains 3 hits and the first enemy in the list gains 1.
void FightBoard::ApplyBomb(FightPlane* plane, const std::vector<FightPlane*>& enemies) {
    plane->hits += static_cast<int>(enemies.size());
    // The barrier shoots back.
    if (!enemies.empty()) enemies.front()->hits += 1;
}

void FightBoard::ApplyShot(FightPlane* plane) {
    shotThisMove = true;
    plane->hits += 1;
}

const PathPoint& FightBoard::SendHome(FightPlane* plane) {
    for (int i = 0; i < g_iFeijiCount; ++i) {
        const PathPoint& slot = FightHangarPoint(plane->colour, i);
        if (!HasFeiji(slot)) {
            plane->pos = slot;
            return slot;
        }
    }
    // Three planes a colour fill at most three slots; the plane is the one on the last.
    plane->pos = FightHangarPoint(plane->colour, g_iFeijiCount - 1);
    return FightHangarPoint(plane->colour, g_iFeijiCount - 1);
}

void FightBoard::TakeOff(FightPlane* plane) { plane->pos = FightStartPoint(plane->colour); }

// A six leaves the turn with the same colour. With bombed set the plane keeps its present position
// instead of taking the end of the path, and a null plane is accepted. The result says whether the
// turn passed.
bool FightBoard::FinishMove(FightPlane* plane, bool bombed) {
    bool passed = false;
    // A game already won keeps its last turn, so the finished game's save is the last one.
    if (dicePoint != 6 && !finished) {
        CutPlayer();
        passed = true;
    }
    if (!bombed && plane && !path.empty()) plane->pos = path.back();
    return passed;
}

// With b = -1 the answer is false and the old ranking stays. Colour a is tested first and wins if
// both have reached g_iHitMax; a colour that is neither a nor b cannot win here.
bool FightBoard::IsGameOver(int a, int b) {
    if (b == -1) return false;
    int total[4];
    for (int c = 0; c < 4; ++c) total[c] = CalcHitCountBy(c);
    rankList.clear();
    int winner = -1;
    if (a >= 0 && a < 4 && total[a] >= g_iHitMax)
        winner = a;
    else if (b >= 0 && b < 4 && total[b] >= g_iHitMax)
        winner = b;
    if (winner < 0) return false;
    for (int c = 0; c < 4; ++c) {
        if (c == winner || seatKinds[c] == FLY_SEAT_EMPTY) continue;
        rankList.push_back(PaiMing{c, total[c]});
    }
    // Swapping the arguments reverses the order of pm_cmp, and the stable sort keeps ties in
    // colour order. The winner goes in front afterwards, so its place does not depend on its
    // total.
    std::stable_sort(rankList.begin(), rankList.end(), [](const PaiMing& x, const PaiMing& y) { return PaiMing::pm_cmp(y, x); });
    rankList.insert(rankList.begin(), PaiMing{winner, total[winner]});
    finished = true;
    return true;
}

// Colours not in the list share the place after the last: with three entries the fourth colour
// gets 4. While the list is empty, all four get 1.
void FightBoard::GetRanks(int ranks[4]) const {
    for (int c = 0; c < 4; ++c) ranks[c] = static_cast<int>(rankList.size()) + 1;
    for (size_t i = 0; i < rankList.size(); ++i) {
        const int c = rankList[i].colour;
        if (c >= 0 && c < 4) ranks[c] = static_cast<int>(i) + 1;
    }
}

// Prefers a plane whose path stops at an enemy, then one leaving the hangar, then a random one;
// null means that none can move. canFly goes by dicePoint but the path by value, so the two should
// be the same throw.
FightPlane* FightBoard::AI_SelectFeijiBy(int colour, int value) const {
    std::vector<FightPlane*> candidates;
    for (const auto& p : planes)
        if (p->colour == colour && canFly(p.get())) candidates.push_back(p.get());
    if (candidates.empty()) return nullptr;
    for (FightPlane* p : candidates) {
        if (InHangar(p)) continue;
        std::vector<PathPoint> scratch;
        CalcPath(p, value, scratch);
        for (const PathPoint& cell : scratch)
            if (cell.stop == 1 && (HasOver(p, cell) || HasOneEnemy(p, cell, nullptr))) return p;
    }
    if (IsStartFlyPoint(value))
        for (FightPlane* p : candidates)
            if (InHangar(p)) return p;
    if (candidates.size() == 1) return candidates.front();
    return candidates[static_cast<size_t>(PUB_GetRandWithRange(0, static_cast<int>(candidates.size()) - 1))];
}

// Spare slots keep used = 0 from the value-initialised record, which is how FromRecord knows to
// skip them. Planes beyond the array's size are left out.
FightFlyData FightBoard::ToRecord(int state) const {
    FightFlyData data{};
    data.state = state;
    data.curColour = curColour;
    size_t i = 0;
    for (const auto& p : planes) {
        if (i >= sizeof data.planes / sizeof data.planes[0]) break;
        FightFlyPlane& r = data.planes[i++];
        r.used = 1;
        r.colour = p->colour;
        r.kind = p->kind;
        r.pos = p->pos;
        r.hits = p->hits;
    }
    return data;
}

// Clear also sets the die back to -1, so canGo refuses every plane until there is a new throw.
void FightBoard::FromRecord(const FightFlyData& data) {
    Clear();
    for (const FightFlyPlane& r : data.planes)
        if (r.used != 0) AddPlane(r.colour, r.kind, r.pos, r.hits);
    curColour = data.curColour;
}
