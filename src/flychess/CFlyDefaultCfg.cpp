/*
 * Keeps the game's settings as integers in the engine's settings store, with no copy in memory, so
 * a getter sees what was last set. The first GetInstance call constructs the object, whose
 * constructor runs Load and through it the first-run step. After that the setters and getters only
 * build a key and pass it on. The defaults in the getters matter only for keys that were never
 * written.
 */
#include "flychess/CFlyDefaultCfg.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "flychess/FlyChessSetting.h"

namespace {

const char* const kFlyMode = "TagFlyMode";
const char* const kFlyer = "TagFlyer";
const char* const kFlyMode2 = "TagFlyMode2";
const char* const kFlyer2 = "TagFlyer2";
const char* const kLevel = "TagLevel";
const char* const kGuide = "TagGuide";
const char* const kFightGuide = "FightGuide";
const char* const kGameType = "TagFlyGameType";
const char* const kExist = "isFlyExist";

// Keys are formatted into 64 bytes, as the stored keys always were.
struct Key {
    // Returned by value, so the text lives until the end of the full expression that uses it; a
    // pointer to it must not be kept longer. Longer keys are cut by snprintf.
    char text[64];
};

// For example, "TagFlyer" and colour 2 give "TagFlyer_2".
Key colourKey(const char* base, int colour) {
    Key k;
    snprintf(k.text, sizeof k.text, "%s_%d", base, colour);
    return k;
}

// The game id goes in front, so game 1 with "TagLevel" gives "1_TagLevel" and cannot collide with
// the plain "TagLevel".
Key gameKey(int game, const char* base) {
    Key k;
    snprintf(k.text, sizeof k.text, "%d_%s", game, base);
    return k;
}

// Game 1, "TagFlyer" and colour 2 give "1_TagFlyer_2".
Key gameColourKey(int game, const char* base, int colour) {
    Key k;
    snprintf(k.text, sizeof k.text, "%d_%s_%d", game, base, colour);
    return k;
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

int getInt(const char* key, int defaultValue) { return store()->getIntegerForKey(key, defaultValue); }
void setInt(const char* key, int value) { store()->setIntegerForKey(key, value); }

// Belongs to the process and is not stored; the lasting mark of a first run is kExist.
bool s_loaded = false;

}  // namespace

CFlyDefaultCfg::CFlyDefaultCfg() : m_word0(0), m_word1(0), m_word2(1) { Load(); }

CFlyDefaultCfg* CFlyDefaultCfg::GetInstance() {
    static CFlyDefaultCfg instance;
    return &instance;
}

int CFlyDefaultCfg::Load() {
    if (s_loaded) return 1;
    WriteFirstRunValues();
    s_loaded = true;
    return 1;
}

void CFlyDefaultCfg::WriteFirstRunValues() {
    if (store()->getBoolForKey(kExist, false)) {
        engine::log("exist true");
        return;
    }
    store()->setBoolForKey(kExist, true);
    // Indexed by colour: the classic variant gives colour 0 the differing value, the fight variant
    // colour 3.
    static const int kClassicSeats[FLY_COLOR_COUNT] = {0, 1, 1, 1};
    static const int kFightSeats[FLY_COLOR_COUNT] = {1, 1, 1, 0};
    setInt(kFlyMode, 0);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) setInt(colourKey(kFlyer, c).text, kClassicSeats[c]);
    setInt(kLevel, 0);
    setInt(kGuide, 1);
    setInt(kFlyMode2, 1);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) setInt(colourKey(kFlyer2, c).text, kFightSeats[c]);
    setInt(kFightGuide, 1);
}

void CFlyDefaultCfg::SetFlyMode(int rule) { setInt(kFlyMode, rule); }
// The default 2 differs from the first-run value 0, so it comes back only when the key is missing.
int CFlyDefaultCfg::GetFlyMode() { return getInt(kFlyMode, 2); }
void CFlyDefaultCfg::SetFlyerType(int colour, int kind) { setInt(colourKey(kFlyer, colour).text, kind); }
int CFlyDefaultCfg::GetFlyerType(int colour) { return getInt(colourKey(kFlyer, colour).text, 2); }
void CFlyDefaultCfg::SetLevel(int level) { setInt(kLevel, level); }
int CFlyDefaultCfg::GetLevel() { return getInt(kLevel, 0); }
void CFlyDefaultCfg::SetGuideFly(int flag) { setInt(kGuide, flag); }
int CFlyDefaultCfg::GetGuideFly() { return getInt(kGuide, 0); }

void CFlyDefaultCfg::SetFlyMode2(int rule) { setInt(kFlyMode2, rule); }
int CFlyDefaultCfg::GetFlyMode2() { return getInt(kFlyMode2, 2); }
void CFlyDefaultCfg::SetFlyerType2(int colour, int kind) { setInt(colourKey(kFlyer2, colour).text, kind); }
int CFlyDefaultCfg::GetFlyerType2(int colour) { return getInt(colourKey(kFlyer2, colour).text, 2); }
void CFlyDefaultCfg::SetFightGuide(int flag) { setInt(kFightGuide, flag); }
int CFlyDefaultCfg::GetFightGuide() { return getInt(kFightGuide, 1); }

void CFlyDefaultCfg::SetGameId(int game) { setInt(kGameType, game); }
int CFlyDefaultCfg::GetGameId() { return getInt(kGameType, 0); }

void CFlyDefaultCfg::SetFlyModeBy(int game, int rule) { setInt(gameKey(game, kFlyMode).text, rule); }
int CFlyDefaultCfg::GetFlyModeBy(int game) { return getInt(gameKey(game, kFlyMode).text, 1); }

void CFlyDefaultCfg::SetFlyerTypeBy(int game, int colour, int kind) {
    setInt(gameColourKey(game, kFlyer, colour).text, kind);
}

int CFlyDefaultCfg::GetFlyerTypeBy(int game, int colour) {
    // Without a stored key the seats follow the classic first-run pattern: 0 for colour 0 and 1
    // for the others.
    return getInt(gameColourKey(game, kFlyer, colour).text, colour == 0 ? 0 : 1);
}

void CFlyDefaultCfg::SetLevelBy(int game, int level) { setInt(gameKey(game, kLevel).text, level); }
int CFlyDefaultCfg::GetLevelBy(int game) { return getInt(gameKey(game, kLevel).text, 1); }
