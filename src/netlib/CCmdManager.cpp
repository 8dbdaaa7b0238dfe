/*
 * Carries out the score server's commands, one connection per call. A public method packs its
 * parameters into a little-endian body, exchange puts the protocol header before it, sends it and
 * checks the header that comes back, and the method then judges the reply body by its size, where
 * a single byte is usually a refusal code. Output records are written only after those checks, and
 * list results are appended to what the caller's vector already holds. The calls share only the
 * host and port; the mutex guards the making and destroying of the single instance, not the
 * exchanges.
 */
#include "netlib/CCmdManager.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "android/native/AndroidLog.h"
#include "netlib/SWL_Public.h"
#include "netlib/VYKClient.h"

namespace {

// Longest host name in characters; UsableHost refuses a longer one and the constructor cuts it.
constexpr size_t kMaxHost = 99;
// ListQuery steps through replies by this size, so the record's layout has to match the wire: user
// id at 0, value at 4, name from 8 and rank at 40.
constexpr size_t kRowSize = sizeof(SPointSearchRow);

// Constant-initialised, so it outlives every function-local singleton that may still be using
// the client while the process ends.
std::unique_ptr<CCmdManager> g_instance;
std::mutex g_instanceMutex;

using Bytes = std::vector<uint8_t>;

// Appends the lowest byte first whatever the machine's own order: 258 goes out as 2, 1, 0, 0. The
// unsigned copy keeps the shifts well defined for negative values.
void putI32(Bytes& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A text field of width bytes: at most width - 1 characters, the rest zero.
void putText(Bytes& out, const char* text, size_t width)
{
    // A null text gives a field of zeros. The width must be at least 1, as width - 1 is unsigned;
    // a text of 3 characters in a field of 8 is followed by 5 zeros.
    size_t n = text ? strnlen(text, width - 1) : 0;
    out.insert(out.end(), text, text + n);
    out.insert(out.end(), width - n, 0);
}

void putText(Bytes& out, const std::string& text, size_t width) { putText(out, text.c_str(), width); }

// Built from single bytes, so p needs no alignment, but the caller must have checked that 4 bytes
// are there.
int32_t getI32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// A text of at most width bytes from the wire, always terminated in the record.
void getText(const uint8_t* p, size_t width, char* field)
{
    // The wire text may fill its field without a zero, so the search stops at width. The rest of
    // the record's field is zeroed, leaving no stale bytes behind the text.
    size_t n = strnlen(reinterpret_cast<const char*>(p), width);
    if (n > width - 1)
        n = width - 1;
    std::memcpy(field, p, n);
    std::memset(field + n, 0, width - n);
}

// The opening shared by most of the score commands; fields specific to the command must be
// appended after it.
void putHead(Bytes& out, int32_t gameId, const char* deviceId, int32_t userId)
{
    putI32(out, gameId);
    putText(out, deviceId, kDeviceIdSize);
    putI32(out, userId);
}

// The server answers a refusal with one byte: its code, signed.
int codeOf(const Bytes& body) { return static_cast<int8_t>(body[0]); }

// Packs three numbers into one: 1, 2, 3 become 1002003. ChaptRequest splits such numbers again,
// which gives the same parts back only while c and d stay within 0 to 999. The sum is made in 64
// bits so that the multiplication can't overflow.
int32_t chaptNumber(int32_t b, int32_t c, int32_t d)
{
    return static_cast<int32_t>(static_cast<int64_t>(b) * 1000000 + static_cast<int64_t>(c) * 1000 + d);
}

// NoReply means that no connection or no answer was had, BadReply that an answer came with a
// header that doesn't fit the request. Only setCustomData tells them apart; Exchange turns both
// into false.
enum class Outcome { Reply, NoReply, BadReply };

}  // namespace

ICmdManager* ICmdManager::GetInterfaceInstance(const char* host, unsigned short port)
{
    return CCmdManager::GetInstance(host, port);
}

// Host and port count only on the call that makes the instance; later calls get the existing one
// whatever they pass, even a null host. Null comes back while there is none and the host is
// unusable or memory runs out.
CCmdManager* CCmdManager::GetInstance(const char* host, unsigned short port)
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance && UsableHost(host))
        g_instance.reset(new (std::nothrow) CCmdManager(host, port));
    return g_instance.get();
}

// Pointers handed out by GetInstance are invalid after this, so no call on them may still be
// running. The next GetInstance with a usable host makes a new instance.
void CCmdManager::DestroyInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    g_instance.reset();
}

bool CCmdManager::UsableHost(const char* host) { return host && *host && std::strlen(host) <= kMaxHost; }

CCmdManager::CCmdManager(const char* host, unsigned short port) : m_host(host ? host : ""), m_port(port)
{
    if (m_host.size() > kMaxHost)
        m_host.resize(kMaxHost);
    // Paired with SWL_Quit in the destructor, so the library stays started for as long as the
    // instance lives.
    SWL_Init();
}

CCmdManager::~CCmdManager() { SWL_Quit(); }

namespace {

// Sends one command and checks its answer. The header is the bytes 0 and 1, the 16-bit kind, the
// command and the body length, the last two in 32 bits each. replyBody is changed only when the
// outcome is Reply.
Outcome exchange(const std::string& host, unsigned short port, uint32_t command, const Bytes& body, Bytes& replyBody)
{
    Bytes request;
    request.reserve(sizeof(SProtoData) + body.size());
    request.push_back(0);
    request.push_back(1);
    request.push_back(static_cast<uint8_t>(kProtoKindRequest & 0xFF));
    request.push_back(static_cast<uint8_t>(kProtoKindRequest >> 8));
    putI32(request, static_cast<int32_t>(command));
    putI32(request, static_cast<int32_t>(body.size()));
    request.insert(request.end(), body.begin(), body.end());

    char* out = nullptr;
    int outLen = 0;
    bool replied;
    {
        // The client lives only inside this block, so the connection object is gone before the
        // reply is examined. SendAndRecv runs only if the connection was made.
        VYKClient client(host.c_str(), port);
        replied = client.Connected() &&
                  client.SendAndRecv(reinterpret_cast<char*>(request.data()), static_cast<int>(request.size()), &out,
                                     &outLen);
    }
    // Takes over the buffer at once, so each return below frees it, the failing ones included.
    std::unique_ptr<char[]> reply(out);
    if (!replied || !reply)
        return Outcome::NoReply;
    // Has to come before the header fields are read, as a shorter answer would be read past its
    // end.
    if (outLen < static_cast<int>(sizeof(SProtoData)))
        return Outcome::BadReply;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(reply.get());
    const uint16_t kind = static_cast<uint16_t>(p[2] | p[3] << 8);
    const uint32_t replyCommand = static_cast<uint32_t>(getI32(p + 4));
    const uint32_t length = static_cast<uint32_t>(getI32(p + 8));
    const uint32_t arrived = static_cast<uint32_t>(outLen) - sizeof(SProtoData);
    // The length is compared unsigned, so a negative one counts as huge and is refused. With 6
    // bytes arrived after the header, a length of 8 is refused while a length of 4 is accepted and
    // the last 2 bytes are dropped.
    if (kind != kProtoKindReply || replyCommand != command || length > arrived)
        return Outcome::BadReply;
    replyBody.assign(p + sizeof(SProtoData), p + sizeof(SProtoData) + length);
    return Outcome::Reply;
}

}  // namespace

bool CCmdManager::Exchange(uint32_t command, const Bytes& body, Bytes& replyBody)
{
    return exchange(m_host, m_port, command, body, replyBody) == Outcome::Reply;
}

// Returns the server's 4-byte number, or 0 when the exchange fails or the reply has another size.
int32_t CCmdManager::CreateUser(const SUserCreateParam& param)
{
    Bytes body;
    putI32(body, param.gameId);
    putText(body, param.deviceId, kDeviceIdSize);
    Bytes reply;
    if (!Exchange(eScoreCmd_CreateUser, body, reply) || reply.size() != 4)
        return 0;
    return getI32(reply.data());
}

int CCmdManager::ModifyUserName(const SUserInfo& info)
{
    Bytes body;
    putHead(body, info.gameId, info.deviceId, info.userId);
    putText(body, info.userName, sizeof info.userName);
    Bytes reply;
    if (!Exchange(eScoreCmd_ModifyUserName, body, reply) || reply.size() != 1)
        return eErrCode_Net;
    return codeOf(reply);
}

// Success here means only that the server answered for each tab: codes gets one signed byte per
// tab, in the order of param.tabs, and the caller has to look at each of them.
int CCmdManager::SetMissionPoints(const SPointSetParam& param, std::vector<eErrCode>& codes)
{
    if (param.tabs.empty())
        return eErrCode_Param;
    Bytes body;
    putHead(body, param.head.gameId, param.head.deviceId, param.head.userId);
    for (const SPointPerTab& tab : param.tabs) {
        putI32(body, tab.value);
        putText(body, tab.key, kKeySize);
        body.push_back(static_cast<uint8_t>(tab.order));
        // Three zero bytes fill up the 4-byte group begun by the order byte.
        body.insert(body.end(), 3, 0);
    }
    Bytes reply;
    // The codes carry no keys and are matched by position alone, so a reply with more or fewer
    // bytes than tabs can't be used.
    if (!Exchange(eScoreCmd_SetMissionPoints, body, reply) || reply.size() != param.tabs.size())
        return eErrCode_Net;
    for (uint8_t code : reply)
        codes.push_back(static_cast<eErrCode>(static_cast<int8_t>(code)));
    return eErrCode_Success;
}

int CCmdManager::SearchRankOnce(const SRankParam& param, SRankResult& result)
{
    Bytes body;
    putHead(body, param.gameId, param.deviceId, param.userId);
    putI32(body, param.value);
    putText(body, param.key, kKeySize);
    Bytes reply;
    if (!Exchange(eScoreCmd_SearchRankOnce, body, reply))
        return eErrCode_Net;
    // A single byte is a refusal and has to be recognised before the size check, which would
    // otherwise report it as a network error.
    if (reply.size() == 1)
        return codeOf(reply);
    if (reply.size() != sizeof(SRankResult))
        return eErrCode_Net;
    for (int i = 0; i < 3; ++i)
        result.counts[i] = getI32(reply.data() + 4 * i);
    return eErrCode_Success;
}

// The results come in the order of the keys sent and don't name them, so the reply must hold
// exactly one record per key: 3 keys need 3 records.
int CCmdManager::SearchUserRank(const SPointSearchRankParam& param, std::vector<SPointSearchRankResult>& results)
{
    if (param.keys.empty())
        return eErrCode_Param;
    Bytes body;
    putHead(body, param.head.gameId, param.head.deviceId, param.head.userId);
    for (const std::string& key : param.keys)
        putText(body, key, kKeySize);
    Bytes reply;
    if (!Exchange(eScoreCmd_SearchUserRank, body, reply))
        return eErrCode_Net;
    if (reply.size() == 1)
        return codeOf(reply);
    if (reply.size() != param.keys.size() * sizeof(SPointSearchRankResult))
        return eErrCode_Net;
    for (size_t at = 0; at < reply.size(); at += sizeof(SPointSearchRankResult)) {
        SPointSearchRankResult r;
        for (int i = 0; i < 4; ++i)
            r.values[i] = getI32(reply.data() + at + 4 * i);
        results.push_back(r);
    }
    return eErrCode_Success;
}

// Shared by the three list searches, which differ only in command and body. An empty reply passes
// the size check, as 0 is a multiple of the row size, and gives success with no rows.
int CCmdManager::ListQuery(uint32_t command, const Bytes& body, std::vector<SPointSearchRow>& rows)
{
    Bytes reply;
    if (!Exchange(command, body, reply))
        return eErrCode_Net;
    if (reply.size() == 1)
        return codeOf(reply);
    if (reply.size() % kRowSize != 0)
        return eErrCode_Net;
    for (size_t at = 0; at < reply.size(); at += kRowSize) {
        SPointSearchRow row;
        row.userId = getI32(reply.data() + at);
        row.value = getI32(reply.data() + at + 4);
        getText(reply.data() + at + 8, sizeof row.name, row.name);
        row.rank = getI32(reply.data() + at + 40);
        rows.push_back(row);
    }
    return eErrCode_Success;
}

int CCmdManager::SearchMultiPoints(const SPointSearchNtoMParam& param, std::vector<SPointSearchNtoMResult>& rows)
{
    Bytes body;
    putHead(body, param.gameId, param.deviceId, param.userId);
    putI32(body, param.value1);
    putI32(body, param.count);
    putText(body, param.key, kKeySize);
    return ListQuery(eScoreCmd_SearchMultiPoints, body, rows);
}

int CCmdManager::SearchUserNearByPoints(const SPointSearchNearByParam& param,
                                        std::vector<SPointSearchNearByResult>& rows)
{
    // Only odd positive counts are sent: 5 passes, while 4, 0 and -1 are refused without
    // contacting the server.
    if (param.count <= 0 || param.count % 2 == 0)
        return eErrCode_Param;
    Bytes body;
    putHead(body, param.gameId, param.deviceId, param.userId);
    putI32(body, param.count);
    putText(body, param.key, kKeySize);
    return ListQuery(eScoreCmd_SearchUserNearByPoints, body, rows);
}

int CCmdManager::SearchMyPostion(const SPointSearchMyPostion& param, std::vector<SPointSearchMyPostionResult>& rows)
{
    Bytes body;
    putHead(body, param.gameId, param.deviceId, param.userId);
    putText(body, param.key, sizeof param.key);
    return ListQuery(eScoreCmd_SearchMyPostion, body, rows);
}

namespace {

// Request and confirmation send the same body, so both name the gift by the same game, user and
// code. Unlike putHead, it carries no device id.
Bytes giftBody(const SGiftParam& param)
{
    Bytes body;
    putI32(body, param.gameId);
    putI32(body, param.userId);
    putText(body, param.code, kKeySize);
    return body;
}

}  // namespace

// There are two codes to look at. A refusal byte is both returned and stored in reply.code; for a
// full answer the return value is success and reply.code holds the number the server put in front
// of the text.
int CCmdManager::GiftRequest(const SGiftParam& param, SGiftReply& reply)
{
    Bytes answer;
    if (!Exchange(eScoreCmd_GiftRequest, giftBody(param), answer))
        return eErrCode_Net;
    if (answer.size() == 1) {
        reply.code = codeOf(answer);
        reply.size = 0;
        reply.text.clear();
        return reply.code;
    }
    if (answer.size() < 8)
        return eErrCode_Net;
    const int32_t size = getI32(answer.data() + 4);
    // The subtraction can't wrap, as at least 8 bytes are known to be there. An answer of 20 bytes
    // allows a text of up to 12; bytes beyond the stated size are ignored.
    if (size < 0 || static_cast<size_t>(size) > answer.size() - 8)
        return eErrCode_Net;
    reply.code = getI32(answer.data());
    reply.size = size;
    reply.text.assign(reinterpret_cast<const char*>(answer.data() + 8), static_cast<size_t>(size));
    return eErrCode_Success;
}

int CCmdManager::GiftConfirm(const SGiftParam& param)
{
    Bytes answer;
    if (!Exchange(eScoreCmd_GiftConfirm, giftBody(param), answer) || answer.size() != 1)
        return eErrCode_Net;
    return codeOf(answer);
}

namespace {

// Commands 13 and 14: a refusal byte, or a value in the first 4 of a non-zero multiple of 4.
int refereeAnswer(const Bytes& answer, int32_t& value)
{
    if (answer.size() == 1)
        return codeOf(answer);
    if (answer.empty() || answer.size() % 4 != 0)
        return eErrCode_Net;
    value = getI32(answer.data());
    return eErrCode_Success;
}

}  // namespace

// result.value is set only when success is returned; after a refusal or a network error it keeps
// what the caller had in it.
int CCmdManager::FixReferee(const SFixReferee& param, SFixRefereeResult& result)
{
    Bytes body;
    putI32(body, param.userId);
    putText(body, param.name, sizeof param.name);
    Bytes answer;
    if (!Exchange(eScoreCmd_FixReferee, body, answer))
        return eErrCode_Net;
    return refereeAnswer(answer, result.value);
}

int CCmdManager::SearchReferee(const SSearchReferee& param, SSearchRefereeResult& result)
{
    Bytes body;
    putI32(body, param.userId);
    Bytes answer;
    if (!Exchange(eScoreCmd_SearchReferee, body, answer))
        return eErrCode_Net;
    return refereeAnswer(answer, result.value);
}

// The answer is a count followed by that many packed numbers. No refusal byte is recognised here:
// a one-byte answer isn't a multiple of 4 and ends as a network error.
int CCmdManager::ChaptRequest(const SChaptReqParam& param, std::vector<SChaptID>& ids)
{
    Bytes body;
    putI32(body, param.a);
    putI32(body, chaptNumber(param.b, param.c, param.d));
    putText(body, param.text, sizeof param.text);
    Bytes answer;
    if (!Exchange(eScoreCmd_ChaptRequest, body, answer) || answer.empty() || answer.size() % 4 != 0)
        return eErrCode_Net;
    const int32_t count = getI32(answer.data());
    // The answer is a non-empty multiple of 4, so the subtraction can't go below 0. With 12 bytes
    // there are 3 numbers, one of them the count, so a count above 2 is refused.
    if (count < 0 || static_cast<size_t>(count) > answer.size() / 4 - 1)
        return eErrCode_Net;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = getI32(answer.data() + 4 + 4 * static_cast<size_t>(i));
        // Undoes chaptNumber: 1002003 gives 1, then 2003 / 1000 = 2, then 3.
        ids.push_back(SChaptID{n / 1000000, n % 1000000 / 1000, n % 1000});
    }
    return eErrCode_Success;
}

// The answer holds the flag, the value and three text lengths in its first 20 bytes, then the
// three texts back to back. Nothing is stored in result until the lengths have been checked.
int CCmdManager::ChaptURL(const SChaptURLParam& param, SChaptURLResult& result)
{
    Bytes body;
    putI32(body, param.a);
    putI32(body, chaptNumber(param.b, param.c, param.d));
    Bytes answer;
    if (!Exchange(eScoreCmd_ChaptURL, body, answer) || answer.size() < 20)
        return eErrCode_Net;
    // Added up in 64 bits, as three large lengths would overflow an int and might then seem to
    // fit. The sum must match exactly: lengths 5, 0 and 7 need an answer of 32 bytes.
    int64_t total = 20;
    int32_t lengths[3];
    for (int i = 0; i < 3; ++i) {
        lengths[i] = getI32(answer.data() + 8 + 4 * i);
        if (lengths[i] < 0)
            return eErrCode_Net;
        total += lengths[i];
    }
    if (total != static_cast<int64_t>(answer.size()))
        return eErrCode_Net;
    result.flag = getI32(answer.data());
    result.value = getI32(answer.data() + 4);
    const char* text = reinterpret_cast<const char*>(answer.data() + 20);
    for (int i = 0; i < 3; ++i) {
        // A text may carry its zero; it ends there.
        result.texts[i].assign(text, strnlen(text, static_cast<size_t>(lengths[i])));
        // Moves on by the full stated length, even if the text ended earlier at its zero;
        // otherwise the next text would start in the wrong place.
        text += lengths[i];
    }
    return eErrCode_Success;
}

// Sends the caller's bytes as the body of any command and returns the 4-byte number from the
// reply. Only a missing reply is logged; one with a bad header or another size returns the same
// error silently.
int CCmdManager::setCustomData(const char* data, int len, uint32_t command)
{
    if (!data || len < 1)
        return eErrCode_Param;
    Bytes answer;
    const Outcome outcome = exchange(m_host, m_port, command, Bytes(data, data + len), answer);
    if (outcome == Outcome::NoReply) {
        AndroidLog_print(ANDROIDLOG_ERROR, "NDK_OUTPUT", "\neErrCode_Net= %s %d \n", __FILE__, __LINE__);
        return eErrCode_Net;
    }
    if (outcome != Outcome::Reply || answer.size() != 4)
        return eErrCode_Net;
    return getI32(answer.data());
}

int CCmdManager::getCustomData(const char* data, int len, char* out, int outSize, int* outLen, uint32_t command)
{
    if (!data || len < 1 || !out || outSize < 1)
        return eErrCode_Param;
    Bytes answer;
    if (!Exchange(command, Bytes(data, data + len), answer))
        return eErrCode_Net;
    // An answer too big for the buffer is refused rather than cut, with out and outLen left alone,
    // although the server has already handled the command by then.
    if (answer.size() > static_cast<size_t>(outSize))
        return eErrCode_Param;
    // An empty answer is a success with length 0; the copy is skipped because an empty vector's
    // data may be null. No terminating zero is added, so the caller needs outLen to know where the
    // data ends.
    if (!answer.empty())
        std::memcpy(out, answer.data(), answer.size());
    if (outLen)
        *outLen = static_cast<int>(answer.size());
    return eErrCode_Success;
}
