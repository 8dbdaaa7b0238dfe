/*
 * Describes a chess board as constant tables and looks them up by colour. One table holds a row
 * for each ring and home cell; four routes list, as ids into it, the cells a colour travels from
 * its first ring cell to the end of its home column. Aprons and hangar places have tables of their
 * own, with property 1 and 0 where the cells have 2. The lookup functions return pointers into
 * these tables, or null for a colour outside 0..3, and the rotation function turns a site's
 * direction into degrees for a given map index.
 */
#include "flychess/FlyingSite.h"

// {id, colour, property, quickFrom, quickTo, quickCross, direction}
const FlyingSite g_arrFlysiteAll[] = {
    {100,  3, 2, 0, 0, 0, 0},
    {101,  0, 2, 0, 0, 0, 0},
    {102,  1, 2, 0, 0, 0, 0},
    {103,  2, 2, 0, 3, 0, 2},
    {104,  3, 2, 4, 0, 0, 2},
    {105,  0, 2, 0, 0, 0, 2},
    {106,  1, 2, 0, 0, 0, 2},
    {107,  2, 2, 0, 0, 0, 0},
    {108,  3, 2, 0, 0, 0, 0},
    {109,  0, 2, 0, 0, 0, 0},
    {110,  1, 2, 0, 0, 0, 0},
    {111,  2, 2, 0, 0, 0, 0},
    {112,  3, 2, 0, 0, 0, 0},
    {113,  0, 2, 0, 0, 0, 3},
    {114,  1, 2, 0, 0, 0, 3},
    {115,  2, 2, 0, 0, 0, 3},
    {116,  3, 2, 0, 4, 0, 0},
    {117,  0, 2, 1, 0, 0, 0},
    {118,  1, 2, 0, 0, 0, 0},
    {119,  2, 2, 0, 0, 0, 0},
    {120,  3, 2, 0, 0, 0, 3},
    {121,  0, 2, 0, 0, 0, 3},
    {122,  1, 2, 0, 0, 0, 3},
    {123,  2, 2, 0, 0, 0, 3},
    {124,  3, 2, 0, 0, 0, 3},
    {125,  0, 2, 0, 0, 0, 3},
    {126,  1, 2, 0, 0, 0, 1},
    {127,  2, 2, 0, 0, 0, 1},
    {128,  3, 2, 0, 0, 0, 1},
    {129,  0, 2, 0, 1, 0, 3},
    {130,  1, 2, 2, 0, 0, 3},
    {131,  2, 2, 0, 0, 0, 3},
    {132,  3, 2, 0, 0, 0, 3},
    {133,  0, 2, 0, 0, 0, 1},
    {134,  1, 2, 0, 0, 0, 1},
    {135,  2, 2, 0, 0, 0, 1},
    {136,  3, 2, 0, 0, 0, 1},
    {137,  0, 2, 0, 0, 0, 1},
    {138,  1, 2, 0, 0, 0, 1},
    {139,  2, 2, 0, 0, 0, 2},
    {140,  3, 2, 0, 0, 0, 2},
    {141,  0, 2, 0, 0, 0, 2},
    {142,  1, 2, 0, 2, 0, 1},
    {143,  2, 2, 3, 0, 0, 1},
    {144,  3, 2, 0, 0, 0, 1},
    {145,  0, 2, 0, 0, 0, 1},
    {146,  1, 2, 0, 0, 0, 2},
    {147,  2, 2, 0, 0, 0, 2},
    {148,  3, 2, 0, 0, 0, 2},
    {149,  0, 2, 0, 0, 0, 2},
    {150,  1, 2, 0, 0, 0, 2},
    {151,  2, 2, 0, 0, 0, 2},
    {152, -1, 2, 0, 0, 0, 0},
    {153, -1, 2, 0, 0, 0, 0},
    {154, -1, 2, 0, 0, 3, 0},
    {155, -1, 2, 0, 0, 0, 0},
    {156, -1, 2, 0, 0, 0, 0},
    {157, -1, 2, 0, 0, 0, 0},
    {158, -1, 2, 0, 0, 0, 3},
    {159, -1, 2, 0, 0, 0, 3},
    {160, -1, 2, 0, 0, 4, 3},
    {161, -1, 2, 0, 0, 0, 3},
    {162, -1, 2, 0, 0, 0, 3},
    {163, -1, 2, 0, 0, 0, 3},
    {164, -1, 2, 0, 0, 0, 1},
    {165, -1, 2, 0, 0, 0, 1},
    {166, -1, 2, 0, 0, 1, 1},
    {167, -1, 2, 0, 0, 0, 1},
    {168, -1, 2, 0, 0, 0, 1},
    {169, -1, 2, 0, 0, 0, 1},
    {170, -1, 2, 0, 0, 0, 2},
    {171, -1, 2, 0, 0, 0, 2},
    {172, -1, 2, 0, 0, 2, 2},
    {173, -1, 2, 0, 0, 0, 2},
    {174, -1, 2, 0, 0, 0, 2},
    {175, -1, 2, 0, 0, 0, 2},
};
// In the table above, row i has id 100 + i, and ring colours repeat 3, 0, 1, 2 without a break
// where 151 meets 100. An equal non-zero number ties one quickFrom, one quickTo and one quickCross
// row together: 1 links 117, 129 and 166. That number is also the colour of the two ring cells
// plus one, so these rows have to be changed together.
const int g_iFlysiteAll = static_cast<int>(sizeof g_arrFlysiteAll / sizeof g_arrFlysiteAll[0]);
static_assert(sizeof g_arrFlysiteAll / sizeof g_arrFlysiteAll[0] == 76, "52 ring and 24 home cells");

// Each route has 50 ring cells and 6 home cells, and leaves out the two ring cells just before its
// own first one. Red runs from 100 to 149, skips 150 and 151, and turns into 152.
const int g_arrFlysiteRed[FLY_ROUTE_LENGTH] = {
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
    110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129,
    130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
    140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
    152, 153, 154, 155, 156, 157,
};
// The first cells of the routes lie 13 apart in colour order: 100, 113, 126, 139. Yellow wraps
// from 151 to 100 and leaves the ring after 110.
const int g_arrFlysiteYellow[FLY_ROUTE_LENGTH] = {
    113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
    123, 124, 125, 126, 127, 128, 129, 130, 131, 132,
    133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
    143, 144, 145, 146, 147, 148, 149, 150, 151, 100,
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
    158, 159, 160, 161, 162, 163,
};
const int g_arrFlysiteBlue[FLY_ROUTE_LENGTH] = {
    126, 127, 128, 129, 130, 131, 132, 133, 134, 135,
    136, 137, 138, 139, 140, 141, 142, 143, 144, 145,
    146, 147, 148, 149, 150, 151, 100, 101, 102, 103,
    104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
    114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    164, 165, 166, 167, 168, 169,
};
const int g_arrFlysiteGreen[FLY_ROUTE_LENGTH] = {
    139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
    149, 150, 151, 100, 101, 102, 103, 104, 105, 106,
    107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
    127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
    170, 171, 172, 173, 174, 175,
};
const int g_iRedFlysiteCount = FLY_ROUTE_LENGTH;
const int g_iYellowFlysiteCount = FLY_ROUTE_LENGTH;
const int g_iBlueFlysiteCount = FLY_ROUTE_LENGTH;
const int g_iGreenFlysiteCount = FLY_ROUTE_LENGTH;

// Hangar places and aprons head the way of their colour's home column.
const FlyingSite g_ApronRed = {400, 0, 1, 0, 0, 0, 0};
const FlyingSite g_ApronYellow = {401, 1, 1, 0, 0, 0, 3};
const FlyingSite g_ApronBlue = {402, 2, 1, 0, 0, 0, 1};
const FlyingSite g_ApronGreen = {403, 3, 1, 0, 0, 0, 2};

// Ids run on through the four colours: place s of colour c is 450 + 4 * c + s, so place 1 of blue
// is 459.
const FlyingSite g_arrOriginSiteRed[FLY_ORIGIN_SITE_COUNT] = {
    {450, 0, 0, 0, 0, 0, 0},
    {451, 0, 0, 0, 0, 0, 0},
    {452, 0, 0, 0, 0, 0, 0},
    {453, 0, 0, 0, 0, 0, 0},
};
const FlyingSite g_arrOriginSiteYellow[FLY_ORIGIN_SITE_COUNT] = {
    {454, 1, 0, 0, 0, 0, 3},
    {455, 1, 0, 0, 0, 0, 3},
    {456, 1, 0, 0, 0, 0, 3},
    {457, 1, 0, 0, 0, 0, 3},
};
const FlyingSite g_arrOriginSiteBlue[FLY_ORIGIN_SITE_COUNT] = {
    {458, 2, 0, 0, 0, 0, 1},
    {459, 2, 0, 0, 0, 0, 1},
    {460, 2, 0, 0, 0, 0, 1},
    {461, 2, 0, 0, 0, 0, 1},
};
const FlyingSite g_arrOriginSiteGreen[FLY_ORIGIN_SITE_COUNT] = {
    {462, 3, 0, 0, 0, 0, 2},
    {463, 3, 0, 0, 0, 0, 2},
    {464, 3, 0, 0, 0, 0, 2},
    {465, 3, 0, 0, 0, 0, 2},
};

// Can be changed at run time, unlike the tables here. GetSiteRotation does not read it; the map
// index reaches that function as a parameter.
int g_IndexMap = 0;

// The array order must follow the colour numbers. The -1 that home cells carry as colour gives
// null, so check the result before indexing it.
const int* GetFlysiteRoute(int colour) {
    static const int* const kRoutes[] = {g_arrFlysiteRed, g_arrFlysiteYellow, g_arrFlysiteBlue, g_arrFlysiteGreen};
    return colour >= 0 && colour < 4 ? kRoutes[colour] : nullptr;
}

const FlyingSite* GetApronSite(int colour) {
    static const FlyingSite* const kAprons[] = {&g_ApronRed, &g_ApronYellow, &g_ApronBlue, &g_ApronGreen};
    return colour >= 0 && colour < 4 ? kAprons[colour] : nullptr;
}

// Points at the first of FLY_ORIGIN_SITE_COUNT places; the pointer carries no length, so callers
// must bound their own loop.
const FlyingSite* GetOriginSites(int colour) {
    static const FlyingSite* const kOrigins[] = {g_arrOriginSiteRed, g_arrOriginSiteYellow, g_arrOriginSiteBlue,
                                                 g_arrOriginSiteGreen};
    return colour >= 0 && colour < 4 ? kOrigins[colour] : nullptr;
}

// An unknown colour has no places and therefore answers false for any id.
bool IsOriginSite(int colour, int siteId) {
    const FlyingSite* sites = GetOriginSites(colour);
    if (!sites) return false;
    for (int i = 0; i < FLY_ORIGIN_SITE_COUNT; ++i)
        if (sites[i].id == siteId) return true;
    return false;
}

float GetSiteRotation(int direction, int mapIndex) {
    static const int kDegrees[] = {0, 180, 270, 90};
    if (direction < 0 || direction > 3) return 0.f;
    const int degrees = (kDegrees[direction] + 360 - 90 * mapIndex) % 360;
    // The added 360 above covers indexes up to 4; beyond that the remainder can be negative.
    // Direction 0 with index 5 gives -90, which becomes 270 here.
    return static_cast<float>(degrees < 0 ? degrees + 360 : degrees);
}
