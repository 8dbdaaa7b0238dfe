#pragma once
// One record (a byte block of any length) kept in one file of the writable folder.
//
// Layout, integers little-endian: payload length n (signed 32-bit); the 8-byte marker
// "encrypt\0" only when the payload is scrambled; the n payload bytes (each XORed with one fixed
// byte when scrambled); the end mark "over". A read succeeds only when the end mark follows the
// payload, so a half-written or foreign file is recognised.
//
// Write replaces the file with the new record at once and forces it to storage: the record goes
// to a file beside the old one, which is then renamed over it, so a reader (or the next start
// after a crash or a full disk) finds either the whole old record or the whole new one.
// Write_v2 hands the record to the file's writer thread, which keeps only the latest pending
// record and writes it within 30 ms; WriteSoon hands it over and wakes the writer at once, so a
// save that must not wait still costs the caller no disk time. Read sees a pending record; what is
// still pending is written when the object goes, or by Flush / FlushAll (the app's end).
// One file has one CFileRD at a time.
#include <stdint.h>
#include <stdio.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "common/CPUB_Lock.h"

// The end mark of a record: the four letters "over", without a terminating zero on disk.
extern const char* const OVER_FLAG;

class CFileRD {
public:
    // name is taken directly after the writable folder.
    explicit CFileRD(const char* name);
    ~CFileRD();
    CFileRD(const CFileRD&) = delete;
    CFileRD& operator=(const CFileRD&) = delete;

    // Replaces the record and forces it to storage; false when it could not be written (the old
    // record then stays).
    bool Write(const void* data, int n, bool scramble);
    // Deferred write; true unless the arguments are invalid (write errors are not reported).
    bool Write_v2(const void* data, int n, bool scramble);
    // Written and synced by the writer thread straight away; true unless the arguments are
    // invalid or the file could not be opened. A failed write leaves the old record.
    bool WriteSoon(const void* data, int n, bool scramble);
    // Writes what is pending on the calling thread; false when the last write failed.
    bool Flush();
    // Flush on every open record file; false when any write failed.
    static bool FlushAll();
    // Reads the record into a new zero-terminated buffer of outLen + 1 bytes. Once out is
    // non-null the buffer is the caller's, whatever the result, and goes back through
    // ReleaseBuff. True only when the record is whole.
    bool Read(char*& out, int& outLen);
    static void ReleaseBuff(char* buf);
    // For a record that does not read or whose payload is not what its reader expects: moves the
    // file aside to "<name>.damaged" (replacing an older copy), logs one line naming it, and goes
    // on with an empty record. False (nothing moved) for an empty file or one that cannot move.
    bool SetAside();
    // The payload length as last read at opening or last written.
    void getConfigLength(int& n);

    // XOR each of the n bytes with key; the two are the same operation.
    static void encrypt_xor(char* buf, int n, unsigned char key);
    static void decrypt_xor(char* buf, int n, unsigned char key);
    static void debug_xor(const char* data, int n);

private:
    static void* writerLoop(void* arg);
    bool setAsideLocked();
    bool handOver(const void* data, int n, bool scramble, bool wake);
    // Writes the pending record, if any; lastWriteOk tells how the last write went.
    void writePending();

    FILE* file;
    int len;
    CPUB_Lock lock;          // the file and len
    CPUB_Lock pendingLock;   // the pending record; never held together with lock
    uint8_t pending;
    std::vector<char> pendingBuf;
    int pendingLen;
    long writerThread;
    std::atomic<bool> writerRunning;
    bool pendingScramble;
    bool pendingSoon;        // the pending record came through WriteSoon
    uint64_t pendingSeq;     // counts hand-overs, so a write in flight clears only its own record
    std::atomic<bool> lastWriteOk;
    std::atomic<bool> opened;  // the file was opened at construction
    CFileRD* prevOpen;         // the list of open record files
    CFileRD* nextOpen;
    std::mutex flushLock;    // held for a whole pending write, so an older record never lands last
    std::string path;
};
