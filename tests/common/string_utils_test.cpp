/*
 * Checks the text helpers with tables of inputs and expected results: strict number parsing,
 * formatting, splitting and joining, replacing, and UTF-8 and GBK handling. The number parsers
 * return 0 or -1 and write their output only on success. Many tests therefore fill the output with
 * a known value first, to show whether a call touched it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/PUB_String.h"

namespace {

TEST(StrictNumbers, AtoiTakesOnlyAnOptionalMinusAndDigits)
{
    const struct {
        const char* text;
        int rc, value;
    } cases[] = {
        {"0", 0, 0},        {"42", 0, 42},     {"-17", 0, -17}, {"-", 0, 0},     {"007", 0, 7},
        {"12a", -1, 555},   {"", -1, 555},     {"+5", -1, 555}, {" 5", -1, 555}, {"5 ", -1, 555},
        {"1-2", -1, 555},   {"--1", -1, 555},  {"1.5", -1, 555},
    };
    for (const auto& c : cases) {
        // 555 is the value of no valid text in the table, so finding it afterwards means the
        // output was left alone. A lone "-" is accepted as 0, while a plus sign or a space is
        // refused.
        int out = 555;
        EXPECT_EQ(PUB_atoi(c.text, out), c.rc) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
    int out = 555;
    EXPECT_EQ(PUB_atoi(nullptr, out), -1);
    EXPECT_EQ(out, 555);
}

TEST(StrictNumbers, AtofTakesAtMostOnePointAndNotAtTheEnd)
{
    const struct {
        const char* text;
        int rc;
        double value;
    } cases[] = {
        {"-0.5", 0, -0.5}, {"3.25", 0, 3.25}, {"10", 0, 10}, {"1.", -1, 9}, {".5", -1, 9},
        {"1.2.3", -1, 9},  {"1e5", -1, 9},    {"", -1, 9},   {"a", -1, 9},
    };
    // A point needs a digit on both sides: "1." and ".5" both fail. Exponents are refused too, so
    // "1e5" leaves the 9 in place.
    for (const auto& c : cases) {
        double out = 9;
        EXPECT_EQ(PUB_atof(c.text, out), c.rc) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.value) << '"' << c.text << '"';
    }
}

TEST(StrictNumbers, AtobKnowsOnlyTrueAndFalse)
{
    bool out = true;
    EXPECT_EQ(PUB_atob("false", out), 0);
    EXPECT_FALSE(out);
    EXPECT_EQ(PUB_atob("true", out), 0);
    EXPECT_TRUE(out);
    EXPECT_EQ(PUB_atob("TRUE", out), -1);
    EXPECT_EQ(PUB_atob("1", out), -1);
    EXPECT_TRUE(out);
}

TEST(StrFormat, TextLongerThanTwiceTheFormatIsKeptWhole)
{
    const std::string longWord(5000, 'x');
    // The format has 5 characters and the result 5003, so a buffer sized from the format alone
    // would cut the text.
    EXPECT_EQ(PUB_strformat("%s|%d", longWord.c_str(), 12), longWord + "|12");
    EXPECT_EQ(PUB_strformat("%d", 1234567), "1234567");
    EXPECT_EQ(PUB_strformat("%s", ""), "");
    EXPECT_EQ(PUB_strformat("plain"), "plain");
}

TEST(Split, PiecesFollowTheExamples)
{
    const struct {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"a--b", "--", {"a", "b"}},
        {"a--b-", "--", {"a", "b-"}},
        {"abc", ",", {"abc"}},
        {",a", ",", {"", "a"}},
        {",", ",", {"", ""}},
        {"a---b", "--", {"a", "-b"}},
        {"1|2|3", "|", {"1", "2", "3"}},
        {"", ",", {}},
        {"abc", "", {}},
    };
    // The scan goes from left to right without overlap, so "a---b" split by "--" leaves "-b". A
    // delimiter at either end adds an empty piece. Empty text or an empty delimiter gives no
    // pieces at all, yet counts as success.
    for (const auto& c : cases) {
        std::vector<std::string> out = {"stale"};
        EXPECT_EQ(PUB_Split(c.text, c.delimiter, out), 0);
        EXPECT_EQ(out, c.pieces) << '"' << c.text << "\" by \"" << c.delimiter << '"';
    }
    std::vector<std::string> out = {"stale"};
    EXPECT_EQ(PUB_Split(nullptr, ",", out), -1);
    // Even a refused call clears the old content of the list.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(PUB_Split("a", nullptr, out), -1);
}

TEST(Split, JoinUndoesSplit)
{
    std::vector<std::string> pieces;
    // The pieces are "x", "", "y" and "z". Keeping the empty one is what lets the join restore
    // both semicolons.
    PUB_Split("x;;y;z", ";", pieces);
    EXPECT_EQ(PUB_vecto2str(pieces, ";"), "x;;y;z");
    EXPECT_EQ(PUB_vecto2str({}, ";"), "");
    EXPECT_EQ(PUB_vecto2str({"one"}, ", "), "one");
}

TEST(StrReplace, OnlyTheFirstOccurrenceWhereverItIs)
{
    const struct {
        const char* text;
        const char* what;
        const char* with;
        const char* result;
    } cases[] = {
        {"{0}x", "{0}", "5", "5x"},
        {"x{0}y{0}", "{0}", "5", "x5y{0}"},
        {"no marker", "{0}", "5", "no marker"},
        {"{0}", "{0}", "", ""},
        {"abc", "", "z", "abc"},
    };
    // The second "{0}" in "x{0}y{0}" stays, so several markers need several calls. An empty search
    // text changes nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(PUB_strreplace(c.text, c.what, c.with), c.result) << c.text;
    }
}

TEST(Utf8Length, CountsTheBytesOfWholeCharacters)
{
    const struct {
        const char* text;
        int n;
        int bytes;
    } cases[] = {
        {"中文abc", 2, 6},
        {"中文abc", 3, 7},
        {"中文abc", 0, 9},
        {"中文abc", -1, 9},
        {"中文abc", 100, 9},
        {"a\xF0\x9F\x98\x80z", 2, 5},
        {"ab\xFFz", 0, 2},           // not a lead byte
        {"ab\xE4\xB8", 0, 2},        // cut short at the end
        {"ab\xE4\x41\x42", 0, 2},    // missing continuation
        {"\xC3\xA9t\xC3\xA9", 0, 5},
        {"", 3, 0},
    };
    // n counts characters and the result counts bytes: two Chinese characters take 3 bytes each,
    // and 'a' as the third makes 7. With n zero, negative or past the end, the whole text is
    // measured. A broken sequence stops the count in front of it, so "ab" and a stray byte give 2.
    for (const auto& c : cases) {
        EXPECT_EQ(PUB_getUTF8Length(c.text, c.n), c.bytes) << c.text << " n=" << c.n;
    }
    EXPECT_EQ(PUB_getUTF8Length(nullptr, 1), 0);
}

TEST(GbkToUtf8, ConvertsChineseText)
{
    char out[32];
    EXPECT_EQ(PUB_GBKToUTF8("\xC4\xE3\xBA\xC3 ok", out, sizeof out), 0);
    EXPECT_STREQ(out, "你好 ok");
    EXPECT_EQ(PUB_GBKToUTF8("\xB1\xB1\xBE\xA9"), "北京");
}

TEST(GbkToUtf8, FailureKeepsWhatWasConvertedAndTheTerminator)
{
    const struct {
        const char* what;
        const char* gbk;
        size_t outSize;
        const char* kept;
    } cases[] = {
        {"output too small", "\xC4\xE3\xBA\xC3", 5, "你"},
        {"invalid sequence", "ab\xFF\xFF", 32, "ab"},
        {"cut inside a character", "ab\xC4", 32, "ab"},
    };
    // With room for 5 bytes, the first character takes 3 and the terminator 1, and the second
    // character no longer fits. Output is cut between characters, not inside one.
    for (const auto& c : cases) {
        char out[32];
        // Filled with a non-zero byte, so a missing terminator would show up as extra letters.
        memset(out, 'z', sizeof out);
        EXPECT_EQ(PUB_GBKToUTF8(c.gbk, out, c.outSize), -1) << c.what;
        EXPECT_STREQ(out, c.kept) << c.what;
    }
    char out[4];
    // A size of 0 leaves no room even for the terminator, so the call can only fail.
    EXPECT_EQ(PUB_GBKToUTF8("x", out, 0), -1);
}

}  // namespace
