#pragma once
// The computer players of the classic variant: once the dice handler has marked the movable
// planes (status 1), a chooser by level picks one through an ordered list of simple tests over
// the target cell and the three cells behind it, ending in a random choice.
class CAirplane;
class CAirport;
class CFlyer;
class IFlyGameHost;

class CFlyerAI {
public:
    explicit CFlyerAI(IFlyGameHost* host) : m_host(host) {}

    // Choose a plane and start its move with the value waiting in the game; 0 when nothing moved
    // (no plane was movable: the turn passes), 1 otherwise.
    int EasyFlyer(CFlyer* player, int value);
    int NormalFlyer(CFlyer* player, int value);
    int HardFlyer(CFlyer* player, int value);

    // The tests: the first plane of status 1 that passes, in plane order, or null.
    CAirplane* CheckArrive(CFlyer* player, int value);    // reaches the goal exactly
    CAirplane* CheckHitEnemy(CFlyer* player, int value);  // the target holds one enemy plane
    CAirplane* CheckTakeoff(CFlyer* player, int value);   // any plane in a hangar, when the value takes off
    CAirplane* CheckQuick(CFlyer* player, int value);     // the target starts the own flight
    CAirplane* CheckJump(CFlyer* player, int value);      // the target has the own colour
    CAirplane* CheckJumpHard(CFlyer* player, int value);  // the same, with no stack just behind it
    CAirplane* CheckLap(CFlyer* player, int value);       // the target holds a plane of the player
    CAirplane* RandomAirplane(CFlyer* player, int value);
    // A plane beyond the first flight start that stays on the route, else a random one.
    CAirplane* RandomAirplaneHard(CFlyer* player, int value);
    bool FindReadyPlane(CFlyer* player);

private:
    using Test = CAirplane* (CFlyerAI::*)(CFlyer*, int);
    int Choose(CFlyer* player, int value, const Test* tests, int count);
    // route[index + value] when that lies on the route (index -1 off it).
    static CAirport* TargetOf(const CAirplane* plane, int value);

    IFlyGameHost* m_host;
};
