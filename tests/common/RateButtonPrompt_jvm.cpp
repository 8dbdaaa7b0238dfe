// The rating button of kind 2 shows the rate-the-app prompt at once, whatever its rule says.
#include <gtest/gtest.h>

#include "common/QuenzilRateButtons.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "shell/GameReputationLayer.h"
#include "support/JvmEnvironment.h"

namespace {

// Nothing reads the value; the call to useJvm() in the initialiser is what counts, and it is made
// during static initialisation, ahead of the tests.
static const bool kJvm = support::useJvm();

TEST(RateButtonPrompt, KindTwoAddsThePromptOverTheRunningSceneEvenAfterFeedback) {
    engine::testing::TestDriver driver;
    support::JvmScope scope;
    engine::Scene* scene = engine::Scene::create();
    engine::ui::Button* button = engine::ui::Button::create("rate.png");
    button->setPosition(engine::Vec2(360, 200));
    scene->addChild(button);
    driver.runScene(scene);
    // The same key that showFeedback(1) sets to 1, so the player counts as having given feedback
    // already.
    engine::UserDefault::getInstance()->setIntegerForKey("VYK_COMMENT_FEEDBACK", 1);

    jvm::setConfig("commentType", "2");
    PUB_executeComment(button);
    EXPECT_EQ(button->getTag(), 652);
    // The tap has to land on the button's position, and the prompt is looked for only after it.
    ASSERT_TRUE(driver.tap(engine::Vec2(360, 200)));
    // Searches the scene's direct children by type, so a prompt added deeper in the tree would not
    // be found.
    GameReputationLayer* prompt = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* p = dynamic_cast<GameReputationLayer*>(child)) prompt = p;
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 999);
    EXPECT_FALSE(s_forceShowReputation) << "used by the prompt it made";
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("reputation_req_times", 0), 0)
        << "not counted as a game over";
}

}  // namespace
