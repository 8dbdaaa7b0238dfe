#include "common/CFileRD.h"

#include <fcntl.h>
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

}  // namespace

CFileRD::CFileRD(const char* name)
    : file(nullptr),
      len(0),
      pending(0),
      pendingLen(0),
      writerThread(0),
      writerRunning(false),
      pendingScramble(false)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    path = engine::FileUtils::getInstance()->getWritablePath() + name;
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
    unsigned char head[4];
    if (fread(head, 1, sizeof head, file) == sizeof head) {
        len = getLE32(head);
    }
}

CFileRD::~CFileRD()
{
    pendingLock.Lock();
    long thread = writerThread;
    pendingLock.UnLock();
    PUB_ExitThread(&thread, &writerRunning);

    pendingLock.Lock();
    writerThread = 0;
    std::vector<char> last;
    int lastLen = 0;
    bool hadPending = pending != 0;
    bool lastScramble = pendingScramble;
    if (hadPending) {
        last.swap(pendingBuf);
        lastLen = pendingLen;
        pending = 0;
    }
    pendingLock.UnLock();
    if (hadPending) {
        Write(last.data(), lastLen, lastScramble);
    }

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
    if (n < 0 || (n > 0 && data == nullptr)) {
        return false;
    }
    CPUB_AutoLock guard(pendingLock);
    pendingScramble = scramble;
    if (writerThread == 0) {
        writerThread = PUB_CreateThread(writerLoop, this, &writerRunning);
    }
    const char* bytes = static_cast<const char*>(data);
    pendingBuf.assign(bytes, bytes + n);  // a record not yet written is replaced by this one
    pendingLen = n;
    pending = 1;
    return true;
}

void* CFileRD::writerLoop(void* arg)
{
    CFileRD* self = static_cast<CFileRD*>(arg);
    while (self->writerRunning.load()) {
        self->pendingLock.Lock();
        if (self->pending != 0) {
            std::vector<char> buf;
            buf.swap(self->pendingBuf);
            int n = self->pendingLen;
            bool scramble = self->pendingScramble;
            self->pending = 0;
            self->pendingLock.UnLock();
            self->Write(buf.data(), n, scramble);
            continue;
        }
        self->pendingLock.UnLock();
        PUB_Sleep(30);
    }
    return nullptr;
}

bool CFileRD::Read(char*& out, int& outLen)
{
    out = nullptr;
    outLen = 0;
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
