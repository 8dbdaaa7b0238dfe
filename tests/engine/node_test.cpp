// Node: drawing order, transforms, cascading opacity and colour, lookup, life cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace engine;

// Each test starts with an empty scene already running, so a node added to it enters at once.
// Nodes left outside it live until the pool is drained at a frame's end.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { driver.runScene(Scene::create()); }
    Scene* scene() const { return driver.runningScene(); }
    engine::testing::TestDriver driver;
};

// Records the order in which the drawing walk reaches it.
class DrawnNode : public Node {
public:
    std::vector<std::string>* drawn = nullptr;
    void draw(Renderer*, const AffineTransform&) override { drawn->push_back(getName()); }
};

// Arrival breaks ties: a2 and c2 share z 2 and a2 was added first, so it comes before c2. The
// names are read before any visit, so getChildren must already give the sorted order.
TEST_F(NodeTest, ChildrenAreOrderedByZOrderThenArrivalAndDrawnThatWay) {
    std::vector<std::string> drawn;
    auto add = [&](const std::string& name, int z) {
        auto* n = createInstance<DrawnNode>();
        n->drawn = &drawn;
        scene()->addChild(n, z, name);
        return n;
    };
    add("a2", 2);
    add("b-1", -1);
    DrawnNode* c = add("c2", 2);
    add("d0", 0);
    std::vector<std::string> names;
    for (Node* n : scene()->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"b-1", "d0", "a2", "c2"}));

    // Re-ordering to the same z makes it the latest arrival among equals.
    scene()->getChildByName("a2")->setLocalZOrder(2);
    c->setLocalZOrder(-5);
    scene()->visit(nullptr, AffineTransform::IDENTITY);
    EXPECT_EQ(drawn, (std::vector<std::string>{"c2", "b-1", "d0", "a2"}));
}

TEST_F(NodeTest, ConversionGoesThroughRotatedAndScaledParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: the parent's x axis points down
    parent->setScale(2);
    scene()->addChild(parent);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's (10, 0) is doubled to (20, 0) and turned clockwise to (0, -20), so its origin
    // lands at (100, 80).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).equals(Vec2(100, 80)));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(100, 80)).equals(Vec2::ZERO));
    // In the parent's space this point is (10, 5); doubled it is (20, 10), turned it is (10, -20),
    // and the parent's position makes it (110, 80).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(0, 5)).equals(Vec2(110, 80)));

    // Round trips through a deeper, anchored, unevenly scaled chain.
    Node* mid = Node::create();
    mid->setContentSize(Size(200, 100));
    mid->setAnchorPoint(Vec2(0.5f, 0.5f));
    mid->setPosition(-30, 12);
    mid->setScale(1.5f, 0.5f);
    mid->setRotation(-33);
    child->addChild(mid);
    Node* leaf = Node::create();
    leaf->setPosition(7, -3);
    leaf->setRotation(210);
    mid->addChild(leaf);
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -4), Vec2(-250, 600)}) {
        Vec2 world = leaf->convertToWorldSpace(p);
        EXPECT_TRUE(leaf->convertToNodeSpace(world).equals(p, 1e-2f)) << p.x << "," << p.y;
    }
    // The anchor point lands on the position, whatever the scale and rotation.
    EXPECT_TRUE(mid->convertToWorldSpace(Vec2(100, 50)).equals(child->convertToWorldSpace(Vec2(-30, 12)), 1e-3f));
    // The AR forms measure from the anchor point instead of the lower left corner, so (3, 4) is an
    // offset from mid's centre.
    EXPECT_TRUE(mid->convertToNodeSpaceAR(mid->convertToWorldSpaceAR(Vec2(3, 4))).equals(Vec2(3, 4), 1e-3f));
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorRotationAndIgnoredAnchor) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(200, 200);
    EXPECT_TRUE(n->getBoundingBox().equals(Rect(150, 175, 100, 50)));
    n->setRotation(90);
    // A quarter turn about the anchor swaps width and height while the centre stays at (200, 200),
    // so the corner moves to (175, 150).
    EXPECT_TRUE(n->getBoundingBox().equals(Rect(175, 150, 50, 100), 1e-3f));
    n->setRotation(0);
    n->setIgnoreAnchorPointForPosition(true);
    EXPECT_TRUE(n->getBoundingBox().equals(Rect(200, 200, 100, 50)));
}

// A displayed value is the node's own value times the parent's displayed value over 255, taken
// only when the parent cascades. Changing the parent's switch or value must refresh the nodes
// below without a frame being stepped.
TEST_F(NodeTest, CascadingOpacityAndColourReachOnlyThroughCascadingParents) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is 64.25, cut to 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is scaled by the child's displayed 64, not by the child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    Node* late = Node::create();
    late->setOpacity(200);
    parent->setOpacity(255);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 200);
    parent->setOpacity(51);
    // 200 * 51 / 255 is exactly 40. The late child follows the parent although it joined after the
    // cascade was switched on.
    EXPECT_EQ(late->getDisplayedOpacity(), 40);
    late->removeFromParent();

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied apart: 128 * 255 / 255, 255 * 0 / 255 and 255 * 128 / 255. The
    // child's own colour is kept beside the result, so it can come back when the cascade ends.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, VisibleWithAncestorsIsFalseUnderAHiddenParent) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    EXPECT_TRUE(child->isVisibleWithAncestors());
    parent->setVisible(false);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleWithAncestors());
}

TEST_F(NodeTest, LookupByTagAndNameDirectAndRecursive) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a, 0, "a");
    a->addChild(b, 0, 42);
    b->setName("deep");
    EXPECT_EQ(scene()->getChildByName("a"), a);
    EXPECT_EQ(scene()->getChildByTag(42), nullptr);
    EXPECT_EQ(scene()->findChildByTag(42), b);
    EXPECT_EQ(scene()->findChildByName("deep"), b);
    EXPECT_EQ(b->getScene(), scene());
    EXPECT_EQ(a->getChildByTag<Node*>(42), b);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeOnceEach) {
    struct Tracked : Node {
        std::vector<std::string>* log = nullptr;
        // The base call comes first and enters the children, so a child's entry is logged before
        // its parent's. onExit and cleanup log before their base calls and so read parent to
        // child.
        void onEnter() override { Node::onEnter(); log->push_back(getName() + ".enter"); }
        void onExit() override { log->push_back(getName() + ".exit"); Node::onExit(); }
        void cleanup() override { log->push_back(getName() + ".cleanup"); Node::cleanup(); }
    };
    std::vector<std::string> log;
    auto* p = createInstance<Tracked>();
    auto* c = createInstance<Tracked>();
    p->log = c->log = &log;
    p->setName("p");
    c->setName("c");
    p->addChild(c);
    EXPECT_FALSE(c->isRunning());
    scene()->addChild(p);
    EXPECT_TRUE(c->isRunning());
    p->removeFromParent();
    // Both exits come before the first cleanup, so neither node is cleaned up while the other is
    // still running.
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "p.exit", "c.exit", "p.cleanup", "c.cleanup"}));
}

TEST_F(NodeTest, UserObjectIsKeptWhileSet) {
    Node* n = Node::create();
    scene()->addChild(n);
    Node* held = Node::create();
    n->setUserObject(held);
    int data = 5;
    n->setUserData(&data);
    driver.step(2);
    // The pool's reference is gone after the frames, so the one left belongs to n. The user data
    // is the address of a local and is handed back unchanged.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(n->getUserData(), &data);
    n->setUserObject(nullptr);
}

}  // namespace
