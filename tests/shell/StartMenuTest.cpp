// The start menu without the Java part (every switch then takes its default: hidden games,
// feedback and share all shown): the buttons and their places, the rate-to-unlock lock and its
// check, the back key, and what each button opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addone/ClickMeAddOneScene.h"
#include "blocks/dragdrop/FreeScene.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "flychess/CSettingNewScene.h"
#include "hexcover/ChooseLevelScene.h"
#include "netfly/SohAdsTexts.h"
#include "pathlink/GlimVaneChooseLevelScene.h"
#include "shell/AppDelegate.h"
#include "shell/CCommentUnlockLayer.h"
#include "shell/CGuideUI.h"
#include "shell/CStartLayer2.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"
#include "shell/VykReputation.h"

namespace {

using engine::Vec2;
using engine::testing::TestDriver;

// Opens the start scene as the app would and checks the menu through its children, the engine log
// and the scene that runs after a tap. A test first sets the rating mode and stored settings, then
// calls open(), because the menu decides about the lock on the hexagon puzzle while it opens. Two
// times are in play: the test clock decides how long ago the player left to rate, and the driver's
// frame time makes scheduled checks and delays come due. Tests of the lock have to move both.
class StartMenuTest : public ::testing::Test {
protected:
    StartMenuTest() {
        // Set before any scene is created, so that pictures and texts are looked up along the
        // Chinese paths.
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        PUB_SetTestClock(1700000000);
    }
    ~StartMenuTest() override { PUB_ClearTestClock(); }

    // The rating rules' starting mode: 1 for a "google" build, else 2 (rate to unlock).
    static void setRatingMode(int mode) {
        g_IsGoogleApp = mode != 2;
        VYK_InitReputationConfig();
        // A failed assertion leaves only this helper; the calling test goes on with the wrong
        // mode.
        ASSERT_EQ(VYK_GetReputationConfig(), mode);
    }

    // Set the rating mode before calling this. It returns null when the scene or the menu is
    // missing, and reports with EXPECT because ASSERT works only in functions that return nothing.
    CStartLayer2* open() {
        CStartScene* scene = CStartScene::create();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        driver.runScene(scene);
        for (engine::Node* child : scene->getChildren())
            if (auto* menu = dynamic_cast<CStartLayer2*>(child)) return menu;
        return nullptr;
    }

    // Null both when no child has the tag and when the child is not a button.
    static engine::ui::Button* button(CStartLayer2* menu, int tag) {
        return dynamic_cast<engine::ui::Button*>(menu->getChildByTag(tag));
    }
    // Also false when the puzzle's button itself is missing, so a false answer alone does not show
    // that the button is there.
    static bool locked(CStartLayer2* menu) {
        engine::Node* hexCover = menu->getChildByTag(CStartLayer2::TAG_HEX_COVER);
        return hexCover && hexCover->getChildByName(CStartLayer2::kLockName);
    }
    // Asks for the very selector the menu schedules, so it tells whether the periodic check is
    // still going to run.
    static bool lockCheckScheduled(CStartLayer2* menu) {
        return menu->isScheduled(schedule_selector(CStartLayer2::CheckLock));
    }

    // A position is given in the parent's coordinates, hence the parent's conversion. The buttons
    // are anchored at their centre, so the tap lands in the middle.
    void tapButton(CStartLayer2* menu, int tag) {
        engine::ui::Button* b = button(menu, tag);
        ASSERT_NE(b, nullptr) << tag;
        driver.tap(b->getParent()->convertToWorldSpace(b->getPosition()));
    }

    TestDriver driver;
};

TEST_F(StartMenuTest, HiddenGamesShownPutsSixGameButtonsWhereTheTableSays) {
    CStartLayer2* menu = open();
    ASSERT_NE(menu, nullptr);
    // Six game buttons in two columns, 180 to either side of x = 360, then feedback and share at
    // the top.
    const struct {
        int tag;
        const char* picture;
        Vec2 position;
    } table[] = {
        {120, "StartScene/Danjimoshi2.png", {180, 640}}, {121, "StartScene/Lianjimoshi2.png", {540, 640}},
        {122, "StartScene/wuq_fangkuai.png", {180, 500}}, {126, "StartScene/wuq_Cifrelle.png", {540, 500}},
        {127, "StartScene/wuq_Strandell.png", {540, 360}}, {128, "StartScene/nuq_Cellvarn.png", {180, 360}},
        {201, "StartScene/Feedback.png", {610, 1180}},    {202, "StartScene/Share.png", {430, 1180}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.tag);
        engine::ui::Button* b = button(menu, row.tag);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getNormalFile(), row.picture);
        EXPECT_EQ(b->getPosition(), row.position);
        EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // Tags below 200 are the game buttons, at order 3; feedback and share lie at 2.
        EXPECT_EQ(b->getLocalZOrder(), row.tag < 200 ? 3 : 2);
    }
    // No button may carry the tags missing from the table while the hidden games are shown.
    for (int tag : {123, 124, 125}) EXPECT_EQ(menu->getChildByTag(tag), nullptr);
    engine::Node* video = menu->getChildByName("VideoBtn");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getPosition(), Vec2(70, 960));
    EXPECT_EQ(video->getLocalZOrder(), 10);
}

TEST_F(StartMenuTest, TheHexagonPuzzleIsLockedOnlyWhileARatingIsStillWanted) {
    const struct {
        const char* name;
        int mode;
        bool paid;      // "deal_reputation_result"
        bool settled;   // the platform's comment reward was given
        // Expected only in mode 2 with neither kind of reward recorded; any one of the other three
        // conditions lifts the lock.
        bool locked;
    } cases[] = {
        {"rate to unlock, not rated", 2, false, false, true},
        {"rate to unlock, reward paid", 2, true, false, false},
        {"rate to unlock, comment settled", 2, false, true, false},
        {"plain prompt", 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each row, with the search paths set again after it. The scene is
        // created by hand below because open() would run it on the fixture's driver.
        TestDriver fresh;
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        setRatingMode(c.mode);
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        // Both settings are written in every row, the negative values too, so no row depends on
        // what the one before it stored.
        settings->setBoolForKey("deal_reputation_result", c.paid);
        settings->setStringForKey("user_lastComment", c.settled ? "REWARD" : "");
        CStartScene* scene = CStartScene::create();
        ASSERT_NE(scene, nullptr);
        fresh.runScene(scene);
        engine::Node* hexCover = fresh.findByTag(CStartLayer2::TAG_HEX_COVER);
        ASSERT_NE(hexCover, nullptr);
        engine::Node* lock = hexCover->getChildByName(CStartLayer2::kLockName);
        EXPECT_EQ(lock != nullptr, c.locked);
        // The other game buttons stay free in every row, also in the one where the puzzle is
        // locked.
        for (int tag : {120, 121, 122, 126, 127})
            EXPECT_EQ(fresh.findByTag(tag)->getChildByName(CStartLayer2::kLockName), nullptr) << tag;
        // The rows without a lock end here; the place of the lock is checked just for the locked
        // one.
        if (!lock) continue;
        const engine::Size size = hexCover->getContentSize();
        // Relative to the button: 10 in from its right edge and 15 above its middle.
        EXPECT_EQ(lock->getPosition(), Vec2(size.width - 10, size.height * 0.5f + 15));
        EXPECT_EQ(lock->getLocalZOrder(), 1);
        EXPECT_EQ(static_cast<engine::Sprite*>(lock)->getPictureName(), "StartScene/lock.png");
    }
}

TEST_F(StartMenuTest, PressingTheLockedPuzzleOpensTheRateToUnlockDialogAndNothingElse) {
    setRatingMode(2);
    CStartLayer2* menu = open();
    ASSERT_TRUE(locked(menu));
    // Kept to show that the press changes no scene.
    engine::Scene* scene = driver.runningScene();
    tapButton(menu, CStartLayer2::TAG_HEX_COVER);
    // Time enough for a scene change, had one been asked for.
    driver.step(2);
    EXPECT_EQ(driver.runningScene(), scene);
    engine::Node* dialog = scene->getChildByName("CCommentUnlockLayer");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<CCommentUnlockLayer*>(dialog), nullptr);
    // One above the menu, so the dialog is drawn over it.
    EXPECT_EQ(dialog->getLocalZOrder(), menu->getLocalZOrder() + 1);
    EXPECT_FALSE(TestDriver::logContains("game 128"));
}

TEST_F(StartMenuTest, TheLockGoesAtTheFirstCheckAfterTheRatingIsRewardedAndTheCheckStops) {
    setRatingMode(2);
    // Has to come before open(), since it records that the player left to rate; the waiting time
    // counts from here.
    quenzil::common::afterComment();  // the player left to rate now
    // Read before the reward, so that the 500 can be checked as a gain.
    const int gold = ns_common::MyUserHelper::getInstance()->getTotalUserGold();
    CStartLayer2* menu = open();
    ASSERT_TRUE(locked(menu));

    PUB_AdvanceTestClock(300 * 1000);
    // The test clock alone runs no check: these 30 seconds of frames bring the periodic check
    // round, and it finds the rating too recent.
    driver.advance(30);
    EXPECT_TRUE(locked(menu)) << "300 s is not yet the 360 s the check wants";
    EXPECT_TRUE(lockCheckScheduled(menu));

    // 300 and 70 make 370 seconds, past the 360, so the next check pays the reward, takes the lock
    // away and ends itself.
    PUB_AdvanceTestClock(70 * 1000);
    driver.advance(30);
    EXPECT_FALSE(locked(menu));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("deal_reputation_result", false));
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), gold + 500);
    EXPECT_FALSE(lockCheckScheduled(menu));
}

TEST_F(StartMenuTest, ARatingRewardedOnEnteringLiftsTheLockAtOnce) {
    setRatingMode(2);
    quenzil::common::afterComment();
    PUB_AdvanceTestClock(700 * 1000);  // past the 600 s of the entry check
    // No frames are advanced after this, so the reward and the lock's removal must both come from
    // the opening itself. With 700 seconds gone the entry check's 600 are met, a longer wait than
    // the 360 of the periodic check.
    CStartLayer2* menu = open();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("deal_reputation_result", false));
    EXPECT_FALSE(locked(menu)) << "the lock stayed up until the next check, 30 s on";
    EXPECT_FALSE(lockCheckScheduled(menu));
}

TEST_F(StartMenuTest, TheColourPathButtonOpensItsLevelChooser) {
    CStartLayer2* menu = open();
    tapButton(menu, CStartLayer2::TAG_COLOUR_PATH);
    driver.step(2);
    EXPECT_NE(dynamic_cast<GlimVaneChooseLevelScene*>(driver.runningScene()), nullptr);
}

TEST_F(StartMenuTest, TheUnlockedPuzzleButtonOpensItsLevelChooserWithThePuzzleFlagsCleared) {
    // Mode 1 leaves the puzzle unlocked, so the tap goes to the game and not to the rating dialog.
    setRatingMode(1);
    engine::UserDefault::getInstance()->setBoolForKey("qorvex_has_popup_layer", true);
    engine::UserDefault::getInstance()->setBoolForKey("is_qorvex_gameLayer", true);
    CStartLayer2* menu = open();
    tapButton(menu, CStartLayer2::TAG_HEX_COVER);
    driver.step(2);
    EXPECT_NE(dynamic_cast<ChooseLevelScene*>(driver.runningScene()), nullptr);
    // The default is true, so false can only come from a stored false; a key that was merely
    // removed would fail here.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("qorvex_has_popup_layer", true));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("is_qorvex_gameLayer", true));
}

TEST_F(StartMenuTest, TheLocalChessButtonOpensItsSetUpScene) {
    CStartLayer2* menu = open();
    tapButton(menu, CStartLayer2::TAG_LOCAL_CHESS);
    driver.step(2);
    EXPECT_NE(dynamic_cast<CSettingNewScene*>(driver.runningScene()), nullptr);
}

TEST_F(StartMenuTest, TheClickPlusOneButtonOpensItsGame) {
    CStartLayer2* menu = open();
    tapButton(menu, CStartLayer2::TAG_CLICK_ADD_ONE);
    driver.step(2);
    engine::Scene* scene = driver.runningScene();
    ASSERT_NE(scene, nullptr);
    bool game = false;
    // The game is a child of the running scene and not the scene itself, so the children are
    // searched.
    for (engine::Node* child : scene->getChildren()) game = game || dynamic_cast<ClickMeAddOneScene*>(child);
    EXPECT_TRUE(game);
}

TEST_F(StartMenuTest, TheBlockGameButtonOpensTheDragAndDropGame) {
    CStartLayer2* menu = open();
    tapButton(menu, CStartLayer2::TAG_DRAG_BLOCKS);
    driver.step(2);
    engine::Scene* scene = driver.runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), 0);
    // An assertion, because front() on an empty list is undefined.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<FreeScene*>(scene->getChildren().front()), nullptr);
}

TEST_F(StartMenuTest, AButtonActsWhenTheTouchEndsOnItNotWhenItBegins) {
    CStartLayer2* menu = open();
    engine::ui::Button* b = button(menu, CStartLayer2::TAG_FEEDBACK);
    const Vec2 at = b->getParent()->convertToWorldSpace(b->getPosition());
    // Without the Java part the call into Java shows up as a line in the log. Clearing it first
    // means the line can only come from this touch.
    TestDriver::clearLog();
    driver.touchDown(at);
    EXPECT_FALSE(TestDriver::logContains("jni:showFeedback()"));
    driver.touchUp(at);
    EXPECT_TRUE(TestDriver::logContains("jni:showFeedback()"));
}

TEST_F(StartMenuTest, BackClosesTheOpenHelpPagesBeforeItAsksToLeave) {
    open();
    engine::Scene* scene = driver.runningScene();
    // Both keys must act alike. For each, the first press removes the help pages without asking to
    // leave, and the second, with nothing open, asks.
    for (auto key : {engine::EventKeyboard::KeyCode::KEY_BACK, engine::EventKeyboard::KeyCode::KEY_BACKSPACE}) {
        CGuideUI* guide = CGuideUI::create("Guide", nullptr, "", "jpg");
        ASSERT_NE(guide, nullptr);
        // The name matters: the pages are put into the scene under the same name by which their
        // removal is checked.
        scene->addChild(guide, 9999, g_pGuideNameFly);
        // Otherwise the exit line of the first key would still be in the log when the second key
        // is tried.
        TestDriver::clearLog();
        driver.pressKey(key);
        EXPECT_EQ(scene->getChildByName(g_pGuideNameFly), nullptr);
        EXPECT_FALSE(TestDriver::logContains("jni:showExitGameStatic()"));
        driver.pressKey(key);
        EXPECT_TRUE(TestDriver::logContains("jni:showExitGameStatic()"));
    }
    TestDriver::clearLog();
    // A key other than the two must not ask to leave.
    driver.pressKey(engine::EventKeyboard::KeyCode::KEY_NONE);
    EXPECT_FALSE(TestDriver::logContains("jni:showExitGameStatic()"));
}

TEST_F(StartMenuTest, EnteringTheMenuPutsTheCaptureAnimationInTheCacheOnce) {
    open();
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    engine::Animation* hit = cache->getAnimation(g_pAnimationHitName);
    ASSERT_NE(hit, nullptr);
    // Five frames of 0.1 seconds make half a second of animation.
    EXPECT_EQ(hit->getFrames().size(), 5u);
    EXPECT_FLOAT_EQ(hit->getDelayPerUnit(), 0.1f);
    EXPECT_TRUE(hit->getRestoreOriginalFrame());
    driver.runScene(CStartScene::create());
    // The same pointer after a second start scene shows that the cached animation was kept and not
    // built again.
    EXPECT_EQ(cache->getAnimation(g_pAnimationHitName), hit);
}

TEST_F(StartMenuTest, ThePointsExchangeTextsLoadAWhileAfterTheFirstOpeningAndAtOnceLater) {
    // Emptied so that a filled text later proves a load during this test.
    ns_soh_ads::LT_DIAMOND.clear();
    open();
    driver.advance(2.5f);
    EXPECT_TRUE(ns_soh_ads::LT_DIAMOND.empty()) << "loaded before the first opening's delay";
    // 2.5 and 1 make 3.5 seconds, so the load falls somewhere between those two points of frame
    // time.
    driver.advance(1.f);
    EXPECT_EQ(ns_soh_ads::LT_DIAMOND, "钻石");
    ns_soh_ads::LT_DIAMOND.clear();
    // No time is advanced after this opening, so the text must be loaded by the opening itself.
    // That an earlier opening took place is remembered beyond the life of one menu.
    open();
    EXPECT_EQ(ns_soh_ads::LT_DIAMOND, "钻石") << "a later opening waited again";
}

}  // namespace
