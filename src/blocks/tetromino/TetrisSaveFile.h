#pragma once
// The tetromino game in progress, kept as one 252-byte record in the record file
// "CTetrisGame.dat" (integers little-endian, no scramble). At game over the record is replaced by
// one byte, which no longer counts as a saved game.
#include <cstdint>
#include <memory>

class CFileRD;

#pragma pack(push, 1)
struct TetrisSaveRecord {
    int8_t grid[20][10];  // row 0 the bottom row; 0 empty, 1-5 a colour
    int32_t x;            // bottom-left corner of the current piece
    int32_t y;
    int8_t current[4][4];  // row 0 the piece's bottom row
    int8_t next[4][4];
    int32_t lines;
    int32_t score;
    int32_t level;
};
#pragma pack(pop)
static_assert(sizeof(TetrisSaveRecord) == 252, "tetromino save record is 252 bytes");

constexpr int TETRIS_SAVE_SIZE = 252;

// The payload bytes of a record, integers little-endian.
void TetrisSaveEncode(const TetrisSaveRecord& record, uint8_t out[TETRIS_SAVE_SIZE]);
// A payload read back; false unless it is exactly TETRIS_SAVE_SIZE bytes.
bool TetrisSaveDecode(const uint8_t* data, int length, TetrisSaveRecord* record);
// The width and height a piece matrix spans (1 by 1 for an empty one).
void TetrisSavePieceSize(const int8_t piece[4][4], int* width, int* height);
// A cell value as a resumed game shows it: 6 and more fold onto the colours 1-5.
int TetrisSaveCellColor(int saved);
// False for a record that must not be resumed: a cell that is neither empty nor a colour
// (negative bytes), or a current piece whose place lies outside the well.
bool TetrisSaveIsPlayable(const TetrisSaveRecord& record);

class TetrisSaveFile {
public:
    explicit TetrisSaveFile(const char* fileName = "CTetrisGame.dat");
    // Completes a deferred write still waiting.
    ~TetrisSaveFile();
    TetrisSaveFile(const TetrisSaveFile&) = delete;
    TetrisSaveFile& operator=(const TetrisSaveFile&) = delete;

    // Through the deferred writer.
    void save(const TetrisSaveRecord& record);
    // The one-byte record of a finished game: the low byte of the best score.
    void invalidate(int best);
    // True when the record is a whole playable game.
    bool HasSaveGame();
    // The record; false (record untouched) when there is no playable one. A damaged file (not
    // whole, neither a game nor a finished game's byte, or no playable game) is set aside.
    bool load(TetrisSaveRecord* record);

private:
    std::unique_ptr<CFileRD> m_file;
};
