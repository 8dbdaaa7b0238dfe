#pragma once
// The score service's request/reply protocol as the app sees it: the records it sends and
// receives and the interface of its command client. Every command is one synchronous exchange
// on a connection of its own (connect, one frame out, one frame back, close), so a call blocks
// for up to the connect and reply time-outs: call it from a worker thread.
//
// Records are fixed-size and travel little-endian, texts zero-padded and cut to their field
// less one. Every operation answers an eErrCode: 0 done, eErrCode_Net for no reply or a reply
// that does not read, eErrCode_Param for bad arguments (then nothing is sent), or the one-byte
// code the server answered instead of a result, as a signed byte.
#include <cstdint>
#include <string>
#include <vector>

enum eErrCode : int32_t {
    eErrCode_Success = 0,
    eErrCode_Net = 5,
    eErrCode_Param = 7,
};

// Command numbers of the protocol.
enum eScoreCmd : uint32_t {
    eScoreCmd_CreateUser = 1,
    eScoreCmd_ModifyUserName = 2,
    eScoreCmd_SetMissionPoints = 3,
    eScoreCmd_SearchUserRank = 4,
    eScoreCmd_SearchMultiPoints = 5,
    eScoreCmd_SearchUserNearByPoints = 6,
    eScoreCmd_GiftRequest = 7,
    eScoreCmd_GiftConfirm = 8,
    eScoreCmd_ChaptRequest = 9,
    eScoreCmd_ChaptURL = 10,
    eScoreCmd_SearchRankOnce = 11,
    eScoreCmd_SearchMyPostion = 12,
    eScoreCmd_FixReferee = 13,
    eScoreCmd_SearchReferee = 14,
};

#pragma pack(push, 1)
// Head of every request and reply payload; bodyLength counts the bytes after it.
struct SProtoData {
    uint8_t reserved;  // 0
    uint8_t version;   // 1
    uint16_t kind;     // kProtoKindRequest or kProtoKindReply
    uint32_t command;
    uint32_t bodyLength;
};
static_assert(sizeof(SProtoData) == 12, "protocol head is 12 bytes");

constexpr uint16_t kProtoKindRequest = 1;
constexpr uint16_t kProtoKindReply = 0x1001;
constexpr int kDeviceIdSize = 48;
constexpr int kKeySize = 16;

struct SUserCreateParam {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
};
static_assert(sizeof(SUserCreateParam) == 52, "create-user record is 52 bytes");

struct SUserInfo {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
    int32_t userId;
    char userName[32];
};
static_assert(sizeof(SUserInfo) == 88, "user record is 88 bytes");

// Who asks: the head of the best-value and rank-list requests.
struct SPointHead {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
    int32_t userId;
};
static_assert(sizeof(SPointHead) == 56, "point head is 56 bytes");

// One best value on one board. order: '1' higher is better, '0' lower is better.
struct SPointPerTab {
    int32_t value;
    char key[kKeySize];
    char order;
    char padding[3];
};
static_assert(sizeof(SPointPerTab) == 24, "point record is 24 bytes");

struct SRankParam {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
    int32_t userId;
    int32_t value;  // the value whose standing is asked
    char key[kKeySize];
};
static_assert(sizeof(SRankParam) == 76, "rank question is 76 bytes");

// Three player counts; the second over the sum of all three is the share of players beaten.
struct SRankResult {
    int32_t counts[3];
};
static_assert(sizeof(SRankResult) == 12, "rank answer is 12 bytes");

struct SPointSearchRankResult {
    int32_t values[4];
};
static_assert(sizeof(SPointSearchRankResult) == 16, "best-value answer is 16 bytes");

struct SPointSearchNtoMParam {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
    int32_t userId;
    int32_t value1;
    int32_t count;
    char key[kKeySize];
};
static_assert(sizeof(SPointSearchNtoMParam) == 80, "N-to-M question is 80 bytes");

struct SPointSearchNearByParam {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
    int32_t userId;
    int32_t count;  // rows round the player: positive and odd
    char key[kKeySize];
};
static_assert(sizeof(SPointSearchNearByParam) == 76, "near-by question is 76 bytes");

struct SPointSearchMyPostion {
    int32_t gameId;
    char deviceId[kDeviceIdSize];
    int32_t userId;
    char key[32];
};
static_assert(sizeof(SPointSearchMyPostion) == 88, "position question is 88 bytes");

// One row of a board: a player, the value, the name and the place (0 for none).
struct SPointSearchRow {
    int32_t userId;
    int32_t value;
    char name[32];
    int32_t rank;
};
static_assert(sizeof(SPointSearchRow) == 44, "board row is 44 bytes");
using SPointSearchNtoMResult = SPointSearchRow;
using SPointSearchNearByResult = SPointSearchRow;
using SPointSearchMyPostionResult = SPointSearchRow;

struct SGiftParam {
    int32_t gameId;
    int32_t userId;
    char code[kKeySize];
};
static_assert(sizeof(SGiftParam) == 24, "gift record is 24 bytes");

struct SFixReferee {
    int32_t userId;
    char name[64];
};
static_assert(sizeof(SFixReferee) == 68, "referee record is 68 bytes");

struct SFixRefereeResult {
    int32_t value;
};
struct SSearchRefereeResult {
    int32_t value;
};
struct SSearchReferee {
    int32_t userId;
};

// Travels as a, b * 1,000,000 + c * 1,000 + d and the text.
struct SChaptReqParam {
    int32_t a, b, c, d;
    char text[20];
};
struct SChaptID {
    int32_t a, b, c;
};
// Travels as a and b * 1,000,000 + c * 1,000 + d.
struct SChaptURLParam {
    int32_t a, b, c, d;
};
#pragma pack(pop)

// Texts and owned buffers: in memory only, never copied to the wire whole.
struct SPointSetParam {
    SPointHead head;
    std::vector<SPointPerTab> tabs;
};

struct SPointSearchRankParam {
    SPointHead head;
    std::vector<std::string> keys;  // each sent in 16 bytes
};

// A gift's answer: the server's code and the gift's text (size is its byte count).
struct SGiftReply {
    int32_t code = 0;
    int32_t size = 0;
    std::string text;
};

struct SChaptURLResult {
    int32_t flag = 0;
    int32_t value = 0;
    std::string texts[3];
};

class ICmdManager {
public:
    virtual ~ICmdManager() = default;

    // The client of (host, port), made by the first call with a non-empty host of at most 99
    // characters; later calls return it whatever they pass. Null before that.
    static ICmdManager* GetInterfaceInstance(const char* host, unsigned short port);

    // The new user id, or 0 when none came.
    virtual int32_t CreateUser(const SUserCreateParam& param) = 0;
    virtual int ModifyUserName(const SUserInfo& info) = 0;
    // One code per record appended to codes (0: taken); an empty list is eErrCode_Param.
    virtual int SetMissionPoints(const SPointSetParam& param, std::vector<eErrCode>& codes) = 0;
    virtual int SearchRankOnce(const SRankParam& param, SRankResult& result) = 0;
    virtual int SearchUserRank(const SPointSearchRankParam& param, std::vector<SPointSearchRankResult>& results) = 0;
    virtual int SearchMultiPoints(const SPointSearchNtoMParam& param, std::vector<SPointSearchNtoMResult>& rows) = 0;
    virtual int SearchUserNearByPoints(const SPointSearchNearByParam& param,
                                       std::vector<SPointSearchNearByResult>& rows) = 0;
    // 0 with the gift's code and text in reply; a refusal is also kept in reply.code.
    virtual int GiftRequest(const SGiftParam& param, SGiftReply& reply) = 0;
    virtual int GiftConfirm(const SGiftParam& param) = 0;
    virtual int ChaptRequest(const SChaptReqParam& param, std::vector<SChaptID>& ids) = 0;
    virtual int ChaptURL(const SChaptURLParam& param, SChaptURLResult& result) = 0;
    virtual int SearchMyPostion(const SPointSearchMyPostion& param, std::vector<SPointSearchMyPostionResult>& rows) = 0;
    virtual int FixReferee(const SFixReferee& param, SFixRefereeResult& result) = 0;
    virtual int SearchReferee(const SSearchReferee& param, SSearchRefereeResult& result) = 0;
};
