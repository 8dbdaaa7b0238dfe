/*
 * Checks the MD5 functions against published digests and against each other. Once the suite has
 * confirmed the one-call form, md5Hex serves as the reference for feeding in pieces and for
 * hashing a file. The piecewise path is MD5Init, then MD5Update for each piece in order, then
 * MD5Final, which also clears the context. The keyed digest is tested separately with its own
 * vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "common/MD5.h"
#include "support/TempDir.h"

namespace {

std::string md5Hex(const std::string& data)
{
    // A digest is 16 bytes, so 32 hex digits and the terminator. The length is passed along, so
    // zero bytes in the data are hashed like others.
    char out[33];
    MD5String2(out, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned int>(data.size()), false);
    return out;
}

// The test suite of RFC 1321.
const struct {
    const char* text;
    const char* digest;
} kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, DigestsMatchTheReferenceSuite)
{
    for (const auto& c : kRfc1321) {
        EXPECT_STREQ(MD5String(c.text).get(), c.digest) << '"' << c.text << '"';
        EXPECT_EQ(md5Hex(c.text), c.digest) << '"' << c.text << '"';
    }
}

TEST(Md5, UpperCaseDigitsOnRequest)
{
    char out[33];
    // The length 3 leaves the terminator out of the digest.
    MD5String2(out, reinterpret_cast<const unsigned char*>("abc"), 3, true);
    EXPECT_STREQ(out, "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Md5, FeedingInPiecesOfAnySizeGivesTheSameDigest)
{
    std::string data;
    for (int i = 0; i < 1000; ++i) {
        // 31 is odd, so i * 31 goes through all 256 byte values, zero included, before it repeats.
        data += static_cast<char>(i * 31);
    }
    const std::string whole = md5Hex(data);
    // MD5 works on blocks of 64 bytes. 63, 64 and 65 lie around that size, 1 and 3 fill a block
    // slowly, 128 brings two blocks at once, and 999 leaves a last piece of one byte.
    const unsigned int pieces[] = {1, 3, 55, 56, 63, 64, 65, 128, 999};
    for (unsigned int piece : pieces) {
        MD5_CTX ctx;
        MD5Init(&ctx);
        for (size_t at = 0; at < data.size(); at += piece) {
            // The last piece may be shorter: with pieces of 128, seven make 896 and the eighth has
            // 104 bytes.
            unsigned int n = static_cast<unsigned int>(std::min<size_t>(piece, data.size() - at));
            MD5Update(&ctx, reinterpret_cast<const unsigned char*>(data.data()) + at, n);
        }
        unsigned char digest[16];
        MD5Final(digest, &ctx);
        char hex[33];
        for (int i = 0; i < 16; ++i) {
            // Size 3 is two digits and a terminator, which the next pair overwrites; the last one
            // ends the string at hex[32].
            snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        }
        EXPECT_EQ(std::string(hex), whole) << "pieces of " << piece;
        const MD5_CTX zero = {};
        EXPECT_EQ(std::memcmp(&ctx, &zero, sizeof ctx), 0) << "the context is wiped";
    }
}

TEST(Md5, FileDigestIsTheDigestOfItsContent)
{
    support::WritableTempDir dir;
    std::string content(5000, '\0');
    for (size_t i = 0; i < content.size(); ++i) {
        // The pattern repeats every 251 bytes, which does not line up with power-of-two read
        // sizes, so a chunk read twice or left out would change the digest.
        content[i] = static_cast<char>(i % 251);
    }
    dir.writeRaw("blob.bin", content);
    const char* digest = MDFile((dir.path() + "blob.bin").c_str());
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(std::string(digest), md5Hex(content));
    // A file that cannot be opened gives null rather than the digest of empty input.
    EXPECT_EQ(MDFile((dir.path() + "missing.bin").c_str()), nullptr);
}

TEST(HmacMd5, MatchesTheReferenceVectors)
{
    const std::string key16x0b(16, '\x0b');
    const std::string key16xaa(16, '\xaa');
    const std::string key80xaa(80, '\xaa');
    const std::string data50xdd(50, '\xdd');
    const struct {
        std::string text, key;
        const char* digest;
    } cases[] = {
        // RFC 2104
        {"Hi There", key16x0b, "9294727a3638bb1c13f48ef8158bfc9d"},
        {"what do ya want for nothing?", "Jefe", "750c783e6ab0b503eaa86e310a5db738"},
        {data50xdd, key16xaa, "56be34521d144c88dbb8c733f0e8b3f6"},
        // keys longer than a block (RFC 2202)
        {"Test Using Larger Than Block-Size Key - Hash Key First", key80xaa, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {"Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data", key80xaa,
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const auto& c : cases) {
        // hmac_md5 takes plain C strings without lengths, so neither text nor key may contain a
        // zero byte; these vectors have none.
        EXPECT_STREQ(hmac_md5(c.text.c_str(), c.key.c_str()), c.digest) << c.text;
    }
}

}  // namespace
