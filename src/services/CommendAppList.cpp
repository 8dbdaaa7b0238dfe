/*
 * Builds a scrolling list of apps, backed by an SQLite table of their details and a folder of icon
 * files. BuildList compares the apps with rows read earlier by ReadRows, then takes each icon from
 * disk or requests it over HTTP. OnIconAnswer saves a downloaded icon, records it through WriteRow
 * and leaves its path in the shared PendingIcons map. ShowPendingIcons moves waiting icons into
 * the list, so it has to run after answers have come in. MakeDatabase creates the table that
 * reading and writing rely on.
 */
#include "services/CommendAppList.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "common/MD5.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

const char* const CommendAppList::kDatabase = "CommendApp.db";
const char* const CommendAppList::kTable = "RecommendApp";
const char* const CommendAppList::kIconFolder = "CommendAppIcons/";
const char* const CommendAppList::kIconName = "Litimg";

namespace {

const char* const kCreate =
    "CREATE TABLE IF NOT EXISTS RecommendApp (AppName TEXT PRIMARY KEY, AppSize TEXT, AppDescribe TEXT, PicUrl TEXT, "
    "AppUrl TEXT, LocalPicName TEXT)";
const char* const kSelect = "SELECT AppName, AppSize, AppDescribe, PicUrl, AppUrl, LocalPicName FROM RecommendApp";
// No columns are named here, so the six values must follow the order in kCreate. AppName is the
// primary key, so writing a known name replaces its old row.
const char* const kReplace = "REPLACE INTO RecommendApp VALUES (?, ?, ?, ?, ?, ?)";
const engine::Color3B kSizeGrey(132, 132, 132);
const engine::Color3B kDescribeColour(82, 88, 87);
const float kDescribeWidth = 370;

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

// Gives the text after the last slash, or the whole string if there is none: "services/List.cpp"
// becomes "List.cpp". Null gives an empty string, so the result can go straight to a %s.
const char* baseName(const char* path) {
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

// Clearing the field and copying at most size - 1 bytes keeps it terminated: a 4-byte field given
// "abcdef" holds "abc". An SQL NULL arrives as a null pointer and leaves the field empty.
void copyColumn(char* field, size_t size, const unsigned char* text) {
    std::memset(field, 0, size);
    if (text) std::strncpy(field, reinterpret_cast<const char*>(text), size - 1);
}

// Each axis gets its own scale, so the result is a square whatever the picture's shape: 50 by 100
// with side 100 gets scales 2 and 1. An empty sprite is left alone, which avoids dividing by zero.
void scaleTo(engine::Node* sprite, float side) {
    const engine::Size size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0) sprite->setScale(side / size.width, side / size.height);
}

}  // namespace

std::string CommendAppList::DatabasePath(const char* name) { return writable() + (name ? name : kDatabase); }

bool CommendAppList::MakeDatabase(const char* name) {
    const std::string path = DatabasePath(name);
    // An existing file counts as success without being opened, so the table is created only along
    // with a new file.
    if (engine::FileUtils::getInstance()->isFileExist(path)) return true;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        engine::log("sqlite3_open err %s, %d", baseName(__FILE__), __LINE__);
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close(db);
        return false;
    }
    const bool made = sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!made) engine::log("sqlite3_exec err %s, %d", baseName(__FILE__), __LINE__);
    // The close comes first in the condition so that it runs even when creating the table failed.
    return sqlite3_close(db) == SQLITE_OK && made;
}

// Appends to rows without clearing them and returns 0 on success, also for an empty table, or -1
// on failure. Rows read before an error stay in the list. The query text is fixed, so table is
// only checked against kTable.
int CommendAppList::ReadRows(const char* dbPath, const char* table, AppInfoList& rows, const char* sourceFile) {
    const char* file = baseName(sourceFile);
    if (!dbPath || !table || std::strcmp(table, kTable) != 0) return -1;
    sqlite3* db = nullptr;
    // Opening read-only makes a missing file an error instead of creating an empty database.
    if (sqlite3_open_v2(dbPath, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        engine::log("sqlite3_open err, %s, %d", file, __LINE__);
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr) != SQLITE_OK) {
        engine::log("sqlite3_get_table err, %s, %d", file, __LINE__);
        sqlite3_close(db);
        return -1;
    }
    int rc = 0;
    size_t read = 0;
    for (;;) {
        const int step = sqlite3_step(select);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            engine::log("sqlite3_get_table err, %s, %d", file, __LINE__);
            rc = -1;
            break;
        }
        std::unique_ptr<app_info> row(new (std::nothrow) app_info());
        // A failed allocation skips this row and goes on with the next.
        if (!row) continue;
        std::memset(row.get(), 0, sizeof(app_info));
        copyColumn(row->name, sizeof row->name, sqlite3_column_text(select, 0));
        copyColumn(row->size, sizeof row->size, sqlite3_column_text(select, 1));
        copyColumn(row->description, sizeof row->description, sqlite3_column_text(select, 2));
        copyColumn(row->pictureUrl, sizeof row->pictureUrl, sqlite3_column_text(select, 3));
        copyColumn(row->appUrl, sizeof row->appUrl, sqlite3_column_text(select, 4));
        copyColumn(row->localPicture, sizeof row->localPicture, sqlite3_column_text(select, 5));
        rows.push_back(std::move(row));
        ++read;
    }
    // The statement must be finalized before the close, or sqlite3_close reports busy and leaves
    // the connection open.
    sqlite3_finalize(select);
    if (rc == 0 && read == 0) engine::log("sqlite3_get_table have no data");
    if (sqlite3_close(db) != SQLITE_OK) {
        engine::log("sqlite3_close err, %s, %d", file, __LINE__);
        return -1;
    }
    return rc;
}

// Returns 0 once the row is stored, otherwise -1. A null localName is stored as an empty string,
// which BuildList takes to mean that no icon is saved.
int CommendAppList::WriteRow(const char* dbPath, const app_info& app, const char* localName, const char* sourceFile) {
    const char* file = baseName(sourceFile);
    sqlite3* db = nullptr;
    // A null path skips the open and leaves db null, which sqlite3_close accepts as a no-op.
    if (!dbPath || sqlite3_open(dbPath, &db) != SQLITE_OK) {
        engine::log("sqlite3_open err, %s, %d", file, __LINE__);
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* replace = nullptr;
    int rc = 0;
    if (sqlite3_prepare_v2(db, kReplace, -1, &replace, nullptr) != SQLITE_OK) {
        rc = -1;
    } else {
        const char* values[] = {app.name, app.size, app.description, app.pictureUrl, app.appUrl,
                                localName ? localName : ""};
        // SQLite numbers parameters from 1 while the array starts at 0. The length -1 means up to
        // the terminator, and SQLITE_TRANSIENT makes SQLite keep its own copy.
        for (int i = 0; i < 6; ++i) sqlite3_bind_text(replace, i + 1, values[i], -1, SQLITE_TRANSIENT);
        if (sqlite3_step(replace) != SQLITE_DONE) rc = -1;
    }
    sqlite3_finalize(replace);
    if (rc != 0) engine::log("sqlite3_exec err, %s, %d", file, __LINE__);
    if (sqlite3_close(db) != SQLITE_OK) {
        engine::log("sqlite3_close err, %s, %d", file, __LINE__);
        return -1;
    }
    return rc;
}

// The match is exact and case-sensitive, and the first of several equal names wins. The result
// still belongs to rows, so it is valid only while that entry exists.
app_info* CommendAppList::FindByName(const AppInfoList& rows, const char* name) {
    if (!name) return nullptr;
    for (const auto& row : rows)
        if (row && std::strcmp(row->name, name) == 0) return row.get();
    return nullptr;
}

// Derives the file name from the picture's address, so the same address leads to the same file.
// The result is relative: callers put the writable folder in front, and the database stores it
// without that folder.
std::string CommendAppList::IconFileName(const std::string& address) {
    char digest[33];
    MD5String2(digest, reinterpret_cast<const unsigned char*>(address.data()), static_cast<unsigned>(address.size()),
               false);
    return std::string(kIconFolder) + digest;
}

// One map from app name to full icon path, shared by every list. It is handed out by reference so
// that callers can change it, and it has no lock, so its users must stay on one thread.
std::map<std::string, std::string>& CommendAppList::PendingIcons() {
    static std::map<std::string, std::string> pending;
    return pending;
}

engine::ui::ScrollView* CommendAppList::BuildList(const AppInfoList& apps, const AppInfoList& cached, float width,
                                                  float height, const Columns& columns, const TouchHandler& onTouch,
                                                  const std::shared_ptr<bool>& alive, const char* sourceFile) {
    // Icons still waiting for an earlier list are dropped before this one sends its requests.
    PendingIcons().clear();
    engine::ui::ScrollView* list = engine::ui::ScrollView::create();
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(engine::Size(width, height));
    list->setPosition(engine::Vec2(0, 0));
    const float inner = kRowHeight * static_cast<float>(apps.size());
    // The inner area is never lower than the view, so a short list still starts at the top. With
    // rows 200 high and a view of 1000, three rows need only 600, the area stays 1000, and the
    // first row sits at y 800.
    list->setInnerContainerSize(engine::Size(width, inner > height ? inner : height));
    const float top = inner > height ? inner : height;
    const std::string folder = writable();
    const std::string source = sourceFile ? sourceFile : "";

    float y = top;
    for (const auto& appPtr : apps) {
        const app_info& app = *appPtr;
        y -= kRowHeight;
        engine::ui::Layout* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(width, kRowHeight));
        row->setPosition(engine::Vec2(0, y));
        row->setName(app.name);
        // This points into the entry of apps and is not a copy, so apps must outlive the rows. The
        // name set above is what ShowPendingIcons searches for.
        row->setUserData(const_cast<char*>(app.appUrl));
        row->setTouchEnabled(true);
        row->setSwallowTouches(false);
        // The handler is captured by value because it is called long after BuildList returns. Its
        // second argument tells a tap on the row (false) from one on the download button (true).
        row->addTouchEventListener([onTouch](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && onTouch)
                onTouch(dynamic_cast<engine::Node*>(sender), false);
        });
        list->addChild(row);

        engine::Label* name = engine::Label::createWithSystemFont(app.name, "", 35);
        name->setColor(engine::Color3B(0, 0, 0));
        name->setAnchorPoint(engine::Vec2(0, 0));
        // The anchor is the bottom left corner, so this is the label's lower edge, leaving 30
        // above it: a label 40 high sits at kRowHeight - 70.
        const float nameY = kRowHeight - name->getContentSize().height - 30;
        name->setPosition(engine::Vec2(columns.nameLeft, nameY));
        row->addChild(name);
        engine::Label* size = engine::Label::createWithSystemFont(app.size, "", 28);
        size->setColor(kSizeGrey);
        size->setPosition(engine::Vec2(columns.sizeCentre, kRowHeight * 4 / 5));
        row->addChild(size);
        engine::ui::Button* download = engine::ui::Button::create("MoreExciting/DownLoad.png");
        download->setName(app.name);
        download->setUserData(const_cast<char*>(app.appUrl));
        download->setPosition(engine::Vec2(columns.buttonCentre, kRowHeight / 2));
        download->addTouchEventListener([onTouch](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && onTouch)
                onTouch(dynamic_cast<engine::Node*>(sender), true);
        });
        row->addChild(download);
        engine::Label* describe = engine::Label::createWithSystemFont(app.description, "", 30, engine::Size(kDescribeWidth, 0));
        describe->setColor(kDescribeColour);
        describe->setAnchorPoint(engine::Vec2(0, 0));
        describe->setPosition(engine::Vec2(columns.nameLeft, nameY - 90));
        row->addChild(describe);
        engine::Sprite* line = engine::Sprite::create("MoreExciting/Line.png");
        line->setPosition(engine::Vec2(width / 2, 5));
        row->addChild(line);

        const app_info* known = FindByName(cached, app.name);
        engine::Sprite* icon = nullptr;
        // A saved icon is used only if the picture's address is unchanged and a file name was
        // recorded; otherwise an empty sprite holds the place while the picture is requested.
        if (known && std::strcmp(known->pictureUrl, app.pictureUrl) == 0 && known->localPicture[0]) {
            icon = engine::Sprite::create(folder + known->localPicture);
            scaleTo(icon, kCachedIconSize);
        } else {
            icon = engine::Sprite::create();
            auto* request = new (std::nothrow) engine::HttpRequest();
            if (request) {
                // The answer may come after this call has ended, so the callback holds its own
                // copies of the app and source name, and shares the alive flag.
                const app_info copy = app;
                request->setUrl(app.pictureUrl);
                request->setRequestType(engine::HttpRequest::Type::GET);
                request->setTag(app.name);
                request->setResponseCallback([copy, alive, source](engine::HttpClient*, engine::HttpResponse* r) {
                    if (!r) return;
                    OnIconAnswer(copy, r->getResponseCode(), r->isSucceed(), *r->getResponseData(), r->getErrorBuffer(),
                                 alive, source.c_str());
                });
                engine::HttpClient::getInstance()->send(request);
                // Gives up the reference that new created; the request is not used here
                // afterwards.
                request->release();
            }
        }
        icon->setName(kIconName);
        // The content size ignores scaling, so it is multiplied in to put the icon's left edge at
        // iconLeft: 100 wide at scale 0.5 with iconLeft 20 centres at 45.
        const float iconWidth = icon->getContentSize().width * icon->getScaleX();
        icon->setPosition(engine::Vec2(columns.iconLeft + iconWidth / 2, kRowHeight / 2));
        row->addChild(icon);
    }
    return list;
}

void CommendAppList::OnIconAnswer(const app_info& app, long status, bool succeeded, const std::vector<char>& body,
                                  const char* error, const std::shared_ptr<bool>& alive, const char* sourceFile) {
    engine::log("%s ", app.name);
    // A null or false flag drops the answer before anything is written, so neither the file, the
    // database nor the map changes.
    if (!alive || !*alive) return;
    if (status != 200) return;
    if (!succeeded) {
        engine::log("response failed");
        engine::log("error buffer: %s", error ? error : "");
        return;
    }
    const std::string name = IconFileName(app.pictureUrl);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(writable() + kIconFolder);
    const std::string path = writable() + name;
    // The file is written first, so a failed write adds neither a database row nor a waiting icon
    // that would name it.
    if (!files->writeDataToFile(std::vector<unsigned char>(body.begin(), body.end()), path)) return;
    WriteRow(DatabasePath().c_str(), app, name.c_str(), sourceFile);
    PendingIcons()[app.name] = path;
}

// Goes through the apps and gives each waiting icon to the row of the same name. Without a list,
// or with nothing waiting, it changes nothing.
void CommendAppList::ShowPendingIcons(const AppInfoList& apps, engine::ui::ScrollView* list) {
    std::map<std::string, std::string>& pending = PendingIcons();
    if (pending.empty() || !list) return;
    for (const auto& app : apps) {
        auto it = pending.find(app->name);
        if (it == pending.end() || it->second.empty()) continue;
        engine::Node* row = list->getInnerContainer()->getChildByName(app->name);
        // A row that is not found keeps its entry in the map, so a later call can try again.
        if (!row) continue;
        auto* icon = dynamic_cast<engine::Sprite*>(row->getChildByName(kIconName));
        if (icon) {
            icon->setTexture(it->second);
            icon->setPositionX(icon->getContentSize().width / 2 + 50);
            scaleTo(icon, kFreshIconSize);
        }
        // The entry goes once its row was found, so the same icon is not applied again on the next
        // call.
        pending.erase(it);
    }
}
