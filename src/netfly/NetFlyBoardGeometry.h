#pragma once
// Where the online match draws things: the variant a room plays, the screen seat of a colour
// (the own colour always at the bottom), the point of every plane position on the three boards,
// hangars and take-off spots, the small grid of planes sharing a cell, and the way a plane
// faces on each cell. Design points (720 x 1280, origin bottom left). No engine.
namespace NetFlyBoardGeometry {

enum Variant { CLASSIC = 0, FIGHT = 1, LUDO = 2, FIGHT_LAYOUT_ONLY = 3 };

struct Point {
    float x = 0;
    float y = 0;
};

// 110 classic, 111 fight, 112 Ludo, 115 the fourth; -1 for any other room.
int VariantOfRoom(int room);
// The gold a room asks before playing again; rooms without their own figure ask none.
int MinimumGoldOfRoom(int room);

// 0 the own colour (bottom), then 1..3; -1 for a colour outside 0..3 or no own colour.
int ScreenSeat(int colour, int ownColour);

Point ClassicPos(int position);
Point LudoPos(int position);
// The own colour decides where the 24-cell fight ring starts.
Point FightPos(int colour, int position, int ownColour);
// The fight ring cell of a position (m in the tables, 2..25).
int FightCell(int colour, int position, int ownColour);

// The screen point of a plane at its route position. ludoMarker is the layout's hangar marker
// of (colour, plane) in Ludo, null when the layout has none.
Point ScreenCoordinate(int variant, int colour, int plane, int position, int ownColour,
                       const Point* ludoMarker = nullptr);

// The screen-relative map cell used for facing.
int MapPosByPos(int variant, int colour, int position, int ownColour);
// The direction 0..3 a plane faces on a screen map cell; -1 leaves it as it is.
int FacingOf(int variant, int colour, int cell, int ownColour);

// n planes on one cell: the offset of the index-th from the cell's point, drawn at half size.
Point StackOffset(int variant, int n, int index);

// The badges of the first two places stand here, by screen seat.
Point RankPosition(int screenSeat);

}  // namespace NetFlyBoardGeometry
