/*
 * Holds a table of wrapper calls, each with the Java calls it should cause, its answer under a
 * fixed configuration and its default when the Java method is gone. The tests walk table(), run
 * each row's closure and compare the text it returns. With a VM they load config() into the Java
 * part first and compare the record of calls too, or hide the methods and expect the default and
 * the log line. Building the table calls no wrapper: the closures run later, against the director,
 * log and Java configuration of that moment, so a test sets these up before it runs a row.
 */
#pragma once
// Every call of the platform layer into the app's Java part, once each: what the stand-in Java
// part must have been asked (a wrong class, method name or signature shows here), what the
// wrapper answers with the Java part's configuration below, and its default when the method is
// missing. Shared by the VM tests and the tests without a VM.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/PUB_AppInfo.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "common/Stat.h"
#include "engine/Director.h"

namespace javacalls {

// One row of the table. The rows are filled by position and the last four members are all strings,
// so two of them swapped still compile; a new member belongs at the end, or each row has to shift
// with it.
struct JavaCall {
    // Goes into SCOPED_TRACE, so it is what tells a failing row from the others. It is a bare
    // pointer and has to point at a literal or at something else that outlives the row.
    const char* name;
    // Results of type bool and int are turned into text, so one comparison serves all rows. The
    // test for missing methods runs each closure twice, so a call has to give the same answer when
    // it is repeated.
    std::function<std::string()> call;  // the wrapper's answer as text ("" for none)
    // Written with the short class name, texts in quotes, numbers and bools bare and a null object
    // as null, as in BaseActivityHelper.gotoUrl(null, "u"). The whole vector is compared, so an
    // extra call or another order fails. It is empty where no Java method may be asked: the
    // privacy policy, which is a field, and the custom event without a label.
    std::vector<std::string> record;    // what the Java part was asked, in order
    // Tied to the values in config(): a change there needs the same change here. The network type
    // "wifi", for instance, gives "wifi" in one row and "true" in the wifi row.
    std::string answer;                 // the answer with kConfig
    // Expected in two situations, with no VM at all and with a VM whose Java method is hidden, so
    // a wrapper has to end in the same default on both paths.
    std::string fallback;               // the answer without the method
    // Looked up with Log::contains, and only if it is not empty. The Stat_ rows leave it empty, so
    // for them the default alone is checked.
    std::string missingLog;             // an engine log line without the method ("" none)
    // Full names with the package, separated by spaces when a row needs several; the VM test joins
    // all rows with spaces into one list. A method is named without its signature, so all the
    // onEvent rows give the same entry. The privacy policy row names a whole class, since it reads
    // a field.
    std::string hide;                   // what to leave out for the fallback
};

// What the Java part answers in the table's VM test.
inline const std::vector<std::pair<std::string, std::string>>& config() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    // Each value leads to an answer unlike the row's fallback (isShowShare is false where the
    // default is true, shareMode is 2 where it is 0), so a wrapper that quietly took its default
    // fails the VM test. A key with a dot carries the call's argument: installed.2 answers
    // isAppInstalled(2) and online.Foo answers the parameter "Foo".
    static const std::vector<std::pair<std::string, std::string>> values = {
        {"package", "pkg.x"},       {"version", "9.9"},        {"channel", "chan-1"},
        {"deviceId", "dev-9"},      {"verType", "TYPE_X"},     {"online.Foo", "bar"},
        {"guid", "guid-1"},         {"clipboard", "clip"},     {"networkType", "wifi"},
        {"openAppScheme", "true"},  {"installed.2", "true"},   {"deviceMsg.1", "model-x"},
        {"globeIntent", "intent"},  {"isShowShare", "false"},  {"isShowFeedback", "false"},
        {"isShowRealNameRegistration", "false"},               {"isShowContactInformation", "false"},
        {"shareMode", "2"},         {"screenWidth", "720"},    {"screenHeight", "1280"},
    };
    return values;
}

// Gives the words used in the answer and fallback columns; std::to_string would turn a bool into 1
// or 0 and match neither.
inline std::string text(bool b) { return b ? "true" : "false"; }

// Makes the effect of the orientation change comparable as text by reading the size the director's
// view has at this moment.
inline std::string frameSize() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Avoids a null dereference, and "none" equals neither text the orientation row expects, so a
    // missing view shows as a plain mismatch.
    if (!view) return "none";
    // The casts to int matter: std::to_string of a floating-point 1280 gives "1280.000000", while
    // the row expects "1280x720".
    return std::to_string(static_cast<int>(view->getFrameSize().width)) + "x" +
           std::to_string(static_cast<int>(view->getFrameSize().height));
}

// Returns a new vector on each call. A range-for over the result keeps it alive until the loop
// ends, but a reference to a single row must not be kept beyond that.
inline std::vector<JavaCall> table() {
    namespace qc = quenzil::common;
    // The prefixes serve the hide column only, which needs the package, while the record column
    // has the short class name: com.quenzil.common.UserApp.getAppPkgName is hidden,
    // UserApp.getAppPkgName(null) is recorded.
    const std::string userApp = "com.quenzil.common.UserApp.";
    const std::string base = "com.quenzil.common.BaseActivityHelper.";
    const std::string game = "com.quenzil.game.GameActHelper.";
    const std::string activity = "com.quenzil.flychess.FlyChessActivity.";
    // Adapts a wrapper whose result is not looked at to the type of JavaCall::call. The text is
    // empty in every case, so answer and fallback must both be "" in such a row, and only the
    // record and the log line can show a fault in the wrapper.
    auto none = [](std::function<void()> f) {
        // The copy of f is needed: the parameter is gone once none returns, and the closure runs
        // much later, from the finished table.
        return [f] {
            f();
            return std::string();
        };
    };
    // Some rows pin down more than the method's name. A null toast text or event id has to reach
    // Java as "", not as null. gotoAppStore("p", "q") passes on only "p", and showFeedback(0)
    // passes nothing. The onEvent rows differ in their argument lists, which shows that the right
    // overload is chosen. The Stat_ rows go through onEvent too, with the event name put in by the
    // wrapper, so Stat_GameStartTimes("chess") arrives as "starttimes", "chess".
    return {
        {"package name", [] { return qc::getAppPkgName(); }, {"UserApp.getAppPkgName(null)"}, "pkg.x", "",
         "jni:getAppPkgName() false", userApp + "getAppPkgName"},
        {"version", [] { return qc::getAppVersion(); }, {"UserApp.getVersionName(null)"}, "9.9", "",
         "jni:getVersionName() false", userApp + "getVersionName"},
        {"channel", [] { return qc::getAppChannel(); }, {"UserApp.getAppChannelStatic()"}, "chan-1", "",
         "jni:getAppChannelStatic() false", userApp + "getAppChannelStatic"},
        {"device id", [] { return qc::getDevId(); }, {"UserApp.getDeviceId(false)"}, "dev-9", "",
         "jni:getDeviceId() false", userApp + "getDeviceId"},
        {"version type", [] { return qc::getAppVerType(); }, {"UserApp.getAppVerType()"}, "TYPE_X", "",
         "jni:getAppVerType() false", userApp + "getAppVerType"},
        {"online parameter", [] { return qc::getOnlineConfigParams("Foo"); },
         {"BaseActivityHelper.getOnlineConfigParams(\"Foo\")"}, "bar", "", "Foo= ", base + "getOnlineConfigParams"},
        {"guid", [] { return PUB_createGUID(); }, {"CommonUtil.createGUID()"}, "guid-1", "", "jni:createGUID() false",
         "com.quenzil.common.utils.CommonUtil.createGUID"},
        {"privacy policy", [] { return PUB_GetPrivacyPolicyUrl(); }, {}, "http://privacy", "", "",
         "com.quenzil.ad.AdsConstant"},
        {"toast", none([] { qc::showToast("hi"); }), {"FlyChessActivity.showHintStatic(\"hi\")"}, "", "",
         "jni:showHintStatic() false", activity + "showHintStatic"},
        {"toast of a null text", none([] { qc::showToast(nullptr); }), {"FlyChessActivity.showHintStatic(\"\")"}, "",
         "", "showHint=", activity + "showHintStatic"},
        {"dialog", none([] { qc::showDialog("t", "x"); }), {"FlyChessActivity.showDialogStatic(\"t\", \"x\")"}, "", "",
         "jni:showDialogStatic() false", activity + "showDialogStatic"},
        {"exit dialog", none([] { qc::showExitGame(); }), {"FlyChessActivity.showExitGameStatic()"}, "", "",
         "jni:showExitGameStatic() false", activity + "showExitGameStatic"},
        {"leave the app", none([] { PUB_BackApp(); }), {"FlyChessActivity.exitGameView()"}, "", "",
         "jni:exitGameView() false", activity + "exitGameView"},
        {"rating page", none([] { qc::showComment(); }), {"FlyChessActivity.showCommentForResult()"}, "", "",
         "jni:showCommentForResult() false", activity + "showCommentForResult"},
        {"feedback page", none([] { qc::showFeedback(0); }), {"FlyChessActivity.showFeedback()"}, "", "",
         "jni:showFeedback() false", activity + "showFeedback"},
        {"browser", none([] { qc::openUrl("u"); }), {"BaseActivityHelper.gotoUrl(null, \"u\")"}, "", "",
         "jni:gotoUrl() false", base + "gotoUrl"},
        {"external link", none([] { pub_OpenUrl("u", true, nullptr); }), {"GameActHelper.openUrl(\"u\", true)"}, "",
         "", "jni:openUrl() false", game + "openUrl"},
        {"store page", none([] { qc::gotoAppStore("p", "q"); }), {"GameActHelper.gotoAppStore(\"p\")"}, "", "",
         "jni:gotoAppStore() false", game + "gotoAppStore"},
        {"clipboard", [] { return qc::getClipboardMsg(); }, {"GameActHelper.getClipboardMsg()"}, "clip", "",
         "jni:getClipboardMsg() false", game + "getClipboardMsg"},
        {"copy to clipboard", none([] { qc::copyMsgToClipboard("c"); }),
         {"BaseActivityHelper.copyMsgToClipboard(\"c\")"}, "", "", "jni:copyMsgToClipboard() false",
         base + "copyMsgToClipboard"},
        {"picture to gallery", none([] { qc::copy2SystemDCIM("/p"); }), {"GameActHelper.copy2SystemDCIM(\"/p\")"}, "",
         "", "jni:copy2SystemDCIM() false", game + "copy2SystemDCIM"},
        {"network type", [] { return pub_GetNetworkTypeStatic(); }, {"BaseActivityHelper.getNetworkTypeStatic()"},
         "wifi", "", "jni:getNetworkTypeStatic() false", base + "getNetworkTypeStatic"},
        {"wifi", [] { return text(qc::isWifiNetwork()); }, {"BaseActivityHelper.getNetworkTypeStatic()"}, "true",
         "false", "jni:getNetworkTypeStatic() false", base + "getNetworkTypeStatic"},
        {"app scheme", [] { return text(PUB_openAppScheme("p", "u")); },
         {"GameActHelper.openAppScheme(\"p\", \"u\")"}, "true", "false", "jni:openAppScheme() false",
         game + "openAppScheme"},
        {"open app", none([] { PUB_OpenApp(APPID_WEIXIN); }), {"GameActHelper.openApp(2)"}, "", "",
         "jni:openApp() false", game + "openApp"},
        {"app installed", [] { return text(PUB_IsInstallApp(APPID_WEIXIN)); }, {"GameActHelper.isAppInstalled(2)"},
         "true", "false", "jni:isAppInstalled() false", game + "isAppInstalled"},
        {"device", [] { return PUB_GetDeviceMsg(DEVICETYPE_MODEL); }, {"GameActHelper.getDeviceMsg(1)"}, "model-x", "",
         "jni:getDeviceMsg() false", game + "getDeviceMsg"},
        {"global intent", [] { return PUB_GetGlobelIntent(); }, {"GameActHelper.getGlobeIntent()"}, "intent", "",
         "jni:getGlobeIntent() false", game + "getGlobeIntent"},
        {"set global intent", none([] { PUB_SetGlobelIntent("g"); }), {"GameActHelper.setGlobeIntent(\"g\")"}, "", "",
         "jni:setGlobeIntent() false", game + "setGlobeIntent"},
        {"screen orientation",
         [] {
             // The effect is on the view, so the frame size is read after the change. With
             // screenWidth 720 and screenHeight 1280 from the Java part the frame must become
             // 1280x720; without the methods it must be 720x1280. All three methods are hidden for
             // the fallback, because the wrapper asks all three.
             pub_ChangeScreenOrientation();
             return frameSize();
         },
         {"GameActHelper.changeScreenOrientation()", "GameActHelper.getScreenWidth()",
          "GameActHelper.getScreenHeight()"},
         "1280x720", "720x1280", "jni:changeScreenOrientation() false",
         game + "changeScreenOrientation " + game + "getScreenWidth " + game + "getScreenHeight"},
        {"java share", none([] { PUB_VykShareApp("s"); }), {"GameActHelper.shareApp(\"s\")"}, "", "",
         "jni:shareApp() false", game + "shareApp"},
        {"share switch", [] { return text(PUB_IsShowShare()); }, {"GameActHelper.isShowShare()"}, "false", "true",
         "jni:isShowShare() false", game + "isShowShare"},
        {"feedback switch", [] { return text(PUB_IsShowFeedBack()); }, {"GameActHelper.isShowFeedback()"}, "false",
         "true", "jni:isShowFeedback() false", game + "isShowFeedback"},
        {"real-name switch", [] { return text(PUB_IsShowRealNameRegistration()); },
         {"GameActHelper.isShowRealNameRegistration()"}, "false", "true", "jni:isShowRealNameRegistration() false",
         game + "isShowRealNameRegistration"},
        {"contact switch", [] { return text(PUB_IsShowContactInformation()); },
         {"GameActHelper.isShowContactInformation()"}, "false", "true", "jni:isShowContactInformation() false",
         game + "isShowContactInformation"},
        {"share mode", [] { return std::to_string(PUB_UseShareMode()); }, {"GameActHelper.getShareMode()"}, "2", "0",
         "jni:getShareMode() false", game + "getShareMode"},
        {"event", none([] { qc::onEvent("e"); }), {"BaseActivityHelper.onEvent(\"e\")"}, "", "",
         "jni:onEvent(const char* event_id) false", base + "onEvent"},
        {"event with label", none([] { qc::onEvent("e", "l"); }), {"BaseActivityHelper.onEvent(\"e\", \"l\")"}, "", "",
         "jni:onEvent(const char* event_id,const char* label) false", base + "onEvent"},
        {"event with count", none([] { qc::onEvent("e", 3); }), {"BaseActivityHelper.onEvent(\"e\", 3)"}, "", "",
         "jni:onEvent(const char* event_id, int n) false", base + "onEvent"},
        {"event with label and count", none([] { qc::onEvent("e", "l", 3); }),
         {"BaseActivityHelper.onEvent(\"e\", \"l\", 3)"}, "", "",
         "jni:onEvent(const char* event_id,const char* label, int n) false", base + "onEvent"},
        {"event of a null id", none([] { qc::onEvent(nullptr, nullptr); }), {"BaseActivityHelper.onEvent(\"\", \"\")"},
         "", "", "jni:onEvent(const char* event_id,const char* label) false", base + "onEvent"},
        {"duration", none([] { qc::onEventDuration("e", 5); }), {"BaseActivityHelper.onEventDuration(\"e\", 5)"}, "",
         "", "jni:onEventDuration(const char* event_id, int n) false", base + "onEventDuration"},
        {"duration with label", none([] { qc::onEventDuration("e", "l", 5); }),
         {"BaseActivityHelper.onEventDuration(\"e\", \"l\", 5)"}, "", "",
         "jni:onEventDuration(const char* event_id,const char* label, int n) false", base + "onEventDuration"},
        {"page start", none([] { qc::onPageStart("p"); }), {"BaseActivityHelper.onPageStart(\"p\")"}, "", "",
         "jni:onPageStart(const char* page_id) false", base + "onPageStart"},
        {"page end", none([] { qc::onPageEnd("p"); }), {"BaseActivityHelper.onPageEnd(\"p\")"}, "", "",
         "jni:onPageEnd(const char* page_id) false", base + "onPageEnd"},
        {"level start", none([] { qc::onLevelStart("l"); }), {"BaseActivityHelper.onLevelStart(\"l\")"}, "", "",
         "jni:onLevelStart(const char* level_id) false", base + "onLevelStart"},
        {"level fail", none([] { qc::onLevelFail("l"); }), {"BaseActivityHelper.onLevelFail(\"l\")"}, "", "",
         "jni:onLevelFail(const char* level_id) false", base + "onLevelFail"},
        {"level finish", none([] { qc::onLevelFinish("l"); }), {"BaseActivityHelper.onLevelFinish(\"l\")"}, "", "",
         "jni:onLevelFinish(const char* level_id) false", base + "onLevelFinish"},
        {"bought item", none([] { qc::onBuyItem("i", 2, 1.5); }), {"BaseActivityHelper.onBuyItem(\"i\", 2, 1.5)"}, "",
         "", "jni:onBuyItem(const char* item_id, int number, double price) false", base + "onBuyItem"},
        {"game start count", none([] { Stat_GameStartTimes("chess"); }),
         {"BaseActivityHelper.onEvent(\"starttimes\", \"chess\")"}, "", "", "", base + "onEvent"},
        {"game over count", none([] { Stat_GameOverTimes("chess"); }),
         {"BaseActivityHelper.onEvent(\"overtimes\", \"chess\")"}, "", "", "", base + "onEvent"},
        {"item use count", none([] { Stat_GameItemUseTimes("bomb"); }),
         {"BaseActivityHelper.onEvent(\"buy_gameitem\", \"bomb\")"}, "", "", "", base + "onEvent"},
        {"custom event", none([] { Stat_GameCustom("a", "b"); }), {"BaseActivityHelper.onEvent(\"a\", \"b\")"}, "", "",
         "", base + "onEvent"},
        {"custom event without label", none([] { Stat_GameCustom("a", nullptr); }), {}, "", "", "", base + "onEvent"},
    };
}

}  // namespace javacalls
