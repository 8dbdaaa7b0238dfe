// The aeroplane-chess settings: first-run values, getter defaults, the set-up record, take-off rules.
#include <gtest/gtest.h>

#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/FlyChessSetting.h"

namespace {

using engine::UserDefault;

class FlySettings : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;  // a fresh settings store
    // Members are initialised in declaration order, so the driver's store is in place before
    // GetInstance runs. Swapping the two would let a first load reach some other store.
    CFlyDefaultCfg* cfg = CFlyDefaultCfg::GetInstance();
};

// The first half checks the written values through the getters and the raw keys. The second half
// changes two of them and shows that neither another first run nor Load puts them back.
TEST_F(FlySettings, FirstRunWritesTheSetUpsOnceAndNeverOverAChangedValue) {
    // The instance may have loaded in another store already; this store is fresh.
    UserDefault::getInstance()->deleteValueForKey("isFlyExist");
    CFlyDefaultCfg::WriteFirstRunValues();

    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isFlyExist", false));
    EXPECT_EQ(cfg->GetFlyMode(), 0);
    EXPECT_EQ(cfg->GetLevel(), 0);
    EXPECT_EQ(cfg->GetGuideFly(), 1);
    EXPECT_EQ(cfg->GetFlyMode2(), 1);
    EXPECT_EQ(cfg->GetFightGuide(), 1);
    // Type 0 is the human and 1 a computer: the classic set-up seats the human at colour 0, the
    // fight set-up at colour 3.
    const int classic[] = {0, 1, 1, 1};
    const int fight[] = {1, 1, 1, 0};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(cfg->GetFlyerType(c), classic[c]) << c;
        EXPECT_EQ(cfg->GetFlyerType2(c), fight[c]) << c;
        // The raw read falls back to -1, which no set-up uses, so a key that was never written
        // cannot pass for a stored value.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(("TagFlyer_" + std::to_string(c)).c_str(), -1), classic[c]);
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(("TagFlyer2_" + std::to_string(c)).c_str(), -1), fight[c]);
    }
    // The game type is not among the first-run values; its key stays absent until SetGameId writes
    // it.
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("TagFlyGameType"));

    // A later start finds the flag and leaves the player's choices alone.
    cfg->SetFlyMode(2);
    cfg->SetFlyerType(0, 1);
    // With the log emptied here, the "exist true" line checked below can only come from the second
    // call.
    engine::testing::TestDriver::clearLog();
    CFlyDefaultCfg::WriteFirstRunValues();
    EXPECT_EQ(cfg->GetFlyMode(), 2);
    EXPECT_EQ(cfg->GetFlyerType(0), 1);
    EXPECT_TRUE(engine::testing::TestDriver::logContains("exist true"));
    EXPECT_EQ(cfg->Load(), 1);
    EXPECT_EQ(cfg->GetFlyMode(), 2);
}

TEST_F(FlySettings, MissingKeysReadAsTheGetterDefaults) {
    const char* keys[] = {"TagFlyMode", "TagFlyMode2", "TagLevel", "TagGuide", "FightGuide", "TagFlyGameType",
                          "TagFlyer_0", "TagFlyer2_3", "0_TagFlyMode", "1_TagLevel", "2_TagFlyer_0", "2_TagFlyer_1"};
    // The keys go first because the first-run values differ from the getter defaults: a stored
    // TagFlyMode would read 0 where a missing one reads 2.
    for (const char* k : keys) UserDefault::getInstance()->deleteValueForKey(k);
    EXPECT_EQ(cfg->GetFlyMode(), 2);  // only a six takes off
    EXPECT_EQ(cfg->GetFlyMode2(), 2);
    EXPECT_EQ(cfg->GetLevel(), 0);
    EXPECT_EQ(cfg->GetGuideFly(), 0);
    EXPECT_EQ(cfg->GetFightGuide(), 1);
    EXPECT_EQ(cfg->GetGameId(), 0);
    EXPECT_EQ(cfg->GetFlyerType(0), 2);
    EXPECT_EQ(cfg->GetFlyerType2(3), 2);
    // The getters with a game number read prefixed keys and have defaults of their own: a missing
    // "0_TagFlyMode" gives 1, not 2, and the seats of a game default to 0 for seat 0 and 1 for
    // seat 1.
    EXPECT_EQ(cfg->GetFlyModeBy(0), 1);
    EXPECT_EQ(cfg->GetLevelBy(1), 1);
    EXPECT_EQ(cfg->GetFlyerTypeBy(2, 0), 0);
    EXPECT_EQ(cfg->GetFlyerTypeBy(2, 1), 1);
}

// The results are read from the store and not through the getters, so a setter and getter sharing
// the same wrong key would still fail. In SetFlyerTypeBy(1, 2, 2) the game is the prefix, the seat
// the suffix and the last argument the value, giving "1_TagFlyer_2" = 2.
TEST_F(FlySettings, SettersWriteTheirOwnKeys) {
    cfg->SetGameId(2);
    cfg->SetFlyerType2(3, 0);
    cfg->SetFlyModeBy(1, 0);
    cfg->SetFlyerTypeBy(1, 2, 2);
    cfg->SetLevelBy(0, 2);
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("TagFlyGameType", -1), 2);
    EXPECT_EQ(store->getIntegerForKey("TagFlyer2_3", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("1_TagFlyMode", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("1_TagFlyer_2", -1), 2);
    EXPECT_EQ(store->getIntegerForKey("0_TagLevel", -1), 2);
}

TEST(FlySetupRecord, ResetGivesRedHumanAgainstThreeComputersOnNormalWithFiveOrSix) {
    Fly_Chess_Setting_S s;
    // Each field set here starts with a value other than the one Reset gives it, so a Reset that
    // skipped it would show.
    s.word0 = 1;
    s.gameId = 2;
    s.flyerType[0] = 2;
    s.level = 0;
    s.flyMode = 2;
    s.Reset();
    EXPECT_EQ(s.word0, 0);
    EXPECT_EQ(s.gameId, 0);
    EXPECT_EQ(s.flyerType[0], 0);
    EXPECT_EQ(s.flyerType[1], 1);
    EXPECT_EQ(s.flyerType[2], 1);
    EXPECT_EQ(s.flyerType[3], 1);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.flyMode, 1);
    // The global records are read without a Reset here, so this holds only while no earlier test
    // in the same process has changed them.
    for (const Fly_Chess_Setting_S& r : g_stArrSetting) {
        EXPECT_EQ(r.flyerType[0], 0);
        EXPECT_EQ(r.level, 1);
        EXPECT_EQ(r.flyMode, 1);
    }
    EXPECT_EQ(g_stSetting.flyMode, 1);
}

TEST(FlyTakeOffRule, EachRuleLetsOnlyItsValuesTakeOff) {
    struct Case {
        int rule;
        bool takesOff[7];  // by die value, index 0 unused
    };
    const Case cases[] = {
        {0, {false, false, true, false, true, false, true}},
        {1, {false, false, false, false, false, true, true}},
        {2, {false, false, false, false, false, false, true}},
        {3, {false, false, true, false, true, false, true}},   // unknown rules act as rule 0
        {-1, {false, false, true, false, true, false, true}},
    };
    // The loop starts at 1, so the filler at index 0 is never compared.
    for (const Case& c : cases)
        for (int v = 1; v <= 6; ++v) EXPECT_EQ(CheckFly(v, c.rule), c.takesOff[v]) << "rule " << c.rule << " value " << v;
}

}  // namespace
