// Per-frame updates, interval timers and the main-thread queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/testing/TestDriver.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Scheduler;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        driver.runScene(scene);
    }
    unsigned long long frame() const { return Director::getInstance()->getTotalFrames(); }
    engine::testing::TestDriver driver;
    engine::Scene* scene = nullptr;
};

// One eighth of a second is 8/64, so the right count is the elapsed total divided by 8, rounded
// down. The fourth frame, of 16/64, takes the total from 9 to 25 and the ticks from 1 to 3: a long
// frame fires the timer twice, and the spare 1/64 is carried on.
TEST_F(SchedulerTest, IntervalTimerNeitherLosesNorDoublesTicksOverUnevenFrames) {
    // Frame times in 64ths of a second, so every sum is exact; the timer runs every 1/8 s.
    const float interval = 0.125f;
    const int sixtyFourths[] = {3, 5, 1, 16, 7, 32, 1, 1, 9, 2, 40, 3, 8, 8, 13, 1};
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, interval, "tick");
    int total = 0;
    for (int n : sixtyFourths) {
        Director::getInstance()->setAnimationInterval(n / 64.f);
        driver.step();
        total += n;
        ASSERT_EQ(ticks, total / 8) << "after " << total << "/64 s";
    }
}

TEST_F(SchedulerTest, TimerShorterThanTheFrameFiresOncePerIntervalElapsed) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.01f, "fast");
    driver.advance(1.f);
    // The second is 60 frames, fewer than the 100 intervals in it, so some frames must fire the
    // timer twice.
    EXPECT_EQ(ticks, 100);
}

TEST_F(SchedulerTest, DelayedRepeatingTimerFiresRepeatPlusOneTimesAtTheRightFrames) {
    std::vector<unsigned long long> at;
    const unsigned long long start = frame();
    // The arguments after the callback are interval, repeat count and first delay. It fires at
    // 1.0, 1.5 and 2.0 s, which at 60 frames a second are frames 60, 90 and 120; the 300 frames
    // leave room for a wrong fourth call to show.
    scene->schedule([&](float) { at.push_back(frame() - start); }, 0.5f, 2, 1.f, "r");
    driver.step(300);
    EXPECT_EQ(at, (std::vector<unsigned long long>{60, 90, 120}));
    EXPECT_FALSE(scene->isScheduled("r"));
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
    std::vector<unsigned long long> at;
    const unsigned long long start = frame();
    scene->scheduleOnce([&](float) { at.push_back(frame() - start); }, 0.25f, "once");
    driver.step(120);
    // 0.25 s times 60 frames a second; the other 105 frames show that it does not repeat.
    EXPECT_EQ(at, (std::vector<unsigned long long>{15}));
}

TEST_F(SchedulerTest, UnschedulingByKeyOrMemberStopsOnlyThatTimer) {
    struct Counter : Node {
        int member = 0;
        void tick(float) { ++member; }
    };
    auto* node = engine::createInstance<Counter>();
    scene->addChild(node);
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, "a");
    node->schedule([&](float) { ++b; }, "b");
    node->schedule(schedule_selector(Counter::tick));
    driver.step(2);
    node->unschedule("a");
    node->unschedule(schedule_selector(Counter::tick));
    driver.step(3);
    // The three timers run once a frame. Two frames pass before the removal and three after, so
    // only b reaches 5.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(node->member, 2);
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfRunsNoMore) {
    int ticks = 0;
    scene->schedule(
        [&](float) {
            // The timer is removed from inside its own callback, so the scheduler must cope with
            // losing the timer it is running. Ten frames hold 16 intervals of 0.01 s, so a timer
            // left alive would pass 3.
            if (++ticks == 3) scene->unschedule("self");
        },
        0.01f, "self");
    driver.step(10);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void update(float) override { order->push_back(name); }
    };
    auto make = [&](const std::string& name, int priority) {
        auto* n = engine::createInstance<Updater>();
        n->order = &order;
        n->name = name;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
    };
    // Registered before the updates, yet expected last: updates go first, from the lowest priority
    // number up.
    scene->schedule([&](float) { order.push_back("timer"); }, "timer");
    make("late", 5);
    make("first", -3);
    make("zero", 0);
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "zero", "late", "timer"}));
}

// Whatever a pass schedules runs from the next frame on: timers made by an update or by a timer,
// and updates made by either.
TEST_F(SchedulerTest, SchedulesMadeDuringAFrameStartInTheNextOne) {
    struct Updater : Node {
        std::function<void()> onUpdate;
        void update(float) override { onUpdate(); }
    };
    std::vector<unsigned long long> ran;
    auto* updater = engine::createInstance<Updater>();
    scene->addChild(updater);
    Node* made = Node::create();
    scene->addChild(made);
    // The frame counter has already moved on when callbacks run, so the first step below is seen
    // as this number.
    const unsigned long long first = frame() + 1;
    updater->onUpdate = [&] {
        // Only the first frame schedules; the later ones must not make the timer again.
        if (frame() != first) return;
        made->schedule([&](float) { ran.push_back(frame()); }, "by update");
    };
    updater->scheduleUpdate();
    scene->schedule(
        [&](float) {
            if (frame() != first) return;
            // Multiplied by 10 to tell this timer's runs from the other's in the one list.
            made->scheduleOnce([&](float) { ran.push_back(frame() * 10); }, 0.f, "by timer");
        },
        "maker");
    driver.step(3);
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), first + 1) << "a timer an update made ran in the frame it was made";
    EXPECT_EQ(std::count(ran.begin(), ran.end(), (first + 1) * 10), 1) << "a timer a timer made";
    EXPECT_EQ(std::count(ran.begin(), ran.end(), first * 10), 0);
}

TEST_F(SchedulerTest, NodeSchedulesWaitUntilItEntersAndStopWhilePaused) {
    engine::RefPtr<Node> node(Node::create());  // kept while outside the tree
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "t");
    driver.step(2);
    EXPECT_EQ(ticks, 0);  // not in the scene yet
    scene->addChild(node.get());
    driver.step(2);
    EXPECT_EQ(ticks, 2);
    node->pause();
    driver.step(2);
    EXPECT_EQ(ticks, 2);
    node->resume();
    driver.step();
    // One frame after the resume gives one tick; the two paused frames are not made up for.
    EXPECT_EQ(ticks, 3);
}

// ranOn can be a plain variable because the queued function writes it on the thread that later
// reads it. The join ensures the function is queued before the step.
TEST_F(SchedulerTest, WorkerThreadFunctionRunsOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<int> runs{0};
    std::thread worker([&] {
        Director::getInstance()->getScheduler()->performFunctionInMainThread([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    worker.join();
    EXPECT_EQ(runs.load(), 0);  // nothing runs before the frame
    driver.step();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(ranOn, mainId);
    EXPECT_EQ(Director::getInstance()->getMainThreadId(), mainId);
}

// The vectors are sized before the threads start and filled only by the queued functions on the
// main thread, so they need no lock. Order is checked within a thread only, since how the threads'
// calls mix is open. One step must run all 2000.
TEST_F(SchedulerTest, FunctionsFromManyThreadsAllRunInTheirThreadsOrder) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i)
                Director::getInstance()->getScheduler()->performFunctionInMainThread(
                    [t, i, &seen] { seen[t].push_back(i); });
        });
    for (auto& w : workers) w.join();
    driver.step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(SchedulerTest, FunctionQueuedByAQueuedFunctionWaitsForTheNextFrame) {
    int second = 0;
    Scheduler* s = Director::getInstance()->getScheduler();
    // The frame runs just what was queued before it began, so a function that queues itself again
    // cannot keep a frame from ending.
    s->performFunctionInMainThread([&] { s->performFunctionInMainThread([&] { ++second; }); });
    driver.step();
    EXPECT_EQ(second, 0);
    driver.step();
    EXPECT_EQ(second, 1);
}

}  // namespace
