// The rewarded-video button's look for each status the Java side reports, read from the scene
// dump, and its picture. Without the Java part no video button is offered, so a new button
// starts hidden.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/CVideoBtn.h"
#include "common/QuenzilAd.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

// Drives the video button through QuenzilAd and checks both the widget and its line in the scene
// dump. The fixture runs a scene with one layer, and make puts a button on that layer. The tests
// then report a status with setVideoButtonStatus, let the driver's time pass and compare look,
// scale and running actions. QuenzilAd keeps the current button in the static s_videoBtn, so a
// test that makes several buttons removes each before the next.
class VideoButtonTest : public ::testing::Test {
protected:
    VideoButtonTest() {
        engine::Scene* scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        scene->addChild(m_layer);
        m_driver.runScene(scene);
    }

    // The dump line of the video button.
    std::string buttonLine() const {
        const std::string dump = m_driver.dumpTree();
        size_t at = dump.find("\"VideoBtn\"");
        if (at == std::string::npos) return "";
        size_t begin = dump.rfind('\n', at);
        // With no newline before the name the button is on the first line, which starts at 0. If
        // no newline follows, the length passed to substr is huge and is cut at the end of the
        // dump.
        begin = begin == std::string::npos ? 0 : begin + 1;
        return dump.substr(begin, dump.find('\n', at) - begin);
    }

    CVideoBtn* make(const std::string& picture, int flag) {
        return QuenzilAd::createVideoPalyBtn(m_layer, picture, engine::Vec2(70, 960), 10, flag, [](int) {});
    }

    engine::testing::TestDriver m_driver;
    engine::Layer* m_layer = nullptr;
};

bool has(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }

TEST_F(VideoButtonTest, EachStatusGivesTheButtonItsLook) {
    CVideoBtn* button = make("ico_video.png", VIDEO_FLAG_GOLD);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(QuenzilAd::s_videoBtn, button);
    EXPECT_TRUE(has(buttonLine(), "#1 (70, 960)")) << buttonLine();
    EXPECT_TRUE(has(buttonLine(), " hidden")) << "no video buttons without the Java part: " << buttonLine();
    EXPECT_EQ(QuenzilAd::getVideoStatus(), 0);

    // The rows run in order on one button, so they also cover the changes between statuses: status
    // 1 comes first from the hidden start and again after 3, where nothing may be left of the
    // active look.
    struct Case {
        int status;
        bool hidden, disabled, dim;
    } cases[] = {
        {1, false, true, false},  // the dump names a disabled widget "disabled" whatever its brightness
        {2, false, false, false},
        {0, true, false, false},
        {3, false, false, false},
        {1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        QuenzilAd::setVideoButtonStatus(c.status);
        m_driver.step();
        const std::string line = buttonLine();
        EXPECT_EQ(has(line, " hidden"), c.hidden) << line;
        EXPECT_EQ(has(line, "disabled"), c.disabled) << line;
        EXPECT_EQ(has(line, " dim"), c.dim) << line;
        EXPECT_EQ(QuenzilAd::getVideoStatus(), c.status);
        // The dump cannot show dimming on a disabled widget, so brightness is asked of the button
        // itself, along with the pulse being gone and the scale being back at 1.
        if (c.status == 1) {
            EXPECT_FALSE(button->isBright());
            EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
            EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
        }
    }
}

TEST_F(VideoButtonTest, AnActiveButtonPulsesAndAReportRepeatedMidPulseStartsItAgain) {
    CVideoBtn* button = make("ico_video.png", VIDEO_FLAG_GOLD);
    ASSERT_NE(button, nullptr);
    QuenzilAd::setVideoButtonStatus(2);
    // The pulse takes 0.8 s to grow to 1.1 and 0.8 s to shrink back to 1.0.
    m_driver.advance(0.8f);
    EXPECT_NEAR(button->getScale(), 1.1f, 0.01f);
    m_driver.advance(0.8f);
    EXPECT_NEAR(button->getScale(), 1.0f, 0.01f);
    m_driver.advance(0.4f);
    // At 2.0 s the button is on its way up again. The repeated report must reset the scale and
    // replace the running action; 0.8 s later the new pulse is at its peak, while the old one
    // would already be shrinking.
    QuenzilAd::setVideoButtonStatus(2);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u) << "two pulses fight over the scale";
    m_driver.advance(0.8f);
    EXPECT_NEAR(button->getScale(), 1.1f, 0.01f);
    QuenzilAd::setVideoButtonStatus(1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    m_driver.advance(0.5f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "a dimmed button kept pulsing";
}

TEST_F(VideoButtonTest, AMissingPictureFallsBackToTheKindsOwn) {
    const std::string own = m_driver.writablePath() + "my_video.png";
    // The file has to exist but need not be a picture: the last case expects its path to be kept
    // although the content is plain text.
    std::ofstream(own) << "not drawn";
    // A missing picture is replaced according to the flag. Flag 5 has no picture of its own, so
    // the missing name stays as given.
    struct Case {
        std::string picture;
        int flag;
        std::string shown;
    } cases[] = {
        {"missing.png", VIDEO_FLAG_GOLD, "ico_video.png"},
        {"missing.png", VIDEO_FLAG_ALIVE, "ico_video_alive.png"},
        {"missing.png", 5, "missing.png"},
        {own, VIDEO_FLAG_ALIVE, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture + " " + std::to_string(c.flag));
        CVideoBtn* button = make(c.picture, c.flag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalFile(), c.shown);
        EXPECT_EQ(button->getName(), "VideoBtn");
        button->removeFromParent();
    }
}

TEST_F(VideoButtonTest, AGoneButtonIsForgottenAndItsStatusNoLongerChanges) {
    CVideoBtn* button = make("ico_video.png", VIDEO_FLAG_GOLD);
    ASSERT_NE(button, nullptr);
    QuenzilAd::setVideoButtonStatus(2);
    button->removeFromParent();
    m_driver.step();
    EXPECT_EQ(QuenzilAd::s_videoBtn, nullptr);
    QuenzilAd::setVideoButtonStatus(1);  // nothing to change, and nothing breaks
    // Status 1 was reported with no button present, so the status stays at the 2 set while the
    // button was there.
    EXPECT_EQ(QuenzilAd::getVideoStatus(), 2);
}

}  // namespace
