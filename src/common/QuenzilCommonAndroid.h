#pragma once
// The Java calls behind quenzil::common: one static Java method each. Each answers whether the
// method was found, and leaves `out` as it was when it was not.
#include <string>

#include "common/JavaMethods.h"

namespace quenzil {
namespace common {
namespace android {

// Writes "jni:<method>() true" or "jni:<method>() false" to the engine log; answers found.
bool logCall(const char* method, bool found);

bool initGame();
bool getAppPkgName(std::string& out);
bool getAppVersion(std::string& out);
bool getAppChannel(std::string& out);
bool getDevId(std::string& out);
bool getAppVerType(std::string& out);
bool getOnlineConfigParams(const char* name, std::string& out);

bool showToast(const char* text);
bool showDialog(const char* title, const char* text);
bool showExitGame();
bool exitGameView();
bool showComment();
bool showFeedback();
bool openUrl(const char* url);
bool gotoAppStore(const char* package);
bool copyMsgToClipboard(const char* text);
bool getClipboardMsg(std::string& out);
bool copy2SystemDCIM(const char* path);

// Loads and initialises the Java classes that the screens call and looks up every method of the
// app's method list, on a worker thread, so that the first game-over or toast neither loads a
// class nor looks a method up on the frame. Started once the class loader is
// known; the process's exit waits for it.
void startJavaWarmUp();
// Waits for the warm-up to end (nothing when none runs).
void waitJavaWarmUp();

}  // namespace android
}  // namespace common
}  // namespace quenzil
