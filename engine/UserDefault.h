#pragma once
// The engine's key-value settings store: typed values in a SQLite file in the writable folder.
// Safe for any thread. Reads come from memory; a setter changes memory at once (the next read sees
// it) and the store's writer thread commits the change within moments, in order, so the caller
// never waits for the disk. A crash never leaves a torn store or half a group; a damaged file is
// set aside and a fresh store is made.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    std::vector<unsigned char> getDataForKey(const char* key,
                                             const std::vector<unsigned char>& defaultValue = {});

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void setDataForKey(const char* key, const std::vector<unsigned char>& value);

    // Runs writes as one transaction: after a kill either every value they set is on disk or none
    // is, so a reward and its "paid" mark cannot part. A group started inside another joins it.
    // Writes other threads make meanwhile join the group too (no lock is held across the
    // callback, so it may take any lock of its own). False when the group was not taken (no store,
    // or the store was closed or moved meanwhile); a group taken is committed like any write.
    bool writeTogether(const std::function<void()>& writes);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    // Kept for callers that ask for their changes to be written: they already are on their way.
    void flush();
    // Commits every change made so far on the calling thread and returns once it is on disk:
    // the app's end, going to the background, and a worker that must have a value stored before
    // it tells a peer. Never on the main thread in play. False when there is no store or a change
    // made since the last sync could not be stored.
    bool sync();
    // As sync(), without folding the log into the main file: a worker whose own write must land
    // after these changes.
    bool commitPending();

    // The store's file (in the writable folder unless set). Tests point it at a temporary folder;
    // setting it closes the open store and opens the new one on next use.
    void setFilePath(const std::string& path);
    std::string getFilePath();
    // Closes the store (tests use it to reopen as a new process would).
    void close();

private:
    UserDefault() = default;
};

}  // namespace engine
