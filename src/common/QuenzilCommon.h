#pragma once
// App information, start-up, pages and system functions of the platform layer. Every call into
// the app's Java part has a fixed default for when the method or its class is missing; the
// Java calls themselves are in quenzil::common::android (QuenzilCommonAndroid.h).
#include <string>

#include "engine/Types.h"

// True when the distribution channel is "google" (set by initApp).
extern bool g_IsGoogleApp;

namespace quenzil {
namespace common {

// Once per process: asks the Java part to start the game, adds the shared resource folders to
// the search paths and counts the start. Without the Java part's game start it shows a toast
// and ends the director.
void initApp();
int getStartGameTimes();          // "user_playTimes"
bool isFirstStartGame();          // the first start
int getFirstStartGameTime();      // "user_firstPlayTime", seconds since the epoch

// "" when the Java part cannot answer.
std::string getAppPkgName();
std::string getAppVersion();
std::string getAppChannel();
std::string getDevId();
std::string getAppVerType();
std::string getOnlineConfigParams(const char* name);

// The engine's language code of the system: 0 English (and unlisted languages), 1 Chinese,
// 2 traditional Chinese, 3 French, ... (engine::LanguageType).
int getSystemLanguage();
// zhText when the system language is Chinese (1), else otherText.
const char* SelectLanguageBySystem(const char* zhText, const char* otherText);
std::string SelectLanguageBySystem(const std::string& zhText, const std::string& otherText);

std::string getWritablePath();
engine::Size getGameWinSize();  // the director's window (design) size
engine::Size getScreenSize();   // the window's frame size; zero without a window

void showToast(const char* text);
void showDialog(const char* title, const char* text);
void showExitGame();
void showComment();              // the store's rating page
void showFeedback(int from);     // from 1: opened from the rating prompt
int getCommentCount();           // "user_commentCount"
void openUrl(const char* url);   // the system browser
void gotoAppStore(const char* package, const char* unused);
void copyMsgToClipboard(const char* text);
std::string getClipboardMsg();
void copy2SystemDCIM(const char* path);
bool isWifiNetwork();
bool isHiddenMoreApp();
void initSharePlatformConfig();

}  // namespace common
}  // namespace quenzil
