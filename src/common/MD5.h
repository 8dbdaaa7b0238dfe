#pragma once
// MD5 message digest and HMAC-MD5.
#include <stdint.h>

#include <memory>

struct MD5_CTX {
    uint32_t state[4];   // A, B, C, D
    uint32_t count[2];   // bit count, low word first
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int inputLen);
// Writes the 16-byte digest and wipes the context.
void MD5Final(unsigned char digest[16], MD5_CTX* context);
void MD5Transform(uint32_t state[4], const unsigned char block[64]);

// The 32 lower-case hexadecimal digits of the text's digest, in a zero-filled 48-byte buffer.
std::unique_ptr<char[]> MD5String(const char* text);
// The hexadecimal digest of a file's content in a buffer of the calling thread, valid until its
// next call; null when the file cannot be opened.
const char* MDFile(const char* path);
// The 32 hexadecimal digits of the digest of length bytes into out (33 bytes, terminated).
void MD5String2(char* out, const unsigned char* data, unsigned int length, bool upper);
// HMAC-MD5 of text under key as 32 lower-case hexadecimal digits, in a buffer of the calling
// thread, valid until its next call.
const char* hmac_md5(const char* text, const char* key);
