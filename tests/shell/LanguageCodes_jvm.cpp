// The extended language code from the locale text that the Java part reports.
#include <gtest/gtest.h>

#include <thread>

#include "shell/LanguageCodes.h"
#include "support/JvmEnvironment.h"

namespace {

// Checks the code that comes through the JVM, where each test sets the locale with
// jvm::setConfig(). This initialiser runs useJvm() before any test starts.
static const bool kJvm = support::useJvm();

TEST(LanguageExJava, TheJavaPartsLocaleGivesTheCodeOnAnyThread) {
    support::JvmScope scope;
    struct Case {
        const char* locale;
        int code;
    } cases[] = {{"zh_TW", 2}, {"zh_CN", 1}, {"ja_JP", 3}, {"es_MX", 5}, {"pt_BR", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        jvm::setConfig("locale", c.locale);
        EXPECT_EQ(getCurrentLanguageEx(), c.code);
        // -1 is no language code, so a worker that wrote nothing would show. A new native thread
        // is not attached to the JVM at first.
        int onWorker = -1;
        std::thread worker([&onWorker] { onWorker = getCurrentLanguageEx(); });
        worker.join();
        EXPECT_EQ(onWorker, c.code);
    }
}

TEST(LanguageExJava, WithoutTheJavaMethodTheCodeIsOther) {
    support::JvmScope scope;
    jvm::setConfig("locale", "zh_CN");
    EXPECT_EQ(getCurrentLanguageEx(), 1) << "the lookup is kept from here on";
    ASSERT_TRUE(jvm::hide("engine.lib.EngineHelper.getCurrentLanguageEx"));
    // The second call shows that a failed lookup does not bring back the code kept earlier.
    for (int call = 0; call < 2; ++call) EXPECT_EQ(getCurrentLanguageEx(), 0) << "call " << call;
    ASSERT_TRUE(jvm::hide(""));
    EXPECT_EQ(getCurrentLanguageEx(), 1) << "a new loader is asked again";
}

}  // namespace
