/*
 * Exercises CFileRD, which keeps one record in a file as a 4-byte length, an optional 8-byte
 * marker, the payload and the end mark "over". Tests store a record through one object and then
 * look at the raw bytes in the temporary folder, or call readBack, which opens another object on
 * the same name. Write has the record on disk when it returns, while Write_v2 and WriteSoon leave
 * it pending until the writer thread, a flush or the destructor puts it there. A buffer handed out
 * by Read goes back through ReleaseBuff.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <filesystem>

#include "common/CFileRD.h"
#include "engine/Log.h"
#include "support/TempDir.h"
#include "support/FileReplaceCounter.h"

using support::WritableTempDir;

namespace {

const char kName[] = "record.dat";

// Byte i takes bits 8i to 8i+7, so the low byte comes first whatever the byte order of the host:
// 1000 is 0x3E8 and gives E8 03 00 00.
std::string le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>(v >> (8 * i));
    }
    return s;
}

// Builds the expected file of an unscrambled record without help from the class under test, so an
// error in its layout cannot cancel itself out. A payload of 13 bytes gives 4 + 13 + 4 = 21 bytes.
std::string recordBytes(const std::string& payload)
{
    return le32(static_cast<uint32_t>(payload.size())) + payload + "over";
}

// Reads through a fresh object, as the next start of the app would.
struct ReadResult {
    bool ok;
    // Kept apart from ok, because a read can fail and still leave a buffer behind.
    bool handedOut;
    std::string payload;
};

ReadResult readBack(const char* name = kName)
{
    CFileRD file(name);
    char* buf = nullptr;
    // With -1 as the start value, a buffer that comes without a length leaves the payload empty
    // instead of copying a made-up number of bytes.
    int n = -1;
    ReadResult r;
    r.ok = file.Read(buf, n);
    r.handedOut = buf != nullptr;
    if (buf != nullptr && n >= 0) {
        // Copied by length and not as a C string, since payloads here may contain zero bytes.
        r.payload.assign(buf, static_cast<size_t>(n));
    }
    // Reached with a null pointer too, as when the file holds no record. The payload has been
    // copied by now, so nothing in the result points into the buffer.
    CFileRD::ReleaseBuff(buf);
    return r;
}

// Byte i is (13 * i + 7 * salt) mod 256. As 13 is odd, the bytes repeat only after 256 positions,
// so shifted or mixed data shows up. The salt moves the start: salt 1 begins 7, 20, 33 and salt 2
// begins 14, 27, 40.
std::string pattern(size_t n, int salt)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>((i * 13 + static_cast<size_t>(salt) * 7) & 0xFF);
    }
    return s;
}

// Polls until the file reads back `want`; the writer thread works on its own 30 ms cadence.
bool eventuallyReads(const std::string& want)
{
    // 200 rounds with a pause of 10 ms allow at least 2 seconds, many times the writer's cadence,
    // so a slow machine does not fail the test.
    for (int i = 0; i < 200; ++i) {
        ReadResult r = readBack();
        if (r.ok && r.payload == want) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class RecordFile : public ::testing::Test {
protected:
    // Made anew for each test, as the fixture is. Relative names given to CFileRD end up in this
    // folder, and path() is joined to them without a separator, so it has to end in one.
    WritableTempDir dir;
};

TEST_F(RecordFile, NewEmptyFileReadsAsNoRecordAndHandsOutNothing)
{
    ReadResult r = readBack();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.handedOut);
    EXPECT_EQ(access((dir.path() + kName).c_str(), F_OK), 0) << "a missing file is created empty";
}

TEST_F(RecordFile, RecordOnDiskKeepsTheLayoutLengthPayloadOver)
{
    const std::string payload = "hello, record";
    {
        CFileRD file(kName);
        ASSERT_TRUE(file.Write(payload.data(), static_cast<int>(payload.size()), false));
        int n = 0;
        file.getConfigLength(n);
        EXPECT_EQ(n, static_cast<int>(payload.size()));
    }
    EXPECT_EQ(dir.readRaw(kName), recordBytes(payload));
    ReadResult r = readBack();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.payload, payload);
}

TEST_F(RecordFile, ReadBufferIsZeroTerminatedBehindThePayload)
{
    CFileRD file(kName);
    ASSERT_TRUE(file.Write("abcdef", 6, false));
    char* buf = nullptr;
    int n = 0;
    ASSERT_TRUE(file.Read(buf, n));
    ASSERT_EQ(n, 6);
    // Index 6 lies one past the payload, so the buffer must hold at least n + 1 bytes. The
    // terminator is not counted in n.
    EXPECT_EQ(buf[6], '\0');
    EXPECT_STREQ(buf, "abcdef");
    CFileRD::ReleaseBuff(buf);
}

TEST_F(RecordFile, ShorterRecordAfterALongerOneReadsBackAlone)
{
    CFileRD file(kName);
    ASSERT_TRUE(file.Write(pattern(100, 1).data(), 100, false));
    ASSERT_TRUE(file.Write(pattern(10, 2).data(), 10, false));
    // The record replaces the file whole, so nothing of the old record stays behind it.
    EXPECT_EQ(dir.readRaw(kName).size(), 18u);
    char* buf = nullptr;
    int n = 0;
    EXPECT_TRUE(file.Read(buf, n));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), pattern(10, 2));
    CFileRD::ReleaseBuff(buf);
}

TEST_F(RecordFile, ScrambledRecordReadsBackAndIsScrambledOnDisk)
{
    const std::string payload = pattern(64, 3);
    {
        CFileRD file(kName);
        ASSERT_TRUE(file.Write(payload.data(), 64, true));
    }
    const std::string raw = dir.readRaw(kName);
    // Length, marker, payload and end mark make 80 bytes, so the payload starts at offset 12 and
    // the end mark at 76. The stored length counts the payload alone, without the marker.
    ASSERT_EQ(raw.size(), 4u + 8u + 64u + 4u);
    EXPECT_EQ(raw.substr(0, 4), le32(64));
    // The explicit size of 8 keeps the closing zero byte, which belongs to the marker. Without it
    // the string would stop after 7 letters.
    EXPECT_EQ(raw.substr(4, 8), std::string("encrypt\0", 8));
    EXPECT_EQ(raw.substr(76), "over");
    // Every byte carries the same non-zero XOR.
    const unsigned char key = static_cast<unsigned char>(raw[12] ^ payload[0]);
    // A key of 0 would leave the payload readable on disk, and the loop below would still pass.
    EXPECT_NE(key, 0);
    for (size_t i = 0; i < payload.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned char>(raw[12 + i] ^ payload[i]), key) << "byte " << i;
    }
    ReadResult r = readBack();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.payload, payload);
}

TEST_F(RecordFile, DamagedOrForeignFilesReadAsNoRecord)
{
    // The whole record has 48 bytes: length 0 to 3, payload 4 to 43, end mark 44 to 47. Cutting at
    // 20 leaves 16 payload bytes, at 44 the full payload without a mark, and at 46 the mark's
    // first two letters. The length 0xFFFFFFF0 is -16 when read as a signed number.
    const std::string good = recordBytes(pattern(40, 4));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the payload", good.substr(0, 20)},
        {"cut before the end mark", good.substr(0, 44)},
        {"cut inside the end mark", good.substr(0, 46)},
        {"wrong end mark", good.substr(0, 44) + "ovex"},
        {"negative length", le32(0xFFFFFFF0u) + pattern(40, 4) + "over"},
        {"length beyond the file", le32(1000) + pattern(40, 4) + "over"},
        {"only part of the length", std::string("\x05\x00", 2)},
        {"scrambled record cut after its marker", le32(10) + std::string("encrypt\0", 8)},
    };
    for (const Case& c : cases) {
        dir.writeRaw(kName, c.bytes);
        EXPECT_FALSE(readBack().ok) << c.what;
    }
}

// Each case starts with an older damaged copy in place. A damaged file must replace that copy,
// while an empty file or a whole record must leave it alone. In both events a new record can be
// written afterwards.
TEST_F(RecordFile, SetAsideKeepsOneCopyOfADamagedFileAndStartsAnEmptyRecord)
{
    const std::string aside = std::string(kName) + ".damaged";
    struct Case {
        const char* what;
        std::string bytes;  // "" with folder: a folder in the file's place
        bool folder;
        bool movesAside;
    } cases[] = {
        {"cut record", recordBytes(pattern(40, 1)).substr(0, 30), false, true},
        {"random bytes", pattern(300, 9), false, true},
        {"a folder in its place", "", true, true},
        {"an empty file", "", false, false},
        {"a whole record of no bytes", recordBytes(""), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // remove_all clears a plain file as well as a folder with something in it, and the
        // previous case may have left either.
        std::filesystem::remove_all(dir.path() + kName, ec);
        std::filesystem::remove_all(dir.path() + aside, ec);
        dir.writeRaw(aside, "an older damaged copy");
        if (c.folder) {
            ASSERT_EQ(mkdir((dir.path() + kName).c_str(), 0700), 0);
            // With a file inside, the folder cannot be removed by a plain rmdir, so it has to be
            // moved as a whole.
            dir.writeRaw(std::string(kName) + "/inside", "x");
        } else {
            dir.writeRaw(kName, c.bytes);
        }
        // Emptied for each case, so the line count below covers this case alone.
        engine::Log::clear();
        {
            CFileRD file(kName);
            // A folder in the place is moved aside on opening already.
            EXPECT_EQ(file.SetAside() || c.folder, c.movesAside);
            EXPECT_TRUE(file.Write("fresh", 5, false)) << "no fresh record after setting aside";
        }
        EXPECT_EQ(readBack().payload, "fresh");
        // Exactly one line, and one that holds the new name. A case that moves nothing must not
        // produce such a line.
        const bool loggedOnce = engine::Log::lines().size() == 1 && engine::Log::contains(aside);
        EXPECT_EQ(loggedOnce, c.movesAside) << "the set-aside file is not named by one log line";
        if (c.movesAside) {
            EXPECT_EQ(std::filesystem::is_directory(dir.path() + aside), c.folder);
            if (!c.folder) {
                EXPECT_EQ(dir.readRaw(aside), c.bytes) << "the damaged copy is not the file as it was";
            }
        } else {
            EXPECT_EQ(dir.readRaw(aside), "an older damaged copy");
        }
    }
}

TEST_F(RecordFile, ReadOnlyRecordIsStillRead)
{
    {
        CFileRD file(kName);
        ASSERT_TRUE(file.Write("kept record", 11, false));
    }
    ASSERT_EQ(chmod((dir.path() + kName).c_str(), 0444), 0);
    // For an ordinary user mode 0444 is enough to refuse writing, so the read can be checked in
    // this process.
    if (geteuid() != 0) {
        ASSERT_NE(access((dir.path() + kName).c_str(), W_OK), 0);
        EXPECT_EQ(readBack().payload, "kept record");
        return;
    }
    // Root writes any file whatever its mode: the read runs in a child that has given up root.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // fork copies output still waiting in the stdio buffers, and text flushed by both processes
    // would appear twice.
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reports by exit code alone: 3 for root not given up, 4 for a record still
    // writable, 1 for a wrong payload, 0 for success. _exit skips the destructors and exit
    // handlers, which are the parent's to run.
    if (pid == 0) {
        const uid_t nobody = 65534;
        // The user id goes last, because without root the process may no longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
        if (access((dir.path() + kName).c_str(), W_OK) == 0) _exit(4);
        _exit(readBack().payload == "kept record" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code, so this has to hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status)) << "the reading child crashed";
    EXPECT_NE(WEXITSTATUS(status), 3) << "the child could not give up root";
    EXPECT_NE(WEXITSTATUS(status), 4) << "the record stayed writable";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only record was not read back";
}

TEST_F(RecordFile, RecordOfOneToThreeBytesWithoutMarkerCannotBeReadBack)
{
    // Reading looks for the 8-byte marker first, so an unscrambled record needs 4 payload bytes.
    const struct {
        int n;
        bool readable;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}};
    // After the length, an unscrambled file holds n payload bytes and the 4 of the end mark. The
    // marker check needs 8 bytes there: n = 3 gives only 7, n = 4 gives exactly 8.
    for (const auto& c : cases) {
        // A name of its own for each size keeps the record of one case out of the next.
        std::string name = "short" + std::to_string(c.n) + ".dat";
        {
            CFileRD file(name.c_str());
            ASSERT_TRUE(file.Write("wxyz", c.n, false));
        }
        EXPECT_EQ(readBack(name.c_str()).ok, c.readable) << c.n << " bytes";
        // Scrambled, the marker makes any length readable.
        {
            CFileRD file(name.c_str());
            ASSERT_TRUE(file.Write("wxyz", c.n, true));
        }
        ReadResult r = readBack(name.c_str());
        EXPECT_TRUE(r.ok) << c.n << " scrambled bytes";
        EXPECT_EQ(r.payload, std::string("wxyz", static_cast<size_t>(c.n)));
    }
}

TEST_F(RecordFile, FailedWriteKeepsTheOldRecordAndLength)
{
    CFileRD file(kName);
    ASSERT_TRUE(file.Write("old record", 10, false));
    // The new record cannot be made beside the old one.
    ASSERT_EQ(mkdir((dir.path() + kName + ".tmp").c_str(), 0700), 0);
    EXPECT_FALSE(file.Write("the new, longer record", 22, false));
    int n = 0;
    file.getConfigLength(n);
    // The length is still that of the old record, not the 22 of the refused one, so it changes
    // only with a successful write.
    EXPECT_EQ(n, 10);
    char* buf = nullptr;
    EXPECT_TRUE(file.Read(buf, n));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "old record");
    CFileRD::ReleaseBuff(buf);
    // The read above went through the object that failed, this one goes through a new object, so
    // both views agree on the old record.
    EXPECT_EQ(readBack().payload, "old record");
}

TEST_F(RecordFile, LeftoverFromAnInterruptedWriteDoesNotDisturbTheRecord)
{
    {
        CFileRD file(kName);
        ASSERT_TRUE(file.Write("kept record", 11, false));
    }
    // Half a record stays under the temporary name, as after a stop in the middle of a write.
    // Reading must ignore it, and the next write must succeed in spite of it.
    dir.writeRaw(std::string(kName) + ".tmp", "half a rec");
    EXPECT_EQ(readBack().payload, "kept record");
    CFileRD file(kName);
    EXPECT_TRUE(file.Write("next record", 11, false));
    EXPECT_EQ(readBack().payload, "next record");
}

TEST_F(RecordFile, FileThatCannotBeOpenedFailsReadAndWrite)
{
    // The file is created when missing, but its parent folder is not, so this object has nothing
    // to read from or write to.
    CFileRD file("no-such-folder/record.dat");
    char* buf = nullptr;
    int n = 0;
    EXPECT_FALSE(file.Read(buf, n));
    EXPECT_EQ(buf, nullptr);
    EXPECT_FALSE(file.Write("data", 4, false));
    file.getConfigLength(n);
    EXPECT_EQ(n, 0);
}

TEST_F(RecordFile, BurstOfDeferredWritesCostsAFewDiskWritesAndKeepsTheLast)
{
    // Set up before the object exists, so replacements of the file are counted from the first one.
    support::FileReplaceCounter writes(dir.path(), kName);
    ASSERT_TRUE(writes.ok());
    std::string last;
    {
        CFileRD file(kName);
        for (int i = 0; i < 10; ++i) {
            // Lengths run from 50 to 140 in steps of 10, so no earlier record can be taken for the
            // last one.
            last = pattern(50 + static_cast<size_t>(i) * 10, i);
            EXPECT_TRUE(file.Write_v2(last.data(), static_cast<int>(last.size()), false));
        }
        // Waiting inside the scope shows that the last record can be read back while its object is
        // still alive, and not only after the destructor.
        ASSERT_TRUE(eventuallyReads(last));
    }
    EXPECT_GE(writes.count(), 1);
    // Ten records may cost up to three replacements, since the writer can wake during the burst.
    // Pending records must replace one another and not queue up.
    EXPECT_LE(writes.count(), 3);
    EXPECT_EQ(readBack().payload, last);
}

TEST_F(RecordFile, DeferredWriteStillPendingAtDestructionReachesTheDisk)
{
    const std::string payload = pattern(30, 5);
    {
        CFileRD file(kName);
        file.Write_v2(payload.data(), 30, true);
    }
    ReadResult r = readBack();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.payload, payload);
    // Whether the writer thread or the destructor wrote it, it keeps its scramble form.
    const std::string raw = dir.readRaw(kName);
    EXPECT_EQ(raw.substr(4, 8), std::string("encrypt\0", 8)) << "left pending, the record went out in the clear";
    // Length and marker take 12 bytes, then come 30 of payload and 4 of end mark, 46 in all.
    EXPECT_EQ(raw.size(), 12u + 30u + 4u);
}

TEST_F(RecordFile, DeferredWriteKeepsTheScrambleChoiceOfItsLatestRecord)
{
    CFileRD file(kName);
    const std::string plain = pattern(20, 6);
    const std::string secret = pattern(24, 7);
    // The two calls ask for different forms. Whether or not the writer gets to the first record,
    // the file must end in the form asked for by the second.
    file.Write_v2(plain.data(), 20, false);
    file.Write_v2(secret.data(), 24, true);
    ASSERT_TRUE(eventuallyReads(secret));
    EXPECT_EQ(dir.readRaw(kName).substr(4, 8), std::string("encrypt\0", 8));
}

TEST_F(RecordFile, WritersOnSeveralThreadsLeaveOneWholeRecord)
{
    std::vector<std::string> written;
    // Lengths run from 8 to 125 in steps of 3, each one used once, so a mix of two records matches
    // no entry. The list is complete before the threads start and is only read after that, so it
    // needs no lock.
    for (int i = 0; i < 40; ++i) {
        written.push_back(pattern(8 + static_cast<size_t>(i) * 3, i));
    }
    {
        CFileRD file(kName);
        std::atomic<bool> readerSawTorn(false);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while the threads run.
            threads.emplace_back([&, t] {
                // Steps of 4 give each thread ten records of its own and keep i even or odd.
                // Threads 0 and 2 therefore use Write, while 1 and 3 use Write_v2, and both ways
                // compete for the file.
                for (int i = t; i < 40; i += 4) {
                    const std::string& s = written[static_cast<size_t>(i)];
                    if (i % 2 == 0) {
                        file.Write(s.data(), static_cast<int>(s.size()), i % 3 == 0);
                    } else {
                        file.Write_v2(s.data(), static_cast<int>(s.size()), i % 3 == 0);
                    }
                }
            });
        }
        threads.emplace_back([&] {
            for (int k = 0; k < 40; ++k) {
                char* buf = nullptr;
                int n = 0;
                // A failed read is no error here, since the reader may come before the first
                // record. A read that succeeds must give one of the records whole.
                if (file.Read(buf, n)) {
                    bool known = false;
                    for (const std::string& s : written) {
                        known = known || std::string(buf, static_cast<size_t>(n)) == s;
                    }
                    if (!known) {
                        readerSawTorn = true;
                    }
                }
                CFileRD::ReleaseBuff(buf);
            }
        });
        // All threads must have ended before the object and the flag they refer to leave the
        // scope.
        for (std::thread& th : threads) {
            th.join();
        }
        EXPECT_FALSE(readerSawTorn.load());
    }
    ReadResult r = readBack();
    ASSERT_TRUE(r.ok);
    bool known = false;
    for (const std::string& s : written) {
        known = known || r.payload == s;
    }
    EXPECT_TRUE(known);
}

TEST(RecordFileXor, ScrambleIsItsOwnInverse)
{
    // The zero byte and 0xff show that the work goes by length and over the full byte range. With
    // 0x5C, 'a' (0x61) becomes 0x3D and 0xff becomes 0xA3.
    char buf[] = {'a', 'b', '\0', '\xff'};
    CFileRD::encrypt_xor(buf, 4, 0x5C);
    EXPECT_EQ(buf[0], static_cast<char>('a' ^ 0x5C));
    EXPECT_EQ(buf[3], static_cast<char>(0xff ^ 0x5C));
    CFileRD::decrypt_xor(buf, 4, 0x5C);
    EXPECT_EQ(std::string(buf, 4), std::string("ab\0\xff", 4));
}

}  // namespace

// A save handed to the writer must read back at once from the same object (a resumed game reads
// it in the same frame), keep its scramble choice whether the writer, a flush or the destructor
// writes it, and be on disk after a flush.
TEST_F(RecordFile, RecordHandedOverReadsAtOnceAndLandsWholeHoweverItIsWritten)
{
    enum class End { Flush, FlushAll, Destructor };
    const struct {
        End end;
        bool scramble;
    } cases[] = {{End::Flush, false}, {End::Flush, true}, {End::FlushAll, true}, {End::Destructor, true},
                 {End::Destructor, false}};
    for (const auto& c : cases) {
        const std::string old = pattern(40, 1);
        const std::string next = pattern(72, 2);
        {
            CFileRD file(kName);
            ASSERT_TRUE(file.Write(old.data(), 40, false));
            ASSERT_TRUE(file.WriteSoon(next.data(), 72, c.scramble));
            char* buf = nullptr;
            int n = 0;
            // No flush has run, so the object has to answer with the record just handed over,
            // though the file may still hold the old one.
            EXPECT_TRUE(file.Read(buf, n));
            EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), next);
            CFileRD::ReleaseBuff(buf);
            if (c.end == End::Flush) {
                EXPECT_TRUE(file.Flush());
            }
            if (c.end == End::FlushAll) {
                EXPECT_TRUE(CFileRD::FlushAll());
            }
            // In the destructor cases nothing has forced a write yet, so only the check after the
            // scope applies to them.
            if (c.end != End::Destructor) {
                EXPECT_EQ(readBack().payload, next);
            }
        }
        EXPECT_EQ(readBack().payload, next);
        // Bytes 4 to 11 hold the marker in a scrambled record and the first payload bytes in a
        // plain one. Comparing with the flag tests both directions.
        EXPECT_EQ(dir.readRaw(kName).substr(4, 8) == std::string("encrypt\0", 8), c.scramble);
    }
}

TEST_F(RecordFile, FlushAllWritesTheDeferredRecordsOfEveryOpenFile)
{
    CFileRD first("first.dat");
    CFileRD second("second.dat");
    first.Write_v2("first record", 12, false);
    second.Write_v2("second record", 13, false);
    // The static call has to reach objects it is not given, so each open file must be known to the
    // class.
    EXPECT_TRUE(CFileRD::FlushAll());
    EXPECT_EQ(readBack("first.dat").payload, "first record");
    EXPECT_EQ(readBack("second.dat").payload, "second record");
}

TEST_F(RecordFile, HandedOverRecordThatCannotBeWrittenLeavesTheOldOneAndFailsTheFlush)
{
    CFileRD file(kName);
    ASSERT_TRUE(file.Write("old record", 10, false));
    ASSERT_EQ(mkdir((dir.path() + kName + ".tmp").c_str(), 0700), 0);
    // Handing over succeeds, because no disk work is needed for that. The failure shows only in
    // the flush.
    ASSERT_TRUE(file.WriteSoon("the new, longer record", 22, false));
    EXPECT_FALSE(file.Flush());
    char* buf = nullptr;
    int n = 0;
    // After the failed flush the refused record no longer hides the old one, and Read agrees with
    // the disk again.
    EXPECT_TRUE(file.Read(buf, n));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "old record");
    CFileRD::ReleaseBuff(buf);
    EXPECT_EQ(readBack().payload, "old record");
}

// A screen opened again makes its record file before the screen it replaces lets go of its own.
TEST_F(RecordFile, SecondObjectOnTheFileReadsWhatTheFirstHasPending)
{
    CFileRD first(kName);
    ASSERT_TRUE(first.Write("old record", 10, false));
    ASSERT_TRUE(first.WriteSoon("latest record", 13, false));
    // The first object is still alive with its record pending while readBack opens the second, so
    // what is pending must be visible beyond the object that holds it.
    EXPECT_EQ(readBack().payload, "latest record");
}
