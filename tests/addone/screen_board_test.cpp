// The end board on its own (score, new best, reward and its text, the touches it takes, home),
// the sound switch the merges obey, the help pages of a first game and the Java part's back key.
#include <algorithm>
#include <string>
#include <vector>

#include "addone/AddOneBoard.h"
#include "addone/ClickMeAddOneGameScene.h"
#include "addone/N2048Texts.h"
#include "blocks/common/TetrisTexts.h"
#include "engine/AudioEngine.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "screen_support.h"
#include "netlib/CCmdManager.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/CStartScene.h"
#include "support/FakeScoreServer.h"

using addone_test::AddOneScreen;

namespace {

// Drives the end board and the game screen through the test driver and judges them by named
// widgets, stored values, recorded audio calls and the running scene. For the end board, openBoard
// puts the score and the stored best in place, builds a board in a new scene and steps one frame
// before a test looks at it. The rank test takes over the network object and works through its
// commands on the test's own thread, so the answer arrives at a known frame. In this position, top
// row first, the 2 at (1, 0) lies between two 3s, so one tap there joins three.
const std::vector<std::string> kTwoBetweenThrees = {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "1 5 2 5 4", "3 2 3 5 4"};

// Looks for the name anywhere in the driver's recorded audio calls. The record keeps earlier
// calls, so a check that something was not heard needs clearCalls first.
bool heard(const char* file) {
    const std::vector<std::string> calls = engine::testing::TestDriver::audioCalls();
    return std::any_of(calls.begin(), calls.end(),
                       [file](const std::string& c) { return c.find(file) != std::string::npos; });
}

class AddOneEndBoard : public AddOneScreen {
protected:
    // Both inputs are written before create, so whatever the board reads while it is built or in
    // its first frame belongs to this case. Each call replaces the running scene, which lets a
    // loop open one board after another.
    N2048_OverScene* openBoard(int score, int best) {
        Cur_TotalScore = score;
        engine::UserDefault::getInstance()->setIntegerForKey("bestScoreADDONE", best);
        engine::Scene* s = engine::Scene::create();
        driver.runScene(s);
        N2048_OverScene* over = N2048_OverScene::create();
        s->addChild(over, 1);
        driver.step(1);
        return over;
    }
};

TEST_F(AddOneEndBoard, reportsTheBestAndShowsTheShareOfPlayersBeatenFromTheScoreService) {
    N2048_initAppLangDict();
    support::FakeScoreServer server;
    CCmdManager client("127.0.0.1", server.Port());
    CNetOper* oper = CNetOper::GetInstance();
    // The network object's own worker is stopped before the manager is swapped, leaving the
    // RunNextCmd loop below to take the commands.
    oper->Stop();
    oper->SetCmdManager(&client);
    CGameBaseInfo::ResetForNewRun(24);
    CGameBaseInfo::SaveGameFlag(7);  // a player the service already knows
    // The expected shares fit b * 100 / (a + b + c): 3 of 4 gives 75 and 5 of 10 gives 50. With
    // all counts at zero there is nothing to divide by, and 0 is shown.
    const struct {
        int a, b, c;
        int shown;
    } cases[] = {{0, 3, 1, 75}, {0, 0, 0, 0}, {5, 5, 0, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The counts go in before the board opens, because the board asks for its rank as it
        // appears.
        server.SetRankCounts(c.a, c.b, c.c);
        N2048_OverScene* over = openBoard(720, 900);
        EXPECT_FALSE(widget(over, "txt_beat")->isVisible()) << "hidden until the answer arrives";
        // The worker's passes, run here so the answer is there when the next frame drains it.
        while (oper->RunNextCmd()) {
        }
        driver.step(1);
        auto* beat = dynamic_cast<engine::ui::Text*>(widget(over, "txt_beat"));
        ASSERT_NE(beat, nullptr);
        EXPECT_TRUE(beat->isVisible());
        EXPECT_EQ(beat->getString(), TetrisTextWithNumber(N2048_Ln_BeatCountStr, c.shown));
    }
    // The best value went to the game's board, higher being better.
    bool sentBest = false;
    // Requests from all three openings are searched together, so one report of the best is enough.
    for (const auto& r : server.Requests()) sentBest = sentBest || r.command == 3;
    EXPECT_TRUE(sentBest);
    // The network object is a singleton and outlives this test's local client, so its pointer is
    // cleared before the client is destroyed.
    oper->SetCmdManager(nullptr);
}

TEST_F(AddOneEndBoard, showsTheScoreAndPaysTheRewardOfScoreOver500) {
    N2048_initAppLangDict();
    // The reward is whole-number division by 500: 499 pays 0, 500 pays 1 and 1999 pays 3. A score
    // equal to the stored best still counts as a new best, as 500 against 500 shows.
    const struct {
        int score, best, reward;
        bool newBest;
    } cases[] = {{0, 0, 0, true}, {499, 800, 0, false}, {500, 500, 1, true}, {1999, 3000, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // The purse is shared by the cases. Without this reset the rewards would add up, and 100 +
        // c.reward would hold for the first paid case alone.
        ns_common::MyUserHelper::getInstance()->setTotalUserGold(100);
        N2048_OverScene* over = openBoard(c.score, c.best);
        auto* number = dynamic_cast<engine::ui::TextAtlas*>(widget(over, "txt_score_num"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(c.score));
        EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getTotalUserGold(), 100 + c.reward);
        auto* reward = dynamic_cast<engine::ui::Text*>(widget(over, "txt_reward_gold"));
        EXPECT_EQ(reward->getString(), TetrisTextWithNumber(N2048_Ln_RewardGold, c.reward));
        // The line above builds its expected text with the same helper, so it would still pass if
        // the number were lost in both. This one looks for the digits themselves.
        EXPECT_NE(reward->getString().find(std::to_string(c.reward)), std::string::npos) << "the reward, 0 included";
        EXPECT_EQ(widget(over, "btn_NewMark")->isVisible(), c.newBest);
        EXPECT_FALSE(widget(over, "txt_beat")->isVisible());
        auto* caption = dynamic_cast<engine::ui::Text*>(widget(over, "txt_score"));
        EXPECT_EQ(caption->getString(), N2048_Ln_ThisTimeScoreStr);
    }
}

TEST_F(AddOneEndBoard, theBackKeyAndHomeLeaveForTheStartMenu) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "home");
        // A fresh board for each way out, since the first pass ends on the start menu.
        N2048_OverScene* over = openBoard(10, 10);
        if (byKey) {
            driver.pressBack();
        } else {
            ASSERT_TRUE(tapWidget(widget(over, "btn_gohome")));
        }
        driver.step(2);
        EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
    }
}

TEST_F(AddOneScreen, mergesAreHeardOnlyWhileTheSoundIsOnAndTheSwitchIsStored) {
    openOn(kTwoBetweenThrees, 5);
    ASSERT_TRUE(N2048_Is_OpenSound);
    // Emptied here so that the silence checked below covers just the turn played after the switch.
    engine::AudioEngine::getInstance()->clearCalls();
    ASSERT_TRUE(tapWidget(widget(game->getLayoutRoot(), "btn_sound")));
    EXPECT_FALSE(N2048_Is_OpenSound);
    // The default passed is true, so false can come only from a stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("OpenSound", true));
    tapCell(1, 0);
    finishTurn();
    EXPECT_FALSE(heard("merge.mp3"));

    ASSERT_TRUE(tapWidget(widget(game->getLayoutRoot(), "btn_sound")));
    // The first turn used up the group, so the same position is loaded again. The audio record is
    // not cleared a second time: it held no merge sound after the silent turn, so a match now
    // comes from this one.
    openOn(kTwoBetweenThrees, 5);
    tapCell(1, 0);
    finishTurn();
    EXPECT_TRUE(heard("merge.mp3"));
}

TEST_F(AddOneScreen, aFirstGameOpensTheHelpPagesAndALaterOneDoesNot) {
    // -1 stands for no stored best at all. A stored 0 must behave the same way, and 1 is the
    // lowest best that keeps the pages shut.
    for (int best : {-1, 0, 1}) {
        SCOPED_TRACE(best);
        if (best < 0) {
            // SetUp stores a best of 1, which has to be removed to get a player without one.
            engine::UserDefault::getInstance()->deleteValueForKey("bestScoreADDONE");
        } else {
            engine::UserDefault::getInstance()->setIntegerForKey("bestScoreADDONE", best);
        }
        open();
        EXPECT_EQ(game->getChildByName("GuideUiLayer") != nullptr, best < 1);
    }
}

TEST_F(AddOneScreen, theJavaPartsBackKeyReachesTheGameThroughItsScene) {
    openOn(kTwoBetweenThrees, 5);
    auto* base = dynamic_cast<CBaseScene*>(driver.runningScene());
    ASSERT_NE(base, nullptr);
    // Calls the scene's handler directly instead of pressing the driver's key. The event is null,
    // so this path has to work from the key code alone.
    base->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    driver.step(2);
    EXPECT_NE(dynamic_cast<CStartScene*>(driver.runningScene()), nullptr);
}

}  // namespace
