/*
 * Keeps progress, hints and rewards in the settings store and moves gold through MyUserHelper. It
 * holds no state of its own: the getters read the store at each call, and the level, pass and
 * count getters bring what they read into range, the chosen pass against the pass count of the
 * chosen level, for instance. After a win, bookWin records progress, payFirstWin pays once per
 * pass and nextPass stores what is played next; both bookWin and nextPass can raise the open
 * level.
 */
#include "pathlink/GlimVanePlayFlow.h"

#include <cstdio>

#include "common/PUB_StoredInt.h"
#include "engine/UserDefault.h"
#include "pathlink/GlimVaneLevelFile.h"
#include "shell/MyUserHelper.h"

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string key(const char* pattern, int a) {
    char k[64];
    snprintf(k, sizeof k, pattern, a);
    return k;
}

std::string key(const char* pattern, int a, int b) {
    char k[64];
    snprintf(k, sizeof k, pattern, a, b);
    return k;
}

struct Offer {
    int tag, price, hints;
};
const Offer kOffers[] = {{81, 10, 1}, {82, 100, 12}};

}  // namespace

int GlimVanePlayFlow::chosenLevel() { return PUB_GetStoredIntInRange("glim_vane_choose_level", 0, 0, LAST_LEVEL); }
int GlimVanePlayFlow::chosenPass() {
    return PUB_GetStoredIntInRange("glim_vane_choose_pass", 0, 0, passCount(chosenLevel()) - 1);
}
int GlimVanePlayFlow::passCount(int level) {
    if (level < 0 || level > LAST_LEVEL) return DEFAULT_PASSES;
    // Pass counts are keyed from 1 and cleared counts from 0: level 0 reads "glim_vane_pass_num_1"
    // here but "glim_vane_has_pass_num_0" in clearedCount.
    return PUB_GetStoredIntInRange(key("glim_vane_pass_num_%d", level + 1).c_str(), DEFAULT_PASSES, 1,
                                   GlimVaneLevelFile::MAX_PASSES);
}
int GlimVanePlayFlow::clearedCount(int level) {
    if (level < 0 || level > LAST_LEVEL) return 0;
    return PUB_GetStoredIntInRange(key("glim_vane_has_pass_num_%d", level).c_str(), 0, 0, passCount(level));
}
int GlimVanePlayFlow::openLevel() { return settings()->getIntegerForKey("glim_vane_open_level", DEFAULT_OPEN_LEVEL); }
int GlimVanePlayFlow::hintCount() { return settings()->getIntegerForKey("glim_vane_hint_num", DEFAULT_HINTS); }
void GlimVanePlayFlow::setHintCount(int hints) { settings()->setIntegerForKey("glim_vane_hint_num", hints); }

void GlimVanePlayFlow::bookWin(int level, int pass) {
    const int passes = passCount(level);
    const int cleared = clearedCount(level);
    // Passes count from 0, so the cleared count is also the number of the first pass not yet won.
    // With 7 cleared, winning pass 7 stores 8, while winning pass 3 again changes nothing.
    if (pass == cleared && cleared < passes)
        settings()->setIntegerForKey(key("glim_vane_has_pass_num_%d", level).c_str(), cleared + 1);
    // Pass 19 is the twentieth. Winning it or a later one on level 2 opens level 3, and on level 3
    // opens level 4; the test against open keeps a replay from lowering a level already reached.
    if (pass >= 19) {
        const int open = openLevel();
        if (open <= level && level < LAST_LEVEL && (level == 2 || level == 3))
            settings()->setIntegerForKey("glim_vane_open_level", level + 1);
    }
}

int GlimVanePlayFlow::payFirstWin(int level, int pass) {
    const std::string k = key("glim_vane_has_finish_%d_%d", level, pass);
    if (settings()->getBoolForKey(k.c_str(), false)) return 0;
    settings()->setBoolForKey(k.c_str(), true);
    const int gold = GlimVaneLevelFile::boardSize(level);
    ns_common::MyUserHelper::getInstance()->changeUserGold(gold);
    return gold;
}

GlimVanePlayFlow::Next GlimVanePlayFlow::nextPass(int level, int pass) {
    Next next{level, pass + 1, false};
    if (next.pass < passCount(level)) {
        settings()->setIntegerForKey("glim_vane_choose_pass", next.pass);
    } else if (level < LAST_LEVEL) {
        // After level 2, pass 49 of 50, pass 50 does not exist, so play moves to level 3, pass 0,
        // and level 3 is opened if level 2 was the highest open.
        next = {level + 1, 0, false};
        settings()->setIntegerForKey("glim_vane_choose_level", next.level);
        settings()->setIntegerForKey("glim_vane_choose_pass", 0);
        if (openLevel() == level) settings()->setIntegerForKey("glim_vane_open_level", level + 1);
    } else {
        next = {level, pass, true};
    }
    settings()->setIntegerForKey("star_last_choose_level", next.level);
    settings()->setIntegerForKey("star_last_choose_pass", next.pass);
    return next;
}

bool GlimVanePlayFlow::buyOfferHint() {
    ns_common::MyUserHelper* purse = ns_common::MyUserHelper::getInstance();
    if (purse->getTotalUserGold() < HINT_PRICE) return false;
    purse->changeUserGold(-HINT_PRICE);
    setHintCount(1);
    return true;
}

int GlimVanePlayFlow::shopPrice(int tag) {
    for (const Offer& o : kOffers)
        if (o.tag == tag) return o.price;
    return 0;
}

GlimVanePlayFlow::ShopResult GlimVanePlayFlow::buyInShop(int tag) {
    for (const Offer& o : kOffers) {
        if (o.tag != tag) continue;
        ns_common::MyUserHelper* purse = ns_common::MyUserHelper::getInstance();
        // The hints are added only once the purse has taken the gold, so a refused payment leaves
        // the hint count as it was.
        if (purse->getTotalUserGold() < o.price || !purse->changeUserGold(-o.price)) return SHOP_NO_GOLD;
        setHintCount(hintCount() + o.hints);
        return SHOP_BOUGHT;
    }
    return SHOP_NO_OFFER;
}

bool GlimVanePlayFlow::videoReward(int result) {
    if (result != 0) return false;
    ns_common::MyUserHelper::getInstance()->changeUserGold(VIDEO_GOLD);
    return true;
}
