#pragma once
// The online screens' shared pop-ups: the waiting pop-up that blocks the screen while the game
// server answers, the offline pop-up with its retry and home buttons, and the toasts of the
// online string table. The login screen, the lobby and the start menu's online entry all use
// these, so the offline pop-up's buttons mean the same on every screen.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class NetFlyPopups {
public:
    enum {
        TAG_OFFLINE_RETRY = 20,
        TAG_OFFLINE_HOME = 21,
        POPUP_Z = 10,
    };
    static const char* const kWaitingName;  // "Net_fly_home_cant_touch_layer"
    static const char* const kOfflineName;  // "net_fly_offline_layer"

    // The text of key in "NetFlyContent.xml"; "" when the table cannot be read.
    static std::string text(const std::string& key);
    // A toast of that text; none when the text is empty.
    static void toast(const std::string& key);

    // Adds the waiting pop-up to parent unless it already has one.
    static void showWaiting(engine::Node* parent);
    static void removeWaiting(engine::Node* parent);
    static bool hasWaiting(engine::Node* parent);

    // Adds the offline pop-up to parent unless it already has one; its two buttons report
    // their tags to onButton on touch end.
    static void showOffline(engine::Node* parent, const std::function<void(int tag)>& onButton);
    static void removeOffline(engine::Node* parent);
    static bool hasOffline(engine::Node* parent);
};
