/*
 * Runs the Ludo rules on plain state, without drawing: rolling, choosing a piece, moving,
 * capturing, stacking, ranking and passing the turn. A turn goes through HandleDice, which rolls
 * or takes the waiting value and reports an outcome, then StartMove and Hit for a move, or
 * CutPlayer or RollAgain when nothing moves. These steps share curColour, dicePoint and the
 * movable marks, and dicePoint must keep the value until Hit has judged the move. PlayRoll chains
 * them into one complete step. The position can be written to a save record and restored from it
 * between steps.
 */
#include "flychess/LudoGame.h"

#include <algorithm>

#include "common/PUB_Random.h"

namespace {

bool IsColour(int colour) { return colour >= 0 && colour < FLY_COLOR_COUNT; }
bool IsNumber(int number) { return number >= 0 && number < LUDO_PIECES; }

}  // namespace

LudoGame::LudoGame()
    : players(0),
      curColour(0),
      dicePoint(-1),
      lastDicePoint(-1),
      orientation(0),
      sixCount{},
      valueCounted(false),
      rank{} {}

// ------------------------------------------------------------------ a game

void LudoGame::Play(const Fly_Chess_Setting_S& record) {
    setting = record;
    players = 0;
    curColour = 0;
    dicePoint = lastDicePoint = -1;
    orientation = 0;
    excluded.clear();
    // Reads just the seat kinds in setting, so it can run before the pieces are set up.
    FindFirstPlayer();
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        sixCount[c] = 0;
        rank[c] = 0;
        const int kind = setting.flyerType[c];
        const bool plays = kind == FLY_SEAT_HUMAN || kind == FLY_SEAT_COMPUTER;
        for (LudoPiece& p : pieces[c]) {
            p = LudoPiece();
            p.exists = plays;
            p.kind = kind;
        }
        if (plays) ++players;
    }
}

// The second loop overrides the first: the lowest human colour starts if there is one, otherwise
// the lowest computer colour. With neither, the zeros set by Play remain.
void LudoGame::FindFirstPlayer() {
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (setting.flyerType[c] == FLY_SEAT_COMPUTER) {
            curColour = orientation = c;
            break;
        }
    }
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (setting.flyerType[c] == FLY_SEAT_HUMAN) {
            curColour = c;
            // Colour 1 gives orientation 3 and colour 3 gives 1; the outer modulo keeps colour 0
            // at 0 instead of 4.
            orientation = (FLY_COLOR_COUNT - c) % FLY_COLOR_COUNT;
            break;
        }
    }
}

// A record that fails the check returns before anything is changed, so the game in hand survives a
// refused load.
bool LudoGame::ContinueGame(const Ludo_Data_S& record) {
    if (!IsLudoDataPlayable(record)) return false;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        // Seats start empty and are filled from the piece records below, because the save has no
        // seat list of its own.
        setting.flyerType[c] = FLY_SEAT_EMPTY;
        sixCount[c] = 0;
        rank[c] = record.rank[c];
        for (LudoPiece& p : pieces[c]) p = LudoPiece();
    }
    players = 0;
    curColour = record.curColour;
    dicePoint = record.dicePoint;
    lastDicePoint = record.lastDicePoint;
    orientation = record.orientation;
    setting.level = record.level;
    setting.flyMode = record.takeOffRule;
    sixCount[curColour] = record.sixCount;
    // The saved six count already includes a waiting value, so HandleDice must not count that six
    // again.
    valueCounted = true;
    excluded.clear();
    int count = 0;
    for (const Ludo_Piece_Record_S& r : record.pieces) {
        if (r.used == 0) continue;
        LudoPiece& p = pieces[r.colour][r.number];
        p.exists = true;
        p.numberWord = r.numberWord;
        p.kind = r.kind;
        p.index = p.lastIndex = r.index;
        p.order = r.order;
        p.movable = 0;
        setting.flyerType[r.colour] = r.kind;
        ++count;
    }
    // The check above let through only colours with four pieces, so the division is exact: 12
    // pieces make 3 players.
    players = count / LUDO_PIECES;
    // The pieces that roll held back are not saved; they follow from the position and the value.
    if (dicePoint != -1) {
        // Repeats the calculation made by Roll. Pieces are held back only when all six values were
        // ruled out; otherwise excluded stays empty. It has to come after the pieces and curColour
        // are restored, as the distances depend on both.
        std::vector<Feiji_Dis_S> dis;
        CalcDisBy(dis);
        if (RuledOut(dis).size() == 6) HoldBack(dis, dicePoint, excluded);
    }
    return true;
}

void LudoGame::MakeRecord(int state, Ludo_Data_S* out) const {
    *out = Ludo_Data_S();
    out->state = state;
    out->curColour = curColour;
    out->dicePoint = dicePoint;
    out->lastDicePoint = lastDicePoint;
    out->orientation = orientation;
    out->level = setting.level;
    out->takeOffRule = setting.flyMode;
    out->sixCount = sixCount[curColour];
    // k advances only for existing pieces, so the records are packed at the front and the unused
    // ones keep used = 0.
    int k = 0;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        out->rank[c] = HasPieces(c) ? rank[c] : 0;
        for (int n = 0; n < LUDO_PIECES; ++n) {
            const LudoPiece& p = pieces[c][n];
            if (!p.exists) continue;
            Ludo_Piece_Record_S& r = out->pieces[k++];
            r.used = 1;
            r.colour = c;
            r.number = n;
            r.numberWord = p.numberWord;
            r.pieceColour = c;
            r.index = p.index;
            r.kind = p.kind;
            r.order = p.order;
            r.baseScale = 1.0f;
        }
    }
}

// ------------------------------------------------------------------ the rules

bool LudoGame::IsStartPoint(int value) const { return CheckFly(value, setting.flyMode); }

// A colour without pieces is not finished, so an empty seat does not count towards the end of the
// game.
bool LudoGame::IsFinishedBy(int colour) const {
    if (!IsColour(colour)) return false;
    for (const LudoPiece& p : pieces[colour])
        if (!p.exists || p.index != LUDO_HOME_INDEX) return false;
    return true;
}

bool LudoGame::IsGameOver() const {
    int finished = 0;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        if (IsFinishedBy(c)) ++finished;
    // The game ends when at most one player is still on the way: with 3 players, once two are
    // finished. RemoveBy lowers players, so a removal can end the game too.
    return finished >= players - 1;
}

// Colour -1 searches all colours. A piece in the base is matched by the id of its own slot.
std::vector<LudoGame::PieceRef> LudoGame::FindFeijiBy(int cellId, int colour) const {
    std::vector<PieceRef> out;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (colour != -1 && c != colour) continue;
        for (int n = 0; n < LUDO_PIECES; ++n)
            if (pieces[c][n].exists && GetCurPathPoint(c, n).id == cellId) out.push_back({c, n});
    }
    return out;
}

std::vector<int> LudoGame::CalcPathBy(int colour, int number, int value) const {
    std::vector<int> path;
    if (!IsColour(colour) || !IsNumber(number)) return path;
    const LudoPiece& p = pieces[colour][number];
    if (p.index < 0) {
        path.push_back(LudoRouteCell(colour, 0).id);
        return path;
    }
    // The path stops at home: from index 54 a value of 5 gives just the cells 55 and 56. A piece
    // in the base gets one cell, its start, whatever the value.
    for (int i = p.index + 1; i <= p.index + value && i <= LUDO_HOME_INDEX; ++i) path.push_back(LudoRouteCell(colour, i).id);
    return path;
}

// Gives the last cell CalcPathBy would list for a positive value, without building the path, so
// that the computer player can compare moves.
int LudoGame::TargetCell(int colour, int number, int value) const {
    const LudoPiece& p = Piece(colour, number);
    if (p.index < 0) return LudoRouteCell(colour, 0).id;
    return LudoRouteCell(colour, std::min(p.index + value, static_cast<int>(LUDO_HOME_INDEX))).id;
}

// Lists pairs of the current colour's pieces with the distance between them, where the front one
// stands on an unsafe cell short of home. With pieces at 10 and 7 the distance is 3, the value
// that would put the rear one on the front one. Pieces on the same cell form no pair.
void LudoGame::CalcDisBy(std::vector<Feiji_Dis_S>& dis) const {
    dis.clear();
    const LudoPiece* own = pieces[curColour];
    for (int a = 0; a < LUDO_PIECES; ++a) {
        if (!own[a].exists || own[a].index < 0 || own[a].index >= LUDO_HOME_INDEX) continue;
        if (LudoRouteCell(curColour, own[a].index).safe != 0) continue;
        for (int b = 0; b < LUDO_PIECES; ++b) {
            if (b == a || !own[b].exists || own[b].index >= own[a].index) continue;
            dis.push_back({a, b, own[a].index - own[b].index});
        }
    }
}

std::vector<int> LudoGame::RuledOut(const std::vector<Feiji_Dis_S>& dis) {
    std::vector<int> out;
    for (int v = 1; v <= 6; ++v)
        if (std::any_of(dis.begin(), dis.end(), [v](const Feiji_Dis_S& d) { return d.distance == v; }))
            out.push_back(v);
    return out;
}

void LudoGame::HoldBack(const std::vector<Feiji_Dis_S>& dis, int value, std::vector<int>& held) {
    held.clear();
    // A piece may occur in several pairs, so it is added only if it is not held yet.
    for (const Feiji_Dis_S& d : dis)
        if (d.distance == value && std::find(held.begin(), held.end(), d.other) == held.end()) held.push_back(d.other);
}

// Draws from the values that match no listed distance. With distances 2 and 5, the draw is among
// 1, 3, 4 and 6, each equally likely if the random source is even.
int LudoGame::Roll(std::vector<int>& excludedOut, std::vector<Feiji_Dis_S>& dis, std::vector<int>& values) {
    excludedOut.clear();
    CalcDisBy(dis);
    values.clear();
    const std::vector<int> ruledOut = RuledOut(dis);
    for (int v = 1; v <= 6; ++v)
        if (std::find(ruledOut.begin(), ruledOut.end(), v) == ruledOut.end()) values.push_back(v);
    // When every value is ruled out, any of the six may fall, and the pieces paired at that
    // distance are kept from moving instead.
    if (values.empty()) {
        const int v = PUB_GetRandWithRange(1, 6);
        HoldBack(dis, v, excludedOut);
        return v;
    }
    if (values.size() == 1) return values.front();
    return values[static_cast<size_t>(PUB_GetRandWithRange(0, static_cast<int>(values.size()) - 1))];
}

std::vector<int> LudoGame::MarkMovable(int value, const std::vector<int>& held) {
    ClearMovable();
    std::vector<int> movable;
    for (int n = 0; n < LUDO_PIECES; ++n) {
        LudoPiece& p = pieces[curColour][n];
        if (!p.exists) continue;
        // Home needs a value that does not overshoot: a piece at index 53 can move with 3 but not
        // with 4. From the base, the take-off rule alone decides.
        const bool can = p.index < 0 ? IsStartPoint(value) : p.index + value <= LUDO_HOME_INDEX;
        if (!can || std::find(held.begin(), held.end(), n) != held.end()) continue;
        p.movable = 1;
        movable.push_back(n);
    }
    return movable;
}

void LudoGame::ClearMovable() {
    for (auto& colour : pieces)
        for (LudoPiece& p : colour) p.movable = 0;
}

// ------------------------------------------------------------------ a turn

LudoGame::DiceResult LudoGame::HandleDice(const std::function<bool(int)>& drawnAtCell) {
    DiceResult result;
    // A value is already waiting after a load, or when an earlier call has not been followed by a
    // move; it is used again, not rolled anew.
    if (dicePoint == -1) {
        std::vector<Feiji_Dis_S> dis;
        std::vector<int> values;
        dicePoint = Roll(excluded, dis, values);
        result.rolled = true;
        valueCounted = false;
    }
    const int value = dicePoint;
    result.value = value;
    // A value that waited in the save was counted when it was rolled.
    if (value == 6 && !valueCounted) ++sixCount[curColour];
    // Set after any value, so calling again with the same waiting six does not raise the count.
    valueCounted = true;
    // The third six ends the turn before any piece is marked, so result.movable stays empty.
    if (sixCount[curColour] >= 3) {
        result.outcome = DICE_THIRD_SIX;
        return result;
    }
    result.movable = MarkMovable(value, excluded);
    // The held pieces apply to this one value; the next roll works out its own.
    excluded.clear();
    const std::vector<int>& movable = result.movable;
    if (movable.empty()) {
        result.outcome = value == 6 ? DICE_NONE_AGAIN : DICE_NONE_PASS;
        return result;
    }
    result.outcome = DICE_MOVE;
    if (movable.size() == 1) {
        result.chosen = movable.front();
        return result;
    }
    const int cell = GetCurPathPoint(curColour, movable.front()).id;
    const bool oneCell = std::all_of(movable.begin(), movable.end(),
                                     [&](int n) { return GetCurPathPoint(curColour, n).id == cell; });
    // Pieces on one cell are equivalent for the rules, so no question is asked. The first piece
    // that the callback does not report as drawn there is taken, or the last if all are. Without a
    // callback the first movable one is taken.
    if (oneCell) {
        result.chosen = movable.back();
        for (int n : movable) {
            if (!drawnAtCell || !drawnAtCell(n)) {
                result.chosen = n;
                break;
            }
        }
        return result;
    }
    if (setting.flyerType[curColour] == FLY_SEAT_COMPUTER) {
        result.chosen = AI_FlyBy();
        return result;
    }
    // Several pieces on different cells and a seat that is not the computer: chosen is left for
    // the caller to settle before StartMove.
    result.outcome = DICE_CHOOSE;
    return result;
}

std::vector<int> LudoGame::StartMove(int number) {
    std::vector<int> path = CalcPathBy(curColour, number, dicePoint);
    ClearMovable();
    if (path.empty() || !IsNumber(number)) return path;
    LudoPiece& p = pieces[curColour][number];
    // Hit needs the old position to find the stack the piece left.
    p.lastIndex = p.index;
    // Adding the path length instead of the value keeps the index from passing home.
    p.index = p.index < 0 ? 0 : p.index + static_cast<int>(path.size());
    return path;
}

// Settles the cell reached after StartMove: captures first, then the stacks, then who plays next.
LudoGame::HitResult LudoGame::Hit(int number) {
    HitResult result;
    if (!IsNumber(number)) return result;
    LudoPiece& mover = pieces[curColour][number];
    const Ludo_Path_S& cell = GetCurPathPoint(curColour, number);
    result.newCell = cell.id;
    result.leftCell = GetLastPathPoint(curColour, number).id;

    if (cell.safe == 0) {
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
            if (c == curColour) continue;
            const std::vector<PieceRef> there = FindFeijiBy(cell.id, c);
            // A lone piece of another colour is captured; two or more of one colour on the cell
            // are left standing. Each colour is judged separately.
            if (there.size() != 1) continue;
            LudoPiece& victim = pieces[there[0].colour][there[0].number];
            victim.index = victim.lastIndex = -1;
            victim.movable = 0;
            result.captured.push_back(there[0]);
        }
    }

    // Closes the gap in the stack left behind: if the piece with order 2 leaves a stack of 1, 2,
    // 3, the one with 3 becomes 2.
    for (const PieceRef& r : FindFeijiBy(result.leftCell, -1)) {
        LudoPiece& p = pieces[r.colour][r.number];
        if (p.order > mover.order) --p.order;
    }
    // Runs after the captures, so pieces sent back no longer count. The mover goes on top: order 1
    // on an otherwise empty cell, 3 above a stack of two.
    int highest = 0;
    for (const PieceRef& r : FindFeijiBy(cell.id, -1))
        if (!(r.colour == curColour && r.number == number)) highest = std::max(highest, pieces[r.colour][r.number].order);
    mover.order = highest + 1;

    // Must come before the branches below, since both may clear dicePoint, which decides whether a
    // six was played.
    const bool pass = IsNeedCutPlayer(curColour, number, dicePoint, &result.arrived, &result.finished);
    // A capture earns another throw even without a six. It cannot clash with a finished colour,
    // because home cells are safe and nothing is captured there.
    if (!pass || !result.captured.empty()) {
        result.extraTurn = true;
        lastDicePoint = dicePoint;
        dicePoint = -1;
    } else {
        result.cut = CutPlayer();
    }
    return result;
}

bool LudoGame::IsNeedCutPlayer(int colour, int number, int value, bool* arrived, bool* finished) const {
    *arrived = false;
    *finished = false;
    // Tested before the single arrival: the last piece home ends the colour's play, so the turn
    // passes even on a six, whereas an earlier arrival keeps it.
    if (IsFinishedBy(colour)) {
        *finished = true;
        *arrived = true;
        return true;
    }
    if (Piece(colour, number).index == LUDO_HOME_INDEX) {
        *arrived = true;
        return false;
    }
    return value != 6;
}

// The six count is left alone, so a six that moved nothing still counts towards the third.
void LudoGame::RollAgain() {
    lastDicePoint = 6;
    dicePoint = -1;
}

LudoGame::CutResult LudoGame::CutPlayer() {
    CutResult result;
    // A rank of 0 means none was given yet, so a second call cannot rank the colour again.
    if (IsFinishedBy(curColour) && rank[curColour] == 0) {
        rank[curColour] = HighestRank() + 1;
        result.rankedColour = curColour;
        result.rank = rank[curColour];
    }
    // Tries the three other colours in turn order, starting after the current one; from colour 2
    // that is 3, 0, 1.
    for (int k = 1; k < FLY_COLOR_COUNT; ++k) {
        const int c = (curColour + k) % FLY_COLOR_COUNT;
        if (!HasPieces(c) || setting.flyerType[c] == FLY_SEAT_EMPTY || IsFinishedBy(c)) continue;
        curColour = c;
        // Sixes count within one turn, so the colour coming in starts at zero.
        sixCount[c] = 0;
        lastDicePoint = dicePoint;
        dicePoint = -1;
        excluded.clear();
        result.passed = true;
        return result;
    }
    // No other colour can play: passed stays false and curColour and dicePoint are unchanged.
    return result;
}

// Relies on the marks set by MarkMovable and on dicePoint still holding the value; returns -1 when
// nothing is marked.
int LudoGame::AI_FlyBy() const {
    std::vector<int> movable;
    for (int n = 0; n < LUDO_PIECES; ++n)
        if (pieces[curColour][n].exists && pieces[curColour][n].movable) movable.push_back(n);
    if (movable.empty()) return -1;
    // The order is the priority: the first search that finds a piece decides, and the level
    // matters only when all four fail.
    for (int (LudoGame::*find)(const std::vector<int>&) const :
         {&LudoGame::FindArrive, &LudoGame::FindHit, &LudoGame::FindOrigin, &LudoGame::FindSafe}) {
        const int n = (this->*find)(movable);
        if (n >= 0) return n;
    }
    switch (setting.level) {
    case FLY_LEVEL_EASY:
        return movable.front();
    case FLY_LEVEL_NORMAL:
        return FindFront(movable);
    default: {
        const int n = FindFrontNosafe(movable);
        // When all movable pieces stand on safe cells, the foremost of them has to leave.
        return n >= 0 ? n : FindFront(movable);
    }
    }
}

int LudoGame::FindArrive(const std::vector<int>& movable) const {
    // The sum must be exact: a piece at index 50 arrives with a 6. Pieces in the base are left to
    // FindOrigin.
    for (int n : movable)
        if (pieces[curColour][n].index >= 0 && pieces[curColour][n].index + dicePoint == LUDO_HOME_INDEX) return n;
    return -1;
}

int LudoGame::FindHit(const std::vector<int>& movable) const {
    for (int n : movable) {
        const int target = TargetCell(curColour, n, dicePoint);
        for (const PieceRef& r : FindFeijiBy(target, -1))
            if (r.colour != curColour) return n;
    }
    return -1;
}

int LudoGame::FindOrigin(const std::vector<int>& movable) const {
    for (int n : movable)
        if (pieces[curColour][n].index < 0) return n;
    return -1;
}

int LudoGame::FindSafe(const std::vector<int>& movable) const {
    for (int n : movable) {
        const Ludo_Path_S* cell = LudoCellById(TargetCell(curColour, n, dicePoint));
        if (cell && cell->safe == 1) return n;
    }
    return -1;
}

int LudoGame::FindFront(const std::vector<int>& movable) const {
    int best = -1;
    for (int n : movable)
        if (best < 0 || pieces[curColour][n].index >= pieces[curColour][best].index) best = n;
    return best;
}

int LudoGame::FindFrontNosafe(const std::vector<int>& movable) const {
    int best = -1;
    for (int n : movable) {
        // Looks at the cell the piece stands on now, not the one it would reach, so the exposed
        // piece is moved on.
        if (GetCurPathPoint(curColour, n).safe != 0) continue;
        if (best < 0 || pieces[curColour][n].index >= pieces[curColour][best].index) best = n;
    }
    return best;
}

bool LudoGame::RemoveBy(int colour) {
    if (!IsColour(colour) || !HasPieces(colour)) return false;
    // Cleared pieces and an empty seat make CutPlayer skip the colour. curColour is not changed
    // here.
    for (LudoPiece& p : pieces[colour]) p = LudoPiece();
    setting.flyerType[colour] = FLY_SEAT_EMPTY;
    --players;
    return true;
}

void LudoGame::GameRanks(int ranks[FLY_COLOR_COUNT]) const {
    // Colours still playing without a rank share the next one: if ranks 1 and 2 are given, the
    // remaining ones get 3.
    const int last = HighestRank() + 1;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (!HasPieces(c))
            ranks[c] = 0;
        else
            ranks[c] = rank[c] > 0 ? rank[c] : last;
    }
}

bool LudoGame::PlayRoll() {
    if (IsGameOver()) return false;
    const DiceResult dice = HandleDice();
    switch (dice.outcome) {
    case DICE_THIRD_SIX:
    case DICE_NONE_PASS:
        CutPlayer();
        break;
    case DICE_NONE_AGAIN:
        RollAgain();
        break;
    default: {
        // A choice is settled by the computer's rules whatever the kind of seat, so this step can
        // run a whole game unattended.
        const int n = dice.outcome == DICE_CHOOSE ? AI_FlyBy() : dice.chosen;
        StartMove(n);
        Hit(n);
        break;
    }
    }
    return true;
}

// ------------------------------------------------------------------ state

const LudoPiece& LudoGame::Piece(int colour, int number) const {
    // Stands in for an invalid colour or number; callers get a default piece instead of reading
    // outside the array.
    static const LudoPiece none;
    return IsColour(colour) && IsNumber(number) ? pieces[colour][number] : none;
}

LudoPiece& LudoGame::MutablePiece(int colour, int number) {
    static LudoPiece none;
    return IsColour(colour) && IsNumber(number) ? pieces[colour][number] : none;
}

bool LudoGame::HasPieces(int colour) const {
    if (!IsColour(colour)) return false;
    for (const LudoPiece& p : pieces[colour])
        if (p.exists) return true;
    return false;
}

const Ludo_Path_S& LudoGame::GetCurPathPoint(int colour, int number) const {
    const LudoPiece& p = Piece(colour, number);
    // The index -1 has no route cell, so the piece's own base slot stands for its position.
    return p.index < 0 ? LudoBaseSlot(colour, number) : LudoRouteCell(colour, p.index);
}

const Ludo_Path_S& LudoGame::GetLastPathPoint(int colour, int number) const {
    const LudoPiece& p = Piece(colour, number);
    return p.lastIndex < 0 ? LudoBaseSlot(colour, number) : LudoRouteCell(colour, p.lastIndex);
}

int LudoGame::GetSixCount(int colour) const { return IsColour(colour) ? sixCount[colour] : 0; }
int LudoGame::GetRank(int colour) const { return IsColour(colour) ? rank[colour] : 0; }
int LudoGame::GetSeatKind(int colour) const { return IsColour(colour) ? setting.flyerType[colour] : FLY_SEAT_EMPTY; }
void LudoGame::SetSixCount(int colour, int count) {
    if (IsColour(colour)) sixCount[colour] = count;
}

// Gives 0 while nobody is ranked, so the first colour to finish gets rank 1.
int LudoGame::HighestRank() const {
    int highest = 0;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) highest = std::max(highest, rank[c]);
    return highest;
}
