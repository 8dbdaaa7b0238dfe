// Payments and installs under a kill: each flow runs in a child killed just before one of its
// disk operations, at every operation the flow makes (at most 40 spread over a longer flow); the
// next start (another child) then does
// what a player would. Whatever the kill point, a reward or a prize is paid exactly once or the
// play refunded (never charged), nothing is lost, and a level pack is the whole old one or the
// whole new one with no unfinished file left.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/PUB_Random.h"
#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netlib/CCmdManager.h"
#include "services/CBallCashGift.h"
#include "services/CCheckUpdateLevels.h"
#include "services/CCoinGiftDBManager.h"
#include "services/CGainCoinLayer.h"
#include "services/CGameBaseInfo.h"
#include "services/CLuckyDial.h"
#include "services/CNetOper.h"
#include "services/CShareLayer.h"
#include "services/CTigerMachine.h"
#include "services/CoinGameRules.h"
#include "services/OwedRewards.h"
#include "shell/AppDelegate.h"
#include "shell/MyUserHelper.h"
#include "support/DiskKill.h"
#include "support/FakeScoreServer.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {

using namespace ns_common;
using engine::testing::DriverOptions;
using engine::testing::TestDriver;

// 2026-03-01 12:00 UTC; the tests run in UTC.
const time_t kToday = 1772366400;

DriverOptions keptFolder() {
    DriverOptions options;
    options.temporaryWritable = false;
    return options;
}

// One start of the app on the folder: the engine, the settings store there and the test clock.
struct Start {
    explicit Start(const std::string& writable) {
        engine::FileUtils::getInstance()->setWritablePath(writable);
        PUB_SetTestClock(kToday);
        PUB_SeedRandom(11);
        driver.reset(new TestDriver(keptFolder()));
        scene = engine::Scene::create();
        driver->runScene(scene);
    }
    // A flow that ends as the app does stores what is pending, within the flow's disk operations.
    ~Start() { AppDelegate::StorePending(); }
    std::unique_ptr<TestDriver> driver;
    engine::Scene* scene = nullptr;
};

MyUserHelper* purse() { return MyUserHelper::getInstance(); }
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The first run's gold is left out, so that the purse holds what a flow pays; more runs in the
// same start, so that the start's end stores it too.
void freshPlayer(const std::string& writable, int gold, const std::function<void()>& more = nullptr) {
    Start start(writable);
    settings()->setBoolForKey("giveGold", true);
    purse()->changeUserGold(gold);
    if (more) more();
}

// The kill points tried: every one of a short flow; of a longer one, kMaxKillPoints spread over
// it, the last one included.
const long kMaxKillPoints = 40;
std::vector<long> killPoints(long operations) {
    std::vector<long> points;
    const long n = std::min(operations, kMaxKillPoints);
    for (long i = 1; i <= n; ++i) points.push_back(i * operations / n);
    return points;
}

struct Flow {
    std::function<void(const std::string&)> setup;    // before the first run, never killed
    std::function<void(const std::string&)> run;      // the run that is killed
    std::function<void(const std::string&)> restart;  // the next start
    std::function<std::string(const std::string&)> state;
};

// The states after every kill point of the run and the next start, as state describes them;
// unkilled is the state after the run and the next start without a kill.
// A copy of the folder that setup prepared once.
void copyPrepared(const support::TempDir& prepared, const support::TempDir& to) {
    std::error_code error;
    std::filesystem::copy(prepared.path(), to.path(), std::filesystem::copy_options::recursive, error);
    EXPECT_FALSE(error) << error.message();
}

std::set<std::string> statesAfterEveryKill(const Flow& flow, long* operations, std::string* unkilled = nullptr) {
    std::set<std::string> seen;
    support::TempDir prepared("payment-kill");
    EXPECT_GE(support::RunKilledAt(0, [&] { flow.setup(prepared.path()); }), 0);
    {
        support::TempDir dry("payment-kill");
        copyPrepared(prepared, dry);
        *operations = support::RunKilledAt(0, [&] { flow.run(dry.path()); });
        EXPECT_GT(*operations, 0) << "the flow did not run in a child";
        EXPECT_GE(support::RunKilledAt(0, [&] { flow.restart(dry.path()); }), 0);
        if (unkilled) *unkilled = support::ReadInChild([&] { return flow.state(dry.path()); });
    }
    for (long killAt : killPoints(*operations)) {
        support::TempDir writable("payment-kill");
        copyPrepared(prepared, writable);
        EXPECT_EQ(support::RunKilledAt(killAt, [&] { flow.run(writable.path()); }), -1)
            << "not killed at " << killAt;
        EXPECT_GE(support::RunKilledAt(0, [&] { flow.restart(writable.path()); }), 0) << "restart after " << killAt;
        seen.insert(support::ReadInChild([&] { return flow.state(writable.path()); }));
    }
    return seen;
}

std::string goldState(const std::string& writable) {
    Start start(writable);
    int spent = 0, earned = 0;
    purse()->getUserCurrentGold(spent, earned);
    return "gold " + std::to_string(purse()->getTotalUserGold()) + " earned " + std::to_string(earned);
}

TEST(PaymentKill, SharedCoinsAreClaimedOnceWhateverTheKill) {
    Flow flow;
    flow.setup = [](const std::string& w) { freshPlayer(w, 0, [] { purse()->SetUnclaimed(300); }); };
    flow.run = [](const std::string& w) {
        Start start(w);
        CShareLayer* page = CShareLayer::create("GainCoinScene/Bg.jpg");
        start.scene->addChild(page);
        page->TouchEventGainBtn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    };
    flow.restart = flow.run;  // the player taps "gain" again
    flow.state = [](const std::string& w) {
        const std::string gold = goldState(w);
        return gold + " unclaimed " + std::to_string(purse()->GetUnclaimed());
    };
    long operations = 0;
    const std::set<std::string> states = statesAfterEveryKill(flow, &operations);
    EXPECT_EQ(states, (std::set<std::string>{"gold 300 earned 300 unclaimed 0"})) << operations << " kill points";
}

// A coin game's state: the gold, today's stored count and whether a play is still owed.
std::string coinState(const std::string& w, const char* game, int maxPlays) {
    const std::string gold = goldState(w);
    int plays = -1;
    CCoinGiftDBManager::getInstance()->ReadPlaysToday(game, &plays, maxPlays);
    return gold + " plays " + std::to_string(plays) + (OwedRewards::CoinPlayOwed(game) ? " owed" : "");
}

// One play of a coin game's page: open it with the purse's gold, start, and wait for the payout.
void playDial(Start& start) {
    CLuckyDial* dial = CLuckyDial::create(2);
    dial->setCoinCount(purse()->getTotalUserGold());
    start.scene->addChild(dial);
    start.driver->stepUntil([dial] { return !dial->IsBusy(); }, 100);
    dial->pushCallback(nullptr);
    start.driver->stepUntil([dial] { return !dial->IsRunning(); }, 2000);
}

void playSlot(Start& start) {
    CTigerMachine* slot = CTigerMachine::create(2);
    slot->setCoinCount(purse()->getTotalUserGold());
    start.scene->addChild(slot);
    start.driver->stepUntil([slot] { return !slot->IsBusy(); }, 100);
    slot->pushCallback(nullptr);
    start.driver->stepUntil([slot] { return !slot->IsSpinning(); }, 2000);
}

TEST(PaymentKill, ACoinGamePlayIsPaidOutOrNotChargedWhateverTheKill) {
    const struct {
        const char* game;
        int gold, playsBefore, maxPlays;  // plays before make the next one cost
        void (*play)(Start&);
    } games[] = {
        {"luckydial", 50, 3, CoinGameRules::kDialMaxPlays, playDial},
        {"tigermachine", 100, 1, CoinGameRules::kSlotMaxSpins, playSlot},
    };
    for (const auto& g : games) {
        SCOPED_TRACE(g.game);
        Flow flow;
        flow.setup = [&g](const std::string& w) {
            freshPlayer(w, g.gold, [&g] {
                int plays = 0;
                CCoinGiftDBManager::getInstance()->ReadPlaysToday(g.game, &plays, g.maxPlays);  // makes the table
                CCoinGiftDBManager::getInstance()->WritePlaysToday(g.game, g.playsBefore);
            });
        };
        flow.run = [&g](const std::string& w) {
            Start start(w);
            g.play(start);
        };
        flow.restart = [](const std::string& w) {
            Start start(w);
            AppDelegate app;
        };
        flow.state = [&g](const std::string& w) { return coinState(w, g.game, g.maxPlays); };
        long operations = 0;
        // The drawn prize is the seeded one of every run: the unkilled run's.
        std::string paid;
        const std::set<std::string> states = statesAfterEveryKill(flow, &operations, &paid);
        const std::string notCharged = "gold " + std::to_string(g.gold) + " earned " + std::to_string(g.gold) +
                                       " plays " + std::to_string(g.playsBefore);
        EXPECT_NE(paid, notCharged);
        for (const std::string& s : states) EXPECT_TRUE(s == paid || s == notCharged) << s << " (paid: " << paid << ")";
        EXPECT_EQ(states.count(paid), 1u) << "some kill points fall after the payment";
    }
}

// The score service's queue run on the child's own thread against the fake server.
struct ScoreClient {
    explicit ScoreClient(unsigned short port) : client("127.0.0.1", port) {
        oper->Stop();
        oper->SetCmdManager(&client);
        CGameBaseInfo::ResetForNewRun(24);
        CGameBaseInfo::SaveGameFlag(4242);
    }
    ~ScoreClient() { oper->SetCmdManager(nullptr); }
    void answer(TestDriver& driver) {
        while (oper->RunNextCmd()) {
        }
        driver.step(2);
    }
    CNetOper* oper = CNetOper::GetInstance();
    CCmdManager client;
};

TEST(PaymentKill, AConfirmedGiftCodeIsPaidOnceWhateverTheKill) {
    support::FakeScoreServer server;
    server.SpendGiftsOnce();
    int run = 0;
    std::string code;
    Flow flow;
    flow.setup = [&](const std::string& w) {
        freshPlayer(w, 0);
        _spend_gift none{};
        CNetOper::GetInstance()->AfterSpendGift(none);  // the kept-gift table of a device that has one
    };
    // Each run redeems a code of its own: the server remembers the codes it confirmed.
    flow.run = [&](const std::string& w) {
        Start start(w);
        ScoreClient score(server.Port());
        CBallCashGift* page = CBallCashGift::create(1);
        start.scene->addChild(page);
        page->SpendGift(code);
        score.answer(*start.driver);
    };
    flow.restart = [&](const std::string& w) {
        {
            Start start(w);
            AppDelegate app;
        }
        flow.run(w);  // the player tries the code again
    };
    flow.state = [](const std::string& w) { return goldState(w); };
    std::set<std::string> golds;
    support::TempDir prepared("payment-kill");
    support::RunKilledAt(0, [&] { flow.setup(prepared.path()); });
    support::TempDir dry("payment-kill");
    copyPrepared(prepared, dry);
    code = "DRY";
    server.SetGift(code, "0,gold=500");
    const long operations = support::RunKilledAt(0, [&] { flow.run(dry.path()); });
    ASSERT_GT(operations, 0);
    EXPECT_EQ(support::ReadInChild([&] { return flow.state(dry.path()); }), "gold 500 earned 500");
    for (long killAt : killPoints(operations)) {
        code = "K" + std::to_string(++run);
        server.SetGift(code, "0,gold=500");
        support::TempDir writable("payment-kill");
        copyPrepared(prepared, writable);
        EXPECT_EQ(support::RunKilledAt(killAt, [&] { flow.run(writable.path()); }), -1) << killAt;
        EXPECT_GE(support::RunKilledAt(0, [&] { flow.restart(writable.path()); }), 0);
        golds.insert(support::ReadInChild([&] { return flow.state(writable.path()); }));
    }
    EXPECT_EQ(golds, (std::set<std::string>{"gold 500 earned 500"})) << operations << " kill points";
}

TEST(PaymentKill, AnEarnCoinsTaskIsMarkedDoneExactlyWhenItIsPaid) {
    support::FakeScoreServer server;
    Flow flow;
    flow.setup = [](const std::string& w) { freshPlayer(w, 0); };
    flow.run = [&](const std::string& w) {
        Start start(w);
        ScoreClient score(server.Port());
        CGainCoinLayer* page = CGainCoinLayer::create("GainCoinScene/Bg.jpg");
        start.scene->addChild(page);
        // As the page offers them: only the tasks not done yet.
        if (settings()->getStringForKey("GameUserName", "").empty()) {
            page->ModifyNameCb("kim", "rename");
            score.answer(*start.driver);
        }
        if (CGameBaseInfo::GetRefereeName().empty()) {
            page->FixReferrerCb("12345", "referee");
            score.answer(*start.driver);
        }
    };
    flow.restart = flow.run;
    flow.state = [](const std::string& w) {
        const std::string gold = goldState(w);
        return gold + " name " + settings()->getStringForKey("GameUserName", "") + " referee " +
               CGameBaseInfo::GetRefereeName();
    };
    long operations = 0;
    const std::set<std::string> states = statesAfterEveryKill(flow, &operations);
    EXPECT_EQ(states, (std::set<std::string>{"gold 250 earned 250 name kim referee 12345"})) << operations;
}

// ---- level packs ----

// Enough files for a kill to land between two of them, few enough to try every kill point.
const int kPackFiles = 6;

std::string packFile(int i) { return "maps/" + std::to_string(i) + ".tmx"; }

std::vector<support::ZipEntry> pack(const std::string& version) {
    std::vector<support::ZipEntry> entries{{"maps/", ""}};
    for (int i = 0; i < kPackFiles; ++i) entries.push_back({packFile(i), version + " " + std::to_string(i)});
    return entries;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "old", "new", or what is wrong with the folder.
std::string packState(const std::string& writable) {
    const std::string folder = writable + "hex_update/";
    std::set<std::string> versions;
    for (int i = 0; i < kPackFiles; ++i) {
        const std::string text = readFile(folder + packFile(i));
        versions.insert(text.substr(0, text.find(' ')));
    }
    std::string state = versions.size() == 1 ? *versions.begin() : "a mix of old and new";
    if (readFile(folder + "game_levels_update.txt") != "version=2;filename=p.zip") state += ", version file lost";
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(writable, error))
        if (entry.path().string().find(".tmp-") != std::string::npos) state += ", left " + entry.path().string();
    if (std::filesystem::exists(LevelPackStagingFolder(folder)) || std::filesystem::exists(LevelPackOlderFolder(folder)))
        state += ", a folder of the install left";
    return state;
}

TEST(PaymentKill, ALevelPackIsTheWholeOldOrTheWholeNewOneAfterAnyKill) {
    const std::vector<unsigned char> newPack = support::MakeZip(pack("new"));
    Flow flow;
    flow.setup = [](const std::string& w) {
        Start start(w);
        const std::vector<unsigned char> old = support::MakeZip(pack("old"));
        UnZipFromMemBuf(reinterpret_cast<const char*>(old.data()), static_cast<int>(old.size()), w + "hex_update/");
        std::ofstream(w + "hex_update/game_levels_update.txt") << "version=2;filename=p.zip";
        // A write an earlier kill cut short.
        std::ofstream(w + "hex_update/game_levels_update.txt.tmp-99-1") << "version=";
    };
    flow.run = [&](const std::string& w) {
        engine::FileUtils::getInstance()->setWritablePath(w);
        UnZipFromMemBuf(reinterpret_cast<const char*>(newPack.data()), static_cast<int>(newPack.size()), w + "hex_update/");
    };
    flow.restart = [](const std::string& w) {
        Start start(w);
        CCheckUpdateLevels updater(false);
        updater.CheckHasNewLevels("hex_update", "2");
    };
    flow.state = packState;
    long operations = 0;
    const std::set<std::string> states = statesAfterEveryKill(flow, &operations);
    EXPECT_EQ(states, (std::set<std::string>{"new", "old"})) << operations << " kill points";
}

}  // namespace
