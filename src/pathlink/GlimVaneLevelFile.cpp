/*
 * Finds, reads and checks the board for a level and pass, and takes over the pass counts that come
 * with downloaded levels. Loading turns the chosen level and pass into a file name and an entry
 * index, then accepts the entry after its sides, stars and solution agree. Applying an update
 * record stores the new counts and sets a flag in the user settings; later loads read that flag
 * and look in the update folder first.
 */
#include "pathlink/GlimVaneLevelFile.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "pathlink/GlimVanePlayFlow.h"
#include "shell/CConfigFileParser.h"

const char* const GlimVaneLevelFile::kUpdateFolder = "glimVane_update/";
const char* const GlimVaneLevelFile::kUpdateRecord = "game_levels_update.txt";

namespace {

// Board side by level, so level 2 plays on 8 by 8. The side also forms the file names and the
// record's keys, so a changed value points that level at other files.
const int kSizes[GlimVaneLevelFile::LEVELS] = {5, 6, 8, 9, 10};
const int kMaxSide = 15;
const int kColours = 10;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The numbers of a ";"-separated string; an empty piece after a last ";" is allowed. False on
// anything that is not a plain decimal number.
bool splitNumbers(const char* text, std::vector<int>* out) {
    out->clear();
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // otherwise fail a good number.
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        // A piece without digits leaves end at p, so "1;;2" fails at its second separator, while
        // "3;0;" gives 3 and 0. The bounds keep the cast to int exact.
        if (end == p || errno != 0 || v < -1000000 || v > 1000000) return false;
        out->push_back(static_cast<int>(v));
        p = end;
        if (*p == ';')
            ++p;
        else if (*p != '\0')
            return false;
    }
    return true;
}

std::string levelKey(const char* pattern, int value) {
    char key[64];
    snprintf(key, sizeof key, pattern, value);
    return key;
}

}  // namespace

int GlimVaneLevelFile::boardSize(int level) { return level >= 0 && level < LEVELS ? kSizes[level] : 0; }

// Entry 0 is never asked for: pass 0 takes entry 1 and pass 1 takes entry 2. The last pass of a
// file wraps round to entry 1, the same board as the first.
int GlimVaneLevelFile::entryIndex(int pass) {
    const int inFile = pass % PASSES_PER_FILE;
    return inFile == PASSES_PER_FILE - 1 ? 1 : inFile + 1;
}

std::string GlimVaneLevelFile::fileName(int level, int pass, bool hadUpdated, const std::string& writablePath) {
    const int n = boardSize(level);
    if (n == 0 || pass < 0) return std::string();
    char name[64];
    if (pass < PASSES_PER_FILE) {
        snprintf(name, sizeof name, "glimVaneMap%d.json", n);
        return hadUpdated ? writablePath + kUpdateFolder + name : std::string(name);
    }
    // Numbering of the further files starts at 0 with the first pass beyond the base file. They
    // are looked for in the update folder whatever hadUpdated says.
    snprintf(name, sizeof name, "glimVaneMap%d_%d.json", n, (pass - PASSES_PER_FILE) / PASSES_PER_FILE);
    return writablePath + kUpdateFolder + name;
}

// The base file is counted without being looked for. Further files must follow one another from 0:
// with numbers 0 and 2 present but not 1, the count stops after two files' worth.
int GlimVaneLevelFile::passesHeld(int level, const std::string& folderPath) {
    const int n = boardSize(level);
    if (n == 0) return 0;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    int held = PASSES_PER_FILE;
    for (int k = 0; held < MAX_PASSES; ++k, held += PASSES_PER_FILE) {
        char name[64];
        snprintf(name, sizeof name, "glimVaneMap%d_%d.json", n, k);
        if (!files->isFileExist(folderPath + name)) break;
    }
    return held;
}

// Fills out only when all checks have passed, so a failed call leaves the caller's entry as it was
// and gives the reason through why, which may be null.
bool GlimVaneLevelFile::parseEntry(const std::string& jsonText, int index, GlimVaneLevelEntry* out, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    rapidjson::Document doc;
    if (!engine::parseJson(doc, jsonText.c_str(), jsonText.size())) return fail("not JSON");
    if (!doc.IsArray()) return fail("the root is not an array");
    if (index < 1 || static_cast<rapidjson::SizeType>(index) >= doc.Size()) return fail("no such entry");
    const rapidjson::Value& e = doc[static_cast<rapidjson::SizeType>(index)];
    if (!e.IsArray() || e.Size() < 4) return fail("the entry is not an array of four values");
    if (!e[1].IsInt()) return fail("the side is not an integer");
    const int n = e[1].GetInt();
    if (n < 1 || n > kMaxSide) return fail("the side is not 1 to 15");
    if (!e[2].IsString() || !e[3].IsString()) return fail("the stars or the solution are not strings");
    GlimVaneLevelEntry entry;
    entry.side = n;
    if (!splitNumbers(e[2].GetString(), &entry.stars) || !splitNumbers(e[3].GetString(), &entry.solution))
        return fail("a value is not a number");
    const size_t cells = static_cast<size_t>(n * n);
    if (entry.stars.size() != cells || entry.solution.size() != cells) return fail("not side x side values");
    int starCount[kColours + 1] = {};
    for (size_t k = 0; k < cells; ++k) {
        const int star = entry.stars[k];
        const int path = entry.solution[k];
        // This range check has to come before the count below, since the star value is used as an
        // index into starCount.
        if (star < 0 || star > kColours) return fail("a star is not 0 to 10");
        if (path < 1 || path > kColours) return fail("a solution value is not 1 to 10");
        if (star != 0 && star != path) return fail("a star lies off its colour's path");
        ++starCount[star];
    }
    // Starts at 1 because slot 0 holds the number of cells without a star. Zero is accepted since
    // a small board need not use all ten colours.
    for (int c = 1; c <= kColours; ++c)
        if (starCount[c] != 0 && starCount[c] != 2) return fail("a colour has not two stars");
    *out = std::move(entry);
    return true;
}

bool GlimVaneLevelFile::loadFrom(const std::string& name, int pass, GlimVaneLevelEntry* out, std::string* why) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (name.empty() || !files->isFileExist(name)) {
        if (why) *why = "no such file";
        return false;
    }
    return parseEntry(files->getStringFromFile(name), entryIndex(pass), out, why);
}

bool GlimVaneLevelFile::loadChosen(GlimVaneLevelEntry* out, std::string* why) {
    const int level = GlimVanePlayFlow::chosenLevel();
    const int pass = GlimVanePlayFlow::chosenPass();
    const bool updated = settings()->getBoolForKey("glim_vane_had_updated", false);
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (loadFrom(fileName(level, pass, updated, writable), pass, out, why)) return true;
    // A missing or unreadable copy in the update folder falls back to the base file under its
    // plain name. Later passes have no second place to look, and why then keeps the first reason;
    // after a fallback it tells of the second try.
    if (updated && pass < PASSES_PER_FILE) return loadFrom(fileName(level, pass, false, writable), pass, out, why);
    return false;
}

std::string GlimVaneLevelFile::readVersion(const std::string& folderPath) {
    CConfigFileParser record((folderPath + kUpdateRecord).c_str());
    char version[128];
    if (record.GetValueByKey("version", version, sizeof version) != 0 || version[0] == '\0') return "1.0";
    return version;
}

// The level files must already be in folderPath, because the counts are checked against them.
// Without a record it returns false and leaves the settings alone; grown then comes back empty.
bool GlimVaneLevelFile::applyUpdateRecord(const std::string& folderPath, std::vector<int>* grown) {
    if (grown) grown->clear();
    const std::string path = folderPath + kUpdateRecord;
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return false;
    CConfigFileParser record(path.c_str());
    const int open = settings()->getIntegerForKey("glim_vane_open_level", 2);
    for (int level = 0; level < LEVELS; ++level) {
        char value[20];
        if (record.GetValueByKey(levelKey("curPassNum_%d", boardSize(level)).c_str(), value, sizeof value) != 0)
            continue;
        char* end = nullptr;
        errno = 0;
        long count = std::strtol(value, &end, 10);
        // A malformed or negative count skips this level alone, which keeps its stored number.
        if (end == value || *end != '\0' || errno != 0 || count < 0) continue;
        // More passes than the files hold would open boards that do not load (and a chooser of
        // countless pages).
        const int held = passesHeld(level, folderPath);
        if (count > held) {
            engine::log("glimVane: the update record gives level %d %ld passes; its files hold %d", level, count, held);
            count = held;
        }
        // The record names a level by board side, the settings by level plus one: for level 2,
        // curPassNum_8 is stored as glim_vane_pass_num_3.
        const std::string key = levelKey("glim_vane_pass_num_%d", level + 1);
        const int old = settings()->getIntegerForKey(key.c_str(), 50);
        settings()->setIntegerForKey(key.c_str(), static_cast<int>(count));
        // The count is stored even when it is lower than before, but a level is reported only if
        // it grew and is not beyond the open level.
        if (count > old && level <= open && grown) grown->push_back(level);
    }
    settings()->setBoolForKey("glim_vane_had_updated", true);
    return true;
}
