#pragma once
// Analytics events, passed to the app's Java part and its analytics kit. A null text is sent as
// ""; when the Java method is missing nothing is sent. Main thread.
namespace quenzil {
namespace common {

void onEvent(const char* eventId);
void onEvent(const char* eventId, const char* label);
void onEvent(const char* eventId, int n);
void onEvent(const char* eventId, const char* label, int n);
void onEventDuration(const char* eventId, int ms);
void onEventDuration(const char* eventId, const char* label, int ms);
void onPageStart(const char* pageId);
void onPageEnd(const char* pageId);
void onLevelStart(const char* levelId);
void onLevelFail(const char* levelId);
void onLevelFinish(const char* levelId);
void onBuyItem(const char* itemId, int number, double price);

}  // namespace common
}  // namespace quenzil
