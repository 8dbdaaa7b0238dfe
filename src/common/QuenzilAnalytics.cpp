/*
 * Sends analytics events to static Java methods through CVykJniCall and logs whether each method
 * was found. Each function is a single call with its own description in java::, and nothing is
 * stored, queued or retried here. Callers get no result, so a missing Java method shows up only in
 * the log.
 */
#include "common/QuenzilAnalytics.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/Log.h"

namespace quenzil {
namespace common {
namespace {

namespace java = android::java;

// The text in what is just a label for the log; it spells out the parameters so that the onEvent
// overloads can be told apart there.
void logCall(const char* what, bool found) { engine::log("jni:%s %s", what, found ? "true" : "false"); }

}  // namespace

void onEvent(const char* eventId) {
    logCall("onEvent(const char* event_id)",
            CVykJniCall::callStaticVoid(java::onEvent, eventId));
}

void onEvent(const char* eventId, const char* label) {
    logCall("onEvent(const char* event_id,const char* label)",
            CVykJniCall::callStaticVoid(java::onEventLabel,
                                        eventId, label));
}

// A literal 0 as the second argument selects this overload, being an exact match for int, while
// nullptr selects the label one.
void onEvent(const char* eventId, int n) {
    logCall("onEvent(const char* event_id, int n)",
            CVykJniCall::callStaticVoid(java::onEventCount, eventId, n));
}

void onEvent(const char* eventId, const char* label, int n) {
    logCall("onEvent(const char* event_id,const char* label, int n)",
            CVykJniCall::callStaticVoid(java::onEventLabelCount,
                                        eventId, label, n));
}

void onEventDuration(const char* eventId, int ms) {
    logCall("onEventDuration(const char* event_id, int n)",
            CVykJniCall::callStaticVoid(java::onEventDuration, eventId, ms));
}

void onEventDuration(const char* eventId, const char* label, int ms) {
    logCall("onEventDuration(const char* event_id,const char* label, int n)",
            CVykJniCall::callStaticVoid(java::onEventDurationLabel, eventId, label, ms));
}

// Starts and ends are not paired here: an end without a start, or a start repeated, is passed on
// as it comes, so keeping them matched is up to the caller.
void onPageStart(const char* pageId) {
    logCall("onPageStart(const char* page_id)",
            CVykJniCall::callStaticVoid(java::onPageStart, pageId));
}

void onPageEnd(const char* pageId) {
    logCall("onPageEnd(const char* page_id)",
            CVykJniCall::callStaticVoid(java::onPageEnd, pageId));
}

void onLevelStart(const char* levelId) {
    logCall("onLevelStart(const char* level_id)",
            CVykJniCall::callStaticVoid(java::onLevelStart, levelId));
}

void onLevelFail(const char* levelId) {
    logCall("onLevelFail(const char* level_id)",
            CVykJniCall::callStaticVoid(java::onLevelFail, levelId));
}

void onLevelFinish(const char* levelId) {
    logCall("onLevelFinish(const char* level_id)",
            CVykJniCall::callStaticVoid(java::onLevelFinish, levelId));
}

// The number and the price go out exactly as given, neither multiplied together nor checked for
// zero or negative values.
void onBuyItem(const char* itemId, int number, double price) {
    logCall("onBuyItem(const char* item_id, int number, double price)",
            CVykJniCall::callStaticVoid(java::onBuyItem, itemId, number,
                                        price));
}

}  // namespace common
}  // namespace quenzil
