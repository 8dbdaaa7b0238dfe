#pragma once
// Ids shared by every aeroplane-chess screen and the set-up record they start a game from.
// The ids stay plain ints everywhere; the names below only spell them out.
#include <cstdint>

enum {
    FLY_GAME_CLASSIC = 0,
    FLY_GAME_FIGHT = 1,
    FLY_GAME_LUDO = 2,
    FLY_GAME_COUNT = 3,
};

enum {
    FLY_COLOR_RED = 0,
    FLY_COLOR_YELLOW = 1,
    FLY_COLOR_BLUE = 2,
    FLY_COLOR_GREEN = 3,
    FLY_COLOR_COUNT = 4,
};

enum {
    FLY_SEAT_HUMAN = 0,
    FLY_SEAT_COMPUTER = 1,
    FLY_SEAT_EMPTY = 2,
};

enum {
    FLY_LEVEL_EASY = 0,
    FLY_LEVEL_NORMAL = 1,
    FLY_LEVEL_HARD = 2,
};

// Take-off rules: which die values bring a plane out of its hangar.
enum {
    FLY_TAKEOFF_246 = 0,
    FLY_TAKEOFF_56 = 1,
    FLY_TAKEOFF_6 = 2,
};

// The set-up record: eight 32-bit words in this order.
struct Fly_Chess_Setting_S {
    int32_t word0 = 0;  // marker; the classic layer sets its copy to 1 when continuing a save
    int32_t gameId = FLY_GAME_CLASSIC;
    int32_t flyerType[FLY_COLOR_COUNT] = {FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER,
                                          FLY_SEAT_COMPUTER};
    int32_t level = FLY_LEVEL_NORMAL;
    int32_t flyMode = FLY_TAKEOFF_56;

    // Red human, the other three computers, normal level, a 5 or 6 takes off.
    void Reset();
};
static_assert(sizeof(Fly_Chess_Setting_S) == 32, "eight 32-bit words");

// The record the set-up screen edits.
extern Fly_Chess_Setting_S g_stSetting;
// One record per variant, indexed by game id; a game layer reads only its own.
extern Fly_Chess_Setting_S g_stArrSetting[FLY_GAME_COUNT];

// Whether a die value takes a plane off under the rule; an unknown rule acts as rule 0.
bool CheckFly(int value, int rule);
