// The rating rules without the Java part: the starting mode, the prompt rule and its stored
// counters, the prompt's entry point and the cached user area. Each test case runs in a process
// of its own, so the rule's counters load afresh from what the test stored.
#include <gtest/gtest.h>

#include <ostream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "shell/GameReputationLayer.h"
#include "shell/MyUserHelper.h"
#include "shell/ReputationSettings.h"
#include "shell/VykReputation.h"
#include "support/FakeFramePeer.h"

namespace {

const time_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC
const int kDay = 86400;

class ReputationRules : public ::testing::Test {
protected:
    ReputationRules() { PUB_SetTestClock(kNow); }
    ~ReputationRules() override {
        PUB_ClearTestClock();
        g_IsGoogleApp = false;
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    // Google builds start with the plain prompt, the others with rate-to-unlock.
    static void startWithMode(int mode) {
        g_IsGoogleApp = mode == REPUTATION_MODE_PROMPT;
        VYK_InitReputationConfig();
        ASSERT_EQ(VYK_GetReputationConfig(), mode);
    }
    engine::testing::TestDriver m_driver;
};

TEST_F(ReputationRules, TheStartingModeIsThePlainPromptForGoogleAndRateToUnlockElsewhere) {
    startWithMode(REPUTATION_MODE_PROMPT);
    startWithMode(REPUTATION_MODE_UNLOCK);
    EXPECT_EQ(settings()->getIntegerForKey("VYK_COMMENT_RULE_VER", 0), 20171026);
    EXPECT_EQ(VYK_ShowReputationType(), 3);
    EXPECT_EQ(VYK_GoReputationType(), 3);
}

TEST_F(ReputationRules, AStoredRuleVersionIsKept) {
    settings()->setIntegerForKey("VYK_COMMENT_RULE_VER", 5);
    VYK_InitReputationConfig();
    EXPECT_EQ(settings()->getIntegerForKey("VYK_COMMENT_RULE_VER", 0), 5);
}

// Mode 1, at least three game overs: the third prompts; the next needs a day and three more
// game overs; a third prompt never comes, whatever the caller's maximum.
TEST_F(ReputationRules, PromptsComeAfterTheGameOversADayApartAndAtMostTwice) {
    startWithMode(REPUTATION_MODE_PROMPT);
    struct Step {
        long long advanceSeconds;
        int answer;
    } steps[] = {
        {0, 0}, {0, 0}, {0, 1},                         // the third game over
        {0, 0}, {0, 0}, {0, 0},                         // three more, but within the day
        {kDay, 0},                                      // exactly a day after the prompt: not yet
        {1, 1},                                         // later than a day, four game overs since
        {2 * kDay, 0}, {0, 0}, {0, 0}, {kDay, 0}, {0, 0},  // never a third time
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        PUB_AdvanceTestClock(s.advanceSeconds * 1000);
        EXPECT_EQ(VYK_ShowReputation2(3, 5), s.answer);
    }
    EXPECT_EQ(settings()->getIntegerForKey("reputation_times", 0), 2);
    EXPECT_EQ(settings()->getIntegerForKey("reputation_time", 0), static_cast<int>(kNow + kDay + 1));
}

TEST_F(ReputationRules, AfterFeedbackThereIsNeverAPromptButTheGameOversAreCounted) {
    startWithMode(REPUTATION_MODE_UNLOCK);
    settings()->setIntegerForKey("VYK_COMMENT_FEEDBACK", 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(VYK_ShowReputation2(1, 3), 0);
    EXPECT_EQ(settings()->getIntegerForKey("reputation_req_times", 0), 5);
    EXPECT_EQ(settings()->getIntegerForKey("reputation_times", 0), 0);
}

// What earlier runs stored decides. The counters load once per run, so each row is a test case
// (a process) of its own.
struct StoredCounters {
    const char* what;
    int requests, prompts, lastPrompt, comments;  // -1: not stored
    int answer;
};
void PrintTo(const StoredCounters& c, std::ostream* os) { *os << c.what; }

class ReputationStoredCounters : public ReputationRules, public ::testing::WithParamInterface<StoredCounters> {};

TEST_P(ReputationStoredCounters, TheCountersOfEarlierRunsDecideTheFirstGameOver) {
    const StoredCounters& c = GetParam();
    if (c.requests >= 0) settings()->setIntegerForKey("reputation_req_times", c.requests);
    if (c.prompts >= 0) settings()->setIntegerForKey("reputation_times", c.prompts);
    if (c.lastPrompt >= 0) settings()->setIntegerForKey("reputation_time", c.lastPrompt);
    settings()->setIntegerForKey("user_commentCount", c.comments);
    startWithMode(REPUTATION_MODE_UNLOCK);
    EXPECT_EQ(VYK_ShowReputation2(2, 3), c.answer) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReputationStoredCounters,
    ::testing::Values(StoredCounters{"nothing stored: one game over is too few", -1, -1, -1, 0, 0},
                      StoredCounters{"one game over in an earlier run", 1, -1, -1, 0, 2},
                      StoredCounters{"two prompts shown before", 5, 2, 0, 0, 0},
                      StoredCounters{"one prompt, more than a day ago", 5, 1, static_cast<int>(kNow - kDay - 1), 0, 2},
                      StoredCounters{"one prompt within the day", 5, 1, static_cast<int>(kNow - 100), 0, 0},
                      StoredCounters{"the player has rated", 5, 0, 0, 1, 0}),
    [](const ::testing::TestParamInfo<StoredCounters>& info) {
        std::string out;
        for (const char* p = info.param.what; *p; ++p)
            if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) out += *p;
        return out;
    });

TEST_F(ReputationRules, ADuePromptIsAddedOverTheNodeAndANotDueOneIsNot) {
    startWithMode(REPUTATION_MODE_UNLOCK);
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* board = engine::Layer::create();
    scene->addChild(board);
    m_driver.runScene(scene);

    EXPECT_FALSE(GameReputationLayer::showReputationDialog(nullptr, 1, 3));
    ASSERT_TRUE(GameReputationLayer::showReputationDialog(board, 1, 3));
    ASSERT_EQ(board->getChildrenCount(), 1u);
    auto* prompt = dynamic_cast<GameReputationLayer*>(board->getChildren()[0]);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 999);
    EXPECT_EQ(prompt->getPosition(), engine::Vec2(0, 0));

    EXPECT_FALSE(GameReputationLayer::showReputationDialog(board, 1, 3)) << "a day has not passed";
    EXPECT_EQ(board->getChildrenCount(), 1u);
}

TEST_F(ReputationRules, AShownPromptClearsTheForcedPrompt) {
    startWithMode(REPUTATION_MODE_PROMPT);
    s_forceShowReputation = true;
    engine::Scene* scene = engine::Scene::create();
    m_driver.runScene(scene);
    EXPECT_TRUE(GameReputationLayer::showReputationDialog(scene, 1, 3));
    EXPECT_FALSE(s_forceShowReputation);
}

// Rate-to-unlock is wanted until the rating reward is settled; the user-data store and the
// platform's comment record read the same mode.
TEST_F(ReputationRules, TheUserDataStoreAndTheCommentRecordFollowTheRatingMode) {
    ns_common::MyUserHelper* store = ns_common::MyUserHelper::getInstance();
    startWithMode(REPUTATION_MODE_UNLOCK);
    EXPECT_TRUE(GameReputationLayer::needReputation());
    EXPECT_FALSE(store->isLimitReputation());
    quenzil::common::afterComment();
    EXPECT_EQ(settings()->getIntegerForKey("user_commentFlag", 0), REPUTATION_MODE_UNLOCK);
    settings()->setStringForKey("user_lastComment", "REWARD");
    EXPECT_FALSE(VYK_NeedReputation());
    EXPECT_TRUE(store->isLimitReputation());

    settings()->setStringForKey("user_lastComment", "");
    startWithMode(REPUTATION_MODE_PROMPT);
    EXPECT_FALSE(store->needShowReputation());
    quenzil::common::afterComment();
    EXPECT_EQ(settings()->getIntegerForKey("user_commentFlag", 0), REPUTATION_MODE_PROMPT);
}

TEST_F(ReputationRules, AUserAreaIsKeptAndStoredOnlyWhenItIsNewAndLongEnough) {
    EXPECT_EQ(VYK_GetUserArea(), "");
    VYK_SetUserArea("X");
    EXPECT_EQ(VYK_GetUserArea(), "") << "one byte is no area";
    EXPECT_FALSE(settings()->hasKey("VYK_USER_AREA"));
    VYK_SetUserArea(nullptr);
    VYK_SetUserArea("中国 广东");
    EXPECT_EQ(VYK_GetUserArea(), "中国 广东");
    EXPECT_EQ(settings()->getStringForKey("VYK_USER_AREA", ""), "中国 广东");
    const std::string longArea(400, 'a');
    VYK_SetUserArea(longArea.c_str());
    EXPECT_EQ(VYK_GetUserArea(), std::string(255, 'a'));
    EXPECT_EQ(settings()->getStringForKey("VYK_USER_AREA", ""), std::string(255, 'a'));
}

TEST_F(ReputationRules, TheAreaOfAnEarlierRunIsReadWhenNoneIsCached) {
    settings()->setStringForKey("VYK_USER_AREA", "美国 纽约");
    EXPECT_EQ(VYK_GetUserArea(), "美国 纽约");
    // The same area again is not written again.
    settings()->setStringForKey("VYK_USER_AREA", "changed behind the cache");
    VYK_SetUserArea("美国 纽约");
    EXPECT_EQ(settings()->getStringForKey("VYK_USER_AREA", ""), "changed behind the cache");
}

TEST_F(ReputationRules, APlayerIsTakenForAUSOneWithoutAnAreaOrWithOneInTheUS) {
    ReputationSettings s;
    s.areaWaits = 3;
    s.areaWaitMs = 10;
    SetReputationSettings(s);
    VYK_CheckGetUserArea();
    EXPECT_TRUE(VYK_IsUSUser()) << "no area after the waits";
    VYK_SetUserArea("中国 上海");
    VYK_CheckGetUserArea();
    EXPECT_FALSE(VYK_IsUSUser());
    VYK_SetUserArea("美国 加利福尼亚州");
    VYK_CheckGetUserArea();
    EXPECT_TRUE(VYK_IsUSUser());
}

// Without the Java part the package, channel and version are empty, so the service's mode entry
// for this build reads "==k". The main thread reads what the rating-configuration thread found
// while the user-area thread keeps failing (no Java part, no HTTP) and retrying.
TEST_F(ReputationRules, TheThreadsHandTheirFindingsToTheMainThreadAndStopWhenAsked) {
    support::FakeFramePeer peer;
    peer.SetHandler(support::OnlineParamHandler({{{"", "AdrCommentSet2"}, "==0"}}));
    const NetLibSettings savedNet = GetNetLibSettings();
    const ServiceHostSettings savedHosts = GetServiceHostSettings();
    const HostLookupSettings savedLookup = GetHostLookupSettings();
    NetLibSettings net = savedNet;
    net.onlineParamPort = peer.Port();
    net.replyTimeoutMs = 300;
    SetNetLibSettings(net);
    ServiceHostSettings hosts;
    hosts.onlineParamHost = "127.0.0.1";
    SetServiceHostSettings(hosts);
    HostLookupSettings lookup = savedLookup;
    lookup.waitForFileMs = 20;
    SetHostLookupSettings(lookup);
    ReputationSettings s;
    s.retryIntervalMs = 5;
    SetReputationSettings(s);

    VYK_SynReputationOnlineConfig();
    EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_UNLOCK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (VYK_GetReputationConfig() != REPUTATION_MODE_NONE && std::chrono::steady_clock::now() < until) {
        EXPECT_EQ(VYK_GetUserArea(), "");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_NONE);
    VYK_StopReputationOnlineConfig();
    const size_t asked = peer.Requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(peer.Requests().size(), asked) << "nothing runs after the stop";

    SetNetLibSettings(savedNet);
    SetServiceHostSettings(savedHosts);
    SetHostLookupSettings(savedLookup);
    SetReputationSettings(ReputationSettings());
}

}  // namespace
