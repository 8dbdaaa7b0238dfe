#pragma once
// A plane of the fight variant: a sprite on the board image that shows the plane's state in the
// rules (FightPlane, owned by the board) with the picture of its cell and heading, and hands a tap
// to the fight layer.
#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "flychess/FightBoard.h"

namespace engine {
class Event;
class Touch;
}

// The colour drawn at the bottom-left of the fight screen; the plane pictures follow it.
extern int g_iFightIndexMap;

class CFeiJi : public engine::Sprite {
public:
    // Asked on a touch inside the plane: true when the tap was taken (the plane moves).
    using TapHandler = std::function<bool(CFeiJi*)>;

    static CFeiJi* create(int colour, int kind);

    CFeiJi() = default;
    using engine::Sprite::init;
    // The colour's first plain picture and a swallowing touch listener.
    virtual bool init(int colour, int kind);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The rules' plane this sprite shows and the board whose move it reads its pictures from.
    void Bind(FightBoard* board, FightPlane* plane);
    void SetTapHandler(TapHandler handler) { onTap = std::move(handler); }
    FightPlane* GetState() const { return state; }

    int getColour() const { return state ? state->colour : colour; }
    int getKind() const { return state ? state->kind : kind; }
    const PathPoint& getPos() const { return state->pos; }
    int getHits() const { return state ? state->hits : 0; }

    // Makes the cell the plane's and shows its picture there: the flight picture on a shortcut
    // entry it stops on, the jump picture on a cell of the move it jumps on from, else the plain one.
    void SetFeijiTextureBy(const PathPoint& cell);
    // The plain picture of the plane's cell.
    void SetFeijiTextureBy();

    // The picture the plane shows now (for tests and snapshots).
    const std::string& GetPicture() const { return picture; }

private:
    void Show(const char* file);

    int colour = 0;
    int kind = 0;
    FightBoard* board = nullptr;
    FightPlane* state = nullptr;
    TapHandler onTap;
    std::string picture;
};
