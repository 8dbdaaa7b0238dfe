// The level and pass choosers: pages and faces of the passes, the treasure box of pass 4, the
// stored page kept inside the pages, and level packs that count only once their maps are there.
#include <gtest/gtest.h>

#include "common/PUB_String.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "hexcover/ChooseLevelScene.h"
#include "hexcover/ChoosePassLayer.h"
#include "hexcover/ChoosePassScene.h"
#include "hexcover/CommonPopupQorvex.h"
#include "hexcover/QorvexGameLayer.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexMapReader.h"
#include "hexcover/QorvexPassRules.h"
#include "hexcover_support.h"

namespace {

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

class HexcoverChooser : public ::testing::Test {
protected:
    void SetUp() override { hexcover_test::useAppResources(); }
    ChoosePassLayer* openPasses(int level) {
        store()->setIntegerForKey(qorvex::kChooseLevel, level);
        ChoosePassScene* scene = ChoosePassScene::create();
        driver.runScene(scene);
        driver.step(2);
        return scene->passLayer();
    }
    engine::ui::Widget* passButton(ChoosePassLayer* layer, int t) {
        return dynamic_cast<engine::ui::Widget*>(
            layer->page(t / 20)->getChildByTag(t + 10));
    }
    void tapNode(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        driver.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        driver.step(2);
    }
    void writeVersionFile(const std::string& text) {
        files()->createDirectory(files()->getWritablePath() + "hex_update");
        files()->writeStringToFile(text, files()->getWritablePath() + "hex_update/game_levels_update.txt");
    }
    engine::testing::TestDriver driver;
};

TEST_F(HexcoverChooser, SixtyPassesMakeThreePagesOfWonOpenAndLockedFaces) {
    store()->setIntegerForKey("now_challenge_pass_0", 5);
    ChoosePassLayer* layer = openPasses(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->pageCount(), 3);
    for (int p = 0; p < 3; ++p) ASSERT_NE(layer->page(p), nullptr) << p;
    EXPECT_EQ(layer->page(3), nullptr);
    struct Case {
        const char* fault;
        int pass;
        bool touchable;
    } cases[] = {{"a won pass cannot be replayed", 0, true},
                 {"the open pass cannot be played", 5, true},
                 {"a locked pass can be played", 6, false},
                 {"a pass on a later page can be played", 45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        engine::ui::Widget* button = passButton(layer, c.pass);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isTouchEnabled(), c.touchable);
    }
    EXPECT_NE(layer->page(0)->getChildByName("pass_box_4"), nullptr) << "the won box pass shows its box";
    EXPECT_EQ(layer->page(0)->getChildByName("pass_box_8"), nullptr) << "a locked box pass has no box to open";
}

TEST_F(HexcoverChooser, BoxAwardsFollowThePageOrder) {
    const int awards[] = {1, 1, 2, 2, 5};
    for (int page = 0; page < 2; ++page)
        for (int b = 0; b < 5; ++b) EXPECT_EQ(QorvexPassRules::boxAward(page * 20 + 4 * (b + 1)), awards[b]);
    EXPECT_EQ(QorvexPassRules::boxAward(6), 0);
}

TEST_F(HexcoverChooser, TheBoxOfPassFourGivesOneHintOnce) {
    store()->setIntegerForKey("now_challenge_pass_0", 6);
    store()->setIntegerForKey(qorvex::kHintTimes, 2);
    ChoosePassLayer* layer = openPasses(0);
    tapNode(passButton(layer, 3));
    CommonPopupQorvex* box = CommonPopupQorvex::topmost(driver.runningScene(), CommonPopupQorvex::kAwardName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->award(), 1);
    tapNode(box->child("Button_left"));
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kHintTimes, 0), 3);
    EXPECT_TRUE(store()->getBoolForKey("qorvex_is_open_box_1_4", false));
    EXPECT_EQ(CommonPopupQorvex::topmost(driver.runningScene()), nullptr);
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHasPopup, true));
    EXPECT_EQ(layer->page(0)->getChildByName("pass_box_4"), nullptr) << "the opened box shows the best time";
    tapNode(passButton(layer, 3));
    EXPECT_EQ(CommonPopupQorvex::topmost(driver.runningScene()), nullptr) << "an opened box does not open again";
}

TEST_F(HexcoverChooser, SwipesTurnPagesAndASwipeFromAPassButtonDoesNotOpenIt) {
    store()->setIntegerForKey("now_challenge_pass_0", 30);
    ChoosePassLayer* layer = openPasses(0);
    engine::Scene* scene = driver.runningScene();
    struct Case {
        const char* fault;
        engine::Vec2 from, to;
        int page;
    } cases[] = {
        {"a swipe left on the background turns no page", {600, 120}, {300, 120}, 1},
        {"a swipe shorter than 50 px turns a page", {600, 120}, {560, 120}, 1},
        {"a second swipe left turns no page", {600, 120}, {200, 120}, 2},
        {"a swipe left on the last page moves beyond it", {600, 120}, {200, 120}, 2},
        {"a swipe right starting on a pass button turns no page or opens the pass", {287, 1025}, {600, 1025}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        driver.drag(c.from, c.to, 5);
        driver.step(40);
        EXPECT_EQ(layer->currentPage(), c.page);
        EXPECT_FLOAT_EQ(layer->page(c.page)->getPositionX(), 0.f) << "the pages slid into place";
        EXPECT_EQ(driver.runningScene(), scene) << "no pass was opened";
        EXPECT_EQ(store()->getIntegerForKey("choose_pass_cur_page_1", -1), c.page);
    }
    tapNode(passButton(layer, 21));
    EXPECT_NE(driver.runningScene(), scene) << "a tap opens the pass";
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kChoosePass, -1), 21);
}

TEST_F(HexcoverChooser, AStoredPageBeyondThePassesIsTakenAsTheLastPage) {
    store()->setIntegerForKey("choose_pass_cur_page_1", 9);
    ChoosePassLayer* layer = openPasses(0);
    EXPECT_EQ(layer->currentPage(), 2);
    EXPECT_FLOAT_EQ(layer->page(2)->getPositionX(), 0.f) << "the last page is on screen";
}

TEST_F(HexcoverChooser, APackCountsOnlyOnceItsMapsAreInstalledAndMissingMapsFallBack) {
    writeVersionFile("version=1.3\nupdatePassNum2=1\n");
    driver.runScene(ChooseLevelScene::create());
    driver.step(2);
    EXPECT_EQ(store()->getIntegerForKey("qorvex_pass_num_2", 60), 60) << "no maps yet, no new passes";
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHadUpdated, false));
    EXPECT_TRUE(files()->isFileExist(files()->getWritablePath() + "lumtra_pass/block.png"));
    EXPECT_TRUE(files()->isFileExist(files()->getWritablePath() + "lumtra_pass/block2.png"));

    const std::string map = files()->getStringFromFile(files()->fullPathForFilename("levelsLayer/pass/2_5.tmx"));
    ASSERT_FALSE(map.empty());
    for (int pass = 61; pass <= 80; ++pass)
        files()->writeStringToFile(map, files()->getWritablePath() + PUB_strformat("hex_update/2_%d.tmx", pass));
    // The updater reports the pack it unpacked.
    store()->setIntegerForKey("hex_update_updateGetData", 1);
    driver.runScene(ChooseLevelScene::create());
    driver.step(2);
    EXPECT_EQ(store()->getIntegerForKey("qorvex_pass_num_2", 60), 80);
    EXPECT_TRUE(store()->getBoolForKey("qorvex_pass_new_2", false));
    EXPECT_EQ(store()->getIntegerForKey("qorvex_pass_num_1", 60), 60);
    EXPECT_TRUE(store()->getBoolForKey(qorvex::kHadUpdated, false));
    EXPECT_EQ(QorvexGameLayer::mapPathOf(1, 70), files()->getWritablePath() + "hex_update/2_71.tmx");
    EXPECT_EQ(QorvexGameLayer::mapPathOf(0, 0), files()->fullPathForFilename("levelsLayer/pass/1_1.tmx"))
        << "a pass the pack lacks comes from the packaged maps";

    QorvexMapData installed;
    EXPECT_TRUE(QorvexMapReader::read(QorvexGameLayer::mapPathOf(1, 70), &installed)) << "an installed map reads";

    store()->setBoolForKey("qorvex_pass_new_2", false);
    driver.runScene(ChooseLevelScene::create());
    driver.step(2);
    EXPECT_FALSE(store()->getBoolForKey("qorvex_pass_new_2", true)) << "the same pack twice marks nothing new";
    ChoosePassLayer* layer = openPasses(1);
    EXPECT_EQ(layer->pageCount(), 4);
    EXPECT_FALSE(passButton(layer, 79)->isTouchEnabled()) << "new passes start locked";
}

}  // namespace
