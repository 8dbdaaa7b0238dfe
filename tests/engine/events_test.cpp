// Touch, key and custom events: claiming, swallowing, order, and listeners of nodes that left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace engine;
using Key = EventKeyboard::KeyCode;

// Starts each test with a new running scene. Listeners append to seen as they are called, so
// comparing that list checks who was called, in which phase and in what order.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.runScene(Scene::create());
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    Scene* scene() const { return driver.runningScene(); }

    // A layer at z whose listener records every phase as "<name>.<phase>".
    Node* addListeningNode(const std::string& name, int z, bool claims, bool swallows) {
        Node* node = Node::create();
        node->setName(name);
        scene()->addChild(node, z);
        listen(node, name, claims, swallows);
        return node;
    }

    // With the default arguments the listener declines every touch, so it records "began" and
    // nothing more, and the touch goes on to the listeners below.
    void listen(Node* node, const std::string& name, bool claims = false, bool swallows = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The returned value is the claim on the touch. Name and claim are captured by copy
        // because the listener outlives this call.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            seen.push_back(name + ".began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { seen.push_back(name + ".cancelled"); };
        // Tied to the node, the listener takes its turn from the node's place in the drawing order
        // and goes when the node goes.
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    }

    engine::testing::TestDriver driver;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> seen;
};

// The lower node is added first, so the order heard comes from z and not from the order of adding.
TEST_F(EventsTest, SwallowedTouchNeverReachesALowerListener) {
    addListeningNode("lower", 0, true, false);
    addListeningNode("upper", 1, true, true);
    // One step gives exactly one "moved" between the press and the release.
    EXPECT_TRUE(driver.drag(Vec2(10, 10), Vec2(20, 20), 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"upper.began", "upper.moved", "upper.ended"}));
}

TEST_F(EventsTest, TouchClaimedWithoutSwallowingAlsoReachesLowerListeners) {
    addListeningNode("lower", 0, true, false);
    addListeningNode("upper", 1, true, false);
    driver.tap(Vec2(1, 1));
    // Each phase runs through all claimants from top to bottom before the next phase begins. A tap
    // has no "moved".
    EXPECT_EQ(seen, (std::vector<std::string>{"upper.began", "lower.began", "upper.ended", "lower.ended"}));
}

TEST_F(EventsTest, OnlyClaimantsHearMovedEndedAndCancelled) {
    addListeningNode("claims", 0, true, true);
    // Swallowing takes effect only together with a claim, so the node below still gets the touch
    // although this one lies on top and is set to swallow.
    addListeningNode("declines", 1, false, true);  // a swallowing listener that does not claim
    driver.touchDown(Vec2(5, 5));
    driver.touchMove(Vec2(6, 6));
    driver.touchCancel(Vec2(6, 6));
    EXPECT_EQ(seen, (std::vector<std::string>{"declines.began", "claims.began", "claims.moved", "claims.cancelled"}));
    seen.clear();
    driver.touchMove(Vec2(7, 7));  // the touch is over: nobody hears it
    EXPECT_TRUE(seen.empty());
}

// All listeners decline, so one tap shows the whole order. The scene counts as drawn at 0 among
// its own children: "front" at 5 lies above it, while "back" at -1 and everything under it lie
// below.
TEST_F(EventsTest, TopmostDrawnListenerHearsFirstAcrossTheTree) {
    Node* back = addListeningNode("back", -1, false, false);
    addListeningNode("front", 5, false, false);
    // A child drawn above its parent's later siblings only when its parent is.
    Node* child = Node::create();
    // The 100 ranks the child only within "back". It puts the child above its parent but cannot
    // lift it over the scene or "front".
    back->addChild(child, 100);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
        seen.push_back("backChild.began");
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, child);
    auto* sceneListener = EventListenerTouchOneByOne::create();
    sceneListener->onTouchBegan = [this](Touch*, Event*) {
        seen.push_back("scene.began");
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(sceneListener, scene());
    driver.tap(Vec2::ZERO);
    EXPECT_EQ(seen, (std::vector<std::string>{"front.began", "scene.began", "backChild.began", "back.began"}));
}

// The drawing order is kept between touches: each change of the tree must show in the next one.
TEST_F(EventsTest, TouchOrderFollowsEveryChangeOfTheTreeBetweenTouches) {
    // The steps build on one another: each starts from the tree that the one before left, so their
    // order matters. Every tap makes the dispatcher use an order, which the next step then has to
    // outdate.
    Node* a = addListeningNode("a", 1, false, false);
    Node* b = addListeningNode("b", 2, false, false);
    Node* holder = Node::create();
    scene()->addChild(holder, 0);
    // These references keep the three nodes alive while they wait outside the tree for the step
    // that adds them.
    RefPtr<Node> subtreeRoot(Node::create()), plainNode(Node::create()), branchNode(Node::create());
    Node* branch = branchNode.get();
    Node* subtree = subtreeRoot.get();
    Node* plain = plainNode.get();
    const struct {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> want;
    } steps[] = {
        {"none", [] {}, {"b.began", "a.began"}},
        {"a raised above b", [&] { a->setLocalZOrder(3); }, {"a.began", "b.began"}},
        {"b moved under a raised holder",
         [&] {
             // Removal can drop the last reference, so b is held until the holder has taken it. It
             // then ranks by the holder's 4, above a at 3.
             b->retain();
             b->removeFromParent();
             holder->addChild(b);
             b->release();
             holder->setLocalZOrder(4);
         },
         {"b.began", "a.began"}},
        {"holder removed", [&] { holder->removeFromParent(); }, {"a.began"}},
        {"a replaced by a new node on top", [&] {
             a->removeFromParent();
             addListeningNode("c", 9, false, false);
         },
         {"c.began"}},
        {"a subtree built off the tree with a listener two levels down, added on top",
         [&] {
             // The listener is registered while its node is still outside the tree. Adding only
             // the root must bring it into the order, at 20 above c's 9.
             Node* middle = Node::create();
             Node* leaf = Node::create();
             listen(leaf, "leaf");
             middle->addChild(leaf);
             subtree->addChild(middle);
             scene()->addChild(subtree, 20);
         },
         {"leaf.began", "c.began"}},
        {"its root lowered below c", [&] { subtree->setLocalZOrder(0); }, {"c.began", "leaf.began"}},
        {"a node without listeners added on top", [&] { scene()->addChild(plain, 30); }, {"c.began", "leaf.began"}},
        {"that node's first listener", [&] { listen(plain, "plain"); },
         {"plain.began", "c.began", "leaf.began"}},
        {"its listener gone, and the subtree raised on top",
         [&] {
             // Two changes fall between two touches: plain must drop out, and the subtree at 40
             // must pass c at 9.
             dispatcher->removeEventListenersForTarget(plain);
             subtree->setLocalZOrder(40);
         },
         {"leaf.began", "c.began"}},
        {"a branch of two plain nodes added at the bottom",
         [&] {
             // Neither node has a listener, so the expected order stays the same.
             branch->addChild(Node::create());
             scene()->addChild(branch, -10);
         },
         {"leaf.began", "c.began"}},
        {"a listened node put two levels down that branch",
         [&] {
             // The listener arrives under a parent that had none before; the branch at -10 puts it
             // last until the next step raises the whole branch to 60.
             Node* deep = Node::create();
             listen(deep, "deep");
             branch->getChildren()[0]->addChild(deep);
         },
         {"leaf.began", "c.began", "deep.began"}},
        {"the branch raised on top", [&] { branch->setLocalZOrder(60); }, {"deep.began", "leaf.began", "c.began"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        // Only the touch that follows the change is compared.
        seen.clear();
        driver.tap(Vec2(1, 1));
        std::vector<std::string> began;
        for (const std::string& s : seen)
            if (s.find(".began") != std::string::npos) began.push_back(s);
        EXPECT_EQ(began, step.want);
    }
}

// Listeners with a negative fixed priority come before those of the scene graph and positive ones
// after, each group in rising order. They are added unsorted, so the order cannot come from
// registration.
TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraphBand) {
    addListeningNode("graph", 0, false, false);
    for (int priority : {5, -2, 1, -7}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, priority](Touch*, Event*) {
            seen.push_back(std::to_string(priority));
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(l, priority);
    }
    driver.tap(Vec2::ZERO);
    EXPECT_EQ(seen, (std::vector<std::string>{"-7", "-2", "graph.began", "1", "5"}));
}

// All four listeners claim, and the three made by addListeningNode also swallow. If the removed or
// the paused node above were still asked, it would take the touch and "kept" would hear nothing.
TEST_F(EventsTest, ListenersOfRemovedPausedOrDetachedNodesAreNotHeard) {
    Node* gone = addListeningNode("gone", 3, true, true);
    Node* paused = addListeningNode("paused", 2, true, true);
    Node* kept = addListeningNode("kept", 1, true, true);
    (void)kept;
    Node* detached = Node::create();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
        seen.push_back("detached.began");
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, detached);
    // Held by hand because it has no parent; otherwise the step below could free it together with
    // "gone" and the count would fall by two.
    detached->retain();

    const size_t before = dispatcher->getListenerCount();
    gone->removeFromParent();
    driver.step();  // the frame's pool held the last reference: the node and its listener go
    EXPECT_EQ(dispatcher->getListenerCount(), before - 1);
    // Pausing silences the listener but keeps it registered, so the count does not change for it.
    paused->pause();
    driver.tap(Vec2::ZERO);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept.began", "kept.ended"}));
    // Giving up this reference lets the detached node and its listener go, which brings the count
    // to two less than at the start.
    detached->release();
    driver.step();
    EXPECT_EQ(dispatcher->getListenerCount(), before - 2);
}

// The first tap is claimed and swallowed by the dialog, which leaves the tree from inside its own
// "ended" callback. The second tap then finds only the node below, so "close" appears once.
TEST_F(EventsTest, ListenerThatRemovesItsNodeWhileHandlingTheTouchIsSafe) {
    Node* dialog = Node::create();
    scene()->addChild(dialog, 10);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [this, dialog](Touch*, Event*) {
        seen.push_back("close");
        dialog->removeFromParent();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, dialog);
    addListeningNode("below", 0, true, true);
    driver.tap(Vec2::ZERO);
    driver.tap(Vec2::ZERO);
    EXPECT_EQ(seen, (std::vector<std::string>{"close", "below.began", "below.ended"}));
}

TEST_F(EventsTest, TouchLocationsAreWorldPointsWithPreviousAndStart) {
    Node* n = Node::create();
    n->setPosition(100, 100);
    scene()->addChild(n);
    Vec2 local, previous, start;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move overwrites the three values, so the checks see those of the second move.
    l->onTouchMoved = [&](Touch* t, Event* e) {
        // The node stands at (100, 100), so the world point (140, 150) becomes (40, 50) in its own
        // space.
        local = e->getCurrentTarget()->convertTouchToNodeSpace(t);
        // The previous point is that of the move before, (130, 125), while the start stays at the
        // press, (110, 120).
        previous = t->getPreviousLocation();
        start = t->getStartLocation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    driver.touchDown(Vec2(110, 120));
    driver.touchMove(Vec2(130, 125));
    driver.touchMove(Vec2(140, 150));
    driver.touchUp(Vec2(140, 150));
    EXPECT_EQ(local, Vec2(40, 50));
    EXPECT_EQ(previous, Vec2(130, 125));
    EXPECT_EQ(start, Vec2(110, 120));
}

// KEY_BACK and KEY_ESCAPE share the value 6, so a listener cannot tell them apart. Other code may
// depend on the numbers, so they are checked as well as the names.
TEST_F(EventsTest, BackKeyHasCodeSixAndBackspaceSevenAndBothPhasesArrive) {
    EXPECT_EQ(static_cast<int>(Key::KEY_BACK), 6);
    EXPECT_EQ(static_cast<int>(Key::KEY_ESCAPE), 6);
    EXPECT_EQ(static_cast<int>(Key::KEY_BACKSPACE), 7);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](Key k, Event*) { seen.push_back("down" + std::to_string(static_cast<int>(k))); };
    keys->onKeyReleased = [this](Key k, Event*) { seen.push_back("up" + std::to_string(static_cast<int>(k))); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene());
    // One call gives both the press and the release.
    driver.pressBack();
    driver.pressKey(Key::KEY_BACKSPACE);
    EXPECT_EQ(seen, (std::vector<std::string>{"down6", "up6", "down7", "up7"}));
}

TEST_F(EventsTest, LayerCallbacksBoundToListenersAreOverridable) {
    struct Dialog : Layer {
        std::vector<std::string>* seen = nullptr;
        // Runs before createInstance returns, when seen is still null, so it may only register the
        // listener and must not record anything.
        bool init() override {
            if (!Layer::init()) return false;
            auto* l = EventListenerKeyboard::create();
            // The lambda calls the virtual method through this, so the listener reaches whatever
            // override the class has.
            l->onKeyReleased = [this](Key k, Event* e) { onKeyReleased(k, e); };
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
            return true;
        }
        void onKeyReleased(Key k, Event*) override { seen->push_back("released" + std::to_string(static_cast<int>(k))); }
    };
    auto* d = createInstance<Dialog>();
    // Has to be set before the first key event, because the override follows this pointer
    // unchecked.
    d->seen = &seen;
    scene()->addChild(d);
    driver.pressBack();
    EXPECT_EQ(seen, (std::vector<std::string>{"released6"}));
}

TEST_F(EventsTest, CustomEventsReachListenersOfThatNameWithTheirData) {
    int value = 9;
    dispatcher->addCustomEventListener("coins", [this](EventCustom* e) {
        // The data travels as an untyped pointer, so the listener must cast it to the type the
        // sender passed, here an int.
        seen.push_back("coins" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher->addCustomEventListener("other", [this](EventCustom*) { seen.push_back("other"); });
    // Listeners run inside this call, so a pointer to a local variable is enough and the result
    // can be checked at once.
    dispatcher->dispatchCustomEvent("coins", &value);
    EXPECT_EQ(seen, (std::vector<std::string>{"coins9"}));
    dispatcher->removeCustomEventListeners("coins");
    dispatcher->dispatchCustomEvent("coins", &value);
    // Still the one entry from before: the removed listener is silent, and "other" never answers
    // to a name not its own.
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
