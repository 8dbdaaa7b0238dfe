/*
 * Encodes and decodes text byte by byte, so a multi-byte character simply becomes several %
 * groups. The public functions only measure their input and hand it to encodeBytes or decodeBytes,
 * which share keptAsIs as the test for plain characters. Null input leaves an encoding's output
 * alone but empties a decoding's.
 */
#include "common/UrlCodec.h"

#include <string.h>

namespace {

bool keptAsIs(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

void encodeBytes(const char* in, size_t n, std::string& out)
{
    for (size_t i = 0; i < n; ++i) {
        // Without the unsigned cast a byte such as 0xE4 could be negative; here it splits into 14
        // and 4 and becomes %E4.
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += static_cast<char>(toHex(c >> 4));
            out += static_cast<char>(toHex(c & 0x0F));
        }
    }
}

void decodeBytes(const char* in, size_t n, std::string& out)
{
    // The output is emptied before the input is read, so the input must not lie in the same
    // string.
    out.clear();
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '%') {
            if (i + 2 < n) {  // a '%' without its two digits is dropped
                unsigned char hi = fromHex(static_cast<unsigned char>(in[i + 1]));
                unsigned char lo = fromHex(static_cast<unsigned char>(in[i + 2]));
                out += static_cast<char>(static_cast<unsigned char>(hi * 16 + lo));
                // Together with the loop's own ++i this passes the whole group: %E4 gives 14 * 16
                // + 4 = 228.
                i += 2;
            }
        } else if (c == '+') {
            out += ' ';
        } else if (keptAsIs(c)) {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

unsigned char toHex(unsigned char x)
{
    x &= 0x0F;
    return static_cast<unsigned char>(x > 9 ? x - 10 + 'A' : x + '0');
}

unsigned char fromHex(unsigned char x)
{
    if (x >= '0' && x <= '9') {
        return static_cast<unsigned char>(x - '0');
    }
    if (x >= 'a' && x <= 'z') {
        return static_cast<unsigned char>(x - 'a' + 10);
    }
    if (x >= 'A' && x <= 'Z') {
        return static_cast<unsigned char>(x - 'A' + 10);
    }
    return 0;
}

void encodeUrl(const std::string& in, std::string& out)
{
    encodeBytes(in.data(), in.size(), out);
}

void encodeUrl(const char* in, std::string& out)
{
    if (in != nullptr) {
        encodeBytes(in, strlen(in), out);
    }
}

void decodeUrl(const std::string& in, std::string& out)
{
    decodeBytes(in.data(), in.size(), out);
}

void decodeUrl(const char* in, std::string& out)
{
    if (in == nullptr) {
        out.clear();
        return;
    }
    decodeBytes(in, strlen(in), out);
}
