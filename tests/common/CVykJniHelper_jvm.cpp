// The SDK's JNI helper in a real VM: class lookups through the app's class loader from any
// thread, attaching and detaching threads, and missing classes and methods.
#include <gtest/gtest.h>

#include <thread>

#include "android/native/AndroidLog.h"
#include "common/CVykJniHelper.h"
#include "support/JvmEnvironment.h"

namespace {

// Runs during static initialisation, so support::useJvm() has been called before any test body or
// fixture.
static const bool kJvm = support::useJvm();

// GetEnv reports whether the calling thread is attached without attaching it, so asking does not
// disturb the state under test.
bool attached() {
    JNIEnv* env = nullptr;
    return jvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
}

class CVykJniHelperTest : public ::testing::Test {
protected:
    // The captured log is shared by the tests, so it is emptied first; otherwise a message from an
    // earlier test could satisfy a contains() check.
    void SetUp() override { androidlog::clear(); }
    support::JvmScope m_scope;
};

TEST_F(CVykJniHelperTest, AWorkerThreadIsAttachedByItsFirstLookupAndDetachedWhenItEnds) {
    jobject javaThread = nullptr;
    bool before = true;
    bool found = false;
    bool after = false;
    // The worker only gathers its findings, and the checks follow after join(): a failed ASSERT
    // inside the lambda would leave the lambda and not the test.
    std::thread worker([&] {
        before = attached();
        VykJniMethodInfo_ info;
        found = CVykJniHelper::getStaticMethodInfo(info, "com/quenzil/common/UserApp", "getAppVerType",
                                                   "()Ljava/lang/String;");
        after = attached();
        if (!found) return;
        info.env->DeleteLocalRef(info.classID);
        // The worker's own Java thread object, to see afterwards whether it still lives.
        jclass threadClass = info.env->FindClass("java/lang/Thread");
        jmethodID current = info.env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
        jobject self = info.env->CallStaticObjectMethod(threadClass, current);
        if (info.env->ExceptionCheck()) info.env->ExceptionClear();
        // A local reference is valid only in its own thread and ends with the detach, so the
        // thread object is kept through a global one, which the main thread can use after the
        // worker is gone and must delete itself.
        javaThread = info.env->NewGlobalRef(self);
        info.env->DeleteLocalRef(self);
        info.env->DeleteLocalRef(threadClass);
    });
    worker.join();
    EXPECT_FALSE(before);
    ASSERT_TRUE(found);
    EXPECT_TRUE(after);
    ASSERT_NE(javaThread, nullptr);

    JNIEnv* env = jvm::env();
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID isAlive = env->GetMethodID(threadClass, "isAlive", "()Z");
    // Java goes on counting a native thread as alive until it is detached, even after the native
    // code has ended. A false here therefore proves that the detach took place.
    EXPECT_FALSE(env->CallBooleanMethod(javaThread, isAlive)) << "the ended worker is still attached";
    EXPECT_EQ(jvm::takeException(env), "");
    env->DeleteLocalRef(threadClass);
    env->DeleteGlobalRef(javaThread);
}

TEST_F(CVykJniHelperTest, AMissingClassIsLoggedLeavesNoExceptionAndFails) {
    // Makes the app class unavailable to the lookup, so that both the class loader's message and
    // the caller's own message can be checked.
    ASSERT_TRUE(jvm::hide("com.quenzil.common.UserApp"));
    VykJniMethodInfo_ info;
    EXPECT_FALSE(CVykJniHelper::getStaticMethodInfo(info, "com/quenzil/common/UserApp", "getAppVerType",
                                                    "()Ljava/lang/String;"));
    EXPECT_FALSE(jvm::env()->ExceptionCheck());
    EXPECT_TRUE(androidlog::contains("VykJniHelper", "Classloader failed to find class of com/quenzil/common/UserApp"));
    EXPECT_TRUE(androidlog::contains("VykJniHelper", "Failed to find class com/quenzil/common/UserApp"));
    EXPECT_EQ(CVykJniHelper::_VykGetClassID("com/quenzil/common/UserApp"), nullptr);
}

TEST_F(CVykJniHelperTest, AMissingMethodOrAWrongSignatureIsLoggedLeavesNoExceptionAndFails) {
    struct Case {
        const char* method;
        const char* signature;
    } cases[] = {
        {"noSuchMethod", "()V"},
        {"getAppVerType", "()I"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        // Both cases log the same kind of message, so the first one's text must not count for the
        // second.
        androidlog::clear();
        VykJniMethodInfo_ info;
        EXPECT_FALSE(CVykJniHelper::getStaticMethodInfo(info, "com/quenzil/common/UserApp", c.method, c.signature));
        EXPECT_FALSE(jvm::env()->ExceptionCheck());
        EXPECT_TRUE(androidlog::contains("VykJniHelper", std::string("Failed to find static method id of ") + c.method));
    }
}

TEST_F(CVykJniHelperTest, AMissIsLookedUpOnceReportedOnEveryCallAndForgottenWithTheLoader) {
    // One entry hides a single method and the other a whole class, so a miss is tried at both
    // stages of the lookup.
    ASSERT_TRUE(jvm::hide("com.quenzil.common.UserApp.getAppVerType com.quenzil.ad.AdsManager"));
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        const char* missLog;
    } cases[] = {
        {"com/quenzil/common/UserApp", "getAppVerType", "()Ljava/lang/String;",
         "Failed to find static method id of getAppVerType"},
        {"com/quenzil/ad/AdsManager", "showBannerStatic", "(I)V", "Failed to find class com/quenzil/ad/AdsManager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        androidlog::clear();
        EXPECT_FALSE(CVykJniHelper::prepareStaticMethod(c.className, c.method, c.signature));
        EXPECT_FALSE(androidlog::contains("VykJniHelper", c.missLog)) << "the warm-up's lookup is silent";
        // The warm-up has already met the miss in silence. Each real call after it must still fail
        // and log, with the log emptied in between so that the second message is seen to be new.
        for (int call = 0; call < 2; ++call) {
            androidlog::clear();
            VykJniMethodInfo_ info;
            EXPECT_FALSE(CVykJniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature));
            // A failed lookup hands out no class reference, even where the class exists and only
            // its method is hidden, so the caller has nothing to release.
            EXPECT_EQ(info.classID, nullptr);
            EXPECT_TRUE(androidlog::contains("VykJniHelper", c.missLog)) << "call " << call;
            EXPECT_FALSE(jvm::env()->ExceptionCheck());
        }
    }
    // From here a new loader is in use. Both lookups now succeed although each has failed before,
    // so a remembered miss does not outlive its loader.
    ASSERT_TRUE(jvm::hide(""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        VykJniMethodInfo_ info;
        ASSERT_TRUE(CVykJniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature))
            << "a new loader is asked again";
        info.env->DeleteLocalRef(info.classID);
    }
}

TEST_F(CVykJniHelperTest, InstanceAndSystemLookupsFindTheirMethods) {
    VykJniMethodInfo_ info;
    ASSERT_TRUE(CVykJniHelper::getMethodInfo(info, "android/content/Context", "getClassLoader",
                                             "()Ljava/lang/ClassLoader;"));
    // The caller owns the class reference of a successful lookup and has to delete it before info
    // is filled again, or the reference is lost.
    info.env->DeleteLocalRef(info.classID);
    ASSERT_TRUE(CVykJniHelper::getMethodInfo_DefaultClassLoader(info, "java/lang/String", "length", "()I"));
    info.env->DeleteLocalRef(info.classID);
    EXPECT_FALSE(CVykJniHelper::getMethodInfo(info, "android/content/Context", "noSuchMethod", "()V"));
    EXPECT_TRUE(androidlog::contains("VykJniHelper", "Failed to find method id of noSuchMethod"));
    // A null class name is an ordinary failure: false, with no Java exception left pending.
    EXPECT_FALSE(CVykJniHelper::getStaticMethodInfo(info, nullptr, "a", "()V"));
    EXPECT_FALSE(jvm::env()->ExceptionCheck());
}

TEST_F(CVykJniHelperTest, AFailedClassLoaderHandOverKeepsTheEarlierOne) {
    EXPECT_FALSE(CVykJniHelper::setClassLoaderFrom(nullptr));
    VykJniMethodInfo_ info;
    // An app class can still be found, which shows that the refused hand-over did not replace the
    // loader in use.
    EXPECT_TRUE(CVykJniHelper::getStaticMethodInfo(info, "com/quenzil/common/UserApp", "getAppVerType",
                                                   "()Ljava/lang/String;"));
    // The check above does not stop the test when it fails, so classID may be null here.
    if (info.classID) info.env->DeleteLocalRef(info.classID);
}

TEST_F(CVykJniHelperTest, JavaTextsComeBackAsUtf8) {
    JNIEnv* env = jvm::env();
    // The last character takes four bytes in standard UTF-8, whereas JNI's own modified UTF-8
    // writes it as two surrogates of three bytes each. The comparison fails if that form is handed
    // on unconverted.
    const std::string text = "飞行棋 \xF0\x9F\x8E\xB2";
    jstring s = jvm::newString(env, text);
    EXPECT_EQ(CVykJniHelper::jstring2string(s), text);
    env->DeleteLocalRef(s);
    EXPECT_EQ(CVykJniHelper::jstring2string(nullptr), "");
}

}  // namespace
