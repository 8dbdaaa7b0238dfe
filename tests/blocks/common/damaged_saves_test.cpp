// Damaged saves of the tetromino, capsule, hexagon line-clear and block-popping games: the game
// starts fresh, and the file is set aside once (one ".damaged" copy, one log line) before a new
// game's save could replace it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "../blocks_tempdir.h"
#include "blocks/capsule/MarioSaveFile.h"
#include "blocks/hexline/HexBoard.h"
#include "blocks/hexline/HexSaveFile.h"
#include "blocks/popping/PopBoard.h"
#include "blocks/popping/PopSaveFile.h"
#include "blocks/tetromino/TetrisSaveFile.h"
#include "engine/Log.h"

namespace {

using blocks_test::BlocksTempDir;

struct Game {
    const char* name;
    const char* file;
    std::string payload;                // a record the game writes
    std::function<bool()> resumes;      // opens the save as the game does: true when it continues
};

std::string tetrisPayload() {
    TetrisSaveRecord r{};
    r.x = 3;
    r.y = 10;
    r.current[0][0] = 2;
    r.level = 1;
    uint8_t bytes[TETRIS_SAVE_SIZE];
    TetrisSaveEncode(r, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string hexPayload() {
    HexData d{};
    d.flag = 1;
    d.score = 40;
    for (auto& p : d.pieces) p = {3, 0};
    d.pieces[1] = {-1, -1};
    d.pieces[2] = {-1, -1};
    unsigned char bytes[HEX_DATA_SIZE];
    EncodeHexData(d, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string capsulePayload() {
    static MarioGameArch r;  // 39 kB: kept off the stack
    r = MarioGameArch{};
    r.state = 1;
    r.stock = 5;
    // The falling capsule just above the bottle.
    r.capsules[0] = {20, 4, 0, 1, 1, {{0, 0, 1, 20, 4, 0, 1, 1}, {0, 1, 1, 20, 5, 1, 1, 2}}};
    std::string bytes(MARIO_SAVE_SIZE, '\0');
    MarioSaveEncode(r, reinterpret_cast<uint8_t*>(&bytes[0]));
    return bytes;
}

const Game kGames[] = {
    {"tetromino", "CTetrisGame.dat", tetrisPayload(), [] { return TetrisSaveFile("CTetrisGame.dat").HasSaveGame(); }},
    {"capsule", "DrMario.data", capsulePayload(),
     [] {
         static MarioGameArch record;
         return MarioSaveFile("DrMario.data").ReadData(&record) == 0 && record.state != 0;
     }},
    {"hexagon line-clear", "hex.data", hexPayload(),
     [] {
         HexBoard board("hex.data");
         return board.start() || board.getScore() != 0;
     }},
    {"block popping", "standard.data", "{\"SavePositionPre\":\"\",\"SavePosition\":\"0,1\",\"SaveScore\":30}",
     [] {
         PopBoard board;
         return PopSaveFile("standard.data").read(board, 0) || board.getTotalScore() != 0;
     }},
};

struct Damage {
    const char* name;
    std::function<std::string(const std::string& record)> apply;
};

const Damage kDamages[] = {
    {"cut", [](const std::string& r) { return r.substr(0, r.size() / 2); }},
    {"flipped", [](const std::string& r) {
         std::string out = r;
         out[1] = static_cast<char>(out[1] ^ 0x5a);  // the length no longer meets the end mark
         return out;
     }},
    {"zero-filled", [](const std::string& r) { return std::string(r.size(), '\0'); }},
    {"wrong size", [](const std::string& r) {
         // A whole record whose payload is one byte short of the game's.
         const std::string payload = r.substr(4, r.size() - 8);
         return BlocksTempDir::record(payload.substr(0, payload.size() - 1));
     }},
};

int setAsideLines() {
    int n = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.find("set aside") != std::string::npos) ++n;
    return n;
}

TEST(DamagedSaves, EachBlockGameStartsFreshAndSetsTheFileAsideOnce) {
    for (const Game& game : kGames) {
        const std::string sound = BlocksTempDir::record(game.payload);
        {
            BlocksTempDir dir;
            dir.writeRaw(game.file, sound);
            EXPECT_TRUE(game.resumes()) << game.name << ": the sound record is a saved game";
            EXPECT_FALSE(dir.exists(std::string(game.file) + ".damaged")) << game.name;
        }
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(game.name) + ", " + damage.name);
            BlocksTempDir dir;
            const std::string damaged = damage.apply(sound);
            dir.writeRaw(game.file, damaged);
            engine::Log::clear();
            EXPECT_FALSE(game.resumes()) << "a new game starts";
            EXPECT_EQ(dir.readRaw(std::string(game.file) + ".damaged"), damaged) << "set aside as it was";
            EXPECT_EQ(setAsideLines(), 1);
            EXPECT_FALSE(game.resumes());
            EXPECT_EQ(setAsideLines(), 1) << "set aside once";
            EXPECT_EQ(dir.readRaw(std::string(game.file) + ".damaged"), damaged);
        }
    }
}

}  // namespace
