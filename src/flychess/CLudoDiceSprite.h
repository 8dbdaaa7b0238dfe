#pragma once
// The die of the local aeroplane-chess games, one per playing seat. It shows a face of the dice
// skin in use (a human seat's die wears the bought skin, a computer seat's the default one) and
// reports taps on its picture to the game layer; the roll itself belongs to the game layer.
#include <functional>

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"

enum {
    LUDO_DICE_SKINS = 11,
    LUDO_DICE_FACES = 6,
};

// Face pictures by skin and face: g_arrLudoDiceIcon[s][f - 1] is "dice/<s>/dice_<f>.png".
extern const char* const g_arrLudoDiceIcon[LUDO_DICE_SKINS][LUDO_DICE_FACES];

class CLudoDiceSprite : public engine::Sprite {
public:
    using TapCallback = std::function<void(CLudoDiceSprite*)>;

    // Null when the face picture cannot be set up.
    static CLudoDiceSprite* create(int colour, int kind, TapCallback cb);

    CLudoDiceSprite();
    using engine::Sprite::init;
    virtual bool init(int colour, int kind, TapCallback cb);
    // Shows the face of value; anything outside 1-6 (the layers pass -1 when no value waits)
    // shows face 1.
    virtual void SetDiceIcon(int value);
    // Claims (and swallows) a touch on the die's picture and calls the tap call-back at once.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getFace() const { return face; }
    int getColour() const { return colour; }
    int getKind() const { return kind; }
    int getSkin() const { return skin; }
    // For the Ludo layer: the colour's finishing place and the sixes of the current turn.
    int getRank() const { return rank; }
    void setRank(int value) { rank = value; }
    int getSixCount() const { return sixCount; }
    void setSixCount(int value) { sixCount = value; }

    // The picture of a face of a skin; the default skin for a skin out of range, face 1 for a
    // face out of range.
    static const char* FacePicture(int skin, int value);

private:
    // The skin this die shows: the bought one on a human seat, else the default skin 0.
    int shownSkin() const;

    int face;
    int colour;
    int kind;
    int rank;
    int sixCount;
    int skin;
    TapCallback cb;
};
