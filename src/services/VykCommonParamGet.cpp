/*
 * Fetches the app's remote settings on a background thread and hands them to the screens. init
 * loads what was stored, then starts the thread, whose work passes ask for the time, the
 * offer-wall switch, the share texts and the ad lists. request waits for its answer and passes it
 * to onHttpResponse, which picks a handler by the tag, so a handler has finished when request
 * returns. Lists and slots are shared under m_lock and stay closed to the getters until their
 * pictures are there; SaveMoreAdsToFile then stores the slots for the next start.
 */
#include "services/VykCommonParamGet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "common/PUB_JfWall.h"
#include "common/PUB_AppInfo.h"
#include "common/PUB_Random.h"
#include "common/PUB_String.h"
#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "netlib/CVykHttpClient.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "netlib/ServiceHostSettings.h"
#include "netlib/VYKClient.h"
#include "netlib/VykClientLibPub.h"
#include "netlib/VykOnlineParam.h"
#include "services/RemoteConfigSettings.h"
#include "shell/CConfigFileParser.h"
#include "shell/MyUserHelper.h"

namespace ns_common {

const char* const tag_shareconfig = "shareconfig";
const char* const tag_adsconfig = "adsconfig";
const char* const tag_gamepic = "getgamepic";
const char* const tag_gameinfo = "getgameinfo";
const char* const tag_weixinpic = "getweixinpic";
const char* const tag_weixininfo = "getweixininfo";
const char* const vyk_path = "vyk";

VykCommonParamGet* VykCommonParamGet::m_pcommonparamget = nullptr;

namespace {

const int kGameId = 24;
const int kWorkPassEvery = 120;
// Counted in periods: at 5000 ms each, 200 waits are 1000 seconds, a little under 17 minutes.
const int kMidnightWaitMost = 200;
// There is a wait between tries but none before the first, so 101 tries at 3000 ms take 300
// seconds of waiting.
const int kTimeTries = 101;
const unsigned short kTimeKind = 0x1001;
// Four leading bytes and nine 32-bit fields: 4 + 9 * 4 = 40.
const int kTimeReplyLeast = 40;
const int kOnlineTextMost = 100;
// The reading buffer has one byte more, for the terminator; what a file holds beyond this length
// is not read.
const int kSlotFileMost = 4095;
const int kAdsConfigDone = 3;
const char* const kJfConfigKey = "VYK_JFConfig";
const char* const kMoreAdsOpenKey = "VYK_MoreAdsOpen%s";
const char* const kAdsConfigCodeKey = "CODE_ADSCONFIG";
const char* const kUpdateTimeFile = "moreadsupdatetime.txt";
const char* const kUpdateTimeKey = "UpdateAdsTime";
const char* const kSlotFile = "adsinfo%d.txt";
// Version 0 is the mark of a slot that is switched off; it has no order and no items.
const char* const kDisabledList = "version:0;";
const char* const kPicturePrefix = "picads";
const char* const kCommonList = "adsinfo-common";
const char* const kLinkMarker = "&VYK_";
const char* const kWeixinPicture = "weixin.png";
const char* const kPackagedWeixinPicture = "com_weixin/weixin.png";

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

struct tm localNow() {
    const time_t now = PUB_GetCurrentTime();
    struct tm t;
    std::memset(&t, 0, sizeof t);
    localtime_r(&now, &t);
    return t;
}

bool startsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// The text between `open` and the next `close` after it; false when either is missing.
bool between(const std::string& text, const char* open, const char* close, std::string* out, size_t from = 0,
             size_t* end = nullptr) {
    // In "version:3;order:2,1;" with "version:" and ";" the text starts at 8 and ends at 9, so out
    // becomes "3" and end 10, just behind the delimiter.
    const size_t a = text.find(open, from);
    if (a == std::string::npos) return false;
    const size_t start = a + std::strlen(open);
    const size_t b = text.find(close, start);
    if (b == std::string::npos) return false;
    *out = text.substr(start, b - start);
    // Loops pass the same variable as from and end. That works because from is taken by value, and
    // it makes the next search start behind the entry just read.
    if (end) *end = b + std::strlen(close);
    return true;
}

// Every piece, empty ones included.
std::vector<std::string> splitAll(const std::string& text, char delimiter) {
    // Even an empty text gives one empty piece, so callers may use the first piece without
    // checking the size.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(delimiter, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

bool writeFile(const std::string& name, const char* data, size_t length) {
    FILE* f = std::fopen((writable() + name).c_str(), "wb+");
    if (!f) {
        engine::log("VykCommonParamGet: cannot write %s", name.c_str());
        return false;
    }
    const bool ok = std::fwrite(data, 1, length, f) == length;
    // The file is closed whether or not the write succeeded, and a failing close counts as an
    // error because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

bool writeText(const std::string& name, const std::string& text) { return writeFile(name, text.data(), text.size()); }

// digits[_...] after prefix, as the slot or picture number; -1 when there are none.
int leadingNumber(const std::string& text) {
    int value = 0;
    size_t i = 0;
    // Stops after nine digits, so the largest value, 999999999, fits an int. "12_0" gives 12.
    for (; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return i == 0 ? -1 : value;
}

// The slot of a list tag: the number between its first and second "/"; 0 when there is none.
int slotOfListTag(const std::string& tag) {
    // "adsconfig-android/11/adsinfo-common" gives 11. The download tags are built to this pattern.
    const size_t a = tag.find('/');
    if (a == std::string::npos) return 0;
    const size_t b = tag.find('/', a + 1);
    const std::string piece = tag.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    int slot = 0;
    if (PUB_atoi(piece.c_str(), slot) != 0) return 0;
    return slot;
}

// Our own picture names only: "picads<slot>_<n>_s.png", as the refresh makes them.
int slotOfPictureName(const std::string& name) {
    // "picads11_0_s.png" is split into slot 11, picture 0 and the ending "_s.png". Comparing with
    // the numbers written out again refuses leading zeros and surplus digits. As the name is used
    // for a file, one with a folder part does not match and gives 0.
    if (!startsWith(name, kPicturePrefix)) return 0;
    const std::string rest = name.substr(std::strlen(kPicturePrefix));
    const int slot = leadingNumber(rest);
    const size_t underscore = rest.find('_');
    if (slot < 0 || underscore == std::string::npos) return 0;
    const std::string tail = rest.substr(underscore + 1);
    const int number = leadingNumber(tail);
    if (number < 0 || tail.substr(std::to_string(number).size()) != "_s.png") return 0;
    if (rest.substr(0, underscore) != std::to_string(slot)) return 0;
    return slot;
}

// "<n>_s.png" of the more-games list.
bool isGamePictureName(const std::string& name) {
    const int n = leadingNumber(name);
    return n >= 0 && name.substr(std::to_string(n).size()) == "_s.png";
}

bool isWebAddress(const char* address) {
    return std::strncmp(address, "http://", 7) == 0 || std::strncmp(address, "https://", 8) == 0;
}

// Must name the same slots as getDownloadAdsFilePathAndTag, which leaves address and tag empty for
// the others.
bool slotRequested(int slot) { return slot == 1 || (slot >= 11 && slot <= 18); }

void stopAtExit() {
    if (VykCommonParamGet::m_pcommonparamget) VykCommonParamGet::m_pcommonparamget->stopThread();
}

// The thread uses these singletons; made before the exit hook is registered, they are torn down
// only after the hook has stopped it.
void stopThreadAtExit() {
    static bool registered = false;
    if (registered) return;
    settings();
    engine::FileUtils::getInstance()->getWritablePath();
    engine::Log::contains(std::string());
    PUB_GetTickCount();
    VYK_CLIENT_LIB::GetTickCount();
    GetRemoteConfigSettings();
    GetServiceHostSettings();
    GetNetLibSettings();
    GetHostLookupSettings();
    CVykHttpClient::getInstance();
    MyUserHelper::getInstance();
    // atexit returns 0 on success; after a failure the flag stays false and the next start of the
    // thread tries again.
    registered = std::atexit(stopAtExit) == 0;
}

}  // namespace

// ---------------------------------------------------------------- life

VykCommonParamGet* VykCommonParamGet::getInstance() {
    // Null when the memory is not there, which is why callers test the result.
    if (!m_pcommonparamget) m_pcommonparamget = new (std::nothrow) VykCommonParamGet();
    return m_pcommonparamget;
}

void VykCommonParamGet::destroy() {
    delete m_pcommonparamget;
    m_pcommonparamget = nullptr;
}

VykCommonParamGet::VykCommonParamGet() : m_waitRandom(std::random_device{}()) {}

int VykCommonParamGet::drawMidnightWaits() {
    // Both ends are included, so the draw may also be 0 and the pass begins without a wait.
    return std::uniform_int_distribution<int>(0, kMidnightWaitMost)(m_waitRandom);
}

// The thread works on this object's members, so it is stopped before they are destroyed.
VykCommonParamGet::~VykCommonParamGet() { stopThread(); }

// The order matters. The reset rewrites the slot files that loadMoreAds reads, and the loading is
// over before the thread starts, so stored values cannot replace fresh ones.
int VykCommonParamGet::init() {
    MyUserHelper::getInstance();
    checkJFConfig();
    checkMoreAdsOpen();
    checkResetAdsConfig();
    loadMoreAds();
    if (m_thread == 0) startThread();
    return 1;
}

bool VykCommonParamGet::startThread() {
    if (m_thread != 0) return true;
    // The exit hook reaches its object through m_pcommonparamget, so it is of use to the shared
    // instance alone.
    if (this == m_pcommonparamget) stopThreadAtExit();
    {
        // Clears the flag left by an earlier stopThread; with it still set, the first pause would
        // return false and end the new thread at once.
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_stopping = false;
    }
    m_thread = PUB_CreateThread(&VykCommonParamGet::getParamThread, this, &m_running);
    if (m_thread == 0) engine::log("VykCommonParamGet: the parameter thread could not start");
    return m_thread != 0;
}

void VykCommonParamGet::stopThread() {
    {
        // The flag changes under the mutex the waiter holds while testing it. Without that, the
        // notify could fall between the test and the sleep and the thread would wait out its full
        // time.
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_stopping = true;
    }
    m_waitCond.notify_all();
    PUB_ExitThread(&m_thread, &m_running);
}

void VykCommonParamGet::setPause(Pause pause) { m_pause = std::move(pause); }

bool VykCommonParamGet::pause(unsigned int ms) {
    // A function given to setPause takes the place of the timed wait. Either way true means go on
    // and false means the thread has to end.
    if (m_pause) return m_pause(ms);
    std::unique_lock<std::mutex> lock(m_waitMutex);
    // wait_for returns the predicate's value: false after the full time, so pause gives true; true
    // after a stop, so pause gives false.
    return !m_waitCond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void* VykCommonParamGet::getParamThread(void* self) {
    static_cast<VykCommonParamGet*>(self)->getParamThreadRun();
    return nullptr;
}

void VykCommonParamGet::getParamThreadRun() {
    const unsigned int period = GetRemoteConfigSettings().periodMs;
    long n = 0;
    while (m_running) {
        ++n;
        // The first turn works and the next 119 only wait, then turn 121 works again. With a
        // period of 5000 ms that is 595 seconds between two passes, plus the time a pass takes.
        if (n % kWorkPassEvery != 1) {
            if (!pause(period)) return;
            continue;
        }
        if (!workPass()) return;
    }
}

// Returns false just when a wait was broken off by a stop. Failed downloads still give true, and
// the thread tries again at a later pass.
bool VykCommonParamGet::workPass() {
    const RemoteConfigSettings s = GetRemoteConfigSettings();
    const struct tm now = localNow();
    // Spread the day's first refreshes of all devices over the hour after midnight.
    if (now.tm_hour == 0) {
        const int waits = drawMidnightWaits();
        for (int i = 0; i < waits; ++i)
            if (!pause(s.periodMs)) return false;
    }
    // Ends at the first answer. If no try succeeds, the pass goes on with the other downloads all
    // the same.
    for (int i = 0; i < kTimeTries; ++i) {
        if (i > 0 && !pause(s.timeRetryMs)) return false;
        if (getTimeFromServer()) break;
    }
    checkJFConfigOL();

    // Stays 0 when the file or its key is missing; no day of the month is 0, so the lists are then
    // fetched.
    int adsDay = 0;
    {
        CConfigFileParser file((writable() + kUpdateTimeFile).c_str());
        char value[128];
        std::memset(value, 0, sizeof value);
        if (file.GetValueByKey(kUpdateTimeKey, value, sizeof value) == 0) adsDay = std::atoi(value);
    }
    if (MyUserHelper::getInstance()->getCheckShareConfigTime() != now.tm_mday) checkShareConfig();
    if (adsDay != now.tm_mday) checkMoreAds();
    return true;
}

void VykCommonParamGet::request(const std::string& url, const std::string& tag, void* userData) {
    std::unique_ptr<CVykHttpRequest> req(new (std::nothrow) CVykHttpRequest());
    if (!req) return;
    req->type = 0;
    req->url = url;
    req->tag = tag;
    req->userData = userData;
    // Kept because the request moves into the response, which owns it from there on. The pointer
    // stays good as long as the response lives, to the end of this method.
    CVykHttpRequest* sent = req.get();
    std::unique_ptr<CVykHttpResponse> response(new (std::nothrow) CVykHttpResponse(std::move(req)));
    CVykHttpClient* client = CVykHttpClient::getInstance();
    if (!response || !client) return;
    client->GetHttpResult(sent, response.get());
    // Runs the handler on the calling thread before returning. Callers rely on this: userData may
    // point into their local strings, and checkMoreAds finds the lists parsed when it asks for the
    // pictures. Handlers take m_lock themselves, so callers release it first.
    onHttpResponse(response.get());
}

// ---------------------------------------------------------------- time

int VykCommonParamGet::getTimeFromServer() {
    const RemoteConfigSettings s = GetRemoteConfigSettings();
    int ok = 0;
    if (!s.timeServerIp.empty()) ok = getTimeFromServer2(s.timeServerIp.c_str());
    // The lookup runs when no address is set or when the set address gave no answer.
    if (!ok && !s.timeServerHost.empty()) {
        char text[32];
        std::memset(text, 0, sizeof text);
        if (SWL_Gethostbyname4(s.timeServerHost.c_str(), text) == 0 && text[0]) ok = getTimeFromServer2(text);
    }
    return ok;
}

int VykCommonParamGet::getTimeFromServer2(const char* host) {
    if (!host || !*host) return 0;
    std::unique_ptr<VYKClient> client(new (std::nothrow) VYKClient(host, GetNetLibSettings().timePort));
    if (!client) return 0;
    // The kind goes out low byte first: 0x1001 becomes 0x01, 0x10.
    char requestBytes[4] = {0x01, 0x01, static_cast<char>(kTimeKind & 0xFF), static_cast<char>(kTimeKind >> 8)};
    char* reply = nullptr;
    int replyLength = 0;
    const bool ok = client->SendAndRecv(requestBytes, sizeof requestBytes, &reply, &replyLength);
    if (ok && reply && replyLength >= kTimeReplyLeast) {
        int32_t fields[9];
        for (int i = 0; i < 9; ++i) {
            // Fields follow the four leading bytes, lowest byte first; the year, field 5, starts
            // at 4 + 4 * 5 = 24. Putting them together from unsigned bytes needs no alignment and
            // gives the same value on every processor.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(reply) + 4 + 4 * i;
            fields[i] = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                             uint32_t(p[3]) << 24);
        }
        // Time and arrival tick change under one lock, since getVYKCurrentTime adds the time
        // passed since that tick to that very time.
        CPUB_AutoLock lock(m_lock);
        m_serverTime = _server_time{fields[0], fields[1], fields[2], fields[3], fields[4],
                                    fields[5], fields[6], fields[7], fields[8]};
        m_arrivalTick = PUB_GetTickCount();
    }
    delete[] reply;
    return ok ? 1 : 0;
}

// Gives 0 for the server's time carried forward, 1 for the device's clock while no server time is
// held, and -1 for a null out. With 0, the fields from second to year are the ones filled in.
int VykCommonParamGet::getVYKCurrentTime(_server_time* out) {
    if (!out) return -1;
    _server_time stored;
    uint32_t arrival;
    {
        CPUB_AutoLock lock(m_lock);
        stored = m_serverTime;
        arrival = m_arrivalTick;
    }
    if (arrival == 0 && stored.year == 0) {
        // Months run from 1 and years are full numbers here, as in the server's fields, whereas
        // struct tm starts at 0 and 1900.
        const struct tm t = localNow();
        *out = _server_time{t.tm_sec,        t.tm_min,         t.tm_hour,       t.tm_mday, t.tm_mon + 1,
                            t.tm_year + 1900, t.tm_wday + 1, t.tm_yday + 1, t.tm_isdst};
        return 1;
    }
    const uint32_t elapsed = (PUB_GetTickCount() - arrival) / 1000;
    // 64 bits: a stored field out of range must not overflow the sums.
    long long carry = (static_cast<long long>(elapsed) + stored.second);
    // The overflow of each unit moves to the next. A stored 23:59:50 and 25 seconds passed give
    // 75: second 15, carry 1; minute 60 becomes 0, carry 1; hour 24 becomes 0, and days is 1.
    out->second = static_cast<int32_t>(carry % 60);
    carry = carry / 60 + stored.minute;
    out->minute = static_cast<int32_t>(carry % 60);
    carry = carry / 60 + stored.hour;
    out->hour = static_cast<int32_t>(carry % 24);
    const long long days = carry / 24;
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = stored.year;
    const bool leap = (y % 400 == 0) || (y % 4 == 0 && y % 100 != 0);
    // A month outside 1 to 12 must not index the table and is taken as 31 days long.
    int length = stored.month >= 1 && stored.month <= 12 ? kMonthDays[stored.month - 1] : 31;
    if (stored.month == 2 && leap) length = 29;
    out->month = stored.month;
    out->year = stored.year;
    if (stored.day + days <= length) {
        out->day = static_cast<int32_t>(stored.day + days);
    } else {
        out->day = 1;
        out->month = stored.month + 1;
        if (out->month == 13) {
            out->month = 1;
            out->year = stored.year + 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- offer wall, share

void VykCommonParamGet::checkJFConfig() { PUB_VykSetJfConfig(settings()->getIntegerForKey(kJfConfigKey, 0) != 0); }

// Asks for the switch and keeps the stored value when the request fails or the text is empty. The
// setting is written and flushed only on a change, while the offer wall is told the value every
// time.
void VykCommonParamGet::checkJFConfigOL() {
    int current = settings()->getIntegerForKey(kJfConfigKey, 0);
    char text[kOnlineTextMost + 1];
    std::memset(text, 0, sizeof text);
    const std::string host = GetServiceHostSettings().onlineParamHost;
    if (GetOnlineParamValue3("JFConfig", "AdrJFConfig", text, sizeof text, host.c_str(),
                             GetNetLibSettings().onlineParamPort) &&
        text[0]) {
        // The commas on both ends let the first and last pair match like the others: "1=1,2=0"
        // becomes ",1=1,2=0," and contains ",1=1,". They also keep "11=1" from being taken for it.
        const std::string pairs = std::string(",") + text + ",";
        const int online = pairs.find(PUB_strformat(",%d=1,", 1)) != std::string::npos ? 1 : 0;
        if (online != current) {
            settings()->setIntegerForKey(kJfConfigKey, online);
            settings()->flush();
            current = online;
        }
    }
    PUB_VykSetJfConfig(current != 0);
}

void VykCommonParamGet::checkShareConfig() {
    const std::string url =
        GetRemoteConfigSettings().shareServerUrl +
        PUB_strformat("/ShareServer/getShare.do?type=%s&gameid=%d&pkg=%s&chnl=%s&lang=%s&iosid=%s&appver=%s&vykver=%s",
                      "1", kGameId, quenzil::common::getAppPkgName().c_str(),
                      quenzil::common::getAppChannel().c_str(), PUB_GetSysLanguageStr().c_str(), "0",
                      quenzil::common::getAppVersion().c_str(), "1.0");
    request(url, tag_shareconfig, nullptr);
}

void VykCommonParamGet::handleShareConfig(char* data, int len) { MyUserHelper::getInstance()->setCheckShareConfig(data, len); }

// ---------------------------------------------------------------- dispatcher

void VykCommonParamGet::onHttpResponse(CVykHttpResponse* response) {
    if (!response || !response->request) return;
    const int code = response->code;
    const std::string tag = response->request->tag;
    void* userData = response->request->userData;

    if (startsWith(tag, tag_adsconfig)) {
        // With other codes the slot stays incomplete, so the day is not recorded and a later pass
        // asks again.
        if (code != 200 && code != 404) return;
        const int slot = slotOfListTag(tag);
        const bool known = slot >= 1 && slot <= kSlotCount;
        if (known) {
            CPUB_AutoLock lock(m_lock);
            m_slots[slot - 1].complete = true;
        }
        if (code == 404) {
            // The common list is the last resort: when it is missing as well, its tag already
            // holds the name and no further request follows.
            if (tag.find(kCommonList) == std::string::npos) {
                const size_t slash = tag.rfind('/');
                // "adsconfig-android/11/adsinfo-abc" becomes
                // "adsconfig-android/11/adsinfo-common". The front part is kept because
                // handleMoreAds takes the slot from the tag.
                const std::string fallback = tag.substr(0, slash == std::string::npos ? 0 : slash + 1) + kCommonList;
                request(GetRemoteConfigSettings().adListServerUrl + PUB_strformat("/%s/%s.txt", vyk_path, fallback.c_str()),
                        fallback, nullptr);
                if (known) {
                    CPUB_AutoLock lock(m_lock);
                    m_slots[slot - 1].complete = false;
                }
            }
            return;
        }
    } else if (code != 200) {
        return;
    }

    const std::vector<char>& body = response->body;
    // The handlers take a changeable pointer and a length, so they get a copy of the body, with a
    // zero byte behind it for those that read it as text.
    std::unique_ptr<char[]> data(new (std::nothrow) char[body.size() + 1]);
    if (!data) return;
    if (!body.empty()) std::memcpy(data.get(), body.data(), body.size());
    data[body.size()] = '\0';
    const int len = static_cast<int>(body.size());

    // No tag word is the beginning of another one, so the order of these tests does not matter.
    if (startsWith(tag, tag_weixininfo)) {
        handleWeixinInfo(data.get(), len);
    } else if (startsWith(tag, tag_weixinpic)) {
        handleWeixinPicture(data.get(), len);
    } else if (startsWith(tag, tag_gameinfo)) {
        handleGameInfo(data.get(), len);
    } else if (startsWith(tag, tag_gamepic)) {
        // Pictures of this list share one tag, so the file name travels in the user data instead.
        handleGamePicture(data.get(), len, static_cast<char*>(userData));
    } else if (startsWith(tag, tag_adsconfig)) {
        handleMoreAds(data.get(), len, tag.c_str());
    } else if (startsWith(tag, kPicturePrefix)) {
        // The picture's name is its tag (also its user data).
        handleMoreAdsPicture(data.get(), len, const_cast<char*>(tag.c_str()));
    } else if (startsWith(tag, tag_shareconfig)) {
        handleShareConfig(data.get(), len);
    }
}

// ---------------------------------------------------------------- official account

void VykCommonParamGet::checkWeixinUpdate() {
    // First of two steps: the answer names the account, and handleWeixinInfo then asks for its
    // picture.
    request(GetRemoteConfigSettings().adListServerUrl + "/vyk/weixinaccount.txt", tag_weixininfo, nullptr);
}

void VykCommonParamGet::handleWeixinInfo(char* data, int len) {
    if (!data || len <= 0) return;
    const std::string text(data, static_cast<size_t>(len));
    std::string name;
    size_t end = 0;
    if (!between(text, "name:", ";", &name, 0, &end)) return;
    // The address is what follows the name's semicolon, at most 63 characters of it.
    std::string address = text.substr(end, 63);
    // The packaged account already has its picture in the app, so there is nothing to download.
    if (name == GetRemoteConfigSettings().builtInWeixinName) return;
    {
        CPUB_AutoLock lock(m_lock);
        if (!m_weixinName.empty() && m_weixinName == name) return;
        // The packaged account is shown until the new picture is on disk; otherwise getWeixinInfo
        // could pair the new name with a missing or older picture.
        m_builtInWeixin = 1;
        m_weixinName = name;
    }
    if (isWebAddress(address.c_str())) request(address, tag_weixinpic, nullptr);
}

void VykCommonParamGet::handleWeixinPicture(char* data, int len) {
    if (!data || len <= 0) return;
    // Comes before the switch below: when the file cannot be written, the packaged account stays
    // in use.
    if (!writeFile(kWeixinPicture, data, static_cast<size_t>(len))) return;
    std::string name;
    {
        CPUB_AutoLock lock(m_lock);
        name = m_weixinName;
        m_builtInWeixin = 0;
    }
    MyUserHelper::getInstance()->setWeixinName(name);
}

void VykCommonParamGet::getWeixinInfo(std::string& name, std::string& picture) {
    const std::string builtIn = GetRemoteConfigSettings().builtInWeixinName;
    const std::string folder = writable();
    CPUB_AutoLock lock(m_lock);
    if (m_builtInWeixin) {
        name = builtIn;
        picture = kPackagedWeixinPicture;
    } else {
        name = m_weixinName;
        picture = folder + kWeixinPicture;
    }
}

// ---------------------------------------------------------------- more games

void VykCommonParamGet::checkMoreGameUpdate() {
    request(GetRemoteConfigSettings().adListServerUrl + "/vyk/gamecenter.txt", tag_gameinfo, nullptr);
}

void VykCommonParamGet::handleGameInfo(char* data, int len) {
    if (!data || len <= 0) return;
    const std::string text(data, static_cast<size_t>(len));
    std::string version;
    if (!between(text, "version:", ";", &version)) return;
    std::string held;
    MyUserHelper* user = MyUserHelper::getInstance();
    user->getGameCenterVersion(held);
    // The held version is stored by handleGamePicture after the last picture, so a refresh that
    // was broken off still differs here and starts again.
    if (version == held) return;
    if (version == "0") {
        {
            CPUB_AutoLock lock(m_lock);
            m_gameNotReady = 1;
        }
        user->setGameCenterVersion("0");
        return;
    }
    std::string orderText, entries;
    between(text, "order:", ";", &orderText);
    // The expected text is "version:5;order:2,1;{item:a,b,c;item:d,e,f;}", where an item gives
    // first, second and the picture's address. A missing part leaves its text empty, and the list
    // then has no entries or no order.
    between(text, "{", "}", &entries);
    const std::string package = quenzil::common::getAppPkgName();
    std::vector<std::pair<std::string, std::string>> pictures;
    {
        CPUB_AutoLock lock(m_lock);
        // Closes the list to the getters while it is rebuilt; the last picture opens it again.
        m_gameNotReady = 1;
        m_gameItems.clear();
        m_gameOrder.clear();
        size_t from = 0;
        std::string entry;
        int number = 0;
        while (between(entries, "item:", ";", &entry, from, &from)) {
            ++number;
            const std::vector<std::string> fields = splitAll(entry, ',');
            std::unique_ptr<GameCenterInfo> info(new (std::nothrow) GameCenterInfo());
            if (!info) continue;
            info->item = number;
            // The first piece exists even for an empty entry; the others may be missing and then
            // stay empty.
            info->setFirst(fields[0]);
            if (fields.size() > 1) info->setSecond(fields[1]);
            if (fields.size() > 2) info->setPicture(fields[2]);
            pictures.emplace_back(info->picture, PUB_strformat("%d_s.png", number));
            m_gameItems.push_back(std::move(info));
        }
        m_gameItemCount = static_cast<int>(m_gameItems.size());
        for (const std::string& piece : splitAll(orderText, ',')) {
            const int r = std::atoi(piece.c_str());
            // Order numbers count from 1. With three items, "3,9,1" gives 3 and 1, and 9 is
            // dropped; so is an entry whose first text begins with this app's own package name.
            if (r < 1 || r > m_gameItemCount) continue;
            const std::string named = m_gameItems[static_cast<size_t>(r - 1)]->first;
            if (!package.empty() && named.compare(0, package.size(), package) == 0) continue;
            m_gameOrder.push_back(r);
        }
        m_gameCenterVersion = version;
    }
    user->setGameCenterOrder(orderText);
    // The requests run after the lock is released, because the answer's handler takes it, and a
    // download under it would hold up the screens. The names in the vector outlive each request,
    // which has finished when it returns.
    for (auto& picture : pictures)
        if (isWebAddress(picture.first.c_str())) request(picture.first, tag_gamepic, &picture.second[0]);
}

void VykCommonParamGet::handleGamePicture(char* data, int len, char* name) {
    // The name becomes a file name, so only the form "<n>_s.png" is accepted.
    if (!data || len <= 0 || !name || !isGamePictureName(name)) return;
    if (!writeFile(name, data, static_cast<size_t>(len))) return;
    std::string packages, version;
    {
        CPUB_AutoLock lock(m_lock);
        // Counting from 0 with three entries, the first two pictures return here at 1 and 2; the
        // third goes on, opens the list and stores the version.
        if (++m_gamePicturesReceived < m_gameItemCount) return;
        m_gameNotReady = 0;
        m_gamePicturesReceived = 0;
        m_gameItemCount = 0;
        m_gameShowIndex = 0;
        // Keeps the entries as "item:first,second;", one after the other.
        for (const auto& info : m_gameItems) packages += std::string("item:") + info->first + "," + info->second + ";";
        version = m_gameCenterVersion;
    }
    MyUserHelper::getInstance()->setGamePackage(packages);
    MyUserHelper::getInstance()->setGameCenterVersion(version);
}

int VykCommonParamGet::getAppURL(std::string& package, std::string& address) {
    CPUB_AutoLock lock(m_lock);
    if (m_gameNotReady || m_gameOrder.empty()) return -1;
    // The order holds item numbers from 1, not positions, hence the n - 1 below. The remainder
    // keeps the index inside an order that may have become shorter.
    const int n = m_gameOrder[static_cast<size_t>(m_gameShowIndex) % m_gameOrder.size()];
    if (n < 1 || static_cast<size_t>(n) > m_gameItems.size()) return -1;
    package = m_gameItems[static_cast<size_t>(n - 1)]->first;
    address = m_gameItems[static_cast<size_t>(n - 1)]->second;
    return 0;
}

int VykCommonParamGet::getSmallPicture(std::string& path) {
    // Asked for before the lock, so the folder lookup does not run under it.
    const std::string folder = writable();
    CPUB_AutoLock lock(m_lock);
    if (m_gameNotReady || m_gameOrder.empty()) return -1;
    path = folder + PUB_strformat("%d_s.png", m_gameOrder[static_cast<size_t>(m_gameShowIndex) % m_gameOrder.size()]);
    return 0;
}

int VykCommonParamGet::getLargePicture(std::string& path) {
    const std::string folder = writable();
    CPUB_AutoLock lock(m_lock);
    if (m_gameNotReady || m_gameOrder.empty()) return -1;
    path = folder + PUB_strformat("%d_l.png", m_gameOrder[static_cast<size_t>(m_gameShowIndex) % m_gameOrder.size()]);
    return 0;
}

int VykCommonParamGet::setShowNext() {
    CPUB_AutoLock lock(m_lock);
    if (m_gameNotReady || m_gameOrder.empty()) return -1;
    // After the last entry comes the first: with three entries, index 2 is followed by 0.
    m_gameShowIndex = static_cast<int>((static_cast<size_t>(m_gameShowIndex) + 1) % m_gameOrder.size());
    return 0;
}

void VykCommonParamGet::checkMoreAdsOpen() {
    // The app's version is part of the key, so a version has its own switch: "VYK_MoreAdsOpen1.2"
    // for 1.2. Until an answer is stored for it, the switch counts as open.
    const std::string key = PUB_strformat(kMoreAdsOpenKey, quenzil::common::getAppVersion().c_str());
    const int open = settings()->getIntegerForKey(key.c_str(), 1);
    CPUB_AutoLock lock(m_lock);
    m_moreAdsOpen = open;
}

void VykCommonParamGet::checkMoreAdsOpenOL() {
    char text[kOnlineTextMost + 1];
    std::memset(text, 0, sizeof text);
    const std::string host = GetServiceHostSettings().onlineParamHost;
    const std::string version = quenzil::common::getAppVersion();
    if (!GetOnlineParamValue3(quenzil::common::getAppPkgName().c_str(), "IOSMoreAdsOpen", text, sizeof text,
                              host.c_str(), GetRemoteConfigSettings().moreAdsOpenPort))
        return;
    const std::string pairs = std::string(",") + text + ",";
    // For version 1.2, "1.1=0,1.2=1" gives 1. A version that is not listed gives 0, and the comma
    // in front keeps "11.2=1" from matching. A failed request has returned above and leaves the
    // switch as it was.
    const int open = pairs.find("," + version + "=1,") != std::string::npos ? 1 : 0;
    settings()->setIntegerForKey(PUB_strformat(kMoreAdsOpenKey, version.c_str()).c_str(), open);
    CPUB_AutoLock lock(m_lock);
    m_moreAdsOpen = open;
}

int VykCommonParamGet::showAdsByIndex(int) { return 0; }

void VykCommonParamGet::recordGetSuccess(CVykHttpResponse*) {}

// ---------------------------------------------------------------- ad slots

int VykCommonParamGet::checkResetAdsConfig() {
    // The reset is done once per installation's settings. The code is stored after the files, so a
    // reset broken off half-way runs again at the next start.
    if (settings()->getIntegerForKey(kAdsConfigCodeKey, 0) == kAdsConfigDone) return 1;
    for (int slot = 1; slot <= kSlotCount; ++slot) writeText(PUB_strformat(kSlotFile, slot), kDisabledList);
    settings()->setIntegerForKey(kAdsConfigCodeKey, kAdsConfigDone);
    settings()->flush();
    return 0;
}

// Reads back what SaveMoreAdsToFile wrote: "version:3;order:2,1;item:first,second,link,number;"
// with further items behind. Unlike the server's text it has no braces and carries the item's
// number instead of a picture address. A slot without a readable file, with version 0, or without
// items is left not ready.
void VykCommonParamGet::loadMoreAds() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        Slot& s = m_slots[slot - 1];
        std::string text;
        {
            FILE* f = std::fopen((writable() + PUB_strformat(kSlotFile, slot)).c_str(), "rb");
            if (f) {
                char buffer[kSlotFileMost + 1];
                const size_t n = std::fread(buffer, 1, kSlotFileMost, f);
                std::fclose(f);
                text.assign(buffer, n);
                // Read as text: a zero byte ends it.
                text = text.c_str();
            }
        }
        CPUB_AutoLock lock(m_lock);
        std::string version;
        size_t afterOrder = 0;
        std::string orderText;
        if (text.empty() || !between(text, "version:", ";", &version)) {
            s.notReady = 1;
            continue;
        }
        if (version == "0") {
            s.version = version;
            s.notReady = 1;
            continue;
        }
        // The stored version is kept so that handleMoreAds recognises an unchanged list and leaves
        // slot and files alone.
        s.version = version;
        s.order.clear();
        s.items.clear();
        s.picturesReceived = 0;
        s.itemsParsed = 0;
        if (!between(text, "order:", ";", &orderText, 0, &afterOrder)) {
            s.notReady = 1;
            continue;
        }
        size_t from = afterOrder;
        std::string entry;
        while (between(text, "item:", ";", &entry, from, &from)) {
            const std::vector<std::string> fields = splitAll(entry, ',');
            if (fields.size() < 4) continue;
            std::unique_ptr<GameCenterInfo> info(new (std::nothrow) GameCenterInfo());
            if (!info) continue;
            info->setFirst(fields[0]);
            info->setSecond(fields[1]);
            info->setLink(slot == 1 ? fields[1] : fields[2]);
            // The number is read rather than counted, because entries dropped at the download
            // leave gaps, and both the order and the picture names use it.
            info->item = std::atoi(fields[3].c_str());
            s.items.push_back(std::move(info));
            ++s.itemsParsed;
        }
        for (const std::string& piece : splitAll(orderText, ',')) s.order.push_back(std::atoi(piece.c_str()));
        s.notReady = s.items.empty() ? 1 : 0;
    }
}

// Gives the address and tag of a slot's list. A tag must begin with tag_adsconfig and hold the
// slot between its first two slashes, as the dispatcher and slotOfListTag expect. For slots 11 to
// 18 it is also the path on the server, which lets a 404 turn into a request for the common list.
void VykCommonParamGet::getDownloadAdsFilePathAndTag(int slot, std::string& url, std::string& tag) {
    url.clear();
    tag.clear();
    const std::string server = GetRemoteConfigSettings().adListServerUrl;
    if (slot == 1) {
        tag = "adsconfig/1/gameverinfo";
        url = server + PUB_strformat("/%s/adsinfo%d.txt?key=%s&platform=%s", vyk_path, 1,
                                     quenzil::common::getAppPkgName().c_str(), "android");
        return;
    }
    if (slot < 11 || slot > 18) return;
    const std::string channel = quenzil::common::getAppChannel();
    // These two channels have a list per language, the others a list per channel: slot 11 gives
    // "adsconfig-google/11/adsinfo-en" for language "en", but "adsconfig-android/11/adsinfo-abc"
    // for a channel "abc".
    if (channel == "google" || channel == "apple")
        tag = PUB_strformat("adsconfig-%s/%d/adsinfo-%s", channel.c_str(), slot, PUB_GetSysLanguageStr().c_str());
    else
        tag = PUB_strformat("adsconfig-%s/%d/adsinfo-%s", "android", slot, channel.c_str());
    url = server + PUB_strformat("/%s/%s.txt", vyk_path, tag.c_str());
}

void VykCommonParamGet::parseEntries(int index, const std::string& entries, Slot& slot) {
    const std::string ownGame = PUB_strformat("&VYK_GAMEID=%d", kGameId);
    size_t from = 0;
    std::string entry;
    int number = 0;
    while (between(entries, "item:", ";", &entry, from, &from)) {
        ++number;  // a dropped entry keeps its number
        const std::vector<std::string> fields = splitAll(entry, ',');
        std::unique_ptr<GameCenterInfo> info;
        // Slot 1 has three fields, its second text serving as the link too; the other slots have a
        // link of their own before the picture. Entries with too few fields are dropped, as are
        // those in the other slots whose link names this game.
        if (index == 0) {
            if (fields.size() < 3) continue;
            info.reset(new (std::nothrow) GameCenterInfo());
            if (!info) continue;
            info->setFirst(fields[0]);
            info->setSecond(fields[1]);
            info->setLink(fields[1]);
            info->setPicture(fields[2]);
        } else {
            if (fields.size() < 4 || fields[2].find(ownGame) != std::string::npos) continue;
            info.reset(new (std::nothrow) GameCenterInfo());
            if (!info) continue;
            info->setFirst(fields[0]);
            info->setSecond(fields[1]);
            info->setLink(fields[2]);
            info->setPicture(fields[3]);
        }
        // When entry 2 is dropped, the kept ones are 1 and 3, so the numbers in the server's order
        // text still point to the right entries.
        info->item = number;
        slot.items.push_back(std::move(info));
        ++slot.itemsParsed;
    }
}

void VykCommonParamGet::handleMoreAds(char* data, int len, const char* tag) {
    if (!data || len <= 0 || !tag) return;
    const int slotNumber = slotOfListTag(tag);
    if (slotNumber < 1 || slotNumber > kSlotCount) return;
    const std::string text(data, static_cast<size_t>(len));
    std::string version;
    if (!between(text, "version:", ";", &version)) return;
    CPUB_AutoLock lock(m_lock);
    Slot& s = m_slots[slotNumber - 1];
    // Closing the slot is enough: the old items stay in memory, but the getters refuse them. With
    // version 0 and nothing parsed, the save writes the disabled list.
    if (version == "0") {
        s.notReady = 1;
        s.version = "0";
        s.itemsParsed = 0;
        return;
    }
    // An unchanged list keeps its items and stays open if it was. The 0 tells SaveMoreAdsToFile
    // that nothing new came, so the file is not written again.
    if (version == s.version) {
        s.itemsParsed = 0;
        return;
    }
    // Closed from here until SaveMoreAdsToFile has counted a picture for every parsed item, so no
    // button shows an entry without its picture.
    s.notReady = 1;
    s.version = version;
    s.order.clear();
    s.items.clear();
    s.picturesReceived = 0;
    s.itemsParsed = 0;
    std::string orderText, entries;
    between(text, "order:", ";", &orderText);
    between(text, "{", "}", &entries);
    parseEntries(slotNumber - 1, entries, s);
    for (const std::string& piece : splitAll(orderText, ',')) {
        const int n = std::atoi(piece.c_str());
        // Keeps the server's order but leaves out numbers without an item: "3,2,1" becomes 3, 1
        // when entry 2 was dropped. An empty order gives 0, which matches nothing as items count
        // from 1.
        for (const auto& info : s.items)
            if (info->item == n) s.order.push_back(n);
    }
}

void VykCommonParamGet::handleMoreAdsPicture(char* data, int len, char* name) {
    if (!data || len <= 0 || !name) return;
    const int slot = slotOfPictureName(name);
    if (slot < 1 || slot > kSlotCount) return;
    // Counted only once the file is written, so a picture that could not be stored keeps the slot
    // from opening.
    if (!writeFile(name, data, static_cast<size_t>(len))) return;
    CPUB_AutoLock lock(m_lock);
    ++m_slots[slot - 1].picturesReceived;
}

// Works in three rounds: the lists, the pictures they name, then the save, which compares both
// counts. Each round needs the one before to be finished, which holds because request returns
// after its handler.
void VykCommonParamGet::checkMoreAds() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!slotRequested(slot)) {
            CPUB_AutoLock lock(m_lock);
            // A slot that is not asked for counts as done; otherwise the day could not be
            // recorded.
            m_slots[slot - 1].complete = true;
            continue;
        }
        {
            CPUB_AutoLock lock(m_lock);
            m_slots[slot - 1].complete = false;
        }
        std::string url, tag;
        getDownloadAdsFilePathAndTag(slot, url, tag);
        request(url, tag, nullptr);
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!slotRequested(slot)) continue;
        std::vector<std::pair<std::string, std::string>> pictures;  // address, name
        {
            CPUB_AutoLock lock(m_lock);
            // Addresses and names are copied out, since the picture handler takes the same lock.
            // Picture names count from 0: item 1 of slot 11 is stored as "picads11_0_s.png".
            for (const auto& info : m_slots[slot - 1].items)
                if (info->picture[0]) pictures.emplace_back(info->picture, PUB_strformat("picads%d_%d_s.png", slot, info->item - 1));
        }
        for (auto& picture : pictures) {
            // Only web addresses: a list must not make the app copy its own files around.
            if (!isWebAddress(picture.first.c_str())) continue;
            request(picture.first, picture.second, &picture.second[0]);
        }
    }
    SaveMoreAdsToFile();
}

// Settles what the downloads brought for each slot. A new list with all its pictures is written
// and opened; one with pictures missing is marked for another fetch; version 0 is written as
// switched off; an unchanged list is left alone.
void VykCommonParamGet::SaveMoreAdsToFile() {
    bool allComplete = true;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        std::string content;
        bool write = false;
        {
            CPUB_AutoLock lock(m_lock);
            Slot& s = m_slots[slot - 1];
            if (s.itemsParsed >= 1) {
                // Three items and three stored pictures pass; with two pictures the slot's file
                // keeps its former content.
                if (s.picturesReceived == s.itemsParsed) {
                    content = "version:" + s.version + ";order:";
                    for (size_t i = 0; i < s.order.size(); ++i)
                        content += (i ? "," : "") + PUB_strformat("%d", s.order[i]);
                    content += ";";
                    for (const auto& info : s.items)
                        content += std::string("item:") + info->first + "," + info->second + "," + info->link + "," +
                                   PUB_strformat("%d", info->item) + ";";
                    write = true;
                    s.notReady = 0;
                } else {
                    // Forgets the version, so the same list counts as new at the next pass and is
                    // parsed again instead of being taken for unchanged.
                    s.version = "0";
                    s.complete = false;
                }
            } else if (s.version == "0") {
                content = kDisabledList;
                write = true;
            }
            allComplete = allComplete && s.complete;
        }
        // Written after the lock is released, so the screens do not wait for the disk.
        if (write) writeText(PUB_strformat(kSlotFile, slot), content);
    }
    // The day is recorded only if every slot is complete. workPass compares it with today and asks
    // again at its next pass while they differ.
    if (allComplete) {
        const int day = localNow().tm_mday;
        writeText(kUpdateTimeFile, PUB_strformat("\r\n%s=%d\r\n", kUpdateTimeKey, day));
        engine::log("VykCommonParamGet: the ad lists are stored for day %d", day);
    } else {
        engine::log("VykCommonParamGet: the ad lists are not complete; the next work pass fetches them again");
    }
}

int VykCommonParamGet::getShowAdsPicPath(int index, std::string& path) {
    if (index < 0 || index >= kSlotCount) return -1;
    const std::string folder = writable();
    CPUB_AutoLock lock(m_lock);
    const Slot& s = m_slots[index];
    if (s.notReady || s.showIndex < 0 || static_cast<size_t>(s.showIndex) >= s.order.size()) return -1;
    // The order's number is one higher than the picture's: number 2 in slot 1 gives
    // "picads1_1_s.png", the name used at the download.
    path = folder + PUB_strformat("picads%d_%d_s.png", index + 1, s.order[static_cast<size_t>(s.showIndex)] - 1);
    return 0;
}

// Returns how to open the current entry, or -1 while the slot has nothing to show: 0 for the
// store, 1 for the in-app page, 2 for outside the app. For slot 1 the mode is 1 and the address
// the entry's first text; for the others the link's "&VYK_OPEN=" decides, and modes 1 and 2 take
// the link as the address.
int VykCommonParamGet::getShowAdsURLPath(int index, std::string& url) {
    if (index < 0 || index >= kSlotCount) return -1;
    CPUB_AutoLock lock(m_lock);
    const Slot& s = m_slots[index];
    if (s.notReady) return -1;
    const GameCenterInfo* entry = nullptr;
    // The order holds item numbers, so the entry is searched by number; its position differs once
    // an entry has been dropped.
    if (s.showIndex >= 0 && static_cast<size_t>(s.showIndex) < s.order.size())
        for (const auto& info : s.items)
            if (info->item == s.order[static_cast<size_t>(s.showIndex)]) {
                entry = info.get();
                break;
            }
    int mode = 0;
    if (entry) url = entry->first;
    if (index == 0) {
        mode = 1;
    } else if (entry) {
        const std::string link = entry->link;
        if (link.find("&VYK_OPEN=0") != std::string::npos) {
            mode = 0;
        } else if (link.find("&VYK_OPEN=1") != std::string::npos) {
            mode = 1;
            url = link;
        } else if (link.find("&VYK_OPEN=2") != std::string::npos) {
            mode = 2;
            url = link;
        }
    }
    // The markers are for the app and are cut off together with what follows:
    // "page?x=1&VYK_OPEN=1&VYK_GAMEID=7" becomes "page?x=1".
    const size_t marker = url.find(kLinkMarker);
    if (marker != std::string::npos) url.erase(marker);
    return mode;
}

void VykCommonParamGet::setShowAdsNext(int index) {
    if (index < 0 || index >= kSlotCount) return;
    CPUB_AutoLock lock(m_lock);
    Slot& s = m_slots[index];
    if (s.notReady || s.order.empty()) return;
    // Steps through the order, not the items, and starts over after the last: with two entries, 0,
    // 1, 0.
    s.showIndex = static_cast<int>((static_cast<size_t>(s.showIndex) + 1) % s.order.size());
}

// Copies the slot's state under one lock, so the values belong together; an index out of range
// gives the default view.
VykCommonParamGet::SlotView VykCommonParamGet::slotView(int index) {
    SlotView view;
    if (index < 0 || index >= kSlotCount) return view;
    CPUB_AutoLock lock(m_lock);
    const Slot& s = m_slots[index];
    view.ready = s.notReady == 0;
    view.complete = s.complete;
    view.picturesReceived = s.picturesReceived;
    view.itemsParsed = s.itemsParsed;
    view.showIndex = s.showIndex;
    view.version = s.version;
    view.order = s.order;
    for (const auto& info : s.items) view.items.push_back(info->item);
    return view;
}

}  // namespace ns_common
