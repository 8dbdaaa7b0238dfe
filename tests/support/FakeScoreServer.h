#pragma once
// A fake of the score service on loopback, over FakeFramePeer's framed and scrambled
// connections. Every payload starts with the 12-byte head (reserved 0, version 1, 16-bit kind,
// 32-bit command, 32-bit body length, all little-endian). The server answers each command as
// the real one does from a small state of its own (user ids, best values, rank counts, rows,
// gifts), unless a script for that command is waiting: scripted actions are used once each, in
// order, and may stall, cut the reply, or answer with another kind or command.
//
//   support::FakeScoreServer server;
//   server.Script(3, support::PeerAction::Silence());        // the next set-points stalls
//   server.Script(1, support::PeerAction::Reply(support::ScoreReply(2, support::Le32(9))));
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/FakeFramePeer.h"

namespace support {

struct ScoreRequest {
    uint16_t kind = 0;
    uint32_t command = 0;
    uint32_t bodyLength = 0;
    Bytes body;  // the bytes after the head, as they arrived
};

// False when the payload is shorter than the head.
bool ParseScoreRequest(const Bytes& payload, ScoreRequest* out);
// A reply payload: the head with kind, command and the announced body length (the body's own
// length when negative), then the body.
Bytes ScoreReply(uint32_t command, const Bytes& body, uint16_t kind = 0x1001, int64_t announced = -1);
Bytes Le32(int32_t value);
// A text in a zero-padded field of width bytes.
Bytes TextField(const std::string& text, size_t width);
// Reads a 32-bit little-endian value at offset (0 when it lies past the end).
int32_t GetLe32(const Bytes& bytes, size_t offset);

// One row of a board answer: player id, value, name (32 bytes), place.
struct ScoreRow {
    int32_t userId = 0;
    int32_t value = 0;
    std::string name;
    int32_t rank = 0;
};
Bytes ScoreRows(const std::vector<ScoreRow>& rows);

class FakeScoreServer {
public:
    FakeScoreServer();
    FakeScoreServer(const FakeScoreServer&) = delete;
    FakeScoreServer& operator=(const FakeScoreServer&) = delete;

    uint16_t Port() const { return m_peer.Port(); }
    int Connections() const { return m_peer.Connections(); }
    FakeFramePeer& Peer() { return m_peer; }

    // The next request of command gets action instead of the built-in answer.
    void Script(uint32_t command, PeerAction action);
    // Shorthands: a well-formed reply carrying body; a one-byte refusal.
    void ScriptBody(uint32_t command, const Bytes& body);
    void ScriptCode(uint32_t command, int8_t code);

    // The built-in answers.
    void SetNextUserId(int32_t id);                 // create-user; each answer counts up from it
    void SetPointCodes(const Bytes& codes);         // set-points: the codes of the first records (others 0)
    void SetRankCounts(int32_t a, int32_t b, int32_t c);  // the score-rank answer
    void SetRows(const std::vector<ScoreRow>& rows);      // board and position answers
    // Unknown codes are refused with 1.
    void SetGift(const std::string& code, const std::string& text);
    // From now on a code confirmed once is answered 8 (already used) when asked for again, as the
    // real server does; tests that replay one code leave it off.
    void SpendGiftsOnce();
    void SetConfirmCode(int8_t code);               // gift confirmations

    // Requests decoded, oldest first (all, or those of one command).
    std::vector<ScoreRequest> Requests() const;
    std::vector<ScoreRequest> Requests(uint32_t command) const;
    // Best values the server took, by key.
    std::map<std::string, int32_t> Points() const;
    // Waits until n requests have been answered (or timeoutMs passes); true when they were.
    bool WaitForAnswers(size_t n, int timeoutMs);

private:
    PeerAction Answer(const Bytes& payload);
    Bytes BuiltIn(const ScoreRequest& request);

    mutable std::mutex m_mutex;  // guards everything below
    std::condition_variable m_answered;
    size_t m_answers = 0;
    std::vector<ScoreRequest> m_requests;
    std::map<uint32_t, std::deque<PeerAction>> m_scripts;
    int32_t m_nextUserId = 1000;
    Bytes m_pointCodes;
    int32_t m_rank[3] = {1, 2, 1};
    std::vector<ScoreRow> m_rows;
    std::map<std::string, std::string> m_gifts;
    std::set<std::string> m_usedGifts;  // confirmed codes
    bool m_spendGiftsOnce = false;
    int8_t m_confirmCode = 0;
    std::map<std::string, int32_t> m_points;

    FakeFramePeer m_peer;  // last: its threads stop before the state above goes
};

}  // namespace support
