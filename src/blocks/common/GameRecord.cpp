/*
 * Saves and restores a game in progress as a JSON file and keeps a few score figures in the user
 * defaults. writeRecord() writes the file first and only then adds its name to the list of saves;
 * readRecord() starts from defaults and lays over them the members it finds, setting aside a file
 * it cannot use. Both work only for PROGRESS_TYPE_GAME and report success for other kinds on
 * reading but failure on writing. The free functions work out level targets and rewards, count
 * item uses and move an old best score over once.
 */
#include "blocks/common/GameRecord.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "blocks/common/GameSetMode.h"
#include "common/CFileRD.h"
#include "common/PUB_String.h"
#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/JsonRead.h"
#include "engine/LocalStorage.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

// One table of names serves the JSON members, the user defaults and the old local storage, so
// changing an entry cuts off data already stored under it.
const char* key(GAME_SET_MODE_EX_KEY k) { return GAME_SET_MODE_STANDARD.keys[k]; }

// Entry i names itemCount[i], and the level table below names itemLevel[i], so both must list the
// items in the same order.
const GAME_SET_MODE_EX_KEY kItemKeys[SAVE_DATA_ITEMS] = {
    KEY_BUY_ITEM_MAGIC_COLOR, KEY_BUY_ITEM_LUCKY, KEY_BUY_ITEM_REFRESH,
    KEY_BUY_ITEM_UNDO,        KEY_BUY_ITEM_BREAK, KEY_BUY_ITEM_RETRY};
const GAME_SET_MODE_EX_KEY kItemLevelKeys[SAVE_DATA_ITEMS] = {
    KEY_BUY_ITEM_MAGIC_COLOR_LEVEL, KEY_BUY_ITEM_LUCKY_LEVEL, KEY_BUY_ITEM_REFRESH_LEVEL,
    KEY_BUY_ITEM_UNDO_LEVEL,        KEY_BUY_ITEM_BREAK_LEVEL, KEY_BUY_ITEM_RETRY_LEVEL};

const char* const kDefaultTime = "2000-01-01 00:00";

// An integer member when present; members of another type keep the default.
void readInt(const rapidjson::Value& root, const char* name, int& out) {
    auto it = root.FindMember(name);
    // A whole number outside int, such as 3000000000, fails IsInt() too and keeps the default.
    if (it != root.MemberEnd() && it->value.IsInt()) out = it->value.GetInt();
}

}  // namespace

std::unique_ptr<GameRecord> GameRecord::createRecord(const char* fileName, PROGRESS_TYPES kind) {
    return std::unique_ptr<GameRecord>(new GameRecord(fileName, kind));
}

GameRecord::GameRecord(const char* fileName, PROGRESS_TYPES kind)
    : m_fileName(fileName ? fileName : ""), m_kind(kind), m_file(new CFileRD(m_fileName.c_str())) {}

GameRecord::~GameRecord() = default;

bool GameRecord::isInUse(const char* fileName) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + (fileName ? fileName : "");
    // Tried first because "wb+" empties an existing file. True means the file could be opened, and
    // a file that was absent is left behind empty.
    FILE* file = std::fopen(path.c_str(), "rb+");
    if (!file) file = std::fopen(path.c_str(), "wb+");
    if (!file) {
        engine::log("In Use time = %d, Line = %d", static_cast<int>(PUB_GetTickCount()), 268);
        return false;
    }
    std::fclose(file);
    engine::log("not In Use time = %d, Line = %d", static_cast<int>(PUB_GetTickCount()), 264);
    return true;
}

int GameRecord::readRecordCostGlod(int score, int readCount) {
    // Saturates: the score and count may come from a damaged record.
    const long long cost = static_cast<long long>(readCount) * (score / 100);
    return cost > INT_MAX ? INT_MAX : cost < INT_MIN ? INT_MIN : static_cast<int>(cost);
}

int GameRecord::writeRecord(_save_data_ data, bool listed) {
    if (m_kind != PROGRESS_TYPE_GAME) return 0;

    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key(key(KEY_SAVE_POSITION));
    writer.String(data.position.c_str(), static_cast<rapidjson::SizeType>(data.position.size()));
    writer.Key(key(KEY_SAVE_SCORE));
    writer.Int(data.score);
    writer.Key(key(KEY_SAVE_HP));
    writer.Int(data.hp);
    for (int i = 0; i < SAVE_DATA_ITEMS; ++i) {
        writer.Key(key(kItemKeys[i]));
        writer.Int(data.itemCount[i]);
    }
    for (int i = 0; i < SAVE_DATA_ITEMS; ++i) {
        writer.Key(key(kItemLevelKeys[i]));
        writer.Int(data.itemLevel[i]);
    }
    writer.Key(key(KEY_SAVE_LEVEL));
    writer.Int(data.level);
    writer.Key(key(KEY_SAVE_READ_COUNT));
    // The stored count already includes the next reading, and the cost below uses the same raised
    // number: a count of 0 is saved as 1, with a score of 2550 costing 25.
    writer.Int(data.readCount + 1);
    writer.Key(key(KEY_SAVE_READ_COST_GOLD));
    writer.Int(readRecordCostGlod(data.score, data.readCount + 1));
    writer.Key(key(KEY_SAVE_PROGRESS_TIME));
    // strnlen stops at the end of the array, so a time without a terminator is not read past it.
    writer.String(data.time, static_cast<rapidjson::SizeType>(strnlen(data.time, sizeof data.time)));
    writer.EndObject();

    // A record that is not on disk must not be offered for reading back.
    if (!m_file->Write(text.GetString(), static_cast<int>(text.GetSize()), false)) return 0;

    if (!listed) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        const char* listKey = key(KEY_SAVE_PROGRESS_FILES);
        const std::string old = store->getStringForKey(listKey, "");
        // Newest first, parted by "||": adding "b" to "a" gives "b||a". The list is not searched
        // for the name, so the caller must pass listed as true for a file already in it.
        store->setStringForKey(listKey, old.empty() ? m_fileName : m_fileName + "||" + old);
    }
    return 1;
}

int GameRecord::readRecord(_save_data_& data) {
    // Success here leaves data untouched.
    if (m_kind != PROGRESS_TYPE_GAME) return 1;

    char* buffer = nullptr;
    int length = 0;
    const bool whole = m_file->Read(buffer, length);
    // Gives 0 with data unchanged. Only a failed read sets the file aside; one that was read but
    // is empty stays in place.
    if (!whole || !buffer || length <= 0) {
        CFileRD::ReleaseBuff(buffer);
        if (!whole) m_file->SetAside();
        return 0;
    }

    // Clears whatever the caller had in data, so a member missing from the file gets its default
    // and not a value from an earlier game. After a -1 below, data holds these defaults.
    data = _save_data_();
    data.hp = GAME_SET_MODE_STANDARD.startHP;
    data.level = 1;
    std::snprintf(data.time, sizeof data.time, "%s", kDefaultTime);

    rapidjson::Document doc;
    engine::parseJson(doc, buffer, static_cast<size_t>(length));
    CFileRD::ReleaseBuff(buffer);
    if (doc.HasParseError() || !doc.IsObject()) {
        m_file->SetAside();
        return -1;
    }

    auto position = doc.FindMember(key(KEY_SAVE_POSITION));
    if (position != doc.MemberEnd() && position->value.IsString()) {
        data.position.assign(position->value.GetString(), position->value.GetStringLength());
    }
    readInt(doc, key(KEY_SAVE_SCORE), data.score);
    readInt(doc, key(KEY_SAVE_HP), data.hp);
    for (int i = 0; i < SAVE_DATA_ITEMS; ++i) {
        readInt(doc, key(kItemKeys[i]), data.itemCount[i]);
        readInt(doc, key(kItemLevelKeys[i]), data.itemLevel[i]);
    }
    readInt(doc, key(KEY_SAVE_LEVEL), data.level);
    readInt(doc, key(KEY_SAVE_READ_COUNT), data.readCount);
    // Taken as stored and not worked out again from the score and count.
    readInt(doc, key(KEY_SAVE_READ_COST_GOLD), data.readCost);
    auto time = doc.FindMember(key(KEY_SAVE_PROGRESS_TIME));
    if (time != doc.MemberEnd() && time->value.IsString()) {
        // Keeps at most 55 bytes of the text, and fewer if the array is smaller; the result is
        // always terminated.
        std::snprintf(data.time, sizeof data.time, "%.55s", time->value.GetString());
    }
    return 1;
}

int getLevelScore(int level) {
    if (level < 1) return 2500;
    if (level == 1) return 1000;
    long long target = 2500;
    int step = 1500;
    int groupLength = 1;
    int inGroup = 0;
    // The step holds for groups of 1, 2, 3 and more levels and rises by 500 after each group.
    // Level 3 needs 2500 + 1500 = 4000, levels 4 and 5 add 2000 each for 6000 and 8000, and level
    // 6 adds 2500 for 10500. Stopping at INT_MAX also bounds the loop for a huge level.
    for (int l = 3; l <= level && target < INT_MAX; ++l) {
        target += step;
        if (++inGroup == groupLength) {
            ++groupLength;
            inGroup = 0;
            step += 500;
        }
    }
    return target < INT_MAX ? static_cast<int>(target) : INT_MAX;
}

void initBestScore() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const char* bestKey = key(KEY_STAR_BEST_SCORE);
    const char* loadOldKey = key(KEY_LOAD_OLD_SAVE);
    int best = store->getIntegerForKey(bestKey, 0);
    // The flag defaults to 1, meaning the old score has not been looked for. A best score of 1 or
    // more also ends the search, so an old value cannot replace it.
    if (store->getIntegerForKey(loadOldKey, 1) == 0 || best >= 1) return;

    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string database = folder + "/jsb.sqlite";
    // Opening makes the database, with its table and syncs, on the frame that builds the screen;
    // a device without the old file has no old best score to move.
    const bool old = engine::FileUtils::getInstance()->isFileExist(database);
    if (old) {
        engine::localStorageInit(database);
        std::string item;
        if (engine::localStorageGetItem(bestKey, &item) && !item.empty()) {
            int value = 0;
            // PUB_atoi() returning 0 means the text was converted; anything else counts as no
            // score.
            best = PUB_atoi(item.c_str(), value) == 0 ? value : 0;
        }
    }
    // Cleared whether or not an old score was found, so the search is made once.
    store->setIntegerForKey(loadOldKey, 0);
    // Paired with localStorageInit() above, which ran only when the old file exists.
    if (old) engine::localStorageFree();
    store->setIntegerForKey(bestKey, best);
}

int getUseGameItemCount() { return engine::UserDefault::getInstance()->getIntegerForKey("BuyItemCount", 0); }

void updateUseGameItemCount(int n) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Adds n to the stored count instead of replacing it.
    store->setIntegerForKey("BuyItemCount", store->getIntegerForKey("BuyItemCount", 0) + n);
}

// Whole thousands only: 2999 gives 2, and a score from 0 to 999 gives nothing.
int calRewardGold(int score) { return score / 1000; }
