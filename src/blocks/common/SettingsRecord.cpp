/*
 * Reads a settings file as one payload of known size, and converts its 32-bit words from and to
 * bytes whose order does not depend on the machine.
 */
#include "blocks/common/SettingsRecord.h"

#include <cstring>

#include "common/CFileRD.h"

namespace blocks {

std::vector<unsigned char> readFixedRecord(CFileRD& file, int size) {
    int length = 0;
    file.getConfigLength(length);
    if (length != size) return {};
    char* buffer = nullptr;
    int got = 0;
    const bool whole = file.Read(buffer, got);
    std::vector<unsigned char> payload;
    // Without its end mark the record may be half-written or foreign: keep the defaults.
    if (whole && buffer && got == size) payload.assign(buffer, buffer + size);
    // The payload is a copy, so the buffer goes back whether or not the bytes were accepted.
    CFileRD::ReleaseBuff(buffer);
    return payload;
}

// The caller must pass a payload of at least 4 * index + 4 bytes. The bit pattern is copied as it
// is, so the bytes FE FF FF FF give -2.
int32_t getWordLE(const std::vector<unsigned char>& payload, int index) {
    const size_t at = static_cast<size_t>(index) * 4;
    const uint32_t v = static_cast<uint32_t>(payload[at]) | static_cast<uint32_t>(payload[at + 1]) << 8 |
                       static_cast<uint32_t>(payload[at + 2]) << 16 |
                       static_cast<uint32_t>(payload[at + 3]) << 24;
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

void putWordLE(std::vector<unsigned char>& payload, int index, int32_t value) {
    uint32_t v;
    std::memcpy(&v, &value, sizeof v);
    const size_t at = static_cast<size_t>(index) * 4;
    for (int i = 0; i < 4; ++i) payload[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace blocks
