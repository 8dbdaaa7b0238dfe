// The platform layer's calls into the Java part, against the stand-in Java part in a real VM.
#include <gtest/gtest.h>

#include <thread>

#include "JavaCallTable.h"
#include "common/CVykJniHelper.h"
#include "common/JavaMethods.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "support/JvmEnvironment.h"

namespace {

static const bool kJvm = support::useJvm();

class JavaCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& kv : javacalls::config()) jvm::setConfig(kv.first, kv.second);
        setPrivacyPolicyUrl("http://privacy");
        jvm::clearRecord();
    }
    void TearDown() override { setPrivacyPolicyUrl(""); }

    // A static field is read by the library, not called, so it is set here directly.
    static void setPrivacyPolicyUrl(const std::string& url) {
        JNIEnv* env = jvm::env();
        jclass cls = jvm::findClass("com/quenzil/ad/AdsConstant");
        ASSERT_NE(cls, nullptr);
        jfieldID id = env->GetStaticFieldID(cls, "PrivacyPolicyUrl", "Ljava/lang/String;");
        ASSERT_NE(id, nullptr);
        jstring value = jvm::newString(env, url);
        env->SetStaticObjectField(cls, id, value);
        env->DeleteLocalRef(value);
        env->DeleteLocalRef(cls);
    }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

TEST_F(JavaCallsTest, EveryWrapperAsksItsJavaMethodWithItsArgumentsAndPassesTheAnswerOn) {
    for (const auto& c : javacalls::table()) {
        SCOPED_TRACE(c.name);
        jvm::clearRecord();
        EXPECT_EQ(c.call(), c.answer);
        EXPECT_EQ(jvm::record(), c.record);
    }
}

TEST_F(JavaCallsTest, WithoutItsJavaMethodEachWrapperTakesItsDefaultAndLogsTheMiss) {
    std::string all;
    for (const auto& c : javacalls::table()) all += c.hide + " ";
    ASSERT_TRUE(jvm::hide(all));
    // The misses are looked up once, as the start-up warm-up does, and then kept: every call, the
    // first and the later ones, still takes the default and logs the miss.
    for (const auto& m : quenzil::common::android::java::kAll)
        CVykJniHelper::prepareStaticMethod(m.className, m.name, m.signature);
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : javacalls::table()) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            jvm::clearRecord();
            engine::Log::clear();
            EXPECT_EQ(c.call(), c.fallback);
            EXPECT_TRUE(jvm::record().empty());
            if (!c.missingLog.empty()) {
                EXPECT_TRUE(engine::Log::contains(c.missingLog)) << c.missingLog;
            }
            EXPECT_FALSE(jvm::env()->ExceptionCheck());
        }
    }
}

TEST_F(JavaCallsTest, TextsCrossToJavaAndBackWhole) {
    // Outside the basic plane, a zero-width joiner and a backslash: the VM's own text form
    // differs from UTF-8 for the first.
    const std::string text = "金币 \xF0\x9F\x98\x80\xE2\x80\x8D\\ end";
    jvm::setConfig("clipboard", text);
    EXPECT_EQ(quenzil::common::getClipboardMsg(), text);
    jvm::clearRecord();
    quenzil::common::copyMsgToClipboard(text.c_str());
    EXPECT_EQ(jvm::record(), std::vector<std::string>{"BaseActivityHelper.copyMsgToClipboard(\"金币 \xF0\x9F\x98\x80"
                                                      "\xE2\x80\x8D\\\\ end\")"});
}

TEST_F(JavaCallsTest, WorkerThreadsReachTheJavaPartToo) {
    std::string channel;
    std::thread worker([&] { channel = quenzil::common::getAppChannel(); });
    worker.join();
    EXPECT_EQ(channel, "chan-1");
}

TEST_F(JavaCallsTest, FeedbackFromTheRatingPromptIsRemembered) {
    quenzil::common::showFeedback(0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("VYK_COMMENT_FEEDBACK", 0), 0);
    quenzil::common::showFeedback(1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("VYK_COMMENT_FEEDBACK", 0), 1);
}

}  // namespace
