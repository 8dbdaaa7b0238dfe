// The advertising bridge against the Java part in a real VM: how often interstitials are asked
// for, the banner switch, and the rewarded video from the button's tap to the result callback.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/CVideoBtn.h"
#include "common/QuenzilAd.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "support/JvmEnvironment.h"

namespace {

// The initialiser calls support::useJvm() while the program loads, before gtest runs the first
// test.
static const bool kJvm = support::useJvm();

const char* const kInterstitial = "AdsManager.showInterstitialStatic()";

// The bridge keeps its request counter, hide flags and callback in static fields that outlive a
// test, so they are reset on both sides of each one. A callback left behind could still refer to a
// finished test's fixture or local variables.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() { resetBridge(); }
    ~AdsTest() override { resetBridge(); }

    static void resetBridge() {
        QuenzilAd::m_InterstitialReqTimes = 0;
        QuenzilAd::m_hideBanner = 0;
        QuenzilAd::m_hideIntercept = 0;
        QuenzilAd::s_videoCallback = nullptr;
    }

    // The requests (counted from 1) that showed an interstitial.
    static std::vector<int> shownOf(int requests, int every) {
        std::vector<int> shown;
        for (int i = 1; i <= requests; ++i) {
            // Cleared before each request, so that a recorded call belongs to request i and not to
            // an earlier one.
            jvm::clearRecord();
            QuenzilAd::showInterstitial(every);
            if (jvm::recorded(kInterstitial)) shown.push_back(i);
        }
        return shown;
    }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
};

TEST_F(AdsTest, TheOnlineFrequencyWinsOnlyWhenItIsAWholeNumberAboveZero) {
    struct Case {
        const char* name;
        const char* interadtimes;  // null: missing
        std::vector<int> shown;
    } cases[] = {
        {"\"3\"", "3", {3, 6, 9}},
        {"\"abc\"", "abc", {2, 4, 6, 8}},
        {"missing", nullptr, {2, 4, 6, 8}},
        {"\"0\"", "0", {2, 4, 6, 8}},
        {"\"-3\"", "-3", {2, 4, 6, 8}},
        {"\"3x\"", "3x", {2, 4, 6, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is static, and nine requests at a frequency of 2 end in the middle of a
        // cycle, so each case has to start it over.
        QuenzilAd::m_InterstitialReqTimes = 0;
        if (c.interadtimes)
            jvm::setConfig("online.interadtimes", c.interadtimes);
        else
            jvm::removeConfig("online.interadtimes");
        // An accepted "3" shows requests 3, 6 and 9; a refused value falls back to the 2 passed
        // here. "3x" is refused as a whole instead of being read as 3.
        EXPECT_EQ(shownOf(9, 2), c.shown);
    }
}

TEST_F(AdsTest, ACounterRunPast9999StartsAgain) {
    jvm::setConfig("online.interadtimes", "3");
    QuenzilAd::m_InterstitialReqTimes = 10000;
    // The passed frequency of 1 would show every request, so the gaps prove that the online 3 is
    // in force. From 10000 the count begins again at the first request and reaches 3 at the third.
    EXPECT_EQ(shownOf(6, 1), (std::vector<int>{3, 6}));
    // At 9999 the next request still counts on (to 10000, past the frequency); the one after
    // starts again.
    QuenzilAd::m_InterstitialReqTimes = 9999;
    EXPECT_EQ(shownOf(7, 1), (std::vector<int>{4, 7}));
}

TEST_F(AdsTest, HiddenInterstitialsAndBannersAreNoLongerAskedFor) {
    QuenzilAd::setHideIntercept();
    EXPECT_TRUE(shownOf(4, 1).empty());
    jvm::clearRecord();
    QuenzilAd::showInterstitialExc();
    EXPECT_FALSE(jvm::recorded(kInterstitial));

    QuenzilAd::showBanner(2);
    EXPECT_TRUE(jvm::recorded("AdsManager.showBannerStatic(2)"));
    // Removes the earlier showBannerStatic(2), which the emptiness check at the end would
    // otherwise find. While banners are hidden, showBanner still stores the position but makes no
    // Java call.
    jvm::clearRecord();
    QuenzilAd::setHideBanner();
    EXPECT_TRUE(jvm::recorded("AdsManager.hideBannerStatic()"));
    QuenzilAd::showBanner(1);
    EXPECT_EQ(QuenzilAd::m_bannerPos, 1);
    EXPECT_TRUE(jvm::recordedWith("AdsManager.showBannerStatic").empty());
}

TEST_F(AdsTest, TheBannerOffsetIsTheScreensWholeNumberOrZero) {
    jvm::setConfig("online.AdOffsettetris_free", "40");
    jvm::setConfig("online.AdOffsettetris_fall", "4o");
    jvm::setConfig("online.AdOffset", "-12");
    // A named screen reads its own key, online.AdOffset followed by the name. A malformed value
    // ("4o" ends in a letter) or a missing one gives 0 and does not fall back to the general key,
    // which serves the null name. Negative offsets are accepted.
    EXPECT_EQ(QuenzilAd::getAdBannerOffset("tetris_free"), 40);
    EXPECT_EQ(QuenzilAd::getAdBannerOffset("tetris_fall"), 0);
    EXPECT_EQ(QuenzilAd::getAdBannerOffset("DrMario"), 0);
    EXPECT_EQ(QuenzilAd::getAdBannerOffset(nullptr), -12);
}

// Gives the video button a layer in a running scene. The callback passed by make() stores each
// result in order and whether the latest one arrived on the main thread.
class VideoAdsTest : public AdsTest {
protected:
    VideoAdsTest() {
        engine::Scene* scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        scene->addChild(m_layer);
        m_driver.runScene(scene);
    }

    CVideoBtn* make() {
        return QuenzilAd::createVideoPalyBtn(m_layer, "ico_video.png", engine::Vec2(70, 960), 10, VIDEO_FLAG_ALIVE,
                                             [this](int result) {
                                                 m_results.push_back(result);
                                                 m_onMain = engine::Director::getInstance()->isMainThread();
                                             });
    }

    engine::Layer* m_layer = nullptr;
    std::vector<int> m_results;
    bool m_onMain = false;
};

TEST_F(VideoAdsTest, TheButtonStartsAsTheJavaPartReportsItsVideos) {
    struct Case {
        const char* videoReady;
        const char* showVideo;
        int status;
    } cases[] = {{"true", "true", 2}, {"false", "true", 1}, {"true", "false", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.videoReady) + " " + c.showVideo);
        // Both settings come before make() because the button takes its starting state from them:
        // showVideo "false" hides it even with a video ready, and otherwise videoReady decides
        // between enabled (2) and visible but disabled (1).
        jvm::setConfig("videoReady", c.videoReady);
        jvm::setConfig("showVideo", c.showVideo);
        CVideoBtn* button = make();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(QuenzilAd::getVideoStatus(), c.status);
        EXPECT_EQ(button->isVisible(), c.status != 0);
        if (c.status != 0) {
            EXPECT_EQ(button->isEnabled(), c.status == 2);
        }
        // Taken off the layer so that the next case has just its own button there.
        button->removeFromParent();
    }
}

TEST_F(VideoAdsTest, ARewardedVideosResultReachesTheStoredCallbackOnceOnTheMainThread) {
    jvm::setConfig("videoReady", "true");
    jvm::setConfig("videoResult", "1");
    CVideoBtn* button = make();
    ASSERT_NE(button, nullptr);
    m_driver.step();
    jvm::clearRecord();
    ASSERT_TRUE(m_driver.tap(button->convertToWorldSpace(engine::Vec2(button->getContentSize().width / 2,
                                                                      button->getContentSize().height / 2))));
    EXPECT_EQ(jvm::recordedWith("AdsManager.showVideoStatic"), std::vector<std::string>{"AdsManager.showVideoStatic(1)"});
    EXPECT_TRUE(m_results.empty()) << "the result ran inside the Java part's call";
    // The result waits for a later frame. Running three of them also leaves time for a second
    // delivery, which would show up as {1, 1}.
    m_driver.step(3);
    EXPECT_EQ(m_results, std::vector<int>{1});
    EXPECT_TRUE(m_onMain);
}

TEST_F(VideoAdsTest, TheJavaSidesStatusReportsReachTheButtonOnTheMainThread) {
    CVideoBtn* button = make();
    ASSERT_NE(button, nullptr);
    auto report = [](int status) {
        // A separate thread plays the Java side: it calls the native method and then detaches, as
        // JNI requires of an attached thread before it ends. Because join() waits for the report,
        // a button that is still disabled afterwards means that the change is held for the main
        // thread's next frame.
        std::thread javaThread([status] {
            JNIEnv* env = jvm::env();
            jclass cls = jvm::findClass("com/quenzil/game/UserGameHelper");
            env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "nativeSetVideoButtonStatus", "(I)V"), status);
            env->DeleteLocalRef(cls);
            jvm::detachCurrentThread();
        });
        javaThread.join();
    };
    QuenzilAd::setVideoButtonStatus(1);
    report(2);
    EXPECT_FALSE(button->isEnabled()) << "the Java thread touched the button";
    m_driver.step();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(QuenzilAd::getVideoStatus(), 2);
    report(0);
    m_driver.step();
    EXPECT_FALSE(button->isVisible());
}

TEST_F(VideoAdsTest, AVideoEndWithoutAStoredCallbackDoesNothing) {
    QuenzilAd::afterVideo(1);
    // A video started with an empty callback still reaches the Java part; its end then has nothing
    // to call and must pass over it.
    QuenzilAd::playVideo(0, nullptr);
    QuenzilAd::afterVideo(1);
    EXPECT_TRUE(jvm::recorded("AdsManager.showVideoStatic(0)"));
}

TEST_F(VideoAdsTest, AVideoReportedTwiceRewardsOnce) {
    int rewards = 0;
    QuenzilAd::playVideo(0, [&rewards](int) { ++rewards; });
    // The first paying result uses up the stored callback, so the repeat finds none. Each
    // playVideo stores a new one, which is why the second video pays again.
    QuenzilAd::afterVideo(1);
    QuenzilAd::afterVideo(1);
    EXPECT_EQ(rewards, 1) << "one video paid twice";
    QuenzilAd::playVideo(0, [&rewards](int) { ++rewards; });
    QuenzilAd::afterVideo(1);
    EXPECT_EQ(rewards, 2) << "the next video went unpaid";

    // A result that pays nothing does not spend the video: its late watched result still pays.
    std::vector<int> results;
    QuenzilAd::playVideo(0, [&results](int r) { results.push_back(r); });
    QuenzilAd::afterVideo(0);
    // The 0 was passed on and left the callback in place; this 1 is passed on and uses it up, so
    // the next 1 is dropped and the list stays {0, 1}.
    QuenzilAd::afterVideo(1);
    QuenzilAd::afterVideo(1);
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
}

}  // namespace
