// The remote configuration's parameter thread, time, offer-wall switch and dispatcher, stepped
// through its waits with the fake time and online-parameter services.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/PUB_Random.h"
#include "engine/UserDefault.h"
#include "netlib/CVykHttpResponse.h"
#include "remote_support.h"
#include "services/VykGetGameControlParam.h"
#include "shell/MyUserHelper.h"
#include "support/FakeHttpServer.h"

using ns_common::VykCommonParamGet;
using ns_common::_server_time;
using remotetest::RemoteTest;
using remotetest::utc;
using support::Bytes;
using support::PeerAction;

namespace {

// Records the thread's waits and when each service was asked, in waits so far; ends the thread
// after `lastWait` waits.
struct WaitLog {
    // Guards the three vectors while the parameter thread and the handlers of the fake services
    // write to them. The tests read them after runUntil has stopped the thread.
    std::mutex mutex;
    std::vector<unsigned int> waits;
    // Each entry is the number of waits made before the service was asked: 0 means before the
    // first wait, 119 means after 119 of them.
    std::vector<size_t> timeAsked;
    std::vector<size_t> paramAsked;

    // A service was asked: after how many waits.
    void note(std::vector<size_t>& asked) {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(waits.size());
    }
};

class ParamThread : public RemoteTest {
protected:
    // Runs the thread until it has waited `lastWait` times.
    void runUntil(size_t lastWait) {
        // The handler is copied into the lambda here, so a test that wants another one must
        // replace timeHandler before it calls runUntil.
        timePeer.SetHandler([this, base = timeHandler](const Bytes& request) {
            log.note(log.timeAsked);
            return base(request);
        });
        paramPeer.SetHandler([this](const Bytes& request) {
            log.note(log.paramAsked);
            // With no pairs given there is nothing online, so the pass changes no stored value and
            // the test only learns when the service was asked.
            return support::OnlineParamHandler({})(request);
        });
        std::promise<void> ended;
        // This takes the place of the real wait and returns at once, so hours of waiting cost no
        // time. True lets the thread go on, false ends it.
        config.setPause([this, lastWait, &ended](unsigned int ms) {
            std::lock_guard<std::mutex> lock(log.mutex);
            log.waits.push_back(ms);
            if (log.waits.size() < lastWait) return true;
            // The promise may be set only once, as a second set_value would throw. Returning false
            // right after it ends the thread, so there is no further wait that could come here.
            ended.set_value();
            return false;
        });
        // A failed assertion leaves only this helper and not the test, so the tests check the size
        // of the log before they index it.
        ASSERT_TRUE(config.startThread());
        ended.get_future().wait();
        // The pause holds a reference to the local promise, so the thread has to be stopped before
        // this function returns.
        config.stopThread();
    }
    // Counts the waits of that length from `from` up to but not including `to`. A range beyond the
    // log is cut at its end.
    size_t waitsOf(unsigned int ms, size_t from, size_t to) {
        size_t n = 0;
        for (size_t i = from; i < to && i < log.waits.size(); ++i) n += log.waits[i] == ms;
        return n;
    }

    support::FakeFramePeer::Handler timeHandler = support::TimeServiceHandler(support::ServerTime());
    WaitLog log;
    // Declared last and so destroyed first, while the log that its pause writes to still exists.
    VykCommonParamGet config;
};

TEST_F(ParamThread, TheFirstWorkPassRunsAtOnceAndTheNextAfter119PeriodsOfFiveSeconds) {
    // 125 waits reach the second pass, at 119, but not a third, which would come at 238. The 119
    // waits of 5 s make 595 s between two passes.
    runUntil(125);
    ASSERT_EQ(log.timeAsked.size(), 2u);
    EXPECT_EQ(log.timeAsked[0], 0u);
    EXPECT_EQ(log.timeAsked[1], 119u);
    // No wait of another length is among them, because the time service answered at the first try
    // in both passes.
    EXPECT_EQ(waitsOf(5000, 0, 125), 125u);
    // The offer-wall switch follows the time in each work pass.
    EXPECT_EQ(log.paramAsked, (std::vector<size_t>{0, 119}));
}

TEST_F(ParamThread, InTheHourAfterMidnightAWorkPassFirstWaitsARandomNumberOfPeriods) {
    PUB_SetTestClock(utc(2024, 3, 10, 0, 30));
    // A second object with the same seed draws the number that the thread will draw, so the test
    // knows the delay without fixing it. At most it is 200 periods of 5 s, which is 1000 s.
    VykCommonParamGet twin;
    twin.seedWaitRandom(11);
    const int expected = twin.drawMidnightWaits();
    ASSERT_GE(expected, 0);
    ASSERT_LE(expected, 200);
    config.seedWaitRandom(11);
    // Notes the first number that seed 5 gives and then seeds again. After the run the next number
    // must be the same one, which it would not be if the wait had drawn from this generator.
    const long gameDraw = (PUB_SeedRandom(5), PUB_Rand());
    PUB_SeedRandom(5);
    // A few waits beyond the delay give the pass room to run. With a delay of 40 the thread ends
    // at wait 43 and the time is asked after wait 40.
    runUntil(static_cast<size_t>(expected) + 3);
    EXPECT_EQ(PUB_Rand(), gameDraw) << "the wait drew from the games' numbers";
    ASSERT_FALSE(log.timeAsked.empty());
    EXPECT_EQ(log.timeAsked[0], static_cast<size_t>(expected));
    EXPECT_EQ(waitsOf(5000, 0, static_cast<size_t>(expected)), static_cast<size_t>(expected));
}

TEST_F(ParamThread, ATimeServiceThatNeverAnswersCostsAHundredWaitsOfThreeSecondsAndThePassGoesOn) {
    // Each connection is closed without a reply. It has to be set before runUntil, which copies
    // the handler.
    timeHandler = [](const Bytes&) { return PeerAction::CloseNow(); };
    runUntil(102);
    // One try comes before the first wait and one after each of the 100 waits of 3 s. That makes
    // 101 tries in 300 s, and then the pass goes on to the switch without a time.
    EXPECT_EQ(log.timeAsked.size(), 101u);
    EXPECT_EQ(waitsOf(3000, 0, 100), 100u);
    EXPECT_EQ(log.paramAsked, (std::vector<size_t>{100}));
}

// ---- the time ----

class ServerTimeTest : public RemoteTest {
protected:
    // The record that `received` turns into `elapsedMs` after it arrived.
    _server_time after(const support::ServerTime& received, long long elapsedMs) {
        // The time is fetched once and then only the clock is moved, so the result rests on the
        // record and the ticks since it came, not on a second query.
        timePeer.SetHandler(support::TimeServiceHandler(received));
        VykCommonParamGet config;
        EXPECT_EQ(config.getTimeFromServer2("127.0.0.1"), 1);
        PUB_AdvanceTestClock(elapsedMs);
        _server_time out{};
        // 0 means the time was worked out from the server's record. 1 would mean that the device
        // clock answered.
        EXPECT_EQ(config.getVYKCurrentTime(&out), 0);
        return out;
    }
};

support::ServerTime at(int year, int month, int day, int hour, int minute, int second) {
    support::ServerTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

TEST_F(ServerTimeTest, TheServerTimeMovesOnByTheTicksSinceItArrived) {
    // The first case carries through all the fields: 23:59:30 and 40 s give 00:00:10 on the first
    // day of the next year. In the last, 3725000 ms are 1 h 2 min 5 s, which turn 10:20:30 into
    // 11:22:35. 1900 is divisible by 100 but not by 400, so it has no leap day, while 2000 has
    // one.
    const struct {
        const char* name;
        support::ServerTime received;
        long long elapsedMs;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"year end", at(2023, 12, 31, 23, 59, 30), 40000, 2024, 1, 1, 0, 0, 10},
        {"1900 has no 29 February", at(1900, 2, 28, 23, 59, 59), 1000, 1900, 3, 1, 0, 0, 0},
        {"2000 has a 29 February", at(2000, 2, 28, 23, 59, 59), 1000, 2000, 2, 29, 0, 0, 0},
        {"2024 has a 29 February", at(2024, 2, 28, 23, 59, 59), 1000, 2024, 2, 29, 0, 0, 0},
        {"after 29 February 2024", at(2024, 2, 29, 23, 0, 0), 3600000, 2024, 3, 1, 0, 0, 0},
        {"30 April ends its month", at(2023, 4, 30, 22, 30, 0), 5400000, 2023, 5, 1, 0, 0, 0},
        {"within the day", at(2023, 6, 15, 10, 20, 30), 3725000, 2023, 6, 15, 11, 22, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const _server_time t = after(c.received, c.elapsedMs);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.second, c.second);
    }
}

TEST_F(ServerTimeTest, ATickCounterThatWrapsStillGivesTheForwardDifference) {
    // Move the ticks to 10 s before they wrap.
    const unsigned int now = PUB_GetTickCount();
    // The unsigned subtraction gives the way from now to 10000 ticks below the wrap. With now at
    // 5000 the clock moves by 4294952296 to 4294957296. The cast to unsigned comes before the one
    // to long long, so the step is never negative.
    PUB_AdvanceTestClock(static_cast<long long>(static_cast<unsigned int>(0u - 10000u - now)));
    ASSERT_GT(PUB_GetTickCount(), 0xFFFFD000u);
    // The record arrives 10 s before the wrap and is read 30 s after it, with the counter at about
    // 30000. The unsigned difference is still 40000 ms, so 10:00:00 becomes 10:00:40.
    const _server_time t = after(at(2023, 6, 15, 10, 0, 0), 40000);
    ASSERT_LT(PUB_GetTickCount(), 0x10000u);
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 40);
}

TEST_F(ServerTimeTest, BeforeAnyServerTimeTheDeviceClockAnswersAndANullRecordIsRefused) {
    PUB_SetTestClock(utc(2024, 2, 29, 13, 14, 15));
    VykCommonParamGet config;
    EXPECT_EQ(config.getVYKCurrentTime(nullptr), -1);
    _server_time t{};
    EXPECT_EQ(config.getVYKCurrentTime(&t), 1);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 14);
    EXPECT_EQ(t.second, 15);
    EXPECT_EQ(t.weekday, 5);  // a Thursday, Sunday being 1
    // Counted from 1: 31 days of January and 29 of February.
    EXPECT_EQ(t.yearDay, 60);
}

TEST_F(ServerTimeTest, OnlyAReplyOfFortyBytesOrMoreFillsTheRecord) {
    for (size_t length : {39u, 40u}) {
        SCOPED_TRACE(length);
        timePeer.SetHandler(support::TimeServiceHandler(at(2022, 5, 6, 7, 8, 9), length));
        VykCommonParamGet config;
        // The result is 1 for the short reply as well, so it does not tell whether the record was
        // filled. That shows in the next call, which falls back to the device clock after 39
        // bytes.
        EXPECT_EQ(config.getTimeFromServer2("127.0.0.1"), 1);
        _server_time t{};
        EXPECT_EQ(config.getVYKCurrentTime(&t), length == 40 ? 0 : 1);
        if (length == 40) {
            EXPECT_EQ(t.year, 2022);
        }
    }
}

TEST_F(ServerTimeTest, TheAddressIsTriedBeforeTheHostName) {
    RemoteConfigSettings remote = GetRemoteConfigSettings();
    // In the third case the host name cannot be resolved, so the 1 can only come from the address.
    // With both empty there is nobody to ask and the result is 0.
    const struct {
        std::string ip, host;
        int result;
    } cases[] = {
        {"127.0.0.1", "", 1},
        {"", "localhost", 1},
        {"127.0.0.1", "no-such-host.invalid", 1},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip + "|" + c.host);
        remote.timeServerIp = c.ip;
        remote.timeServerHost = c.host;
        SetRemoteConfigSettings(remote);
        // The peer keeps the requests of the earlier cases, so only the growth is compared.
        const size_t before = timePeer.Requests().size();
        VykCommonParamGet config;
        EXPECT_EQ(config.getTimeFromServer(), c.result);
        // The expected result serves as the number of requests too: one when a server was reached,
        // none when there was nothing to ask.
        EXPECT_EQ(timePeer.Requests().size() - before, static_cast<size_t>(c.result));
    }
}

// ---- the offer-wall switch ----

TEST_F(RemoteTest, TheOfferWallSwitchIsOnWhenTheOnlinePairsHoldOneEqualsOne) {
    const std::string longTail(120, 'x');
    // Where an answer should decide, the stored value starts as the opposite of the expected one,
    // so a value left untouched fails. "11=1" contains the characters 1=1 but its key is 11, so it
    // switches off. The empty text is tried with both stored values.
    const struct {
        const char* text;
        int stored;
        int expected;
    } cases[] = {
        {"1=1", 0, 1},
        {"2=0,1=1", 0, 1},
        {"1=0", 1, 0},
        {"11=1", 1, 0},
        {"", 1, 1},  // nothing online: the stored value stays
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        paramPeer.SetHandler(support::OnlineParamHandler({{{"JFConfig", "AdrJFConfig"}, c.text}}));
        engine::UserDefault::getInstance()->setIntegerForKey("VYK_JFConfig", c.stored);
        VykCommonParamGet config;
        config.checkJFConfigOL();
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("VYK_JFConfig", -1), c.expected);
    }
    // The value is read into 100 bytes: a pair beyond them is not seen.
    for (const auto& text : {"1=1," + longTail, longTail + ",1=1"}) {
        paramPeer.SetHandler(support::OnlineParamHandler({{{"JFConfig", "AdrJFConfig"}, text}}));
        engine::UserDefault::getInstance()->setIntegerForKey("VYK_JFConfig", 0);
        VykCommonParamGet config;
        config.checkJFConfigOL();
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("VYK_JFConfig", -1), text[0] == '1' ? 1 : 0);
    }
}

// ---- the dispatcher ----

std::unique_ptr<CVykHttpResponse> answer(const std::string& tag, int code, const std::string& body,
                                         void* userData = nullptr) {
    std::unique_ptr<CVykHttpRequest> request(new CVykHttpRequest());
    request->type = 0;
    request->tag = tag;
    // The pointer is only passed on and not owned, so what it points to must outlive the response.
    request->userData = userData;
    auto response = std::make_unique<CVykHttpResponse>(std::move(request));
    // This only says that some answer came. A 404 has it set as well, so a handler has to look at
    // the code to refuse such an answer.
    response->succeed = code > 0;
    response->code = code;
    response->body.assign(body.begin(), body.end());
    return response;
}

TEST_F(RemoteTest, TheDispatcherHandsEachAnswerToTheHandlerOfItsTagsPrefix) {
    // A game picture's tag does not name its file, so the name travels in the user data. The array
    // lives as long as the test and so outlasts each response.
    char gamePicture[] = "3_s.png";
    const std::string list = support::AdListText("7", "1", {{"http://store/a", "http://store/a", "http://pic/a"}});
    // The slot in the tag counts from 1 and slotView from 0, so adsconfig/1 fills slotView(0).
    // Slot 25 must leave it empty. A picads tag carries the file name after its prefix, and one
    // with path parts in it writes no picture.
    const struct {
        const char* tag;
        int code;
        std::string body;
        void* userData;
        const char* file;  // written by the handler ("" none)
        const char* slotVersion;  // of slot 1 afterwards
    } cases[] = {
        {"picads1_0_s.png", 200, "PNG1", nullptr, "picads1_0_s.png", ""},
        {"picads1_0_s.png", 404, "gone", nullptr, "", ""},
        {"picads1_1_s.png", 200, "", nullptr, "", ""},  // an empty picture is not kept
        {"picads1_../../x", 200, "PNG", nullptr, "", ""},
        {"getgamepic", 200, "PNG2", gamePicture, "3_s.png", ""},
        {"getweixinpic", 200, "PNG3", nullptr, "weixin.png", ""},
        {"adsconfig/1/gameverinfo", 200, list, nullptr, "", "7"},
        {"adsconfig/1/gameverinfo", 500, list, nullptr, "", ""},
        {"adsconfig/25/gameverinfo", 200, list, nullptr, "", ""},
        {"weixin", 200, "name:x;y", nullptr, "", ""},
        {"", 200, "PNG", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.code));
        // Each case looks into the folder of its own driver, so the picture written by an earlier
        // case is not counted here.
        engine::testing::TestDriver fresh;
        VykCommonParamGet config;
        // The response is a temporary that ends with this statement, so the handler must have
        // taken what it needs before it returns.
        config.onHttpResponse(answer(c.tag, c.code, c.body, c.userData).get());
        EXPECT_EQ(config.slotView(0).version, c.slotVersion);
        if (*c.file) {
            std::ifstream in(fresh.writablePath() + c.file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.body);
        } else {
            size_t files = 0;
            // Only pictures are counted, as the folder may hold other files.
            for (auto& entry : std::filesystem::directory_iterator(fresh.writablePath()))
                files += entry.path().extension() == ".png";
            EXPECT_EQ(files, 0u);
        }
    }
    VykCommonParamGet config;
    config.onHttpResponse(nullptr);  // ignored
}

TEST_F(RemoteTest, AShareConfigurationAnswerIsStoredAndDatedTodayOnlyWhenItCameWith200) {
    for (int code : {500, 200}) {
        SCOPED_TRACE(code);
        // The mark 1 differs from today's value, 10. It must survive the answer with 500, so that
        // the configuration is still due, and be replaced after the one with 200.
        ns_common::MyUserHelper::getInstance()->setCheckShareConfigTime(1);
        VykCommonParamGet config;
        config.onHttpResponse(answer("shareconfig", code, "{\"vyk_sharecontent1\":\"play with me\"}").get());
        EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getCheckShareConfigTime(), code == 200 ? 10 : 1);
        if (code == 200) {
            EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getShareContent(1), "play with me");
        }
    }
}

TEST_F(RemoteTest, TheOfficialAccountIsTheBuiltInOneUntilItsPictureArrived) {
    VykCommonParamGet config;
    std::string name, picture;
    config.getWeixinInfo(name, picture);
    EXPECT_EQ(name, GetRemoteConfigSettings().builtInWeixinName);
    EXPECT_EQ(picture, "com_weixin/weixin.png");
    // The name has arrived but its picture has not. Both values must stay the built-in ones, or
    // the new name would be shown beside the old picture.
    config.onHttpResponse(answer("getweixininfo", 200, "name:newaccount;ftp://nowhere/w.png").get());
    config.getWeixinInfo(name, picture);
    EXPECT_EQ(name, GetRemoteConfigSettings().builtInWeixinName);
    // With the picture stored the name and the picture change over together, and the path now
    // leads to the writable folder.
    config.onHttpResponse(answer("getweixinpic", 200, "PNG").get());
    config.getWeixinInfo(name, picture);
    EXPECT_EQ(name, "newaccount");
    EXPECT_EQ(picture, writable() + "weixin.png");
}

}  // namespace

namespace {

TEST_F(RemoteTest, AGameControlParameterIsStoredAsANumberOncePerDayOfTheMonth) {
    // Counts the requests and so also picks the reply: 42 for the first, 7 for the second and a
    // word for those after it.
    int answers = 0;
    paramPeer.SetHandler([&answers](const Bytes& request) {
        ++answers;
        const std::string value = answers == 1 ? "42" : answers == 2 ? "7" : "many";
        // Any group: the app's package name is whatever the platform answers.
        return support::ServiceField(request, 68, 128) == "GameLimit" ? PeerAction::Reply(support::OnlineParamReply(value))
                                                                       : PeerAction::CloseNow();
    });
    ns_common::VykGetGameControlParam* param = ns_common::VykGetGameControlParam::getInstance();
    // The first pass asks and stores 42, and the second, on the same day, does not ask again. Day
    // 11 asks and stores 7. Day 12 asks too, but "many" is no number, so the 7 stays.
    const struct {
        int day;
        int asked;
        int stored;
    } passes[] = {{10, 1, 42}, {10, 1, 42}, {11, 2, 7}, {12, 3, 7}};  // "many" is no number
    for (const auto& p : passes) {
        SCOPED_TRACE(p.day);
        PUB_SetTestClock(utc(2024, 3, p.day, 9));
        param->checkOnce("GameLimit");
        EXPECT_EQ(answers, p.asked);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GameLimit", -1), p.stored);
    }
    EXPECT_EQ(param->init(""), 0);
    // The instance is shared and would outlive the test, so it is destroyed here.
    ns_common::VykGetGameControlParam::destroy();
}

}  // namespace
