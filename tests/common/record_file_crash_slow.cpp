/*
 * Kills a process while it writes records and checks that the file still holds one whole record.
 * In each round a forked child writes numbered records without end, the parent kills it after a
 * random delay, then reads the file and rebuilds the record from its number to compare. For
 * immediate writes a pipe carries the numbers whose Write has returned, which bounds what may be
 * found. The file is kept from round to round, so once a record has been seen, a later read must
 * not fail.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/CFileRD.h"
#include "common/PUB_Random.h"
#include "support/TempDir.h"

using support::WritableTempDir;

namespace {

const char kName[] = "crash.dat";
const int kKills = 200;
// Each round starts at round * 1000000, so dividing a sequence number by this gives the round that
// wrote it.
const int64_t kSeqPerRound = 1000000;

// A record names its own sequence number, and its length and every byte follow from it, so a
// torn or mixed record cannot pass for a written one.
int lengthFor(int64_t seq)
{
    // From 8, just room for the number, to 150007. Neighbours differ in length: 1000000 gives
    // 50008 and 1000001 gives 57927, so a mix of two records shows in the size as well.
    return 8 + static_cast<int>((seq * 7919) % 150000);
}

std::string recordFor(int64_t seq)
{
    std::string s(static_cast<size_t>(lengthFor(seq)), '\0');
    for (int i = 0; i < 8; ++i) {
        // The number goes into the first 8 bytes, lowest byte first, and seqOf puts it together in
        // the same order.
        s[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint64_t>(seq) >> (8 * i));
    }
    for (size_t i = 8; i < s.size(); ++i) {
        s[i] = static_cast<char>((static_cast<uint64_t>(seq) * 131 + i * 17) & 0xFF);
    }
    return s;
}

// The sequence number of a whole written record, or -1.
int64_t seqOf(const char* buf, int n)
{
    if (buf == nullptr || n < 8) {
        return -1;
    }
    uint64_t seq = 0;
    for (int i = 0; i < 8; ++i) {
        seq |= static_cast<uint64_t>(static_cast<unsigned char>(buf[i])) << (8 * i);
    }
    // The number read may itself be garbage. Rebuilding the record from it and comparing length
    // and bytes settles that, as lengthFor and recordFor depend on nothing else.
    const std::string want = recordFor(static_cast<int64_t>(seq));
    if (want.size() != static_cast<size_t>(n) || std::memcmp(want.data(), buf, want.size()) != 0) {
        return -1;
    }
    return static_cast<int64_t>(seq);
}

enum class Mode { Immediate, Deferred, HandedOver };

// Runs in the child until it is killed. Immediate writes report each sequence number whose
// Write has returned; deferred writes cannot know when they land, so they report nothing.
[[noreturn]] void writeForever(Mode mode, int64_t firstSeq, int reportFd)
{
    CFileRD file(kName);
    for (int64_t seq = firstSeq;; ++seq) {
        const std::string rec = recordFor(seq);
        // Every third record is scrambled, so plain and scrambled records keep replacing each
        // other in the file.
        const bool scramble = (seq % 3) == 0;
        if (mode == Mode::Immediate) {
            if (!file.Write(rec.data(), static_cast<int>(rec.size()), scramble)) {
                // Ends the child without running the exit handlers or flushing the output buffers
                // it inherited from the parent. The parent then sees a normal exit instead of
                // SIGKILL and fails the test.
                _exit(3);
            }
            // Sent after Write has returned, so a number in the pipe stands for a finished write.
            // Eight bytes go into a pipe in one piece, so the parent gets no half numbers.
            if (write(reportFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) {
                _exit(4);
            }
        } else if (mode == Mode::HandedOver) {
            file.WriteSoon(rec.data(), static_cast<int>(rec.size()), scramble);
            if (seq % 8 == 0) {
                usleep(200);  // a move now and then, each saved at once
            }
        } else {
            file.Write_v2(rec.data(), static_cast<int>(rec.size()), scramble);
            if (seq % 64 == 0) {
                usleep(200);  // let the writer thread in now and then, as a game between moves
            }
        }
    }
}

void killAtRandomMoments(Mode mode)
{
    WritableTempDir dir;
    PUB_SeedRandom(20240607);
    bool everWritten = false;
    int readable = 0;
    for (int round = 1; round <= kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int64_t firstSeq = round * kSeqPerRound;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeForever(mode, firstSeq, fds[1]);
        }
        close(fds[1]);
        // From 0 to 12 ms, so some kills come before the child has written anything and others in
        // the middle of a write.
        usleep(static_cast<useconds_t>(PUB_GetRandWithRange(0, 12000)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";

        int64_t lastReturned = -1, got = 0;
        // The child is dead by now, so the pipe holds all it will ever hold. Reading without
        // blocking ends when it is empty, and the last number is the newest finished write.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) {
            lastReturned = got;
        }
        close(fds[0]);
        if (lastReturned >= 0) {
            everWritten = true;
        }

        CFileRD file(kName);
        char* buf = nullptr;
        int n = 0;
        const bool ok = file.Read(buf, n);
        const int64_t seq = ok ? seqOf(buf, n) : -1;
        CFileRD::ReleaseBuff(buf);
        if (!ok) {
            // Finding no record is fine while the kills have come too early for a first one, but
            // not after a write has been reported or a record read.
            ASSERT_FALSE(everWritten) << "round " << round << ": the record was lost after one had been written";
            continue;
        }
        ASSERT_GE(seq, 0) << "round " << round << ": a torn or foreign record read as whole";
        // An older round is allowed, since the child may die before replacing its record; a number
        // from a later round cannot be genuine.
        ASSERT_LE(seq / kSeqPerRound, round) << "round " << round;
        if (lastReturned >= 0) {
            EXPECT_GE(seq, lastReturned) << "round " << round << ": a record whose Write had returned was lost";
            // The kill can fall between the write and its report, so one record more is allowed:
            // after 3000041 the file may hold 3000041 or 3000042.
            EXPECT_LE(seq, lastReturned + 1) << "round " << round;
        }
        // The deferred and handed-over modes report nothing, so for them a successful read is what
        // shows that a record exists.
        everWritten = true;
        ++readable;
    }
    // More than 100 of the 200 rounds must have read a record back.
    EXPECT_GT(readable, kKills / 2) << "the kills came too early to test anything";
}

TEST(RecordFileCrash, KilledDuringImmediateWritesLeavesOneWholeRecord)
{
    killAtRandomMoments(Mode::Immediate);
}

TEST(RecordFileCrash, KilledDuringDeferredWritesLeavesOneWholeRecord)
{
    killAtRandomMoments(Mode::Deferred);
}

TEST(RecordFileCrash, KilledWhileSavesAreHandedToTheWriterLeavesOneWholeRecord)
{
    killAtRandomMoments(Mode::HandedOver);
}

}  // namespace
