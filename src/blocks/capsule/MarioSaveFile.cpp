/*
 * Turns the capsule game's record into little-endian bytes and back, and vets a loaded game before
 * play resumes. Writing encodes the record and hands the bytes to the record file. Reading decodes
 * them, and a record whose state is not 0 must then pass the playability check. Decoding itself
 * tests only the length, so its fields can hold any value until that check has run.
 */
#include "blocks/capsule/MarioSaveFile.h"

#include <cstring>
#include <vector>

#include "common/CFileRD.h"

namespace {

constexpr int kWords = MARIO_SAVE_SIZE / 4;

bool in(int32_t v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// Shifting an unsigned copy of each word fixes the byte order whatever the machine uses: 300
// becomes 2C 01 00 00 and -1 becomes FF FF FF FF.
void MarioSaveEncode(const MarioGameArch& record, uint8_t* out) {
    int32_t words[kWords];
    std::memcpy(words, &record, sizeof(words));
    for (int i = 0; i < kWords; ++i) {
        const uint32_t u = static_cast<uint32_t>(words[i]);
        for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(u >> (8 * b));
    }
}

bool MarioSaveDecode(const uint8_t* data, int length, MarioGameArch* record) {
    if (!data || length != MARIO_SAVE_SIZE) return false;
    std::vector<int32_t> words(kWords);
    for (int i = 0; i < kWords; ++i) {
        uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(data[4 * i + b]) << (8 * b);
        words[i] = static_cast<int32_t>(u);
    }
    std::memcpy(record, words.data(), sizeof(*record));
    return true;
}

bool MarioSaveIsPlayable(const MarioGameArch& r) {
    if (r.state != 1) return false;
    // Settled halves and viruses share this map, so two of them on one place fail the record. take
    // does no range check, so row and column must be tested before it is called.
    bool taken[20][10] = {};
    auto take = [&](int row, int column) {
        if (taken[row][column]) return false;
        taken[row][column] = true;
        return true;
    };
    int falling = 0;
    int next = 0;
    for (const MarioCapsuleRecord& p : r.capsules) {
        if (p.inUse == 0) continue;
        // A capsule stands at most one row above the bottle (where it enters).
        if (p.inUse != 1 || !in(p.row, 0, 20) || !in(p.column, 0, 9) || !in(p.state, 0, 3) || !in(p.role, 0, 2))
            return false;
        if (p.role == 1) ++falling;
        if (p.role == 2) ++next;
        int cells = 0;
        bool place[2][2] = {};
        for (const MarioCellRecord& c : p.cells) {
            if (c.inUse == 0) continue;
            if (c.inUse != 1 || !in(c.matrixRow, 0, 1) || !in(c.matrixColumn, 0, 1) || !in(c.colour, 0, 2) ||
                !in(c.kind, 1, 2) || !in(c.part, 0, 2))
                return false;
            if (place[c.matrixRow][c.matrixColumn]) return false;
            place[c.matrixRow][c.matrixColumn] = true;
            // The column needs its own test: a capsule at column 9 with a cell offset of 1 agrees
            // with its sum, 10, yet lies outside the bottle.
            if (c.row != p.row + c.matrixRow || c.column != p.column + c.matrixColumn || !in(c.column, 0, 9))
                return false;
            ++cells;
            if (p.role == 0) {
                if (!in(c.row, 0, 20)) return false;
                // A settled half may stand at row 20, as when a capsule at row 19 has a cell at
                // offset 1. The map ends at row 19, so that half skips the overlap test.
                if (c.row < 20 && !take(c.row, c.column)) return false;
            }
        }
        // A settled capsule may be down to one half, but a falling or next one needs both.
        if (cells == 0 || cells > 2 || (p.role != 0 && cells != 2)) return false;
    }
    for (const MarioVirusRecord& v : r.viruses) {
        if (v.inUse == 0) continue;
        if (v.inUse != 1 || !in(v.row, 0, 19) || !in(v.column, 0, 9) || v.cellRow != v.row || v.cellColumn != v.column ||
            !in(v.colour, 0, 2) || v.kind != 0)
            return false;
        if (!take(v.row, v.column)) return false;
    }
    return falling == 1 && next <= 1;
}

MarioSaveFile::MarioSaveFile(const char* fileName) : m_file(new CFileRD(fileName)) {}

MarioSaveFile::~MarioSaveFile() = default;

bool MarioSaveFile::WriteData(const MarioGameArch& record) {
    std::vector<uint8_t> bytes(MARIO_SAVE_SIZE);
    MarioSaveEncode(record, bytes.data());
    return m_file->WriteSoon(bytes.data(), MARIO_SAVE_SIZE, false);
}

int MarioSaveFile::ReadData(MarioGameArch* record) {
    std::memset(record, 0, sizeof(*record));
    char* buffer = nullptr;
    int length = 0;
    const bool whole = m_file->Read(buffer, length);
    const bool decoded = whole && MarioSaveDecode(reinterpret_cast<const uint8_t*>(buffer), length, record);
    // The buffer is released only after decoding has copied the words out of it.
    CFileRD::ReleaseBuff(buffer);
    const bool ok = decoded && (record->state == 0 || MarioSaveIsPlayable(*record));
    if (ok) return 0;
    // Decoding may have filled the record before the check refused it, so it is cleared again.
    std::memset(record, 0, sizeof(*record));
    // Set aside before a new game's save can replace it; an empty file is no damage.
    if (!(whole && length == 0)) m_file->SetAside();
    return -1;
}
