// Actions: sequences and their call-functions, repeats, tags, clean-up, the interval actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace engine;

// Gives each test a running scene with one node in it. The scene owns the node, and the pointer
// here is a plain one, so a test that takes the node out of the tree and still needs it has to
// retain it.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.runScene(Scene::create());
        node = Node::create();
        driver.runningScene()->addChild(node);
    }
    // Frames since markStart, so the first step after it is frame 1. Without markStart the count
    // runs from 0 of the director's own counter, and tests that skip it do not compare frame
    // numbers.
    unsigned long long frame() const { return Director::getInstance()->getTotalFrames() - start; }
    void markStart() { start = Director::getInstance()->getTotalFrames(); }
    // Adds an entry such as "a@1" when the action runs, which shows the order and the frame
    // together. The name is copied into the function, because the argument is gone by then.
    CallFunc* record(const std::string& name) {
        return CallFunc::create([this, name] { calls.push_back(name + "@" + std::to_string(frame())); });
    }
    // Length of one driver step in seconds, so a delay of 2 * kFrame stands for two steps.
    static constexpr float kFrame = 1.f / 60.f;

    engine::testing::TestDriver driver;
    Node* node = nullptr;
    unsigned long long start = 0;
    std::vector<std::string> calls;
};

TEST_F(ActionsTest, SequenceCallsEachFunctionOnceInOrderAtItsFrame) {
    markStart();
    // The step that starts the sequence already counts as one frame of time. So "a" runs at frame
    // 1, the delay of 2 ends at frame 2, where "b" and "c" follow at once, and 3 frames more bring
    // "d" to frame 5. The closing nullptr ends the argument list.
    node->runAction(Sequence::create(record("a"), DelayTime::create(2 * kFrame), record("b"), record("c"),
                                     DelayTime::create(3 * kFrame), record("d"), nullptr));
    driver.step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@2", "c@2", "d@5"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceOfInstantActionsRunsThemAllInTheFrameItStarts) {
    markStart();
    // All five actions have no length, so one step must run through the whole sequence and also
    // take it off the node.
    node->runAction(Sequence::create(record("a"), Hide::create(), record("b"), Place::create(Vec2(5, 6)),
                                     record("c"), nullptr));
    driver.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CallFunctionAfterAMoveRunsWhenTheMoveHasArrived) {
    markStart();
    Vec2 seen;
    // 0.5 s are 30 frames, so after 29 steps nothing may have been called. At frame 30 the move
    // must be brought to its end before the function reads the position.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)),
                                     CallFunc::create([&] { seen = node->getPosition(); }), record("done"),
                                     nullptr));
    driver.step(29);
    EXPECT_TRUE(calls.empty());
    driver.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"done@30"}));
    EXPECT_TRUE(seen.equals(Vec2(100, 0)));
}

TEST_F(ActionsTest, RepeatedSequenceCallsOncePerRoundWithoutDrift) {
    markStart();
    std::vector<unsigned long long> at;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { at.push_back(frame()); }), nullptr)));
    // 600 frames hold 20 rounds of 30. Time left over at the end of a round has to be carried into
    // the next one, otherwise small errors would add up and later calls would slip off the
    // multiples of 30.
    driver.step(600);
    ASSERT_EQ(at.size(), 20u);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], 30 * (i + 1));
}

TEST_F(ActionsTest, ForeverRepeatedZeroLengthActionRunsOncePerFrameInsteadOfHanging) {
    int runs = 0;
    int runsThisFrame = 0;
    // Set back to zero in each frame, so the limit of 100 below applies to runs within a single
    // frame.
    node->schedule([&](float) { runsThisFrame = 0; }, "frame");
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] {
                                                               ++runs;
                                                               // Keep a broken engine from hanging the test.
                                                               if (++runsThisFrame > 100) node->stopAllActions();
                                                           }),
                                                           nullptr)));
    driver.step(5);
    // A round without length uses up no time, so repeating until the time of the frame is spent
    // would never end. One round for each of the five steps is expected.
    EXPECT_EQ(runs, 5);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int runs = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++runs; }),
                                                    nullptr),
                                   3));
    node->runAction(Repeat::create(CallFunc::create([&] { runs += 100; }), 2));
    driver.step(60);
    // The timed action adds 1 in each of 3 rounds and the instant one 100 in each of 2, so 203
    // shows both counts in a single number.
    EXPECT_EQ(runs, 203);
}

TEST_F(ActionsTest, StoppingByTagStopsThatAction) {
    // Repeats for ever, so it can only have ended through the stop by tag. The rotation lasts 10 s
    // and is still running when the test ends.
    Action* move = RepeatForever::create(MoveBy::create(1.f, Vec2(60, 0)));
    move->setTag(7);
    node->runAction(move);
    Action* other = RotateBy::create(10.f, 90.f);
    other->setTag(8);
    node->runAction(other);
    driver.step(10);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1u);
    node->stopActionByTag(7);
    // Noted after the stop, so any later change would come from an action that was not really
    // stopped.
    Vec2 stoppedAt = node->getPosition();
    driver.step(10);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(8), other);
}

TEST_F(ActionsTest, SequenceStoppedByTagBeforeItsCallFunctionNeverCallsIt) {
    Action* seq = Sequence::create(DelayTime::create(0.2f), record("late"), nullptr);
    seq->setTag(3);
    node->runAction(seq);
    // The delay takes 12 frames and is stopped after 5. The 30 steps that follow go well past the
    // moment of the call.
    driver.step(5);
    node->stopActionByTag(3);
    driver.step(30);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionsTest, SequenceStoppedFromItsOwnCallFunctionRunsNothingAfterIt) {
    // The sequence is stopped while its own step is still running, so the engine has to keep it
    // alive until that step returns and must check for the stop before it goes on to the next
    // action. The tag is looked up when the function runs, by which time it has been set.
    Action* seq = Sequence::create(CallFunc::create([&] { node->stopActionByTag(4); }), record("after"),
                                   nullptr);
    seq->setTag(4);
    node->runAction(seq);
    driver.step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeRemovedWithCleanupStop) {
    node->retain();  // still alive after leaving the tree
    // The delay needs 6 frames and only 2 pass before the node leaves the scene.
    node->runAction(Sequence::create(DelayTime::create(0.1f), record("x"), nullptr));
    driver.step(2);
    node->removeFromParentAndCleanup(true);
    driver.step(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(ActionsTest, ActionsOfANodeRemovedWithoutCleanupWaitAndResumeWhenReadded) {
    node->retain();
    markStart();
    node->runAction(Sequence::create(DelayTime::create(10 * kFrame), record("x"), nullptr));
    driver.step(4);
    node->removeFromParentAndCleanup(false);
    driver.step(20);
    EXPECT_TRUE(calls.empty());
    driver.runningScene()->addChild(node);
    driver.step(6);
    // The delay gets 4 frames before the removal and 6 after the return, which makes its 10. The
    // 20 frames outside the tree count for the frame number, 4 + 20 + 6 = 30, but not for the
    // action.
    EXPECT_EQ(calls, (std::vector<std::string>{"x@30"}));
    // Gives back the reference taken at the start, which kept the node alive between the two
    // parents.
    node->release();
}

TEST_F(ActionsTest, RemoveSelfInASequenceRemovesTheNodeAndStopsTheRest) {
    // The scene's reference is the one that keeps the node, so after the step the test looks at
    // the scene and the call list and no longer at the node.
    node->runAction(Sequence::create(record("before"), RemoveSelf::create(), record("after"), nullptr));
    driver.step(3);
    EXPECT_EQ(driver.runningScene()->getChildrenCount(), 0u);
    ASSERT_EQ(calls.size(), 1u);
    // The frame number after the '@' is left out, since no start was marked.
    EXPECT_EQ(calls[0].substr(0, 6), "before");
}

TEST_F(ActionsTest, ZeroDurationIntervalActionCompletesInItsFirstFrame) {
    // Elapsed time divided by a length of 0 gives no usable progress, so such an action must go
    // straight to its end value.
    node->runAction(MoveTo::create(0.f, Vec2(40, 50)));
    node->runAction(FadeTo::create(0.f, 10));
    driver.step();
    EXPECT_EQ(node->getPosition(), Vec2(40, 50));
    EXPECT_EQ(node->getOpacity(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One row of the table below. The action comes from a function, so it is created when its case
// runs and not while the table is built. The check sees only the node after the action has ended.
struct EndState {
    const char* name;
    std::function<Action*()> make;
    std::function<bool(const Node*)> check;
};

TEST_F(ActionsTest, IntervalActionsEndExactlyAtTheirTarget) {
    // Expected values start from a fresh node: position zero, scale 1, opacity 255, white.
    // RotateTo from 350 to 10 takes the short way of 20 degrees and so ends at 370. TintBy gives
    // 255 - 55 = 200, 255 - 100 = 155 and 255 - 255 = 0. An action followed by its reverse must
    // come back to the start.
    const EndState cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.3f, Vec2(30, 40)); },
         [](const Node* n) { return n->getPosition().equals(Vec2(30, 40)); }},
        {"MoveBy reversed", [] { return Sequence::create(MoveBy::create(0.2f, Vec2(7, 9)), MoveBy::create(0.2f, Vec2(7, 9))->reverse(), nullptr); },
         [](const Node* n) { return n->getPosition().equals(Vec2::ZERO); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2.f, 3.f); },
         [](const Node* n) { return std::abs(n->getScaleX() - 2.f) < 1e-4f && std::abs(n->getScaleY() - 3.f) < 1e-4f; }},
        {"ScaleBy and reverse", [] { return Sequence::create(ScaleBy::create(0.2f, 4.f), ScaleBy::create(0.2f, 4.f)->reverse(), nullptr); },
         [](const Node* n) { return std::abs(n->getScale() - 1.f) < 1e-4f; }},
        {"RotateTo short way", [] { return Sequence::create(RotateBy::create(0.f, 350.f), RotateTo::create(0.2f, 10.f), nullptr); },
         [](const Node* n) { return std::abs(n->getRotation() - 370.f) < 1e-3f; }},
        {"RotateBy", [] { return RotateBy::create(0.2f, -45.f); },
         [](const Node* n) { return std::abs(n->getRotation() + 45.f) < 1e-4f; }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, [](const Node* n) { return n->getOpacity() == 0; }},
        {"FadeOut then FadeIn", [] { return Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f), nullptr); },
         [](const Node* n) { return n->getOpacity() == 255; }},
        {"TintTo", [] { return TintTo::create(0.2f, 10, 20, 30); },
         [](const Node* n) { return n->getColor() == Color3B(10, 20, 30); }},
        {"TintBy", [] { return TintBy::create(0.2f, -55, -100, -255); },
         [](const Node* n) { return n->getColor() == Color3B(200, 155, 0); }},
        {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(100, 0), 50.f, 3); },
         [](const Node* n) { return n->getPosition().equals(Vec2(100, 0)); }},
        {"JumpTo", [] { return JumpTo::create(0.5f, Vec2(-20, 10), 50.f, 2); },
         [](const Node* n) { return n->getPosition().equals(Vec2(-20, 10)); }},
        {"BezierTo", [] { return BezierTo::create(0.4f, BezierConfig{Vec2(80, 0), Vec2(0, 100), Vec2(80, 100)}); },
         [](const Node* n) { return n->getPosition().equals(Vec2(80, 0)); }},
        {"BezierBy reversed", [] { BezierConfig c{Vec2(80, 10), Vec2(0, 100), Vec2(80, 100)};
                                   // Both curves use the same offsets, so the reversed one leads
                                   // from (80, 10) back to zero. The check allows a wider
                                   // tolerance for rounding along the curve.
                                   return Sequence::create(BezierBy::create(0.3f, c), BezierBy::create(0.3f, c)->reverse(), nullptr); },
         [](const Node* n) { return n->getPosition().equals(Vec2::ZERO, 1e-3f); }},
        {"Blink restores visibility", [] { return Blink::create(0.5f, 3); }, [](const Node* n) { return n->isVisible(); }},
        {"Spawn", [] { return Spawn::create(MoveTo::create(0.2f, Vec2(1, 2)), ScaleTo::create(0.4f, 0.5f), nullptr); },
         [](const Node* n) { return n->getPosition().equals(Vec2(1, 2)) && std::abs(n->getScale() - 0.5f) < 1e-4f; }},
        {"ToggleVisibility twice", [] { return Sequence::create(ToggleVisibility::create(), ToggleVisibility::create(), Hide::create(), Show::create(), nullptr); },
         [](const Node* n) { return n->isVisible(); }},
        {"EaseBackIn", [] { return EaseBackIn::create(MoveTo::create(0.3f, Vec2(50, 0))); },
         [](const Node* n) { return n->getPosition().equals(Vec2(50, 0)); }},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(0.3f, Vec2(50, 0))); },
         [](const Node* n) { return n->getPosition().equals(Vec2(50, 0)); }},
        {"EaseElasticOut", [] { return EaseElasticOut::create(MoveTo::create(0.3f, Vec2(50, 0))); },
         [](const Node* n) { return n->getPosition().equals(Vec2(50, 0)); }},
        {"EaseBounceOut", [] { return EaseBounceOut::create(MoveTo::create(0.3f, Vec2(50, 0))); },
         [](const Node* n) { return n->getPosition().equals(Vec2(50, 0)); }},
        {"EaseIn/Out/InOut", [] { return Sequence::create(EaseIn::create(MoveBy::create(0.1f, Vec2(10, 0)), 2.f),
                                                          EaseOut::create(MoveBy::create(0.1f, Vec2(10, 0)), 3.f),
                                                          EaseInOut::create(MoveBy::create(0.1f, Vec2(10, 0)), 2.f), nullptr); },
         [](const Node* n) { return n->getPosition().equals(Vec2(30, 0)); }},
        {"EaseSine*", [] { return Sequence::create(EaseSineIn::create(MoveBy::create(0.1f, Vec2(10, 0))),
                                                   EaseSineOut::create(MoveBy::create(0.1f, Vec2(10, 0))),
                                                   EaseSineInOut::create(MoveBy::create(0.1f, Vec2(10, 0))), nullptr); },
         [](const Node* n) { return n->getPosition().equals(Vec2(30, 0)); }},
        {"EaseExponential*", [] { return Sequence::create(EaseExponentialIn::create(MoveBy::create(0.1f, Vec2(10, 0))),
                                                          EaseExponentialOut::create(MoveBy::create(0.1f, Vec2(10, 0))), nullptr); },
         [](const Node* n) { return n->getPosition().equals(Vec2(20, 0)); }},
    };
    for (const auto& c : cases) {
        // Each case gets its own node, so no position, scale or colour is carried over from the
        // case before.
        Node* n = Node::create();
        driver.runningScene()->addChild(n);
        n->runAction(c.make());
        // 40 frames are about 0.67 s, enough for the longest case, the two curves of 0.3 s each. A
        // longer case would need more steps here.
        driver.step(40);
        EXPECT_TRUE(c.check(n)) << c.name << ": at (" << n->getPositionX() << ", " << n->getPositionY()
                                << ") scale " << n->getScaleX() << " rotation " << n->getRotation();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, MovesRunningTogetherAddUp) {
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 40)));
    driver.step(30);
    // Each move must add its own share to the current position. If each set its own start plus
    // offset, the one run last would wipe out the other, and only one coordinate would arrive.
    EXPECT_TRUE(node->getPosition().equals(Vec2(100, 40)));
}

TEST_F(ActionsTest, ClonedSequenceRunsItsOwnCallFunctionsAgain) {
    Sequence* seq = Sequence::create(DelayTime::create(0.05f), record("s"), nullptr);
    // The sequence takes 3 frames and is then dropped by its node. This reference keeps the
    // pointer valid until the release at the end.
    seq->retain();
    node->runAction(seq);
    Node* other = Node::create();
    driver.runningScene()->addChild(other);
    // A clone has its own elapsed time and its own place on another node, but its call function
    // still adds to the same list, hence two entries.
    other->runAction(seq->clone());
    driver.step(10);
    EXPECT_EQ(calls.size(), 2u);
    seq->release();
}

TEST_F(ActionsTest, CallFuncNIsHandedItsNode) {
    Node* got = nullptr;
    // The function receives the node that runs the action as its argument, so one function can
    // serve several nodes without capturing any of them.
    node->runAction(CallFuncN::create([&](Node* n) { got = n; }));
    driver.step();
    EXPECT_EQ(got, node);
}

}  // namespace
