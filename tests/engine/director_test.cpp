// Director: scene changes at frame boundaries, the scene stack, the window and the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace engine;

// Shared by the whole file because a scene logs even from its destructor, when no test holds it
// any more. Tests clear it again just before the step they examine, to cut off the events of their
// own set-up.
std::vector<std::string> g_events;

// Logs its life cycle and its updates.
class LoggingScene : public Scene {
public:
    // A failed creation is passed on as nullptr. The name goes in before the scene can run,
    // because each logged event starts with it.
    static LoggingScene* create(const std::string& name) {
        auto* s = createInstance<LoggingScene>();
        if (s) s->setName(name);
        return s;
    }
    ~LoggingScene() override { g_events.push_back(getName() + ".destroyed"); }
    // Entering logs after the base call, while the two exit hooks log before theirs. Updates are
    // asked for on each entry, so a scene that comes back from the stack asks again; the push and
    // pop test still expects one A.update for that frame.
    void onEnter() override {
        Scene::onEnter();
        g_events.push_back(getName() + ".onEnter");
        scheduleUpdate();
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        g_events.push_back(getName() + ".onEnterTransitionDidFinish");
    }
    void onExitTransitionDidStart() override {
        g_events.push_back(getName() + ".onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_events.push_back(getName() + ".onExit");
        Scene::onExit();
    }
    void update(float) override { g_events.push_back(getName() + ".update"); }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    void TearDown() override { g_events.clear(); }
    Director* director() const { return Director::getInstance(); }
    // As a member it is built before SetUp and destroyed after TearDown, so a scene released that
    // late can still log after the last clear. The clear in the next SetUp drops such leftovers.
    engine::testing::TestDriver driver;
};

TEST_F(DirectorTest, ReplacementTakesEffectAtTheStartOfTheNextFrameOldSceneExitingFirst) {
    driver.runScene(LoggingScene::create("A"));
    driver.step();
    LoggingScene* b = LoggingScene::create("B");
    // The zero delay makes the request come from inside the next frame, so the test can tell the
    // frame that asks from the frame that switches.
    director()->getRunningScene()->scheduleOnce([&](float) { director()->replaceScene(b); }, 0.f, "go");
    g_events.clear();
    driver.step();  // the frame in which the replacement is asked for
    EXPECT_EQ(director()->getRunningScene()->getName(), "A");
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.update"}));
    g_events.clear();
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), b);
    // The switch comes before the updates, so B is updated in the same frame it enters. A is let
    // go only after B has finished entering, which is why its destruction comes between the two.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.onExitTransitionDidStart", "A.onExit", "B.onEnter",
                                                  "B.onEnterTransitionDidFinish", "A.destroyed", "B.update"}));
}

TEST_F(DirectorTest, ReplacementAskedBetweenFramesWaitsForTheNextFrame) {
    driver.runScene(LoggingScene::create("A"));
    director()->replaceScene(LoggingScene::create("B"));
    // Still A, because replaceScene only notes the new scene and the next step makes the change.
    EXPECT_EQ(director()->getRunningScene()->getName(), "A");
    driver.step();
    EXPECT_EQ(director()->getRunningScene()->getName(), "B");
}

TEST_F(DirectorTest, TwoReplacementsInOneFrameEnterOnlyTheLast) {
    driver.runScene(LoggingScene::create("A"));
    director()->replaceScene(LoggingScene::create("B"));
    director()->replaceScene(LoggingScene::create("C"));
    g_events.clear();
    driver.step();
    EXPECT_EQ(director()->getRunningScene()->getName(), "C");
    // B may still log its destruction, so only its onEnter is barred and the whole list is not
    // compared.
    for (const auto& e : g_events) EXPECT_NE(e, "B.onEnter");
}

TEST_F(DirectorTest, PushedSceneCoversTheOldOneWhichComesBackAfterPop) {
    driver.runScene(LoggingScene::create("A"));
    director()->pushScene(LoggingScene::create("B"));
    g_events.clear();
    driver.step();
    // Unlike a replacement there is no A.destroyed here: the stack keeps A alive while B covers
    // it, and the scene count of 2 confirms it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.onExitTransitionDidStart", "A.onExit", "B.onEnter",
                                                  "B.onEnterTransitionDidFinish", "B.update"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
    director()->popScene();
    g_events.clear();
    driver.step();
    // The popped scene has no place on the stack any more, so B is destroyed once A has entered
    // again, and A gets its update in the same frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"B.onExitTransitionDidStart", "B.onExit", "A.onEnter",
                                                  "A.onEnterTransitionDidFinish", "B.destroyed", "A.update"}));
    director()->popScene();  // the last scene: the director ends
    EXPECT_TRUE(director()->isEnded());
}

// The queued function is registered last but must run first, so the expected list shows the phases
// of a frame and not the order of the calls made here.
TEST_F(DirectorTest, FrameRunsQueueThenUpdatesThenTimersThenActions) {
    driver.runScene(Scene::create());
    Scene* s = director()->getRunningScene();
    std::vector<std::string> order;
    // A local class cannot use the test's local variables, so the node reaches the vector through
    // a pointer, which must be set before the first update.
    struct Updating : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    auto* n = createInstance<Updating>();
    n->order = &order;
    s->addChild(n);
    n->scheduleUpdate();
    n->schedule([&](float) { order.push_back("timer"); }, "t");
    n->runAction(CallFunc::create([&] { order.push_back("action"); }));
    director()->getScheduler()->performFunctionInMainThread([&] { order.push_back("queue"); });
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "update", "timer", "action"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingUntilStartedAgain) {
    driver.runScene(LoggingScene::create("A"));
    int queued = 0;
    director()->stopAnimation();
    director()->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    g_events.clear();
    // The queued function is held back, not dropped: three frames leave the count at 0, and the
    // first frame after startAnimation raises it to 1. The missed updates are not made up for, as
    // A logs just one.
    driver.step(3);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(queued, 0);
    director()->startAnimation();
    driver.step();
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.update"}));
}

TEST_F(DirectorTest, PausedDirectorSkipsUpdatesButStillChangesScenes) {
    driver.runScene(LoggingScene::create("A"));
    director()->pause();
    director()->replaceScene(LoggingScene::create("B"));
    g_events.clear();
    driver.step();
    EXPECT_EQ(director()->getRunningScene()->getName(), "B");
    // The enter and exit events of the switch are allowed while paused, so the loop looks only for
    // names that contain ".update".
    for (const auto& e : g_events) EXPECT_EQ(e.find(".update"), std::string::npos) << e;
    director()->resume();
    g_events.clear();
    driver.step();
    // B entered and asked for its updates during the pause; they start with the first frame after
    // resume.
    EXPECT_EQ(g_events, (std::vector<std::string>{"B.update"}));
}

TEST_F(DirectorTest, DeltaTimeIsTheAnimationInterval) {
    driver.runScene(Scene::create());
    std::vector<float> dts;
    director()->getRunningScene()->schedule([&](float dt) { dts.push_back(dt); }, "dt");
    director()->setAnimationInterval(1.f / 30.f);
    driver.step(2);
    // Exact comparison of floats works here because the frame hands on the interval itself, not a
    // measured time.
    EXPECT_EQ(dts, (std::vector<float>{1.f / 30.f, 1.f / 30.f}));
    driver.advance(1.f);
    // One second at 1/30 s makes 30 frames, which with the two stepped before gives 32.
    EXPECT_EQ(dts.size(), 32u);
}

// One row of inputs and expected results. The frame size and viewPort are in window pixels, the
// other sizes and the origin in design points, and the scales are pixels per design point.
struct PolicyCase {
    const char* name;
    Size frame, design;
    ResolutionPolicy policy;
    Size winSize, visibleSize;
    Vec2 visibleOrigin;
    float scaleX, scaleY;
    Rect viewPort;
};

// The axis scales here are 768/720 = 1.0667 and 1024/1280 = 0.8. SHOW_ALL takes the smaller: 720 x
// 0.8 = 576 pixels wide, which leaves (768 - 576) / 2 = 96 on each side. EXACT_FIT keeps both
// scales and so stretches the picture.
TEST(ResolutionPolicy, ScaleVisibleAreaAndViewPortFollowThePolicy) {
    // NO_BORDER takes the larger scale: the height becomes 1365.33 pixels, so 170.67 hang over at
    // each end and 1024 / 1.0667 = 960 points stay visible, starting at (1280 - 960) / 2 = 160.
    // The fixed policies keep one design side and work out the other, as in 768 / 0.8 = 960 for
    // FIXED_HEIGHT.
    const PolicyCase cases[] = {
        {"show-all 768x1024 for 720x1280", {768, 1024}, {720, 1280}, ResolutionPolicy::SHOW_ALL,
         {720, 1280}, {720, 1280}, {0, 0}, 0.8f, 0.8f, {96, 0, 576, 1024}},
        {"exact-fit 768x1024 for 720x1280", {768, 1024}, {720, 1280}, ResolutionPolicy::EXACT_FIT,
         {720, 1280}, {720, 1280}, {0, 0}, 768.f / 720.f, 0.8f, {0, 0, 768, 1024}},
        {"no-border 768x1024 for 720x1280", {768, 1024}, {720, 1280}, ResolutionPolicy::NO_BORDER,
         {720, 1280}, {720, 960}, {0, 160}, 768.f / 720.f, 768.f / 720.f, {0, -170.6667f, 768, 1365.3333f}},
        {"fixed-width 768x1024 for 720x1280", {768, 1024}, {720, 1280}, ResolutionPolicy::FIXED_WIDTH,
         {720, 960}, {720, 960}, {0, 0}, 768.f / 720.f, 768.f / 720.f, {0, 0, 768, 1024}},
        {"fixed-height 768x1024 for 720x1280", {768, 1024}, {720, 1280}, ResolutionPolicy::FIXED_HEIGHT,
         {960, 1280}, {960, 1280}, {0, 0}, 0.8f, 0.8f, {0, 0, 768, 1024}},
        {"show-all 1080x1920 for 720x1280", {1080, 1920}, {720, 1280}, ResolutionPolicy::SHOW_ALL,
         {720, 1280}, {720, 1280}, {0, 0}, 1.5f, 1.5f, {0, 0, 1080, 1920}},
    };
    for (const auto& c : cases) {
        engine::testing::DriverOptions options;
        options.frameSize = c.frame;
        options.designSize = c.design;
        options.policy = c.policy;
        // Lives for one pass of the loop, so each row starts with its own window and the driver
        // before it is already gone.
        engine::testing::TestDriver driver(options);
        Director* d = Director::getInstance();
        GLView* view = d->getOpenGLView();
        EXPECT_TRUE(d->getWinSize().equals(c.winSize, 1e-2f)) << c.name;
        EXPECT_TRUE(d->getVisibleSize().equals(c.visibleSize, 1e-2f)) << c.name;
        EXPECT_TRUE(d->getVisibleOrigin().equals(c.visibleOrigin, 1e-2f)) << c.name;
        EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-4f) << c.name;
        EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-4f) << c.name;
        EXPECT_TRUE(view->getViewPortRect().equals(c.viewPort, 1e-2f)) << c.name;
    }
}

// Window points count y downwards and design points upwards. With bars of 96 pixels and a scale of
// 0.8, the middle (384, 512) gives x = (384 - 96) / 0.8 = 360 and y = (1024 - 512) / 0.8 = 640.
// The other two points are the lower left and upper right corners of the picture.
TEST(ResolutionPolicy, WindowPixelsMapToDesignPointsThroughTheLetterbox) {
    engine::testing::DriverOptions options;
    options.frameSize = Size(768, 1024);
    options.designSize = Size(720, 1280);
    options.policy = ResolutionPolicy::SHOW_ALL;
    engine::testing::TestDriver driver(options);
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_TRUE(view->convertFramePointToWorld(Vec2(96, 1024)).equals(Vec2(0, 0)));
    EXPECT_TRUE(view->convertFramePointToWorld(Vec2(384, 512)).equals(Vec2(360, 640)));
    EXPECT_TRUE(view->convertFramePointToWorld(Vec2(672, 0)).equals(Vec2(720, 1280)));
}

TEST(DirectorReset, ResetDropsScenesSchedulesAndQueuedFunctions) {
    engine::testing::TestDriver driver;
    int ran = 0;
    driver.runScene(Scene::create());
    Director::getInstance()->getRunningScene()->schedule([&](float) { ++ran; }, "t");
    Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ++ran; });
    // Has to differ from the 1/60 s expected below, or the check of the interval would pass
    // without a reset.
    Director::getInstance()->setAnimationInterval(0.5f);
    engine::testing::TestDriver::resetEngine();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_FLOAT_EQ(Director::getInstance()->getAnimationInterval(), 1.f / 60.f);
    // Runs a frame with no scene at all. Both the timer and the queued function would raise ran,
    // so 0 shows that neither outlived the reset.
    Director::getInstance()->mainLoop();
    EXPECT_EQ(ran, 0);
}

}  // namespace
