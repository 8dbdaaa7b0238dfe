#include "common/CFileRD.h"

#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "common/PUB_Thread.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

const char* const OVER_FLAG = "over";

namespace {

const char kMarker[8] = {'e', 'n', 'c', 'r', 'y', 'p', 't', '\0'};
// Files written with one value are read only with the same value.
const unsigned char kScrambleByte = 0xA7;

void putLE32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

int32_t getLE32(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the record is in
// place either way, so that is not a failure of the write.
void syncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Every open record file, so the app's end can write what is still pending. Plain data that is
// never torn down: record files owned by other statics close after every destructor of this file.
pthread_mutex_t g_openFilesLock = PTHREAD_MUTEX_INITIALIZER;
CFileRD* g_firstOpen = nullptr;

class OpenFilesGuard {
public:
    OpenFilesGuard() { pthread_mutex_lock(&g_openFilesLock); }
    ~OpenFilesGuard() { pthread_mutex_unlock(&g_openFilesLock); }
    OpenFilesGuard(const OpenFilesGuard&) = delete;
    OpenFilesGuard& operator=(const OpenFilesGuard&) = delete;
};

}  // namespace

CFileRD::CFileRD(const char* name)
    : file(nullptr),
      len(0),
      pending(0),
      pendingLen(0),
      writerThread(0),
      writerRunning(false),
      pendingScramble(false),
      pendingSoon(false),
      pendingSeq(0),
      lastWriteOk(true),
      opened(false),
      prevOpen(nullptr),
      nextOpen(nullptr)
{
    if (name != nullptr && name[0] != '\0') {
        path = engine::FileUtils::getInstance()->getWritablePath() + name;
    }
    {
        OpenFilesGuard g;
        // A screen opened again reads its save while the one it replaces still lives: what that
        // one has pending is written first.
        for (CFileRD* other = g_firstOpen; other != nullptr; other = other->nextOpen) {
            if (!path.empty() && other->path == path) {
                other->Flush();
            }
        }
        nextOpen = g_firstOpen;
        if (g_firstOpen != nullptr) {
            g_firstOpen->prevOpen = this;
        }
        g_firstOpen = this;
    }
    if (path.empty()) {
        return;
    }
    file = fopen(path.c_str(), "rb+");
    struct stat st;
    if (file == nullptr && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        setAsideLocked();
    }
    if (file == nullptr) {
        // A read-only record is still offered; writing replaces the file whole anyway.
        file = fopen(path.c_str(), "rb");
    }
    if (file == nullptr) {
        file = fopen(path.c_str(), "wb+");
    }
    if (file == nullptr) {
        return;
    }
    opened.store(true);
    unsigned char head[4];
    if (fread(head, 1, sizeof head, file) == sizeof head) {
        len = getLE32(head);
    }
}

CFileRD::~CFileRD()
{
    {
        OpenFilesGuard g;
        if (prevOpen != nullptr) {
            prevOpen->nextOpen = nextOpen;
        } else {
            g_firstOpen = nextOpen;
        }
        if (nextOpen != nullptr) {
            nextOpen->prevOpen = prevOpen;
        }
    }
    pendingLock.Lock();
    long thread = writerThread;
    writerRunning.store(false);
    pendingLock.CondSignal();  // the writer stops now, not after its wait
    pendingLock.UnLock();
    PUB_ExitThread(&thread, &writerRunning);

    pendingLock.Lock();
    writerThread = 0;
    // A record still pending is written in its own scramble form.
    pendingLock.UnLock();
    writePending();

    lock.Lock();
    if (file != nullptr) {
        fclose(file);
        file = nullptr;
    }
    lock.UnLock();
}

bool CFileRD::Write(const void* data, int n, bool scramble)
{
    if (n < 0 || (n > 0 && data == nullptr)) {
        return false;
    }
    CPUB_AutoLock guard(lock);
    if (file == nullptr) {
        return false;
    }

    const size_t head = scramble ? 12 : 4;
    std::vector<unsigned char> record(head + static_cast<size_t>(n) + 4);
    putLE32(record.data(), static_cast<uint32_t>(n));
    if (scramble) {
        memcpy(record.data() + 4, kMarker, sizeof kMarker);
    }
    if (n > 0) {
        memcpy(record.data() + head, data, static_cast<size_t>(n));
        if (scramble) {
            encrypt_xor(reinterpret_cast<char*>(record.data() + head), n, kScrambleByte);
        }
    }
    memcpy(record.data() + head + static_cast<size_t>(n), OVER_FLAG, 4);

    const std::string next = path + ".tmp";
    FILE* out = fopen(next.c_str(), "wb+");
    if (out == nullptr) {
        return false;
    }
    bool ok = fwrite(record.data(), 1, record.size(), out) == record.size() && fflush(out) == 0 &&
              fsync(fileno(out)) == 0;
    if (ok && rename(next.c_str(), path.c_str()) != 0) {
        ok = false;
    }
    if (!ok) {
        fclose(out);
        unlink(next.c_str());
        return false;
    }
    syncFolderOf(path);
    // The new file is the record file now; the old stream points at the replaced one.
    fclose(file);
    file = out;
    len = n;
    return true;
}

bool CFileRD::Write_v2(const void* data, int n, bool scramble)
{
    return handOver(data, n, scramble, false);
}

bool CFileRD::WriteSoon(const void* data, int n, bool scramble)
{
    // Not the file's lock: the writer holds it through a sync.
    if (!opened.load()) {
        return false;
    }
    return handOver(data, n, scramble, true);
}

bool CFileRD::handOver(const void* data, int n, bool scramble, bool wake)
{
    if (n < 0 || (n > 0 && data == nullptr)) {
        return false;
    }
    {
        CPUB_AutoLock guard(pendingLock);
        pendingScramble = scramble;
        if (writerThread == 0) {
            writerThread = PUB_CreateThread(writerLoop, this, &writerRunning);
        }
        const char* bytes = static_cast<const char*>(data);
        pendingBuf.assign(bytes, bytes + n);  // a record not yet written is replaced by this one
        pendingLen = n;
        pending = 1;
        pendingSoon = wake;
        ++pendingSeq;
    }
    // Signalled after unlocking: a writer woken while the lock is held would take the processor
    // from the caller only to wait for the lock.
    if (wake) {
        pendingLock.CondSignal();
    }
    return true;
}

void CFileRD::writePending()
{
    std::lock_guard<std::mutex> order(flushLock);
    pendingLock.Lock();
    if (pending == 0) {
        pendingLock.UnLock();
        return;
    }
    // Kept pending while it is written, so a read meanwhile still sees it.
    std::vector<char> buf = pendingBuf;
    const int n = pendingLen;
    const bool scramble = pendingScramble;
    const uint64_t seq = pendingSeq;
    pendingLock.UnLock();

    const bool ok = Write(buf.data(), n, scramble);
    lastWriteOk.store(ok);

    pendingLock.Lock();
    if (pendingSeq == seq) {
        pending = 0;
        pendingBuf.clear();
    }
    pendingLock.UnLock();
}

bool CFileRD::Flush()
{
    writePending();
    return lastWriteOk.load();
}

bool CFileRD::FlushAll()
{
    OpenFilesGuard g;
    bool ok = true;
    for (CFileRD* f = g_firstOpen; f != nullptr; f = f->nextOpen) {
        ok = f->Flush() && ok;
    }
    return ok;
}

void* CFileRD::writerLoop(void* arg)
{
    CFileRD* self = static_cast<CFileRD*>(arg);
    while (self->writerRunning.load()) {
        self->writePending();
        self->pendingLock.Lock();
        // A pause between writes makes a burst of deferred records cost one write; WriteSoon and
        // the destructor cut it short.
        const bool due = self->pending != 0 && self->pendingSoon;
        if (!due && self->writerRunning.load()) {
            struct timespec deadline;
            self->pendingLock.CondTimedWait(30, &deadline);
        }
        self->pendingLock.UnLock();
    }
    return nullptr;
}

bool CFileRD::Read(char*& out, int& outLen)
{
    out = nullptr;
    outLen = 0;
    {
        CPUB_AutoLock pendingGuard(pendingLock);
        if (pending != 0) {
            out = new (std::nothrow) char[static_cast<size_t>(pendingLen) + 1];
            if (out == nullptr) {
                return false;
            }
            if (pendingLen > 0) {
                memcpy(out, pendingBuf.data(), static_cast<size_t>(pendingLen));
            }
            out[pendingLen] = '\0';
            outLen = pendingLen;
            return pendingLen > 0;
        }
    }
    CPUB_AutoLock guard(lock);
    if (file == nullptr || len == 0) {
        return false;
    }
    if (fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    long size = ftell(file);
    if (len < 0 || size < 4 || static_cast<long>(len) > size - 4) {
        return false;
    }

    out = new (std::nothrow) char[static_cast<size_t>(len) + 1];
    if (out == nullptr) {
        return false;
    }
    outLen = len;

    unsigned char marker[8];
    if (fseek(file, 4, SEEK_SET) != 0 || fread(marker, 1, sizeof marker, file) != sizeof marker) {
        return false;
    }
    bool scrambled = memcmp(marker, kMarker, 7) == 0;
    if (!scrambled && fseek(file, 4, SEEK_SET) != 0) {
        return false;
    }
    if (fread(out, 1, static_cast<size_t>(len), file) != static_cast<size_t>(len)) {
        return false;
    }
    if (scrambled) {
        decrypt_xor(out, len, kScrambleByte);
    }
    out[len] = '\0';

    char end[4] = {0, 0, 0, 0};
    size_t got = fread(end, 1, sizeof end, file);
    (void)got;  // a missing end mark reads as zeros
    return memcmp(end, OVER_FLAG, 4) == 0;
}

bool CFileRD::SetAside()
{
    CPUB_AutoLock guard(lock);
    if (file == nullptr || fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = ftell(file);
    if (size <= 0) {
        return false;
    }
    // A whole record of no bytes reads as nothing too, but it is sound.
    unsigned char empty[8];
    if (size == sizeof empty && fseek(file, 0, SEEK_SET) == 0 && fread(empty, 1, sizeof empty, file) == sizeof empty &&
        getLE32(empty) == 0 && memcmp(empty + 4, OVER_FLAG, 4) == 0) {
        return false;
    }
    return setAsideLocked();
}

bool CFileRD::setAsideLocked()
{
    const std::string aside = path + ".damaged";
    if (file != nullptr) {
        fclose(file);
        file = nullptr;
    }
    // One copy is kept: the older one goes, whatever it is.
    std::error_code ignored;
    std::filesystem::remove_all(aside, ignored);
    const bool moved = rename(path.c_str(), aside.c_str()) == 0;
    if (moved) {
        engine::log("record file %s did not read; set aside as %s, starting afresh", path.c_str(), aside.c_str());
        syncFolderOf(path);
        file = fopen(path.c_str(), "wb+");
    } else {
        engine::log("record file %s did not read and cannot be set aside", path.c_str());
        file = fopen(path.c_str(), "rb+");
        if (file == nullptr) {
            file = fopen(path.c_str(), "rb");
        }
    }
    len = 0;
    return moved;
}

void CFileRD::ReleaseBuff(char* buf)
{
    delete[] buf;
}

void CFileRD::getConfigLength(int& n)
{
    CPUB_AutoLock guard(lock);
    n = len;
}

void CFileRD::encrypt_xor(char* buf, int n, unsigned char key)
{
    if (buf == nullptr) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        buf[i] = static_cast<char>(static_cast<unsigned char>(buf[i]) ^ key);
    }
}

void CFileRD::decrypt_xor(char* buf, int n, unsigned char key)
{
    encrypt_xor(buf, n, key);
}

void CFileRD::debug_xor(const char* data, int n)
{
    if (data == nullptr) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        printf("%3c", data[i]);
    }
    printf("\n");
}
