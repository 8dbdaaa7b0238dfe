// Every file the app keeps in its writable folder, damaged in each way a file gets damaged, then
// the app started on the screen that reads it: it must start, log the copy it set aside, and
// leave every other file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Plays each game once to fill a base folder with sound files, then goes through every fitting
// pair of kept file and damage. Each pair gets its own copy of that folder, has one file replaced
// by damaged content, and runs the host as a separate process on the scene its table row names.
// The exit status, the log and the folder are judged afterwards against the base folder, which
// must therefore stay as the plays left it. A new file or damage is a new table row, and a new
// kind of damage also needs its case in damageFile.
std::string record(const std::string& payload) {
    // The length goes in front as four bytes, lowest first, and "over" closes the record. The nine
    // characters of [1, 2, 3] thus become 09 00 00 00, the text and the end mark, 17 bytes in all.
    std::string bytes(4, '\0');
    const uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(n >> (8 * i));
    return bytes + payload + "over";
}

std::string randomBytes() {
    std::string bytes(3000, '\0');
    // The fixed start value gives the same 3000 bytes in each run, so a failure can be repeated.
    uint32_t x = 22;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the byte is taken from
        // bits 16 to 23.
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

enum Kind { kJsonRecord, kBinaryRecord, kDatabase };

struct KeptFile {
    const char* name;
    Kind kind;
    const char* scene;   // the screen that reads it ("" the start menu)
    const char* script;  // a script under the source tree, or null for a short wait
    const char* aside;   // the copy's name
};

const KeptFile kFiles[] = {
    {"UserDefault.sqlite", kDatabase, "", nullptr, "UserDefault.sqlite.damaged-1"},
    {"vyk-shareconfig.data", kJsonRecord, "", nullptr, "vyk-shareconfig.data.damaged"},
    {"GameData.vyk", kJsonRecord, "CFlyingChessScene", nullptr, "GameData.vyk.damaged"},
    {"ADDONE.data", kJsonRecord, "ClickMeAddOneScene", nullptr, "ADDONE.data.damaged"},
    {"LudoChess.data", kBinaryRecord, "CLudoScene", nullptr, "LudoChess.data.damaged"},
    {"zhandoufly.data", kBinaryRecord, "CFlyFightScene", nullptr, "zhandoufly.data.damaged"},
    {"VykComCoin.db", kDatabase, "CNewChooseScene", "tests/services/host_coin_games.txt", "VykComCoin.db.damaged"},
};

enum DamageKind { kNested, kCut, kRandom, kWrongShape, kFolder, kForeignTable };

struct Damage {
    const char* what;
    DamageKind kind;
};

const Damage kDamages[] = {
    {"nested 200,000 deep", kNested}, {"cut", kCut},       {"random bytes", kRandom},
    {"JSON of the wrong shape", kWrongShape}, {"a folder in its place", kFolder}, {"a foreign table", kForeignTable},
};

// Cut, random bytes and a folder suit any file, while the other damages need content of the
// matching kind. With three JSON records, two binary records and two databases this makes 3 x 5 +
// 2 x 3 + 2 x 4 = 29 runs of the host.
bool applies(const KeptFile& file, const Damage& damage) {
    switch (damage.kind) {
        case kNested:
        case kWrongShape: return file.kind == kJsonRecord;
        case kForeignTable: return file.kind == kDatabase;
        default: return true;
    }
}

void damageFile(const std::string& path, const KeptFile& file, const Damage& damage) {
    std::error_code ec;
    // The content must be read before the removal below, because the cut is made from it.
    const std::string bytes = support::readWholeFile(path);
    // A journal left from the sound database could be played back by SQLite into the new file and
    // blur the damage.
    for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(path + side, ec);
    fs::remove_all(path, ec);
    auto put = [&path](const std::string& content) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    };
    switch (damage.kind) {
        case kNested: put(record(std::string(200000, '[') + std::string(200000, ']'))); break;
        case kWrongShape: put(record("[1, 2, 3]")); break;
        case kCut: {
            // A file kept empty so far is cut as a record would be.
            const std::string whole = bytes.empty() ? record("{\"ShareContent1\": \"a text\"}") : bytes;
            // The empty case builds a record of 4 + 27 + 4 = 35 bytes and keeps 35 / 2 + 1 = 18: a
            // length that still says 27, followed by only 14 characters of text.
            put(whole.substr(0, whole.size() / 2 + 1));
            break;
        }
        case kRandom: put(randomBytes()); break;
        case kFolder: fs::create_directory(path, ec); break;
        case kForeignTable: {
            sqlite3* db = nullptr;
            // The old file is gone, so SQLite creates a new one here. The result is a sound
            // database, and only its table can give it away.
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            const char* sql = file.name == std::string("VykComCoin.db") ? "CREATE TABLE coingift(x INTEGER)"
                                                                        : "CREATE TABLE data(k TEXT, v)";
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            break;
        }
    }
}

class DamagedFilesRun : public ::testing::Test {
protected:
    // Runs once for the suite, since the plays are slow. They share one folder, so that the files
    // of all the games gather in it.
    static void SetUpTestSuite() {
        s_base = new support::TempDir("damaged-files");
        // Each game once, so that each leaves its file.
        const struct {
            const char* script;
            const char* scene;
            long seed;
        } plays[] = {
            {"tests/addone/host_addone.txt", "", 7},          {"tests/flychess/host_classic_midgame.txt", "", 7},
            {"tests/flychess/host_ludo_midgame.txt", "", 7},  {"tests/flychess/host_fight_midgame.txt", "", 7},
            {"tests/services/host_coin_games.txt", "CNewChooseScene", 5},
        };
        for (const auto& p : plays) {
            support::HostProcessResult r = support::playHostScript(p.script, p.scene, p.seed, s_base->path() + "base");
            // One play without the Java part is enough to set the flag, and later plays cannot
            // clear it.
            s_withoutJava = s_withoutJava || support::ranWithoutJava(r);
        }
    }
    static void TearDownTestSuite() {
        delete s_base;
        s_base = nullptr;
    }

    static support::TempDir* s_base;
    static bool s_withoutJava;
};

support::TempDir* DamagedFilesRun::s_base = nullptr;
bool DamagedFilesRun::s_withoutJava = false;

TEST_F(DamagedFilesRun, TheAppStartsLogsTheCopyItSetAsideAndKeepsTheRest) {
    if (s_withoutJava) GTEST_SKIP() << "this build runs the host without the Java part";
    const std::string base = s_base->path() + "base/writable/";
    // The results of the plays are not checked in the set-up, so a play that left no file is
    // caught here, before any damage is done.
    for (const KeptFile& file : kFiles) ASSERT_TRUE(fs::exists(base + file.name)) << file.name << " was not made";
    int run = 0;
    for (const KeptFile& file : kFiles) {
        for (const Damage& damage : kDamages) {
            if (!applies(file, damage)) continue;
            SCOPED_TRACE(std::string(file.name) + ", " + damage.what);
            // A numbered folder for each pair keeps the damage and the copies set aside in one run
            // out of the next.
            const std::string work = s_base->path() + "run" + std::to_string(++run);
            fs::create_directories(work + "/writable");
            fs::copy(base, work + "/writable", fs::copy_options::recursive);
            const std::string damaged = work + "/writable/" + file.name;
            damageFile(damaged, file, damage);
            support::HostProcessResult r;
            if (file.script) {
                // The script and seed are those that made the coin file in the base folder, now
                // played over the damaged one.
                r = support::playHostScript(file.script, file.scene, 5, work);
            } else {
                std::vector<std::string> args = {"--headless", "--writable", work + "/writable", "--snapshot-dir",
                                                 work + "/shots", "--script", work + "/wait.txt"};
                FILE* f = std::fopen((work + "/wait.txt").c_str(), "w");
                ASSERT_NE(f, nullptr);
                std::fputs("wait 1\n", f);
                std::fclose(f);
                if (file.scene[0]) {
                    args.push_back("--scene");
                    args.push_back(file.scene);
                }
                r = support::runHostProcess(args, 60);
            }
            EXPECT_EQ(r.status, 0) << "the app did not start or run: " << r.output.substr(0, 2000);
            EXPECT_TRUE(fs::exists(work + "/writable/" + file.aside)) << "not set aside";
            EXPECT_NE(r.output.find(file.aside), std::string::npos) << "no log line names the copy";
            // The walk is over the base folder, so files that only the run made, such as the copy
            // set aside, are not compared.
            for (const auto& entry : fs::directory_iterator(base)) {
                const std::string name = entry.path().filename().string();
                // The prefix test leaves out the settings database together with its side files,
                // whichever file was damaged.
                if (name == file.name || name.rfind("UserDefault.sqlite", 0) == 0) continue;
                if (file.script && name == "VykComCoin.db") continue;  // the coin pages write it
                EXPECT_EQ(support::readWholeFile(work + "/writable/" + name), support::readWholeFile(entry.path().string()))
                    << name << " changed";
            }
            std::error_code ec;
            // HasFailure looks at the whole test, so after a first failure the folders of later
            // pairs stay as well.
            if (!HasFailure()) fs::remove_all(work, ec);
        }
    }
}

}  // namespace
