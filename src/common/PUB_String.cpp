/*
 * Parses and prints numbers, formats, splits, joins and replaces text, measures UTF-8 and converts
 * GBK to it. The parsers return 0 on success; on -1 they leave out as it was, so a caller can
 * preset a default. The functions share no state and stand alone, except that the GBK conversion
 * returning a string uses the one that fills a buffer.
 */
#include "common/PUB_String.h"

#include <iconv.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Takes digits with an optional leading minus and nothing else: "+5", " 5" and "5a" give -1.
int PUB_atoi(const char* text, int& out)
{
    if (text == nullptr || text[0] == '\0') {
        return -1;
    }
    const char* p = text;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    // Unsigned arithmetic: an overlong number wraps instead of being undefined.
    unsigned int value = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return -1;
        }
        value = value * 10u + static_cast<unsigned int>(*p - '0');
    }
    // Negating while still unsigned lets "-2147483648" through without signed overflow. An
    // overlong "4294967297" comes out as 1.
    out = static_cast<int>(negative ? 0u - value : value);
    return 0;
}

// Checks the whole text first, because strtod alone would also take exponents, hexadecimal and
// trailing text. "1e3", ".5" and "1." are refused.
int PUB_atof(const char* text, double& out)
{
    if (text == nullptr || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
        return -1;
    }
    bool seenPoint = false;
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (*p == '.') {
            if (seenPoint || p[1] == '\0') {
                return -1;
            }
            seenPoint = true;
        } else if (*p < '0' || *p > '9') {
            return -1;
        }
    }
    out = strtod(text, nullptr);
    return 0;
}

int PUB_atob(const char* text, bool& out)
{
    if (text == nullptr) {
        return -1;
    }
    if (strcmp(text, "true") == 0) {
        out = true;
        return 0;
    }
    if (strcmp(text, "false") == 0) {
        out = false;
        return 0;
    }
    return -1;
}

// snprintf cuts the text to fit and terminates it: 12345 in 4 bytes becomes "123", and the result
// is still 0.
int PUB_itoa(int value, char* out, size_t outSize)
{
    if (out != nullptr && outSize > 0) {
        snprintf(out, outSize, "%d", value);
    }
    return 0;
}

int PUB_ftoa(float value, char* out, size_t outSize)
{
    if (out != nullptr && outSize > 0) {
        snprintf(out, outSize, "%f", static_cast<double>(value));
    }
    return 0;
}

int PUB_btoa(float /*value*/, char* /*out*/, size_t /*outSize*/)
{
    return 0;
}

std::string PUB_strformat(const char* format, ...)
{
    if (format == nullptr) {
        return std::string();
    }
    size_t size = strlen(format) * 2;
    if (size == 0) {
        // An empty format still needs one byte for the terminator.
        size = 1;
    }
    std::vector<char> buf(size);
    for (;;) {
        va_list args;
        // vsnprintf uses up the argument list, so each pass must start it again.
        va_start(args, format);
        int n = vsnprintf(buf.data(), buf.size(), format, args);
        va_end(args);
        if (n < 0) {
            // An encoding error repeats however large the buffer grows.
            return std::string();
        }
        if (static_cast<size_t>(n) < buf.size()) {
            return std::string(buf.data(), static_cast<size_t>(n));
        }
        // n is the full length needed, so the second pass fits: "%s" starts with 4 bytes, and a
        // 10-character argument enlarges them to 11.
        buf.resize(static_cast<size_t>(n) + 1);
    }
}

// Empty pieces are kept: "a,,b" split at "," gives "a", "" and "b", and a trailing delimiter adds
// an empty last piece.
int PUB_Split(const char* text, const char* delimiter, std::vector<std::string>& out)
{
    out.clear();
    if (text == nullptr || delimiter == nullptr) {
        return -1;
    }
    // An empty delimiter must stop here: strstr would find it at the same place again and again,
    // and the loop would not end.
    if (text[0] == '\0' || delimiter[0] == '\0') {
        return 0;
    }
    const size_t delimiterLength = strlen(delimiter);
    const char* piece = text;
    for (const char* hit = strstr(piece, delimiter); hit != nullptr; hit = strstr(piece, delimiter)) {
        out.emplace_back(piece, static_cast<size_t>(hit - piece));
        piece = hit + delimiterLength;
    }
    out.emplace_back(piece);
    return 0;
}

std::string PUB_vecto2str(const std::vector<std::string>& pieces, const std::string& separator)
{
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += pieces[i];
    }
    return joined;
}

// Replaces the first occurrence only: "a-b-c" with "+" for "-" becomes "a+b-c".
std::string PUB_strreplace(const std::string& text, const std::string& what, const std::string& with)
{
    if (what.empty()) {
        return text;
    }
    size_t at = text.find(what);
    if (at == std::string::npos) {
        return text;
    }
    std::string replaced(text);
    replaced.replace(at, what.size(), with);
    return replaced;
}

// Returns the bytes taken by the first n characters, or by the whole text when n is 0 or less. It
// stops before a malformed or cut-off sequence, so a cut at the result does not split a character.
// One ASCII letter and one two-byte letter with n = 2 give 3.
int PUB_getUTF8Length(const char* text, int n)
{
    if (text == nullptr) {
        return 0;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int bytes = 0;
    for (int chars = 0; p[bytes] != 0 && (n <= 0 || chars < n); ++chars) {
        unsigned char lead = p[bytes];
        int width;
        if (lead < 0x80) {
            width = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            width = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            width = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            width = 4;
        } else {
            // A continuation byte cannot start a character, so counting ends here.
            break;
        }
        int k = 1;
        while (k < width && (p[bytes + k] & 0xC0) == 0x80) {
            ++k;  // a terminating zero is not a continuation byte, so this stops at the end
        }
        if (k < width) {
            break;
        }
        bytes += width;
    }
    return bytes;
}

int PUB_GBKToUTF8(const char* gbk, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0) {
        return -1;
    }
    // Cleared before the other checks, so out is a terminated string even when the conversion
    // fails.
    memset(out, 0, outSize);
    if (gbk == nullptr) {
        return -1;
    }
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return -1;
    }
    char* in = const_cast<char*>(gbk);
    size_t inLeft = strlen(gbk);
    char* dst = out;
    size_t dstLeft = outSize - 1;  // keeps the result terminated
    // Invalid input or a full buffer gives -1, with the part converted so far left in out.
    size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    iconv_close(cd);
    return rc == static_cast<size_t>(-1) ? -1 : 0;
}

// The result code is ignored: the text converted before a failure is returned, at most 4999 bytes,
// and null gives "".
std::string PUB_GBKToUTF8(const char* gbk)
{
    std::vector<char> buf(5000);
    PUB_GBKToUTF8(gbk, buf.data(), buf.size());
    return std::string(buf.data());
}

// Leaves out untouched.
int PUB_getMacAddress(char* /*out*/)
{
    return 1;
}
