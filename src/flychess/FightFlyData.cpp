/*
 * Turns the fight record into a byte stream with a fixed byte order and back, and judges whether a
 * record describes a possible board. Both directions pass through an array of 122 words, so the
 * host's own byte order never reaches the stream. Decode accepts whatever it is given, so a check
 * has to follow it before the planes are used. IsValid and IsSound share one walk over the planes
 * and differ in whether the winning hit count is allowed.
 */
#include "flychess/FightFlyData.h"

#include <cstring>

namespace {

const int kWords = FIGHT_SAVE_BYTES / 4;

// Works on the unsigned value, so negative numbers keep their two's complement bits: -2 is written
// as FE FF FF FF.
void PutWord(unsigned char* out, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

// Each byte is widened to unsigned before its shift; a byte of 0x80 or more shifted by 24 as a
// signed int would not fit.
int32_t GetWord(const unsigned char* in) {
    const uint32_t u = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                       static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
    return static_cast<int32_t>(u);
}

}  // namespace

void FightFlyData::Encode(unsigned char* out) const {
    int32_t words[kWords];
    // A plain copy is enough because the packed record consists of 32-bit words with no padding
    // between them.
    memcpy(words, this, sizeof words);
    for (int i = 0; i < kWords; ++i) PutWord(out + 4 * i, words[i]);
}

void FightFlyData::Decode(const unsigned char* in, int length) {
    int32_t words[kWords] = {};
    // A negative length counts as 0 and a longer one is cut to the record size, so the copy stays
    // inside the buffer.
    const int n = length < 0 ? 0 : length > FIGHT_SAVE_BYTES ? FIGHT_SAVE_BYTES : length;
    unsigned char bytes[FIGHT_SAVE_BYTES] = {};
    if (in && n > 0) memcpy(bytes, in, static_cast<size_t>(n));
    for (int i = 0; i < kWords; ++i) words[i] = GetWord(bytes + 4 * i);
    memcpy(this, words, sizeof words);
}

bool FightFlyData::IsValid() const { return state == FIGHT_SAVE_PLAYING && PlanesSound(true); }

bool FightFlyData::IsSound() const {
    if (state == FIGHT_SAVE_PLAYING) return IsValid();
    // A finished game may hold a colour at the winning hit count.
    return state == FIGHT_SAVE_OVER && PlanesSound(false);
}

bool FightFlyData::PlanesSound(bool playing) const {
    if (curColour < 0 || curColour >= g_iZhanDouPlayerCount) return false;
    int perColour[4] = {};
    int hitsByColour[4] = {};
    for (const FightFlyPlane& p : planes) {
        if (p.used == 0) continue;
        if (p.used != 1) return false;
        if (p.colour < 0 || p.colour >= g_iZhanDouPlayerCount) return false;
        if (p.kind != 0 && p.kind != 1) return false;
        if (++perColour[p.colour] > g_iFeijiCount) return false;
        // The cell must equal its table row in every word but stop, which is checked on its own
        // because copies in a computed move may carry 1 there.
        const PathPoint* row = FindFightPoint(p.pos.id);
        if (!row || row->colour != p.pos.colour || row->kind != p.pos.kind || row->special != p.pos.special ||
            row->direction != p.pos.direction)
            return false;
        if (p.pos.stop != 0 && p.pos.stop != 1) return false;
        if (row->kind != FIGHT_CELL_RING && row->colour != p.colour) return false;
        if (p.hits < 0 || (playing && p.hits >= g_iHitMax)) return false;
        // Hits count per colour, not per plane: planes with 2 and 1 hits each pass the test above,
        // yet their total of 3 rejects a game in progress.
        hitsByColour[p.colour] += p.hits;
    }
    if (playing)
        for (int total : hitsByColour)
            if (total >= g_iHitMax) return false;
    return true;
}

void FightFlyData::RemoveColour(int colour) {
    int kept = 0;
    // Closing up in place works because kept never runs ahead of the record being read. Removing
    // colour 1 from colours 0, 1, 1, 2 leaves 0, 2 and clears records 2 to 11.
    for (const FightFlyPlane& plane : planes)
        if (plane.used != 0 && plane.colour != colour) planes[kept++] = plane;
    for (int i = kept; i < 12; ++i) planes[i] = FightFlyPlane{};
}
