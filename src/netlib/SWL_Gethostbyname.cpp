/*
 * Finds a host's IPv4 address from two sources at once: the calling thread asks the resolver while
 * GetFromAli downloads and decodes a small file. The two threads share one heap-allocated job,
 * which carries the name, a copy of the settings and the downloaded address. Its two flag bits
 * settle which side frees it, whatever the order in which they finish. SWL_Gethostbyname3 uses the
 * resolver alone, without the download or the remap.
 */
#include "netlib/SWL_Gethostbyname.h"

#include <netdb.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "netlib/CVykHttpClient.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetCancel.h"
#include "netlib/SWL_Public.h"
#include "netlib/VykClientLibPub.h"

namespace {

constexpr size_t kMaxName = 127;

// The two flags of a job in one word, so that a single atomic operation both clears one
// side's flag and tells it whether the other side is still there; whoever clears the
// second flag frees the job.
constexpr uint32_t kWaiting = 1;  // the caller still waits for the download
constexpr uint32_t kPending = 2;  // the download still runs

// Address 0 means that the download brought nothing. The settings are a copy, because the thread
// may outlive the call that started it.
struct HostLookupJob {
    std::atomic<unsigned int> address{0};
    char name[kMaxName + 1] = {};
    std::atomic<uint32_t> flags{kWaiting | kPending};
    HostLookupSettings settings;
};

std::atomic<long> g_made{0};
std::atomic<long> g_freed{0};

HostLookupJob* makeJob(const char* name, const HostLookupSettings& settings)
{
    auto* job = new (std::nothrow) HostLookupJob;
    if (!job)
        return nullptr;
    // The array starts zeroed and has one byte more than is copied, so the name stays terminated.
    std::strncpy(job->name, name, kMaxName);
    job->settings = settings;
    ++g_made;
    return job;
}

void freeJob(HostLookupJob* job)
{
    delete job;
    ++g_freed;
}

// The platform's resolver through its re-entrant call: concurrent lookups each get their
// own answer (the classic call returns one static entry that every thread overwrites).
bool systemResolve(const std::string& name, SystemResolverAnswer* answer)
{
    std::vector<char> buffer(1024);
    hostent entry{};
    hostent* result = nullptr;
    int herr = 0;
    int rc;
    // ERANGE means the buffer was too small: it doubles from 1024 bytes up to 1 MiB, and if that
    // still doesn't do, the lookup fails.
    while ((rc = gethostbyname_r(name.c_str(), &entry, buffer.data(), buffer.size(), &result, &herr)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !result || result->h_addrtype != AF_INET || result->h_length != 4 || !result->h_addr_list ||
        !result->h_addr_list[0])
        return false;
    std::memcpy(&answer->address, result->h_addr_list[0], 4);
    // The strings of the result lie in the local buffer, so the name must be copied before
    // returning.
    answer->canonicalName = result->h_name ? result->h_name : "";
    answer->aliasCount = 0;
    for (char** alias = result->h_aliases; alias && *alias; ++alias)
        ++answer->aliasCount;
    return true;
}

// The answer is cleared first, so nothing from an earlier lookup survives a failure. A resolver
// set in the settings replaces the system's.
bool resolve(const HostLookupSettings& settings, const std::string& name, SystemResolverAnswer* answer)
{
    *answer = SystemResolverAnswer{};
    if (settings.resolver)
        return settings.resolver(name, answer);
    return systemResolve(name, answer);
}

// Gives 0 to 25 for a letter of either case, and -1 for another character or a position outside
// the text.
int letterAt(const std::string& text, int position)
{
    if (position < 0 || static_cast<size_t>(position) >= text.size())
        return -1;
    int c = std::tolower(static_cast<unsigned char>(text[static_cast<size_t>(position)]));
    return c >= 'a' && c <= 'z' ? c - 'a' : -1;
}

// The resolver's answer with the remap applied where the canonical name asks for it.
unsigned int remapped(const HostLookupSettings& s, const SystemResolverAnswer& answer)
{
    // The table needs 26 rows of 256 bytes, 6656 in all; with a smaller one the indexing below
    // could run past its end.
    if (!s.remap || answer.aliasCount < 1 || s.remapTable.size() < 26 * 256)
        return answer.address;
    // Both marker letters must stand at their positions in the canonical name, or the address is
    // returned unchanged.
    for (int i = 0; i < 2; ++i) {
        int marker = std::tolower(static_cast<unsigned char>(s.remapMarker[i])) - 'a';
        if (letterAt(answer.canonicalName, s.remapMarkerPositions[i]) != marker)
            return answer.address;
    }
    int rows[4];
    for (int k = 0; k < 4; ++k) {
        rows[k] = letterAt(answer.canonicalName, s.remapLetterPositions[k]);
        if (rows[k] < 0)
            return answer.address;
    }
    unsigned char bytes[4];
    std::memcpy(bytes, &answer.address, 4);
    // A letter of the name picks the row and the address byte picks the column: letter c (row 2)
    // with byte 10 reads entry 2 * 256 + 10 = 522. The bytes are in network order, so the first
    // letter goes with the first dotted number.
    for (int k = 0; k < 4; ++k)
        bytes[k] = s.remapTable[static_cast<size_t>(rows[k]) * 256 + bytes[k]];
    unsigned int out = 0;
    std::memcpy(&out, bytes, 4);
    return out;
}

std::string objectName(const char* name, const HostLookupSettings& s)
{
    std::string tail = std::strlen(name) > 4 ? std::string(name + 4) : std::string();
    std::reverse(tail.begin(), tail.end());
    if (!s.substituteNames || s.nameSubstitution.size() != 26)
        return tail;
    // Letters are replaced and keep their case; digits, dots and hyphens stay as they are.
    for (char& c : tail) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z')
            c = s.nameSubstitution[u - 'a'];
        else if (u >= 'A' && u <= 'Z')
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.nameSubstitution[u - 'A'])));
    }
    return tail;
}

std::string unshift(const std::vector<char>& body, int base)
{
    std::string text(body.begin(), body.end());
    // The amount taken off grows by one with each byte and wraps at 256. With a base of 10, bytes
    // 59 and 57 become 59 - 10 = 49 ('1') and 57 - 11 = 46 ('.').
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - static_cast<unsigned int>(base + static_cast<int>(i)));
    return text;
}

// The download thread: one GET of the host's address file, then the hand-over.
void* GetFromAli(void* arg)
{
    auto* job = static_cast<HostLookupJob*>(arg);
    const HostLookupSettings& s = job->settings;

    // A failed allocation leaves the address at 0 but doesn't return early, since the hand-over at
    // the end must run in every case.
    auto request = std::unique_ptr<CVykHttpRequest>(new (std::nothrow) CVykHttpRequest);
    std::unique_ptr<CVykHttpResponse> response;
    if (request) {
        request->type = 0;
        request->url = s.baseAddress + objectName(job->name, s) + ".dat";
        // The response takes over the request, so this plain pointer is kept for the call and is
        // good as long as the response lives.
        CVykHttpRequest* sent = request.get();
        response.reset(new (std::nothrow) CVykHttpResponse(std::move(request)));
        CVykHttpClient* client = CVykHttpClient::getInstance();
        if (response && client)
            client->GetHttpResult(sent, response.get());
    }
    if (response && response->succeed && response->code == 200) {
        unsigned int ip = 0;
        // A body that doesn't decode to a dotted address leaves 0 in the job, and the caller then
        // keeps the resolver's answer.
        if (SWL_inet_aton(unshift(response->body, s.textShiftBase).c_str(), &ip) == 0)
            job->address.store(ip);
    }
    response.reset();

    // Once kPending is cleared while the caller still waits, the caller may free the job at any
    // moment, so nothing of it, s included, may be touched afterwards. If the caller left first,
    // the old value is 2 (kPending alone) and this thread frees the job.
    if ((job->flags.fetch_and(~kPending) & kWaiting) == 0)
        freeJob(job);
    return nullptr;
}

}  // namespace

unsigned int SWL_Gethostbyname4(const char* name)
{
    // The length limit matches the job's name array, so a name is refused here and never cut
    // short.
    if (!name || std::strlen(name) > kMaxName)
        return 0;
    const HostLookupSettings settings = GetHostLookupSettings();

    unsigned int start = VYK_CLIENT_LIB::GetTickCount();
    HostLookupJob* job = makeJob(name, settings);
    long thread = 0;
    if (job) {
        std::atomic<bool> running{false};
        thread = VYK_CLIENT_LIB::PUB_CreateThread(GetFromAli, job, &running);
        // Without a thread there is nobody to share the job with. It is freed at once, and the
        // lookup goes on with the resolver alone.
        if (!thread) {
            freeJob(job);
            job = nullptr;
        }
    }

    SystemResolverAnswer answer;
    unsigned int address = resolve(settings, name, &answer) ? remapped(settings, answer) : 0;
    if (!job)
        return address;

    // The deadline counts from before the thread was started. When the resolver alone has used it
    // up, no further wait is added, yet a download that has already ended is still used below.
    if (!VYK_CLIENT_LIB::PUB_IsTimeOut(start, settings.fileDeadlineMs)) {
        // The wait ends as soon as the download does: once it has, won or failed, there is
        // nothing more to wait for.
        const unsigned int waitStart = VYK_CLIENT_LIB::GetTickCount();
        const unsigned int kStepMs = 10;
        NetCancelGroup* cancel = NetCancelGroup::Current();
        // Looks every 10 ms for the end of the download, the time limit or a cancel of the
        // thread's group. The last two leave kPending set, so the resolver's address is returned.
        while ((job->flags.load() & kPending) && !VYK_CLIENT_LIB::PUB_IsTimeOut(waitStart, settings.waitForFileMs) &&
               !(cancel && cancel->Cancelled()))
            VYK_CLIENT_LIB::PUB_Sleep(kStepMs);
    }

    // The old value decides: 3 means the download still runs and inherits the job, while 1 means
    // it has ended and the job is freed here.
    if (job->flags.fetch_and(~kWaiting) & kPending) {
        // The download goes on alone and frees the job when it ends.
        pthread_detach(static_cast<pthread_t>(thread));
        return address;
    }
    // The thread has already given up the job and is about to return, so the join is short; it
    // also releases the thread's resources.
    pthread_join(static_cast<pthread_t>(thread), nullptr);
    unsigned int downloaded = job->address.load();
    freeJob(job);
    return downloaded != 0 ? downloaded : address;
}

int SWL_Gethostbyname4(const char* name, char* text)
{
    unsigned int ip = SWL_Gethostbyname4(name);
    if (ip == 0)
        return -1;
    if (text)
        SWL_inet_ntoa_r(ip, text);
    return 0;
}

unsigned int SWL_Gethostbyname3(const char* name)
{
    if (!name)
        return 0;
    unsigned int ip = 0;
    if (SWL_inet_aton(name, &ip) == 0)
        return ip;
    SystemResolverAnswer answer;
    return resolve(GetHostLookupSettings(), name, &answer) ? answer.address : 0;
}

int SWL_Gethostbyname3(const char* name, char* text)
{
    unsigned int ip = SWL_Gethostbyname3(name);
    if (ip == 0)
        return -1;
    if (text)
        SWL_inet_ntoa_r(ip, text);
    return 0;
}

HostLookupJobCounts SWL_HostLookupJobCounts()
{
    HostLookupJobCounts c;
    // Reading freed before made keeps freed from exceeding made in the result, since a job is
    // counted as made before it can be freed.
    c.freed = g_freed.load();
    c.made = g_made.load();
    return c;
}
