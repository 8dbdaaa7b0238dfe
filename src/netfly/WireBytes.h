#pragma once
// Little-endian fields of the game server's records, read and written at their offsets.
// Texts are fixed-size fields holding a zero-terminated text; one that fills its field is cut
// to the field size less one byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wire {

inline int32_t getI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline int64_t getI64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

inline uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline void putI32(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void putI64(uint8_t* p, int64_t value) {
    const uint64_t v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void putU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A received text field: its bytes, with the last one forced to 0 so that it always ends.
template <size_t N>
void getText(char (&field)[N], const uint8_t* p) {
    std::memcpy(field, p, N);
    field[N - 1] = '\0';
}

// A text written into a zero-filled field of size bytes, cut to size - 1.
inline void putText(uint8_t* p, size_t size, const char* text) {
    std::memset(p, 0, size);
    if (!text || size == 0) return;
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(p, text, n);
}

template <size_t N>
void putText(uint8_t* p, const char (&field)[N]) {
    putText(p, N, field);
}

// A text copied into a field of the caller's, cut and terminated.
template <size_t N>
void setText(char (&field)[N], const char* text) {
    putText(reinterpret_cast<uint8_t*>(field), N, text);
}

}  // namespace wire
