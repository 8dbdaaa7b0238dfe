// The test driver's own promises: the tree dump, frame counting, a fresh state per driver.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace engine;

TEST(TestDriver, DumpShowsClassNameTagPositionVisibilityAndDescription) {
    engine::testing::TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 192), 100, 50);
    scene->addChild(shade, 1, "Shade");
    Node* n = Node::create();
    n->setTag(12);
    n->setPosition(3.5f, -2);
    n->setVisible(false);
    shade->addChild(n);
    // Each level indents by two spaces. A name appears in quotes and a tag after #, and each is
    // left out when not set, as on the scene; the layer's alpha of 192 is shown as its opacity.
    EXPECT_EQ(driver.dumpTree(),
              "Scene (0, 0)\n"
              "  LayerColor \"Shade\" (0, 0) color=(0,0,0) opacity=192 size=100x50\n"
              "    Node #12 (3.5, -2) hidden\n");
    EXPECT_EQ(driver.find("Shade"), shade);
    EXPECT_EQ(driver.findByTag(12), n);
}

TEST(TestDriver, AdvanceStepsWholeFramesCoveringTheTime) {
    engine::testing::TestDriver driver;
    const auto start = Director::getInstance()->getTotalFrames();
    driver.advance(1.f);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - start, 60u);
    driver.advance(0.01f);
    // 0.01 s is shorter than a frame of 1/60 s, so it is rounded up to one whole frame, the 61st.
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - start, 61u);
}

// The inner scope ends the first driver before the second is made. What was changed in it is
// checked afterwards: the running scene, the frame interval, the log and the folder. Only the
// folder's path is kept outside, to compare with the new one.
TEST(TestDriver, EachDriverStartsFromAFreshDirectorAndWritableFolder) {
    std::string first;
    {
        engine::testing::TestDriver driver;
        driver.runScene(Scene::create());
        Director::getInstance()->setAnimationInterval(0.25f);
        engine::log("from the first driver");
        first = driver.writablePath();
        EXPECT_TRUE(driver.logContains("from the first driver"));
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), first);
    }
    engine::testing::TestDriver driver;
    EXPECT_EQ(driver.runningScene(), nullptr);
    EXPECT_FLOAT_EQ(Director::getInstance()->getAnimationInterval(), 1.f / 60.f);
    EXPECT_FALSE(driver.logContains("from the first driver"));
    EXPECT_NE(driver.writablePath(), first);
    EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(driver.writablePath()));
}

}  // namespace
