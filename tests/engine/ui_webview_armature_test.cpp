// The web view stand-in (the JavaScript-interface scheme, the load callbacks, the frame) and the
// skeletal-animation node (made from an armature file, playing by index or by name, showing its frames).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestPictures.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Snapshot.h"
#include "engine/ui/WebView.h"
#include "ui_support.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A page whose four callbacks write into one list, so a test can check their order and also which
// of them stayed silent.
class WebViewTest : public uitest::UiTest {
protected:
    WebViewTest() {
        web = WebView::create();
        // With the anchor in the bottom left corner, the position is that corner and the page
        // covers x 0..720, y 140..1140. The strip below y 140 stays free for the touch test.
        web->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        web->setPosition(0, 140);
        web->setContentSize(Size(720, 1000));
        web->setJavascriptInterfaceScheme("ccjs");
        // The answer decides whether the load goes on: a URL with "blocked" in it gets false. The
        // question is logged first, so refused URLs show up in the list as well.
        web->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            calls.push_back("should " + url);
            return url.find("blocked") == std::string::npos;
        });
        web->setOnDidFinishLoading([this](WebView*, const std::string& url) { calls.push_back("finished " + url); });
        web->setOnDidFailLoading([this](WebView*, const std::string& url) { calls.push_back("failed " + url); });
        web->setOnJSCallback([this](WebView*, const std::string& url) { calls.push_back("js " + url); });
        scene()->addChild(web, 1);
    }
    WebView* web = nullptr;
    std::vector<std::string> calls;
};

TEST_F(WebViewTest, SchemeUrlGoesToTheJsCallbackAndIsNotLoaded) {
    web->loadURL("ccjs://close?code=1");
    // The single entry also shows that a URL of the scheme skips the "should" question, and that
    // neither "finished" nor "failed" follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"js ccjs://close?code=1"}));
    EXPECT_EQ(web->getState(), WebView::State::IDLE);
    EXPECT_EQ(web->getCurrentURL(), "");
    // A page link of the scheme is handed over the same way; a look-alike scheme is a page.
    web->loadURL("https://example.test/agreement");
    // The colon alone ends the scheme, so no slashes are needed. False means the page did not
    // move, which is why the agreement URL is still the current one.
    EXPECT_FALSE(web->navigate("ccjs:back"));
    EXPECT_EQ(web->getCurrentURL(), "https://example.test/agreement");
    // Comparing just the first four letters would take this for the scheme "ccjs". The name has to
    // match up to the colon.
    EXPECT_TRUE(web->navigate("ccjsx://page"));
    EXPECT_EQ(web->getCurrentURL(), "ccjsx://page");
}

TEST_F(WebViewTest, RefusedUrlIsNotLoaded) {
    web->loadURL("https://example.test/blocked");
    // A refusal is not a failed load: the state stays IDLE and the "failed" callback is not
    // called. The refusal can be read from the records.
    EXPECT_EQ(web->getState(), WebView::State::IDLE);
    EXPECT_EQ(web->getRecords().back(), "refused https://example.test/blocked");
    EXPECT_FALSE(web->finishLoading()) << "nothing is loading";
    EXPECT_EQ(calls, (std::vector<std::string>{"should https://example.test/blocked"}));
}

TEST_F(WebViewTest, LoadEndsWithOneFinishedOrFailedCallback) {
    web->loadURL("https://example.test/a");
    // A load stays open until the test ends it with finishLoading or failLoading. The first of
    // these calls closes it, and later ones return false without a callback.
    EXPECT_EQ(web->getState(), WebView::State::LOADING);
    EXPECT_TRUE(web->finishLoading());
    EXPECT_FALSE(web->finishLoading());
    EXPECT_FALSE(web->failLoading());
    web->loadURL("https://example.test/b");
    EXPECT_TRUE(web->failLoading());
    EXPECT_EQ(web->getState(), WebView::State::FAILED);
    EXPECT_EQ(calls, (std::vector<std::string>{"should https://example.test/a", "finished https://example.test/a",
                                               "should https://example.test/b", "failed https://example.test/b"}));
    // The failed page b still counts as a step in the history, so going back from it leads to a.
    EXPECT_TRUE(web->canGoBack());
    web->goBack();
    EXPECT_EQ(web->getCurrentURL(), "https://example.test/a");
}

TEST_F(WebViewTest, MissingPackagedPageFailsAtOnce) {
    web->loadFile("pages/none.html");
    EXPECT_EQ(web->getState(), WebView::State::FAILED);
    EXPECT_EQ(calls.back(), "failed file://pages/none.html");
}

TEST_F(WebViewTest, VisibleFrameIsTheWidgetsRectangleWhileShown) {
    EXPECT_TRUE(web->getVisibleFrame().equals(Rect(0, 140, 720, 1000)));
    // The scene is hidden, not the web view, so the frame has to take the parents' visibility into
    // account.
    scene()->setVisible(false);
    EXPECT_TRUE(web->getVisibleFrame().equals(Rect::ZERO));
    scene()->setVisible(true);
    web->removeFromParent();
    // No step has run since the view was made, so the pointer can still be asked after the
    // removal. Outside a running scene the frame is empty.
    EXPECT_TRUE(web->getVisibleFrame().equals(Rect::ZERO));
}

TEST_F(WebViewTest, PageTakesTheTouchesOnItsFrame) {
    bool under = false;
    auto* listener = EventListenerTouchOneByOne::create();
    // The assignment is also the return value, so the listener notes the touch and claims it. It
    // does no hit test of its own and would hear a tap anywhere on the screen.
    listener->onTouchBegan = [&](Touch*, Event*) { return under = true; };
    Node* game = Node::create();
    scene()->addChild(game, 0);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, game);
    // The point lies inside y 140..1140, and the page at z 1 is in front of the game node at z 0.
    // The page needs no call to enable its touches.
    driver.tap(Vec2(360, 600));
    EXPECT_FALSE(under);
    driver.tap(Vec2(360, 60));  // under the page, in the header
    EXPECT_TRUE(under);
}

// ---------------------------------------------------------------- armature

class ArmatureTest : public uitest::UiTest {
protected:
    ArmatureTest() {
        // The manager is shared by the whole process, so it is emptied here and again in the
        // destructor. Otherwise armatures of one test would be found by the next.
        ArmatureDataManager::getInstance()->clear();
        folder = driver.writablePath();
        // Files are written with the full path but loaded by their bare names, which works because
        // this folder is the search path.
        FileUtils::getInstance()->setSearchPaths({folder});
    }
    ~ArmatureTest() override { ArmatureDataManager::getInstance()->clear(); }
    // A failed ASSERT leaves just this helper, not the test that called it. The test is marked as
    // failed but runs on.
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, folder + name));
    }
    std::string folder;
};

TEST_F(ArmatureTest, ArmatureFromItsFilePlaysByIndexAndByName) {
    write("box.ExportJson", R"({"armatures": [{"name": "box", "size": [120, 96],
        "animations": [{"name": "open", "loop": false}, {"name": "idle"}]}]})");
    // Of the three files just the JSON one has been written. The absent picture and plist do not
    // make the call fail.
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("box0.png", "box0.plist", "box.ExportJson"));
    Armature* box = Armature::create("box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->hasData());
    EXPECT_EQ(box->getContentSize(), Size(120, 96));
    ArmatureAnimation* a = box->getAnimation();
    // The index follows the order in the file, so 0 is "open" and 1 is "idle". "idle" names no
    // loop flag, and below it turns out to loop by default.
    a->playWithIndex(0);
    EXPECT_EQ(a->getCurrentMovementID(), "open");
    EXPECT_FALSE(a->isLoop()) << "the file's own loop flag";
    a->play("idle");
    EXPECT_TRUE(a->isLoop());
    // The last argument is the loop flag. Its 1 overrules the "loop": false that the file gives
    // for "open".
    a->play("open", -1, 1);
    EXPECT_TRUE(a->isLoop()) << "the caller's loop flag wins";
    a->play("jump");
    // With two animations the last index is 1, so 2 is the first one out of range. Both refusals
    // are recorded, and "open" stays the current animation.
    a->playWithIndex(2);
    EXPECT_EQ(a->getCurrentMovementID(), "open") << "unknown animations play nothing";
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->getRecords(), (std::vector<std::string>{"playWithIndex 0 loop=0", "play idle loop=1",
                                                         "play open loop=1", "refused jump", "refused #2", "stop"}));
}

TEST_F(ArmatureTest, ArmatureWithoutDataIsStillMadeAndRecords) {
    // An unknown name still gives a node, not null, so code that plays on it goes on working. The
    // gap shows in hasData and in the log.
    Armature* a = Armature::create("liubianxing baoxiang");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->hasData());
    a->getAnimation()->playWithIndex(0);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementIndex(), 0);
    EXPECT_TRUE(Log::contains("no armature data for \"liubianxing baoxiang\""));
}

TEST_F(ArmatureTest, MissingOrBrokenArmatureFileIsRefusedWithALogLine) {
    // A parser that calls itself for each bracket could run out of stack on this, so the depth has
    // to be refused. The string must outlive the table below, which keeps a bare pointer into it.
    const std::string deep = R"({"armatures": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    struct Case {
        const char* what;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"armatures\": ["},
        {"nested 200,000 deep", deep.c_str()},
        {"no list", R"({"armature": {}})"},
        {"a nameless armature", R"({"armatures": [{"animations": []}]})"},
        {"a size out of range", R"({"armatures": [{"name": "x", "size": [1e9, 2]}]})"},
        {"frames that are no list", R"({"armatures": [{"name": "x", "animations": [{"name": "a", "frames": "f.png"}]}]})"},
        {"a frame that is no name", R"({"armatures": [{"name": "x", "animations": [{"name": "a", "frames": [3]}]}]})"},
        {"a frame rate of nothing", R"({"armatures": [{"name": "x", "animations": [{"name": "a", "frameRate": 0}]}]})"},
        {"a frame rate out of range",
         R"({"armatures": [{"name": "x", "animations": [{"name": "a", "frameRate": 1e9}]}]})"},
    };
    for (const Case& c : cases) {
        // Exactly one line is expected per case, so the lines of the case before have to go first.
        Log::clear();
        if (c.text) write("bad.ExportJson", c.text);
        else FileUtils::getInstance()->removeFile(folder + "bad.ExportJson");
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("bad.ExportJson")) << c.what;
        EXPECT_EQ(Log::lines().size(), 1u) << c.what;
        // Several cases name a valid armature "x" and go wrong later, in its size or its
        // animations. Nothing of such a file may stay registered.
        EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("x"), nullptr) << c.what;
    }
}

// Two 10 x 10 frames side by side in one atlas: red, then green.
void writeTwoFrameAtlas(const std::string& folder) {
    ASSERT_TRUE(support::writeRedGreenHalvesPng(folder + "blink0.png"));
    std::string plist = "<plist version=\"1.0\"><dict><key>frames</key><dict>";
    // For k = 0 the rectangle is {{0,0},{10,10}}, for k = 1 it is {{10,0},{10,10}}. The keys
    // f0.png and f1.png are the names the armature file uses for its frames.
    for (int k = 0; k < 2; ++k)
        plist += "<key>f" + std::to_string(k) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(10 * k) +
                 ",0},{10,10}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                 "<key>sourceSize</key><string>{10,10}</string></dict>";
    plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(plist, folder + "blink0.plist"));
}

TEST_F(ArmatureTest, FramesOfAnAnimationStepOnTheFrameClockAndAreShown) {
    writeTwoFrameAtlas(folder);
    // At a frame rate of 10 a picture stands for 0.1 seconds, so a run of either animation takes
    // 0.2 seconds.
    write("blink.ExportJson", R"({"armatures": [{"name": "blink", "size": [10, 10], "animations": [
        {"name": "loop", "frameRate": 10, "frames": ["f0.png", "f1.png"]},
        {"name": "once", "loop": false, "frameRate": 10, "frames": ["f0.png", "f1.png"]}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("blink0.png", "blink0.plist", "blink.ExportJson"));
    Armature* blink = Armature::create("blink");
    ASSERT_NE(blink, nullptr);
    blink->setPosition(Vec2(50, 50));
    scene()->addChild(blink);
    // The colour under the armature's centre (y up), as 0xRRGGBB.
    auto shown = [] {
        RefPtr<Image> image(captureSnapshot());
        // Image rows count from the top, so the point 50 above the bottom is row height - 1 - 50.
        // The shift drops the alpha byte: 0xFF0000FF becomes 0xFF0000.
        return image->getPixelRGBA(50, image->getHeight() - 1 - 50) >> 8;
    };
    blink->getAnimation()->playWithIndex(0);
    // The snapshot shows what has been drawn, so a frame has to run before the first colour is
    // read.
    driver.step(1);
    EXPECT_EQ(shown(), 0xFF0000u);
    driver.advance(0.1f);
    EXPECT_EQ(shown(), 0x00FF00u);
    driver.advance(0.1f);
    EXPECT_EQ(shown(), 0xFF0000u) << "a looping animation starts over";
    blink->getAnimation()->play("once");
    // 0.35 seconds is well past the 0.2 that the two frames need. A looping animation would still
    // be playing here.
    driver.advance(0.35f);
    EXPECT_FALSE(blink->getAnimation()->isPlaying()) << "a once-only animation ends";
    EXPECT_EQ(blink->getAnimation()->getCurrentFrameIndex(), 1);
    EXPECT_EQ(shown(), 0x00FF00u) << "and stays on its last frame";
    blink->getAnimation()->playWithIndex(0);
    blink->getAnimation()->pause();
    // 0.15 seconds is longer than one frame of 0.1, so without the pause the index would have
    // moved on to 1.
    driver.advance(0.15f);
    EXPECT_EQ(blink->getAnimation()->getCurrentFrameIndex(), 0) << "a paused animation keeps its frame";
}

}  // namespace
