// The key=value file reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "shell/CConfigFileParser.h"
#include "shell_files.h"

namespace {

TEST(KeyFileLine, EachLineGivesItsBareKeyAndValueOrNothing) {
    struct Case {
        const char* line;
        int result;
        const char* key;
        const char* value;
    } cases[] = {
        {"version=1.2", 0, "version", "1.2"},
        {"  version \t=  1.2 ;\r\n", 0, "version", "1.2"},
        {"UpdateAdsTime=17;\n", 0, "UpdateAdsTime", "17"},
        {"a=b=c", 0, "a", "b=c"},
        {"url = http://x/y?a=1 ;;", 0, "url", "http://x/y?a=1"},
        {"in side = two words ", 0, "in side", "two words"},
        {"#version=1.2", -1, nullptr, nullptr},
        {"no equals sign", -1, nullptr, nullptr},
        {"version=   ;\n", -1, nullptr, nullptr},
        {" = 1.2", -1, nullptr, nullptr},
        {"\n", -1, nullptr, nullptr},
        {"", -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The parser takes a writable char pointer, so it gets a copy of the literal. The + 1
        // copies the terminator too, which leaves even the empty line one character long.
        std::vector<char> line(c.line, c.line + std::strlen(c.line) + 1);
        char* key = nullptr;
        char* value = nullptr;
        ASSERT_EQ(CConfigFileParser::GetKeyAndValue(line.data(), &key, &value), c.result);
        // A refused line promises nothing about key and value, so they aren't looked at.
        if (c.result != 0) continue;
        EXPECT_STREQ(key, c.key);
        EXPECT_STREQ(value, c.value);
    }
}

class KeyFileTest : public ::testing::Test {
protected:
    // Each call overwrites the same keys.txt, so a parser made earlier in the test would read the
    // new body from then on.
    std::string file(const std::string& body) {
        std::string path = m_driver.writablePath() + "keys.txt";
        shell_test::writeFile(path, body);
        return path;
    }
    // The value, or "<none>" when the lookup fails (the buffer then keeps its marker).
    static std::string lookup(CConfigFileParser& parser, const char* key, int size) {
        // The buffer has one character more than the parser is told about. It holds the
        // terminator, so an untouched buffer of size 6 reads as "XXXXXX" and any stray write shows
        // up.
        std::vector<char> out(static_cast<size_t>(size) + 1, 'X');
        out[static_cast<size_t>(size)] = '\0';
        if (parser.GetValueByKey(key, out.data(), size) != 0) {
            EXPECT_EQ(std::string(out.data()), std::string(static_cast<size_t>(size), 'X')) << "out was touched";
            return "<none>";
        }
        return out.data();
    }
    engine::testing::TestDriver m_driver;
};

TEST_F(KeyFileTest, BlanksAndSemicolonsAroundKeysAndValuesAreNotPartOfThem) {
    CConfigFileParser parser(file("  version =  1.2 ;\n\tupdatePassNum1\t=\t3;\r\n").c_str());
    EXPECT_EQ(lookup(parser, "version", 128), "1.2");
    EXPECT_EQ(lookup(parser, "updatePassNum1", 128), "3");
    // Only the file's side is trimmed. A key asked for with blanks around it matches nothing.
    EXPECT_EQ(lookup(parser, " version ", 128), "<none>");
}

TEST_F(KeyFileTest, CommentsAndEmptyValuesAreNotEntries) {
    CConfigFileParser parser(file("#version=0.9\nversion=\nversion = ;\nversion=1.2\n# a=1\n").c_str());
    EXPECT_EQ(lookup(parser, "version", 128), "1.2");
    EXPECT_EQ(lookup(parser, "#version", 128), "<none>");
    EXPECT_EQ(lookup(parser, "a", 128), "<none>");
}

TEST_F(KeyFileTest, AValueTooLongForTheBufferIsPassedOverForALaterOneThatFits) {
    CConfigFileParser parser(file("key=abcde\nkey=abcd\n").c_str());
    // A value needs a size of at least its length plus 2: "abcde" is passed over at size 6 and
    // found at size 7, while the four characters of "abcd" fit in 6.
    EXPECT_EQ(lookup(parser, "key", 6), "abcd");
    EXPECT_EQ(lookup(parser, "key", 7), "abcde");
    CConfigFileParser only(file("key=abcde\n").c_str());
    EXPECT_EQ(lookup(only, "key", 6), "<none>");
    EXPECT_EQ(lookup(only, "key", 1), "<none>");
}

TEST_F(KeyFileTest, TheTailOfALongLineIsNotReadAsALineOfItsOwn) {
    // 200 characters: a buffer of one short line would cut it before "key=wrong".
    std::string longLine = "note=" + std::string(150, 'n') + ";key=wrong";
    // The text so far has 5 + 150 + 10 = 165 characters, and 35 blanks bring it to 200. As one
    // line it is a single entry with the key "note", so "key" must come from the line after it.
    longLine += std::string(200 - longLine.size(), ' ');
    CConfigFileParser parser(file(longLine + "\nkey=right\n").c_str());
    EXPECT_EQ(lookup(parser, "key", 128), "right");
}

TEST_F(KeyFileTest, EachLookupReadsFromTheStartAndTheLastLineNeedsNoLineEnd) {
    CConfigFileParser parser(file("b=2\na=1").c_str());
    // The key on the last line is asked for first and the one on the first line next. A lookup
    // that went on from where the former stopped would miss "b".
    EXPECT_EQ(lookup(parser, "a", 128), "1");
    EXPECT_EQ(lookup(parser, "b", 128), "2");
    EXPECT_EQ(lookup(parser, "a", 128), "1");
}

TEST_F(KeyFileTest, AMissingFileFindsNothing) {
    CConfigFileParser parser((m_driver.writablePath() + "missing.txt").c_str());
    EXPECT_EQ(lookup(parser, "version", 128), "<none>");
    // A null path is accepted as well and acts like a missing file.
    CConfigFileParser none(nullptr);
    EXPECT_EQ(lookup(none, "version", 128), "<none>");
}

TEST_F(KeyFileTest, LookupsFromSeveralThreadsEachReadTheWholeFile) {
    std::string body;
    for (int i = 0; i < 50; ++i) body += "k" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
    CConfigFileParser parser(file(body).c_str());
    std::vector<std::thread> threads;
    // Each thread counts in a slot of its own, so the counters need no lock.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&parser, &wrong, t] {
            for (int i = 0; i < 50; ++i) {
                char out[32] = {};
                // 13 and 50 share no factor, so each thread asks for all 50 keys once, in a
                // jumping order shifted by t. For i = 4 and t = 1 it is 53 % 50 = 3, so "k3" must
                // give 21.
                std::string key = "k" + std::to_string((i * 13 + t) % 50);
                if (parser.GetValueByKey(key.c_str(), out, sizeof out) != 0 ||
                    std::to_string(((i * 13 + t) % 50) * 7) != out)
                    ++wrong[static_cast<size_t>(t)];
            }
        });
    }
    // The threads hold references to the parser and the counters, so they must end before the
    // counts are read and those locals go away.
    for (auto& th : threads) th.join();
    for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
