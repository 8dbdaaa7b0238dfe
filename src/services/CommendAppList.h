#pragma once
// What the two recommended-apps pages share: the database of icons already downloaded
// ("CommendApp.db", table "RecommendApp", one row per app name), the icon downloads and the
// pending-icon map they fill, and the rows of the list.
//
// Icons are stored in their own folder of the writable folder under a name made from a hash of
// their address, so no server answer can name a database, a save or a setting.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "netlib/VykAppList.h"

namespace engine {
class Node;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class CommendAppList {
public:
    static const char* const kDatabase;  // "CommendApp.db"
    static const char* const kTable;     // "RecommendApp"
    static const char* const kIconFolder;
    static const char* const kIconName;  // the icon sprite of a row
    static constexpr float kRowHeight = 207;
    static constexpr float kCachedIconSize = 150;
    static constexpr float kFreshIconSize = 140;

    // The writable folder + name.
    static std::string DatabasePath(const char* name = kDatabase);
    // True when the database file exists or was made with its table.
    static bool MakeDatabase(const char* name);
    // Every row of the table into rows: 0 (also for an empty table), -1 on an error (logged with
    // sourceFile). Only the app's own table can be read.
    static int ReadRows(const char* dbPath, const char* table, AppInfoList& rows, const char* sourceFile);
    // Replaces the app's row, its local picture being localName; 0, or -1 on an error.
    static int WriteRow(const char* dbPath, const app_info& app, const char* localName, const char* sourceFile);
    // The cached row of the app's name, or null.
    static app_info* FindByName(const AppInfoList& rows, const char* name);

    // The icon's file, relative to the writable folder, for its address.
    static std::string IconFileName(const std::string& address);

    // App name -> path of an icon that has just been downloaded and waits to be shown.
    static std::map<std::string, std::string>& PendingIcons();

    // Where a page puts the columns of a row.
    struct Columns {
        float nameLeft;
        float sizeCentre;
        float buttonCentre;
        float iconLeft;  // the icon's left edge
    };
    using TouchHandler = std::function<void(engine::Node* sender, bool button)>;
    // The rows of the list into a new scroll view of (width x height); the icons of apps whose
    // cached row has the same address are shown at once, the others are downloaded while `alive`
    // holds true (the page clears it when it goes, so a late answer writes nothing).
    static engine::ui::ScrollView* BuildList(const AppInfoList& apps, const AppInfoList& cached, float width,
                                             float height, const Columns& columns, const TouchHandler& onTouch,
                                             const std::shared_ptr<bool>& alive, const char* sourceFile);
    // Shows the icons of PendingIcons that belong to rows of the list (the per-frame update).
    static void ShowPendingIcons(const AppInfoList& apps, engine::ui::ScrollView* list);
    // The icon's download: on a 200 answer the body is written, the row replaced and the icon
    // made pending. Public for the pages' tests.
    static void OnIconAnswer(const app_info& app, long status, bool succeeded, const std::vector<char>& body,
                             const char* error, const std::shared_ptr<bool>& alive, const char* sourceFile);
};
