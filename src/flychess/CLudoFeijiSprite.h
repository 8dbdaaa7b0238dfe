#pragma once
// A piece of the Ludo screen: the plane picture of its colour (the bought skin on a human seat,
// the default skin elsewhere), its base slot, the scale its stack gives it, and a tap call-back.
// Where it stands on the route and whether it may move are the rules' (LudoGame).
#include <functional>

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "flychess/LudoBoard.h"

enum {
    LUDO_PLANE_SKINS = 10,
};

// Piece pictures by skin and colour: "buyPlane/<s>/plane_<c>_0.png".
extern const char* const g_arrLudoFeijiIcon[LUDO_PLANE_SKINS][4];

class CLudoFeijiSprite : public engine::Sprite {
public:
    using TapCallback = std::function<void(CLudoFeijiSprite*)>;

    // Null when the picture cannot be set up.
    static CLudoFeijiSprite* create(int number, int colour, int kind, TapCallback cb);

    CLudoFeijiSprite();
    using engine::Sprite::init;
    virtual bool init(int number, int colour, int kind, TapCallback cb);
    // Inside the picture: logs "touched" and calls the call-back; claims the touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The picture of a plane goods value (bought skins are numbered from 1; anything unknown is
    // the default skin) and colour.
    static const char* PicturePath(int goods, int colour);

    const Ludo_Path_S& getBaseSlot() const { return baseSlot; }
    void setBaseSlot(const Ludo_Path_S& slot) { baseSlot = slot; }
    int getColour() const { return colour; }
    int getNumber() const { return number; }
    int getKind() const { return kind; }
    float getBaseScale() const { return baseScale; }
    void setBaseScale(float scale) { baseScale = scale; }
    // The piece's place in the rules (0..3 within its colour).
    int getPlace() const { return place; }
    void setPlace(int n) { place = n; }

private:
    Ludo_Path_S baseSlot;
    int colour;
    int number;
    int kind;
    float baseScale;
    int place;
    TapCallback cb;
};
