/*
 * Holds the shared set-up records and the take-off rule test.
 */
#include "flychess/FlyChessSetting.h"

Fly_Chess_Setting_S g_stSetting;
Fly_Chess_Setting_S g_stArrSetting[FLY_GAME_COUNT];

// Assigning a fresh record reapplies the header's member defaults, so they are written in one
// place.
void Fly_Chess_Setting_S::Reset() { *this = Fly_Chess_Setting_S(); }

bool CheckFly(int value, int rule) {
    switch (rule) {
    case FLY_TAKEOFF_6:
        return value == 6;
    case FLY_TAKEOFF_56:
        return value == 5 || value == 6;
    default:
        return value == 2 || value == 4 || value == 6;
    }
}
