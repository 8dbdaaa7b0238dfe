// The online rating rules with the Java part (package com.quenzil.flychess, version 1.0.0,
// channel desktop): the online parameters from a fake online-parameter service and the user
// area from a loopback HTTP server answering in GBK, one job at a time and through the threads.
#include <gtest/gtest.h>

#include <iconv.h>

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "shell/GameReputationLayer.h"
#include "shell/ReputationSettings.h"
#include "shell/VykReputation.h"
#include "support/FakeFramePeer.h"
#include "support/FakeHttpServer.h"
#include "support/JvmEnvironment.h"

namespace {

// Tests how the rating mode is chosen from online parameters, the user area, the build type and
// the days since the first start. Most tests set an answer on the fake peer, call
// VYK_InitReputationConfig() for the starting mode, run one job on the test's own thread and read
// the mode; the starting mode must be set first, because a job may leave it unchanged. The last
// tests start the real threads and wait for them with waitFor(). Clock, settings and the Google
// flag are global, so the fixture puts them back after it has stopped the threads.
static const bool kJvm = support::useJvm();

using support::Bytes;
using support::FakeFramePeer;
using support::FakeHttpServer;
using support::HttpAnswer;
using support::PeerAction;

const char* const kPackage = "com.quenzil.flychess";
// One hour before midnight, so calendar days and full 24-hour periods give different counts.
const time_t kFirstStart = 1767308400;  // 2026-01-01 23:00:00 UTC
const int kDay = 86400;

// UTF-8 to GBK, as the area server writes.
std::string gbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // Twice the input is more than enough: a common Chinese character takes three bytes in UTF-8
    // and two in GBK.
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = &out[0];
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    // outLeft is the unused rest of the buffer. Two Chinese characters are 6 bytes in, so the
    // buffer has 12; 4 are written, 8 are left, and the size becomes 4.
    out.resize(out.size() - outLeft);
    return out;
}

// Lets a test tell which parameter a recorded request asked for.
std::string requestedName(const Bytes& request) { return support::ServiceField(request, 68, 128); }

// Bounded wait for something a worker thread does.
template <typename Pred>
bool waitFor(Pred done, int ms = 5000) {
    // The steady clock is independent of the test clock that the fixture sets.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class OnlineRatingRules : public ::testing::Test {
protected:
    OnlineRatingRules() {
        PUB_SetTestClock(kFirstStart);
        // The current settings are saved before any of them is changed, so the destructor can
        // restore them exactly.
        m_savedNet = GetNetLibSettings();
        m_savedHosts = GetServiceHostSettings();
        m_savedLookup = GetHostLookupSettings();
        NetLibSettings net = m_savedNet;
        net.onlineParamPort = m_peer.Port();
        // Short time-outs, so a request that gets no reply fails in well under a second.
        net.connectTimeoutMs = 1000;
        net.replyTimeoutMs = 300;
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
        ServiceHostSettings hosts;
        hosts.onlineParamHost = "127.0.0.1";
        SetServiceHostSettings(hosts);
        HostLookupSettings lookup = m_savedLookup;
        lookup.waitForFileMs = 20;
        SetHostLookupSettings(lookup);
        ReputationSettings s;
        // Keeps a job from waiting long for a user area in the tests that set none.
        s.areaWaits = 2;
        s.areaWaitMs = 10;
        SetReputationSettings(s);
        // The day counts of the rating rules start from this stored time.
        settings()->setIntegerForKey("user_firstPlayTime", static_cast<int>(kFirstStart));
        m_driver.runScene(engine::Scene::create());
    }
    ~OnlineRatingRules() override {
        // The threads must end first, since they use the settings that the next lines put back.
        VYK_StopReputationOnlineConfig();
        SetNetLibSettings(m_savedNet);
        SetServiceHostSettings(m_savedHosts);
        SetHostLookupSettings(m_savedLookup);
        SetReputationSettings(ReputationSettings());
        PUB_ClearTestClock();
        g_IsGoogleApp = false;
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    void answer(const std::string& group, const std::string& name, const std::string& value) {
        // Values add up over several calls, and the same group and name replaces the older one.
        // The handler is set again so that it serves the changed table.
        m_values[{group, name}] = value;
        m_peer.SetHandler(support::OnlineParamHandler(m_values));
    }
    static void startGoogle() {
        // The flag has to be set before the configuration starts, because the starting mode
        // depends on it: prompt with it, unlock without it.
        g_IsGoogleApp = true;
        VYK_InitReputationConfig();
    }

    engine::testing::TestDriver m_driver;
    support::JvmScope m_scope;
    FakeFramePeer m_peer;
    support::OnlineParamValues m_values;
    NetLibSettings m_savedNet;
    ServiceHostSettings m_savedHosts;
    HostLookupSettings m_savedLookup;
};

// ---- "GooCommentSet" ----

struct GooCase {
    const char* what;
    const char* area;
    long long sinceFirstStart;  // seconds
    int mode;
};
void PrintTo(const GooCase& c, std::ostream* os) { *os << c.what; }

class GooCommentSet : public OnlineRatingRules, public ::testing::WithParamInterface<GooCase> {};

// US players: 1 early, 2 from the fifth calendar day; the others: 0 early, 2 from the third.
TEST_P(GooCommentSet, TheFirstEntryOfTheVersionPicksByAreaAndCalendarDaysSinceTheFirstStart) {
    const GooCase& c = GetParam();
    // Only the middle entry may count: the first is for another version, and the last repeats
    // 1.0.0 and would give a US player 2 on the first day instead of 1.
    answer(kPackage, "GooCommentSet", "0.9.0=0=0=1=0=0=1,1.0.0=1=2=5=0=2=3,1.0.0=2=2=1=2=2=1");
    // A case without an area leaves it unset, which the rules treat like a US player.
    if (*c.area) VYK_SetUserArea(c.area);
    PUB_SetTestClock(kFirstStart + c.sinceFirstStart);
    startGoogle();
    ASSERT_EQ(VYK_ReputationConfigJob(), 0);
    EXPECT_EQ(VYK_GetReputationConfig(), c.mode) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Players, GooCommentSet,
    ::testing::Values(GooCase{"US, the day of the first start", "美国 加利福尼亚州", 0, 1},
                      GooCase{"US, the fourth day", "美国 加利福尼亚州", 3LL * kDay, 1},
                      GooCase{"US, the fifth day", "美国 加利福尼亚州", 4LL * kDay, 2},
                      // 23:00 on the first day to 00:30 on the fifth is only three days and
                      // a half, but the fifth calendar day.
                      GooCase{"US, the fifth calendar day", "美国 纽约", 3LL * kDay + 5400, 2},
                      GooCase{"no area is a US player", "", 3LL * kDay, 1},
                      GooCase{"China, the first day", "中国 广东", 0, 0},
                      GooCase{"China, the second day", "中国 广东", 1LL * kDay, 0},
                      GooCase{"China, the third day", "中国 广东", 2LL * kDay, 2}),
    [](const ::testing::TestParamInfo<GooCase>& info) {
        // GoogleTest allows no spaces or commas in a test name, so only the letters remain: "US,
        // the fifth day" becomes "USthefifthday". The descriptions must still differ after that.
        std::string out;
        for (const char* p = info.param.what; *p; ++p)
            if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) out += *p;
        return out;
    });

TEST_F(OnlineRatingRules, AGooEntryThatCannotBeReadLeavesTheMode) {
    VYK_SetUserArea("中国 广东");
    // The entries have a missing field, a letter or a word in place of a number, or a zero as the
    // last day count. "1.0.01" must not pass for version 1.0.0 just because it starts the same.
    for (const char* value : {"1.0.0=1=2=5=0=2", "1.0.0=1=2=5=0=2=x", "1.0.0=1=2=5=0=2=0", "1.0.0=1=2=5=0=two=1",
                              "1.0.01=0=0=1=0=0=1", ""}) {
        SCOPED_TRACE(value);
        answer(kPackage, "GooCommentSet", value);
        startGoogle();
        // The fetch itself worked, so the job returns 0 even though the entry is of no use.
        ASSERT_EQ(VYK_ReputationConfigJob(), 0);
        EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_PROMPT);
    }
}

TEST_F(OnlineRatingRules, AFailedFetchAnswersMinusOneAndLeavesTheMode) {
    VYK_SetUserArea("中国 广东");
    m_peer.SetHandler([](const Bytes&) { return PeerAction::CloseNow(); });
    startGoogle();
    EXPECT_EQ(VYK_ReputationConfigJob(), -1);
    EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_PROMPT);
    // Without the flag the starting mode is unlock, so the second half shows that a failure keeps
    // whichever mode was set and does not fall back to a fixed one.
    g_IsGoogleApp = false;
    VYK_InitReputationConfig();
    EXPECT_EQ(VYK_ReputationConfigJob(), -1);
    EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_UNLOCK);
}

// ---- "AdrCommentSet2" ----

TEST_F(OnlineRatingRules, TheLastMatchingModeOfTheChannelAndVersionWinsAndIsStored) {
    // Entries for another channel or version do not count; without a match the mode is 2 and -1 is
    // stored. Modes 1 and 2 together give 2 in either order.
    struct Case {
        const char* value;
        int mode;
        int stored;
    } cases[] = {
        {"desktop=1.0.0=1,desktop=1.0.0=2", 2, 2},
        {"desktop=1.0.0=2,desktop=1.0.0=1", 2, 2},
        {"desktop=1.0.0=0", 0, 0},
        {"baidu=1.0.0=1,desktop=1.0.0=1", 1, 1},
        {"baidu=1.0.0=0,desktop=0.9.0=0", 2, -1},
        {"", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        answer(kPackage, "AdrCommentSet2", c.value);
        VYK_InitReputationConfig();
        ASSERT_EQ(VYK_ReputationConfigJob(), 0);
        EXPECT_EQ(VYK_GetReputationConfig(), c.mode);
        // The default of -9 tells a missing key from the stored -1.
        EXPECT_EQ(settings()->getIntegerForKey("VYK_Reputation_1.0.0", -9), c.stored);
    }
}

TEST_F(OnlineRatingRules, AnOnlineModeOfZeroStopsThePrompts) {
    answer(kPackage, "AdrCommentSet2", "desktop=1.0.0=0");
    VYK_InitReputationConfig();
    ASSERT_EQ(VYK_ReputationConfigJob(), 0);
    // With mode 0, both ways to ask for a rating have to refuse.
    EXPECT_FALSE(GameReputationLayer::showReputationDialog(m_driver.runningScene(), 1, 3));
    EXPECT_EQ(VYK_ShowReputation2(1, 3), 0);
}

// ---- "AdrCommentLimit" ----

TEST_F(OnlineRatingRules, ABuildWithoutRatingRewardsRewardsThemOutsideTheListedRegions) {
    // Set before the configuration starts, which then begins with the prompt mode instead of
    // unlock.
    jvm::setConfig("verType", "NO_COMMENT_REWARD");
    // Only the entry of the own channel counts, and its regions are separated by "、". An area
    // outside the list gives 2; a listed area, an empty list or no entry for the channel gives 1.
    // The empty item between two separators must not match every area, so that row still gives 2.
    struct Case {
        const char* limit;
        const char* area;
        int mode;
    } cases[] = {
        {"baidu=广东,desktop=北京、上海", "中国 广东 深圳", 2},
        {"baidu=广东,desktop=北京、上海", "中国 上海", 1},
        {"desktop=", "中国 广东", 1},
        {"desktop=广东,desktop=北京", "中国 广东", 1},
        {"desktop=北京、、上海", "中国 广东", 2},
        {"baidu=北京", "中国 广东", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit + std::string(" / ") + c.area);
        answer("AdrCommentLimit", "AdrCommentLimit", c.limit);
        VYK_SetUserArea(c.area);
        // Called again for each row, so the mode reached in the row before does not carry over.
        VYK_InitReputationConfig();
        ASSERT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_PROMPT);
        ASSERT_EQ(VYK_ReputationConfigJob(), 0);
        EXPECT_EQ(VYK_GetReputationConfig(), c.mode);
    }
}

TEST_F(OnlineRatingRules, AFailedLimitFetchAnswersAtOnceWithoutAskingForTheModes) {
    jvm::setConfig("verType", "NO_COMMENT_REWARD");
    VYK_SetUserArea("中国 广东");
    // Only the limit request is cut off. A request for the modes would be answered with 2, so a
    // job that went on regardless would be caught by the mode and by the list of requests.
    m_peer.SetHandler([](const Bytes& request) {
        if (requestedName(request) == "AdrCommentLimit") return PeerAction::CloseNow();
        return PeerAction::Reply(support::OnlineParamReply("desktop=1.0.0=2"));
    });
    VYK_InitReputationConfig();
    EXPECT_EQ(VYK_ReputationConfigJob(), -1);
    EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_PROMPT);
    for (const Bytes& request : m_peer.Requests()) EXPECT_EQ(requestedName(request), "AdrCommentLimit");
}

TEST_F(OnlineRatingRules, AHiddenRatingMeansNoPrompt) {
    jvm::setConfig("verType", "HIDDEN_COMMENT2");
    VYK_InitReputationConfig();
    EXPECT_EQ(VYK_GetReputationConfig(), REPUTATION_MODE_NONE);
    // Refused prompts are still counted: three calls leave 3 in the settings.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(GameReputationLayer::showReputationDialog(m_driver.runningScene(), 1, 3));
    EXPECT_EQ(settings()->getIntegerForKey("reputation_req_times", 0), 3);
}

// ---- the user area ----

class UserAreaLookup : public OnlineRatingRules {
protected:
    // Gives the package's mode request a valid answer without entries, so the parameter side does
    // not disturb the area tests.
    UserAreaLookup() { answer(kPackage, "AdrCommentSet2", ""); }
    // The threads go before the server does.
    ~UserAreaLookup() override { VYK_StopReputationOnlineConfig(); }
    // Each call puts a new server in place of the old one and changes only the address in the
    // current settings, so other values set by a test survive.
    void serve(FakeHttpServer::Handler handler) {
        m_server = std::make_unique<FakeHttpServer>(std::move(handler));
        ReputationSettings s = GetReputationSettings();
        s.adServerUrl = m_server->url("");
        SetReputationSettings(s);
    }
    size_t requests() const { return m_server->requests().size(); }
    // Members go before the base class destructor runs, so the stop in that destructor would come
    // too late for this server. That is why this class stops the threads itself.
    std::unique_ptr<FakeHttpServer> m_server;
};

TEST_F(UserAreaLookup, TheGbkAnswerIsKeptAndStoredInUtf8) {
    serve([](const support::HttpRequestSeen&) { return HttpAnswer::Ok(gbk("中国 广东省 深圳市 电信")); });
    ASSERT_EQ(VYK_GetUserAreaJob(), 0);
    EXPECT_EQ(VYK_GetUserArea(), "中国 广东省 深圳市 电信");
    EXPECT_EQ(settings()->getStringForKey("VYK_USER_AREA", ""), "中国 广东省 深圳市 电信");
    ASSERT_EQ(m_server->requests().size(), 1u);
    EXPECT_EQ(m_server->requests()[0].method, "GET");
    EXPECT_EQ(m_server->requests()[0].target, "/vyk/getMyArea.do?format=");
}

TEST_F(UserAreaLookup, AnAnswerOtherThan200OrNoneFailsAndKeepsTheArea) {
    // A known area beforehand shows that a failed lookup keeps the old value and does not clear
    // it. The 404 answer carries a different area in its body, which must not be used.
    VYK_SetUserArea("中国 北京");
    for (HttpAnswer a : {HttpAnswer::Status(404, "Not Found", gbk("美国")), HttpAnswer::Status(500, "Error"),
                         HttpAnswer::Reset()}) {
        serve([a](const support::HttpRequestSeen&) { return a; });
        EXPECT_EQ(VYK_GetUserAreaJob(), -1);
        EXPECT_EQ(VYK_GetUserArea(), "中国 北京");
    }
}

// The thread tries again after a refused lookup, and stops at once when asked, in the middle of
// its ten-minute pause.
TEST_F(UserAreaLookup, ARefusedLookupIsTriedAgainUntilItAnswersThenTheThreadPausesAndStopsWhenAsked) {
    // The handler runs on the server's side while the test goes on, so the lock guards the
    // counter. The first two requests are reset and the third is answered.
    std::mutex m;
    int seen = 0;
    serve([&m, &seen](const support::HttpRequestSeen&) {
        std::lock_guard<std::mutex> lock(m);
        return ++seen <= 2 ? HttpAnswer::Reset() : HttpAnswer::Ok(gbk("中国 广东"));
    });
    ReputationSettings s = GetReputationSettings();
    s.retryIntervalMs = 20;
    SetReputationSettings(s);
    VYK_SynReputationOnlineConfig();
    ASSERT_TRUE(waitFor([] { return !VYK_GetUserArea().empty(); }));
    EXPECT_EQ(VYK_GetUserArea(), "中国 广东");
    // 100 ms is five retry intervals of 20 ms, so a thread that kept asking after its success
    // would have sent more than three requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(requests(), 3u) << "no lookup during the pause";

    const auto before = std::chrono::steady_clock::now();
    VYK_StopReputationOnlineConfig();
    // Five seconds is far below the ten-minute pause, so the stop must have interrupted it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

TEST_F(UserAreaLookup, AfterTheLastRetryTheThreadPausesBeforeItTriesAgain) {
    serve([](const support::HttpRequestSeen&) { return HttpAnswer::Status(503, "Busy"); });
    ReputationSettings s = GetReputationSettings();
    // One try and three retries make a round of four requests; then comes a pause of 2 * 250 = 500
    // ms.
    s.retries = 3;
    s.retryIntervalMs = 10;
    s.pauseRounds = 2;
    s.pauseRoundMs = 250;
    SetReputationSettings(s);
    VYK_SynReputationOnlineConfig();
    ASSERT_TRUE(waitFor([this] { return requests() >= 4; }));
    // Still within the 500 ms pause, so the count has to stay at four. Only a fifth request,
    // awaited below, proves that a new round begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(requests(), 4u) << "one try and three retries, then the pause";
    ASSERT_TRUE(waitFor([this] { return requests() >= 5; })) << "a new round after the pause";
    VYK_StopReputationOnlineConfig();
}

}  // namespace

namespace {

// Quitting while a rating request waits on a server that accepted it and never answers: the exit
// path cancels the request instead of waiting out its time-outs (5 s of reply wait, or 5 s of read
// time-out over HTTP). The figure of the exit itself is in bench/exit_time.cpp.
TEST_F(UserAreaLookup, QuittingWhileARatingRequestWaitsOnASilentServerEndsAtOnce) {
    NetLibSettings net = GetNetLibSettings();
    // Replaces the fixture's 300 ms. With that value the request would time out by itself within
    // the allowed second, and the test would prove nothing about cancelling.
    net.replyTimeoutMs = 5000;
    SetNetLibSettings(net);
    serve([](const support::HttpRequestSeen&) { return HttpAnswer::Hold(); });
    m_peer.SetHandler([](const Bytes&) { return PeerAction::Silence(); });
    VYK_SynReputationOnlineConfig();
    // Both requests must have reached their servers, so that the stop meets two threads in the
    // middle of waiting.
    ASSERT_TRUE(waitFor([this] { return requests() >= 1 && !m_peer.Requests().empty(); }));
    const auto before = std::chrono::steady_clock::now();
    VYK_StopReputationOnlineConfig();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    // A cancelled lookup leaves the area unset.
    EXPECT_EQ(VYK_GetUserArea(), "");
}

}  // namespace
