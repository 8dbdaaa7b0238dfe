#pragma once
// The remote configuration: one object whose parameter thread reads the server time, the
// offer-wall switch, the share configuration and the ad-slot lists (with their pictures) from the
// maker's services, about every ten minutes and the lists once a day. Its HTTP requests run one at
// a time on that thread and come back through onHttpResponse, which tells them apart by their tag.
// The main thread only reads what the thread stored (the ad slots, for the show-ads buttons).
//
// One CPUB_Lock guards every field that the thread writes and the main thread reads; it is held
// while fields are read or changed, never across a request or a file write.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <random>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/CPUB_Lock.h"
#include "services/GameCenterInfo.h"

class CVykHttpResponse;

namespace ns_common {

// Tags of the requests; the dispatcher matches each as a prefix.
extern const char* const tag_shareconfig;
extern const char* const tag_adsconfig;
extern const char* const tag_gamepic;
extern const char* const tag_gameinfo;
extern const char* const tag_weixinpic;
extern const char* const tag_weixininfo;
// The first folder of every path on the ad-list server.
extern const char* const vyk_path;

// The time service's record (also its reply from byte 4): nine little-endian 32-bit integers.
#pragma pack(push, 1)
struct _server_time {
    int32_t second;
    int32_t minute;
    int32_t hour;
    int32_t day;      // of the month
    int32_t month;    // 1 to 12
    int32_t year;     // full year
    int32_t weekday;  // 1 (Sunday) to 7
    int32_t yearDay;  // 1 to 366
    int32_t dst;
};
#pragma pack(pop)
static_assert(sizeof(_server_time) == 36, "the time service's record is 36 bytes");

class VykCommonParamGet {
public:
    static const int kSlotCount = 20;

    static VykCommonParamGet* getInstance();
    static void destroy();
    static VykCommonParamGet* m_pcommonparamget;

    // The app uses getInstance(); tests make instances of their own.
    VykCommonParamGet();
    virtual ~VykCommonParamGet();
    VykCommonParamGet(const VykCommonParamGet&) = delete;
    VykCommonParamGet& operator=(const VykCommonParamGet&) = delete;

    // Start-up: the user data, the stored switches, the slot files, then the parameter thread
    // (once). Returns 1.
    int init();
    static void* getParamThread(void* self);
    void getParamThreadRun();
    // Starts the parameter thread unless it runs; false when it could not be made.
    bool startThread();
    // Interrupts the thread's waits and joins it. A request under way is finished first.
    void stopThread();

    // How the thread waits ms; false ends the thread. Tests step the passes with their own.
    // How many periods the first pass after midnight waits (0 to 200). The draw has a generator
    // of its own: a draw on this thread must not shift the numbers the games draw on the main
    // thread (a seeded replay would play another game after midnight).
    int drawMidnightWaits();
    void seedWaitRandom(unsigned int seed) { m_waitRandom.seed(seed); }

    using Pause = std::function<bool(unsigned int ms)>;
    void setPause(Pause pause);

    // ---- time ----
    int getTimeFromServer();
    int getTimeFromServer2(const char* host);
    // -1 for a null record; 1 and the device's local time before any server time; else 0 and
    // the server time moved on by the ticks since it arrived (second to year only).
    int getVYKCurrentTime(_server_time* out);

    // ---- offer-wall switch ----
    void checkJFConfig();
    void checkJFConfigOL();
    // ---- share configuration ----
    void checkShareConfig();
    void handleShareConfig(char* data, int len);

    // The dispatcher of every answer of this object's requests.
    void onHttpResponse(CVykHttpResponse* response);

    // ---- lists carried for features that no screen shows ----
    void checkWeixinUpdate();
    void handleWeixinInfo(char* data, int len);
    void handleWeixinPicture(char* data, int len);
    void getWeixinInfo(std::string& name, std::string& picture);
    void checkMoreGameUpdate();
    void handleGameInfo(char* data, int len);
    void handleGamePicture(char* data, int len, char* name);
    int getAppURL(std::string& package, std::string& address);
    int getSmallPicture(std::string& path);
    int getLargePicture(std::string& path);
    int setShowNext();
    void checkMoreAdsOpen();
    void checkMoreAdsOpenOL();
    int showAdsByIndex(int index);
    void recordGetSuccess(CVykHttpResponse* response);

    // ---- ad slots (index = slot - 1) ----
    // 0 when it reset the slot files, 1 when that was done before.
    int checkResetAdsConfig();
    void loadMoreAds();
    void checkMoreAds();
    // The request of a slot; both empty for a slot that is never requested.
    void getDownloadAdsFilePathAndTag(int slot, std::string& url, std::string& tag);
    void handleMoreAds(char* data, int len, const char* tag);
    void handleMoreAdsPicture(char* data, int len, char* name);
    void SaveMoreAdsToFile();
    int getShowAdsPicPath(int index, std::string& path);
    // The open mode (0 app store, 1 in-app page, 2 browser) and the address; -1 when not ready.
    int getShowAdsURLPath(int index, std::string& url);
    void setShowAdsNext(int index);

    // What a slot holds now, for tests and the log.
    struct SlotView {
        bool ready = false;
        bool complete = false;
        int picturesReceived = 0;
        int itemsParsed = 0;
        int showIndex = 0;
        std::string version;
        std::vector<int> order;
        std::vector<int> items;  // the entries' numbers
    };
    SlotView slotView(int index);

private:
    struct Slot {
        int notReady = 1;
        int picturesReceived = 0;
        int itemsParsed = 0;
        std::vector<int> order;
        std::vector<std::unique_ptr<GameCenterInfo>> items;
        int showIndex = 0;
        std::string version;
        bool complete = false;
    };

    // One HTTP GET of a list, a configuration file or a picture: on this thread, answered
    // through onHttpResponse with its tag.
    void request(const std::string& url, const std::string& tag, void* userData);
    bool pause(unsigned int ms);
    // A work pass; false when the thread is being stopped.
    bool workPass();
    void parseEntries(int index, const std::string& entries, Slot& slot);

    long m_thread = 0;
    CPUB_Lock m_lock;
    std::atomic<bool> m_running{false};

    std::string m_weixinName;
    std::string m_gameCenterVersion;
    std::vector<std::unique_ptr<GameCenterInfo>> m_gameItems;
    int m_gameNotReady = 1;
    int m_builtInWeixin = 1;
    int m_gameShowIndex = 0;
    int m_gameItemCount = 0;
    int m_gamePicturesReceived = 0;
    std::vector<int> m_gameOrder;
    int m_moreAdsOpen = 1;

    Slot m_slots[kSlotCount];

    _server_time m_serverTime{};
    uint32_t m_arrivalTick = 0;

    std::mutex m_waitMutex;
    std::condition_variable m_waitCond;
    bool m_stopping = false;
    Pause m_pause;
    std::minstd_rand m_waitRandom;
};

}  // namespace ns_common
