/*
 * Shares a text or a picture, either through the sharing kit or through the Java part, as
 * PUB_UseShareMode decides. In modes 1 and 2 the Java part takes over, with the stored share text
 * preferred to the caller's; the caller's callback then waits in the global VykShareCallback. In
 * other modes kitTexts picks the link and trims the texts, kitContent packs them, and the kit gets
 * the callback directly. The ByPlat functions use the kit in every mode, and the BySys functions
 * always use the Java part.
 */
#include "common/QuenzilShare.h"

#include <cstring>

#include "common/PUB_AppInfo.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_ShareTexts.h"
#include "common/PUB_String.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilShareAndroid.h"
#include "engine/Log.h"

// One slot for all shares through the Java part, so a new share replaces the callback of one still
// open.
VykShareResult VykShareCallback;

namespace quenzil {
namespace common {

const engine::Vec2 kShareMenuPosition(100, 100);

namespace {

const char* const kDownloadMark = "下载地址";
const char* const kLinkMark = "http";
// The platform that a share falls back to when the build carries no link.
const int kNoLinkPlatform = 22;
// The kit shares this share kind's stored text and address.
const int kStoredShareKind = 1;

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    // Points into path itself, so it lives only as long as path does; without a slash the whole
    // string is returned.
    return slash ? slash + 1 : path;
}

bool hasText(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

bool noShareUrl() { return hasText(getAppVerType(), "NO_SHAREURL"); }

std::string cutBefore(const std::string& text, const char* what) {
    size_t at = text.find(what);
    return at == std::string::npos ? text : text.substr(0, at);
}

// The result ends at whichever mark comes first: "Play! " followed by the download mark and a link
// becomes "Play! ".
std::string cutBeforeLink(const std::string& text) { return cutBefore(cutBefore(text, kDownloadMark), kLinkMark); }

// The fallback platform 22 lies in this range, so a picture share without a link goes out with no
// texts at all.
bool isPictureOnlyPlatform(int platform) { return platform >= 22 && platform <= 24; }

struct KitTexts {
    std::string title;
    std::string content;
    std::string link;
};

// The link and the texts of a share through the kit.
KitTexts kitTexts(const std::string& title, const std::string& content, bool cutTitle) {
    // The online setting comes first; the link inside the content is used only when that is empty.
    KitTexts t{title, content, getOnlineConfigParams("ShareUrl")};
    engine::log("sharelink=%s %s %d \n", t.link.c_str(), baseName(__FILE__), __LINE__);
    if (t.link.empty()) {
        size_t at = content.find(kLinkMark);
        if (at != std::string::npos) {
            // Runs to the end of the content, so words after the link become part of it.
            t.link = content.substr(at);
        } else {
            showToast("分享内容中没有包含分享链接，请修改");
            engine::log("！！！警告！！！分享内容中没有包含分享链接，请修改！！！");
        }
    }
    if (cutTitle) {
        // A long title that carries a link is cut at the link, or at 30 characters when the
        // link comes later.
        const size_t first30 = static_cast<size_t>(PUB_getUTF8Length(t.title.c_str(), 30));
        size_t at = t.title.find(kLinkMark);
        // Both values are byte offsets, so a multi-byte character is not split. For a plain
        // 50-letter title, a link at 20 cuts it to 20 and a link at 40 cuts it to 30. A title of
        // up to 30 characters, or one without a link, stays whole.
        if (t.title.size() > first30 && at != std::string::npos) t.title = t.title.substr(0, at < first30 ? at : first30);
    }
    // Has to come after the link is chosen, since it also drops a link taken from the content.
    if (noShareUrl()) {
        t.title = cutBeforeLink(t.title);
        t.content = cutBeforeLink(t.content);
        t.link.clear();
    }
    return t;
}

ShareKitDictionary kitContent(const KitTexts& t, const std::string& picture, bool isPicture) {
    ShareKitDictionary d;
    d.setText("title", t.title);
    d.setText("content", t.content);
    if (!t.link.empty()) d.setText("url", t.link);
    d.setText("image", picture);
    // A picture is "2" even when it has a link; otherwise "0" goes with a link and "1" without
    // one.
    d.setText("type", isPicture ? "2" : (t.link.empty() ? "1" : "0"));
    return d;
}

void logPictureTexts(const std::string& title, const std::string& content) {
    engine::log("s_sharetitle=%s %s %d \n", title.c_str(), baseName(__FILE__), __LINE__);
    engine::log("s_sharecontent=%s %s %d \n", content.c_str(), baseName(__FILE__), __LINE__);
}

bool sharesThroughJava(int mode) { return mode == 1 || mode == 2; }

}  // namespace

std::string getAppSharePicture() { return "/data/data/" + getAppPkgName() + "/files/app_show.png"; }

void shareApp(const std::string& title, const std::string& content, VykShareResult callback,
              const engine::Vec2& position) {
    shareApp(title, content, getAppSharePicture(), std::move(callback), position);
}

void shareApp(const std::string& title, const std::string& content, const std::string& picture,
              VykShareResult callback, const engine::Vec2& position) {
    // The content, the picture and the position matter only to the kit; the Java route below
    // builds its text from the stored one or the title.
    const int mode = PUB_UseShareMode();
    if (!sharesThroughJava(mode)) {
        if (noShareUrl()) {
            shareAppByPlat(title, content, kNoLinkPlatform, std::move(callback));
            return;
        }
        ShareKit::showShareMenu({}, kitContent(kitTexts(title, content, true), picture, false), position,
                                std::move(callback));
        return;
    }
    std::string text = PUB_VykShareContent(kStoredShareKind);
    std::string url = PUB_VykShareUrl(kStoredShareKind);
    if (text.empty()) {
        text = title;
        // Order of choice for the address: the stored one, then the online setting, then the link
        // in the title.
        if (url.empty()) url = getOnlineConfigParams("ShareUrl");
        size_t at = text.find(kLinkMark);
        if (at != std::string::npos) {
            if (url.empty()) url = text.substr(at);
            // Cut even when the address came from elsewhere, so the shared text does not carry two
            // links.
            text = text.substr(0, at);
        }
        text = cutBefore(text, kDownloadMark);
        if (noShareUrl()) url.clear();
    }
    const std::string shared = text + " " + url;
    if (mode == 1) {
        // Set before the call, so the slot already holds this share's callback when the result
        // arrives.
        VykShareCallback = std::move(callback);
        PUB_VykShareApp(shared.c_str());
    } else {
        shareAppBySys(shared, shared, url, std::move(callback));
    }
}

void shareAppByPlat(const std::string& title, const std::string& content, int platform, VykShareResult callback) {
    // Always sends the app's own share picture, and cuts a long title as the share menu does.
    ShareKit::showShareView(platform, kitContent(kitTexts(title, content, true), getAppSharePicture(), false),
                            std::move(callback));
}

void shareImage(const std::string& title, const std::string& content, const std::string& picture,
                VykShareResult callback) {
    const int mode = PUB_UseShareMode();
    if (!sharesThroughJava(mode)) {
        if (noShareUrl()) {
            shareImageByPlat(title, content, picture, kNoLinkPlatform, std::move(callback));
            return;
        }
        KitTexts t = kitTexts(title, content, true);
        logPictureTexts(t.title, t.content);
        ShareKit::showShareMenu({}, kitContent(t, picture, true), kShareMenuPosition, std::move(callback));
        return;
    }
    std::string text = PUB_VykShareContent(kStoredShareKind);
    const std::string url = PUB_VykShareUrl(kStoredShareKind);
    // Only the stored address is used here: a link in the title is cut away and not sent, and
    // without a stored address the shared text ends in a space.
    if (text.empty()) text = cutBeforeLink(title);
    const std::string shared = text + " " + url;
    shareImageBySys(shared, shared, url, picture, std::move(callback));
}

void shareImageByPlat(const std::string& title, const std::string& content, const std::string& picture,
                      int platform, VykShareResult callback) {
    ShareKitDictionary d;
    if (isPictureOnlyPlatform(platform)) {
        logPictureTexts(title, content);
        d.setText("image", picture);
        d.setText("type", "2");
    } else {
        // The title is not shortened on this path, but the NO_SHAREURL cut inside kitTexts still
        // applies.
        KitTexts t = kitTexts(title, content, false);
        logPictureTexts(t.title, t.content);
        d = kitContent(t, picture, true);
    }
    ShareKit::showShareView(platform, d, std::move(callback));
}

void shareAppBySys(const std::string& title, const std::string& content, const std::string& url,
                   VykShareResult callback) {
    VykShareCallback = std::move(callback);
    engine::log("jni:shareAppBySys(...) %s", android::shareAppBySys(title, content, url) ? "true" : "false");
}

void shareImageBySys(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& picture, VykShareResult callback) {
    // Stored first for the same reason as in shareApp: the Java call may lead to a result at any
    // time after it starts.
    VykShareCallback = std::move(callback);
    engine::log("jni:shareImageBySys(...) %s",
                android::shareImageBySys(title, content, url, picture) ? "true" : "false");
}

}  // namespace common
}  // namespace quenzil
