#pragma once
// The block shapes shared by the drag-and-drop and the tetromino games.
#include <cstdint>

constexpr int MYSHAPE_COUNT = 45;

struct MYSHAPE_INFO {
    int32_t id;        // equal to the row number, counted from 1
    int32_t family;    // rotations of one another share a family
    int32_t rotation;  // 1 for the first rotation of a family
    // Occupied cells as "row_column" joined by ",", counted from the shape's top-left corner.
    char cells[40];
    int32_t color;  // 1 to 5: picture "cell/<colour>.png"
    int32_t spare;
};

// Row n - 1 describes shape id n.
extern const MYSHAPE_INFO Myshape[MYSHAPE_COUNT];

// The row of a shape id, or null for an id outside 1 to 45.
const MYSHAPE_INFO* MyshapeRow(int id);
