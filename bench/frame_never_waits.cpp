// What the frame pays for a save, a settings read, a file lookup and a network round trip, each
// beside what it paid before, in one run:
// - a classic save synced on the calling thread, and handed to the record file's writer (the
//   writable folder is a real disk folder, below the current one);
// - a settings read from the store's memory, and the SQLite read with a fresh statement;
// - a settings write (a gold change: one group of three values) committed on the calling thread,
//   and handed to the store's writer;
// - a picture name found through 21 search paths, from the cache and looked up again;
// - a 200-byte request and reply of the framed client on loopback, and of a plain blocking socket.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/CFileRD.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "netlib/VYKClient.h"
#include "support/FakeFramePeer.h"

namespace {

// A folder below the current one (a disk, unlike /tmp on many machines), gone at the end.
class DiskFolder {
public:
    DiskFolder() {
        char pattern[] = "./bench-frame-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = std::filesystem::absolute(made ? made : ".").string() + "/";
        previous = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(path);
        engine::UserDefault::getInstance()->setFilePath(path + "UserDefault.sqlite");
    }
    ~DiskFolder() {
        engine::UserDefault::getInstance()->close();
        engine::UserDefault::getInstance()->setFilePath("");
        engine::FileUtils::getInstance()->setWritablePath(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path, previous;
};

// About the size of a classic save.
const std::string kSave(620, 's');

void BM_ClassicSaveSyncedOnTheFrame(benchmark::State& state) {
    DiskFolder folder;
    CFileRD file("GameData.vyk");
    for (auto _ : state) file.Write(kSave.data(), static_cast<int>(kSave.size()), false);
}
BENCHMARK(BM_ClassicSaveSyncedOnTheFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ClassicSaveHandedToTheWriter(benchmark::State& state) {
    DiskFolder folder;
    CFileRD file("GameData.vyk");
    // Back to back, so the writer is mostly busy syncing the one before: the caller still only
    // hands the record over.
    for (auto _ : state) file.WriteSoon(kSave.data(), static_cast<int>(kSave.size()), false);
    file.Flush();
}
BENCHMARK(BM_ClassicSaveHandedToTheWriter)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsReadFromMemory(benchmark::State& state) {
    DiskFolder folder;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("SoundSwitch", true);
    for (auto _ : state) benchmark::DoNotOptimize(settings->getBoolForKey("SoundSwitch", false));
}
BENCHMARK(BM_SettingsReadFromMemory);

void BM_SettingsReadThroughSqlite(benchmark::State& state) {
    DiskFolder folder;
    engine::UserDefault::getInstance()->setBoolForKey("SoundSwitch", true);
    engine::UserDefault::getInstance()->close();
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path + "UserDefault.sqlite").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("no store");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, value FROM data WHERE key=?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "SoundSwitch", -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SettingsReadThroughSqlite);

// A gold change: the total and its two counters, one group.
void goldChange(engine::UserDefault* settings, int gold) {
    settings->writeTogether([&] {
        settings->setIntegerForKey("User_Gold", gold);
        settings->setIntegerForKey("TagUsedGoldCount", gold / 2);
        settings->setIntegerForKey("TagGetGoldCount", gold * 2);
    });
}

// As every setter did before: its own transaction, synced before it returns.
void BM_SettingsWriteCommittedOnTheFrame(benchmark::State& state) {
    DiskFolder folder;
    engine::UserDefault::getInstance()->setIntegerForKey("User_Gold", 0);
    engine::UserDefault::getInstance()->close();
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path + "UserDefault.sqlite").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("no store");
        sqlite3_close(db);
        return;
    }
    int gold = 0;
    for (auto _ : state) {
        ++gold;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& kv : {std::make_pair("User_Gold", gold), std::make_pair("TagUsedGoldCount", gold / 2),
                               std::make_pair("TagGetGoldCount", gold * 2)}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, type, value) VALUES(?1, 1, ?2)", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, kv.first, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, kv.second);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SettingsWriteCommittedOnTheFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsWriteHandedToTheWriter(benchmark::State& state) {
    DiskFolder folder;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    int gold = 0;
    // Back to back, far faster than a game writes: the writer folds what piles up.
    for (auto _ : state) goldChange(settings, ++gold);
    settings->sync();
}
BENCHMARK(BM_SettingsWriteHandedToTheWriter)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 21 search paths, the picture in the last but one (the root comes after them).
class SearchedPicture {
public:
    SearchedPicture() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        root = files->getResourceRoot();
        paths = files->getSearchPaths();
        std::vector<std::string> searched;
        for (int i = 0; i < 21; ++i) searched.push_back(folder.path + "p" + std::to_string(i));
        files->createDirectory(folder.path + "p20");
        files->writeStringToFile("png", folder.path + "p20/dice_1.png");
        files->setSearchPaths(searched);
    }
    ~SearchedPicture() {
        engine::FileUtils::getInstance()->setResourceRoot(root);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
    DiskFolder folder;
    std::string root;
    std::vector<std::string> paths;
};

void BM_PictureLookupCached(benchmark::State& state) {
    SearchedPicture picture;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("dice_1.png"));
}
BENCHMARK(BM_PictureLookupCached);

void BM_PictureLookupThroughEveryPath(benchmark::State& state) {
    SearchedPicture picture;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (auto _ : state) {
        files->purgeCachedEntries();
        benchmark::DoNotOptimize(files->fullPathForFilename("dice_1.png"));
    }
}
BENCHMARK(BM_PictureLookupThroughEveryPath);

const int kPayload = 200;

void BM_RoundTripFramedClient(benchmark::State& state) {
    support::FakeFramePeer peer;
    VYKClient client("127.0.0.1", peer.Port());
    if (!client.Connected()) {
        state.SkipWithError("no connection to the fake peer");
        return;
    }
    const std::vector<char> payload(kPayload, 'p');
    std::vector<char> request;
    for (auto _ : state) {
        request = payload;  // the send scrambles in place
        char* out = nullptr;
        int outLen = 0;
        const bool ok = client.SendAndRecv(request.data(), kPayload, &out, &outLen);
        std::unique_ptr<char[]> reply(out);
        if (!ok) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
}
BENCHMARK(BM_RoundTripFramedClient)->Unit(benchmark::kMicrosecond)->UseRealTime();

bool readAll(int fd, char* buf, size_t n) {
    for (size_t got = 0; got < n;) {
        const ssize_t r = recv(fd, buf + got, n - got, 0);
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// The same frame size both ways over blocking sockets, the peer echoing it.
void BM_RoundTripPlainBlockingSocket(benchmark::State& state) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        state.SkipWithError("no listener");
        close(listener);
        return;
    }
    std::thread echo([listener] {
        const int fd = accept(listener, nullptr, nullptr);
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        char buf[4 + kPayload];
        while (readAll(fd, buf, sizeof buf) && send(fd, buf, sizeof buf, 0) == static_cast<ssize_t>(sizeof buf)) {
        }
        close(fd);
    });
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) state.SkipWithError("no connection");
    char buf[4 + kPayload] = {};
    for (auto _ : state) {
        if (send(fd, buf, sizeof buf, 0) != static_cast<ssize_t>(sizeof buf) || !readAll(fd, buf, sizeof buf)) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
    echo.join();
    close(listener);
}
BENCHMARK(BM_RoundTripPlainBlockingSocket)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
