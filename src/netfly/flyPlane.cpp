/*
 * Keeps a plane's position relative to its own colour and works out the shared map cell from it
 * only when asked. The game model decides how a step past the end of the ring is treated and how
 * far apart the colours start.
 */
#include "netfly/flyPlane.h"

#include "flychess/FlyChessSetting.h"

flyPlane::flyPlane(int colour, int tag, int model)
    : m_color(static_cast<uint8_t>(colour)), m_tag(static_cast<uint8_t>(tag)), m_model(model) {}

void flyPlane::startFly() { m_pos = NET_FLY_POS_TAKEOFF; }

// Folds by one turn only: 26 becomes 2 and 1 becomes 25.
int flyPlane::FoldFightCell(int pos) {
    if (pos > NET_FLY_FIGHT_RING_LAST) return pos - NET_FLY_FIGHT_RING_CELLS;
    if (pos <= NET_FLY_POS_TAKEOFF) return pos + NET_FLY_FIGHT_RING_CELLS;
    return pos;
}

void flyPlane::move(int n) {
    int pos = m_pos + n;
    if (m_model == FLY_GAME_FIGHT) {
        // Forward above 25, backward at 1 or below: the fight ring has no home column.
        if (pos > NET_FLY_FIGHT_RING_LAST) pos -= NET_FLY_FIGHT_RING_CELLS;
        else if (n < 0 && pos <= NET_FLY_POS_TAKEOFF) pos += NET_FLY_FIGHT_RING_CELLS;
    } else if (m_model == FLY_GAME_LUDO && pos > NET_FLY_POS_GOAL) {
        return;
    }
    m_pos = static_cast<int8_t>(pos);
}

void flyPlane::leap(int n) {
    int pos = m_pos + n;
    // For 26 to 51 this equals pos - 24: flying from 25 gives 37, which lands on 13.
    if (m_model == FLY_GAME_FIGHT && pos > NET_FLY_FIGHT_RING_LAST) pos = pos % 26 + 2;
    m_pos = static_cast<int8_t>(pos);
}

void flyPlane::jump() { leap(4); }

void flyPlane::flyQuick() { leap(12); }

void flyPlane::returnBase() { m_pos = NET_FLY_POS_HANGAR; }

int flyPlane::MapPosOf(int colour, int pos, int model) {
    if (pos == NET_FLY_POS_HANGAR) return NET_FLY_CELL_HANGAR;
    if (model == FLY_GAME_FIGHT) {
        // Each colour gets its own take-off cell, -8 for colour 0 and -9 for colour 1, so waiting
        // planes of different colours never share one.
        if (pos == NET_FLY_POS_TAKEOFF) return NET_FLY_CELL_TAKEOFF - colour;
        // Colours start 6 cells apart: position 25 of colour 3 gives 43, folded to 19.
        int cell = pos + 6 * colour;
        if (cell < NET_FLY_POS_RING_FIRST) cell += NET_FLY_FIGHT_RING_CELLS;
        else if (cell > NET_FLY_FIGHT_RING_LAST) cell -= NET_FLY_FIGHT_RING_CELLS;
        return cell;
    }
    if (model == FLY_GAME_CLASSIC && pos == NET_FLY_POS_TAKEOFF) return NET_FLY_CELL_TAKEOFF - colour;
    // Colours start 13 cells apart: position 51 of colour 1 is 64 % 52 = 12. Home columns follow
    // the ring without overlapping, 52 to 57 for colour 0 and 58 to 63 for colour 1.
    if (pos <= NET_FLY_POS_RING_LAST) return (pos + 13 * colour) % NET_FLY_RING_CELLS;
    return colour * 6 + pos;
}
