/*
 * Plays the score service from memory, so client code can be tested against real connections. The
 * peer hands each payload to Answer, which decodes and records it, then takes the oldest scripted
 * action waiting for that command or, when there is none, wraps a body from BuiltIn in a reply
 * head. The setters, the getters and Answer share their state under one mutex, because requests
 * are handled on the peer's threads while the test runs on its own. A test usually sets its
 * answers first, lets the client run, waits on the answer count and then reads the requests or
 * points.
 */
#include "support/FakeScoreServer.h"

#include <chrono>
#include <utility>

namespace support {

namespace {

constexpr size_t kHead = 12;
constexpr size_t kWho = 56;  // game id, device id, user id

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Stops at the first zero byte, after width bytes or at the end of the data, whichever comes
// first, so a short body gives a shorter or empty text.
std::string textAt(const Bytes& bytes, size_t offset, size_t width)
{
    std::string text;
    for (size_t i = offset; i < offset + width && i < bytes.size() && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i]));
    return text;
}

}  // namespace

Bytes Le32(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                 static_cast<uint8_t>(v >> 24)};
}

int32_t GetLe32(const Bytes& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

Bytes TextField(const std::string& text, size_t width)
{
    // A text of width bytes or more is cut and fills the field with no closing zero, so readers
    // must bound themselves by the width, as textAt does.
    Bytes field(width, 0);
    for (size_t i = 0; i < text.size() && i < width; ++i)
        field[i] = static_cast<uint8_t>(text[i]);
    return field;
}

bool ParseScoreRequest(const Bytes& payload, ScoreRequest* out)
{
    if (payload.size() < kHead)
        return false;
    // The low byte comes first: bytes 01 10 give 0x1001. The two bytes before it are not checked.
    out->kind = static_cast<uint16_t>(payload[2] | payload[3] << 8);
    out->command = static_cast<uint32_t>(GetLe32(payload, 4));
    out->bodyLength = static_cast<uint32_t>(GetLe32(payload, 8));
    // bodyLength stays as the client announced it, while body takes whatever follows the head; the
    // two are not compared here.
    out->body.assign(payload.begin() + kHead, payload.end());
    return true;
}

Bytes ScoreReply(uint32_t command, const Bytes& body, uint16_t kind, int64_t announced)
{
    Bytes reply{0, 1, static_cast<uint8_t>(kind & 0xFF), static_cast<uint8_t>(kind >> 8)};
    append(reply, Le32(static_cast<int32_t>(command)));
    // An announced length of 100 with a 4-byte body yields a head that promises more than follows,
    // which lets a test imitate a cut or lying reply.
    append(reply, Le32(static_cast<int32_t>(announced < 0 ? static_cast<int64_t>(body.size()) : announced)));
    append(reply, body);
    return reply;
}

Bytes ScoreRows(const std::vector<ScoreRow>& rows)
{
    // Each row takes 4 + 4 + 32 + 4 = 44 bytes and no row count is written, so two rows give 88
    // bytes and none give an empty body.
    Bytes body;
    for (const ScoreRow& r : rows) {
        append(body, Le32(r.userId));
        append(body, Le32(r.value));
        append(body, TextField(r.name, 32));
        append(body, Le32(r.rank));
    }
    return body;
}

FakeScoreServer::FakeScoreServer()
{
    m_peer.SetHandler([this](const Bytes& payload) { return Answer(payload); });
}

void FakeScoreServer::Script(uint32_t command, PeerAction action)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_scripts[command].push_back(std::move(action));
}

void FakeScoreServer::ScriptBody(uint32_t command, const Bytes& body)
{
    Script(command, PeerAction::Reply(ScoreReply(command, body)));
}

void FakeScoreServer::ScriptCode(uint32_t command, int8_t code)
{
    ScriptBody(command, Bytes{static_cast<uint8_t>(code)});
}

void FakeScoreServer::SetNextUserId(int32_t id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nextUserId = id;
}

void FakeScoreServer::SetPointCodes(const Bytes& codes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_pointCodes = codes;
}

void FakeScoreServer::SetRankCounts(int32_t a, int32_t b, int32_t c)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rank[0] = a;
    m_rank[1] = b;
    m_rank[2] = c;
}

void FakeScoreServer::SetRows(const std::vector<ScoreRow>& rows)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rows = rows;
}

void FakeScoreServer::SetGift(const std::string& code, const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_gifts[code] = text;
}

void FakeScoreServer::SpendGiftsOnce()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_spendGiftsOnce = true;
}

void FakeScoreServer::SetConfirmCode(int8_t code)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_confirmCode = code;
}

std::vector<ScoreRequest> FakeScoreServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

std::vector<ScoreRequest> FakeScoreServer::Requests(uint32_t command) const
{
    std::vector<ScoreRequest> some;
    // Requests() locks for itself and returns a copy. Taking the mutex here too would deadlock, as
    // it is not recursive, and moving items out of the copy leaves the record untouched.
    for (ScoreRequest& r : Requests())
        if (r.command == command)
            some.push_back(std::move(r));
    return some;
}

std::map<std::string, int32_t> FakeScoreServer::Points() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_points;
}

bool FakeScoreServer::WaitForAnswers(size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count runs from construction, not from this call, so n is a running total and the wait
    // ends at once if it was already reached.
    return m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_answers >= n; });
}

PeerAction FakeScoreServer::Answer(const Bytes& payload)
{
    ScoreRequest request;
    // A payload too short for the head is neither recorded nor counted as an answer, so
    // WaitForAnswers does not notice it.
    if (!ParseScoreRequest(payload, &request))
        return PeerAction::CloseNow();
    PeerAction action;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(request);
        auto script = m_scripts.find(request.command);
        if (script != m_scripts.end() && !script->second.empty()) {
            action = std::move(script->second.front());
            script->second.pop_front();
        } else {
            Bytes body = BuiltIn(request);
            // With no rows set, commands 5, 6 and 12 still get a reply made of the head alone. For
            // the others an empty body means closing, which includes a command 3 whose body holds
            // no whole record.
            action = body.empty() && request.command != 5 && request.command != 6 && request.command != 12
                         ? PeerAction::CloseNow()
                         : PeerAction::Reply(ScoreReply(request.command, body));
        }
        // Counted before the action goes back to the peer, so a waiting test can wake before the
        // client has received its reply.
        ++m_answers;
    }
    m_answered.notify_all();
    return action;
}

// Under m_mutex. An empty body closes the connection, except for the board answers.
Bytes FakeScoreServer::BuiltIn(const ScoreRequest& request)
{
    const Bytes& body = request.body;
    switch (request.command) {
    case 1:
        return Le32(m_nextUserId++);
    case 2:
        return Bytes{0};
    case 3: {
        if (body.size() < kWho)
            return Bytes{};
        // A body of 104 bytes gives (104 - 56) / 24 = 2 records; a trailing partial record is
        // ignored. The size check above keeps the unsigned subtraction from wrapping.
        const size_t n = (body.size() - kWho) / 24;
        Bytes codes(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = kWho + 24 * i;
            if (i < m_pointCodes.size())
                codes[i] = m_pointCodes[i];
            // Only records answered with 0 are stored, and a later one replaces the value held for
            // the same key. The value is at the record's start and the key in the 16 bytes after
            // it.
            if (codes[i] == 0)
                m_points[textAt(body, at + 4, 16)] = GetLe32(body, at);
        }
        return codes;
    }
    case 4: {
        const size_t n = body.size() < kWho ? 0 : (body.size() - kWho) / 16;
        return Bytes(16 * n, 0);
    }
    case 5:
    case 6:
    case 12:
        return ScoreRows(m_rows);
    case 7: {
        // Command 8 reads the code from the same place, so both agree on the key. A gift set under
        // a code longer than 16 bytes is never found.
        const std::string code = textAt(body, 8, 16);
        auto gift = m_gifts.find(code);
        if (gift == m_gifts.end())
            return Bytes{1};
        // A confirmed code is spent: asking for it again is answered "already used".
        if (m_spendGiftsOnce && m_usedGifts.count(code))
            return Bytes{8};
        // Success is a 32-bit zero, the text's length and the unpadded text, 11 bytes for "abc",
        // whereas a refusal is a single byte.
        Bytes answer = Le32(0);
        append(answer, Le32(static_cast<int32_t>(gift->second.size())));
        answer.insert(answer.end(), gift->second.begin(), gift->second.end());
        return answer;
    }
    case 8:
        // Confirmed codes are noted even while m_spendGiftsOnce is off, so switching it on later
        // also covers codes confirmed earlier.
        if (m_confirmCode == 0 && m_gifts.count(textAt(body, 8, 16)))
            m_usedGifts.insert(textAt(body, 8, 16));
        return Bytes{static_cast<uint8_t>(m_confirmCode)};
    case 11: {
        Bytes answer = Le32(m_rank[0]);
        append(answer, Le32(m_rank[1]));
        append(answer, Le32(m_rank[2]));
        return answer;
    }
    case 13:
    case 14:
        return Le32(0);
    default:
        return Bytes{};
    }
}

}  // namespace support
