#pragma once
// Rules of the Ludo variant: four colours of four pieces leave their base on a take-off value,
// run once round the ring from their own start cell into their own home column and must reach
// its last cell exactly. A lone piece on an unprotected cell is captured by an enemy landing
// there; two of a colour on a cell are a block, which nobody captures. A 6, bringing a piece home
// and a capture give another roll; the third 6 of a turn is not played. The die is biased: it
// avoids values that would land a piece on an unprotected cell held by its own colour.
// A plain model: the Ludo screen owns the pictures, asks it what a roll, a move and its end do,
// and shows that; tests and benchmarks play whole games on it alone.
#include <functional>
#include <vector>

#include "flychess/FlyChessSetting.h"
#include "flychess/LudoBoard.h"
#include "flychess/LudoData.h"

struct LudoPiece {
    bool exists = false;  // false for the pieces of an empty or removed seat
    int numberWord = 0;   // the piece's own number word, 0 for every piece (saved)
    int kind = FLY_SEAT_EMPTY;
    int index = -1;  // -1 in the base, 0..56 on the route
    int lastIndex = -1;
    int movable = 0;  // 1 while it may move with the current value
    int order = 0;    // 1-based place in the stack on its cell
};

class LudoGame {
public:
    // One entry of the die rule: a piece ahead, one behind, and the route cells between them.
    struct Feiji_Dis_S {
        int piece;
        int other;
        int distance;
    };

    enum DiceOutcome {
        DICE_THIRD_SIX,   // not played: the turn passes (after a pause on the screen)
        DICE_MOVE,        // `chosen` moves at once
        DICE_CHOOSE,      // a human picks one of `movable`
        DICE_NONE_AGAIN,  // a 6 with nothing to move: the same colour rolls again (RollAgain)
        DICE_NONE_PASS,   // nothing to move: the turn passes (after a pause on the screen)
    };
    struct DiceResult {
        int outcome = DICE_NONE_PASS;
        int value = -1;
        bool rolled = false;  // a new value (the screen saves), not one that waited
        std::vector<int> movable;
        int chosen = -1;
    };

    struct PieceRef {
        int colour;
        int number;
        bool operator==(const PieceRef& o) const { return colour == o.colour && number == o.number; }
    };
    struct CutResult {
        bool passed = false;  // false when no other colour can play (nothing changed)
        int rankedColour = -1;  // the colour that finished and got `rank`
        int rank = 0;
    };
    struct HitResult {
        std::vector<PieceRef> captured;
        int leftCell = 0;  // the cell the piece came from
        int newCell = 0;
        bool arrived = false;   // the piece reached home
        bool finished = false;  // and with it the whole colour
        bool extraTurn = false;
        CutResult cut;  // when the turn passed
    };

    LudoGame();

    // ---- a game ----
    // A new game of the set-up record: the first human seat plays first (and sits bottom-left),
    // else the first computer seat.
    void Play(const Fly_Chess_Setting_S& setting);
    void FindFirstPlayer();
    // The game of a saved record; false (nothing changed) when the record cannot be played.
    bool ContinueGame(const Ludo_Data_S& record);
    // The record of the game; every piece's base scale 1.
    void MakeRecord(int state, Ludo_Data_S* out) const;

    // ---- the rules ----
    bool IsStartPoint(int value) const;
    bool IsFinishedBy(int colour) const;
    bool IsGameOver() const;
    // Every piece on the cell, of the colour unless colour is -1, in colour and piece order.
    std::vector<PieceRef> FindFeijiBy(int cellId, int colour) const;
    // The cells a move of the piece by the value passes, in order (nothing changes).
    std::vector<int> CalcPathBy(int colour, int number, int value) const;
    // Where the move ends: the route cell at index + value, or the start cell from the base.
    int TargetCell(int colour, int number, int value) const;
    void CalcDisBy(std::vector<Feiji_Dis_S>& dis) const;
    // The biased die of the current colour; the pieces that may not move go into excluded.
    int Roll(std::vector<int>& excluded, std::vector<Feiji_Dis_S>& dis, std::vector<int>& values);
    // Marks and lists the current colour's pieces that may move with the value.
    std::vector<int> MarkMovable(int value, const std::vector<int>& excluded);
    void ClearMovable();

    // ---- a turn ----
    // A roll of the current colour (or the value that waited) up to the choice of a piece. For
    // several movable pieces on one cell, drawnAtCell(number) tells which stand exactly on it
    // (none when not given).
    DiceResult HandleDice(const std::function<bool(int)>& drawnAtCell = nullptr);
    // Starts the move of the current colour's piece with the value: its path, with the piece
    // already on its new index.
    std::vector<int> StartMove(int number);
    // The end of that move: captures, stacks and the turn.
    HitResult Hit(int number);
    // Whether the turn passes after the piece's move by the value; arrived / finished say why not.
    bool IsNeedCutPlayer(int colour, int number, int value, bool* arrived, bool* finished) const;
    // A 6 that moved nothing: the same colour rolls again.
    void RollAgain();
    // The turn goes to the next colour still playing; a colour that has finished gets its rank.
    CutResult CutPlayer();
    // The computer's choice among the movable pieces, by the level; -1 when none is movable.
    int AI_FlyBy() const;
    // The colour leaves the game; true when it was playing. The turn is not passed here.
    bool RemoveBy(int colour);
    // The board's ranks by colour: a playing colour without one gets the last rank; 0 for others.
    void GameRanks(int ranks[FLY_COLOR_COUNT]) const;

    // One roll played to its end without pictures; a human who must choose takes the computer's
    // choice. False when the game is over.
    bool PlayRoll();

    // ---- state ----
    const LudoPiece& Piece(int colour, int number) const;
    bool HasPieces(int colour) const;
    // The cell a piece stands on (its base slot in the base); its cell before the last move.
    const Ludo_Path_S& GetCurPathPoint(int colour, int number) const;
    const Ludo_Path_S& GetLastPathPoint(int colour, int number) const;
    int GetCurColour() const { return curColour; }
    int GetDicePoint() const { return dicePoint; }
    int GetLastDicePoint() const { return lastDicePoint; }
    int GetPlayers() const { return players; }
    int GetOrientation() const { return orientation; }
    int GetSixCount(int colour) const;
    int GetRank(int colour) const;
    int GetSeatKind(int colour) const;
    const Fly_Chess_Setting_S& GetSetting() const { return setting; }

    // For tests that set up a position.
    LudoPiece& MutablePiece(int colour, int number);
    void SetCurColour(int colour) { curColour = colour; }
    // A value to play as if just rolled.
    void SetDicePoint(int value) {
        dicePoint = value;
        valueCounted = false;
    }
    void SetSixCount(int colour, int count);

private:
    // The values that would land a piece on an unprotected cell beside its own colour.
    static std::vector<int> RuledOut(const std::vector<Feiji_Dis_S>& dis);
    // The pieces behind that the value would bring onto such a cell.
    static void HoldBack(const std::vector<Feiji_Dis_S>& dis, int value, std::vector<int>& held);
    int HighestRank() const;
    int FindArrive(const std::vector<int>& movable) const;
    int FindHit(const std::vector<int>& movable) const;
    int FindOrigin(const std::vector<int>& movable) const;
    int FindSafe(const std::vector<int>& movable) const;
    int FindFront(const std::vector<int>& movable) const;
    int FindFrontNosafe(const std::vector<int>& movable) const;

    LudoPiece pieces[FLY_COLOR_COUNT][LUDO_PIECES];
    int players;
    int curColour;
    int dicePoint;
    int lastDicePoint;
    int orientation;
    Fly_Chess_Setting_S setting;
    int sixCount[FLY_COLOR_COUNT];
    // The waiting value is already in sixCount (it came from a save).
    bool valueCounted;
    int rank[FLY_COLOR_COUNT];
    std::vector<int> excluded;
};
