/*
 * Reads from the installed version file how many packs each level gains, checks that their maps
 * are on disk and writes the new pass totals to the settings store. isInstalled and apply both
 * count through packsOf, which opens the file anew on each call. apply does not look for the maps
 * itself, so isInstalled has to have returned true before it is called.
 */
#include "hexcover/QorvexLevelPack.h"

#include <cstdlib>
#include <cstring>

#include "common/PUB_String.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "hexcover/QorvexKeys.h"
#include "shell/CConfigFileParser.h"

const char* const QorvexLevelPack::kFolder = "hex_update";
const char* const QorvexLevelPack::kVersionFile = "hex_update/game_levels_update.txt";

namespace {
constexpr int kPassesPerPack = 20;
// A count beyond this is no pack of ours; it would only make the chooser build pages for ever.
constexpr int kMostPacks = 50;

std::string writable(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }
}  // namespace

std::string QorvexLevelPack::version() {
    CConfigFileParser file(writable(kVersionFile).c_str());
    char value[128] = {0};
    // A nonzero result means the key was not read; an empty value gets the same fallback.
    if (file.GetValueByKey("version", value, sizeof value) != 0 || value[0] == 0) return "1.2";
    return value;
}

int QorvexLevelPack::packsOf(int level) {
    CConfigFileParser file(writable(kVersionFile).c_str());
    char value[20] = {0};
    if (file.GetValueByKey(PUB_strformat("updatePassNum%d", level).c_str(), value, sizeof value) != 0) return 0;
    const int n = std::atoi(value);
    // A count out of range is dropped, not clamped: 50 is kept, while 51 and -1 both give 0, as
    // does text without a leading number.
    return n < 0 || n > kMostPacks ? 0 : n;
}

bool QorvexLevelPack::isInstalled() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(writable(kVersionFile))) return false;
    for (int level = 1; level <= qorvex::kLevels; ++level) {
        // With 2 packs the total is 100 and maps 61 to 100 are looked for; with none the inner
        // loop does not run.
        const int passes = qorvex::kPackagedPasses + kPassesPerPack * packsOf(level);
        for (int pass = qorvex::kPackagedPasses + 1; pass <= passes; ++pass)
            if (!files->isFileExist(writable(PUB_strformat(qorvex::kUpdatedMapFormat, level, pass)))) return false;
    }
    return true;
}

std::vector<int> QorvexLevelPack::apply() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::vector<int> grown;
    for (int level = 1; level <= qorvex::kLevels; ++level) {
        const int n = packsOf(level);
        if (n < 1) continue;
        const std::string key = PUB_strformat(qorvex::kPassNumFormat, level);
        // The old total is read before it is overwritten, since growth is judged against it. Going
        // from 60 to 100 marks the level as new; applying the same pack again compares 100 with
        // 100 and marks nothing.
        const int old = store->getIntegerForKey(key.c_str(), qorvex::kPackagedPasses);
        const int now = qorvex::kPackagedPasses + kPassesPerPack * n;
        store->setIntegerForKey(key.c_str(), now);
        if (now > old) {
            store->setBoolForKey(PUB_strformat(qorvex::kPassNewFormat, level).c_str(), true);
            // Key names count levels from 1, the returned values from 0.
            grown.push_back(level - 1);
        }
    }
    store->setBoolForKey(qorvex::kHadUpdated, true);
    return grown;
}

void QorvexLevelPack::copyTilePictures() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = writable("lumtra_pass");
    files->createDirectory(folder);
    for (const char* name : {"/block.png", "/block2.png"}) {
        const std::string target = folder + name;
        if (files->isFileExist(target)) continue;
        const std::vector<unsigned char> data = files->getDataFromFile(std::string("levelsLayer/pass") + name);
        // Empty data means the picture could not be read. Writing nothing leaves the target
        // missing, so a later call tries again.
        if (!data.empty()) files->writeDataToFile(data, target);
    }
}
