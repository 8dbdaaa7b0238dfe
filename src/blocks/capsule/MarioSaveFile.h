#pragma once
// The capsule game in progress, kept as one 39,208-byte record ("MarioGameArch") in the record
// file "DrMario.data": every capsule piece with its cells, every virus, the stock and whether a
// game is in progress. All fields are 32-bit little-endian integers; no scramble.
#include <cstdint>
#include <memory>

class CFileRD;

constexpr int MARIO_SAVE_PIECES = 200;
constexpr int MARIO_SAVE_CELLS = 4;

#pragma pack(push, 1)
struct MarioCellRecord {
    int32_t matrixRow;
    int32_t matrixColumn;
    int32_t inUse;
    int32_t row;     // in the bottle
    int32_t column;
    int32_t colour;  // 0 red, 1 green, 2 blue
    int32_t kind;    // 1 capsule half
    int32_t part;    // 1 left end, 2 right end, 0 single
};
struct MarioCapsuleRecord {
    int32_t row;
    int32_t column;
    int32_t state;  // 0-3
    int32_t inUse;
    int32_t role;  // 1 falling, 2 next, 0 settled
    MarioCellRecord cells[MARIO_SAVE_CELLS];
};
struct MarioVirusRecord {
    int32_t row;
    int32_t column;
    int32_t state;
    int32_t inUse;
    int32_t zero[3];
    int32_t cellRow;
    int32_t cellColumn;
    int32_t colour;
    int32_t kind;  // 0 virus
    int32_t zero2;
};
struct MarioGameArch {
    int32_t state;  // 1 a game in progress, 0 none to continue
    int32_t stock;
    MarioCapsuleRecord capsules[MARIO_SAVE_PIECES];
    MarioVirusRecord viruses[MARIO_SAVE_PIECES];
};
#pragma pack(pop)
static_assert(sizeof(MarioCellRecord) == 32, "cell record is 32 bytes");
static_assert(sizeof(MarioCapsuleRecord) == 148, "capsule record is 148 bytes");
static_assert(sizeof(MarioVirusRecord) == 48, "virus record is 48 bytes");
static_assert(sizeof(MarioGameArch) == 39208, "capsule game record is 39,208 bytes");

constexpr int MARIO_SAVE_SIZE = 39208;

// Every field as a little-endian word, in record order.
void MarioSaveEncode(const MarioGameArch& record, uint8_t* out);
// False unless the payload is exactly MARIO_SAVE_SIZE bytes.
bool MarioSaveDecode(const uint8_t* data, int length, MarioGameArch* record);
// False for a record that must not be continued: state 0, a field out of range (rows, columns,
// colours, kinds, parts, states, roles, flags), cells that overlap, or no falling capsule.
bool MarioSaveIsPlayable(const MarioGameArch& record);

class MarioSaveFile {
public:
    explicit MarioSaveFile(const char* fileName = "DrMario.data");
    ~MarioSaveFile();
    MarioSaveFile(const MarioSaveFile&) = delete;
    MarioSaveFile& operator=(const MarioSaveFile&) = delete;

    // At once.
    bool WriteData(const MarioGameArch& record);
    // 0 with the record read, -1 when the read fails, the payload is not exactly 39,208 bytes,
    // or the state is neither 0 nor a playable game; the record is cleared then and a damaged
    // file set aside.
    int ReadData(MarioGameArch* record);

private:
    std::unique_ptr<CFileRD> m_file;
};
