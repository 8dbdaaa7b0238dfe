#pragma once
// The classic board as constant tables: 52 ring cells (ids 100..151, in the order of travel),
// a home column of six cells per colour (152..175, the last of each the goal), one apron per colour
// (400..403) and four hangar places per colour (450..465). Every place of the layout carries its id
// as its node tag.

// One board place.
struct FlyingSite {
    int id;
    int color;       // ring cells their colour; home cells -1; hangar and apron their owner's
    int property;    // FLY_SITE_HANGAR, FLY_SITE_APRON or FLY_SITE_CELL
    int quickFrom;   // k (1..4) when flight k starts here, else 0
    int quickTo;     // k when flight k lands here
    int quickCross;  // k when flight k passes over this cell
    int direction;   // 0..3, the heading of a plane standing here
};

enum {
    FLY_SITE_HANGAR = 0,
    FLY_SITE_APRON = 1,
    FLY_SITE_CELL = 2,
};

// The 76 ring and home cells in id order.
extern const FlyingSite g_arrFlysiteAll[];
extern const int g_iFlysiteAll;

// Each colour's way from its apron: 50 ring cells from 100 + 13 * colour, then its home column.
// Index 0 is the first cell after the apron, 49 the last ring cell, 55 the goal. On every route
// the own-colour cells are at 1, 5, ..., 49 and the own flight goes from index 17 to index 29.
extern const int g_arrFlysiteRed[];
extern const int g_arrFlysiteYellow[];
extern const int g_arrFlysiteBlue[];
extern const int g_arrFlysiteGreen[];
extern const int g_iRedFlysiteCount;
extern const int g_iYellowFlysiteCount;
extern const int g_iBlueFlysiteCount;
extern const int g_iGreenFlysiteCount;

extern const FlyingSite g_ApronRed;
extern const FlyingSite g_ApronYellow;
extern const FlyingSite g_ApronBlue;
extern const FlyingSite g_ApronGreen;

extern const FlyingSite g_arrOriginSiteRed[];
extern const FlyingSite g_arrOriginSiteYellow[];
extern const FlyingSite g_arrOriginSiteBlue[];
extern const FlyingSite g_arrOriginSiteGreen[];
constexpr int FLY_ORIGIN_SITE_COUNT = 4;
constexpr int FLY_ROUTE_LENGTH = 56;
constexpr int FLY_ROUTE_GOAL = 55;

// By colour 0..3; null for any other colour.
const int* GetFlysiteRoute(int colour);
const FlyingSite* GetApronSite(int colour);
const FlyingSite* GetOriginSites(int colour);  // four records

// Whether siteId is one of the colour's four hangar places.
bool IsOriginSite(int colour, int siteId);

// The orientation of the drawn board: the colour sitting at the bottom-left corner. The game
// layer sets it when it loads its layout.
extern int g_IndexMap;

// A plane's rotation in degrees (clockwise) on a place of that direction, with the board drawn
// in orientation mapIndex; 0 for an unknown direction.
float GetSiteRotation(int direction, int mapIndex);
