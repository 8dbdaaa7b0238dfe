/*
 * Puts two kinds of question to the app-list server, each over its own short-lived connection. The
 * list request runs on the caller's thread and turns the reply into records. The open-app request
 * runs on a background thread that leaves its answer in a small file; the two yes-or-no functions
 * register what to ask, then answer at once from that file. They therefore report an earlier
 * exchange, possibly one from a previous run, and say no while the file is absent.
 */
#include "netlib/VykAppList.h"

#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "netlib/CPUB_Lock.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "netlib/VYKClient.h"
#include "netlib/VykClientLibPub.h"
#include "netlib/VykServiceHead.h"

namespace {

constexpr uint16_t kKindAppList = 2;
constexpr int kKindAppListReply = 0x1002;
constexpr uint16_t kKindOpenApp = 4;
constexpr int kKindOpenAppReply = 0x1004;
constexpr time_t kOpenAppPeriod = 86400;
const char kOpenAppFile[] = "GetOpenAppInfo";

#pragma pack(push, 1)
// Sent byte for byte, so packing and the size checks below fix the layout: 136 bytes less two
// texts of 64 and 4 trailing bytes leave 4 for the head.
struct AppListRequest {
    VykServiceHead head;
    char package[64];
    char channel[64];
    uint8_t flag;
    uint8_t padding[3];
};
struct OpenAppRequest {
    VykServiceHead head;
    char package[64];
    uint8_t version[4];  // 32-bit float, little-endian
};
// On disk each answer, one byte in the reply, is widened to a little-endian 32-bit word after a
// leading zero word.
struct OpenAppFile {
    uint8_t zero[4];
    uint8_t first[4];
    uint8_t second[4];
};
#pragma pack(pop)
static_assert(sizeof(AppListRequest) == 136, "app-list request is 136 bytes");
static_assert(sizeof(OpenAppRequest) == 72, "open-app request is 72 bytes");
static_assert(sizeof(OpenAppFile) == 12, "open-app file is 12 bytes");

void putLe32(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t getLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One exchange with the app-list server; the reply (caller frees) and its length, or null.
std::unique_ptr<char[]> askAppList(const void* request, size_t size, int* length)
{
    // Sending scrambles its buffer in place, so a copy goes out and the caller's request stays
    // intact.
    char wire[256];
    if (size > sizeof wire)
        return nullptr;
    std::memcpy(wire, request, size);
    ServiceHostSettings hosts = GetServiceHostSettings();
    VYKClient client(hosts.appListHost.c_str(), GetNetLibSettings().appListPort);
    char* reply = nullptr;
    // A failed connect also surfaces here, and an empty reply counts as failure, so a non-null
    // result holds at least one byte.
    if (!client.SendAndRecv(wire, static_cast<int>(size), &reply, length))
        return nullptr;
    return std::unique_ptr<char[]>(reply);
}

// The zero-terminated text at *pos, which must end within the reply; false when it does
// not.
bool takeText(const char* data, size_t size, size_t* pos, char* field, size_t fieldSize)
{
    // The previous text may have ended on the last byte, leaving *pos equal to size; stopping here
    // also keeps size - *pos from wrapping.
    if (*pos >= size)
        return false;
    const void* zero = std::memchr(data + *pos, '\0', size - *pos);
    if (!zero)
        return false;
    size_t n = static_cast<size_t>(static_cast<const char*>(zero) - (data + *pos));
    // An overlong text is cut, yet *pos moves past all of it so the next field starts correctly:
    // 70 characters for a 64-byte field keep 63 and advance 71.
    size_t kept = n < fieldSize - 1 ? n : fieldSize - 1;
    std::memcpy(field, data + *pos, kept);
    field[kept] = '\0';
    *pos += n + 1;
    return true;
}

std::string openAppPath()
{
    return quenzil::common::getWritablePath() + kOpenAppFile;
}

bool readOpenAppFile(uint32_t* first, uint32_t* second)
{
    FILE* f = std::fopen(openAppPath().c_str(), "rb");
    if (!f)
        return false;
    OpenAppFile record;
    uint8_t extra;
    // The extra read must find nothing, so a file of 11 or 13 bytes is refused and the outputs
    // stay untouched.
    bool ok = std::fread(&record, 1, sizeof record, f) == sizeof record && std::fread(&extra, 1, 1, f) == 0;
    std::fclose(f);
    if (!ok)
        return false;
    *first = getLe32(record.first);
    *second = getLe32(record.second);
    return true;
}

// Written beside and renamed over, so a reader never sees half a record.
void writeOpenAppFile(uint32_t first, uint32_t second)
{
    OpenAppFile record;
    putLe32(record.zero, 0);
    putLe32(record.first, first);
    putLe32(record.second, second);
    std::string path = openAppPath();
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return;
    bool ok = std::fwrite(&record, 1, sizeof record, f) == sizeof record;
    // Buffered bytes may reach the disk only at the close, so its result counts too; it stands
    // first so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        std::rename(temp.c_str(), path.c_str());
    else
        std::remove(temp.c_str());
}

// The background asker of the open-app answers: wakes once a second and asks for the
// latest package and version when a day has passed since its last attempt in this
// process. It lives as long as the process and is joined when the process ends.
class OpenAppAsker {
public:
    static OpenAppAsker& instance()
    {
        static OpenAppAsker asker;
        return asker;
    }

    ~OpenAppAsker() { VYK_CLIENT_LIB::PUB_ExitThread(&m_thread, &m_running); }

    // Replaces the pending question, a null package becoming empty text. The thread starts under
    // the lock, so two first callers cannot both start one.
    void want(const char* package, float version)
    {
        m_lock.Lock();
        m_package = package ? package : "";
        m_version = version;
        m_wanted = true;
        if (m_thread == 0)
            m_thread = VYK_CLIENT_LIB::PUB_CreateThread(&OpenAppAsker::run, this, &m_running);
        m_lock.UnLock();
    }

private:
    // The settings' stores are made first so that they outlive the asker at exit.
    OpenAppAsker()
    {
        GetNetLibSettings();
        GetServiceHostSettings();
    }

    static void* run(void* self)
    {
        static_cast<OpenAppAsker*>(self)->loop();
        return nullptr;
    }

    // Copies the question under the lock and asks after releasing it, so callers of want() don't
    // wait for the network.
    void loop()
    {
        while (m_running) {
            std::string package;
            float version = 0;
            bool due = false;
            m_lock.Lock();
            time_t now = PUB_GetCurrentTime();
            // Zero means not asked yet, so the first question goes out at once. After an attempt
            // at 1000 the next is due from 87400, even if the package or version changes
            // meanwhile.
            if (m_wanted && (m_lastAsked == 0 || now - m_lastAsked >= kOpenAppPeriod)) {
                due = true;
                // Set before asking, so a failed attempt also waits out the period. A clock
                // reading of 0 is stored as 1 to keep it distinct from "not asked yet".
                m_lastAsked = now != 0 ? now : 1;
                package = m_package;
                version = m_version;
            }
            m_lock.UnLock();
            if (due)
                ask(package, version);
            // The second is slept in ten slices, so a stop is noticed after about one slice.
            for (int i = 0; i < 10 && m_running; ++i)
                VYK_CLIENT_LIB::PUB_Sleep(100);
        }
    }

    static void ask(const std::string& package, float version)
    {
        OpenAppRequest request;
        std::memset(&request, 0, sizeof request);
        request.head = MakeServiceHead(kKindOpenApp);
        PutServiceText(request.package, sizeof request.package, package.c_str());
        uint32_t bits = 0;
        // The float's bits are copied unchanged, then written low byte first: 1.5 is 0x3FC00000
        // and goes out as 00 00 C0 3F.
        std::memcpy(&bits, &version, 4);
        putLe32(request.version, bits);
        int length = 0;
        std::unique_ptr<char[]> reply = askAppList(&request, sizeof request, &length);
        // The answers are bytes 4 and 5, hence the minimum of 6. On any failure the file keeps its
        // earlier answers.
        if (!reply || ServiceReplyKind(reply.get(), length) != kKindOpenAppReply || length < 6)
            return;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(reply.get());
        writeOpenAppFile(p[4], p[5]);
    }

    VYK_CLIENT_LIB::CPUB_Lock m_lock;
    long m_thread = 0;
    std::atomic<bool> m_running{false};
    bool m_wanted = false;
    std::string m_package;
    float m_version = 0;
    time_t m_lastAsked = 0;
};

}  // namespace

// Appends to list without clearing it. Returns -1 when the exchange fails or the reply is of
// another kind, otherwise 0, even when no record was added.
int GetAppInfo(AppInfoList& list, const char* packageName, const char* channel)
{
    AppListRequest request;
    // Zeroing also settles the flag and padding, which are not set later but are sent.
    std::memset(&request, 0, sizeof request);
    request.head = MakeServiceHead(kKindAppList);
    PutServiceText(request.package, sizeof request.package, packageName);
    PutServiceText(request.channel, sizeof request.channel, channel);

    int length = 0;
    std::unique_ptr<char[]> reply = askAppList(&request, sizeof request, &length);
    if (!reply || ServiceReplyKind(reply.get(), length) != kKindAppListReply)
        return -1;
    // The count occupies bytes 4 to 7 and the texts start at 8; a shorter reply is taken as an
    // empty list.
    if (length < 8)
        return 0;
    const char* data = reply.get();
    size_t size = static_cast<size_t>(length);
    uint32_t count = getLe32(reinterpret_cast<const uint8_t*>(data + 4));
    size_t pos = 8;
    // The count is the server's word; the reply's length is what bounds the reading.
    for (uint32_t i = 0; i < count && pos < size; ++i) {
        std::unique_ptr<app_info> app(new (std::nothrow) app_info());
        if (!app)
            break;
        // The calls must keep the order of the texts in the reply, since each moves pos to the
        // next. If one is cut off, this record is dropped and those already added stay.
        if (!takeText(data, size, &pos, app->name, sizeof app->name) ||
            !takeText(data, size, &pos, app->size, sizeof app->size) ||
            !takeText(data, size, &pos, app->description, sizeof app->description) ||
            !takeText(data, size, &pos, app->pictureUrl, sizeof app->pictureUrl) ||
            !takeText(data, size, &pos, app->appUrl, sizeof app->appUrl))
            break;
        list.push_back(std::move(app));
    }
    return 0;
}

void ReleaseAppList(AppInfoList& list)
{
    list.clear();
}

// Reads the first stored answer; the second function below reads the other, and both feed the same
// asker, so one exchange serves them both.
bool GetOpenAppInfo(const char* package, float version)
{
    OpenAppAsker::instance().want(package, version);
    uint32_t first = 0;
    uint32_t second = 0;
    return readOpenAppFile(&first, &second) && first != 0;
}

bool GetWeixinOK(const char* package, float version)
{
    OpenAppAsker::instance().want(package, version);
    uint32_t first = 0;
    uint32_t second = 0;
    return readOpenAppFile(&first, &second) && second != 0;
}
