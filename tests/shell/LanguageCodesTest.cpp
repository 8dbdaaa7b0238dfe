// The app's two sets of language codes: the extended codes from the locale text, and the
// engine's own codes, which differ (Japanese is 3 in one and 10 in the other).
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "shell/LanguageCodes.h"

namespace {

// Runs tables of locale texts through the two mappings. The extended codes come from plain
// functions that take the locale as an argument, while the engine's codes come from an Application
// object after setSystemLocale() has changed the shared locale.
TEST(LanguageEx, EachLocaleTextGivesItsExtendedCode) {
    // The underscore counts: "zh_" gives 1 but "zh" gives 0. An unlisted region falls back to the
    // language's first code, and case matters, so "ZH_CN" is 0.
    struct Case {
        const char* locale;
        int code;
        const char* folder;
    } cases[] = {
        {"zh_CN", 1, "zh"}, {"zh_SG", 1, "zh"},   {"zh_TW", 2, "ft"},   {"zh_HK", 2, "ft"},
        {"zh_TW.UTF-8", 2, "ft"}, {"zh_", 1, "zh"}, {"zh", 0, "en"},   {"ja_JP", 3, "ja"},
        {"ja", 0, "en"},    {"es_ES", 4, "en"},   {"es_MX", 5, "en"},   {"es_", 4, "en"},
        {"hi_IN", 6, "en"}, {"in_ID", 7, "en"},   {"vi_VN", 8, "en"},   {"pt_BR", 0, "en"},
        {"en_US", 0, "en"}, {"", 0, "en"},        {"ZH_CN", 0, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(getLanguageExForLocale(c.locale), c.code);
        // Only codes 1 to 3 have a folder of their own; the rest, Spanish included, use "en".
        EXPECT_STREQ(getLanguageExFolder(getLanguageExForLocale(c.locale)), c.folder);
    }
}

TEST(LanguageEx, WithoutTheJavaPartTheCodeIsOther) { EXPECT_EQ(getCurrentLanguageEx(), 0); }

// Leaves getCurrentLanguage() to the engine's base class, which is what the test measures.
class LocaleApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(EngineLanguage, EachSystemLanguageGivesTheEngineCodeOfThisApp) {
    LocaleApp app;
    struct Case {
        const char* locale;
        int code;
    } cases[] = {
        {"zh_TW", 2},  {"zh_HK", 2},  {"zh_CN", 1},  {"zh", 0},     {"en_US", 0},  {"fr_FR", 3},
        {"it_IT", 4},  {"de_DE", 5},  {"es_MX", 6},  {"nl_NL", 7},  {"ru_RU", 8},  {"ko_KR", 9},
        {"ja_JP", 10}, {"hu_HU", 11}, {"pt_BR", 12}, {"ar_EG", 13}, {"nb_NO", 14}, {"pl_PL", 15},
        {"tr_TR", 16}, {"uk_UA", 17}, {"ro_RO", 18}, {"bg_BG", 19}, {"sv_SE", 0},  {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        engine::Application::setSystemLocale(c.locale);
        EXPECT_EQ(static_cast<int>(app.getCurrentLanguage()), c.code);
    }
    // The locale is static, so the last table entry must not be left to later tests.
    engine::Application::setSystemLocale("");
}

}  // namespace
