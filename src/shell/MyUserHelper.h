#pragma once
// The app's one user-data store: the music and sound switches, the gold purse with its earned
// and spent counters, the share counters, a few times and flags, the texts that the remote
// configuration keeps for the more-games and official-account features, and the share
// configuration (a JSON object kept in the record file "vyk-shareconfig.data"). Values live in
// memory and each change is written through to the settings store at once.
//
// It is also the platform layer's UserHelper instance, so that the Java part's gold natives and
// the app's own changeUserGold work on one purse: the total in memory and "User_Gold" change
// together under the store's lock.
#include <memory>
#include <string>

#include "common/CPUB_Lock.h"
#include "common/UserHelper.h"

class CFileRD;

namespace ns_common {

// Member names of the share configuration are these followed by the share kind ("%s%d").
extern const char* KEY_SHAREURL;
extern const char* KEY_SHARECONTENT;
// The settings key of the day of the month on which the share configuration was last stored.
extern const char* KEY_CHECKSHARECONFIGTIME;
// Messages of dealCashGiftCode: failure, gold exchanged ("%d" the amount), unknown reply kind.
extern const char* const Deal_Ret_Info[3];

class MyUserHelper : public UserHelper {
public:
    // The one store, loaded on first use.
    static MyUserHelper* getInstance();

    ~MyUserHelper() override;

    // Loads every value, once per process. Always true.
    bool init() override;
    // The app's way of changing gold: no lower bound; a gain counts as earned, anything else as
    // spent; total and counters are stored at once. Always true.
    bool changeUserGold(int delta) override;
    int getTotalUserGold() override;
    // The counters stay as they are.
    void setTotalUserGold(int gold) override;

    virtual int GetMusicSwitch();
    virtual int GetSoundSwitch();
    virtual int GetShareCount();
    virtual int GetUnclaimed();
    virtual int GetFirstLoginTime();
    virtual int GetLastLoginTime();
    virtual int GetGainLoginRewardTime();
    virtual int getHideWeixin();
    virtual int getParamUpdateDay();
    virtual void SetMusicSwitch(int on);
    virtual void SetSoundSwitch(int on);
    virtual void SetShareCount(int count);
    virtual void SetUnclaimed(int coins);
    virtual void ChangeUnclaimed(int delta);
    virtual void SetFirstLoginTime(int seconds);
    virtual void SetLastLoginTime(int seconds);
    virtual void SetGainLoginRewardTime(int seconds);
    virtual void getUserCurrentGold(int& spent, int& earned);
    virtual void setHideWeixin(int hidden);
    // Also flushes the settings store.
    virtual void setParamUpdateDay(int day);
    virtual void setWeixinName(std::string name);
    virtual void getWeixinName(std::string& name);
    virtual void setGameCenterVersion(std::string version);
    virtual void getGameCenterVersion(std::string& version);
    virtual void setGameCenterOrder(std::string order);
    virtual void getGameCenterOrder(std::string& order);
    virtual void setGamePackage(std::string package);
    virtual void getGamePackage(std::string& package);
    // The gift server's reply: 0 gold given, 3 a reply kind this version does not know, -1 a
    // reply that cannot be read; message is the text to show.
    virtual int dealCashGiftCode(char* reply, std::string& message);
    // Whether the player is still asked to rate the app (rate-to-unlock and not yet rewarded).
    virtual bool needShowReputation();
    // Keeps the day and stores it, flushing the settings store.
    virtual void setCheckShareConfigTime(int day);
    virtual int getCheckShareConfigTime();
    // A JSON object is stored (deferred write), kept and dated today; anything else is dropped.
    virtual void setCheckShareConfig(const char* text, int length);
    // The share text / share address of kind n; "" when there is none.
    virtual std::string getShareContent(int n);
    virtual std::string getShareUrl(int n);

    // The negation of needShowReputation.
    bool isLimitReputation();

    // The Java part's gold change: refused (false, nothing changed) when it would leave the
    // total below zero; the counters are not touched.
    bool tryChangeUserGold(int delta);

private:
    MyUserHelper();
    std::string shareText(const char* prefix, int n);

    struct ShareConfig;

    CPUB_Lock m_lock;  // every field below, the document included
    int m_musicSwitch = 1;
    int m_soundSwitch = 1;
    int m_shareCount = 0;
    int m_unclaimed = 0;
    int m_firstLoginTime = 0;
    int m_lastLoginTime = 0;
    int m_gainLoginRewardTime = 0;
    int m_totalGold = 0;
    int m_spentGold = 0;
    int m_earnedGold = 0;
    int m_hideWeixin = 0;
    int m_paramUpdateDay = 0;
    int m_shareConfigDay = 0;
    std::unique_ptr<CFileRD> m_shareConfigFile;
    std::unique_ptr<ShareConfig> m_shareConfig;
};

}  // namespace ns_common
