#pragma once
// What the classic planes, players and computer players need of their game layer. The classic
// game layer implements it; tests drive the rules with a small host of their own.
#include <functional>
#include <vector>

#include "engine/Types.h"

class CFlyer;

class IFlyGameHost {
public:
    virtual ~IFlyGameHost() = default;

    // Where the place with this id (its node tag in the board layout) is drawn, in the space of
    // the board panel that holds the planes.
    virtual engine::Vec2 GetSitePosition(int siteId) = 0;

    // The die value waiting for a plane, -1 when none.
    virtual int GetCurPoints() = 0;
    virtual void SetCurPoints(int value) = 0;
    // The take-off rule of the game being played.
    virtual int GetTakeOffRule() = 0;
    // Every player of the game, in colour order.
    virtual std::vector<CFlyer*> GetFlyers() = 0;
    // The goods id in use of a goods type (0 plane skins), which dresses the human seats' planes.
    virtual int GetCurUsingGoodsID(int goodsType) = 0;

    // The turn passes to the next player still playing.
    virtual void CutFlyer() = 0;
    // The turn pointers and dice follow the current player.
    virtual void ShowCurGuideSprite() = 0;
    // The rank badge of a colour whose planes are all home.
    virtual void ShowPaiming(int colour, int rank) = 0;
    // A six ended the move: it joins the sixes of this turn and the player throws again.
    virtual void CheckRewarkByPoint(int value) = 0;
    // The current die shows value and no value waits any more.
    virtual void ResetRoll(int value) = 0;
    // The position after the move is saved.
    virtual void SaveGameData() = 0;
    // The tip picture of a code after a move (captures, flights, jumps, stacks).
    virtual void ShowTipFrame(int code, std::function<void()> done) = 0;
};
