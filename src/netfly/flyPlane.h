#pragma once
// One plane of an online match: its colour, its index within the colour and its position counted
// from its colour's start. The position alone says where it stands; the map cell is the board's
// shared numbering, so that planes of different colours on the same cell can be found.
#include <cstdint>

// Positions of a plane, the same for every colour.
enum {
    NET_FLY_POS_HANGAR = 0,
    NET_FLY_POS_TAKEOFF = 1,  // classic and fight: the take-off spot; Ludo: the start cell on the ring
    NET_FLY_POS_RING_FIRST = 2,
    NET_FLY_POS_RING_LAST = 51,     // classic and Ludo
    NET_FLY_POS_HOME_FIRST = 52,    // classic and Ludo: the home column
    NET_FLY_POS_GOAL = 57,
    NET_FLY_FIGHT_RING_LAST = 25,   // the fight ring is 24 cells, 2 to 25
    NET_FLY_FIGHT_RING_CELLS = 24,
    NET_FLY_RING_CELLS = 52,
};

// Map cells off the ring.
enum {
    NET_FLY_CELL_HANGAR = -7,
    NET_FLY_CELL_TAKEOFF = -8,  // minus the colour
};

class flyPlane {
public:
    flyPlane(int colour, int tag, int model);

    void startFly();
    // n cells on (backwards for a negative n), wrapping round the fight ring; a Ludo plane that
    // would pass the goal stays where it is.
    void move(int n);
    void jump();      // 4 cells
    void flyQuick();  // 12 cells
    void returnBase();

    void setPos(int pos) { m_pos = static_cast<int8_t>(pos); }
    int getPos() const { return m_pos; }
    int getColor() const { return m_color; }
    int getTag() const { return m_tag; }
    void setGameModel(int model) { m_model = model; }
    int getGameModel() const { return m_model; }
    int getMapPos() const { return MapPosOf(m_color, m_pos, m_model); }

    // The map cell of a colour's position in a game model.
    static int MapPosOf(int colour, int pos, int model);
    // A cell number of the fight ring brought back onto 2..25.
    static int FoldFightCell(int pos);

private:
    // jump and flyQuick fold the fight ring their own way.
    void leap(int n);

    uint8_t m_color;
    uint8_t m_tag;
    int8_t m_pos = NET_FLY_POS_HANGAR;
    int32_t m_model;
};
static_assert(sizeof(flyPlane) == 8, "colour, tag and position bytes, then the 32-bit game model");
