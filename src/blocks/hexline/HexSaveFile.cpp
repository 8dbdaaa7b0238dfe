#include "blocks/hexline/HexSaveFile.h"

#include <cstring>

#include "common/CFileRD.h"

namespace {

constexpr int kWords = static_cast<int>(HEX_DATA_SIZE / 4);

void putWord(unsigned char* out, int word, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b) out[4 * word + b] = static_cast<unsigned char>(u >> (8 * b));
}

int32_t getWord(const unsigned char* in, int word) {
    uint32_t value = 0;
    for (int b = 0; b < 4; ++b) value |= static_cast<uint32_t>(in[4 * word + b]) << (8 * b);
    return static_cast<int32_t>(value);
}

// The record's words in file order; every field is a 32-bit word, so the record is its words.
template <typename Record, typename Fn>
void eachWord(Record& r, Fn fn) {
    int k = 0;
    fn(k++, r.flag);
    fn(k++, r.score);
    for (auto& p : r.pieces) {
        fn(k++, p.id);
        fn(k++, p.slot);
    }
    for (auto& c : r.cells) {
        fn(k++, c.row);
        fn(k++, c.column);
        fn(k++, c.colour);
    }
}

}  // namespace

void EncodeHexData(const HexData& record, unsigned char out[HEX_DATA_SIZE]) {
    eachWord(record, [out](int k, const int32_t& v) { putWord(out, k, v); });
}

void DecodeHexData(const unsigned char in[HEX_DATA_SIZE], HexData* record) {
    eachWord(*record, [in](int k, int32_t& v) { v = getWord(in, k); });
    static_assert(kWords == 2 + 3 * 2 + hexline::BOARD_CELLS * 3, "every word is a field");
}

HexSaveFile::HexSaveFile(const char* fileName) : m_file(new CFileRD(fileName)) { std::memset(&m_last, 0, sizeof m_last); }

HexSaveFile::~HexSaveFile() = default;

void HexSaveFile::WriteData(const HexData& record) {
    unsigned char bytes[HEX_DATA_SIZE];
    EncodeHexData(record, bytes);
    m_file->Write_v2(bytes, static_cast<int>(HEX_DATA_SIZE), false);
    m_last = record;
    m_hasLast = true;
}

int HexSaveFile::ReadData(HexData* out) {
    std::memset(out, 0, sizeof *out);
    if (m_hasLast) {
        *out = m_last;
        return 0;
    }
    char* buffer = nullptr;
    int length = 0;
    const bool whole = m_file->Read(buffer, length);
    const bool fits = whole && buffer && length == static_cast<int>(HEX_DATA_SIZE);
    if (fits) DecodeHexData(reinterpret_cast<const unsigned char*>(buffer), out);
    if (buffer) CFileRD::ReleaseBuff(buffer);
    // Entries out of range are left out when the game continues; a flag no writer sets means the
    // record is not one of ours.
    if (fits && (out->flag == 0 || out->flag == 1)) return 0;
    std::memset(out, 0, sizeof *out);
    // Set aside before a new game's save can replace it; an empty file is no damage.
    if (!(whole && length == 0)) m_file->SetAside();
    return -1;
}
