/*
 * Scrambles and unscrambles a buffer in place with two passes, a masked XOR and a bit inversion,
 * each of which undoes itself when run again.
 */
#include "netlib/SPEncrypt.h"

namespace {

void xorWords(char* data, int len, uint32_t mask)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(data);
    // Stops before a partial word: with len 10 the words start at 0 and 4, and bytes 8 and 9 get
    // the inversion alone.
    for (int i = 0; i + 4 <= len; i += 4) {
        // Building the word by shifts gives the same bytes on any processor and needs no alignment
        // of data.
        uint32_t word = static_cast<uint32_t>(p[i]) | static_cast<uint32_t>(p[i + 1]) << 8 |
                        static_cast<uint32_t>(p[i + 2]) << 16 | static_cast<uint32_t>(p[i + 3]) << 24;
        word ^= mask;
        p[i] = static_cast<unsigned char>(word);
        p[i + 1] = static_cast<unsigned char>(word >> 8);
        p[i + 2] = static_cast<unsigned char>(word >> 16);
        p[i + 3] = static_cast<unsigned char>(word >> 24);
    }
}

void invertBytes(char* data, int len)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(data);
    for (int i = 0; i < len; ++i)
        p[i] = static_cast<unsigned char>(~p[i]);
}

}  // namespace

void SPEncrypt2_0_Encrypt(char* data, int len, uint32_t mask)
{
    if (!data || len <= 0)
        return;
    xorWords(data, len, mask);
    invertBytes(data, len);
}

void SPEncrypt2_0_Decode(char* data, int len, uint32_t mask)
{
    if (!data || len <= 0)
        return;
    invertBytes(data, len);
    xorWords(data, len, mask);
}
