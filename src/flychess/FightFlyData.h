#pragma once
// The fight variant's save record, "zhandoufly.data": 488 bytes of little-endian signed 32-bit
// words. A state word (0 game in progress, 1 game over), the colour to play, then twelve plane
// records of 40 bytes: used, colour, seat kind, the six words of the plane's cell, hits. Planes
// are written in board order; the records after the last plane are all zero.
#include <cstdint>

#include "flychess/FightSite.h"

#pragma pack(push, 1)
struct FightFlyPlane {
    int32_t used;
    int32_t colour;
    int32_t kind;
    PathPoint pos;
    int32_t hits;
};

struct FightFlyData {
    int32_t state;
    int32_t curColour;
    FightFlyPlane planes[12];

    // The record's bytes (always little-endian) and back; Decode reads at most 488 bytes and a
    // shorter record leaves the rest zero.
    void Encode(unsigned char* out) const;
    void Decode(const unsigned char* in, int length);
    // A game in progress that can be continued: the colour to play, every written plane's colour, seat
    // kind and cell (a cell of the table as the table has it, a start point or hangar slot of the
    // plane's own colour), at most three planes a colour and no colour at the winning hit count.
    bool IsValid() const;
    // The colour's plane records leave; the later ones close up, as if it had never played.
    void RemoveColour(int colour);
    // A record the game writes: a valid game in progress, or a finished game whose planes are
    // sound in the same way (its hit counts may have reached the winning count).
    bool IsSound() const;

private:
    bool PlanesSound(bool playing) const;
};
#pragma pack(pop)
static_assert(sizeof(FightFlyPlane) == 40, "a plane record is 40 bytes");
static_assert(sizeof(FightFlyData) == 488, "the fight save is 488 bytes");

enum {
    FIGHT_SAVE_PLAYING = 0,
    FIGHT_SAVE_OVER = 1,
    FIGHT_SAVE_BYTES = 488,
};
