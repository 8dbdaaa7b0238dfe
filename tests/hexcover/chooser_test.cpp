// The level and pass choosers: pages and faces of the passes, the treasure box of pass 4, the
// stored page kept inside the pages, and level packs that count only once their maps are there.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/PUB_String.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "hexcover/ChooseLevelLayer.h"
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

// The tests run the real chooser scenes under a test driver and treat the persistent store as both
// input and output. A test first writes progress, level or page keys, then creates the scene, and
// afterwards compares the nodes on screen and the keys written back. Content packs take a second
// route, as files under the writable path that the level chooser looks at when it opens. Numbering
// is mixed: pass and level arguments count from 0, while box names, map files and most key
// suffixes count from 1, so pass index 3 of level 0 is box "1_4".
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

class HexcoverChooser : public ::testing::Test {
protected:
    void SetUp() override { hexcover_test::useAppResources(); }
    // The level is stored before the scene is created because the scene takes no argument that
    // would name it. The layer belongs to the running scene, so fetch it anew after another scene
    // is run.
    ChoosePassLayer* openPasses(int level) {
        store()->setIntegerForKey(qorvex::kChooseLevel, level);
        ChoosePassScene* scene = ChoosePassScene::create();
        driver.runScene(scene);
        driver.step(2);
        return scene->passLayer();
    }
    // A page holds twenty passes and a button's tag is its pass index plus 10: pass 45 is on page
    // 2 with tag 55. The page must exist, since it is used without a check; a missing button comes
    // back as null.
    engine::ui::Widget* passButton(ChoosePassLayer* layer, int t) {
        return dynamic_cast<engine::ui::Widget*>(
            layer->page(t / 20)->getChildByTag(t + 10));
    }
    // The tap goes to the centre of the node in world coordinates, so the node must be on screen
    // and not null. The two extra frames let the reaction to the tap take place before the caller
    // checks it.
    void tapNode(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        driver.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        driver.step(2);
    }
    // The folder is created first so that the write has somewhere to go. The installed maps are
    // written to the same folder.
    void writeVersionFile(const std::string& text) {
        files()->createDirectory(files()->getWritablePath() + "hex_update");
        files()->writeStringToFile(text, files()->getWritablePath() + "hex_update/game_levels_update.txt");
    }
    engine::testing::TestDriver driver;
};

TEST_F(HexcoverChooser, SixtyPassesMakeThreePagesOfWonOpenAndLockedFaces) {
    // Progress 5 makes indices 0 to 4 won, 5 open and everything from 6 locked. Box pass 4 is
    // index 3 and so won; box pass 8 is index 7 and still locked.
    store()->setIntegerForKey("now_challenge_pass_0", 5);
    ChoosePassLayer* layer = openPasses(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->pageCount(), 3);
    for (int p = 0; p < 3; ++p) ASSERT_NE(layer->page(p), nullptr) << p;
    // Sixty passes fill pages 0 to 2, and asking for the next index must give null rather than a
    // page.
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
    // Every fourth pass carries a box, and the awards repeat on each page. With page 1 and b = 2
    // the pass number is 20 + 12 = 32, the third box of its page, worth 2.
    for (int page = 0; page < 2; ++page)
        for (int b = 0; b < 5; ++b) EXPECT_EQ(QorvexPassRules::boxAward(page * 20 + 4 * (b + 1)), awards[b]);
    // Pass 6 is not a multiple of four, so it has no award.
    EXPECT_EQ(QorvexPassRules::boxAward(6), 0);
}

TEST_F(HexcoverChooser, TheBoxOfPassFourGivesOneHintOnce) {
    // With progress 6, index 3 is already won, which its box needs before it can be opened.
    store()->setIntegerForKey("now_challenge_pass_0", 6);
    store()->setIntegerForKey(qorvex::kHintTimes, 2);
    ChoosePassLayer* layer = openPasses(0);
    tapNode(passButton(layer, 3));
    CommonPopupQorvex* box = CommonPopupQorvex::topmost(driver.runningScene(), CommonPopupQorvex::kAwardName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->award(), 1);
    tapNode(box->child("Button_left"));
    // Two hints were stored and the box gives one, so 3 also shows that the award was paid a
    // single time.
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kHintTimes, 0), 3);
    EXPECT_TRUE(store()->getBoolForKey("qorvex_is_open_box_1_4", false));
    EXPECT_EQ(CommonPopupQorvex::topmost(driver.runningScene()), nullptr);
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check. Other checks of flags here use defaults in the same way.
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHasPopup, true));
    EXPECT_EQ(layer->page(0)->getChildByName("pass_box_4"), nullptr) << "the opened box shows the best time";
    tapNode(passButton(layer, 3));
    EXPECT_EQ(CommonPopupQorvex::topmost(driver.runningScene()), nullptr) << "an opened box does not open again";
}

TEST_F(HexcoverChooser, SwipesTurnPagesAndASwipeFromAPassButtonDoesNotOpenIt) {
    store()->setIntegerForKey("now_challenge_pass_0", 30);
    ChoosePassLayer* layer = openPasses(0);
    engine::Scene* scene = driver.runningScene();
    // The cases share one scene and build on each other, so their order matters: page 0 goes to 1,
    // stays at 1, goes to 2, stays at 2 and returns to 1. Each expected page is the start of the
    // next case.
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
        // The slide is animated, so the frames must run out before the page position can be
        // compared with 0.
        driver.step(40);
        EXPECT_EQ(layer->currentPage(), c.page);
        EXPECT_FLOAT_EQ(layer->page(c.page)->getPositionX(), 0.f) << "the pages slid into place";
        EXPECT_EQ(driver.runningScene(), scene) << "no pass was opened";
        EXPECT_EQ(store()->getIntegerForKey("choose_pass_cur_page_1", -1), c.page);
    }
    // The last swipe left page 1 showing, which is where index 21 lies, and progress 30 makes that
    // pass playable. This is the counterpart of the last swipe: a touch without travel does open a
    // pass.
    tapNode(passButton(layer, 21));
    EXPECT_NE(driver.runningScene(), scene) << "a tap opens the pass";
    EXPECT_EQ(store()->getIntegerForKey(qorvex::kChoosePass, -1), 21);
}

TEST_F(HexcoverChooser, AStoredPageBeyondThePassesIsTakenAsTheLastPage) {
    // Sixty passes give page indices 0 to 2, so the stored 9 has to come down to 2.
    store()->setIntegerForKey("choose_pass_cur_page_1", 9);
    ChoosePassLayer* layer = openPasses(0);
    EXPECT_EQ(layer->currentPage(), 2);
    EXPECT_FLOAT_EQ(layer->page(2)->getPositionX(), 0.f) << "the last page is on screen";
}

TEST_F(HexcoverChooser, APackCountsOnlyOnceItsMapsAreInstalledAndMissingMapsFallBack) {
    // The version file announces new passes for level 2 before a single map of them exists.
    writeVersionFile("version=1.3\nupdatePassNum2=1\n");
    driver.runScene(ChooseLevelScene::create());
    driver.step(2);
    // The default of 60 lets the check hold whether the key is absent or was written with the old
    // count.
    EXPECT_EQ(store()->getIntegerForKey("qorvex_pass_num_2", 60), 60) << "no maps yet, no new passes";
    EXPECT_FALSE(store()->getBoolForKey(qorvex::kHadUpdated, false));
    EXPECT_TRUE(files()->isFileExist(files()->getWritablePath() + "lumtra_pass/block.png"));
    EXPECT_TRUE(files()->isFileExist(files()->getWritablePath() + "lumtra_pass/block2.png"));

    // One packaged map serves as the content of all twenty new files, so it must not be empty;
    // otherwise the later read of an installed map would prove nothing.
    const std::string map = files()->getStringFromFile(files()->fullPathForFilename("levelsLayer/pass/2_5.tmx"));
    ASSERT_FALSE(map.empty());
    for (int pass = 61; pass <= 80; ++pass)
        files()->writeStringToFile(map, files()->getWritablePath() + PUB_strformat("hex_update/2_%d.tmx", pass));
    // The updater reports the pack it unpacked.
    store()->setIntegerForKey("hex_update_updateGetData", 1);
    // The chooser is opened again because the announced pack is compared with the installed maps
    // on opening, not when the files are written.
    driver.runScene(ChooseLevelScene::create());
    driver.step(2);
    EXPECT_EQ(store()->getIntegerForKey("qorvex_pass_num_2", 60), 80);
    EXPECT_TRUE(store()->getBoolForKey("qorvex_pass_new_2", false));
    EXPECT_EQ(store()->getIntegerForKey("qorvex_pass_num_1", 60), 60);
    EXPECT_TRUE(store()->getBoolForKey(qorvex::kHadUpdated, false));
    // Both arguments count from 0 and the file name from 1, so level 1, pass 70 is the file 2_71.
    EXPECT_EQ(QorvexGameLayer::mapPathOf(1, 70), files()->getWritablePath() + "hex_update/2_71.tmx");
    EXPECT_EQ(QorvexGameLayer::mapPathOf(0, 0), files()->fullPathForFilename("levelsLayer/pass/1_1.tmx"))
        << "a pass the pack lacks comes from the packaged maps";

    QorvexMapData installed;
    EXPECT_TRUE(QorvexMapReader::read(QorvexGameLayer::mapPathOf(1, 70), &installed)) << "an installed map reads";

    // The mark is cleared by hand, so if reopening with the same pack set it again, the check
    // below would see it.
    store()->setBoolForKey("qorvex_pass_new_2", false);
    driver.runScene(ChooseLevelScene::create());
    driver.step(2);
    EXPECT_FALSE(store()->getBoolForKey("qorvex_pass_new_2", true)) << "the same pack twice marks nothing new";
    ChoosePassLayer* layer = openPasses(1);
    // Eighty passes at twenty to a page make four pages; index 79 is the last button of page 3.
    EXPECT_EQ(layer->pageCount(), 4);
    EXPECT_FALSE(passButton(layer, 79)->isTouchEnabled()) << "new passes start locked";
}

// Searches depth first, starting with the given node itself, and compares the armature's own name
// rather than the node name. The lambda is held in a std::function so that it can call itself
// through the captured reference.
std::vector<engine::Armature*> armaturesIn(engine::Node* node, const std::string& name) {
    std::vector<engine::Armature*> out;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        auto* a = dynamic_cast<engine::Armature*>(n);
        if (a && a->getArmatureName() == name) out.push_back(a);
        for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(node);
    return out;
}

// Both choosers run the background ripple at once and a second one 6 s later, each stepping
// through the packaged frames.
TEST_F(HexcoverChooser, BothChoosersRunTheBackgroundAnimationAndASecondOneAfterSixSeconds) {
    struct Case {
        const char* chooser;
        // Holding a function instead of a scene means that each scene is created only when its
        // case runs.
        std::function<engine::Scene*()> open;
    } cases[] = {{"level chooser", [] { return ChooseLevelScene::create(); }},
                 {"pass chooser", [] { return ChoosePassScene::create(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        driver.runScene(c.open());
        driver.step(1);
        std::vector<engine::Armature*> ripples = armaturesIn(driver.runningScene(), "liubianxing beijing donghua");
        ASSERT_EQ(ripples.size(), 1u);
        engine::Armature* first = ripples[0];
        ASSERT_TRUE(first->hasData()) << "the armature file is packaged";
        EXPECT_TRUE(first->getAnimation()->isPlaying());
        EXPECT_EQ(first->getAnimation()->getCurrentMovementIndex(), 0);
        EXPECT_EQ(first->getLocalZOrder(), 1);
        const std::string* before = first->currentFrameName();
        ASSERT_NE(before, nullptr);
        // The name is copied before time moves on, so the comparison does not depend on what the
        // returned pointer refers to later.
        const std::string shownFirst = *before;
        driver.advance(0.5f);
        ASSERT_NE(first->currentFrameName(), nullptr);
        EXPECT_NE(*first->currentFrameName(), shownFirst) << "the frames do not move on";
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(*first->currentFrameName()), nullptr)
            << "the atlas has the frame";
        // This brings the time to about 5.5 s, still short of the second ripple; the 0.6 s below
        // carries it past 6 s.
        driver.advance(5.f);
        EXPECT_EQ(armaturesIn(driver.runningScene(), "liubianxing beijing donghua").size(), 1u) << "not before 6 s";
        driver.advance(0.6f);
        EXPECT_EQ(armaturesIn(driver.runningScene(), "liubianxing beijing donghua").size(), 2u);
    }
}

TEST_F(HexcoverChooser, AWonUnopenedBoxPassPlaysTheBoxAnimation) {
    // Progress 9 makes indices 0 to 8 won, which includes box passes 4 and 8 but not 12. With 8
    // marked as opened, pass 4 is the one box left to animate.
    store()->setIntegerForKey("now_challenge_pass_0", 9);
    store()->setBoolForKey("qorvex_is_open_box_1_8", true);
    ChoosePassLayer* layer = openPasses(0);
    std::vector<engine::Armature*> boxes = armaturesIn(layer, "liubianxing baoxiang");
    ASSERT_EQ(boxes.size(), 1u) << "pass 4's box; pass 8's is open";
    engine::Armature* box = boxes[0];
    EXPECT_EQ(box->getName(), "pass_box_4");
    EXPECT_EQ(box->getPosition(), engine::Vec2(QorvexPassRules::passX(3), QorvexPassRules::passY(3)));
    EXPECT_EQ(box->getLocalZOrder(), 3);
    EXPECT_TRUE(box->getAnimation()->isPlaying());
    const int frame = box->getAnimation()->getCurrentFrameIndex();
    driver.advance(0.4f);
    EXPECT_NE(box->getAnimation()->getCurrentFrameIndex(), frame);
}

// The hint-award pop-up reads "get_hint_offset" from the packaged qorvexContent.xml of the
// language and moves the hint picture and its count right by it.
TEST_F(HexcoverChooser, TheHintAwardTakesItsOffsetFromThePackagedTextTable) {
    for (const char* language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        // The search paths are switched before the pop-up is created, because they decide which
        // language's text table it finds.
        files()->setSearchPaths(AppDelegate::searchPaths(language));
        driver.runScene(engine::Scene::create());
        CommonPopupQorvex* popup = CommonPopupQorvex::createHintAward(2, false, nullptr);
        ASSERT_NE(popup, nullptr);
        driver.runningScene()->addChild(popup, 20);
        engine::Node* message = popup->child("Image_message");
        ASSERT_NE(message, nullptr);
        engine::Node* hint = nullptr;
        engine::Node* count = nullptr;
        // The hint picture and the count are found by content among the siblings of the message,
        // as picture name and text ":2" for an award of 2.
        for (engine::Node* n : message->getParent()->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(n))
                if (sprite->getPictureName() == "gameLayer/hint.png") hint = n;
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(n))
                if (label->getString() == ":2") count = n;
        }
        ASSERT_NE(hint, nullptr);
        // The picture lies 200 px right of the message and the count another 76 px on, 276 px in
        // all.
        EXPECT_EQ(hint->getPosition(), message->getPosition() + engine::Vec2(140 + 60, 0));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getPosition(), hint->getPosition() + engine::Vec2(76, 0));
        // The pop-up is never closed in this loop, so the flag is reset by hand before the next
        // language.
        store()->setBoolForKey(qorvex::kHasPopup, false);
    }
}

}  // namespace
