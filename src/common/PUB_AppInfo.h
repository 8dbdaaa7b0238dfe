#pragma once
// Free functions of the platform layer over the app's Java part: language text, GUIDs, links,
// network type, other apps, the device, the global intent, the screen and the Java part's share.
// Each takes a fixed default when the Java method or its class is missing.
#include <string>

namespace engine {
class Node;
}

// Apps that the Java part can open or look for (the numbers are the Java side's).
enum AppID {
    APPID_QQ = 1,
    APPID_WEIXIN = 2,
};

// Device facts that the Java part reports (the numbers are the Java side's).
enum DeviceType {
    DEVICETYPE_MODEL = 1,
    DEVICETYPE_SYSTEM_VERSION = 2,
};

// The system language as a short text: "zh", "zh-TW", "fr", ...; "en" for English and any
// code without a text of its own.
std::string PUB_GetSysLanguageStr();
std::string PUB_createGUID();             // "" when the Java part cannot make one
std::string PUB_GetPrivacyPolicyUrl();    // "" when unknown
std::string pub_GetDownloadPath();        // the writable folder
void PUB_BackApp();                       // leaves the game view
// external: the system browser (the node is not used); otherwise an in-app web view of the
// node's size over the node (z-order 999).
void pub_OpenUrl(const char* url, bool external, engine::Node* node);
std::string pub_GetNetworkTypeStatic();   // "wifi" and the like; "" when unknown
bool PUB_openAppScheme(const char* package, const char* uri);
void PUB_OpenApp(AppID app);
bool PUB_IsInstallApp(AppID app);
std::string PUB_GetDeviceMsg(DeviceType type);
std::string PUB_GetGlobelIntent();
void PUB_SetGlobelIntent(const char* text);
// Turns the screen and gives the window the Java part's new screen size.
void pub_ChangeScreenOrientation();
// Shares the text through the Java part's own share.
void PUB_VykShareApp(const char* text);

void PUB_EnterForeGroundHiddenInsert();   // does nothing
int pub_SetDocumentDoNotBackup();         // does nothing; 1
