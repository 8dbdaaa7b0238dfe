#pragma once
// The 4-byte head of the online-parameter and app-list services: reserved 0, version 1,
// a 16-bit little-endian kind. Requests are packed records of bytes; replies are read by
// offset.
#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
struct VykServiceHead {
    uint8_t reserved;
    uint8_t version;
    uint8_t kind[2];
};
#pragma pack(pop)
static_assert(sizeof(VykServiceHead) == 4, "service head is 4 bytes");

inline VykServiceHead MakeServiceHead(uint16_t kind)
{
    VykServiceHead head;
    head.reserved = 0;
    head.version = 1;
    head.kind[0] = static_cast<uint8_t>(kind & 0xFF);
    head.kind[1] = static_cast<uint8_t>(kind >> 8);
    return head;
}

// The kind of a reply; -1 when the reply is too short for a head.
inline int ServiceReplyKind(const char* reply, int length)
{
    if (!reply || length < static_cast<int>(sizeof(VykServiceHead)))
        return -1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(reply);
    return p[2] | p[3] << 8;
}

// Copies text into a field of size bytes, cut and always zero-terminated (the rest zero).
inline void PutServiceText(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text && size > 0)
        std::strncpy(field, text, size - 1);
}
