/*
 * Each row of one macro table is expanded twice: first into a named JavaMethod constant, then into
 * an element of java::kAll that copies it. A caller hands a constant to a CVykJniCall overload,
 * which unpacks it into class, name and signature for the lookup in CVykJniHelper. The constants
 * have to be expanded before kAll, because its initialiser names them. All of it is compile-time
 * data, so a misspelt name or signature still compiles and shows only as a failed lookup at run
 * time.
 */
#pragma once
// The app's Java classes and the static Java methods that the app's wrappers call, by class, name
// and signature, in one list: each wrapper calls through its entry and the start-up warm-up looks
// every entry up once off the frame, so the calls and the warm-up cannot drift apart.

namespace quenzil {
namespace common {
namespace android {

// Class names are written with slashes. CVykJniHelper::prepareClass turns them into dots for
// Class.forName, so this one becomes com.quenzil.common.UserApp. The text is also the first part
// of the key under which a looked-up method is kept, so a different spelling of the same class
// would be a separate entry.
inline constexpr const char* kUserApp = "com/quenzil/common/UserApp";
inline constexpr const char* kBaseActivityHelper = "com/quenzil/common/BaseActivityHelper";
inline constexpr const char* kGameActHelper = "com/quenzil/game/GameActHelper";
// Its rows in the table all return V, so they go through callStaticVoid, whose answer tells only
// that the method was found: a call that throws still gives true.
inline constexpr const char* kMainActivity = "com/quenzil/flychess/FlyChessActivity";  // hosts the engine
// No row of the table names this class, so walking kAll does not look it up. Code that needs it
// passes the name itself, for instance to getStaticStringField.
inline constexpr const char* kAdsConstant = "com/quenzil/ad/AdsConstant";
inline constexpr const char* kAdsManager = "com/quenzil/ad/AdsManager";
inline constexpr const char* kCommonUtil = "com/quenzil/common/utils/CommonUtil";

// A plain aggregate of pointers to string literals, so the rows can be constexpr and nothing has
// to be freed. The members are filled by position from the macro's class, method and signature.
// All three have the same type, so reordering them here alone would compile and break the lookups.
struct JavaMethod {
    const char* className;
    // The Java name, which may differ from the constant's. Four constants, onEvent, onEventLabel,
    // onEventCount and onEventLabelCount, all carry "onEvent" and are told apart by their
    // signatures.
    const char* name;
    const char* signature;
};

// X(constant, class, method, signature)
#define QUENZIL_JAVA_METHODS(X)                                                                                 \
    X(initGame, kMainActivity, "initGame", "()V")                                                               \
    X(showHintStatic, kMainActivity, "showHintStatic", "(Ljava/lang/String;)V")                                 \
    X(showDialogStatic, kMainActivity, "showDialogStatic", "(Ljava/lang/String;Ljava/lang/String;)V")           \
    X(showExitGameStatic, kMainActivity, "showExitGameStatic", "()V")                                           \
    X(exitGameView, kMainActivity, "exitGameView", "()V")                                                       \
    X(showCommentForResult, kMainActivity, "showCommentForResult", "()V")                                       \
    X(showFeedback, kMainActivity, "showFeedback", "()V")                                                       \
    X(getAppPkgName, kUserApp, "getAppPkgName", "(Landroid/content/Context;)Ljava/lang/String;")                \
    X(getVersionName, kUserApp, "getVersionName", "(Landroid/content/Context;)Ljava/lang/String;")              \
    X(getAppChannelStatic, kUserApp, "getAppChannelStatic", "()Ljava/lang/String;")                             \
    X(getDeviceId, kUserApp, "getDeviceId", "(Z)Ljava/lang/String;")                                            \
    X(getAppVerType, kUserApp, "getAppVerType", "()Ljava/lang/String;")                                         \
    X(getOnlineConfigParams, kBaseActivityHelper, "getOnlineConfigParams",                                      \
      "(Ljava/lang/String;)Ljava/lang/String;")                                                                 \
    X(gotoUrl, kBaseActivityHelper, "gotoUrl", "(Landroid/content/Context;Ljava/lang/String;)V")                \
    X(copyMsgToClipboard, kBaseActivityHelper, "copyMsgToClipboard", "(Ljava/lang/String;)V")                   \
    X(getNetworkTypeStatic, kBaseActivityHelper, "getNetworkTypeStatic", "()Ljava/lang/String;")                \
    X(onEvent, kBaseActivityHelper, "onEvent", "(Ljava/lang/String;)V")                                         \
    X(onEventLabel, kBaseActivityHelper, "onEvent", "(Ljava/lang/String;Ljava/lang/String;)V")                  \
    X(onEventCount, kBaseActivityHelper, "onEvent", "(Ljava/lang/String;I)V")                                   \
    X(onEventLabelCount, kBaseActivityHelper, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)V")            \
    X(onEventDuration, kBaseActivityHelper, "onEventDuration", "(Ljava/lang/String;I)V")                        \
    X(onEventDurationLabel, kBaseActivityHelper, "onEventDuration", "(Ljava/lang/String;Ljava/lang/String;I)V") \
    X(onPageStart, kBaseActivityHelper, "onPageStart", "(Ljava/lang/String;)V")                                 \
    X(onPageEnd, kBaseActivityHelper, "onPageEnd", "(Ljava/lang/String;)V")                                     \
    X(onLevelStart, kBaseActivityHelper, "onLevelStart", "(Ljava/lang/String;)V")                               \
    X(onLevelFail, kBaseActivityHelper, "onLevelFail", "(Ljava/lang/String;)V")                                 \
    X(onLevelFinish, kBaseActivityHelper, "onLevelFinish", "(Ljava/lang/String;)V")                             \
    X(onBuyItem, kBaseActivityHelper, "onBuyItem", "(Ljava/lang/String;ID)V")                                   \
    X(gotoAppStore, kGameActHelper, "gotoAppStore", "(Ljava/lang/String;)V")                                    \
    X(getClipboardMsg, kGameActHelper, "getClipboardMsg", "()Ljava/lang/String;")                               \
    X(copy2SystemDCIM, kGameActHelper, "copy2SystemDCIM", "(Ljava/lang/String;)V")                              \
    X(openUrl, kGameActHelper, "openUrl", "(Ljava/lang/String;Z)V")                                             \
    X(openAppScheme, kGameActHelper, "openAppScheme", "(Ljava/lang/String;Ljava/lang/String;)Z")                \
    X(openApp, kGameActHelper, "openApp", "(I)V")                                                               \
    X(isAppInstalled, kGameActHelper, "isAppInstalled", "(I)Z")                                                 \
    X(getDeviceMsg, kGameActHelper, "getDeviceMsg", "(I)Ljava/lang/String;")                                    \
    X(getGlobeIntent, kGameActHelper, "getGlobeIntent", "()Ljava/lang/String;")                                 \
    X(setGlobeIntent, kGameActHelper, "setGlobeIntent", "(Ljava/lang/String;)V")                                \
    X(changeScreenOrientation, kGameActHelper, "changeScreenOrientation", "()V")                                \
    X(getScreenWidth, kGameActHelper, "getScreenWidth", "()I")                                                  \
    X(getScreenHeight, kGameActHelper, "getScreenHeight", "()I")                                                \
    X(shareApp, kGameActHelper, "shareApp", "(Ljava/lang/String;)V")                                            \
    X(isShowShare, kGameActHelper, "isShowShare", "()Z")                                                        \
    X(isShowFeedback, kGameActHelper, "isShowFeedback", "()Z")                                                  \
    X(isShowRealNameRegistration, kGameActHelper, "isShowRealNameRegistration", "()Z")                          \
    X(isShowContactInformation, kGameActHelper, "isShowContactInformation", "()Z")                              \
    X(getShareMode, kGameActHelper, "getShareMode", "()I")                                                      \
    X(shareAppBySys, kGameActHelper, "shareAppBySys",                                                           \
      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")                                              \
    X(shareImageBySys, kGameActHelper, "shareImageBySys",                                                       \
      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")                            \
    X(getCommentType, kGameActHelper, "getCommentType", "()I")                                                  \
    X(getLikeType, kGameActHelper, "getLikeType", "()I")                                                        \
    X(showBannerStatic, kAdsManager, "showBannerStatic", "(I)V")                                                \
    X(hideBannerStatic, kAdsManager, "hideBannerStatic", "()V")                                                 \
    X(showInterstitialStatic, kAdsManager, "showInterstitialStatic", "()V")                                     \
    X(closeInterstitialStatic, kAdsManager, "closeInterstitialStatic", "()V")                                   \
    X(isVideoReadyStatic, kAdsManager, "isVideoReadyStatic", "()Z")                                             \
    X(isShowVideoStatic, kAdsManager, "isShowVideoStatic", "()Z")                                               \
    X(showVideoStatic, kAdsManager, "showVideoStatic", "(I)V")                                                  \
    X(openPubLogoUrl, kAdsManager, "openPubLogoUrl", "()V")                                                     \
    X(createGUID, kCommonUtil, "createGUID", "()Ljava/lang/String;")

namespace java {
// The createGUID row, for example, becomes a constant java::createGUID holding kCommonUtil,
// "createGUID" and "()Ljava/lang/String;". The semicolon belongs to the macro because the table
// puts no separator between rows. The first column must be a unique identifier, or the second
// definition fails to compile.
#define QUENZIL_JAVA_METHOD_CONSTANT(id, cls, method, signature) inline constexpr JavaMethod id{cls, method, signature};
// Being inline, the constants are one object each across all the sources that include this header.
// The table macro stays defined for the second expansion below, which keeps the row order and lets
// the array take its size from the rows.
QUENZIL_JAVA_METHODS(QUENZIL_JAVA_METHOD_CONSTANT)
#undef QUENZIL_JAVA_METHOD_CONSTANT

#define QUENZIL_JAVA_METHOD_ENTRY(id, cls, method, signature) id,
inline constexpr JavaMethod kAll[] = {QUENZIL_JAVA_METHODS(QUENZIL_JAVA_METHOD_ENTRY)};
#undef QUENZIL_JAVA_METHOD_ENTRY
}  // namespace java

}  // namespace android
}  // namespace common
}  // namespace quenzil
