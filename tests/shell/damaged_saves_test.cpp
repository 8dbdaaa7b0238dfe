// Every save and record of the writable folder, damaged in each way a file gets damaged: the
// reader must not crash (a deep file once overflowed the stack), must read it as no save, set it
// aside as "<name>.damaged" with one log line naming it, and leave the other files alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addone/AddOneSaveFile.h"
#include "blocks/common/GameRecord.h"
#include "blocks/dragdrop/FreeSaveFile.h"
#include "engine/Log.h"
#include "flychess/CGameData.h"
#include "shell/CComonGameData.h"
#include "support/TempDir.h"

namespace {

// Puts each kind of damage in the place of each reader's file, in a new temporary folder for every
// pair, and runs that reader on it. The checks then follow the file: a copy under the new name,
// one log line, an untouched neighbour, and a second read that again finds nothing. record()
// frames a payload with its length and an end mark, so the nested, wrong-shape and non-JSON cases
// sit inside an intact frame.
std::string record(const std::string& payload) {
    std::string bytes(4, '\0');
    const uint32_t n = static_cast<uint32_t>(payload.size());
    // The length goes in low byte first: gold=12 has 7 characters, so its record is 7, 0, 0, 0,
    // the text and the end mark, 15 bytes in all.
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(n >> (8 * i));
    return bytes + payload + "over";
}

std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

std::string randomBytes() {
    std::string bytes(500, '\0');
    // The fixed seed gives the same 500 bytes on each run, so a failure can be repeated.
    uint32_t x = 22;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

struct Reader {
    const char* file;
    // Reads the file as the game does; true when it read as no save.
    std::function<bool()> readsAsNothing;
};

// Each reader says "no save" in its own way; for common.json it is the default -7 coming back for
// gold.
const Reader kReaders[] = {
    {"data.json", [] { return FreeSaveFile("data.json").getLocalData().saved == 0; }},
    {"progress.dat",
     [] {
         _save_data_ data;
         return GameRecord::createRecord("progress.dat", PROGRESS_TYPE_GAME)->readRecord(data) <= 0;
     }},
    {"GameData.vyk",
     [] {
         CGameData save("GameData.vyk");
         std::vector<AirplaneInfo> planes;
         int flyer = 0, points = 0, over = 0;
         return save.ReadData("planes", planes, flyer, points, over) == -1 && planes.empty();
     }},
    {"addone.data", [] { return AddOneSaveFile::open("addone.data")->readGameData().position.empty(); }},
    {"common.json", [] { return ns_common::CComonGameData("common.json").GetIntForkey("gold", -7) == -7; }},
};

struct Damage {
    const char* what;
    std::string bytes;
    bool folder;  // a folder in the file's place
};

TEST(DamagedSaves, EachReaderSetsADamagedFileAsideWithOneLogLineAndStartsFresh) {
    // The cut row keeps 20 of 41 bytes: the length still says 33, but only 16 bytes of payload
    // follow and the end mark is gone.
    const Damage damages[] = {
        {"nested 200,000 deep", record(nested(200000)), false},
        {"objects nested deep inside a list", record("[" + std::string(150000, '{') + "]"), false},
        {"cut", record("{\"gold\": 12, \"planes\": [1, 2, 3]}").substr(0, 20), false},
        {"random bytes", randomBytes(), false},
        {"JSON of the wrong shape", record("[1, 2, 3, 4]"), false},
        {"not JSON", record("gold=12"), false},
        {"a folder in its place", "", true},
    };
    for (const Reader& reader : kReaders) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(reader.file) + ", " + damage.what);
            support::WritableTempDir dir;
            dir.writeRaw("neighbour.dat", record("{\"kept\": 1}"));
            if (damage.folder) {
                ASSERT_EQ(mkdir((dir.path() + reader.file).c_str(), 0700), 0);
            } else {
                dir.writeRaw(reader.file, damage.bytes);
            }
            // Emptied after the set-up, so the count below covers the first read alone.
            engine::Log::clear();
            EXPECT_TRUE(reader.readsAsNothing());
            const std::string aside = std::string(reader.file) + ".damaged";
            EXPECT_TRUE(dir.exists(aside)) << "not set aside";
            if (!damage.folder) {
                EXPECT_EQ(dir.readRaw(aside), damage.bytes) << "the copy is not the file as it was";
            }
            int naming = 0;
            // Adds 1 for each line that holds the name, so two lines fail just as none does.
            for (const std::string& line : engine::Log::lines()) naming += line.find(aside) != std::string::npos;
            EXPECT_EQ(naming, 1) << "one log line names the copy";
            EXPECT_EQ(dir.readRaw("neighbour.dat"), record("{\"kept\": 1}"));
            EXPECT_TRUE(reader.readsAsNothing()) << "the fresh file does not read";
        }
    }
}

}  // namespace
