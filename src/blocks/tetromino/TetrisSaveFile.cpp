/*
 * Converts a game in progress to and from its fixed byte layout and keeps it in a record file.
 * Saving encodes and hands the bytes to the file's writer; loading goes through three gates, a
 * whole read, the exact length and then the playability check, before the caller's record is
 * touched. A finished game is marked by a payload too short to decode.
 */
#include "blocks/tetromino/TetrisSaveFile.h"

#include <cstring>

#include "common/CFileRD.h"

namespace {

// Shifting an unsigned copy gives the same bytes on any machine, negative values included: 258
// becomes 2, 1, 0, 0.
void putWord(uint8_t* at, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t getWord(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// Byte offsets of the fields: the grid takes 20 * 10 = 200, each integer 4 and each piece 16, so
// the level at 248 ends at 252, the record size.
constexpr int kGrid = 0;
constexpr int kX = 200;
constexpr int kY = 204;
constexpr int kCurrent = 208;
constexpr int kNext = 224;
constexpr int kLines = 240;
constexpr int kScore = 244;
constexpr int kLevel = 248;

bool cellsPlayable(const int8_t* cells, int n) {
    for (int i = 0; i < n; ++i)
        if (cells[i] < 0) return false;
    return true;
}

}  // namespace

void TetrisSaveEncode(const TetrisSaveRecord& r, uint8_t out[TETRIS_SAVE_SIZE]) {
    std::memcpy(out + kGrid, r.grid, sizeof(r.grid));
    putWord(out + kX, r.x);
    putWord(out + kY, r.y);
    std::memcpy(out + kCurrent, r.current, sizeof(r.current));
    std::memcpy(out + kNext, r.next, sizeof(r.next));
    putWord(out + kLines, r.lines);
    putWord(out + kScore, r.score);
    putWord(out + kLevel, r.level);
}

// Checks the length only; cell values and position are left to TetrisSaveIsPlayable.
bool TetrisSaveDecode(const uint8_t* data, int length, TetrisSaveRecord* r) {
    if (!data || length != TETRIS_SAVE_SIZE) return false;
    std::memcpy(r->grid, data + kGrid, sizeof(r->grid));
    r->x = getWord(data + kX);
    r->y = getWord(data + kY);
    std::memcpy(r->current, data + kCurrent, sizeof(r->current));
    std::memcpy(r->next, data + kNext, sizeof(r->next));
    r->lines = getWord(data + kLines);
    r->score = getWord(data + kScore);
    r->level = getWord(data + kLevel);
    return true;
}

// Measures from row 0 and column 0, not from the first filled cell, so an empty column on the left
// counts as width.
void TetrisSavePieceSize(const int8_t piece[4][4], int* width, int* height) {
    int maxRow = 0;
    int maxColumn = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (piece[r][c] >= 1) {
                if (r > maxRow) maxRow = r;
                if (c > maxColumn) maxColumn = c;
            }
    *width = maxColumn + 1;
    *height = maxRow + 1;
}

// For example 6 gives 2, 9 gives 5 and 10 gives 1; values below 6 come back unchanged.
int TetrisSaveCellColor(int saved) { return saved >= 6 ? saved % 5 + 1 : saved; }

// The cells are checked first, then the place: a piece 2 wide may stand at x 8 (8 + 2 = 10) but
// not at 9. Row 19, where new pieces start, is the highest y accepted.
bool TetrisSaveIsPlayable(const TetrisSaveRecord& r) {
    if (!cellsPlayable(&r.grid[0][0], 200) || !cellsPlayable(&r.current[0][0], 16) ||
        !cellsPlayable(&r.next[0][0], 16))
        return false;
    int width = 0;
    int height = 0;
    TetrisSavePieceSize(r.current, &width, &height);
    // The piece may stand above the well, never beside it or below it.
    return r.x >= 0 && r.x + width <= 10 && r.y >= 0 && r.y < 20;
}

TetrisSaveFile::TetrisSaveFile(const char* fileName) : m_file(new CFileRD(fileName)) {}

TetrisSaveFile::~TetrisSaveFile() = default;

void TetrisSaveFile::save(const TetrisSaveRecord& record) {
    uint8_t bytes[TETRIS_SAVE_SIZE];
    TetrisSaveEncode(record, bytes);
    m_file->Write_v2(bytes, TETRIS_SAVE_SIZE, false);
}

// For a best of 300 the byte is 44. What matters to load is the length of one, which
// TetrisSaveDecode refuses.
void TetrisSaveFile::invalidate(int best) {
    const uint8_t low = static_cast<uint8_t>(best & 0xff);
    m_file->Write_v2(&low, 1, false);
}

// Runs a full load and drops the result, so asking can also set a damaged file aside.
bool TetrisSaveFile::HasSaveGame() {
    TetrisSaveRecord record;
    return load(&record);
}

bool TetrisSaveFile::load(TetrisSaveRecord* record) {
    char* buffer = nullptr;
    int read = 0;
    const bool whole = m_file->Read(buffer, read);
    // Decoding into a local leaves the caller's record as it was when a later check fails.
    TetrisSaveRecord decoded;
    const bool ok = whole && TetrisSaveDecode(reinterpret_cast<const uint8_t*>(buffer), read, &decoded) &&
                    TetrisSaveIsPlayable(decoded);
    // Released on success and failure alike; decoding has copied the bytes out by now.
    CFileRD::ReleaseBuff(buffer);
    if (ok) {
        *record = decoded;
        return true;
    }
    // A finished game leaves one byte; anything else that is no playable game is damaged, and
    // goes aside before a new game's save can replace it.
    if (!(whole && read <= 1)) m_file->SetAside();
    return false;
}
