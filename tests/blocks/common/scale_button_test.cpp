/*
 * Follows the repeating pulse of a CScaleBtn frame by frame and checks the random delay it starts
 * with. The generator is seeded before a button is made, because the button draws its delay then.
 * The pulse test reads that delay back and works out from it when to look at the scale.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks/common/CScaleBtn.h"
#include "common/PUB_Random.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

// Seconds of frames stepped so far, kept as the frame count the driver advanced.
struct Clock {
    engine::testing::TestDriver& driver;
    int frames = 0;
    // Takes a time since the start, not since the last call. Adding 0.5 rounds to the nearest
    // frame, and counting whole frames keeps rounding errors from adding up over the pulses.
    void to(float seconds) {
        const int target = static_cast<int>(seconds * 60.f + 0.5f);
        if (target > frames) driver.step(target - frames);
        frames = std::max(frames, target);
    }
};

}  // namespace

TEST(ScaleButton, everyPulseLastsItsDelayPlusSixAndAHalfSeconds) {
    engine::testing::TestDriver driver;
    PUB_SeedRandom(3);
    engine::Scene* scene = engine::Scene::create();
    CScaleBtn* button = CScaleBtn::create("btn.png", "", "");
    ASSERT_NE(button, nullptr);
    scene->addChild(button);
    driver.runScene(scene);

    const float d = button->getPulseDelay();
    EXPECT_GE(d, 1.f / 6.f);
    EXPECT_LT(d, 5.f / 6.f);
    // With a delay of 0.5 s the period is 7 s, and the first pulse is looked at after 0.45, 3.6,
    // 3.95 and 7.02 s.
    const float period = d + 6.5f;
    Clock clock{driver};
    for (int pulse = 0; pulse < 3; ++pulse) {
        const float start = pulse * period;
        clock.to(start + d - 0.05f);
        EXPECT_NEAR(button->getScale(), 1.f, 0.01f) << "still waiting, pulse " << pulse;
        clock.to(start + d + 3.1f);
        EXPECT_NEAR(button->getScale(), CScaleBtn::PULSE_FACTOR, 0.01f) << "grown, pulse " << pulse;
        clock.to(start + d + 3.45f);
        EXPECT_NEAR(button->getScale(), CScaleBtn::PULSE_FACTOR, 0.01f) << "held, pulse " << pulse;
        clock.to(start + period + 0.02f);
        EXPECT_NEAR(button->getScale(), 1.f, 0.01f) << "back, pulse " << pulse;
    }
}

TEST(ScaleButton, buttonsMadeTogetherDrawTheirOwnDelays) {
    PUB_SeedRandom(11);
    CScaleBtn* a = CScaleBtn::create("a.png", "", "");
    CScaleBtn* b = CScaleBtn::create("b.png", "", "");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->getPulseDelay(), b->getPulseDelay());
    EXPECT_EQ(a->getNumberOfRunningActionsByTag(CScaleBtn::PULSE_TAG), 1u) << "the pulse starts as it is made";
}
