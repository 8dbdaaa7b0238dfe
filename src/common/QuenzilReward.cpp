/*
 * Decides whether a share or a rating earns its reward and runs the caller's reward function.
 * Shares are blocked by a stored date and tick, kept once for all shares and once per platform;
 * the two sets do not affect each other. A reward runs either at once, together with its mark, or
 * after a wait on a worker thread that hands it back to the main thread. A rating moves from empty
 * to a date in afterComment, and from the date to the settled mark in checkComment.
 */
#include "common/QuenzilReward.h"

#include <pthread.h>

#include <memory>
#include <string>

#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_String.h"
#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/ShareSettings.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "shell/VykReputation.h"

namespace quenzil {
namespace common {
namespace {

const char* const kShareDateKey = "user_lastShareDate";
const char* const kShareTickKey = "user_lastShareTime";
const char* const kCommentKey = "user_lastComment";
const char* const kCommentCountKey = "user_commentCount";
const char* const kCommentFlagKey = "user_commentFlag";
const char* const kRewarded = "REWARD";
// Must describe the same layout as kDateScan below, since dates written with this format are read
// back with that one.
const char* const kDateFormat = "%Y-%m-%d %H:%M:%S";
const char* const kDateScan = "%d-%d-%d %d:%d:%d";
// Ticks within this many milliseconds of the stored one block a reward whatever the date says.
const unsigned int kTickWindowMs = 600001;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The rating rules' mode (0 no rating, 1 a plain prompt, 2 rate to unlock).
int currentRatingMode() { return VYK_GetReputationConfig(); }

struct ShareKeys {
    std::string date;
    std::string tick;
};

ShareKeys generalKeys() { return {kShareDateKey, kShareTickKey}; }

ShareKeys platformKeys(int platform) {
    // Platform 24, for example, uses "user_lastShareDate_p24" and "user_lastShareTime_p24".
    return {PUB_strformat("%s_p%d", kShareDateKey, platform), PUB_strformat("%s_p%d", kShareTickKey, platform)};
}

long secondsSince(const std::string& date) {
    // Callers compare the result with limits in seconds.
    return PUB_TimeIntervalMs(PUB_StrToTm(date.c_str(), kDateScan), PUB_GetCurrentTime());
}

// An unsigned difference: after a reboot the counter starts low again and the stored tick
// looks far in the future, which counts as long ago.
unsigned int ticksSince(int storedTick) { return PUB_GetTickCount() - static_cast<unsigned int>(storedTick); }

// Whether a share under these keys blocks a new reward.
bool sharedRecently(const ShareKeys& keys, int limit) {
    std::string date = settings()->getStringForKey(keys.date.c_str(), "");
    // No date means no share was ever stored under these keys, so the tick is not looked at.
    if (date.empty()) return false;
    if (secondsSince(date) < limit) return true;
    // Reached once the date no longer blocks. With a limit of 60, a share 100 seconds old passes
    // the date test but is still blocked here, as about 100000 ms is below 600001. After a reboot,
    // a stored 5000000 against a current 20000 wraps to 4289987296 and does not block.
    return ticksSince(settings()->getIntegerForKey(keys.tick.c_str(), 0)) < kTickWindowMs;
}

void storeShare(const ShareKeys& keys) {
    settings()->setStringForKey(keys.date.c_str(), PUB_TmToStr(PUB_GetCurrentTime(), kDateFormat));
    // The cast to int is undone in ticksSince, so large tick values survive the store.
    settings()->setIntegerForKey(keys.tick.c_str(), static_cast<int>(PUB_GetTickCount()));
}

void runOnMainThread(std::function<void()> fn) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

struct PlatformReward {
    std::function<void(int)> reward;
    int platform;
    unsigned int delayMs;
};

// Made joinable by PUB_CreateThread; nobody waits for it, so it detaches itself.
void* platformRewardThread(void* arg) {
    // Takes over the job from rewardLater and frees it when the thread ends.
    std::unique_ptr<PlatformReward> job(static_cast<PlatformReward*>(arg));
    pthread_detach(pthread_self());
    if (job->delayMs > 0) PUB_Sleep(job->delayMs);
    std::function<void(int)> reward = std::move(job->reward);
    const int platform = job->platform;
    // Captures copies, because the job may be gone before the main thread runs this.
    runOnMainThread([reward, platform] { reward(platform); });
    return nullptr;
}

void rewardLater(std::function<void()> reward, unsigned int delayMs) {
    // The wait happens in the created thread; a result other than 0 means the thread exists.
    if (PUB_CreateThreadExFun0([reward] { runOnMainThread(reward); }, delayMs) != 0) return;
    // Without a thread the player still gets what was earned.
    engine::log("share reward: no thread for the wait, rewarded at once");
    reward();
}

void rewardLater(std::function<void(int)> reward, int platform, unsigned int delayMs) {
    // Copies the reward, because the fallback at the end still needs it when no thread could be
    // made.
    auto job = std::make_unique<PlatformReward>(PlatformReward{reward, platform, delayMs});
    if (PUB_CreateThread(platformRewardThread, job.get(), nullptr) != 0) {
        // The thread may already have deleted the job by now; release only drops the pointer and
        // does not touch the object.
        job.release();  // the thread owns it now
        return;
    }
    engine::log("share reward: no thread for the wait, rewarded at once");
    reward(platform);
}

}  // namespace

bool isRewardShare(int limit) { return sharedRecently(generalKeys(), limit); }

bool isRewardShareByPlat(int limit, int platform) { return sharedRecently(platformKeys(platform), limit); }

bool checkShare(std::function<void()> reward, int limit) {
    const ShareKeys keys = generalKeys();
    if (sharedRecently(keys, limit)) return false;
    const int mode = PUB_UseShareMode();
    if (reward && (mode == 1 || mode == 2)) {
        // Marked at once: a kill during the wait loses the reward rather than paying it twice.
        storeShare(keys);
        rewardLater(reward, GetShareSettings().shareRewardDelayMs);
        return true;
    }
    // The reward runs before the mark, both in one block. The lambda captures locals by reference,
    // so writeTogether must run it before returning. An empty reward still stores the share and
    // answers true.
    settings()->writeTogether([&] {
        if (reward) reward();
        storeShare(keys);
    });
    return true;
}

bool checkShareByPlat(int platform, std::function<void(int)> reward, int limit) {
    const ShareKeys keys = platformKeys(platform);
    if (sharedRecently(keys, limit)) return false;
    // Mode 2 is not delayed here, unlike in checkShare; it falls through to the immediate reward.
    if (reward && PUB_UseShareMode() == 1) {
        storeShare(keys);
        rewardLater(reward, platform, GetShareSettings().platformShareRewardDelayMs);
        return true;
    }
    settings()->writeTogether([&] {
        if (reward) reward(platform);
        storeShare(keys);
    });
    return true;
}

void afterComment() {
    // Written only when empty, so repeated visits keep the first time and a settled rating is not
    // reopened. The count and the mode below are updated on every visit.
    if (settings()->getStringForKey(kCommentKey, "").empty())
        settings()->setStringForKey(kCommentKey, PUB_TmToStr(PUB_GetCurrentTime(), kDateFormat));
    settings()->setIntegerForKey(kCommentCountKey, settings()->getIntegerForKey(kCommentCountKey, 0) + 1);
    settings()->setIntegerForKey(kCommentFlagKey, currentRatingMode());
}

bool isRewardComment() { return settings()->getStringForKey(kCommentKey, "") == kRewarded; }

void checkComment(std::function<void()> reward, int limit) {
    const std::string left = settings()->getStringForKey(kCommentKey, "");
    if (left.empty() || left == kRewarded) return;
    // Too early changes nothing, so a later call can still settle it: with a limit of 30, a call
    // after 20 seconds returns here and one after 40 goes on.
    if (secondsSince(left) < limit) return;
    // Uses the mode stored at the visit, not today's; the current mode only stands in when none
    // was stored.
    const bool pays = settings()->getIntegerForKey(kCommentFlagKey, currentRatingMode()) == 2 && reward;
    settings()->writeTogether([&] {
        if (pays) reward();
        settings()->setStringForKey(kCommentKey, kRewarded);
    });
}

bool isLimitComment() { return getAppVerType().find("NO_COMMENT_REWARD") != std::string::npos; }

bool isHiddenComment() {
    const std::string verType = getAppVerType();
    // This text is the start of every variant below, so one test rules them all out.
    if (verType.find("HIDDEN_COMMENT") == std::string::npos) return false;
    int days = 1;
    if (verType.find("HIDDEN_COMMENT2") != std::string::npos) days = 2;
    if (verType.find("HIDDEN_COMMENT6") != std::string::npos) days = 6;
    // The tests run in order and a later match overrides an earlier one. HIDDEN_COMMENT2 hides the
    // rating while fewer than 2 days have passed, the plain text while fewer than 1.
    if (verType.find("HIDDEN_COMMENT0") != std::string::npos) days = 999;
    return PUB_TimeIntervalDay(getFirstStartGameTime(), PUB_GetCurrentTime()) < days;
}

}  // namespace common
}  // namespace quenzil
