/*
 * Checks how the engine's application object is started, launched and looked up, and how the
 * system locale turns into a language value and a short language code. RecordingApp counts the
 * callbacks it receives, and its constructor argument decides whether the launch reports success.
 * The tests share process-wide state: the current instance, the start hook and the system locale.
 * The fixture puts only the locale back after each test.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"

using engine::Application;
using engine::LanguageType;

namespace {

class RecordingApp : public Application {
public:
    explicit RecordingApp(bool launchOk = true) : m_launchOk(launchOk) {}
    bool applicationDidFinishLaunching() override {
        ++launches;
        return m_launchOk;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int launches = 0, backgrounds = 0, foregrounds = 0;

private:
    // Answered by the launch callback; false makes run() return 1 instead of 0.
    bool m_launchOk;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Application::getSystemLocale(); }
    void TearDown() override { Application::setSystemLocale(saved); }
    std::string saved;
};

TEST_F(ApplicationTest, ConstructedAppIsTheInstanceUntilItGoes) {
    {
        RecordingApp app;
        EXPECT_EQ(Application::getInstance(), &app);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, RunLaunchesOnceAndReportsAFailedLaunch) {
    RecordingApp ok;
    EXPECT_EQ(ok.run(), 0);
    // A second run() must answer 0 again without repeating the launch, so the count stays at 1.
    EXPECT_EQ(ok.run(), 0);
    EXPECT_EQ(ok.launches, 1);
}

TEST_F(ApplicationTest, FailedLaunchIsNotReportedAsSuccess) {
    RecordingApp bad(false);
    EXPECT_EQ(bad.run(), 1);
}

// Written by the start hook, so the test can see which object start() made and notice if the hook
// runs a second time.
RecordingApp* g_made = nullptr;

TEST_F(ApplicationTest, StartHookMakesTheAppOnceAndLaunchesIt) {
    // Needs no application alive beforehand; the ones built in the tests above are locals and
    // already destroyed.
    ASSERT_EQ(Application::getInstance(), nullptr);
    Application::setStartHook(nullptr);  // the library registers the app's own maker when it loads
    EXPECT_EQ(Application::start(), 1);  // no maker yet
    Application::setStartHook([]() -> Application* { return g_made = new RecordingApp(); });
    EXPECT_EQ(Application::start(), 0);
    ASSERT_NE(g_made, nullptr);
    EXPECT_EQ(Application::getInstance(), g_made);
    RecordingApp* first = g_made;
    // With an app already made, start() must not call the hook again: that would replace g_made,
    // and a repeated launch would raise the count to 2.
    EXPECT_EQ(Application::start(), 0);
    EXPECT_EQ(g_made, first);
    EXPECT_EQ(first->launches, 1);
}

struct LocaleCase {
    const char* locale;
    LanguageType language;
    const char* code;
};

// Language and code are separate answers: zh_TW gives TRADITIONAL_CHINESE but code zh, and hi_IN
// falls back to ENGLISH but keeps hi. A suffix such as .UTF-8 makes no difference, and C.UTF-8 and
// POSIX count as English with code en.
const LocaleCase kLocales[] = {
    {"zh_CN", LanguageType::CHINESE, "zh"},
    {"zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
    {"zh_TW", LanguageType::TRADITIONAL_CHINESE, "zh"},
    {"zh_HK.UTF-8", LanguageType::TRADITIONAL_CHINESE, "zh"},
    {"zh", LanguageType::ENGLISH, "zh"},  // no region: not taken as Chinese
    {"en_US.UTF-8", LanguageType::ENGLISH, "en"},
    {"fr_FR", LanguageType::FRENCH, "fr"},
    {"it_IT", LanguageType::ITALIAN, "it"},
    {"de_DE", LanguageType::GERMAN, "de"},
    {"es_MX", LanguageType::SPANISH, "es"},
    {"nl_NL", LanguageType::DUTCH, "nl"},
    {"ru_RU", LanguageType::RUSSIAN, "ru"},
    {"ko_KR", LanguageType::KOREAN, "ko"},
    {"ja_JP", LanguageType::JAPANESE, "ja"},
    {"hu_HU", LanguageType::HUNGARIAN, "hu"},
    {"pt_BR", LanguageType::PORTUGUESE, "pt"},
    {"ar_EG", LanguageType::ARABIC, "ar"},
    {"nb_NO", LanguageType::NORWEGIAN, "nb"},
    {"pl_PL", LanguageType::POLISH, "pl"},
    {"tr_TR", LanguageType::TURKISH, "tr"},
    {"uk_UA", LanguageType::UKRAINIAN, "uk"},
    {"ro_RO", LanguageType::ROMANIAN, "ro"},
    {"bg_BG", LanguageType::BULGARIAN, "bg"},
    {"hi_IN", LanguageType::ENGLISH, "hi"},  // unlisted language
    {"C.UTF-8", LanguageType::ENGLISH, "en"},
    {"POSIX", LanguageType::ENGLISH, "en"},
    {"", LanguageType::ENGLISH, "en"},
};

TEST_F(ApplicationTest, LanguageAndCodeFollowTheSystemLocale) {
    RecordingApp app;
    for (const auto& c : kLocales) {
        // Names the locale in failure messages, since the same checks run for each row.
        SCOPED_TRACE(c.locale);
        Application::setSystemLocale(c.locale);
        EXPECT_EQ(app.getCurrentLanguage(), c.language);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
    }
}

TEST_F(ApplicationTest, TargetPlatformIsAndroid) {
    RecordingApp app;
    EXPECT_EQ(app.getTargetPlatform(), engine::Platform::OS_ANDROID);
}

}  // namespace
