#pragma once
// One hexagon cell picture of the line-clear game: an empty board cell (0), a colour (1 to 7) or
// the dark landing hint of a colour (8 to 14).
#include "engine/Node.h"

class CHexagon : public engine::Node {
public:
    static CHexagon* create();
    bool init() override;
    // Adds the picture of the index at the node's origin.
    virtual void DrawHex(int index);

    int targetRow = -1;
    int targetColumn = -1;
    int destroyMark = 0;
    int colourIndex = 0;
};

// The picture of a colour index: "hex/broadColor.png", "hex/N_Light.png" or "hex/N_Dark.png".
const char* HexPictureOf(int index);
