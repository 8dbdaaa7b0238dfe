// The revive offer with the Java part's rewarded videos: which ways it offers by the revives
// already used, and the free revive once a video has been watched, however late its result comes.
#include <gtest/gtest.h>

#include <vector>

#include "blocks/block_dialog_support.h"
#include "blocks/blocks_tempdir.h"
#include "blocks/common/CFreeAlive.h"
#include "common/QuenzilAd.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "support/JvmEnvironment.h"

namespace {

// Run for its side effect before the tests of this suite, as the fixture's JvmScope and jvm
// settings come later.
static const bool kJvm = support::useJvm();

class ReviveWithVideo : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_test::useBlockResources();
        jvm::setConfig("videoReady", "true");
        jvm::setConfig("showVideo", "true");
        scene = engine::Scene::create();
        owner = blocks_test::CodeOwner::create();
        scene->addChild(owner);
        driver.runScene(scene);
        // The reward state is static and outlives a dialog, so a reward left by one test would be
        // taken by the next test's dialog.
        CFreeAlive::s_rewardState = 0;
    }
    // Returns null, with the scene untouched, when create() makes no offer for this count.
    // Otherwise the owner listens before the dialog is added, and the clock passes the slide-in so
    // that taps meet buttons at rest.
    CFreeAlive* show(int count) {
        CFreeAlive* dialog = CFreeAlive::create(1, count);
        if (!dialog) return nullptr;
        owner->listen(dialog);
        scene->addChild(dialog, 100);
        driver.advance(CFreeDialog::SLIDE_SECONDS + 0.1f);
        return dialog;
    }

    // Declared first and so destroyed last: the temporary directory outlasts the driver and the
    // JVM scope.
    blocks_test::BlocksTempDir dir;
    engine::testing::TestDriver driver;
    support::JvmScope scope;
    engine::Scene* scene = nullptr;
    blocks_test::CodeOwner* owner = nullptr;
};

TEST_F(ReviveWithVideo, theWaysOfferedFollowTheRevivesAlreadyUsed) {
    struct Case {
        int count;
        bool made, video, gold;
        // On a board 600 wide, 1 and 3 mean 150 and 450, and 2 means the centre at 300. The 0 of a
        // missing button is not compared.
        float videoX, goldX;  // in quarters of the board's width
    } cases[] = {
        {0, true, true, true, 1, 3},   // first offer: both
        {1, true, true, false, 2, 0},  // after a gold revive: the video alone, centred
        {2, true, false, true, 0, 2},  // after a free revive: the gold revive alone
        {3, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CFreeAlive* dialog = show(c.count);
        ASSERT_EQ(dialog != nullptr, c.made);
        if (!dialog) continue;
        EXPECT_EQ(dialog->getVideoButton() != nullptr, c.video);
        EXPECT_EQ(dialog->getAliveButton() != nullptr, c.gold);
        engine::Node* board = dialog->getChildren().front();
        const float quarter = board->getContentSize().width / 4;
        if (c.video) {
            EXPECT_FLOAT_EQ(dialog->getVideoButton()->getPositionX(), c.videoX * quarter);
        }
        if (c.gold) {
            EXPECT_FLOAT_EQ(dialog->getAliveButton()->getPositionX(), c.goldX * quarter);
        }
        dialog->removeFromParent();
    }
}

TEST_F(ReviveWithVideo, aWatchedVideoRevivesFreeOnTheNextFrameEvenWhenItsResultComesLate) {
    jvm::setConfig("videoResult", "0");
    CFreeAlive* dialog = show(0);
    ASSERT_NE(dialog, nullptr);
    // The reward makes the dialog leave the scene, which drops the scene's reference; this one
    // keeps getParent() below valid.
    engine::RefPtr<CFreeAlive> keep(dialog);
    driver.tap(blocks_test::worldCentre(dialog->getVideoButton()));
    driver.step(5);
    EXPECT_TRUE(owner->codes.empty()) << "a video not watched to its end earns nothing";
    EXPECT_EQ(dialog->getParent(), scene);

    driver.step(30);
    // The result is delivered by hand, 30 frames after the last check. It only sets state: code 7
    // reaches the owner when the dialog's next update runs.
    QuenzilAd::afterVideo(1);
    EXPECT_TRUE(owner->codes.empty()) << "the dialog takes the reward from its update";
    driver.step(1);
    EXPECT_EQ(owner->codes, std::vector<int>{7});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(CFreeAlive::s_rewardState, 0);
    // Further frames show that the reward was used up, since a second update that found it would
    // send 7 again.
    driver.step(3);
    EXPECT_EQ(owner->codes.size(), 1u);
}

}  // namespace
