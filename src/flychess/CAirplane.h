#pragma once
// A plane of the classic variant: a sprite on the board panel that plans its move as a list of
// places (Fly) and plays it as a chain of step actions (FlyToRecursionByIndex) whose call-backs
// capture planes, destroy stacks and end the move (FlyOver).
#include <functional>
#include <vector>

#include "engine/Sprite.h"

namespace engine {
class Event;
class Touch;
}

class CAirport;
class CFlyer;
class IFlyGameHost;

// One entry of a planned move.
struct CAiportPathPkg {
    CAirport* airport;  // not owned
    int stop;           // 1 when the plane lands there (captures are tested), 0 when it passes
    int kind;           // CAirplane::STEP, JUMP or FLIGHT; chooses the step sound
};

class CAirplane : public engine::Sprite {
public:
    enum { STATUS_WAITING = 0, STATUS_MOVABLE = 1, STATUS_HOME = 2 };
    enum { STEP = 0, JUMP = 1, FLIGHT = 2 };
    enum { HIT_NONE = 0, HIT_PLANE = 1, HIT_STACK = 2 };

    static CAirplane* create(int colour, int index, CFlyer* flyer);
    CAirplane() = default;
    ~CAirplane() override;

    using engine::Sprite::init;
    // The picture of the seat's skin, the middle anchor and a swallowing touch listener.
    virtual bool init(int colour, int index, CFlyer* flyer);
    // Leaves the old place and joins a (null does nothing), standing where its stack puts it.
    virtual void SetAirport(CAirport* airport);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    int GetColor() const { return m_color; }
    int GetIndex() const { return m_index; }
    CAirport* GetAirport() const { return m_airport; }
    CFlyer* GetFlyer() const { return m_flyer; }
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    const std::vector<CAiportPathPkg>& GetPath() const { return m_path; }
    int GetHitEvent() const { return m_hitEvent; }

    // The skin (0..9) of a human seat's planes for the plane-skin goods id in use.
    static int PlaneSkinFor(int goodsId);

    bool IsJumpSite(const CAirport* a) const;   // a has the plane's colour
    bool IsQuickSite(const CAirport* a) const;  // a is the start of the plane's own flight
    bool IsQuickSite2(const CAirport* a) const; // a is where the plane's own flight lands
    // The landing cell of the own flight; null while the cell it passes over holds a stack.
    CAirport* IsQuickFly() const;
    // At least two planes there, at least two of them of other colours (any colours).
    bool HasEnemyLap(const CAirport* a) const;
    // At least two planes there, at least one of another colour.
    bool HasEnemyOne(const CAirport* a) const;
    // a's index on the route; -1 off it (hangar, apron).
    int GetAirportIndex(const CAirport* a) const;
    // The next route index after i whose place has route[i]'s colour; -1 when none.
    int FindNextJumpSite(int i) const;
    // The first index in [from, to) whose place is a stack of other colours; -1 when none.
    int FindOverlapping(int from, int to) const;
    // The same going down from `from` while above `to` and not negative.
    int FindOverLappingReverse(int from, int to) const;

    // Plans the move for a die value and starts playing it; false for values outside 1..6.
    bool Fly(int value);
    // Plays path entry `index`; past the last entry the move ends.
    void FlyToRecursionByIndex(int index, int value);
    // Captures on landing: the lone plane on the own flight's crossing cell, then one enemy here.
    void Hit();
    // A stack was hit: everyone here goes home, the mover too.
    void HitLap();
    // Back to the first empty hangar place of the player; nothing when there is none.
    void ReturnToOrigin();
    // Hands the turn back to the game.
    void FlyOver(int value);
    // The tip a finished move earns; -1 for none.
    int TipCodeFor(int hitEvent, const std::vector<CAiportPathPkg>& path) const;
    void ShowWhatMsg(int value, int hitEvent, const std::vector<CAiportPathPkg>& path);
    void ShowTipMsg(int code, std::function<void()> done);

    // Turns the plane the way of place a.
    void SetShapeBy(const CAirport* a);

    // Called by a place that is going away and by a player that is going away.
    void ForgetAirport(const CAirport* a);
    void ForgetFlyer() { m_flyer = nullptr; }

private:
    IFlyGameHost* Host() const;
    engine::Vec2 SitePosition(const CAirport* a) const;
    CAirport* RouteAt(int index) const;
    void JoinAirport(CAirport* a);
    // Where the plane stands as the n-th (from 1) plane of a's stack.
    engine::Vec2 StandPosition(const CAirport* a, int n) const;

    void AddPath(CAirport* a, int stop, int kind);
    // Steps from..to along the route, stopping on the last when asked.
    void AddWalk(int from, int to, bool stopAtLast);
    void PlanOpenWay(int first, int target);
    void PlanBounce(int target, int block);

    int m_color = 0;
    int m_index = 0;
    CAirport* m_airport = nullptr;
    CFlyer* m_flyer = nullptr;
    int m_status = STATUS_WAITING;
    std::vector<CAiportPathPkg> m_path;
    int m_hitEvent = HIT_NONE;
};
