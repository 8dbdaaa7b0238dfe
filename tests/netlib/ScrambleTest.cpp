// The frame scramble: whole words XORed with the mask, every byte inverted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "netlib/SPEncrypt.h"

TEST(Scramble, SixBytesXorTheFirstWordAndInvertAllSix)
{
    // Four different mask bytes make a wrong byte order visible: in memory the lowest byte, 01,
    // has to meet the first data byte.
    const uint32_t mask = 0x04030201u;
    unsigned char data[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    SPEncrypt2_0_Encrypt(reinterpret_cast<char*>(data), 6, mask);
    // The first byte becomes 0x10 ^ 0x01 = 0x11, inverted 0xEE. The last two bytes form no whole
    // word, so they are inverted without the mask: 0x50 becomes 0xAF.
    const unsigned char expected[6] = {
        static_cast<unsigned char>(~(0x10 ^ 0x01)), static_cast<unsigned char>(~(0x20 ^ 0x02)),
        static_cast<unsigned char>(~(0x30 ^ 0x03)), static_cast<unsigned char>(~(0x40 ^ 0x04)),
        static_cast<unsigned char>(~0x50),          static_cast<unsigned char>(~0x60)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(data[i], expected[i]) << i;
    SPEncrypt2_0_Decode(reinterpret_cast<char*>(data), 6, mask);
    const unsigned char plain[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(data[i], plain[i]) << i;
}

TEST(Scramble, DecodeRestoresEveryTailLength)
{
    // Lengths 0 to 9 cover zero, one and two whole words, with each possible tail of 0 to 3 bytes
    // at least twice.
    for (int n = 0; n <= 9; ++n) {
        SCOPED_TRACE(n);
        std::vector<char> plain(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            plain[static_cast<size_t>(i)] = static_cast<char>(i * 37 + 11);
        std::vector<char> data = plain;
        SPEncrypt2_0_Encrypt(data.data(), n, 0xDEADBEEFu);
        // An empty buffer has nothing to change, so the two vectors would compare equal there.
        if (n > 0) {
            EXPECT_NE(data, plain);
        }
        SPEncrypt2_0_Decode(data.data(), n, 0xDEADBEEFu);
        EXPECT_EQ(data, plain);
    }
}
