/*
 * Builds the texts for sharing the app and pays gold for shares, ratings and videos.
 * initShareContent picks the parameter names and built-in texts by language; getShareAppText reads
 * them when shareApp hands a text to the platform. The platform then calls shareResultHandler,
 * which on success passes shareReward on as a callback instead of paying directly. The store
 * address has to be set first, because it is copied into the built-in texts.
 */
#include "shell/ShareRewards.h"

#include "common/PUB_String.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "common/QuenzilShare.h"
#include "engine/Log.h"
#include "engine/Types.h"
#include "engine/UserDefault.h"
#include "shell/MyUserHelper.h"

std::string Ln_Online_Share_Content;
std::string Ln_Online_Share_Content_2;
std::string Ln_Share_Content;
std::string Ln_Share_Content_2;

namespace {

const int kShareRewardGold = 20;
const int kCommentRewardGold = 500;
const int kVideoRewardGold = 100;
// A share earns its reward at most once in this many seconds.
const int kShareRewardLimit = 86400;
// Where the platform's share menu opens.
const engine::Vec2 kShareMenuPosition(420, 660);

// Built on first use, so it is ready even when another file's static initialiser sets the address.
std::string& storeUrl() {
    static std::string url = "https://play.google.com/store/apps/details?id=com.quenzil.flychess";
    return url;
}

bool isChinese() { return quenzil::common::getSystemLanguage() == 1; }

}  // namespace

void setShareStoreUrl(const std::string& url) { storeUrl() = url; }

const std::string& getShareStoreUrl() { return storeUrl(); }

// Until this has run the parameter names and both built-in texts are empty; a language change
// shows only after another call.
void initShareContent() {
    if (isChinese()) {
        Ln_Online_Share_Content = "ZhShare1";
        Ln_Online_Share_Content_2 = "ZhShare2";
        Ln_Share_Content = "还有能这样玩的飞行棋？考验你的技巧和运气，老少皆宜的经典游戏！下载地址：" + storeUrl();
    } else {
        Ln_Online_Share_Content = "EnShare1";
        Ln_Online_Share_Content_2 = "EnShare2";
        Ln_Share_Content = "Have you played Ludo like this?Classic Game ,test your skill and luck!" + storeUrl();
    }
    Ln_Share_Content_2 = Ln_Share_Content;
}

std::string getShareAppText(int n) {
    const bool plain = n < 0;
    std::string text = quenzil::common::getOnlineConfigParams(
        (plain ? Ln_Online_Share_Content : Ln_Online_Share_Content_2).c_str());
    if (text.empty()) text = plain ? Ln_Share_Content : Ln_Share_Content_2;
    if (plain) return text;
    // The online text is not ours: its "{0}" is replaced, it is never a printf format.
    return PUB_strreplace(text, "{0}", std::to_string(n));
}

void shareApp(int n) {
    const std::string text = getShareAppText(n);
    quenzil::common::shareApp(text, text, shareResultHandler, kShareMenuPosition);
}

void shareResultHandler(int /*request*/, int state, int /*platform*/, ShareKitDictionary* /*result*/) {
    switch (state) {
        // The gold is added only if checkShare calls shareReward, so a success within the time
        // limit need not pay.
        case 1: quenzil::common::checkShare(shareReward, kShareRewardLimit); break;
        case 2: engine::log("Share Failed"); break;
        case 3: engine::log("Share Cancel"); break;
        default: break;
    }
}

void shareReward() {
    ns_common::MyUserHelper::getInstance()->changeUserGold(kShareRewardGold);
    quenzil::common::showToast(
        PUB_strformat(isChinese() ? "每日分享奖励 %d 金币" : "Daily share get %d golds", kShareRewardGold).c_str());
}

// Each call adds the gold again, so the caller decides whether the reward is due.
void commentReward() {
    engine::UserDefault::getInstance()->setBoolForKey("deal_reputation_result", true);
    ns_common::MyUserHelper::getInstance()->changeUserGold(kCommentRewardGold);
    quenzil::common::showToast(
        PUB_strformat(isChinese() ? "好评奖励 %d 金币" : "Favorable Comment Reward %d Gold", kCommentRewardGold).c_str());
}

void coinVideoCallback(int /*result*/) {
    ns_common::MyUserHelper::getInstance()->changeUserGold(kVideoRewardGold);
    // The amount is written out in both texts; change them together with kVideoRewardGold.
    quenzil::common::showToast(isChinese() ? "得到100金币" : "Get 100 Gold");
    quenzil::common::onEvent("show_video", "over");
}
