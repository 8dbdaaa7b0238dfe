#pragma once
// File utilities: the resource root (stand-in for the packaged assets), search paths resolved
// in order, the writable folder, and whole-file reads and writes.
#include <atomic>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The packaged-resource root (res/ here). Relative search paths are taken below it.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const;

    // Search paths, tried in order; each is a folder (relative to the resource root, or absolute)
    // and is kept with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;

    // The full path of a file: an absolute path that exists is returned as it is; otherwise the
    // first search path (then the resource root itself) under which the file exists; "" when none.
    // A relative name found before is answered from a cache, dropped when the root, the search
    // paths or the writable folder change; a file written, renamed or removed through here drops
    // the names it could answer (those of its file name).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;  // through the search paths, or absolute
    bool isDirectoryExist(const std::string& path) const;  // through the search paths, or absolute

    // Reads through fullPathForFilename; an empty result when the file is missing.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // Writes replace the file in one step (a crash leaves the old content or the new, whole).
    // These and the calls below take an absolute path or one relative to the writable folder.
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    bool createDirectory(const std::string& path) const;  // with parents
    bool removeDirectory(const std::string& path) const;  // with contents
    std::vector<std::string> listFiles(const std::string& dir) const;  // names, sorted
    long getFileSize(const std::string& path) const;  // -1 when missing
    // Drops the cached lookups; for files put in place by other means.
    void purgeCachedEntries() const;
    // Moves on whenever where a name leads or what a file holds may have changed through here (the
    // folders changed, a file written, renamed or removed, a purge), so caches of either can tell
    // with one comparison that they may be stale.
    unsigned getLookupGeneration() const { return m_lookupGeneration.load(); }
    // Whether a file of this path's file name may have been written, renamed or removed through
    // here, or the folders changed, since the generation `since`: a cache entry older than the
    // generation that this says false to still stands.
    bool changedSince(unsigned since, const std::string& path) const;

    // The app's private writable folder, with a trailing '/'. Settable so tests use a temporary one;
    // created when set.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    // Moves on each time the writable folder is set, so holders of a path made from it can tell
    // cheaply that it changed.
    unsigned getWritablePathGeneration() const { return m_writableGeneration.load(); }

private:
    FileUtils();
    std::string resolveWritable(const std::string& path) const;
    std::string m_root;
    std::vector<std::string> m_searchPaths;
    std::string m_writable;
    std::atomic<unsigned> m_writableGeneration{0};
    void dropLookups() const;  // under the state mutex
    // The cached names a new or removed file at this path could answer differently.
    void dropLookupsFor(const std::string& fullPath) const;
    mutable std::map<std::string, std::string, std::less<>> m_fullPaths;  // under the state mutex
    mutable std::atomic<unsigned> m_lookupGeneration{0};
    // Under the state mutex: the generation of the last change that may touch any file, and the
    // file names changed since then with the generation of their last change.
    mutable unsigned m_everythingChanged = 0;
    mutable std::unordered_map<std::string, unsigned> m_changedNames;
};

}  // namespace engine
