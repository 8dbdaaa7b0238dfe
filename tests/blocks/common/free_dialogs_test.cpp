// The block games' game-over, pause, revive and prop-offer dialogs over a test owner: the codes
// their buttons send, what they swallow, the revive offer by count and gold, and the beaten share.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blocks/block_dialog_support.h"
#include "blocks/blocks_tempdir.h"
#include "blocks/common/CFreeAlive.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/CFreePropDialog.h"
#include "blocks/common/TetrisTexts.h"
#include "blocks/score_link.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"

using blocks_test::CodeOwner;
using blocks_test::findTag;
using blocks_test::worldCentre;

namespace {

// Each test gets its own scene with a CodeOwner in it, which records in codes and nodes what the
// dialogs report. Tests drive the dialogs by touches at world positions and then compare those
// records.
class BlockDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        blocks_test::useBlockResources();
        scene = engine::Scene::create();
        owner = CodeOwner::create();
        scene->addChild(owner);
        driver.runScene(scene);
    }
    // Shown over the scene, past its slide-in.
    void show(CFreeDialog* dialog) {
        // ASSERT_NE returns from the function it stands in without a value, so show() has to be
        // void.
        ASSERT_NE(dialog, nullptr);
        owner->listen(dialog);
        scene->addChild(dialog, 100);
        driver.advance(CFreeDialog::SLIDE_SECONDS + 0.1f);
    }
    // The purse is a singleton that takes differences, not totals. The difference from the present
    // gold is passed, so going from 99 to 100 adds 1, whatever an earlier test left.
    void setGold(int gold) {
        auto* purse = ns_common::MyUserHelper::getInstance();
        purse->changeUserGold(gold - purse->getTotalUserGold());
    }
    // A dialog that closes itself loses its parent. The pointer must still be alive, so callers
    // hold a RefPtr wherever a button may have closed the dialog.
    bool onScreen(engine::Node* dialog) const { return dialog->getParent() == scene; }

    // Members are destroyed in reverse order, so the temporary directory goes after the driver
    // that ran the scene.
    blocks_test::BlocksTempDir dir;
    engine::testing::TestDriver driver;
    engine::Scene* scene = nullptr;
    CodeOwner* owner = nullptr;
};

// One button to press. make builds a fresh dialog for each case, because a closed one can't be
// used again. codes is the full sequence the owner must receive, so an empty list means that
// nothing is sent, and closes tells whether the dialog leaves the scene.
struct ButtonCase {
    const char* name;
    std::function<CFreeDialog*()> make;
    int tag;
    std::vector<int> codes;
    bool closes;
};

TEST_F(BlockDialogs, eachButtonSendsItsCodeOnceAndClosesItsDialog) {
    const ButtonCase cases[] = {
        {"over replay", [] { return CFreeOver::create(1); }, CFreeOver::TAG_REPLAY, {1}, true},
        {"over share", [] { return CFreeOver::create(1); }, CFreeOver::TAG_SHARE, {}, false},
        {"pause replay", [] { return CFreePause::create(1); }, CFreePause::TAG_REPLAY, {1}, true},
        {"pause continue", [] { return CFreePause::create(1); }, CFreePause::TAG_CONTINUE, {0}, true},
        {"redeal sure", [] { return CFreePropRefresh::create(1); }, CFreePropRefresh::TAG_SURE, {2}, true},
        {"fill sure", [] { return CFreeAddCell::create(1, 0); }, CFreeAddCell::TAG_SURE, {3}, true},
        {"empty sure", [] { return CFreeDelCell::create(1, 0); }, CFreeDelCell::TAG_SURE, {4}, true},
        {"redeal cancel", [] { return CFreePropRefresh::create(1); }, CFreePropRefresh::TAG_CANCEL, {}, true},
        {"fill cancel", [] { return CFreeAddCell::create(1, 0); }, CFreeAddCell::TAG_CANCEL, {}, true},
        {"empty cancel", [] { return CFreeDelCell::create(1, 0); }, CFreeDelCell::TAG_CANCEL, {}, true},
        {"revive give up", [] { return CFreeAlive::create(1, 0); }, CFreeAlive::TAG_GIVE_UP, {6}, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        owner->codes.clear();
        CFreeDialog* dialog = c.make();
        show(dialog);
        // Taken before the tap: closing drops the scene's reference, and onScreen() below still
        // reads the dialog.
        engine::RefPtr<CFreeDialog> keep(dialog);
        engine::Node* button = findTag(dialog, c.tag);
        ASSERT_NE(button, nullptr);
        driver.tap(worldCentre(button));
        // The whole vector is compared, so a code sent twice fails as surely as a wrong one.
        EXPECT_EQ(owner->codes, c.codes);
        EXPECT_EQ(onScreen(dialog), !c.closes);
        for (engine::Node* node : owner->nodes) EXPECT_EQ(node, nullptr) << "reports carry no node";
        owner->nodes.clear();
        // Share leaves its dialog open; left there, it would lie in the scene beneath the next
        // case's dialog.
        if (onScreen(dialog)) dialog->removeFromParent();
    }
}

TEST_F(BlockDialogs, aTouchThatLeavesTheButtonOrIsCancelledSendsNothing) {
    CFreePause* dialog = CFreePause::create(1);
    show(dialog);
    const engine::Vec2 replay = worldCentre(findTag(dialog, CFreePause::TAG_REPLAY));
    // The finger goes down on the button but is lifted 300 units above it, so the press doesn't
    // count as a click. The second touch never moves and is ended by a cancel instead of a
    // release.
    driver.drag(replay, replay + engine::Vec2(0, 300));
    driver.touchDown(replay, 1);
    driver.touchCancel(replay, 1);
    EXPECT_TRUE(owner->codes.empty());
    EXPECT_TRUE(onScreen(dialog));
}

TEST_F(BlockDialogs, theGameUnderADialogGetsNoTouch) {
    // Counts the touches that reach the game layer. The layer sits at z-order 0 and the dialogs at
    // 100, so with scene-graph priority a dialog is asked first and has to swallow the touch to
    // keep this at 0.
    int below = 0;
    engine::Layer* game = engine::Layer::create();
    scene->addChild(game, 0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    game->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, game);
    const std::function<CFreeDialog*()> makers[] = {
        [] { return CFreeOver::create(1); },        [] { return CFreePause::create(1); },
        [] { return CFreeAlive::create(1, 0); },    [] { return CFreePropRefresh::create(1); },
        [] { return CFreeAddCell::create(1, 0); },  [] { return CFreeDelCell::create(1, 0); },
    };
    for (const auto& make : makers) {
        CFreeDialog* dialog = make();
        show(dialog);
        // The tap is in a corner and the drag runs across nearly the full width, so the dialog
        // must block the screen around its buttons as well.
        driver.tap(engine::Vec2(20, 20));
        driver.drag(engine::Vec2(20, 1200), engine::Vec2(700, 1200));
        dialog->removeFromParent();
    }
    EXPECT_EQ(below, 0);
    // Without this last tap a listener that was never wired up would also leave the count at 0.
    driver.tap(engine::Vec2(20, 20));
    EXPECT_EQ(below, 1) << "the listener below works once the dialogs are gone";
}

TEST_F(BlockDialogs, theRevivePaysOnlyWithAHundredGoldAndOtherwiseToastsInTheLanguage) {
    struct Case {
        int gold;
        std::vector<int> codes;
        // 99 and 100 lie on either side of the price: the first case must toast and send nothing,
        // the second must send 5 and not toast.
        bool toast;
    } cases[] = {{99, {}, true}, {100, {5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        owner->codes.clear();
        // The log is shared by both cases; uncleared, the toast of the 99 case would still be
        // found in the 100 case.
        engine::testing::TestDriver::clearLog();
        setGold(c.gold);
        CFreeAlive* dialog = CFreeAlive::create(1, 0);
        engine::RefPtr<CFreeAlive> keep(dialog);  // a revive removes the dialog
        show(dialog);
        ASSERT_NE(dialog->getAliveButton(), nullptr);
        driver.tap(worldCentre(dialog->getAliveButton()));
        EXPECT_EQ(owner->codes, c.codes);
        EXPECT_EQ(engine::testing::TestDriver::logContains("showHint=gold not enough"), c.toast);
        EXPECT_EQ(onScreen(dialog), c.toast) << "a refused revive leaves the offer open";
        if (onScreen(dialog)) dialog->removeFromParent();
    }
}

TEST_F(BlockDialogs, withoutAVideoTheReviveOfferFollowsTheCount) {
    struct Case {
        int count;
        // Count 1 would offer the video alone, and with no video ready there is nothing left to
        // offer, so create() returns null. Count 3 has no way to revive in either setup.
        bool made;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CFreeAlive* dialog = CFreeAlive::create(1, c.count);
        EXPECT_EQ(dialog != nullptr, c.made);
        if (!dialog) continue;
        EXPECT_EQ(dialog->getVideoButton(), nullptr);
        ASSERT_NE(dialog->getAliveButton(), nullptr);
        const float boardWidth = dialog->getAliveButton()->getParent()->getContentSize().width;
        EXPECT_FLOAT_EQ(dialog->getAliveButton()->getPositionX(), boardWidth / 2) << "alone, the gold revive is centred";
    }
}

TEST_F(BlockDialogs, thePropOfferNamesAHundredAndShowsTheGoldItIsGiven) {
    // The %s is there on purpose: only %d may be replaced, by 100, and the %s must come out as
    // plain text. Given to printf as a format, it would read an argument that was never passed.
    Ln_PopALiveInfo = "Costs %d gold (%s)";
    CFreeAddCell* dialog = CFreeAddCell::create(1, 0);
    show(dialog);
    EXPECT_EQ(dialog->getGoldLabel()->getString(), "0");
    dialog->setGold(40);
    EXPECT_EQ(dialog->getGoldLabel()->getString(), "40");
    const std::string dump = driver.dumpTree(dialog);
    EXPECT_NE(dump.find("Costs 100 gold (%s)"), std::string::npos) << "the table text is no printf format\n" << dump;
    // The text is a global shared with the other tests, so it must not keep this test's wording.
    Ln_PopALiveInfo = "";
}

TEST_F(BlockDialogs, gameOverShowsScoreAndGoldAndHidesTheBannerAndSlidesIn) {
    CFreeOver* over = CFreeOver::create(1);
    ASSERT_NE(over, nullptr);
    owner->listen(over);
    // show() isn't used here because it runs the clock past the slide-in, and the board's starting
    // height has to be read before that.
    scene->addChild(over, 100);
    over->setScore(1234);
    over->setGold(12);
    EXPECT_EQ(over->getName(), "CFreeOver");
    EXPECT_EQ(over->getScoreLabel()->getString(), "1234");
    EXPECT_EQ(over->getGoldLabel()->getString(), "12");
    EXPECT_GT(over->getBoard()->getPositionY(), 1280.f) << "the board starts above the screen";
    driver.advance(CFreeDialog::SLIDE_SECONDS + 0.1f);
    EXPECT_FLOAT_EQ(over->getBoard()->getPositionY(), 740.f);
}

// The beaten share as the score service's answer gives it to the open game-over dialog.
TEST_F(BlockDialogs, theBeatenShareComesFromTheScoreRankAnswer) {
    blocks_test::ScoreLink link(77);
    struct Case {
        int a, b, c;
        const char* shown;
    } cases[] = {{1, 2, 1, "50"}, {0, 0, 0, "0"}, {0, 5, 0, "100"}, {2, 1, 0, "33"}, {7, 0, 3, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case needs a new dialog, since one that has shown an answer no longer looks for
        // others.
        CFreeOver* over = CFreeOver::create(1);
        show(over);
        EXPECT_EQ(over->getBeatenLabel()->getString(), "---") << "until the service answers";
        // The order matters: the counts must be set before the command is sent, runQueue() then
        // brings the answer in, and the label changes only in the dialog's update during the next
        // step.
        link.server.SetRankCounts(c.a, c.b, c.c);
        ASSERT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 500, '1', "rank"), 0);
        link.runQueue();
        driver.step(1);
        EXPECT_EQ(over->getBeatenLabel()->getString(), c.shown);
        over->removeFromParent();
    }
}

TEST_F(BlockDialogs, ofSeveralWaitingAnswersTheLastIsShownAndLaterOnesAreLeftAlone) {
    blocks_test::ScoreLink link(77);
    CFreeOver* over = CFreeOver::create(1);
    show(over);
    // Both answers arrive before a frame runs, so the dialog finds two in the list. The first
    // would give 1 of 2, or 50; the second gives 3 of 4, or 75, and must win.
    link.server.SetRankCounts(1, 1, 0);
    CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 500, '1', "rank");
    link.runQueue();
    link.server.SetRankCounts(1, 3, 0);
    CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 500, '1', "rank");
    link.runQueue();
    driver.step(1);
    EXPECT_EQ(over->getBeatenLabel()->getString(), "75");
    EXPECT_TRUE(link.oper()->TakeScoreRankList().empty()) << "the list was emptied";

    // This answer would show 100 if the dialog were still polling. The label stays at 75 and the
    // answer is still in the list, so the dialog neither showed it nor took it.
    link.server.SetRankCounts(0, 1, 0);
    CGameBaseInfo::SendCmdForGetScoreRank(3, 0, 500, '1', "rank");
    link.runQueue();
    driver.step(2);
    EXPECT_EQ(over->getBeatenLabel()->getString(), "75") << "the dialog stopped polling";
    EXPECT_EQ(link.oper()->TakeScoreRankList().size(), 1u);
}

TEST_F(BlockDialogs, homeReplacesTheGameByTheStartMenu) {
    const std::function<CFreeDialog*()> makers[] = {[] { return CFreeOver::create(1); },
                                                    [] { return CFreePause::create(1); }};
    // Matched to makers by index: entry 0 is the game-over dialog, entry 1 the pause dialog.
    const int homeTags[] = {CFreeOver::TAG_HOME, CFreePause::TAG_HOME};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Home replaces the running scene, so each round needs a scene and owner of its own in
        // place of those from SetUp().
        scene = engine::Scene::create();
        owner = CodeOwner::create();
        engine::RefPtr<CodeOwner> keepOwner(owner);  // it goes with the scene that home replaces
        scene->addChild(owner);
        driver.runScene(scene);
        CFreeDialog* dialog = makers[i]();
        show(dialog);
        driver.tap(worldCentre(findTag(dialog, homeTags[i])));
        driver.step(1);
        EXPECT_NE(driver.runningScene(), scene);
        EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
        EXPECT_TRUE(owner->codes.empty()) << "home reports nothing";
    }
}

TEST_F(BlockDialogs, thePauseLeaderboardButtonIsHiddenAndOpensTheLeaderboard) {
    CFreePause* pause = CFreePause::create(1);
    show(pause);
    engine::Node* rank = findTag(pause, CFreePause::TAG_RANK);
    ASSERT_NE(rank, nullptr);
    EXPECT_FALSE(rank->isVisible());
    // The button is hidden, so its handler is called directly instead of through a tap.
    pause->onButton(CFreePause::TAG_RANK);
    driver.step(1);
    EXPECT_NE(driver.runningScene(), scene);
    EXPECT_NE(driver.find("rank_back"), nullptr) << driver.dumpTree();
}

}  // namespace
