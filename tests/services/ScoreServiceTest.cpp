// The score service against the fake score server: commands waiting for the user id, the local
// best-value cache, the result lists, gifts, referees and the start.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/UserDefault.h"
#include "netlib/CCmdManager.h"
#include "netlib/NetLibSettings.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "support/FakeScoreServer.h"

using support::Bytes;
using support::FakeScoreServer;
using support::GetLe32;
using support::PeerAction;
using support::ScoreReply;

namespace {

// The fields after it are read by plain offsets in the tests: for a best value, the value at 56,
// the board key in the 16 bytes from 60 and the order character at 76.
constexpr size_t kUserIdAt = 52;  // in every request that names the player

// Reads a fixed-width text field up to its first zero, its full width or the end of the body,
// whichever comes first. Offset 60 with width 16 covers bytes 60 to 75; an offset beyond the body
// gives an empty string, so a short request fails the comparison instead of reading out of bounds.
std::string fieldAt(const Bytes& body, size_t offset, size_t width)
{
    std::string text;
    for (size_t i = offset; i < offset + width && i < body.size() && body[i] != 0; ++i)
        text.push_back(static_cast<char>(body[i]));
    return text;
}

// Builds one record for the set-value commands. The order character says which direction wins:
// with '1' a higher value is better, with '0' a lower one.
_best_value bestValue(int32_t board, int32_t value, char order, const char* name = "rank")
{
    _best_value row;
    std::memset(&row, 0, sizeof row);
    row.mode = board;
    row.value = value;
    // At most one byte less than the field is copied, and the record was zeroed before, so even a
    // cut name stays zero-terminated.
    std::memcpy(row.name, name, std::min(std::strlen(name), sizeof row.name - 1));
    row.order = order;
    return row;
}

// The cache file read and written behind the service's back.
class CacheFile {
public:
    // Opens its own connection to the path the service uses. Create it after freshRun(), which
    // deletes the file; an older connection would not see the file made afterwards.
    CacheFile() { sqlite3_open(CNetOper::DatabasePath().c_str(), &m_db); }
    ~CacheFile() { sqlite3_close(m_db); }
    void seed(const std::string& key, char order, int value)
    {
        // A row can be seeded before the service has created its table.
        sqlite3_exec(m_db,
                     "CREATE TABLE IF NOT EXISTS NetBestValue (HurdleKey TEXT PRIMARY KEY, Prop CHAR, BestValue INTEGER)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO NetBestValue VALUES (?, ?, ?)", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // SQLITE_TRANSIENT makes SQLite copy the text. That is required here, because the
        // temporary string is gone by the time the statement is stepped.
        sqlite3_bind_text(s, 2, std::string(1, order).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, value);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    // Gives nullopt for a key without a row and also when the table does not exist, since
    // preparing the query then fails. Tests can therefore ask about a cache that was never
    // written.
    std::optional<int> best(const std::string& key)
    {
        sqlite3_stmt* s = nullptr;
        std::optional<int> value;
        if (sqlite3_prepare_v2(m_db, "SELECT BestValue FROM NetBestValue WHERE HurdleKey = ?", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW)
                value = sqlite3_column_int(s, 0);
        }
        sqlite3_finalize(s);
        return value;
    }
    // All gifts still kept, by code. A missing table reads as an empty map, the same as a table
    // without rows.
    std::map<std::string, std::string> gifts()
    {
        std::map<std::string, std::string> kept;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT GiftSn, GiftContext FROM NetGift", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                kept[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        sqlite3_finalize(s);
        return kept;
    }
    // Counts the tables in the file, or gives -1 when the query cannot be run, so a failed read is
    // not mistaken for a database with no tables.
    int tables()
    {
        sqlite3_stmt* s = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

// The service as a new process finds it, its queue run on the test's thread.
class ScoreService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The network settings are global to the process; they are saved here and put back in
        // TearDown().
        saved_ = GetNetLibSettings();
        NetLibSettings net = saved_;
        net.connectTimeoutMs = 2000;
        // Short waits keep the cases with a silent server or a cut reply quick.
        net.replyTimeoutMs = 300;
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
        oper_ = CNetOper::GetInstance();
        // Stops the service's own thread, so that commands run only when a test calls RunNextCmd()
        // and their order is fixed.
        oper_->Stop();
        freshRun();
        client_ = std::make_unique<CCmdManager>("127.0.0.1", server_.Port());
        oper_->SetCmdManager(client_.get());
    }
    void TearDown() override
    {
        // The thread is stopped before the client is taken away, and the client is detached before
        // the fixture destroys it: the service object is a singleton that outlives each test and
        // would otherwise keep a dangling pointer.
        oper_->Stop();
        oper_->SetCmdManager(nullptr);
        SetNetLibSettings(saved_);
    }

    // Brings the singleton service back to a first start: no queued commands, no stored player, no
    // cache file and empty result lists. The client that was set before is kept, even if it is
    // null.
    void freshRun()
    {
        ICmdManager* client = oper_->GetCmdManager();
        // Without a client the leftover commands are drained without reaching the server, so they
        // add no requests to the counts. Draining comes before the reset, so what their failures
        // change is reset as well.
        oper_->SetCmdManager(nullptr);
        while (oper_->RunNextCmd()) {
        }
        oper_->SetCmdManager(client);
        // 24 is the game id; it returns as the first part of board keys such as "24_11_0_rank".
        CGameBaseInfo::ResetForNewRun(24);
        for (const char* key : {"GameFlag", "GameUserName", "GameReferee"})
            engine::UserDefault::getInstance()->deleteValueForKey(key);
        std::remove(CNetOper::DatabasePath().c_str());
        // Taking a list empties it, so the results are dropped here to keep earlier answers out of
        // the next case.
        oper_->TakeBestValueList();
        oper_->TakeMyRankList();
        oper_->TakeTotalRankList();
        oper_->TakeScoreRankList();
        oper_->TakePositionList();
    }
    // Runs until the queue is empty, including commands that are queued during the run, such as
    // those released once the user id has arrived.
    void runQueue()
    {
        while (oper_->RunNextCmd()) {
        }
    }
    // The command numbers in the order the server received them, over the whole test and not just
    // since the last call.
    std::vector<uint32_t> commandsSent()
    {
        std::vector<uint32_t> commands;
        for (const auto& r : server_.Requests())
            commands.push_back(r.command);
        return commands;
    }

    NetLibSettings saved_;
    FakeScoreServer server_;
    std::unique_ptr<CCmdManager> client_;
    CNetOper* oper_ = nullptr;
};

TEST_F(ScoreService, CommandsWaitingForTheIdGoOutUnderTheOneCreatedId)
{
    server_.SetNextUserId(501);
    server_.SetRows({{501, 90, "neo", 3}});
    const _best_value row = bestValue(11, 300, '1');
    // Without a user id each call returns -1 and its command waits; the first one also queues the
    // request that creates the user. Once the id is known the same call returns 0.
    EXPECT_EQ(CGameBaseInfo::SendCmdForGetMyPostion(11, 0, "rank"), -1);
    EXPECT_EQ(CGameBaseInfo::SendCmdForSetBestValue(&row, 1), -1);
    EXPECT_EQ(CGameBaseInfo::SendCmdForModifyName("neo"), -1);
    EXPECT_EQ(oper_->PendingCmds(), 1u) << "one create-user in flight, not one per command";
    runQueue();

    // The create request (1) goes first, then the waiting commands in the order they were made:
    // position (12), best value (3), rename (2).
    EXPECT_EQ(commandsSent(), (std::vector<uint32_t>{1, 12, 3, 2}));
    for (const auto& r : server_.Requests()) {
        if (r.command == 1)
            continue;
        EXPECT_EQ(GetLe32(r.body, kUserIdAt), 501) << "command " << r.command;
    }
    EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 501);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GameFlag", 0), 501);
    EXPECT_EQ(CGameBaseInfo::GetGameUserName(), "neo");
    const auto rows = oper_->TakePositionList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rank, 3);
    EXPECT_STREQ(rows[0].name, "neo");
    // The server files the value under game, board, a further number and name: 24, 11, 0 and
    // "rank".
    EXPECT_EQ(server_.Points().count("24_11_0_rank"), 1u);

    // Known now: the next command goes straight out.
    EXPECT_EQ(CGameBaseInfo::SendCmdForGetMyPostion(11, 0, "rank"), 0);
    runQueue();
    EXPECT_EQ(commandsSent().size(), 5u);
}

TEST_F(ScoreService, AFailedCreateDropsTheWaitingCommandsAndTheNextCommandAsksAgain)
{
    // Four ways for the create request to fail: an error code, a reply cut short, no reply and no
    // client at all. Each must leave the service able to ask again.
    const struct {
        const char* failure;
        std::function<void(FakeScoreServer&, CNetOper*)> arrange;
    } cases[] = {
        {"refused with a code byte", [](FakeScoreServer& s, CNetOper*) { s.ScriptCode(1, 5); }},
        {"a cut reply", [](FakeScoreServer& s, CNetOper*) { s.Script(1, PeerAction::CutFrame(ScoreReply(1, support::Le32(9)), 7)); }},
        {"a stalled server", [](FakeScoreServer& s, CNetOper*) { s.Script(1, PeerAction::Silence()); }},
        {"no client (no host)", [](FakeScoreServer&, CNetOper* o) { o->SetCmdManager(nullptr); }},
    };
    const _best_value row = bestValue(11, 300, '1');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        freshRun();
        oper_->SetCmdManager(client_.get());
        // The server's record spans all the cases, so each case works with the counts from its own
        // start.
        const size_t before = server_.Requests().size();
        const size_t positionsBefore = server_.Requests(12).size();
        c.arrange(server_, oper_);
        EXPECT_EQ(CGameBaseInfo::SendCmdForSetBestValue(&row, 1), -1);
        EXPECT_EQ(CGameBaseInfo::SendCmdForGetMyPostion(11, 0, "rank"), -1);
        runQueue();
        EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 0);
        // Checked over the whole test: the waiting best value is never sent, in this case or as a
        // leftover of an earlier one.
        EXPECT_TRUE(server_.Requests(3).empty());
        EXPECT_EQ(server_.Requests(12).size(), positionsBefore);
        // An upper bound, because the case without a client sends no request at all while the
        // others send one.
        EXPECT_LE(server_.Requests().size(), before + 1);

        // Puts the client back for the case that removed it; the retry has to reach the server.
        oper_->SetCmdManager(client_.get());
        EXPECT_EQ(CGameBaseInfo::SendCmdForGetMyPostion(11, 0, "rank"), -1);
        EXPECT_EQ(oper_->PendingCmds(), 1u) << "the failed request no longer counts as in flight";
        runQueue();
        EXPECT_NE(CGameBaseInfo::GetGameFlag(), 0);
        const auto positions = server_.Requests(12);
        // Exactly one more: the question just asked. A second one would mean that the dropped
        // question had been kept and sent after all.
        ASSERT_EQ(positions.size(), positionsBefore + 1);
        EXPECT_EQ(GetLe32(positions.back().body, kUserIdAt), CGameBaseInfo::GetGameFlag());
    }
}

// How the new value stands to the cached one. Missing means that the cache has no row for the
// board.
enum class Row { Missing, Equal, NewIsWorse, NewIsBetter };
// What the server does with a value it is sent. Refused is a complete reply with an error code,
// Broken a reply cut after 6 bytes; in both cases the cache must stay as it was.
enum class Send { Taken, Refused, Broken };

// Goes through all 24 combinations of two orders, four cache states and three server reactions,
// each from a fresh run.
TEST_F(ScoreService, ABestValueIsSentOnlyWhenItBeatsTheCacheAndCachedOnlyWhenTheServerTookIt)
{
    const int stored = 100;
    for (char order : {'1', '0'}) {
        for (Row row : {Row::Missing, Row::Equal, Row::NewIsWorse, Row::NewIsBetter}) {
            for (Send send : {Send::Taken, Send::Refused, Send::Broken}) {
                SCOPED_TRACE(std::string("order ") + order + ", row " + std::to_string(static_cast<int>(row)) +
                             ", send " + std::to_string(static_cast<int>(send)));
                freshRun();
                CacheFile cache;
                CGameBaseInfo::SaveGameFlag(7);
                // Around the stored 100, better is 150 for order '1' and 50 for order '0'; worse
                // is the other of the two.
                const int better = order == '1' ? stored + 50 : stored - 50;
                const int worse = order == '1' ? stored - 50 : stored + 50;
                int value = stored;
                if (row == Row::NewIsWorse)
                    value = worse;
                if (row == Row::NewIsBetter)
                    value = better;
                if (row != Row::Missing)
                    cache.seed("11_0_rank", order, stored);
                // An equal value is not sent: only a missing row or a real improvement leads to a
                // request.
                const bool sent = row == Row::Missing || row == Row::NewIsBetter;
                // A fault is scripted only when a request will come to use it up, so that none is
                // left over for a later combination.
                if (sent && send == Send::Refused)
                    server_.ScriptCode(3, 3);  // one record, one code
                if (sent && send == Send::Broken)
                    server_.Script(3, PeerAction::CutFrame(ScoreReply(3, {0}), 6));

                const size_t before = server_.Requests(3).size();
                const _best_value v = bestValue(11, value, order);
                // Returns 0 even when the value will not be sent; comparing it with the cache is
                // not reported through this result.
                EXPECT_EQ(CGameBaseInfo::SendCmdForSetBestValue(&v, 1), 0);
                runQueue();

                const auto requests = server_.Requests(3);
                ASSERT_EQ(requests.size() - before, sent ? 1u : 0u);
                if (sent) {
                    const Bytes& body = requests.back().body;
                    EXPECT_EQ(GetLe32(body, 56), value);
                    EXPECT_EQ(fieldAt(body, 60, 16), "24_11_0_rank");
                    EXPECT_EQ(body[76], static_cast<uint8_t>(order));
                }
                // For order '0' with 100 stored and 50 sent, the cache ends at 50 if the value was
                // taken and stays at 100 if it was refused or the reply broke off. A missing row
                // stays missing unless the value was taken.
                std::optional<int> expected;
                if (row != Row::Missing)
                    expected = stored;
                if (sent && send == Send::Taken)
                    expected = value;
                EXPECT_EQ(cache.best("11_0_rank"), expected);
            }
        }
    }
}

TEST_F(ScoreService, OfSeveralValuesOnlyThoseTheServerTookAreCached)
{
    CGameBaseInfo::SaveGameFlag(7);
    // One code for each record of the request: the first value is taken, the second refused,
    // though both travel in the same command.
    server_.SetPointCodes({0, 3});
    const _best_value rows[] = {bestValue(11, 10, '1'), bestValue(12, 20, '1')};
    CGameBaseInfo::SendCmdForSetBestValue(rows, 2);
    runQueue();
    CacheFile cache;
    EXPECT_EQ(cache.best("11_0_rank"), 10);
    EXPECT_EQ(cache.best("12_0_rank"), std::nullopt);
}

TEST_F(ScoreService, AQuoteInABoardNameIsOnlyEverABoundValue)
{
    CGameBaseInfo::SaveGameFlag(7);
    // 34 characters long, so the record keeps only the first 31, which end right after the table's
    // name; the key looked up below is cut in the same way.
    const char* name = "it's\"); DROP TABLE NetBestValue;--";
    const _best_value v = bestValue(11, 10, '1', name);
    CGameBaseInfo::SendCmdForSetBestValue(&v, 1);
    CGameBaseInfo::SendCmdForSetBestValue(&v, 1);
    runQueue();
    EXPECT_EQ(server_.Requests(3).size(), 1u) << "the second, equal value is known to the cache";
    CacheFile cache;
    EXPECT_EQ(cache.best(std::string("11_0_") + std::string(name).substr(0, 31)), 10);
    // The table is still there and no other was added, so the name was not run as SQL.
    EXPECT_EQ(cache.tables(), 1);
}

// The same value is queued twice, as in the test above, but both are sent here: without a readable
// cache there is nothing to compare with, and sending takes precedence over saving a request.
TEST_F(ScoreService, AnUnreadableCacheStillSendsEveryValue)
{
    CGameBaseInfo::SaveGameFlag(7);
    {
        std::FILE* f = std::fopen(CNetOper::DatabasePath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a database, only text that fills the first page of the file......", f);
        // Closed before the queue runs, so that the text is in the file when the service opens it.
        std::fclose(f);
    }
    const _best_value v = bestValue(11, 10, '1');
    CGameBaseInfo::SendCmdForSetBestValue(&v, 1);
    CGameBaseInfo::SendCmdForSetBestValue(&v, 1);
    runQueue();
    EXPECT_EQ(server_.Requests(3).size(), 2u);
}

TEST_F(ScoreService, ChallengeValuesBypassTheCache)
{
    CGameBaseInfo::SaveGameFlag(7);
    const _best_value v = bestValue(11, 10, '1');
    CGameBaseInfo::SendCmdForSetDareValue(&v, 1);
    CGameBaseInfo::SendCmdForSetDareValue(&v, 1);
    runQueue();
    // An equal value would be held back on the cached path; here both go out, and the check below
    // shows that no row was written either.
    EXPECT_EQ(server_.Requests(3).size(), 2u);
    EXPECT_EQ(CacheFile().best("11_0_rank"), std::nullopt);
}

TEST_F(ScoreService, TheScoreRankListHoldsOnlyTheLatestAnswer)
{
    // Unlike the commands that wait for an id, this one is dropped when there is none.
    EXPECT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(11, 0, 500, '1', "rank"), -1);
    EXPECT_EQ(oper_->PendingCmds(), 0u) << "without an id the question is not asked, nor an id requested";

    CGameBaseInfo::SaveGameFlag(7);
    // Two answers with different counts are fetched before the list is taken. Had they been
    // collected, the list would hold two entries; it holds one, with the second answer's counts.
    server_.SetRankCounts(1, 1, 1);
    EXPECT_EQ(CGameBaseInfo::SendCmdForGetScoreRank(11, 0, 500, '1', "rank"), 0);
    runQueue();
    server_.SetRankCounts(3, 6, 3);
    CGameBaseInfo::SendCmdForGetScoreRank(11, 0, 600, '1', "rank");
    runQueue();
    const auto ranks = oper_->TakeScoreRankList();
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0].counts[1], 6);
    // The second count's part of the total: 6 of 3 + 6 + 3 is 50 percent.
    EXPECT_EQ(CNetOper::BeatenShare(ranks[0]), 50);
    EXPECT_TRUE(oper_->TakeScoreRankList().empty()) << "taking empties the list";
    const Bytes body = server_.Requests(11).back().body;
    EXPECT_EQ(GetLe32(body, 56), 600);
    EXPECT_EQ(fieldAt(body, 60, 16), "24_11_0_rank");
}

// Fractions are cut off, so 1 of 3 gives 33. A total of zero or less gives 0 instead of a
// division: {0, 0, 0}, and {-4, 2, 0} with its sum of -2.
TEST(ScoreShare, TheBeatenShareIsTheWholePercentOfTheSecondCount)
{
    const struct {
        int32_t a, b, c;
        int share;
    } cases[] = {
        {1, 2, 1, 50}, {1, 1, 1, 33}, {0, 7, 0, 100}, {2, 1, 0, 33}, {0, 0, 0, 0}, {5, 0, 5, 0}, {-4, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b) + "/" + std::to_string(c.c));
        EXPECT_EQ(CNetOper::BeatenShare(SRankResult{{c.a, c.b, c.c}}), c.share);
    }
}

TEST_F(ScoreService, BoardAnswersLandInTheirOwnLists)
{
    CGameBaseInfo::SaveGameFlag(7);
    server_.SetRows({{1, 90, "ann", 1}, {7, 80, "me", 2}, {3, 70, "cy", 3}});
    const _tab_name tabs[] = {{11, 0, "rank"}, {12, 0, "rank"}};
    CGameBaseInfo::SendCmdForGetBestValue(tabs, 2);
    CGameBaseInfo::SendCmdForGetMyRank(11, 0, 3, "rank");
    CGameBaseInfo::SendCmdForGetMyRank(11, 0, 4, "rank");  // an even count is refused before sending
    CGameBaseInfo::SendCmdForGetTotalRank(11, 0, 10, "rank");
    runQueue();
    // Only one rank request (6) went out, the one for three rows. The total rank (5) follows it,
    // so the refused call did not hold up the queue.
    EXPECT_EQ(commandsSent(), (std::vector<uint32_t>{4, 6, 5}));
    EXPECT_EQ(oper_->TakeBestValueList().size(), 2u);
    EXPECT_EQ(oper_->TakeMyRankList().size(), 3u);
    EXPECT_EQ(oper_->TakeTotalRankList().size(), 3u);
    const Bytes total = server_.Requests(5)[0].body;
    EXPECT_EQ(GetLe32(total, 56), 1);
    // The number of rows asked for travels at offset 60.
    EXPECT_EQ(GetLe32(total, 60), 10);
}

TEST_F(ScoreService, ARenameIsKeptOnlyWhenTheServerTookIt)
{
    const struct {
        const char* fault;
        std::optional<int8_t> refusal;
        std::string kept;
    } cases[] = {
        {"taken name is kept", std::nullopt, "Neo"},
        {"refused name is not kept", 1, "----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        freshRun();
        CGameBaseInfo::SaveGameFlag(7);
        // A known name is stored first, so that after a refusal the old name can be seen to have
        // survived.
        CGameBaseInfo::SaveGameUserName("----");
        if (c.refusal)
            server_.ScriptCode(2, *c.refusal);
        // Returns 0 in both cases, because the refusal arrives only with the server's answer.
        EXPECT_EQ(CGameBaseInfo::SendCmdForModifyName("Neo"), 0);
        runQueue();
        EXPECT_EQ(fieldAt(server_.Requests(2).back().body, 56, 32), "Neo");
        EXPECT_EQ(CGameBaseInfo::GetGameUserName(), c.kept);
    }
}

TEST_F(ScoreService, ARefereeIsKeptOnlyWhenTheServerSetIt)
{
    // Two things must hold before the name is kept: the reply carries no error code, and the value
    // in it is 0. An answer of 3 is a successful exchange with result 0, yet the name stays empty.
    const struct {
        const char* fault;
        Bytes answer;
        int result;
        std::string kept;
    } cases[] = {
        {"set", support::Le32(0), 0, "Trinity"},
        {"answered with another value", support::Le32(3), 0, ""},
        {"refused", {2}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        freshRun();
        CGameBaseInfo::SaveGameFlag(7);
        server_.ScriptBody(13, c.answer);
        SFixRefereeResult result{-1};
        // Called on the service directly, so the answer is back when the call returns and no queue
        // has to be run.
        EXPECT_EQ(oper_->FixReferee("Trinity", result), c.result);
        EXPECT_EQ(CGameBaseInfo::GetRefereeName(), c.kept);
        // In this request the user id stands at offset 0, not at kUserIdAt.
        EXPECT_EQ(GetLe32(server_.Requests(13).back().body, 0), 7);
    }
}

TEST_F(ScoreService, AGiftIsGivenOnceAndNeverAnotherCodesGift)
{
    server_.SetGift("A1", "100 gold");
    server_.SetGift("B2", "5 gems");
    const std::string quoted = "a'b\"c;--";
    server_.SetGift(quoted, "quoted gift");
    using Kept = std::map<std::string, std::string>;
    // Stands for a confirmation lost on the way: the gift's text has already been received, but
    // whether the server counted it as used is unknown. SpendGift() reports this as 5.
    const PeerAction cut = PeerAction::CutFrame(ScoreReply(8, {0}), 5);
    // Spending takes a request (command 7) and a confirmation (command 8). The steps build on one
    // another, so their order matters: kept is the full content of the gift table after each step,
    // and a later step may use up what an earlier one left there.
    const struct {
        const char* what;
        std::string code;
        std::optional<PeerAction> request, confirm;
        int result;
        std::string out;
        Kept kept;
    } steps[] = {
        {"a confirmed gift gives the server's text", "A1", {}, {}, 0, "100 gold", {}},
        {"a cut confirmation keeps the gift", "A1", {}, cut, 5, "untouched", {{"A1", "100 gold"}}},
        {"a refused confirmation keeps the gift", "B2", {}, PeerAction::Reply(ScoreReply(8, {4})), 4, "untouched",
         {{"A1", "100 gold"}, {"B2", "5 gems"}}},
        {"confirmation says used: that code's kept gift", "B2", {}, PeerAction::Reply(ScoreReply(8, {8})), 0,
         "5 gems", {{"A1", "100 gold"}}},
        {"...and never twice", "B2", {}, PeerAction::Reply(ScoreReply(8, {8})), 8, "untouched", {{"A1", "100 gold"}}},
        {"request says used: that code's kept gift", "A1", PeerAction::Reply(ScoreReply(7, {8})), {}, 0, "100 gold",
         {}},
        {"...and never twice", "A1", PeerAction::Reply(ScoreReply(7, {8})), {}, 8, "untouched", {}},
        {"a gift given fresh forgets its kept copy", "A1", {}, cut, 5, "untouched", {{"A1", "100 gold"}}},
        {"(given fresh)", "A1", {}, {}, 0, "100 gold", {}},
        {"(so a later 'used' gives nothing)", "A1", PeerAction::Reply(ScoreReply(7, {8})), {}, 8, "untouched", {}},
        {"a refused request is passed on", "ZZ", {}, {}, 1, "untouched", {}},
        {"a quoted code is kept as it is", quoted, {}, cut, 5, "untouched", {{quoted, "quoted gift"}}},
        {"...and found by it", quoted, {}, PeerAction::Reply(ScoreReply(8, {8})), 0, "quoted gift", {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // With no scripted reply the server answers in its normal way from the gifts set above.
        if (s.request)
            server_.Script(7, *s.request);
        if (s.confirm)
            server_.Script(8, *s.confirm);
        _spend_gift gift;
        std::memset(&gift, 0, sizeof gift);
        gift.gameId = 24;
        gift.userId = 7;
        std::snprintf(gift.code, sizeof gift.code, "%s", s.code.c_str());
        // A marker text: a failed call must leave the caller's buffer as it was.
        char out[256] = "untouched";
        int outLen = -1;
        EXPECT_EQ(oper_->SpendGift(gift, out, &outLen), s.result);
        EXPECT_EQ(std::string(out), s.out);
        // The length is checked only for a gift that was given.
        if (s.result == 0) {
            EXPECT_EQ(outLen, static_cast<int>(s.out.size()));
        }
        // Read through a new connection after each step, so it shows what is stored in the file
        // and not what the service remembers.
        EXPECT_EQ(CacheFile().gifts(), s.kept);
    }
}

TEST_F(ScoreService, StartTakesTheStoredIdOrAsksForOne)
{
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    server_.SetNextUserId(900);
    // Start() runs the queue on the service's own thread, unlike the other tests, so the test has
    // to wait for the answer.
    CGameBaseInfo::Start("127.0.0.1", server_.Port(), 24);
    ASSERT_TRUE(server_.WaitForAnswers(1, 5000));
    oper_->Stop();  // joined: the answer has been taken
    EXPECT_EQ(commandsSent(), std::vector<uint32_t>{1});
    EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 900);
    EXPECT_EQ(settings->getIntegerForKey("GameFlag", 0), 900);

    // The next run finds the id and the name stored and asks nothing.
    CGameBaseInfo::ResetForNewRun(0);
    settings->setStringForKey("GameUserName", "Neo");
    CGameBaseInfo::Start("127.0.0.1", server_.Port(), 24);
    oper_->Stop();
    EXPECT_EQ(oper_->PendingCmds(), 0u);
    // Still the single request of the first run; the stored id made a second create request
    // unnecessary.
    EXPECT_EQ(commandsSent().size(), 1u);
    EXPECT_EQ(CGameBaseInfo::GetGameFlag(), 900);
    EXPECT_EQ(CGameBaseInfo::GetGameId(), 24);
    EXPECT_EQ(CGameBaseInfo::GetGameUserName(), "Neo");
}

}  // namespace
