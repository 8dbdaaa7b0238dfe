/*
 * Carries the app's platform requests to static Java methods through CVykJniCall. A wrapper with a
 * result sets a default first, hands the value to the call to fill in and returns what it then
 * holds. The outcome of a method call goes to logCall and not to the caller, who therefore cannot
 * tell a default from the same answer given by Java. The language, the writable path and leaving
 * the game view come from other functions of the common layer.
 */
#include "common/PUB_AppInfo.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/WebView.h"

using quenzil::common::android::kAdsConstant;
using quenzil::common::android::logCall;
namespace java = quenzil::common::android::java;

std::string PUB_GetSysLanguageStr() {
    // The language code is the index into this table, so the order must match the codes of
    // getSystemLanguage: 2 gives "zh-TW", while -1 or 20 falls outside and gives "en".
    static const char* const kTexts[] = {"en", "zh", "zh-TW", "fr", "it", "de", "es", "nl", "ru", "ko",
                                         "ja", "hu", "pt",    "ar", "nb", "pl", "tr", "uk", "ro", "bg"};
    int code = quenzil::common::getSystemLanguage();
    if (code < 0 || code >= static_cast<int>(sizeof kTexts / sizeof kTexts[0])) return "en";
    return kTexts[code];
}

std::string PUB_createGUID() {
    std::string out;
    logCall("createGUID", CVykJniCall::callStaticString(out, java::createGUID));
    return out;
}

std::string PUB_GetPrivacyPolicyUrl() {
    std::string out;
    // Reads a static field, not a method, and the outcome is not logged.
    CVykJniCall::getStaticStringField(out, kAdsConstant, "PrivacyPolicyUrl");
    return out;
}

std::string pub_GetDownloadPath() { return quenzil::common::getWritablePath(); }

void PUB_BackApp() { quenzil::common::android::exitGameView(); }

// The external branch returns before the node is looked at, so a null node matters only for the
// in-app view, where nothing is opened.
void pub_OpenUrl(const char* url, bool external, engine::Node* node) {
    if (external) {
        logCall("openUrl", CVykJniCall::callStaticVoid(java::openUrl, url, true));
        return;
    }
    if (!node) return;
    engine::ui::WebView* web = engine::ui::WebView::create();
    if (!web) return;
    // Anchor and position at the origin, with the node's own size, lay the view over the node.
    web->setAnchorPoint(engine::Vec2(0, 0));
    web->setPosition(engine::Vec2(0, 0));
    web->setContentSize(node->getContentSize());
    web->loadURL(url ? url : "");
    node->addChild(web, 999);
}

std::string pub_GetNetworkTypeStatic() {
    std::string out;
    logCall("getNetworkTypeStatic",
            CVykJniCall::callStaticString(out, java::getNetworkTypeStatic));
    return out;
}

bool PUB_openAppScheme(const char* package, const char* uri) {
    bool out = false;
    logCall("openAppScheme", CVykJniCall::callStaticBool(out, java::openAppScheme, package, uri));
    return out;
}

// The enum crosses to Java as a plain int, here and in the two functions below, so renumbering it
// would change what Java is asked for.
void PUB_OpenApp(AppID app) {
    logCall("openApp", CVykJniCall::callStaticVoid(java::openApp, static_cast<int>(app)));
}

bool PUB_IsInstallApp(AppID app) {
    bool out = false;
    logCall("isAppInstalled",
            CVykJniCall::callStaticBool(out, java::isAppInstalled, static_cast<int>(app)));
    return out;
}

std::string PUB_GetDeviceMsg(DeviceType type) {
    std::string out;
    logCall("getDeviceMsg", CVykJniCall::callStaticString(out, java::getDeviceMsg,
                                                          static_cast<int>(type)));
    return out;
}

std::string PUB_GetGlobelIntent() {
    std::string out;
    logCall("getGlobeIntent",
            CVykJniCall::callStaticString(out, java::getGlobeIntent));
    return out;
}

void PUB_SetGlobelIntent(const char* text) {
    logCall("setGlobeIntent",
            CVykJniCall::callStaticVoid(java::setGlobeIntent, text));
}

// The turn is requested first, because the sizes asked for afterwards should be those of the
// turned screen. Without a view the turn still happens and only the resizing is skipped.
void pub_ChangeScreenOrientation() {
    logCall("changeScreenOrientation", CVykJniCall::callStaticVoid(java::changeScreenOrientation));
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const engine::Size current = view->getFrameSize();
    int width = static_cast<int>(current.width);
    int height = static_cast<int>(current.height);
    logCall("getScreenWidth", CVykJniCall::callStaticInt(width, java::getScreenWidth));
    logCall("getScreenHeight", CVykJniCall::callStaticInt(height, java::getScreenHeight));
    // A window has a size; an answer that gives it none keeps the current one.
    if (width <= 0) width = static_cast<int>(current.width);
    // Each side is judged separately: answers of 0 and 1080 on a 1920 by 900 frame give 1920 by
    // 1080.
    if (height <= 0) height = static_cast<int>(current.height);
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::log("size3 w=%f,h=%f", static_cast<double>(width), static_cast<double>(height));
}

void PUB_VykShareApp(const char* text) {
    logCall("shareApp", CVykJniCall::callStaticVoid(java::shareApp, text));
}

void PUB_EnterForeGroundHiddenInsert() {}

int pub_SetDocumentDoNotBackup() { return 1; }
