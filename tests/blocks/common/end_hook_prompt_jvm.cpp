// The block games' end-of-game hook: the rate-the-app prompt after three game overs, else an
// interstitial.
#include <gtest/gtest.h>

#include <string>

#include "blocks/common/GameState.h"
#include "common/PUB_Time.h"
#include "common/QuenzilAd.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "shell/GameReputationLayer.h"
#include "shell/VykReputation.h"
#include "support/JvmEnvironment.h"

namespace {

// The variable exists for its initialiser: useJvm() runs during static initialisation, before the
// test body below starts.
static const bool kJvm = support::useJvm();

TEST(EndOfGameHookPrompt, TheThirdGameOverPromptsAndTheOthersRequestAnInterstitial) {
    engine::testing::TestDriver driver;
    support::JvmScope scope;
    PUB_SetTestClock(1767225600);
    QuenzilAd::m_InterstitialReqTimes = 0;
    VYK_InitReputationConfig();
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* over = engine::Layer::create();
    scene->addChild(over);
    driver.runScene(scene);

    for (int gameOver = 1; gameOver <= 3; ++gameOver) {
        SCOPED_TRACE(gameOver);
        // Clearing each round keeps the request made by game over 2 from counting for game over 3,
        // where none may appear.
        jvm::clearRecord();
        EXPECT_TRUE(Tetris_OverShow(1, over));
        // The prompt shows up as a child of the layer. Nothing here removes children, so a prompt
        // that came too early would also fail the rounds after it.
        const bool prompted = !over->getChildren().empty();
        EXPECT_EQ(prompted, gameOver == 3);
        EXPECT_EQ(jvm::recorded("AdsManager.showInterstitialStatic()"), !prompted);
    }
    jvm::clearRecord();
    EXPECT_FALSE(Tetris_OverShow(0, over));
    EXPECT_FALSE(jvm::recorded("AdsManager.showInterstitialStatic()"));
    PUB_ClearTestClock();
}

}  // namespace
