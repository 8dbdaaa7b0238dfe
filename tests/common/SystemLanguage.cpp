// The system language as the platform layer reports it.
#include <gtest/gtest.h>

#include "common/PUB_AppInfo.h"
#include "common/QuenzilCommon.h"
#include "engine/Application.h"

namespace {

// Stands in for the platform layer. The tests never pass an instance on: constructing one is
// enough for the language functions to ask it.
class LanguageApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // The cast lets through numbers that name no language, such as 25 and -1, which the fallback
    // cases need.
    engine::LanguageType getCurrentLanguage() override { return static_cast<engine::LanguageType>(code); }
    int code = 0;
};

// The fallback applies to the text alone: for 25 the number is still reported as 25, while the
// text becomes "en".
TEST(SystemLanguage, EachLanguageCodeHasItsTextAndUnknownCodesAreEnglish) {
    LanguageApp app;
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "en"},  {1, "zh"},  {2, "zh-TW"}, {3, "fr"},  {4, "it"},  {5, "de"},  {6, "es"},
        {7, "nl"},  {8, "ru"},  {9, "ko"},    {10, "ja"}, {11, "hu"}, {12, "pt"}, {13, "ar"},
        {14, "nb"}, {15, "pl"}, {16, "tr"},   {17, "uk"}, {18, "ro"}, {19, "bg"}, {20, "en"},
        {25, "en"}, {-1, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        app.code = c.code;
        EXPECT_EQ(quenzil::common::getSystemLanguage(), c.code);
        EXPECT_EQ(PUB_GetSysLanguageStr(), c.text);
    }
}

// Code 2, "zh-TW" in the table above, must get the English text too, so a check for any kind of
// Chinese would fail here.
TEST(SystemLanguage, OnlySimplifiedChineseSelectsTheChineseText) {
    LanguageApp app;
    const int codes[] = {1, 2, 10, 0};
    for (int code : codes) {
        SCOPED_TRACE(code);
        app.code = code;
        // The overload for C strings, compared by content rather than by address; the next line
        // covers the one for std::string.
        EXPECT_STREQ(quenzil::common::SelectLanguageBySystem("中", "en"), code == 1 ? "中" : "en");
        EXPECT_EQ(quenzil::common::SelectLanguageBySystem(std::string("中"), std::string("en")), code == 1 ? "中" : "en");
    }
}

// The other tests' apps are locals and gone when those tests end, so this holds in whatever order
// the tests run.
TEST(SystemLanguage, WithoutAnApplicationTheLanguageIsEnglish) {
    EXPECT_EQ(quenzil::common::getSystemLanguage(), 0);
    EXPECT_EQ(PUB_GetSysLanguageStr(), "en");
}

}  // namespace
