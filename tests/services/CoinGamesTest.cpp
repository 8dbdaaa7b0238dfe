// The coin games: the day's play counts, what a play costs and when it is allowed, the dial's
// light and payout, the slot machine's reels, and gold settled as the change each play made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "common/PUB_Random.h"
#include "common/PUB_Time.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/testing/TestDriver.h"
#include "services/CCoinGiftDBManager.h"
#include "services/CCoinShowResult.h"
#include "services/CLuckyDial.h"
#include "services/CNewChooseScene.h"
#include "services/CTigerMachine.h"
#include "services/CoinGameRules.h"
#include "shell/MyUserHelper.h"

namespace {

using namespace ns_common;
using engine::testing::TestDriver;

// 2026-03-01 12:00 UTC; the tests run in UTC.
const time_t kToday = 1772366400;

// Runs the games in a scene of their own with a fixed day and a fixed random seed, so that dates
// in the database can be written by hand and draws repeat from run to run.
class CoinGames : public ::testing::Test {
protected:
    CoinGames() {
        PUB_SetTestClock(kToday);
        PUB_SeedRandom(11);
        scene = engine::Scene::create();
        driver.runScene(scene);
    }
    // The test clock is shared by the whole program and would otherwise stay on for later tests.
    ~CoinGames() override { PUB_ClearTestClock(); }

    // Sets the purse through a change, because that is the call used here for altering gold: with
    // 39 held, setGold(8) applies -31.
    static void setGold(int gold) {
        MyUserHelper* purse = MyUserHelper::getInstance();
        purse->changeUserGold(gold - purse->getTotalUserGold());
    }
    static int gold() { return MyUserHelper::getInstance()->getTotalUserGold(); }

    // Opens the page with the purse's gold as its coin count. Tests that alter the gold by hand
    // reopen the page so that it takes the new count.
    CLuckyDial* openDial() {
        CLuckyDial* dial = CLuckyDial::create(2);
        EXPECT_NE(dial, nullptr);
        dial->setCoinCount(gold());
        scene->addChild(dial);
        return dial;
    }
    CTigerMachine* openSlot() {
        CTigerMachine* slot = CTigerMachine::create(2);
        EXPECT_NE(slot, nullptr);
        slot->setCoinCount(gold());
        scene->addChild(slot);
        return slot;
    }
    // Looks the pop-up up afresh each time and gives null when there is none, so closePopup can
    // wait both for it to come and for it to go.
    CCoinShowResult* popup() const { return dynamic_cast<CCoinShowResult*>(scene->getChildByName("CCoinShowResult")); }
    // Waits for the result pop-up and closes it.
    bool closePopup() {
        if (!driver.stepUntil([this] { return popup() != nullptr; }, 600)) return false;
        popup()->menuPushCallback(nullptr);
        return driver.stepUntil([this] { return popup() == nullptr; }, 10);
    }
    // One whole play of the dial: start, the light to its stop, the pop-up closed.
    bool playDial(CLuckyDial* dial) {
        // The page is busy for a moment after it opens and after each pop-up.
        if (!driver.stepUntil([dial] { return !dial->IsBusy(); }, 100)) return false;
        dial->pushCallback(nullptr);
        // A refused play leaves the light still, so this returns false when the count or the gold
        // does not allow one.
        if (!dial->IsRunning()) return false;
        if (!driver.stepUntil([dial] { return !dial->IsRunning(); }, 2000)) return false;
        if (!closePopup()) return false;
        return driver.stepUntil([dial] { return !dial->IsBusy(); }, 100);
    }
    // Reads the count from the database rather than from an open page. Tests that write rows by
    // hand call it first, because the read also makes the table.
    static int storedPlays(const char* game) {
        int plays = 0;
        CCoinGiftDBManager::getInstance()->ReadPlaysToday(game, &plays, 1000);
        return plays;
    }

    TestDriver driver;
    engine::Scene* scene = nullptr;
};

// The dial passes the plays already made. Plays 0 to 2 are free, 3 to 9 cost 9, and from 10 on
// none is allowed. The states are 1 for free, 2 for payable, 3 for too few coins and 4 for no
// plays left. The limit goes before the gold, so 11 plays with 0 coins is state 4, not 3.
TEST(CoinGameRules, WhatAPlayCostsAndWhenItIsAllowed) {
    struct Case {
        int plays, coins;
        bool dialAllowed;
        int dialState, dialCost;
    } cases[] = {
        {0, 0, true, 1, 0},    {2, 0, true, 1, 0},     {3, 8, false, 3, 9},  {3, 9, true, 2, 9},
        {9, 100, true, 2, 9},  {10, 100, false, 4, 9}, {11, 0, false, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.plays << " plays, " << c.coins << " coins");
        EXPECT_EQ(CoinGameRules::DialPlayAllowed(c.plays, c.coins), c.dialAllowed);
        EXPECT_EQ(CoinGameRules::DialInfoState(c.plays, c.coins), c.dialState);
        EXPECT_EQ(CoinGameRules::DialPlayCost(c.plays), c.dialCost);
    }
    // The slot machine counts the spin being started.
    struct SlotCase {
        int spin, coins;
        bool allowed;
        int state, cost;
    } slots[] = {
        {1, 0, true, 3, 0}, {2, 26, false, 3, 27}, {2, 27, true, 2, 27}, {10, 27, true, 2, 27}, {11, 500, false, 4, 27},
    };
    // Counting the spin being started shifts the limits by one: spin 1 is free, 2 to 10 cost 27
    // and 11 is refused, even with 500 coins.
    for (const SlotCase& c : slots) {
        SCOPED_TRACE(::testing::Message() << "spin " << c.spin << ", " << c.coins << " coins");
        EXPECT_EQ(CoinGameRules::SlotSpinAllowed(c.spin, c.coins), c.allowed);
        EXPECT_EQ(CoinGameRules::SlotInfoState(c.spin, c.coins), c.state);
        EXPECT_EQ(CoinGameRules::SlotSpinCost(c.spin), c.cost);
    }
    // Only a count of 0 gives the free state here. At spin 1 with 0 coins the state is already 3,
    // although that spin is free and allowed, so the state must not be used to decide whether a
    // spin may start.
    EXPECT_EQ(CoinGameRules::SlotInfoState(0, 0), 1);
}

// Frame returns true on the frames that move the light. The light holds each cell for 2 frames at
// first and 8 at the end, three steps at each of the seven paces: 21 steps in 3 * 35 = 105 frames.
// Started at -1, the first step lights cell 0 and the last is the 21st, cell 20 % 12 = 8.
TEST(CoinGameRules, TheLightRunsThreeStepsAtEveryPaceBeforeItMayStop) {
    DialLight light;
    light.Start(-1);
    int steps = 0, frames = 0;
    while (!light.MayStop()) {
        // Ends the test if the light never becomes ready to stop.
        ASSERT_LT(++frames, 1000);
        if (light.Frame()) ++steps;
    }
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(frames, 3 * (2 + 3 + 4 + 5 + 6 + 7 + 8));
    EXPECT_EQ(light.LitCell(), 20 % 12);
}

TEST(CoinGameRules, PrizeTablesHoldTheirChances) {
    // Indexed by prize, so 51 places are needed for the largest prize of 50.
    int dial[51] = {}, slot[51] = {};
    for (int cell = 0; cell < 12; ++cell) ++dial[CoinGameRules::DialCellCoins(cell)];
    for (int i = 0; i < 12; ++i) ++slot[CoinGameRules::SlotSymbolCoins(CoinGameRules::SlotDrawList(i))];
    // The expected counts add up to 5 + 3 + 2 + 1 + 1 = 12, all the entries of each table, so no
    // other prize can be among them.
    for (int* t : {dial, slot}) {
        EXPECT_EQ(t[1], 5);
        EXPECT_EQ(t[5], 3);
        EXPECT_EQ(t[10], 2);
        EXPECT_EQ(t[20], 1);
        EXPECT_EQ(t[50], 1);
    }
}

// A row from the day before with all ten plays used must read as 0 plays today, and the next play
// must rewrite that row with the new date.
TEST_F(CoinGames, ANewDayStartsTheCountAgainAndAPlayStoresTodaysDate) {
    char sql[] = "replace into coingift(cointype, coindate, playtimes) values('luckydial', '20260228', '10')";
    storedPlays("luckydial");  // makes the table on a fresh device
    ASSERT_EQ(CCoinGiftDBManager::getInstance()->setDatatoDB(sql), 0);
    EXPECT_EQ(storedPlays("luckydial"), 0);
    setGold(0);
    CLuckyDial* dial = openDial();
    EXPECT_EQ(dial->GetPlaysToday(), 0);
    EXPECT_EQ(dial->GetInfoState(), 1);
    ASSERT_TRUE(playDial(dial));
    EXPECT_EQ(storedPlays("luckydial"), 1);
    std::list<std::string> cells;
    char query[] = "select * from coingift where cointype = 'luckydial'";
    ASSERT_EQ(CCoinGiftDBManager::getInstance()->getDataFromDB(&cells, query), 0);
    // The query returns its cells one after another. Three cells are one row of type, date and
    // count, so the old row was replaced and no second one added; the date is the second cell.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(*std::next(cells.begin()), "20260301");
}

// The table a fresh device lacks is made by the writer thread: the next call already finds it,
// and it is in the file once the writes are synced (what the next start opens).
TEST_F(CoinGames, AFreshDevicesTableIsThereForTheNextCallAndInTheFile) {
    EXPECT_EQ(storedPlays("tigermachine"), 0);
    std::list<std::string> cells;
    char query[] = "select * from coingift";
    // An empty table is still a successful query, so a result of 0 with no cells proves that the
    // table exists.
    EXPECT_EQ(CCoinGiftDBManager::getInstance()->getDataFromDB(&cells, query), 0);
    EXPECT_TRUE(cells.empty());
    // Waits for the writer thread. The second connection below reads the file itself and could
    // miss a table still waiting to be written.
    CCoinGiftDBManager::getInstance()->Sync();

    sqlite3* db = nullptr;
    // Opened read-only, so this check cannot create the database it is looking for.
    ASSERT_EQ(sqlite3_open_v2((driver.writablePath() + "VykComCoin.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select count(*) from sqlite_master where name = 'coingift'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Follows one day's ten plays and checks the gold after each, so that a wrong charge or a prize
// paid twice shows at the play where it happens.
TEST_F(CoinGames, ThreeFreePlaysThenNineCoinsAPlayAndTheEleventhPressDoesNothing) {
    setGold(0);
    CLuckyDial* dial = openDial();
    int expected = 0;
    for (int play = 0; play < 3; ++play) {
        ASSERT_TRUE(playDial(dial)) << play;
        expected += CoinGameRules::DialCellCoins(dial->GetResult());
        EXPECT_EQ(gold(), expected) << "free play " << play;
    }
    // Not enough for a paid play: the button does nothing.
    setGold(8);
    // Reopens the page for the changed gold. The count of 3 comes back from the database, so
    // reopening gives no new free plays.
    scene->removeChild(dial);
    dial = openDial();
    EXPECT_EQ(dial->GetInfoState(), 3);
    ASSERT_TRUE(driver.stepUntil([dial] { return !dial->IsBusy(); }, 100));
    dial->pushCallback(nullptr);
    EXPECT_FALSE(dial->IsRunning());
    // A refused press must not use up a play.
    EXPECT_EQ(storedPlays("luckydial"), 3);

    setGold(100);
    scene->removeChild(dial);
    dial = openDial();
    EXPECT_EQ(dial->GetInfoState(), 2);
    expected = 100;
    for (int play = 3; play < 10; ++play) {
        ASSERT_TRUE(playDial(dial)) << play;
        // A paid play changes the gold by the prize less 9, so a prize of 5 takes 4 away. Even
        // with the smallest prize of 1 each time, seven plays cost 56, so 100 gold lasts to the
        // tenth.
        expected += CoinGameRules::DialCellCoins(dial->GetResult()) - 9;
        EXPECT_EQ(gold(), expected) << "paid play " << play;
    }
    EXPECT_EQ(dial->GetInfoState(), 4);
    // Gold is still left here, so it is the day's limit alone that refuses this press.
    dial->pushCallback(nullptr);
    EXPECT_FALSE(dial->IsRunning());
    EXPECT_EQ(storedPlays("luckydial"), 10);
    EXPECT_EQ(gold(), expected);
}

// A touch while the light runs ends the play early. The light must jump to the cell already drawn,
// and the prize must be that cell's and not the one the light happened to be passing.
TEST_F(CoinGames, AStopRightAfterTheStartPaysTheDrawnCell) {
    setGold(0);
    CLuckyDial* dial = openDial();
    ASSERT_TRUE(driver.stepUntil([dial] { return !dial->IsBusy(); }, 100));
    dial->pushCallback(nullptr);
    ASSERT_TRUE(dial->IsRunning());
    driver.step(1);
    EXPECT_TRUE(dial->onTouchBegan(nullptr, nullptr));
    EXPECT_FALSE(dial->IsRunning());
    EXPECT_EQ(dial->GetLitCell(), dial->GetResult());
    // The prize is in the purse as soon as the light stops, before the pop-up is closed.
    EXPECT_EQ(gold(), CoinGameRules::DialCellCoins(dial->GetResult()));
    // Closing while busy does nothing; after the pop-up it closes the page.
    dial->menuCloseCallback(nullptr);
    EXPECT_NE(dial->getParent(), nullptr);
    ASSERT_TRUE(closePopup());
    ASSERT_TRUE(driver.stepUntil([dial] { return !dial->IsBusy(); }, 100));
    // Closing takes the page out of the scene, which may hold the last reference. The extra one
    // keeps the page alive for the getParent check and is given back afterwards.
    dial->retain();
    dial->menuCloseCallback(nullptr);
    EXPECT_EQ(dial->getParent(), nullptr);
    dial->release();
}

// Play costs and prizes are applied as changes, not by writing back a total remembered at the
// start. Five plays are stored, so this one costs 9: 100 - 9 = 91, then 50 arrives to make 141,
// and the prize is added to that. A remembered total would lose the 50.
TEST_F(CoinGames, GoldGrantedWhileTheDialTurnsIsKept) {
    setGold(100);
    char sql[] = "replace into coingift(cointype, coindate, playtimes) values('luckydial', '20260301', '5')";
    storedPlays("luckydial");
    ASSERT_EQ(CCoinGiftDBManager::getInstance()->setDatatoDB(sql), 0);
    CLuckyDial* dial = openDial();
    ASSERT_TRUE(driver.stepUntil([dial] { return !dial->IsBusy(); }, 100));
    dial->pushCallback(nullptr);
    ASSERT_TRUE(dial->IsRunning());
    EXPECT_EQ(gold(), 91);
    MyUserHelper::getInstance()->changeUserGold(50);  // a delayed share reward arrives
    ASSERT_TRUE(driver.stepUntil([dial] { return !dial->IsRunning(); }, 2000));
    EXPECT_EQ(gold(), 141 + CoinGameRules::DialCellCoins(dial->GetResult()));
}

// The machine spins from the moment it opens, and the first pull of the lever asks it to stop. The
// play is stored at that pull, while the prize comes only once the reels have landed.
TEST_F(CoinGames, TheSlotMachinesFreeSpinLandsItsOutcomesAndPaysOnce) {
    setGold(0);
    CTigerMachine* slot = openSlot();
    EXPECT_TRUE(slot->IsSpinning());
    EXPECT_EQ(slot->GetInfoState(), 1) << "a new day";
    ASSERT_TRUE(driver.stepUntil([slot] { return !slot->IsBusy(); }, 100));
    slot->pushCallback(slot->GetLever());
    EXPECT_TRUE(slot->IsStopping());
    EXPECT_EQ(storedPlays("tigermachine"), 1);
    ASSERT_TRUE(driver.stepUntil([slot] { return !slot->IsSpinning(); }, 600));
    const int prize = slot->GetPrize();
    EXPECT_GE(prize, 3);
    EXPECT_EQ(gold(), prize);
    // The drawn symbol of each reel must rest at height 710, or the player would see a different
    // result from the one paid.
    for (int reel = 0; reel < 3; ++reel)
        EXPECT_FLOAT_EQ(slot->GetSymbol(reel, slot->GetOutcome(reel))->getPositionY(), 710) << "reel " << reel;
    ASSERT_TRUE(closePopup());
    // Closing the pop-up must not pay the prize a second time.
    EXPECT_EQ(gold(), prize);
}

// A second pull during the stop sets the reels in place and pays at once, so the landing that was
// already under way must not pay again.
TEST_F(CoinGames, AnImmediateStopShowsTheOutcomesAndTheLandingDoesNotPayAgain) {
    setGold(0);
    CTigerMachine* slot = openSlot();
    ASSERT_TRUE(driver.stepUntil([slot] { return !slot->IsBusy(); }, 100));
    slot->pushCallback(slot->GetLever());
    driver.step(5);
    slot->pushCallback(slot->GetLever());  // the second pull stops at once
    EXPECT_FALSE(slot->IsSpinning());
    const int prize = slot->GetPrize();
    EXPECT_EQ(gold(), prize);
    for (int reel = 0; reel < 3; ++reel) {
        // Five symbols follow each other round a reel, so neighbours wrap with % 5: for outcome 4
        // the next is 0, the one before is 3 and the second next is 1. The next one rests above
        // the outcome, the one before below it, and the second next higher still.
        const int o = slot->GetOutcome(reel);
        EXPECT_FLOAT_EQ(slot->GetSymbol(reel, o)->getPositionY(), 710);
        EXPECT_FLOAT_EQ(slot->GetSymbol(reel, (o + 1) % 5)->getPositionY(), 850);
        EXPECT_FLOAT_EQ(slot->GetSymbol(reel, (o + 4) % 5)->getPositionY(), 570);
        EXPECT_FLOAT_EQ(slot->GetSymbol(reel, (o + 2) % 5)->getPositionY(), 920);
    }
    // Gives any landing left over from the first pull time to finish before the gold is checked
    // again.
    driver.step(300);
    EXPECT_EQ(gold(), prize);
}

// The free spin starts by itself on opening, so leaving without a pull must not use up the day's
// free play.
TEST_F(CoinGames, ClosingDuringTheFreeSpinStoresNothing) {
    setGold(0);
    CTigerMachine* slot = openSlot();
    driver.step(20);
    ASSERT_FALSE(slot->IsBusy() && slot->IsStopping());
    ASSERT_TRUE(driver.stepUntil([slot] { return !slot->IsBusy(); }, 100));
    slot->menuCloseCallback(nullptr);
    EXPECT_EQ(scene->getChildByName("CTigerMachine"), nullptr);
    EXPECT_EQ(storedPlays("tigermachine"), 0);
    EXPECT_EQ(gold(), 0);
}

TEST_F(CoinGames, TenSpinsADayReachTheNoMoreState) {
    setGold(1000);
    CTigerMachine* slot = openSlot();
    int expected = 1000;
    for (int spin = 1; spin <= 10; ++spin) {
        // From the second round on, the spin was started by closing the pop-up of the one before.
        ASSERT_TRUE(slot->IsSpinning()) << spin;
        ASSERT_TRUE(driver.stepUntil([slot] { return !slot->IsBusy(); }, 100));
        slot->pushCallback(slot->GetLever());
        ASSERT_TRUE(driver.stepUntil([slot] { return !slot->IsSpinning(); }, 600));
        // Only the first spin is free. The other nine cost 243 together, so 1000 gold never runs
        // short and the day's limit is what ends the loop.
        expected += slot->GetPrize() - (spin == 1 ? 0 : 27);
        EXPECT_EQ(gold(), expected) << spin;
        ASSERT_TRUE(closePopup());  // its button starts the next spin
    }
    // Closing the tenth pop-up must not start an eleventh spin.
    EXPECT_FALSE(slot->IsSpinning());
    EXPECT_EQ(slot->GetInfoState(), 4);
    EXPECT_EQ(storedPlays("tigermachine"), 10);
}

// A count read from the database is brought into 0 to 10 before it is used. Without that, adding
// the new spin to 2147483647 would overflow an int, and -5 would give extra free plays. One of the
// values does not even fit in 32 bits.
TEST_F(CoinGames, AStoredPlayCountOutsideTheDaysRangeIsClampedWithOneLogLine) {
    const struct {
        const char* game;
        const char* stored;
        int plays;
    } cases[] = {
        {"tigermachine", "2147483647", 10}, {"tigermachine", "99999999999", 10}, {"luckydial", "-5", 0},
        {"luckydial", "2147483647", 10},
    };
    storedPlays("luckydial");  // makes the table
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.stored);
        char sql[192];
        snprintf(sql, sizeof sql, "replace into coingift(cointype, coindate, playtimes) values('%s', '20260301', '%s')",
                 c.game, c.stored);
        ASSERT_EQ(CCoinGiftDBManager::getInstance()->setDatatoDB(sql), 0);
        setGold(100);
        // Clears earlier lines so that the count below covers this opening alone.
        driver.clearLog();
        if (std::string(c.game) == "tigermachine") {
            CTigerMachine* slot = openSlot();
            // The stored count is clamped to 10 first and then raised by one, so the machine holds
            // 11, which is past the limit and keeps the reels still.
            EXPECT_EQ(slot->GetSpinsToday(), c.plays + 1) << "opening counts the spin it would start";
            EXPECT_EQ(slot->GetInfoState(), 4);
            EXPECT_FALSE(slot->IsSpinning());
            slot->removeFromParent();
        } else {
            CLuckyDial* dial = openDial();
            EXPECT_EQ(dial->GetPlaysToday(), c.plays);
            EXPECT_EQ(dial->GetInfoState(), c.plays == 0 ? 1 : 4);
            dial->removeFromParent();
        }
        int lines = 0;
        for (const std::string& line : engine::Log::lines())
            if (line.find("out of range") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1);
        // Opening a game must cost nothing, whatever count was stored.
        EXPECT_EQ(gold(), 100);
    }
}

// Each press of the key closes just the topmost thing that is open. The hub's handler is called
// directly, with a dial and a result pop-up both added to the hub, so three presses are needed to
// leave.
TEST_F(CoinGames, TheBackKeyClosesThePopupThenTheGameThenTheHub) {
    CNewChooseScene* hub = CNewChooseScene::create();
    ASSERT_NE(hub, nullptr);
    engine::Director::getInstance()->pushScene(hub);
    driver.step(2);
    CLuckyDial* dial = CLuckyDial::create(2);
    dial->setCoinCount(0);
    hub->addChild(dial);
    CCoinShowResult* result = CCoinShowResult::create(3, 0);
    hub->addChild(result);
    const auto back = engine::EventKeyboard::KeyCode::KEY_BACK;
    hub->onKeyReleased(back, nullptr);
    EXPECT_EQ(hub->getChildByName("CCoinShowResult"), nullptr);
    EXPECT_NE(hub->getChildByName("CLuckyDial"), nullptr);
    hub->onKeyReleased(back, nullptr);
    EXPECT_EQ(hub->getChildByName("CLuckyDial"), nullptr);
    hub->onKeyReleased(back, nullptr);
    // The scene change takes effect in the following frames, after which the fixture's own scene
    // must be running again.
    driver.step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

}  // namespace
