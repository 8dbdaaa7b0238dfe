// Reference counting and the autorelease pool drained after each frame.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

using engine::Node;

// Counts its destructions so a test can see when the pool frees it.
class CountedNode : public Node {
public:
    static int destroyed;
    static CountedNode* create() { return engine::createInstance<CountedNode>(); }
    ~CountedNode() override { ++destroyed; }
};
int CountedNode::destroyed = 0;

class PoolTest : public ::testing::Test {
protected:
    // The count is static and carries over between tests, so each one starts it again from zero.
    void SetUp() override { CountedNode::destroyed = 0; }
    engine::testing::TestDriver driver;
};

TEST_F(PoolTest, UnownedNodeDoesNotSurviveTheFrame) {
    CountedNode::create();
    EXPECT_EQ(CountedNode::destroyed, 0);  // alive until the frame ends
    driver.step();
    EXPECT_EQ(CountedNode::destroyed, 1);
}

TEST_F(PoolTest, NodeKeptByParentOrRetainSurvivesTheFrame) {
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    CountedNode* child = CountedNode::create();
    scene->addChild(child);
    CountedNode* held = CountedNode::create();
    held->retain();
    driver.step(3);
    EXPECT_EQ(CountedNode::destroyed, 0);
    // The pool's reference went with the first frame, leaving the parent's alone.
    EXPECT_EQ(child->getReferenceCount(), 1u);

    child->removeFromParent();  // the parent held the last reference
    EXPECT_EQ(CountedNode::destroyed, 1);
    held->release();
    EXPECT_EQ(CountedNode::destroyed, 2);
}

// A zero delay fires in the very next frame, and the node joins the same pool that this frame
// drains at its end, so one step both makes and frees it.
TEST_F(PoolTest, NodeMadeDuringTheFrameIsFreedAtThatFramesEnd) {
    driver.runScene(engine::Scene::create());
    driver.runningScene()->scheduleOnce([](float) { CountedNode::create(); }, 0.f, "make");
    driver.step();
    EXPECT_EQ(CountedNode::destroyed, 1);
}

TEST_F(PoolTest, RefPtrHoldsAcrossFramesAndReleasesOnReset) {
    {
        engine::RefPtr<CountedNode> holder(CountedNode::create());
        driver.step(2);
        EXPECT_EQ(CountedNode::destroyed, 0);
    }
    // The holder's own reference outlived the pool's, so leaving the scope drops the last one and
    // frees the node at once, with no further frame.
    EXPECT_EQ(CountedNode::destroyed, 1);
}

}  // namespace
