#pragma once
// The rules of the fight variant without a screen: the planes on the 24-cell ring, whose turn it
// is and the die value, the computation of a move (bouncing off barriers, jumps and shortcuts),
// what a move's stops shoot at, the hit counts, the end of the game with its ranking, the
// computer's choice and the save record. The fight layer drives it and animates what it decides.
#include <memory>
#include <vector>

#include "flychess/FightFlyData.h"
#include "flychess/FightSite.h"

// One plane: its colour, its seat kind (0 human, 1 computer), the cell it stands on and the
// enemy planes it has shot down (kept when it is sent back to its hangar).
struct FightPlane {
    int colour = 0;
    int kind = 0;
    PathPoint pos{};
    int hits = 0;
};

// One ranking row.
struct PaiMing {
    int colour = 0;
    int hits = 0;
    static bool pm_cmp(const PaiMing& a, const PaiMing& b) { return a.hits < b.hits; }
};

class FightBoard {
public:
    enum {
        TARGET_NONE = 0,
        TARGET_BOMB = 1,  // two or more enemies: a barrier
        TARGET_SHOT = 2,  // exactly one enemy
    };

    FightBoard();

    // ---- seats and planes ----
    void SetSeatKind(int colour, int kind);
    int GetSeatKind(int colour) const;
    void SetTakeOffRule(int rule) { takeOffRule = rule; }
    int GetTakeOffRule() const { return takeOffRule; }
    FightPlane* AddPlane(int colour, int kind, const PathPoint& pos, int hits = 0);
    // Three planes on each playing colour's hangar slots.
    void CreateAllFeiJi();
    // The plane leaves the board (its player was removed).
    void RemovePlane(const FightPlane* plane);
    // No planes, no move, no ranking, no die value.
    void Clear();
    std::vector<FightPlane*> GetPlanes() const;

    // ---- turn ----
    int GetCurColour() const { return curColour; }
    void SetCurColour(int colour) { curColour = colour; }
    int GetDicePoint() const { return dicePoint; }
    void SetDicePoint(int value) { dicePoint = value; }
    bool GetShotThisMove() const { return shotThisMove; }
    void SetShotThisMove(bool flag) { shotThisMove = flag; }
    std::vector<PathPoint>& GetPath() { return path; }
    const std::vector<PathPoint>& GetPath() const { return path; }
    const std::vector<PaiMing>& GetRankList() const { return rankList; }
    // Once a colour has won: the turn no longer passes and no game in progress is saved.
    bool IsFinished() const { return finished; }

    // No die value; the first human seat in colour order plays (else the first computer seat,
    // else red). Answers that colour, which is also the board's orientation.
    int ResetSomeData();
    // The next colour after the current one whose seat is not empty (the current one last).
    void CutPlayer();
    int NextColour() const;

    // ---- queries ----
    bool HasFeiji(const PathPoint& cell) const;
    int HasFeijiCount(const PathPoint& cell, std::vector<FightPlane*>* out) const;
    bool HasOneEnemy(const FightPlane* plane, const PathPoint& cell, std::vector<FightPlane*>* out) const;
    bool HasOver(const FightPlane* plane, const PathPoint& cell, std::vector<FightPlane*>* out = nullptr) const;
    int CalcHitCountBy(int colour) const;
    bool IsStartFlyPoint(int value) const;
    bool canFly(const FightPlane* plane) const;
    bool canGo(const FightPlane* plane) const;
    // A start point counts as 6 times the colour whose turn it is; hangar slots and unknown ids -2.
    int GetPathIndexBy(const PathPoint& cell) const;
    // The planes of the current colour that the die value lets move.
    std::vector<FightPlane*> MovablePlanes() const;
    // The colour has a plane on its start point or on the ring.
    bool HasPlaneOut(int colour) const;

    // ---- moves ----
    void CalcPath(const FightPlane* plane, int steps, std::vector<PathPoint>& out) const;
    bool GetNextJumpPoint(const FightPlane* plane, const PathPoint& cell, PathPoint* out) const;
    // The first stop of the path from element `from` on that holds enemies: its index in *at and
    // the enemies in *enemies; TARGET_NONE when none does.
    int FindTarget(const FightPlane* plane, size_t from, size_t* at, std::vector<FightPlane*>* enemies) const;
    // A bomb: the mover scores every enemy of the barrier and the first of them scores one.
    void ApplyBomb(FightPlane* plane, const std::vector<FightPlane*>& enemies);
    // A shot at one enemy: the mover scores one.
    void ApplyShot(FightPlane* plane);
    // The plane takes its colour's first hangar slot that no plane stands on (it keeps its hits).
    const PathPoint& SendHome(FightPlane* plane);
    // The plane leaves its hangar for its colour's start point.
    void TakeOff(FightPlane* plane);
    // The end of a move: the turn passes unless the value was a six or the game is over; the
    // plane's cell is the path's last unless it bombed. True when the turn passed.
    bool FinishMove(FightPlane* plane, bool bombed);

    // True when colour a (the mover) or b (the colour shot at; -1 none) has the winning hit
    // count; the ranking is then filled, the winner first.
    bool IsGameOver(int a, int b);
    // Ranks by colour from the ranking: row n has rank n, colours without a row come after.
    void GetRanks(int ranks[4]) const;

    // A computer's plane for the value: one that shoots or bombs at a stop, else a take-off,
    // else a random movable plane; null when none can move.
    FightPlane* AI_SelectFeijiBy(int colour, int value) const;

    // ---- save ----
    FightFlyData ToRecord(int state) const;
    // The planes and the colour to play of a record (which should be valid).
    void FromRecord(const FightFlyData& data);

private:
    bool InHangar(const FightPlane* plane) const { return plane->pos.kind == FIGHT_CELL_HANGAR; }
    int EnemiesOn(const FightPlane* plane, const PathPoint& cell, std::vector<FightPlane*>* out) const;

    std::vector<std::unique_ptr<FightPlane>> planes;
    std::vector<std::unique_ptr<FightPlane>> removed;
    int seatKinds[4];
    int takeOffRule;
    int curColour;
    int dicePoint;
    bool shotThisMove;
    bool finished;
    std::vector<PathPoint> path;
    std::vector<PaiMing> rankList;
};
