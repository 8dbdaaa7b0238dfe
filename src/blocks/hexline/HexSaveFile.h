#pragma once
// The hexagon line-clear game's save "hex.data": one 764-byte record of little-endian 32-bit words.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "blocks/hexline/HexShapes.h"

class CFileRD;

#pragma pack(push, 1)
struct HexPieceRecord {
    int32_t id;    // 0 to 24, -1 for an empty entry
    int32_t slot;  // 0 to 2, -1 for an empty entry
};
struct HexCellRecord {
    int32_t row;
    int32_t column;
    int32_t colour;  // 1 to 7; 0 after the last occupied cell
};
struct HexData {
    int32_t flag;  // 1: a game to continue
    int32_t score;
    HexPieceRecord pieces[3];
    HexCellRecord cells[hexline::BOARD_CELLS];
};
#pragma pack(pop)
static_assert(sizeof(HexPieceRecord) == 8, "a piece entry is 8 bytes");
static_assert(sizeof(HexCellRecord) == 12, "a cell entry is 12 bytes");
static_assert(sizeof(HexData) == 764, "the hexagon save is 764 bytes");

constexpr size_t HEX_DATA_SIZE = sizeof(HexData);

void EncodeHexData(const HexData& record, unsigned char out[HEX_DATA_SIZE]);
void DecodeHexData(const unsigned char in[HEX_DATA_SIZE], HexData* record);


class HexSaveFile {
public:
    explicit HexSaveFile(const char* fileName = "hex.data");
    // Finishes a deferred write still waiting.
    ~HexSaveFile();
    HexSaveFile(const HexSaveFile&) = delete;
    HexSaveFile& operator=(const HexSaveFile&) = delete;

    // Through the deferred writer.
    void WriteData(const HexData& record);
    // 0 with the record; -1 (record zeroed) for a missing or unreadable file, a payload of any
    // other length or a flag other than 0 and 1, the last three set aside.
    int ReadData(HexData* out);

private:
    std::unique_ptr<CFileRD> m_file;
    // What was last handed to the writer, so a read right after a write sees it.
    bool m_hasLast = false;
    HexData m_last;
};
