// The JVM launcher and the stand-in Java part: the start as on a device, the engine's JNI
// helper, and leaving classes and methods out.
#include <gtest/gtest.h>

#include <thread>

#include "android/native/JniHelper.h"
#include "engine/FileUtils.h"
#include "support/JvmEnvironment.h"

namespace {

// This initialiser runs while static objects are set up, before main, so the choice of the Java VM
// is made before the first fixture is built.
static const bool kJvm = support::useJvm();

// A successful lookup leaves a local reference to the class in info.classID, and the caller owns
// it. It is released here so that repeated lookups do not pile up references; after a failed
// lookup there is nothing to release.
bool staticMethodFound(const char* cls, const char* method, const char* signature) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, cls, method, signature)) return false;
    info.env->DeleteLocalRef(info.classID);
    return true;
}

// gtest builds a new fixture for each test, so m_scope opens before a test body and closes after
// it.
class LauncherTest : public ::testing::Test {
protected:
    support::JvmScope m_scope;
};

TEST_F(LauncherTest, TheContextHandOverGivesTheEngineTheAssetsFolder) {
    const std::string root = jvm::assetRoot();
    // An empty root would be a prefix of every path, and the next check would then pass without
    // proving anything.
    ASSERT_FALSE(root.empty());
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with root".
    EXPECT_EQ(engine::FileUtils::getInstance()->getResourceRoot().rfind(root, 0), 0u)
        << engine::FileUtils::getInstance()->getResourceRoot();
}

TEST_F(LauncherTest, TheEngineHelperReadsTheLocaleFromAWorkerThread) {
    jvm::setConfig("locale", "zh_TW");
    std::string locale;
    // A thread started from C++ has no JNI environment until it is attached. Nothing here attaches
    // it, so the helper has to do so itself. The join comes before locale is read, which keeps the
    // two threads from racing on the string.
    std::thread worker([&] { locale = engine::JniHelper::callStaticStringMethod("engine/lib/EngineHelper", "getCurrentLanguageEx"); });
    worker.join();
    EXPECT_EQ(locale, "zh_TW");
    EXPECT_EQ(engine::JniHelper::callStaticStringMethod("engine/lib/EngineHelper", "getCurrentLanguage"), "zh");
    EXPECT_EQ(engine::JniHelper::callStaticStringMethod("engine/lib/EngineHelper", "noSuchMethod"), "");
}

TEST_F(LauncherTest, AHiddenMethodIsMissingInEveryOverloadWhileItsClassAndTheRestStay) {
    const char* base = "com/quenzil/common/BaseActivityHelper";
    ASSERT_TRUE(jvm::hide("com/quenzil/common/BaseActivityHelper.onEvent, com.quenzil.common.UserApp"));
    EXPECT_FALSE(staticMethodFound(base, "onEvent", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(staticMethodFound(base, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)V"));
    // Hiding goes by the whole method name: onEventDuration begins with onEvent and is still
    // found.
    EXPECT_TRUE(staticMethodFound(base, "onEventDuration", "(Ljava/lang/String;I)V"));
    EXPECT_FALSE(staticMethodFound("com/quenzil/common/UserApp", "getAppVerType", "()Ljava/lang/String;"));
    // A stripped class still records into the one record the tests read.
    jvm::clearRecord();
    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(info, base, "onPageEnd", "(Ljava/lang/String;)V"));
    jstring page = jvm::newString(info.env, "p");
    info.env->CallStaticVoidMethod(info.classID, info.methodID, page);
    EXPECT_EQ(jvm::takeException(info.env), "");
    info.env->DeleteLocalRef(page);
    info.env->DeleteLocalRef(info.classID);
    EXPECT_EQ(jvm::record(), std::vector<std::string>{"BaseActivityHelper.onPageEnd(\"p\")"});

    // Another call to hide replaces the earlier list instead of adding to it, so the method and
    // the class hidden above are both found again.
    ASSERT_TRUE(jvm::hide(""));
    EXPECT_TRUE(staticMethodFound(base, "onEvent", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(staticMethodFound("com/quenzil/common/UserApp", "getAppVerType", "()Ljava/lang/String;"));
}

TEST_F(LauncherTest, ATextWithALineFeedStaysOneRecordedCall) {
    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(info, "com/quenzil/game/GameActHelper", "shareApp",
                                                       "(Ljava/lang/String;)V"));
    jstring text = jvm::newString(info.env, "one\ntwo");
    info.env->CallStaticVoidMethod(info.classID, info.methodID, text);
    EXPECT_EQ(jvm::takeException(info.env), "");
    info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    // The expected text holds a backslash and an n, two characters, where the argument held one
    // real line feed.
    EXPECT_EQ(jvm::record(), std::vector<std::string>{"GameActHelper.shareApp(\"one\\ntwo\")"});
}

}  // namespace
