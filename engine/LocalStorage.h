#pragma once
// The engine's local-storage database: text items by key in one SQLite file (table "data",
// columns key and value). One database is open at a time; the calls are safe for any thread.
#include <string>

namespace engine {

// Opens (creating when missing) the database at fullPath; a database already open is closed first.
// False when the file cannot be opened as a database.
bool localStorageInit(const std::string& fullPath);
// Closes the database; the item calls then do nothing (getItem answers false).
void localStorageFree();

// False when the item cannot be stored or no database is open.
bool localStorageSetItem(const std::string& key, const std::string& value);
// True with the item's text in *outItem when the key exists; false (and *outItem untouched) otherwise.
bool localStorageGetItem(const std::string& key, std::string* outItem);
bool localStorageRemoveItem(const std::string& key);
bool localStorageClear();

}  // namespace engine
