#include "common/QuenzilAnalytics.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/Log.h"

namespace quenzil {
namespace common {
namespace {

using android::kBaseActivityHelper;

void logCall(const char* what, bool found) { engine::log("jni:%s %s", what, found ? "true" : "false"); }

}  // namespace

void onEvent(const char* eventId) {
    logCall("onEvent(const char* event_id)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onEvent", "(Ljava/lang/String;)V", eventId));
}

void onEvent(const char* eventId, const char* label) {
    logCall("onEvent(const char* event_id,const char* label)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                                        eventId, label));
}

void onEvent(const char* eventId, int n) {
    logCall("onEvent(const char* event_id, int n)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onEvent", "(Ljava/lang/String;I)V", eventId, n));
}

void onEvent(const char* eventId, const char* label, int n) {
    logCall("onEvent(const char* event_id,const char* label, int n)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)V",
                                        eventId, label, n));
}

void onEventDuration(const char* eventId, int ms) {
    logCall("onEventDuration(const char* event_id, int n)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onEventDuration", "(Ljava/lang/String;I)V", eventId, ms));
}

void onEventDuration(const char* eventId, const char* label, int ms) {
    logCall("onEventDuration(const char* event_id,const char* label, int n)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onEventDuration",
                                        "(Ljava/lang/String;Ljava/lang/String;I)V", eventId, label, ms));
}

void onPageStart(const char* pageId) {
    logCall("onPageStart(const char* page_id)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onPageStart", "(Ljava/lang/String;)V", pageId));
}

void onPageEnd(const char* pageId) {
    logCall("onPageEnd(const char* page_id)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onPageEnd", "(Ljava/lang/String;)V", pageId));
}

void onLevelStart(const char* levelId) {
    logCall("onLevelStart(const char* level_id)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onLevelStart", "(Ljava/lang/String;)V", levelId));
}

void onLevelFail(const char* levelId) {
    logCall("onLevelFail(const char* level_id)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onLevelFail", "(Ljava/lang/String;)V", levelId));
}

void onLevelFinish(const char* levelId) {
    logCall("onLevelFinish(const char* level_id)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onLevelFinish", "(Ljava/lang/String;)V", levelId));
}

void onBuyItem(const char* itemId, int number, double price) {
    logCall("onBuyItem(const char* item_id, int number, double price)",
            CVykJniCall::callStaticVoid(kBaseActivityHelper, "onBuyItem", "(Ljava/lang/String;ID)V", itemId, number,
                                        price));
}

}  // namespace common
}  // namespace quenzil
