/*
 * Keeps the app's numbers in memory under one lock and writes each change through to the settings
 * store. Building the single instance puts it in the place of the base's helper, then loads the
 * numbers and the saved share configuration. The gold methods change the total and, depending on
 * the path, the earned and spent counters; dealCashGiftCode turns a server reply into such a
 * change. setCheckShareConfig replaces the parsed configuration, which shareText searches for
 * getShareUrl and getShareContent.
 */
#include "shell/MyUserHelper.h"

#include <stdlib.h>
#include <time.h>

#include <cctype>
#include <climits>
#include <new>
#include <vector>

#include <rapidjson/document.h>

#include "common/CFileRD.h"
#include "common/PUB_String.h"
#include "common/PUB_Time.h"
#include "engine/JsonRead.h"
#include "engine/UserDefault.h"
#include "shell/GameReputationLayer.h"

namespace ns_common {

const char* KEY_SHAREURL = "vyk_shareurl";
const char* KEY_SHARECONTENT = "vyk_sharecontent";
const char* KEY_CHECKSHARECONFIGTIME = "vyk_shareconfigtime";
const char* const Deal_Ret_Info[3] = {"操作失败", "成功兑换%d金币", "无法识别,请升级新版本"};

namespace {

// Saved values are found by these exact texts; with a changed one the setting reads as its default
// again.
const char* const kMusicKey = "TagMusic";
const char* const kSoundKey = "TagSound";
const char* const kShareCountKey = "TagShareCount";
const char* const kUnclaimedKey = "TagUnclaimed";
const char* const kFirstLoginKey = "TagFirstLoginTime";
const char* const kLastLoginKey = "TagLastLoginTime";
const char* const kGainLoginRewardKey = "TagGainLoginRewardTime";
const char* const kSpentGoldKey = "TagUsedGoldCount";
const char* const kEarnedGoldKey = "TagGetGoldCount";
const char* const kHideWeixinKey = "TagHideWeixin";
const char* const kParamUpdateDayKey = "TagParamUpdateDay";
const char* const kWeixinNameKey = "TagWeixinName";
const char* const kGameVersionKey = "TagGameVersion";
const char* const kGameOrderKey = "TagGameOrder";
const char* const kPackageNameKey = "TagPackageName";
const char* const kShareConfigFile = "vyk-shareconfig.data";

// The share configuration is a small object; its parser's stack starts at this size.
const size_t kJsonStackCapacity = 1024;

// The store loads once per process, whatever asks it to.
bool s_loaded = false;

// Sums are made in long long and brought back here, so a total of INT_MAX plus 5 stays INT_MAX
// instead of overflowing.
int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The day is 1 to 31 in the device's time zone, without month or year: 5 March and 5 April both
// give 5.
int todayOfMonth() {
    time_t now = PUB_GetCurrentTime();
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_mday;
}

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// Rate-to-unlock (rating mode 2) while the platform's comment reward has not been given. This
// store asks the rating rules here and nowhere else.
bool ratingStillWanted() { return GameReputationLayer::needReputation(); }

}  // namespace

// Defined here so that the header needs no rapidjson. The null allocator makes the document create
// and own one itself.
struct MyUserHelper::ShareConfig {
    rapidjson::Document doc{nullptr, kJsonStackCapacity};
};

MyUserHelper* MyUserHelper::getInstance() {
    static MyUserHelper instance;
    return &instance;
}

MyUserHelper::MyUserHelper() {
    // Asking the base first builds its lock before this object is complete, so that the lock
    // outlives this object at exit.
    UserHelper* earlier = UserHelper::getInstance();
    // From now on the Java part's natives and the base's callers reach this store. A plain
    // helper made before kept nothing of its own (it works on the settings store directly).
    m_userHelper = this;
    if (earlier != this) delete earlier;
    init();
}

// Defaulted here, not in the header, because the unique_ptr members can only delete CFileRD and
// ShareConfig where both types are complete.
MyUserHelper::~MyUserHelper() = default;

bool MyUserHelper::init() {
    CPUB_AutoLock lock(m_lock);
    if (s_loaded) return true;
    s_loaded = true;

    auto* ud = settings();
    const int now = static_cast<int>(PUB_GetCurrentTime());
    m_musicSwitch = ud->getIntegerForKey(kMusicKey, 1);
    m_soundSwitch = ud->getIntegerForKey(kSoundKey, 1);
    m_shareCount = ud->getIntegerForKey(kShareCountKey, 0);
    m_unclaimed = ud->getIntegerForKey(kUnclaimedKey, 0);
    // On a first run both login times are the present moment, in memory only; they reach the
    // settings store when their setters are called.
    m_firstLoginTime = ud->getIntegerForKey(kFirstLoginKey, now);
    m_lastLoginTime = ud->getIntegerForKey(kLastLoginKey, now);
    m_gainLoginRewardTime = ud->getIntegerForKey(kGainLoginRewardKey, 0);
    // The qualified call reads the base's stored total; the override would answer the field that
    // is being loaded here.
    m_totalGold = UserHelper::getTotalUserGold();
    m_spentGold = ud->getIntegerForKey(kSpentGoldKey, 0);
    // A spent counter of 0, which a missing key also gives, starts from the total: with 300 gold
    // it becomes 300, and is stored by the next changeUserGold.
    if (m_spentGold == 0) m_spentGold = m_totalGold;
    m_earnedGold = ud->getIntegerForKey(kEarnedGoldKey, 0);
    m_hideWeixin = ud->getIntegerForKey(kHideWeixinKey, 0);
    m_paramUpdateDay = ud->getIntegerForKey(kParamUpdateDayKey, 0);
    m_shareConfigDay = ud->getIntegerForKey(KEY_CHECKSHARECONFIGTIME, 0);

    // A failed allocation leaves a null pointer, so every user of these two members tests them
    // first and the rest of the store works without a share configuration.
    m_shareConfig.reset(new (std::nothrow) ShareConfig());
    m_shareConfigFile.reset(new (std::nothrow) CFileRD(kShareConfigFile));
    if (m_shareConfig && m_shareConfigFile) {
        char* text = nullptr;
        int length = 0;
        const bool whole = m_shareConfigFile->Read(text, length);
        if (whole && length >= 1) engine::parseJson(m_shareConfig->doc, text, static_cast<size_t>(length));
        // Released whatever Read answered, since a buffer may have been handed over even when the
        // record was not whole.
        if (text) CFileRD::ReleaseBuff(text);
        const rapidjson::Document& doc = m_shareConfig->doc;
        // A record that is not whole, or holds text that is no JSON object, is set aside. A whole
        // but empty one is left alone. In each of these cases the document is no object, and
        // shareText answers "".
        if (!whole || (length >= 1 && (doc.HasParseError() || !doc.IsObject()))) m_shareConfigFile->SetAside();
    }
    return true;
}

// With a total of 500 and 100 spent, a delta of -30 gives a total of 470 and 130 spent. A delta of
// 0 changes no number but still stores all three.
bool MyUserHelper::changeUserGold(int delta) {
    CPUB_AutoLock lock(m_lock);
    if (delta > 0)
        m_earnedGold = clampToInt(static_cast<long long>(m_earnedGold) + delta);
    else
        m_spentGold = clampToInt(static_cast<long long>(m_spentGold) - delta);
    m_totalGold = clampToInt(static_cast<long long>(m_totalGold) + delta);
    // The total and both counters are written as one group, as they describe the same change.
    settings()->writeTogether([this] {
        UserHelper::setTotalUserGold(m_totalGold);
        settings()->setIntegerForKey(kSpentGoldKey, m_spentGold);
        settings()->setIntegerForKey(kEarnedGoldKey, m_earnedGold);
    });
    return true;
}

// A total of 20 refuses -50, as -30 is below zero. Only losses are tested: changeUserGold may
// already have left the total at -40, and a gain of 10 must still be accepted.
bool MyUserHelper::tryChangeUserGold(int delta) {
    if (delta == 0) return true;
    CPUB_AutoLock lock(m_lock);
    long long total = static_cast<long long>(m_totalGold) + delta;
    if (delta < 0 && total < 0) return false;
    m_totalGold = clampToInt(total);
    UserHelper::setTotalUserGold(m_totalGold);
    return true;
}

int MyUserHelper::getTotalUserGold() {
    CPUB_AutoLock lock(m_lock);
    return m_totalGold;
}

void MyUserHelper::setTotalUserGold(int gold) {
    CPUB_AutoLock lock(m_lock);
    m_totalGold = gold;
    UserHelper::setTotalUserGold(gold);
}

void MyUserHelper::getUserCurrentGold(int& spent, int& earned) {
    CPUB_AutoLock lock(m_lock);
    spent = m_spentGold;
    earned = m_earnedGold;
}

// Makes a getter and setter pair for one field. The setter stores the value while still holding
// the lock, so with two threads setting at once memory and settings end on the same value.
#define STORE_INT_FIELD(getter, setter, field, key)   \
    int MyUserHelper::getter() {                     \
        CPUB_AutoLock lock(m_lock);                  \
        return field;                                \
    }                                                \
    void MyUserHelper::setter(int value) {           \
        CPUB_AutoLock lock(m_lock);                  \
        field = value;                               \
        settings()->setIntegerForKey(key, value);    \
    }

STORE_INT_FIELD(GetMusicSwitch, SetMusicSwitch, m_musicSwitch, kMusicKey)
STORE_INT_FIELD(GetSoundSwitch, SetSoundSwitch, m_soundSwitch, kSoundKey)
STORE_INT_FIELD(GetShareCount, SetShareCount, m_shareCount, kShareCountKey)
STORE_INT_FIELD(GetUnclaimed, SetUnclaimed, m_unclaimed, kUnclaimedKey)
STORE_INT_FIELD(GetFirstLoginTime, SetFirstLoginTime, m_firstLoginTime, kFirstLoginKey)
STORE_INT_FIELD(GetLastLoginTime, SetLastLoginTime, m_lastLoginTime, kLastLoginKey)
STORE_INT_FIELD(GetGainLoginRewardTime, SetGainLoginRewardTime, m_gainLoginRewardTime, kGainLoginRewardKey)
STORE_INT_FIELD(getHideWeixin, setHideWeixin, m_hideWeixin, kHideWeixinKey)

#undef STORE_INT_FIELD

int MyUserHelper::getParamUpdateDay() {
    CPUB_AutoLock lock(m_lock);
    return m_paramUpdateDay;
}

void MyUserHelper::setParamUpdateDay(int day) {
    CPUB_AutoLock lock(m_lock);
    m_paramUpdateDay = day;
    settings()->setIntegerForKey(kParamUpdateDayKey, day);
    settings()->flush();
}

// Reading, adding and storing happen under one lock, so that two changes at the same time both
// count. There is no lower bound at zero.
void MyUserHelper::ChangeUnclaimed(int delta) {
    CPUB_AutoLock lock(m_lock);
    m_unclaimed = clampToInt(static_cast<long long>(m_unclaimed) + delta);
    settings()->setIntegerForKey(kUnclaimedKey, m_unclaimed);
}

// The text values below have no copy in memory: they go straight to the settings store and do not
// take m_lock.
void MyUserHelper::setWeixinName(std::string name) { settings()->setStringForKey(kWeixinNameKey, name); }
void MyUserHelper::getWeixinName(std::string& name) { name = settings()->getStringForKey(kWeixinNameKey, ""); }
void MyUserHelper::setGameCenterVersion(std::string version) { settings()->setStringForKey(kGameVersionKey, version); }
void MyUserHelper::getGameCenterVersion(std::string& version) {
    version = settings()->getStringForKey(kGameVersionKey, "");
}
void MyUserHelper::setGameCenterOrder(std::string order) { settings()->setStringForKey(kGameOrderKey, order); }
void MyUserHelper::getGameCenterOrder(std::string& order) { order = settings()->getStringForKey(kGameOrderKey, ""); }
void MyUserHelper::setGamePackage(std::string package) { settings()->setStringForKey(kPackageNameKey, package); }
void MyUserHelper::getGamePackage(std::string& package) { package = settings()->getStringForKey(kPackageNameKey, ""); }

// For a reply such as "0,gold=50" the first piece "0" is the kind and the text after "=" is "50",
// so 50 gold is added and the message carries 50. Kind '2' also sets the hide-Weixin flag.
int MyUserHelper::dealCashGiftCode(char* reply, std::string& message) {
    std::vector<std::string> pieces;
    if (!reply || PUB_Split(reply, ",", pieces) != 0 || pieces.empty()) {
        message = Deal_Ret_Info[0];
        return -1;
    }
    // Only the first character decides, and an empty first piece becomes '\0', which counts as an
    // unknown kind.
    const char kind = pieces[0].empty() ? '\0' : pieces[0][0];
    if (kind != '0' && kind != '2') {
        message = Deal_Ret_Info[2];
        return 3;
    }
    // The amount is the number that starts the text after the first "=".
    std::vector<std::string> parts;
    PUB_Split(reply, "=", parts);
    const char* amountText = parts.size() >= 2 ? parts[1].c_str() : "";
    // Asking for a digit first rules out signs and spaces, which strtoll would accept, so the
    // amount cannot be negative. The cast is needed because isdigit is undefined for negative char
    // values.
    if (!std::isdigit(static_cast<unsigned char>(amountText[0]))) {
        message = Deal_Ret_Info[0];
        return -1;
    }
    // strtoll stops at the first non-digit, so "50,x" gives 50, and it saturates on a huge number,
    // which the clamp then cuts to INT_MAX.
    const int amount = clampToInt(strtoll(amountText, nullptr, 10));
    settings()->writeTogether([&] {
        changeUserGold(amount);
        if (kind == '2') setHideWeixin(1);
    });
    // The reply is the server's: it only ever fills in the number, never the format.
    message = PUB_strreplace(Deal_Ret_Info[1], "%d", std::to_string(amount));
    return 0;
}

// Asked afresh on each call; the answer is not kept in this store.
bool MyUserHelper::needShowReputation() { return ratingStillWanted(); }

bool MyUserHelper::isLimitReputation() { return !needShowReputation(); }

void MyUserHelper::setCheckShareConfigTime(int day) {
    CPUB_AutoLock lock(m_lock);
    m_shareConfigDay = day;
    settings()->setIntegerForKey(KEY_CHECKSHARECONFIGTIME, day);
    settings()->flush();
}

int MyUserHelper::getCheckShareConfigTime() {
    CPUB_AutoLock lock(m_lock);
    return m_shareConfigDay;
}

void MyUserHelper::setCheckShareConfig(const char* text, int length) {
    if (!text || length < 1) return;
    // Parsed apart from the kept document and before locking, so a bad text leaves the old
    // configuration in place and other threads do not wait for the parser.
    rapidjson::Document fresh(nullptr, kJsonStackCapacity);
    engine::parseJson(fresh, text, static_cast<size_t>(length));
    if (fresh.HasParseError() || !fresh.IsObject()) return;

    CPUB_AutoLock lock(m_lock);
    if (!m_shareConfig || !m_shareConfigFile) return;
    m_shareConfigFile->Write_v2(text, length, false);
    // The kept document takes the freshly parsed one (and its allocator, so old texts are freed).
    m_shareConfig->doc.Swap(fresh);
    // This takes m_lock again while it is held here, so the lock has to stay re-entrant.
    setCheckShareConfigTime(todayOfMonth());
}

// The member name is the prefix and the number: "vyk_shareurl" with 2 looks up "vyk_shareurl2".
// The text is copied out under the lock, because a later swap frees the document it lives in.
std::string MyUserHelper::shareText(const char* prefix, int n) {
    const std::string name = PUB_strformat("%s%d", prefix, n);
    CPUB_AutoLock lock(m_lock);
    if (!m_shareConfig) return std::string();
    const rapidjson::Document& doc = m_shareConfig->doc;
    // FindMember may only be called on an object, so a failed or never filled document has to
    // leave here.
    if (doc.HasParseError() || !doc.IsObject()) return std::string();
    auto member = doc.FindMember(name.c_str());
    if (member == doc.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

std::string MyUserHelper::getShareContent(int n) { return shareText(KEY_SHARECONTENT, n); }

std::string MyUserHelper::getShareUrl(int n) { return shareText(KEY_SHAREURL, n); }

}  // namespace ns_common
