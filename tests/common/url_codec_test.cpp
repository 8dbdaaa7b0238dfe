/*
 * Checks URL coding in the form style, where a space becomes '+' and bytes outside a small set
 * become %XX. Encoding appends to its output, while decoding replaces it. Both exist for C strings
 * and std::string and must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/UrlCodec.h"

namespace {

TEST(UrlCodec, EncodingKeepsTheSafeSetAndEscapesEveryOtherByteInUpperCase)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b/é", "a+b%2F%C3%A9"},
        {"AZaz09*-._", "AZaz09*-._"},
        {"~!&=?", "%7E%21%26%3D%3F"},
        {"\x7F\x80\xFF", "%7F%80%FF"},
        {"", ""},
    };
    // Escapes work on bytes and not on characters, so é gives two of them. Bytes from 0x80 up must
    // be treated as unsigned to give the right digits.
    for (const auto& c : cases) {
        std::string out;
        encodeUrl(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
        std::string fromString;
        encodeUrl(std::string(c.in), fromString);
        EXPECT_EQ(fromString, c.out) << c.in;
    }
}

TEST(UrlCodec, EncodingAppendsToWhatIsThere)
{
    std::string out = "q=";
    encodeUrl("x y", out);
    EXPECT_EQ(out, "q=x+y");
}

TEST(UrlCodec, DecodingUndoesEscapesAndDropsStrayCharacters)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a+b%2F%C3%A9", "a b/\xC3\xA9"},
        {"%2f%2F", "//"},
        {"a/b~c", "abc"},  // outside the encoded alphabet
        {"ab%4", "ab4"},   // a '%' without two digits is dropped
        {"ab%", "ab"},
        {"*-._", "*-._"},
    };
    for (const auto& c : cases) {
        // The second call below finds the first result in out, so it also shows that decoding
        // starts afresh.
        std::string out = "stale";
        decodeUrl(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
        decodeUrl(std::string(c.in), out);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(UrlCodec, DecodingWhatWasEncodedGivesTheTextBack)
{
    // The '%' in the text must itself be escaped, since decoding drops a lone one.
    const std::string texts[] = {"hello world", "中文 & symbols: 100%", std::string("\x01\x02\xFE", 3)};
    for (const std::string& text : texts) {
        std::string encoded, decoded;
        encodeUrl(text, encoded);
        decodeUrl(encoded, decoded);
        EXPECT_EQ(decoded, text);
    }
}

TEST(UrlCodec, HexDigits)
{
    EXPECT_EQ(toHex(0), '0');
    EXPECT_EQ(toHex(9), '9');
    EXPECT_EQ(toHex(10), 'A');
    EXPECT_EQ(toHex(15), 'F');
    EXPECT_EQ(fromHex('7'), 7);
    EXPECT_EQ(fromHex('b'), 11);
    EXPECT_EQ(fromHex('B'), 11);
    // A character that is no hex digit gives 0, the same as '0', so the caller has to check for a
    // digit first.
    EXPECT_EQ(fromHex('#'), 0);
}

}  // namespace
