// The natives that the Java part calls back, called through the VM as the Java part calls them.
#include <gtest/gtest.h>

#include <thread>

#include "common/UserHelper.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "shell/CBaseScene.h"
#include "support/JvmEnvironment.h"

namespace {

static const bool kJvm = support::useJvm();

const char* const kHelper = "com/quenzil/game/UserGameHelper";

// Goes through the Java class instead of calling the C++ function, so the binding of the native is
// tested too. The exception is taken before the next JNI call, since most JNI calls are not
// allowed while one is pending.
jboolean changeGold(JNIEnv* env, int delta) {
    jclass cls = jvm::findClass(kHelper);
    jmethodID id = env->GetStaticMethodID(cls, "nativeChangeUserGold", "(I)Z");
    jboolean r = env->CallStaticBooleanMethod(cls, id, delta);
    EXPECT_EQ(jvm::takeException(env), "");
    // On a thread that native code attached, no return to Java frees local references, so the
    // helper releases its own.
    env->DeleteLocalRef(cls);
    return r;
}

jint totalGold(JNIEnv* env) {
    jclass cls = jvm::findClass(kHelper);
    jmethodID id = env->GetStaticMethodID(cls, "nativeGetTotalUserGold", "()I");
    jint r = env->CallStaticIntMethod(cls, id);
    EXPECT_EQ(jvm::takeException(env), "");
    env->DeleteLocalRef(cls);
    return r;
}

void pressBackFromJava(JNIEnv* env) {
    jclass cls = jvm::findClass(kHelper);
    jmethodID id = env->GetStaticMethodID(cls, "nativeBackKeyBoard", "()V");
    env->CallStaticVoidMethod(cls, id);
    jvm::takeException(env);
    env->DeleteLocalRef(cls);
}

// Notes what the handler was given and on which thread, so that the tests can check it after the
// Java thread has ended.
class BackKeyScene : public CBaseScene {
public:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override {
        ++presses;
        lastCode = code;
        lastEvent = event;
        onMainThread = engine::Director::getInstance()->isMainThread();
    }
    int presses = 0;
    engine::EventKeyboard::KeyCode lastCode = engine::EventKeyboard::KeyCode::KEY_NONE;
    // A non-null marker that is never dereferenced: the later check for null passes only when the
    // handler really received null.
    engine::Event* lastEvent = reinterpret_cast<engine::Event*>(1);
    bool onMainThread = false;
};

class UserGameHelperNativesTest : public ::testing::Test {
protected:
    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

// 30 - 50 would be -20 and is refused as a whole, not cut to zero. A change of 0 counts as done,
// and 30 - 30 = 0 is still allowed.
TEST_F(UserGameHelperNativesTest, AGoldChangeThatWouldGoBelowZeroIsRefusedAndChangesNothing) {
    JNIEnv* env = jvm::env();
    engine::UserDefault::getInstance()->setIntegerForKey("User_Gold", 30);
    EXPECT_EQ(changeGold(env, -50), JNI_FALSE);
    EXPECT_EQ(totalGold(env), 30);
    EXPECT_EQ(changeGold(env, 0), JNI_TRUE);
    EXPECT_EQ(totalGold(env), 30);
    EXPECT_EQ(changeGold(env, -30), JNI_TRUE);
    EXPECT_EQ(totalGold(env), 0);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("User_Gold", -1), 0);
}

TEST_F(UserGameHelperNativesTest, GoldChangedOnAJavaWorkerThreadIsSeenByTheLibrary) {
    engine::UserDefault::getInstance()->setIntegerForKey("User_Gold", 10);
    std::thread worker([] {
        JNIEnv* env = jvm::env();
        // Adds 15 to the 10 stored by the main thread, which gives the 25 expected below.
        changeGold(env, 15);
        // A native thread attached to the VM has to detach before it exits.
        jvm::detachCurrentThread();
    });
    // The join comes before the read, so the worker's change is complete and the two threads do
    // not touch the gold at the same time.
    worker.join();
    EXPECT_EQ(UserHelper::getInstance()->getTotalUserGold(), 25);
}

// The press must only be queued on the Java thread: the count is still 0 after the join and
// becomes 1 with the next frame.
TEST_F(UserGameHelperNativesTest, TheBackKeyFromAJavaThreadReachesTheRunningSceneOnTheMainThread) {
    auto* scene = engine::createInstance<BackKeyScene>();
    ASSERT_NE(scene, nullptr);
    m_driver.runScene(scene);
    std::thread javaThread([] {
        pressBackFromJava(jvm::env());
        jvm::detachCurrentThread();
    });
    javaThread.join();
    EXPECT_EQ(scene->presses, 0) << "engine work ran on the Java thread";
    m_driver.step();
    EXPECT_EQ(scene->presses, 1);
    EXPECT_TRUE(scene->onMainThread);
    EXPECT_EQ(scene->lastCode, engine::EventKeyboard::KeyCode::KEY_BACK);
    // Pins the number behind the name, so a reordered enum is noticed.
    EXPECT_EQ(static_cast<int>(scene->lastCode), 6);
    EXPECT_EQ(scene->lastEvent, nullptr);
}

TEST_F(UserGameHelperNativesTest, TheBackKeyIsDroppedWhileTheRunningSceneIsNotOneOfTheApps) {
    // One of the app's scenes below a plain running scene (as during a change of scene) hears nothing.
    engine::Scene* plain = engine::Scene::create();
    // The app's scene is a mere child here. A search through the tree would find it, but only the
    // running scene itself may get the key.
    auto* app = engine::createInstance<BackKeyScene>();
    ASSERT_NE(app, nullptr);
    plain->addChild(app);
    m_driver.runScene(plain);
    pressBackFromJava(jvm::env());
    m_driver.step();
    EXPECT_EQ(app->presses, 0);
    // With no scene at all either.
    engine::testing::TestDriver::resetEngine();
    pressBackFromJava(jvm::env());
    m_driver.step();
}

// Looking up the method id succeeds for a declared native even when no C++ function is bound to
// it. That shows only at the call, as an exception, so each one is really called.
TEST_F(UserGameHelperNativesTest, TheOtherCallbacksResolveAndReturnQuietly) {
    JNIEnv* env = jvm::env();
    jclass cls = jvm::findClass(kHelper);
    struct Case {
        const char* name;
        const char* signature;
    } cases[] = {
        {"nativeAfterShareApp", "(I)V"},      {"nativeAfterComment", "()V"}, {"nativeAfterVideo", "(I)V"},
        {"nativeSetVideoButtonStatus", "(I)V"}, {"nativeLoginQQCallBack", "(Ljava/lang/String;)V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jmethodID id = env->GetStaticMethodID(cls, c.name, c.signature);
        ASSERT_NE(id, nullptr);
        // Zeroed, so the callback that takes a string is given a null one.
        jvalue arg{};
        // Character 1 is the first one after the bracket: 'I' for "(I)V", which gets the value 1,
        // and ')' for "()V", where the argument is not read.
        if (c.signature[1] == 'I') arg.i = 1;
        env->CallStaticVoidMethodA(cls, id, &arg);
        EXPECT_EQ(jvm::takeException(env), "") << "the native did not resolve";
    }
    env->DeleteLocalRef(cls);
}

}  // namespace
