// Numbers in property lists come from files: every conversion must stay defined and in range.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "engine/Log.h"
#include "engine/Plist.h"

namespace {

engine::PlistValue::Dict read(const std::string& body) {
    engine::PlistValue::Dict dict;
    EXPECT_TRUE(engine::parsePlist("<plist><dict>" + body + "</dict></plist>", &dict)) << body;
    return dict;
}

TEST(PlistNumbers, NonFiniteAndOutOfRangeNumbersGiveTheFallbackOrTheNearestLimit) {
    struct Case {
        const char* what;
        std::string element;
        int asInt;
        float asFloat;
    } cases[] = {
        {"a plain real", "<real>2.5</real>", 2, 2.5f},
        {"NaN", "<real>nan</real>", 0, 0.f},
        {"infinity", "<real>inf</real>", 0, 0.f},
        {"past the double range", "<real>1e999</real>", 0, 0.f},
        {"past the float and int ranges", "<real>1e300</real>", INT_MAX, FLT_MAX},
        {"below them", "<integer>-1e300</integer>", INT_MIN, -FLT_MAX},
        {"NaN as text", "<string>nan</string>", -1, -1.f},
    };
    for (const Case& c : cases) {
        const engine::PlistValue::Dict dict = read("<key>v</key>" + c.element);
        const engine::PlistValue& v = dict.at("v");
        // The string case asks with -1 and gets it back, which shows that text reading as NaN
        // gives the fallback; the number elements ask with 0. Values such as 1e300 are finite, so
        // they go to the nearest limit instead.
        const int fallback = c.element.find("string") != std::string::npos ? -1 : 0;
        EXPECT_EQ(v.asInt(fallback), c.asInt) << c.what;
        EXPECT_EQ(v.asFloat(static_cast<float>(fallback)), c.asFloat) << c.what;
    }
}

// The limit is 2^63: 9223372036854775808 is one past the largest signed 64-bit value, while its
// negative is the smallest and still reads as text. asInt clamps both to the int limits.
TEST(PlistNumbers, AnIntegerPastTheSixtyFourBitRangeReadsAsTextOnlyWithinIt) {
    struct Case {
        const char* element;
        const char* asString;
        int asInt;
    } cases[] = {
        {"<integer>1e40</integer>", "fallback", INT_MAX},
        {"<integer>9223372036854775808</integer>", "fallback", INT_MAX},
        {"<integer>-1e40</integer>", "fallback", INT_MIN},
        {"<integer>-9223372036854775808</integer>", "-9223372036854775808", INT_MIN},
        {"<integer>4096</integer>", "4096", 4096},
    };
    engine::Log::setEcho(false);
    for (const Case& c : cases) {
        // Cleared before the read, so the count below covers the parse and both conversions of
        // this case alone: one line when the text is refused, none otherwise, and asInt adds none.
        engine::Log::clear();
        const engine::PlistValue::Dict dict = read("<key>v</key>" + std::string(c.element));
        EXPECT_EQ(dict.at("v").asString("fallback"), c.asString) << c.element;
        EXPECT_EQ(dict.at("v").asInt(), c.asInt) << c.element;
        EXPECT_EQ(engine::Log::lines().size(), std::string(c.asString) == "fallback" ? 1u : 0u) << c.element;
    }
    // The echo setting outlives the test, so it is put back for the tests that follow.
    engine::Log::setEcho(true);
}

TEST(PlistNumbers, PointsAndRectsWithNonFiniteNumbersAreRefused) {
    float x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(engine::parsePlistPoint("{1.5, 2}", &x, &y));
    EXPECT_FALSE(engine::parsePlistPoint("{nan, 2}", &x, &y));
    // 1e99 is finite as a double, but a float ends near 3.4e38, so the value cannot be stored in
    // one.
    EXPECT_FALSE(engine::parsePlistPoint("{1e99, 2}", &x, &y)) << "past the float range";
    EXPECT_TRUE(engine::parsePlistRect("{{0,0},{4,4}}", &x, &y, &w, &h));
    EXPECT_FALSE(engine::parsePlistRect("{{0,0},{inf,4}}", &x, &y, &w, &h));
}

}  // namespace
