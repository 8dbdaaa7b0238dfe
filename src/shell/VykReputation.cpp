/*
 * Decides whether and how the player is asked to rate the app. Start-up sets a mode from local
 * switches, then two threads run in rounds: one fetches the player's area, the other waits for
 * that area where its rules need it and lets online parameters replace the mode. The main thread
 * asks VYK_ShowReputation, which weighs the mode against stored counters. The mode and the US flag
 * are atomics, the area text has its own lock, and the stop flag with its condition variable ends
 * the waits of both threads early.
 */
#include "shell/VykReputation.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "common/CPUB_Lock.h"
#include "common/PUB_String.h"
#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "netlib/CVykHttpClient.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetCancel.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "netlib/VykOnlineParam.h"
#include "shell/ReputationSettings.h"

namespace {

const char* const kRuleVersionKey = "VYK_COMMENT_RULE_VER";
const int kRuleVersion = 20171026;
const char* const kRequestCountKey = "reputation_req_times";
const char* const kPromptCountKey = "reputation_times";
const char* const kPromptTimeKey = "reputation_time";
const char* const kFeedbackKey = "VYK_COMMENT_FEEDBACK";
const char* const kUserAreaKey = "VYK_USER_AREA";
const char* const kOnlineModeKeyPrefix = "VYK_Reputation_";
const char* const kUserAreaPath = "/vyk/getMyArea.do?format=";
const char* const kUSArea = "美国";

const size_t kMaxAreaBytes = 255;
// The area text is short; more of a reply than this is never needed for it.
const size_t kMaxAreaReplyBytes = 1024;
const size_t kGooAnswerBytes = 500;
const size_t kAdrAnswerBytes = 255;
const int kPromptSpacingSeconds = 86400;

// ---- the rating record ----
std::atomic<int> s_mode{REPUTATION_MODE_PROMPT};
const int s_showType = 3;
const int s_goType = 3;
// Main thread only; -1 until loaded from the settings store.
int s_requestCount = -1;
// While this is above 0 it overrides the maxTimes that callers pass.
const int s_maxPrompts = 2;
int s_promptCount = -1;
int s_promptTime = -1;

// False until VYK_CheckGetUserArea has run once.
std::atomic<bool> s_isUS{false};

// ---- the cached user area ----
CPUB_Lock& areaLock() {
    static CPUB_Lock lock;
    return lock;
}
// Guarded by areaLock; empty means that no area has been loaded or received yet.
std::string s_userArea;

// ---- the threads ----
long s_GetAreaThreadID = 0;
// As with the area thread's ID, 0 means not started, and VYK_SynReputationOnlineConfig starts only
// a thread whose ID is 0.
long s_ReputationThreadID = 0;
std::atomic<bool> s_areaRunning{false};
std::atomic<bool> s_configRunning{false};
std::atomic<bool> s_stopping{false};
std::mutex s_waitMutex;
std::condition_variable s_waitCond;
// The requests of both threads, cancelled when the threads are stopped (the app's exit).
NetCancelGroup& requests() {
    static NetCancelGroup* group = new NetCancelGroup;  // threads may outlive static teardown
    return *group;
}

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string cutArea(const std::string& text) { return text.size() > kMaxAreaBytes ? text.substr(0, kMaxAreaBytes) : text; }

// Waits ms unless the threads are being stopped; false when they are.
bool pauseUnlessStopping(unsigned int ms) {
    std::unique_lock<std::mutex> lock(s_waitMutex);
    // wait_for returns the predicate's value, so a stray wake-up neither shortens the wait nor
    // counts as a stop.
    return !s_waitCond.wait_for(lock, std::chrono::milliseconds(ms), [] { return s_stopping.load(); });
}

// Runs the job; a failed one is tried again up to the settings' retries, then the long pause,
// for as long as the owner lets the thread run.
void runForEver(const std::atomic<bool>& running, int (*job)()) {
    NetCancelScope scope(&requests());
    while (running && !s_stopping) {
        // Read anew each round, so changed settings take effect from the next one.
        const ReputationSettings s = GetReputationSettings();
        int result = job();
        // Only -1 counts as failure. With the default settings a failing job runs 1 + 100 times, 2
        // s apart, before the long pause.
        for (int i = 0; result == -1 && i < s.retries; ++i) {
            if (!pauseUnlessStopping(s.retryIntervalMs)) return;
            result = job();
        }
        // The pause follows success as well as failure: 10 waits of 60 s, so the values are
        // refreshed about every 10 minutes.
        for (int i = 0; i < s.pauseRounds; ++i)
            if (!pauseUnlessStopping(s.pauseRoundMs)) return;
    }
}

void* userAreaThread(void*) {
    runForEver(s_areaRunning, VYK_GetUserAreaJob);
    return nullptr;
}

void* reputationThread(void*) {
    runForEver(s_configRunning, VYK_ReputationConfigJob);
    return nullptr;
}

void stopAtExit() { VYK_StopReputationOnlineConfig(); }

// The threads use these singletons; made before the exit hook is registered, they are torn
// down only after the hook has stopped the threads.
void stopThreadsAtExit() {
    static bool registered = false;
    if (registered) return;
    settings();
    GetReputationSettings();
    GetServiceHostSettings();
    GetNetLibSettings();
    GetHostLookupSettings();
    CVykHttpClient::getInstance();
    areaLock();
    requests();
    // atexit returns 0 on success; otherwise the flag stays false and the next start tries to
    // register again.
    registered = std::atexit(stopAtExit) == 0;
}

std::vector<std::string> split(const char* text, const char* delimiter) {
    std::vector<std::string> pieces;
    PUB_Split(text, delimiter, pieces);
    return pieces;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// "GooCommentSet": entries "version=usEarly=usLate=usDays=early=late=days"; the first entry of
// this version decides. The late mode applies from the day-th calendar day after the first start.
void applyGooCommentSet(const char* answer, const std::string& version, bool us) {
    for (const std::string& entry : split(answer, ",")) {
        // The "=" belongs to the match, so version 1.2 does not take an entry for 1.20.
        if (!startsWith(entry, version + "=")) continue;
        const std::vector<std::string> pieces = split(entry.c_str(), "=");
        if (pieces.size() < 7) return;
        const size_t first = us ? 1 : 4;
        // With "1.2=0=1=3=0=2=5" a US player on version 1.2 has early 0, late 1, days 3: on the
        // first day 0 + 1 < 3 gives mode 0, two days later 2 + 1 >= 3 gives mode 1. Other players
        // use the last three numbers. A short entry or an unreadable day count leaves the mode
        // alone, and later entries are not tried.
        int days = 0;
        if (PUB_atoi(pieces[first + 2].c_str(), days) != 0 || days < 1) return;
        const int sinceFirstStart =
            PUB_TimeIntervalDay(quenzil::common::getFirstStartGameTime(), PUB_GetCurrentTime());
        const std::string& chosen = sinceFirstStart + 1 >= days ? pieces[first + 1] : pieces[first];
        int mode = 0;
        if (PUB_atoi(chosen.c_str(), mode) == 0) s_mode = mode;
        return;
    }
}

// "AdrCommentLimit": entries "channel...=region、region..."; the first entry that names this
// channel decides. A player outside all its regions may rate for the reward after all.
void applyAdrCommentLimit(const char* answer, const std::string& channel) {
    for (const std::string& entry : split(answer, ",")) {
        // The channel is searched for anywhere in the entry, so one entry can name several
        // channels before its "=".
        if (entry.find(channel) == std::string::npos) continue;
        const std::vector<std::string> pieces = split(entry.c_str(), "=");
        if (pieces.size() < 2 || pieces[1].empty()) return;
        const std::string area = VYK_GetUserArea();
        // One region found inside the area text is enough to keep the mode as it was. An empty
        // area contains no region and so goes on to the unlock below.
        for (const std::string& region : split(pieces[1].c_str(), "、"))
            if (!region.empty() && area.find(region) != std::string::npos) return;
        s_mode = REPUTATION_MODE_UNLOCK;
        return;
    }
}

// "AdrCommentSet2": holds "channel=version=k" for the mode k of this build; of several, the
// highest k found wins. The outcome is kept for the hidden-games switch of some stores.
void applyAdrCommentSet2(const char* answer, const std::string& channel, const std::string& version) {
    int mode = -1;
    for (int k = REPUTATION_MODE_NONE; k <= REPUTATION_MODE_UNLOCK; ++k) {
        const std::string pattern = PUB_strformat("%s=%s=%d", channel.c_str(), version.c_str(), k);
        if (std::strstr(answer, pattern.c_str())) mode = k;
    }
    // With no match mode is still -1: the current mode stays, but the -1 is stored all the same,
    // replacing an earlier outcome for this version.
    if (mode >= 0) s_mode = mode;
    settings()->setIntegerForKey((kOnlineModeKeyPrefix + version).c_str(), mode);
}

int googleConfigJob() {
    // Comes first because it sets s_isUS, which picks the half of the entry that applies; it can
    // hold up this thread for the whole area wait.
    VYK_CheckGetUserArea();
    const std::string package = quenzil::common::getAppPkgName();
    const std::string host = GetServiceHostSettings().onlineParamHost;
    char answer[kGooAnswerBytes] = {};
    // Any result but 1 is reported as -1, which makes runForEver try the job again.
    if (GetOnlineParamValue3(package.c_str(), "GooCommentSet", answer, sizeof answer, host.c_str(),
                             GetNetLibSettings().onlineParamPort) != 1)
        return -1;
    applyGooCommentSet(answer, quenzil::common::getAppVersion(), s_isUS);
    return 0;
}

int otherConfigJob() {
    const std::string channel = quenzil::common::getAppChannel();
    // The regional rule is asked for only where rating is limited or hidden. It runs before
    // "AdrCommentSet2", so a match there has the last word on the mode.
    if (quenzil::common::isLimitComment() || quenzil::common::isHiddenComment()) {
        VYK_CheckGetUserArea();
        char answer[kAdrAnswerBytes] = {};
        if (GetOnlineParamValue2("AdrCommentLimit", "AdrCommentLimit", answer, sizeof answer) != 1) return -1;
        applyAdrCommentLimit(answer, channel);
    }
    char answer[kAdrAnswerBytes] = {};
    if (GetOnlineParamValue("AdrCommentSet2", answer, sizeof answer) != 1) return -1;
    applyAdrCommentSet2(answer, channel, quenzil::common::getAppVersion());
    return 0;
}

int loadCounter(int& value, const char* key) {
    // -1 marks a value not read yet; after the first read the variable is used and the store only
    // written.
    if (value == -1) value = settings()->getIntegerForKey(key, 0);
    return value;
}

}  // namespace

void VYK_InitReputationConfig() {
    // Written only when no version is stored yet; an existing number is kept.
    if (settings()->getIntegerForKey(kRuleVersionKey, 0) < 1) settings()->setIntegerForKey(kRuleVersionKey, kRuleVersion);
    int mode = g_IsGoogleApp ? REPUTATION_MODE_PROMPT : REPUTATION_MODE_UNLOCK;
    if (quenzil::common::isLimitComment()) mode = REPUTATION_MODE_PROMPT;
    // Checked last, so hiding wins when rating is both limited and hidden.
    if (quenzil::common::isHiddenComment()) mode = REPUTATION_MODE_NONE;
    s_mode = mode;
}

void VYK_SynReputationOnlineConfig() {
    // The local mode is set before the threads start, so that it cannot overwrite an online answer
    // they bring.
    VYK_InitReputationConfig();
    stopThreadsAtExit();
    // Must be cleared before the threads are created, or runForEver would return at once.
    s_stopping = false;
    if (s_GetAreaThreadID == 0) {
        s_GetAreaThreadID = PUB_CreateThread(userAreaThread, nullptr, &s_areaRunning);
        if (s_GetAreaThreadID == 0) engine::log("reputation: the user-area thread could not start");
    }
    if (s_ReputationThreadID == 0) {
        s_ReputationThreadID = PUB_CreateThread(reputationThread, nullptr, &s_configRunning);
        if (s_ReputationThreadID == 0) engine::log("reputation: the rating-configuration thread could not start");
    }
}

void VYK_StopReputationOnlineConfig() {
    {
        std::lock_guard<std::mutex> lock(s_waitMutex);
        // Set under the mutex so that a thread between its check of the flag and its sleep cannot
        // miss the notification below.
        s_stopping = true;
    }
    s_waitCond.notify_all();
    // A request that waits on a silent server ends now, not at its time-out.
    requests().CancelAll();
    PUB_ExitThread(&s_GetAreaThreadID, &s_areaRunning);
    PUB_ExitThread(&s_ReputationThreadID, &s_configRunning);
    // The group is reset and the flag cleared only after both threads have been told to exit,
    // which leaves things ready for a new start.
    requests().Reset();
    s_stopping = false;
}

int VYK_GetReputationConfig() { return s_mode; }

int VYK_ShowReputationType() { return s_showType; }

int VYK_GoReputationType() { return s_goType; }

bool VYK_NeedReputation() { return s_mode == REPUTATION_MODE_UNLOCK && !quenzil::common::isRewardComment(); }

// Counts every call, then returns 0 at the first condition that forbids a prompt. With minRequests
// 5 the first four calls give 0; the fifth may prompt, and if it does, counting starts again from
// 0. The counters live in the settings store, so the limit of s_maxPrompts prompts holds across
// restarts. Main thread only, as the counters have no lock.
int VYK_ShowReputation2(int minRequests, int maxTimes) {
    loadCounter(s_requestCount, kRequestCountKey);
    ++s_requestCount;
    settings()->setIntegerForKey(kRequestCountKey, s_requestCount);

    const int mode = s_mode;
    if (mode == REPUTATION_MODE_NONE) return 0;
    if (settings()->getIntegerForKey(kFeedbackKey, 0) == 1) return 0;
    if (s_requestCount < minRequests) return 0;
    const int maxPrompts = s_maxPrompts > 0 ? s_maxPrompts : maxTimes;
    if (loadCounter(s_promptCount, kPromptCountKey) >= maxPrompts) return 0;
    const long long now = PUB_GetCurrentTime();
    // With nothing stored the last time is 0, so the first prompt passes this test. The sum is
    // made in long long because an int time plus a day could overflow.
    if (now <= static_cast<long long>(loadCounter(s_promptTime, kPromptTimeKey)) + kPromptSpacingSeconds) return 0;
    if (quenzil::common::getCommentCount() >= 1) return 0;
    // A negative mode goes to the caller without being recorded as a prompt, so neither the count
    // nor the time moves.
    if (mode <= 0) return mode;

    s_promptTime = static_cast<int>(now);
    ++s_promptCount;
    s_requestCount = 0;
    settings()->setIntegerForKey(kPromptTimeKey, s_promptTime);
    settings()->setIntegerForKey(kPromptCountKey, s_promptCount);
    settings()->setIntegerForKey(kRequestCountKey, s_requestCount);
    return mode;
}

// For callers that only want a prompt or none: negative modes become 0, while the request is still
// counted.
int VYK_ShowReputation(int minRequests, int maxTimes) {
    const int mode = VYK_ShowReputation2(minRequests, maxTimes);
    return mode < 0 ? 0 : mode;
}

std::string VYK_GetUserArea() {
    {
        CPUB_AutoLock lock(areaLock());
        if (!s_userArea.empty()) return s_userArea;
    }
    const std::string stored = cutArea(settings()->getStringForKey(kUserAreaKey, ""));
    CPUB_AutoLock lock(areaLock());
    // The store was read without the lock, so VYK_SetUserArea may have put in a newer area
    // meanwhile; the second check keeps that one.
    if (s_userArea.empty()) s_userArea = stored;
    return s_userArea;
}

void VYK_SetUserArea(const char* text) {
    if (!text) return;
    const std::string area = cutArea(text);
    // Texts under two bytes are dropped, and an unchanged area costs no write. The comparison
    // stands before the locked block because VYK_GetUserArea takes the same lock itself.
    if (area.size() < 2 || area == VYK_GetUserArea()) return;
    {
        CPUB_AutoLock lock(areaLock());
        s_userArea = area;
    }
    settings()->setStringForKey(kUserAreaKey, area);
    settings()->flush();
}

void VYK_CheckGetUserArea() {
    const ReputationSettings s = GetReputationSettings();
    std::string area = VYK_GetUserArea();
    // With the defaults this waits at most 10 times 1 s for the area thread, and not at all once
    // an area is known. A stop ends the wait early.
    for (int i = 0; area.empty() && i < s.areaWaits; ++i) {
        if (!pauseUnlessStopping(s.areaWaitMs)) break;
        area = VYK_GetUserArea();
    }
    // An area still unknown counts as US; the next round decides again.
    s_isUS = area.empty() || area.find(kUSArea) != std::string::npos;
}

bool VYK_IsUSUser() { return s_isUS; }

int VYK_GetUserAreaJob() {
    CVykHttpClient* client = CVykHttpClient::getInstance();
    if (!client) return -1;
    auto request = std::make_unique<CVykHttpRequest>();
    request->type = 0;
    request->url = GetReputationSettings().adServerUrl + kUserAreaPath;
    // Taken before the move, since request is null once the response has it.
    CVykHttpRequest* sent = request.get();
    CVykHttpResponse response(std::move(request));
    client->GetHttpResult(sent, &response);
    if (!response.succeed || response.code != 200) return -1;

    // The server answers in GBK.
    const size_t n = response.body.size() < kMaxAreaReplyBytes ? response.body.size() : kMaxAreaReplyBytes;
    const std::string gbk(response.body.begin(), response.body.begin() + static_cast<long>(n));
    // A two-byte GBK character takes at most three bytes in UTF-8: the 4 bytes of "美国" become 6,
    // and the buffer has 10. It starts zeroed, so a conversion that writes nothing gives an empty
    // text, which VYK_SetUserArea ignores.
    std::vector<char> utf8(n * 2 + 2);
    PUB_GBKToUTF8(gbk.c_str(), utf8.data(), utf8.size());
    VYK_SetUserArea(utf8.data());
    return 0;
}

// One round of the configuration thread; -1 asks for a retry, 0 for the long pause.
int VYK_ReputationConfigJob() { return g_IsGoogleApp ? googleConfigJob() : otherConfigJob(); }
