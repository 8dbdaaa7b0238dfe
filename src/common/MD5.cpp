/*
 * Computes MD5 digests and an HMAC built on them, and writes both as hexadecimal text. The
 * one-shot functions run the same sequence as a streaming caller: MD5Init, MD5Update for each
 * piece of input, then MD5Final. MD5Update gathers bytes into 64-byte blocks and passes each full
 * one to MD5Transform, which folds it into the four state words. MD5Final pads through MD5Update
 * and then wipes the context, so a context needs MD5Init again before it is reused.
 */
#include "common/MD5.h"

#include <stdio.h>
#include <string.h>

namespace {

// Per-round shift amounts and the sine-derived constants of the algorithm.
const unsigned kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must stay within 1 to 31, because a shift by 32 bits is undefined; kShift holds 4 to 23.
uint32_t rotateLeft(uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

// Needs 33 bytes in out. The high half of a byte comes first, so 0xA7 becomes "a7", or "A7" with
// upper set.
void hexDigits(const unsigned char digest[16], char* out, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 0x0F];
    }
    out[32] = '\0';
}

// A length of 0 skips the loop, which leaves the digest of the empty message.
void digestOf(const unsigned char* data, size_t length, unsigned char digest[16])
{
    MD5_CTX ctx;
    MD5Init(&ctx);
    // MD5Update takes 32-bit lengths; feed longer inputs in pieces.
    while (length > 0) {
        unsigned int piece = length > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(length);
        MD5Update(&ctx, data, piece);
        data += piece;
        length -= piece;
    }
    MD5Final(digest, &ctx);
}

}  // namespace

// Changes the state only; the bit count and the buffer are MD5Update's business. The block may
// have any alignment, since it is read byte by byte.
void MD5Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Builds each word low byte first whatever the byte order of the machine: bytes 01 02 03
        // 04 give 0x04030201.
        m[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // From here on the words are read in a different order: i = 16 takes word 1 and i = 17
            // word 6. The factors 5, 3 and 7 are odd, so each round still uses all 16 words once.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Computed before the four variables move along, because it needs their old values. The
        // sums wrap at 32 bits, as the algorithm requires.
        uint32_t rotated = rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    memset(m, 0, sizeof m);
}

void MD5Init(MD5_CTX* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    memset(context->buffer, 0, sizeof context->buffer);
}

void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int inputLen)
{
    // The number of bytes already waiting in the buffer. After 70 bytes the count is 560 bits; 560
    // >> 3 is 70, and 70 & 0x3F leaves 6.
    unsigned int index = (context->count[0] >> 3) & 0x3F;
    uint32_t addedBits = static_cast<uint32_t>(inputLen) << 3;
    context->count[0] += addedBits;
    // A sum smaller than what was added means that the low word wrapped, so one is carried into
    // the high word.
    if (context->count[0] < addedBits) {
        ++context->count[1];
    }
    // Adds the three top bits that the shift by 3 pushed out: a length of 0x20000000 adds 0 to the
    // low word and 1 here.
    context->count[1] += static_cast<uint32_t>(inputLen) >> 29;

    unsigned int room = 64 - index;
    unsigned int i = 0;
    // With 60 bytes waiting and 70 arriving, room is 4: those complete the first block, the loop
    // takes bytes 4 to 67 directly from the input, and the last 2 go to the start of the buffer.
    if (inputLen >= room) {
        memcpy(&context->buffer[index], input, room);
        MD5Transform(context->state, context->buffer);
        for (i = room; i + 63 < inputLen; i += 64) {
            MD5Transform(context->state, &input[i]);
        }
        index = 0;
    }
    if (inputLen > i) {
        memcpy(&context->buffer[index], &input[i], inputLen - i);
    }
}

void MD5Final(unsigned char digest[16], MD5_CTX* context)
{
    unsigned char bits[8];
    // The bit count must be saved before the padding goes in, because MD5Update counts the padding
    // as well.
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<unsigned char>(context->count[0] >> (8 * i));
        bits[4 + i] = static_cast<unsigned char>(context->count[1] >> (8 * i));
    }
    // Pad to 56 bytes mod 64 with a one bit and zeros, then append the bit count.
    static const unsigned char padding[64] = {0x80};
    unsigned int index = (context->count[0] >> 3) & 0x3F;
    // Gives 1 to 64 bytes. With 3 bytes waiting it is 53, and 3 + 53 + 8 fills one block; with 56
    // waiting the count no longer fits, so 64 are added and the message ends one block later.
    unsigned int padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLen);
    // These 8 bytes complete the last block, so the state is final when the call returns.
    MD5Update(context, bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<unsigned char>(context->state[i] >> (8 * k));
        }
    }
    memset(context, 0, sizeof *context);
}

// Null is hashed as the empty text.
std::unique_ptr<char[]> MD5String(const char* text)
{
    std::unique_ptr<char[]> out(new char[48]());
    unsigned char digest[16];
    const char* input = text != nullptr ? text : "";
    digestOf(reinterpret_cast<const unsigned char*>(input), strlen(input), digest);
    hexDigits(digest, out.get(), false);
    return out;
}

// Reads in pieces of 1024 bytes, so memory use does not grow with the file. A failed open leaves
// the thread's earlier result in place.
const char* MDFile(const char* path)
{
    thread_local char hex[33];
    FILE* file = path != nullptr ? fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        printf("%s can't be openedn", path != nullptr ? path : "(null)");
        return nullptr;
    }
    MD5_CTX ctx;
    MD5Init(&ctx);
    unsigned char block[1024];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) {
        MD5Update(&ctx, block, static_cast<unsigned int>(n));
    }
    fclose(file);
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    hexDigits(digest, hex, false);
    return hex;
}

void MD5String2(char* out, const unsigned char* data, unsigned int length, bool upper)
{
    if (out == nullptr) {
        return;
    }
    unsigned char digest[16];
    static const unsigned char empty = 0;
    // Null data counts as zero bytes whatever length says; the static byte only supplies a valid
    // pointer.
    digestOf(data != nullptr ? data : &empty, data != nullptr ? length : 0, digest);
    hexDigits(digest, out, upper);
}

// Hashes the inner pad and the text, then the outer pad and that first digest. Null arguments
// count as empty, and both strings end at their first zero byte.
const char* hmac_md5(const char* text, const char* key)
{
    thread_local char hex[33];
    const char* message = text != nullptr ? text : "";
    const char* secret = key != nullptr ? key : "";

    // A key longer than the 64-byte block is replaced by its digest.
    unsigned char k[64] = {};
    size_t keyLen = strlen(secret);
    // A key of exactly 64 bytes is used as it is; one of 65 becomes 16 digest bytes followed by 48
    // zeros.
    if (keyLen > 64) {
        digestOf(reinterpret_cast<const unsigned char*>(secret), keyLen, k);
    } else {
        memcpy(k, secret, keyLen);
    }
    unsigned char ipad[64], opad[64];
    for (int i = 0; i < 64; ++i) {
        ipad[i] = static_cast<unsigned char>(k[i] ^ 0x36);
        opad[i] = static_cast<unsigned char>(k[i] ^ 0x5c);
    }

    unsigned char inner[16];
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, ipad, 64);
    size_t length = strlen(message);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(message);
    while (length > 0) {
        unsigned int piece = length > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(length);
        MD5Update(&ctx, p, piece);
        p += piece;
        length -= piece;
    }
    MD5Final(inner, &ctx);

    unsigned char digest[16];
    // MD5Final wiped the context, so the outer hash has to start afresh.
    MD5Init(&ctx);
    MD5Update(&ctx, opad, 64);
    MD5Update(&ctx, inner, 16);
    MD5Final(digest, &ctx);
    hexDigits(digest, hex, false);
    memset(k, 0, sizeof k);
    memset(ipad, 0, sizeof ipad);
    memset(opad, 0, sizeof opad);
    return hex;
}
