#pragma once
// The board model of an online match. The game server decides whose turn it is and throws the
// die; every client works out here what a chosen move does (the road of cells the plane walks,
// jumps and flies, and the enemy planes it strikes), so every client must get the same answer
// from the same board. No engine, no network: the match screen plays the road it is given.
#include <cstdint>
#include <memory>
#include <vector>

#include "flychess/FlyChessSetting.h"
#include "netfly/flyPlane.h"

// One step of a move's road.
struct net_plane_road {
    int32_t position;  // after the step
    int32_t result;    // NetFlyGameLogic::RESULT_*
    int32_t kind;      // NetFlyGameLogic::STEP_*
};
static_assert(sizeof(net_plane_road) == 12, "three 32-bit words");

// A plane found on a cell, with the position it had there.
struct net_plane_info {
    int8_t color;
    int8_t plane;
    int8_t position;
};
static_assert(sizeof(net_plane_info) == 3, "three signed bytes");

class NetFlyGameLogic {
public:
    enum {
        STEP_WALK = 0,
        STEP_TAKEOFF = 1,
        STEP_JUMP = 2,
        STEP_FLIGHT = 3,
    };
    enum {
        RESULT_NOTHING = 0,
        // An own plane already stands there; in Ludo also two or more enemies, none struck.
        RESULT_STACK = 1,
        RESULT_STRIKE_ONE = 2,
        // Two or more enemies struck; in classic and fight the moving plane goes home too.
        RESULT_STRIKE_MANY = 3,
        // A six walked onto an enemy blockade: the move ends there, nothing struck.
        RESULT_SIX_ON_BLOCKADE = 4,
    };
    enum {
        ACTION_TAKEOFF = 0,
        ACTION_MOVE = 1,
        ACTION_RETURN = 5,
    };
    enum {
        NEXT_OTHER = 0,
        NEXT_AGAIN = 1,
        NEXT_GAME_OVER = 2,
    };

    NetFlyGameLogic();
    virtual ~NetFlyGameLogic();
    NetFlyGameLogic(const NetFlyGameLogic&) = delete;
    NetFlyGameLogic& operator=(const NetFlyGameLogic&) = delete;

    // Current colour, die value and strike counts cleared, sixteen planes made in their hangars.
    virtual void init();
    void initGameSet();
    // The same clearing, and every plane back to its hangar.
    void gameReset();

    // Every plane takes the model too; the fight variant plays three planes a colour. Models
    // other than classic, fight and Ludo are refused.
    void setGameModel(int model);
    int getGameModel() const { return m_gameModel; }
    void setPlayerNum(int n) { m_playerNum = n; }
    int getPlayerNum() const { return m_playerNum; }
    // At most four.
    void setPlaneNum(int n);
    int getPlaneNum() const { return m_planeNum; }
    // The colour of each player in turn order; -1 (or any value outside 0..3) for an empty seat.
    void setPlayerColor(const int colours[FLY_COLOR_COUNT]);
    void setFirstPlayer(int colour) { m_curColor = colour; }
    void setCurPlayer(int colour) { m_curColor = colour; }
    int getCurPlayer() const { return m_curColor; }
    void setDiceCount(int value) { m_diceCount = value; }
    int getDiceCount() const { return m_diceCount; }
    // 0 for a colour outside 0..3.
    int getStrikeNum(int colour) const;
    void setStrikeNum(int colour, int value);
    // Null outside 0..3.
    flyPlane* getPlane(int colour, int index) const;

    // Remembers where the players' planes stand before a move.
    void saveLastPos();
    int getLastPlanePos(int colour, int index) const;

    // Works out a move of the plane (ACTION_*) with the die value set before: fills the road and
    // returns the planes it struck, already sent home. Nothing for a colour or plane outside 0..3.
    std::vector<net_plane_info> planeAction(int colour, int plane, int action);
    std::vector<net_plane_road> getActionRoad() const { return m_road; }
    void initActionRoad() { m_road.clear(); }

    // Turn hand-over, which the server does in play: NEXT_GAME_OVER, NEXT_AGAIN after a six, a
    // kept turn or a plane on the goal, else NEXT_OTHER with the current colour moved on.
    int nextPlayer(int plane, bool keepTurn);
    // Some player has all its planes on the goal.
    bool checkIsGameOver() const;
    // A die value 1..6 from the app's generator.
    int rollDiceCount() const;
    static void addVecToVec(std::vector<net_plane_info>& to, const std::vector<net_plane_info>& from);

    // The enemies of the colour standing on a map cell, each with its position (none on a Ludo
    // safe cell). Classic stops after the first colour found there, Ludo once it has two.
    std::vector<net_plane_info> isStrikePlane(int colour, int cell) const;
    // A jump from the map cell at that position passes over two or more enemies.
    bool isCantJumpByCoincide(int colour, int cell, int position) const;
    // The opposite colour stands two or more on the cell the colour's flight passes over.
    bool isFlyQuickStrikeCoincide(int colour) const;
    // Ludo cells where no plane is struck.
    static bool IsLudoSafeCell(int cell);

    // How far a fight jump cell (3, 12, 17, 19, 22) jumps; 0 for any other position.
    static int FightJumpLength(int position);
    static constexpr int kFightFlightFrom = 8;
    static constexpr int kFightFlightLength = 4;
    static constexpr int kFightJumpAfterFlight = 5;
    static constexpr int kClassicFlightFrom = 19;
    static constexpr int kClassicFlightTo = 31;
    static constexpr int kClassicCrossing = 54;  // on the opposite colour's home column

private:
    // The plane's colour and index are checked by planeAction.

    // The landing of the plane on its cell: strikes and the step's result.
    int checkIsStrikeAndAction(int colour, int plane, std::vector<net_plane_info>& struck);
    // n cells (backwards for a negative n); a turned walk is the bounce of an earlier one.
    void classicMove(int colour, int plane, int n, bool turned, std::vector<net_plane_info>& struck);
    void fightMove(int colour, int plane, int n, bool turned, std::vector<net_plane_info>& struck);
    // Whether the landing struck one plane.
    bool ludoMove(int colour, int plane, int n, std::vector<net_plane_info>& struck);

    bool validPlane(int colour, int plane) const;
    void push(int position, int result, int kind) { m_road.push_back(net_plane_road{position, result, kind}); }
    // Walks |n| single cells with the blockade and goal rules; true when a forward walk reached its
    // last cell, where a jump or flight may follow.
    bool walk(int colour, int plane, int n, bool classicRules, std::vector<net_plane_info>& struck);
    // The classic flight from 19 with its strike on the crossing cell; false when blocked.
    bool classicFlight(int colour, int plane, std::vector<net_plane_info>& struck);
    bool ownPlaneOnSamePos(int colour, int plane) const;

    std::unique_ptr<flyPlane> m_planes[FLY_COLOR_COUNT][FLY_COLOR_COUNT];
    int8_t m_lastPos[FLY_COLOR_COUNT][FLY_COLOR_COUNT] = {};
    int m_playerNum = 0;
    int m_planeNum = 4;
    int m_curColor = 0;
    int m_gameModel = FLY_GAME_CLASSIC;
    int m_playerColors[FLY_COLOR_COUNT] = {FLY_COLOR_RED, FLY_COLOR_YELLOW, FLY_COLOR_BLUE, FLY_COLOR_GREEN};
    std::vector<net_plane_road> m_road;
    int m_strikeNum[FLY_COLOR_COUNT] = {};
    int m_diceCount = 0;
};
