// The online-parameter and app-list services against fake services on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/QuenzilCommon.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "netlib/VykAppList.h"
#include "netlib/VykOnlineParam.h"
#include "support/FakeFramePeer.h"

using support::AppRecord;
using support::Bytes;
using support::FakeFramePeer;
using support::PeerAction;

namespace {

// Short waits, and both services on the fake peer's port at loopback.
class OnlineServices : public ::testing::Test {
protected:
    // These settings are reached through global getters and setters, so a change made here would
    // outlive the test. The old values are therefore stored first, and TearDown puts them back.
    void SetUp() override
    {
        savedNet_ = GetNetLibSettings();
        savedHosts_ = GetServiceHostSettings();
        savedLookup_ = GetHostLookupSettings();
        NetLibSettings net = savedNet_;
        net.onlineParamPort = peer_.Port();
        net.appListPort = peer_.Port();
        net.connectTimeoutMs = 2000;
        // Cases in which the peer stays silent are expected to wait this out in full, so it bounds
        // how long such a case takes; on loopback 300 ms is ample for a real answer.
        net.replyTimeoutMs = 300;
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
        // Built from the defaults instead of the saved copy, so the two hosts set below are the
        // only ones this fixture chooses.
        ServiceHostSettings hosts;
        hosts.onlineParamHost = "127.0.0.1";
        hosts.appListHost = "127.0.0.1";
        SetServiceHostSettings(hosts);
        // Without a VM no address file arrives; the lookup need not wait for one.
        HostLookupSettings lookup = savedLookup_;
        lookup.waitForFileMs = 20;
        SetHostLookupSettings(lookup);
    }
    // Tests also change the settings in their own bodies, for example by installing a failing
    // resolver, so all three are restored whether or not the test touched them.
    void TearDown() override
    {
        SetNetLibSettings(savedNet_);
        SetServiceHostSettings(savedHosts_);
        SetHostLookupSettings(savedLookup_);
    }

    // Passes address and port directly, so tests that use it exercise the request and reply
    // without the host lookup. The lookup has its own test, which calls GetOnlineParamValue2 and
    // GetOnlineParamValue.
    int ask(const char* group, const char* name, char* out, size_t size)
    {
        return GetOnlineParamValue3(group, name, out, size, "127.0.0.1", peer_.Port());
    }

    // As a member it is constructed before SetUp runs, which is why its port can already be put
    // into the settings there.
    FakeFramePeer peer_;
    NetLibSettings savedNet_;
    ServiceHostSettings savedHosts_;
    HostLookupSettings savedLookup_;
};

// Builds a reply from a four-byte head and raw bytes: 0, 1, then the kind with its low byte first.
// Kind 0x1001 gives 00 01 01 10. The rest is copied without a closing zero, which is what lets the
// cases below send unterminated or cut content.
Bytes withHead(uint16_t kind, const std::string& rest)
{
    Bytes b(4 + rest.size());
    b[1] = 1;
    b[2] = static_cast<uint8_t>(kind & 0xFF);
    b[3] = static_cast<uint8_t>(kind >> 8);
    std::copy(rest.begin(), rest.end(), b.begin() + 4);
    return b;
}

}  // namespace

// ---- online parameters ----

TEST_F(OnlineServices, TheRequestCarriesGroupAndNameInTheirFieldsCutToThem)
{
    // The handler answers from a table keyed by group and name, so the right value comes back only
    // if both fields were read correctly from the request.
    peer_.SetHandler(support::OnlineParamHandler({{{"com.quenzil.flychess", "AdrCommentSet2"}, "desktop=1.0.0=1"}}));
    char out[256];
    ASSERT_EQ(ask("com.quenzil.flychess", "AdrCommentSet2", out, sizeof out), 1);
    EXPECT_STREQ(out, "desktop=1.0.0=1");

    // 100 and 200 characters overflow the 64-byte and 128-byte fields. The answer to this second
    // call does not matter; only the request it produces is examined.
    std::string longGroup(100, 'g');
    std::string longName(200, 'n');
    ask(longGroup.c_str(), longName.c_str(), out, sizeof out);
    auto requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const Bytes& r : requests) {
        // The size is fixed whatever the lengths of the texts: 4 bytes of head, 64 of group and
        // 128 of name make 196.
        ASSERT_EQ(r.size(), 196u);
        EXPECT_EQ(support::ServiceKind(r), 1);
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(r[1], 1);
    }
    // Each field keeps its last byte for the closing zero, so 63 of the 100 characters and 127 of
    // the 200 survive. The name starts at 4 + 64 = 68.
    EXPECT_EQ(support::ServiceField(requests[1], 4, 64), std::string(63, 'g'));
    EXPECT_EQ(support::ServiceField(requests[1], 68, 128), std::string(127, 'n'));
}

// The value's length is the server's word: it is cut to the caller's buffer and nothing is
// written after it.
TEST_F(OnlineServices, AValueLongerThanTheCallersBufferIsCutToItAndNothingIsWrittenPastIt)
{
    const std::string value(600, 'v');
    peer_.SetHandler([value](const Bytes&) { return PeerAction::Reply(support::OnlineParamReply(value)); });
    constexpr size_t kSize = 256;
    // The call is told of 256 bytes only; the 32 bytes behind them are a guard zone inside the
    // same array.
    char buf[kSize + 32];
    // The fill differs from both 'v' and zero, so a stray value byte or a misplaced terminator in
    // the guard zone would show.
    std::memset(buf, 0x7E, sizeof buf);
    // Cutting the value is not a failure: the call still answers 1, with 255 characters and the
    // closing zero in the buffer.
    ASSERT_EQ(ask("g", "n", buf, kSize), 1);
    EXPECT_EQ(std::strlen(buf), kSize - 1);
    EXPECT_EQ(std::string(buf), value.substr(0, kSize - 1));
    for (size_t i = kSize; i < sizeof buf; ++i)
        ASSERT_EQ(buf[i], 0x7E) << "byte " << i << " past the buffer was written";
}

TEST_F(OnlineServices, RepliesThatCarryAValueAndRepliesThatDoNot)
{
    // The rule behind the table: a reply with a complete head of kind 0x1001 counts as a value,
    // even an empty or unterminated one. Anything else answers 0 and must leave the caller's
    // buffer as it was.
    struct Case {
        const char* name;
        PeerAction reply;
        int result;
        const char* out;  // null: left untouched
    } cases[] = {
        {"empty value", PeerAction::Reply(support::OnlineParamReply("")), 1, ""},
        {"value without its zero ends with the reply", PeerAction::Reply(withHead(0x1001, "abc")), 1, "abc"},
        {"head only", PeerAction::Reply(withHead(0x1001, "")), 1, ""},
        {"another kind", PeerAction::Reply(withHead(0x1002, "abc")), 0, nullptr},
        {"too short for a head", PeerAction::Reply(Bytes{0, 1}), 0, nullptr},
        {"no reply", PeerAction::Silence(), 0, nullptr},
        {"closed", PeerAction::CloseNow(), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler keeps its own copy of the reply, because peer_ outlives the table of cases.
        peer_.SetHandler([reply = c.reply](const Bytes&) { return reply; });
        // The old text tells an empty value from an untouched buffer: the first leaves "", the
        // second leaves "before".
        char out[256] = "before";
        EXPECT_EQ(ask("g", "n", out, sizeof out), c.result);
        EXPECT_STREQ(out, c.out ? c.out : "before");
    }
    // A refused connection has to look the same to the caller as a missing reply: result 0 and the
    // buffer unchanged.
    char out[256] = "before";
    EXPECT_EQ(GetOnlineParamValue3("g", "n", out, sizeof out, "127.0.0.1", support::ClosedLoopbackPort()), 0);
    EXPECT_STREQ(out, "before");
}

TEST_F(OnlineServices, TheServerIsFoundByTheHostLookupAndAFailedLookupAnswersZero)
{
    peer_.SetHandler(support::OnlineParamHandler({{{"grp", "ShareUrl"}, "http://share"}}));
    char out[256] = {};
    // No address is passed here, so the server comes from onlineParamHost and onlineParamPort as
    // SetUp filled them.
    EXPECT_EQ(GetOnlineParamValue2("grp", "ShareUrl", out, sizeof out), 1);
    EXPECT_STREQ(out, "http://share");

    ServiceHostSettings hosts = GetServiceHostSettings();
    hosts.onlineParamHost = "param.nowhere.test";
    SetServiceHostSettings(hosts);
    HostLookupSettings lookup = GetHostLookupSettings();
    // This resolver fails for every name, so the result does not depend on the DNS of the machine
    // running the test.
    lookup.resolver = [](const std::string&, SystemResolverAnswer*) { return false; };
    SetHostLookupSettings(lookup);
    // The count is compared again at the end to show that a failed lookup sends nothing to the
    // peer.
    size_t before = peer_.Requests().size();
    std::strcpy(out, "before");
    EXPECT_EQ(GetOnlineParamValue("ShareUrl", out, sizeof out), 0);
    EXPECT_STREQ(out, "before");
    EXPECT_EQ(peer_.Requests().size(), before);
}

// ---- the app list ----

TEST_F(OnlineServices, TheAppListRequestCarriesPackageAndChannel)
{
    peer_.SetHandler(support::AppListHandler({}));
    AppInfoList list;
    // A list reply without records is a success, so the result is 0 and not the -1 that stands for
    // no usable reply.
    EXPECT_EQ(GetAppInfo(list, "com.quenzil.flychess", "google"), 0);
    EXPECT_TRUE(list.empty());
    auto requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // 4 bytes of head, 64 of package, 64 of channel and 4 more from offset 132 make 136.
    ASSERT_EQ(requests[0].size(), 136u);
    EXPECT_EQ(support::ServiceKind(requests[0]), 2);
    EXPECT_EQ(support::ServiceField(requests[0], 4, 64), "com.quenzil.flychess");
    EXPECT_EQ(support::ServiceField(requests[0], 68, 64), "google");
    EXPECT_EQ(requests[0][132], 0);
}

// The third name has 300 characters and the second size 40, so both overflow their fields and come
// back as 255 and 31 characters, each with room left for the closing zero. Empty texts must not
// shift the ones after them: the third record's address still arrives.
TEST_F(OnlineServices, ThreeRecordsAreAppendedWithTheirTextsCutToTheirFields)
{
    std::vector<AppRecord> records = {
        {"Blocks", "12M", "drop blocks", "http://p/1.png", "http://a/1"},
        {"Hexa", std::string(40, '9'), "hexagons", "http://p/2.png", "http://a/2"},
        {std::string(300, 'N'), "1M", "", "", "http://a/3"},
    };
    peer_.SetHandler(support::AppListHandler(records));
    AppInfoList list;
    // An entry that is already present shows that GetAppInfo appends. The received records
    // therefore start at index 1.
    list.emplace_back(new app_info());
    std::strcpy(list[0]->name, "kept");
    ASSERT_EQ(GetAppInfo(list, "p", "c"), 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_STREQ(list[0]->name, "kept");
    EXPECT_STREQ(list[1]->name, "Blocks");
    EXPECT_STREQ(list[1]->size, "12M");
    EXPECT_STREQ(list[1]->description, "drop blocks");
    EXPECT_STREQ(list[1]->pictureUrl, "http://p/1.png");
    EXPECT_STREQ(list[1]->appUrl, "http://a/1");
    // The reply carries five texts per record and none of them is for this field, so it has to be
    // empty in a new entry.
    EXPECT_STREQ(list[1]->localPicture, "");
    EXPECT_EQ(std::string(list[2]->size), std::string(31, '9'));
    EXPECT_STREQ(list[2]->description, "hexagons");
    EXPECT_EQ(std::string(list[3]->name), std::string(255, 'N'));
    EXPECT_STREQ(list[3]->appUrl, "http://a/3");
    ReleaseAppList(list);
    EXPECT_TRUE(list.empty());
}

// The count is the server's word; what the reply holds decides what is read.
TEST_F(OnlineServices, AReplyHoldingFewerRecordsThanItAnnouncesYieldsOnlyTheWholeOnes)
{
    std::vector<AppRecord> two = {{"A", "1", "a", "pa", "ua"}, {"B", "2", "b", "pb", "ub"}};
    Bytes cutInThird = support::AppListReply({two[0], two[1], {"C", "3", "c", "pc", "uc"}});
    cutInThird.resize(cutInThird.size() - 4);  // the third record ends inside its fourth text
    // The optional second argument of AppListReply replaces the announced count without changing
    // the records sent. With two records present, announcing 3 or 0x7FFFFFFF yields 2, while
    // announcing 0 yields none: the count is an upper bound and the bytes are another.
    struct Case {
        const char* name;
        Bytes reply;
        size_t records;
    } cases[] = {
        {"announces 3, holds 2", support::AppListReply(two, 3), 2},
        {"third record cut", cutInThird, 2},
        {"announces a huge count", support::AppListReply(two, 0x7FFFFFFF), 2},
        {"count cut off", withHead(0x1002, std::string(2, '\0')), 0},
        {"announces 0, holds 2", support::AppListReply(two, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer_.SetHandler([reply = c.reply](const Bytes&) { return PeerAction::Reply(reply); });
        AppInfoList list;
        // A short list is still an answer, so the result stays 0 even when records are missing or
        // the count itself is cut off.
        EXPECT_EQ(GetAppInfo(list, "p", "c"), 0);
        ASSERT_EQ(list.size(), c.records);
        // The last whole record is checked from its first text to its last, so damage from the cut
        // behind it would be noticed.
        if (c.records == 2) {
            EXPECT_STREQ(list[1]->name, "B");
            EXPECT_STREQ(list[1]->appUrl, "ub");
        }
    }
}

// Unlike the parameter calls, which answer 0 for a failure, GetAppInfo needs a separate value
// because 0 already means a list was received.
TEST_F(OnlineServices, NoReplyOrAReplyOfAnotherKindIsMinusOneAndAppendsNothing)
{
    struct Case {
        const char* name;
        PeerAction reply;
    } cases[] = {
        {"no reply", PeerAction::Silence()},
        {"another kind", PeerAction::Reply(support::OnlineParamReply("x"))},
        {"too short for a head", PeerAction::Reply(Bytes{0, 1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer_.SetHandler([reply = c.reply](const Bytes&) { return reply; });
        AppInfoList list;
        EXPECT_EQ(GetAppInfo(list, "p", "c"), -1);
        EXPECT_TRUE(list.empty());
    }
}

// ---- the open-app answers (carried; nothing in the app asks them) ----

TEST_F(OnlineServices, TheOpenAppAnswersAreAskedInTheBackgroundAndCachedInTheirFile)
{
    // The final 1 and 0 come back below as true from GetOpenAppInfo and false from GetWeixinOK.
    peer_.SetHandler(support::AppListHandler({}, -1, 1, 0));
    const std::string path = quenzil::common::getWritablePath() + "GetOpenAppInfo";
    // A file left by an earlier run would answer the first call from the cache, and no request
    // would be sent.
    std::filesystem::remove(path);
    // The first call does not wait for the server. It answers false while there is no file and
    // leaves the request running in the background.
    EXPECT_FALSE(GetOpenAppInfo("com.quenzil.flychess", 1.5f));

    auto start = std::chrono::steady_clock::now();
    // The file is the only visible sign that the background request has finished, so its
    // appearance is polled for up to five seconds.
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 12u);
    EXPECT_TRUE(GetOpenAppInfo("com.quenzil.flychess", 1.5f));
    EXPECT_FALSE(GetWeixinOK("com.quenzil.flychess", 1.5f));

    auto requests = peer_.Requests();
    // One request serves all three calls made so far: the second and third were answered from the
    // file, although one of them asks a different question.
    ASSERT_EQ(requests.size(), 1u);
    // 4 bytes of head, 64 of package and a 4-byte float make 72.
    ASSERT_EQ(requests[0].size(), 72u);
    EXPECT_EQ(support::ServiceKind(requests[0]), 4);
    EXPECT_EQ(support::ServiceField(requests[0], 4, 64), "com.quenzil.flychess");
    float version = 0;
    // The float travels with its low byte first, so 1.5f, whose bits are 0x3FC00000, arrives as 00
    // 00 C0 3F. The top byte is cast before the shift because a value of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    uint32_t bits = requests[0][68] | requests[0][69] << 8 | requests[0][70] << 16 | static_cast<uint32_t>(requests[0][71]) << 24;
    std::memcpy(&version, &bits, 4);
    EXPECT_EQ(version, 1.5f);

    // A file of another length is no answer.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "short";
    EXPECT_FALSE(GetOpenAppInfo("com.quenzil.flychess", 1.5f));
}
