#pragma once
// Chooses the plane a computer-played colour moves with a die value, on the board model of an
// online match: a few rules tried in turn (take off, reach the goal, strike, ...), then a score
// for the danger a plane stands in and the danger its move leads to.
#include "netfly/NetFlyGameLogic.h"

class FlyPlaneAI {
public:
    FlyPlaneAI();

    // The fight variant plays three planes a colour until setPlaneNum says otherwise.
    void setModel(int model);
    // Where a plane stands; the colour and index name it, outside 0..3 nothing happens.
    void setPlaneStatus(int colour, int index, int position, int model);
    void setCurPlayer(int colour) { m_curColor = colour; }
    void setPlayerNum(int n) { m_playerNum = n; }
    void setPlaneNum(int n);
    // 1: a 6 takes off, 2: a 5 or 6, 3: a 2, 4 or 6; other counts are refused.
    void setCanStartCount(int n);

    // The plane of the current colour to move, or -1 when none can.
    int getBestMovePlane(int die) const;
    int getBestMovePlaneInClassic(int die) const;
    int getBestMovePlaneInFight(int die) const;
    int getBestMovePlaneInLudo(int die) const;

    // The board rules, as the engine has them, for the current colour.
    std::vector<net_plane_info> isStrikePlane(int cell) const;
    bool isCantJumpByCoincide(int cell, int position) const;
    // The current colour's classic flight is blocked.
    bool isFlyQuickStrikeCoincide() const;
    // A fight jump cell whose jump is not blocked.
    bool checkIsFightCanJump(int position) const;
    // An enemy of the colour whose ring quarter holds the cell waits on its take-off spot and
    // could land on the cell.
    bool isFrontStartFly_classic(int cell) const;
    // Fight: a plane of the current colour, or of the colour owning the cell's group of six,
    // waits on its take-off spot.
    bool isFrontStartFly(int cell) const;
    // Fight: the colour whose jump and flight cells hold the map cell; 24 for none, -1 off the ring.
    static int getColorByMapPos(int cell);

private:
    int pos(int index) const;
    int cellOf(int position) const { return flyPlane::MapPosOf(m_curColor, position, m_gameModel); }
    bool takesOff(int die) const;
    // The last plane of the colour in its hangar; -1 for none.
    int lastInHangar() const;
    // The first plane of the colour in its hangar; -1 for none.
    int firstInHangar() const;
    bool onBoard(int position) const;
    // Where the plane's move ends: the walk, then the jump or flight when not blocked.
    int destination(int index, int die) const;
    // An enemy (of one colour, or of any for -1) stands from..to cells behind a ring position.
    bool enemyBehind(int position, int from, int to, int colour = -1) const;
    // Another own plane stands on the next ring position.
    bool ownAhead(int index) const;
    bool waitsOnTakeOff(int colour) const;
    int classicScore(int index, int die) const;
    int fightScore(int index, int die) const;
    int ludoScore(int index, int die) const;
    // The best scored plane among those the filter lets through; -1 for none.
    template <class Filter, class Score>
    int bestScored(Filter filter, Score score, int* bestScore) const;

    NetFlyGameLogic m_board;  // holds the planes
    int m_gameModel = FLY_GAME_CLASSIC;
    int m_curColor = 0;
    int m_playerNum = 0;
    int m_planeNum = 4;
    int m_startCount = 1;
};
