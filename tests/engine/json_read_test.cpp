/*
 * Checks engine::parseJson with texts nested up to, just past and far past engine::kJsonMaxDepth.
 * Two builders make a text from a depth, and a table pairs texts with whether they should read.
 * One loop then compares both the returned result and the document's error state with that
 * expectation.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/JsonRead.h"

namespace {

// With depth 2 this gives {"a":{"a":1}}; the number in the middle keeps the text valid JSON at
// whatever depth is asked for.
std::string objects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

std::string lists(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(JsonRead, NestingUpToTheLimitReadsAndDeeperIsRefusedWithoutRecursion) {
    const int max = engine::kJsonMaxDepth;
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    } cases[] = {
        {"lists at the limit", lists(max), true},
        {"lists one past the limit", lists(max + 1), false},
        {"objects at the limit", objects(max), true},
        {"objects one past the limit", objects(max + 1), false},
        {"200,000 deep", lists(200000), false},
        {"deep and never closed", std::string(200000, '{'), false},
        {"brackets inside a text do not nest", "[\"" + std::string(1000, '[') + "\"]", true},
        {"an escaped quote does not end the text", "[\"\\\"" + std::string(1000, '{') + "\"]", true},
        {"cut", "{\"a\": [1, 2", false},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        EXPECT_EQ(engine::parseJson(doc, c.text.data(), c.text.size()), c.reads) << c.what;
        EXPECT_EQ(doc.HasParseError(), !c.reads) << c.what << ": a refused text must look unreadable to its reader";
    }
}

}  // namespace
