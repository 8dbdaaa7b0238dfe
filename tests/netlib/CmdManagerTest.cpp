// The score service's command client against the fake score server on loopback: what goes on
// the wire, which replies it accepts, and that bad arguments never reach the network.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "netlib/CCmdManager.h"
#include "netlib/NetLibSettings.h"
#include "support/FakeScoreServer.h"

using support::Bytes;
using support::FakeScoreServer;
using support::GetLe32;
using support::Le32;
using support::PeerAction;
using support::ScoreReply;

namespace {

class CmdManager : public ::testing::Test {
protected:
    // The settings are global, so they are saved here and put back in TearDown for the tests that
    // follow. The 300 ms limits keep the cases with a stalled or cut reply short.
    void SetUp() override
    {
        saved_ = GetNetLibSettings();
        NetLibSettings net = saved_;
        net.connectTimeoutMs = 2000;
        net.replyTimeoutMs = 300;
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
    }
    void TearDown() override { SetNetLibSettings(saved_); }

    NetLibSettings saved_;
    FakeScoreServer server_;
};

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The keys run from 24_0_0_rank to 24_2_0_rank with the values 0, 10 and 20. The order field holds
// the character '1', not the number.
SPointSetParam threePoints()
{
    SPointSetParam param{};
    param.head.gameId = 24;
    param.head.userId = 7;
    for (int i = 0; i < 3; ++i) {
        SPointPerTab tab{};
        tab.value = 10 * i;
        std::snprintf(tab.key, sizeof tab.key, "24_%d_0_rank", i);
        tab.order = '1';
        param.tabs.push_back(tab);
    }
    return param;
}

// Zeroing with memset is valid just for plain structs. Parameters that hold vectors, such as
// SPointSetParam, must be made with {} instead, because memset would overwrite the vector's own
// state.
template <typename T>
T zeroed()
{
    T t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// Runs one call; `seen` describes what it decoded, for the table to compare.
using Call = std::function<int(CCmdManager&, std::string& seen)>;

int createUser(CCmdManager& c, std::string&) { return c.CreateUser(zeroed<SUserCreateParam>()); }
int rename(CCmdManager& c, std::string&) { return c.ModifyUserName(zeroed<SUserInfo>()); }
// Lists the codes in the order of the records; an empty text shows that a refused reply added
// none.
int setPoints(CCmdManager& c, std::string& seen)
{
    std::vector<eErrCode> codes;
    int rc = c.SetMissionPoints(threePoints(), codes);
    for (eErrCode code : codes)
        seen += std::to_string(code) + ",";
    return rc;
}
int rankOnce(CCmdManager& c, std::string& seen)
{
    // -1 marks the counts as untouched: a refused reply must leave them, giving -1/-1/-1.
    SRankResult r = {{-1, -1, -1}};
    int rc = c.SearchRankOnce(zeroed<SRankParam>(), r);
    seen = std::to_string(r.counts[0]) + "/" + std::to_string(r.counts[1]) + "/" + std::to_string(r.counts[2]);
    return rc;
}
int userRank(CCmdManager& c, std::string& seen)
{
    SPointSearchRankParam p{};
    // Two keys are asked for, and the table expects 32 bytes to make two rows and 16 bytes to be
    // refused, so the answer needs 16 bytes per key.
    p.keys = {"24_1_0_rank", "24_2_0_rank"};
    std::vector<SPointSearchRankResult> results;
    int rc = c.SearchUserRank(p, results);
    seen = std::to_string(results.size());
    return rc;
}
// A row takes 44 bytes on the wire, so a body of 45 is refused whole and no row is added.
int position(CCmdManager& c, std::string& seen)
{
    std::vector<SPointSearchMyPostionResult> rows;
    int rc = c.SearchMyPostion(zeroed<SPointSearchMyPostion>(), rows);
    for (const auto& r : rows)
        seen += std::to_string(r.userId) + ":" + r.name + ":" + std::to_string(r.rank) + ",";
    return rc;
}
int giftRequest(CCmdManager& c, std::string& seen)
{
    SGiftReply reply;
    // -99 tells an untouched reply from a written one. A one-byte body of 3 is a refusal that is
    // stored as 3, while a malformed body leaves -99.
    reply.code = -99;
    int rc = c.GiftRequest(zeroed<SGiftParam>(), reply);
    seen = std::to_string(reply.code) + ":" + reply.text;
    return rc;
}
int giftConfirm(CCmdManager& c, std::string&) { return c.GiftConfirm(zeroed<SGiftParam>()); }
int fixReferee(CCmdManager& c, std::string& seen)
{
    SFixRefereeResult r{-1};
    int rc = c.FixReferee(zeroed<SFixReferee>(), r);
    seen = std::to_string(r.value);
    return rc;
}
// An id packs three numbers in groups of three decimal digits: 3004005 gives 3.4.5 and 12 gives
// 0.0.12. The body starts with a count, which must fit the bytes behind it.
int chaptIds(CCmdManager& c, std::string& seen)
{
    std::vector<SChaptID> ids;
    int rc = c.ChaptRequest(zeroed<SChaptReqParam>(), ids);
    for (const SChaptID& id : ids)
        seen += std::to_string(id.a) + "." + std::to_string(id.b) + "." + std::to_string(id.c) + ",";
    return rc;
}
// The body gives the lengths of the three texts before the texts themselves: 1, 2 and 0 cut abc
// into a, bc and nothing. With lengths 1, 9 and 0 and a single byte, even the first text, which
// would fit, is not kept.
int chaptUrl(CCmdManager& c, std::string& seen)
{
    SChaptURLResult r;
    int rc = c.ChaptURL(zeroed<SChaptURLParam>(), r);
    seen = std::to_string(r.flag) + ":" + r.texts[0] + "|" + r.texts[1] + "|" + r.texts[2];
    return rc;
}
// A body of four bytes is returned as the result itself, such as 77, so the return value here is
// not just an error code.
int customSet(CCmdManager& c, std::string&) { return c.setCustomData("abc", 3, 40); }
int customGet(CCmdManager& c, std::string& seen)
{
    // The buffer takes a body of 4 bytes but not one of 5, which returns 7 and leaves the length
    // at -1.
    char out[4] = {};
    int len = -1;
    int rc = c.getCustomData("abc", 3, out, sizeof out, &len, 41);
    seen = std::to_string(len);
    return rc;
}

// The size is given apart from the text so that a case can announce 100 or -1 bytes and send
// something else.
Bytes gift(int32_t code, int32_t size, const std::string& text) { return cat({Le32(code), Le32(size), Bytes(text.begin(), text.end())}); }

// A wrong kind, command or length must end in 5 with the outputs untouched. A single byte can
// instead be a signed code from the server: 0xF6 comes back as -10 from the rank question, while
// create-user turns a code byte into 0, which is no id.
TEST_F(CmdManager, RepliesAreTakenOnlyWhenKindCommandAndLengthsAgree)
{
    // These are 12 bytes. One case announces 12 and sends 4, which is refused; another sends these
    // and two more, and the extra two are ignored.
    const Bytes rank = cat({Le32(3), Le32(5), Le32(2)});
    const struct {
        const char* fault;
        uint32_t command;
        PeerAction reply;
        Call call;
        // 5 stands for a refused or absent reply and 7 for a buffer that is too small. 0 is
        // success except for create-user; the other values come from the reply itself.
        int result;
        std::string seen;
    } cases[] = {
        {"create-user refused with a code byte gives no id", 1, PeerAction::Reply(ScoreReply(1, {3})), createUser, 0, ""},
        {"create-user id taken", 1, PeerAction::Reply(ScoreReply(1, Le32(4321))), createUser, 4321, ""},
        {"a reply of another kind is refused", 2, PeerAction::Reply(ScoreReply(2, {0}, 0x1002)), rename, 5, ""},
        {"a reply to another command is refused", 2, PeerAction::Reply(ScoreReply(3, {0})), rename, 5, ""},
        {"a rename answered with two bytes is refused", 2, PeerAction::Reply(ScoreReply(2, {0, 0})), rename, 5, ""},
        {"a reply shorter than its head is refused", 2, PeerAction::Reply(Bytes{0, 1, 1, 0x10, 2, 0}), rename, 5, ""},
        {"a body announced longer than received is refused", 11,
         PeerAction::Reply(ScoreReply(11, Le32(3), 0x1001, 12)), rankOnce, 5, "-1/-1/-1"},
        {"bytes past the announced body are ignored", 11,
         PeerAction::Reply(ScoreReply(11, cat({rank, Bytes{9, 9}}), 0x1001, 12)), rankOnce, 0, "3/5/2"},
        {"a negative code byte passes as a signed code", 11, PeerAction::Reply(ScoreReply(11, {0xF6})), rankOnce,
         -10, "-1/-1/-1"},
        {"a rank answer of the wrong size is refused", 11, PeerAction::Reply(ScoreReply(11, Le32(1))), rankOnce, 5,
         "-1/-1/-1"},
        {"two codes for three records add nothing", 3, PeerAction::Reply(ScoreReply(3, {0, 0})), setPoints, 5, ""},
        {"one code per record, signed", 3, PeerAction::Reply(ScoreReply(3, {0, 0xFF, 2})), setPoints, 0, "0,-1,2,"},
        {"a best-value answer of n rows", 4, PeerAction::Reply(ScoreReply(4, Bytes(32, 0))), userRank, 0, "2"},
        {"a best-value answer of the wrong size", 4, PeerAction::Reply(ScoreReply(4, Bytes(16, 0))), userRank, 5, "0"},
        {"board rows decode with their names", 12,
         PeerAction::Reply(ScoreReply(12, support::ScoreRows({{5, 90, "ann", 1}, {6, 80, "bob", 2}}))), position, 0,
         "5:ann:1,6:bob:2,"},
        {"board rows not a multiple of 44 bytes", 12, PeerAction::Reply(ScoreReply(12, Bytes(45, 0))), position, 5,
         ""},
        {"a gift with its text", 7, PeerAction::Reply(ScoreReply(7, gift(0, 4, "gold"))), giftRequest, 0, "0:gold"},
        {"a gift size past the body is refused", 7, PeerAction::Reply(ScoreReply(7, gift(0, 100, ""))), giftRequest,
         5, "-99:"},
        {"a negative gift size is refused", 7, PeerAction::Reply(ScoreReply(7, gift(0, -1, "x"))), giftRequest, 5,
         "-99:"},
        {"a gift answer of 2 to 7 bytes is refused", 7, PeerAction::Reply(ScoreReply(7, Bytes(5, 0))), giftRequest, 5,
         "-99:"},
        {"a gift refusal is kept in the reply", 7, PeerAction::Reply(ScoreReply(7, {3})), giftRequest, 3, "3:"},
        {"a gift confirmation of two bytes is refused", 8, PeerAction::Reply(ScoreReply(8, {0, 0})), giftConfirm, 5,
         ""},
        {"a referee value in the first of 8 bytes", 13, PeerAction::Reply(ScoreReply(13, cat({Le32(4), Le32(9)}))),
         fixReferee, 0, "4"},
        {"a referee answer of 6 bytes is refused", 13, PeerAction::Reply(ScoreReply(13, Bytes(6, 0))), fixReferee, 5,
         "-1"},
        {"an empty referee answer is refused", 13, PeerAction::Reply(ScoreReply(13, {})), fixReferee, 5, "-1"},
        {"chapter ids split into three numbers", 9,
         PeerAction::Reply(ScoreReply(9, cat({Le32(2), Le32(3004005), Le32(12)}))), chaptIds, 0, "3.4.5,0.0.12,"},
        {"a chapter id count past the body is refused", 9, PeerAction::Reply(ScoreReply(9, cat({Le32(3), Le32(1)}))),
         chaptIds, 5, ""},
        {"chapter texts whose lengths fit the body", 10,
         PeerAction::Reply(ScoreReply(10, cat({Le32(1), Le32(2), Le32(1), Le32(2), Le32(0), Bytes{'a', 'b', 'c'}}))),
         chaptUrl, 0, "1:a|bc|"},
        {"chapter texts longer than the body are refused", 10,
         PeerAction::Reply(ScoreReply(10, cat({Le32(1), Le32(2), Le32(1), Le32(9), Le32(0), Bytes{'a'}}))), chaptUrl,
         5, "0:||"},
        {"a custom answer of 4 bytes is the result", 40, PeerAction::Reply(ScoreReply(40, Le32(77))), customSet, 77,
         ""},
        {"a custom answer of 3 bytes is refused", 40, PeerAction::Reply(ScoreReply(40, Bytes(3, 0))), customSet, 5,
         ""},
        {"a custom body larger than the buffer", 41, PeerAction::Reply(ScoreReply(41, Bytes(5, 1))), customGet, 7,
         "-1"},
        {"a custom body that fits", 41, PeerAction::Reply(ScoreReply(41, Bytes(4, 1))), customGet, 0, "4"},
        {"a stalled server is no reply", 2, PeerAction::Silence(), rename, 5, ""},
        {"a cut reply is no reply", 11, PeerAction::CutFrame(ScoreReply(11, rank), 10), rankOnce, 5, "-1/-1/-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // The reply must be in place before the call, because the client connects during the call
        // and not when it is made.
        server_.Script(c.command, c.reply);
        CCmdManager client("127.0.0.1", server_.Port());
        std::string seen;
        EXPECT_EQ(c.call(client, seen), c.result);
        EXPECT_EQ(seen, c.seen);
    }
}

// One connection count at the end covers the whole table: the arguments must be refused before
// connecting, and making the client opens no connection either.
TEST_F(CmdManager, BadArgumentsSendNothing)
{
    CCmdManager client("127.0.0.1", server_.Port());
    std::vector<eErrCode> codes;
    std::vector<SPointSearchRankResult> results;
    std::vector<SPointSearchNearByResult> rows;
    char out[8];
    int outLen = 0;
    const struct {
        const char* fault;
        std::function<int()> call;
    } cases[] = {
        {"best values without a record", [&] { return client.SetMissionPoints(SPointSetParam{}, codes); }},
        {"best-value question without a key", [&] { return client.SearchUserRank(SPointSearchRankParam{}, results); }},
        {"near-by rows with an even count",
         [&] {
             SPointSearchNearByParam p = zeroed<SPointSearchNearByParam>();
             // The row count must be odd and above zero; 4 breaks the first rule.
             p.count = 4;
             return client.SearchUserNearByPoints(p, rows);
         }},
        {"near-by rows with no count", [&] { return client.SearchUserNearByPoints(zeroed<SPointSearchNearByParam>(), rows); }},
        {"near-by rows with a negative count",
         [&] {
             SPointSearchNearByParam p = zeroed<SPointSearchNearByParam>();
             // -3 is odd, so the sign has to be checked apart from the parity.
             p.count = -3;
             return client.SearchUserNearByPoints(p, rows);
         }},
        {"custom data without bytes", [&] { return client.setCustomData(nullptr, 4, 40); }},
        {"custom data of no length", [&] { return client.setCustomData("a", 0, 40); }},
        {"custom question without a buffer", [&] { return client.getCustomData("a", 1, nullptr, 8, &outLen, 41); }},
        {"custom question with an empty buffer", [&] { return client.getCustomData("a", 1, out, 0, &outLen, 41); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(c.call(), eErrCode_Param);
    }
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(CmdManager, RequestsCarryTheHeadAndFixedFieldsCutToTheirWidth)
{
    CCmdManager client("127.0.0.1", server_.Port());
    SPointSetParam param = threePoints();
    param.tabs.resize(1);
    // Longer than the 48-byte field, so the copy below fills it to the last byte. The client must
    // still send 47 characters and a closing zero.
    const std::string longDevice(60, 'd');
    std::memcpy(param.head.deviceId, longDevice.data(), sizeof param.head.deviceId);  // no zero at all
    // The key is filled the same way: 15 characters, 0123456789abcde, and a zero go out.
    std::memcpy(param.tabs[0].key, "0123456789abcdefXYZ", sizeof param.tabs[0].key);
    // Stray padding must not reach the wire: the three bytes expected behind the order character
    // are zero.
    param.tabs[0].padding[0] = 'p';
    std::vector<eErrCode> codes;
    ASSERT_EQ(client.SetMissionPoints(param, codes), 0);

    SChaptReqParam chapt = zeroed<SChaptReqParam>();
    chapt.a = 1;
    chapt.b = 2;
    chapt.c = 3;
    chapt.d = 4;
    std::strcpy(chapt.text, "t");
    std::vector<SChaptID> ids;
    client.ChaptRequest(chapt, ids);

    const std::vector<support::ScoreRequest> sent = server_.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, 1);
    EXPECT_EQ(sent[0].command, 3u);
    // The head takes 4 + 48 + 4 = 56 bytes and the one record 4 + 16 + 4 = 24.
    EXPECT_EQ(sent[0].bodyLength, 56u + 24u);
    const Bytes expected = cat({Le32(24), support::TextField(std::string(47, 'd'), 48), Le32(7), Le32(0),
                                support::TextField("0123456789abcde", 16), Bytes{'1', 0, 0, 0}});
    EXPECT_EQ(sent[0].body, expected);
    EXPECT_EQ(sent[1].command, 9u);
    // The values 2, 3 and 4 travel packed in one number, 2 * 1000000 + 3 * 1000 + 4 = 2003004,
    // while the 1 before them goes alone.
    EXPECT_EQ(sent[1].body, cat({Le32(1), Le32(2003004), support::TextField("t", 20)}));
}

// Once made, the instance keeps its first host and port, and later arguments are ignored: port 1
// leaves 6600 in place. The refusals have to be tried first, because after that even an empty host
// returns the instance.
TEST(CmdManagerInstance, TheFirstUsableHostMakesTheOneInstance)
{
    EXPECT_EQ(ICmdManager::GetInterfaceInstance("", 6600), nullptr);
    EXPECT_EQ(ICmdManager::GetInterfaceInstance(nullptr, 6600), nullptr);
    // The longest host accepted has 99 characters; 100 is refused.
    EXPECT_EQ(ICmdManager::GetInterfaceInstance(std::string(100, 'h').c_str(), 6600), nullptr);
    ICmdManager* first = ICmdManager::GetInterfaceInstance(std::string(99, 'h').c_str(), 6600);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ICmdManager::GetInterfaceInstance("other.host", 1), first);
    EXPECT_EQ(ICmdManager::GetInterfaceInstance("", 1), first);
    EXPECT_EQ(static_cast<CCmdManager*>(first)->Port(), 6600);
}

}  // namespace
