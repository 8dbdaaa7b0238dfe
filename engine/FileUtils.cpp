#include "engine/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Guards the root, the search paths and the writable folder: worker threads (remote configuration,
// level-pack updates) read files and the writable folder while the main thread may change them.
std::mutex& stateMutex() {
    static std::mutex m;
    return m;
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

enum class Kind { File, Directory };

bool statKind(const std::string& path, Kind kind) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    return kind == Kind::File ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

std::string defaultWritable() {
    const char* env = std::getenv("GAME_WRITABLE_DIR");
    if (env && *env) return env;
    const char* home = std::getenv("HOME");
    std::string base = (home && *home) ? home : "/tmp";
    return base + "/.local/share/casual_games/";
}

std::string defaultRoot() {
    const char* env = std::getenv("GAME_RES_ROOT");
    if (env && *env) return env;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("res") : (cwd / "res").string();
}

bool makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return statKind(dir, Kind::Directory);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : m_root(withSlash(defaultRoot())) {
    m_writable = withSlash(defaultWritable());
    if (!makeDirs(m_writable)) log("FileUtils: cannot create the writable folder %s", m_writable.c_str());
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(stateMutex());
    m_root = withSlash(dir);
    dropLookups();
}

const std::string& FileUtils::getResourceRoot() const { return m_root; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    kept.reserve(paths.size());
    for (const auto& p : paths) kept.push_back(withSlash(p));
    std::lock_guard<std::mutex> lock(stateMutex());
    m_searchPaths = std::move(kept);
    dropLookups();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    std::lock_guard<std::mutex> lock(stateMutex());
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), p);
    else
        m_searchPaths.push_back(p);
    dropLookups();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return m_searchPaths; }

// The folders a relative name is tried under, in order: each search path (relative ones below the
// root), then the root itself.
static std::vector<std::string> candidateFolders(const std::string& root,
                                                 const std::vector<std::string>& searchPaths) {
    std::vector<std::string> dirs;
    dirs.reserve(searchPaths.size() + 1);
    for (const auto& sp : searchPaths) dirs.push_back(isAbsolute(sp) ? sp : root + sp);
    dirs.push_back(root);
    return dirs;
}

static std::string resolve(const std::string& name, Kind kind, const std::string& root,
                           const std::vector<std::string>& searchPaths) {
    if (name.empty()) return "";
    if (isAbsolute(name)) return statKind(name, kind) ? name : "";
    for (const auto& dir : candidateFolders(root, searchPaths)) {
        std::string full = dir + name;
        if (statKind(full, kind)) return full;
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    // An absolute name costs one look at the disk, and files there come and go: not cached.
    if (filename.empty() || isAbsolute(filename)) return resolve(filename, Kind::File, "", {});
    std::string root;
    std::vector<std::string> paths;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto it = m_fullPaths.find(filename);
        if (it != m_fullPaths.end()) return it->second;
        root = m_root;
        paths = m_searchPaths;
        generation = m_lookupGeneration.load();
    }
    std::string full = resolve(filename, Kind::File, root, paths);
    std::lock_guard<std::mutex> lock(stateMutex());
    // Only what was found is kept (a picture may arrive later), and only while nothing changed
    // since the walk began: neither the folders nor a file written or removed meanwhile.
    if (!full.empty() && generation == m_lookupGeneration.load()) m_fullPaths[filename] = full;
    return full;
}

void FileUtils::dropLookups() const {
    m_fullPaths.clear();
    m_everythingChanged = ++m_lookupGeneration;
    m_changedNames.clear();
}

static std::string_view fileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void FileUtils::dropLookupsFor(const std::string& fullPath) const {
    // A file can only answer the names that end in its own file name: the others stay, so that a
    // write in play (a downloaded picture, a saved snapshot) costs no walk of the search paths after.
    const std::string_view name = fileNameOf(fullPath);
    std::lock_guard<std::mutex> lock(stateMutex());
    for (auto it = m_fullPaths.begin(); it != m_fullPaths.end();)
        it = fileNameOf(it->first) == name ? m_fullPaths.erase(it) : std::next(it);
    const unsigned generation = ++m_lookupGeneration;
    // Bounded: past a few thousand names written, every file counts as changed.
    if (m_changedNames.size() >= 4096) {
        m_everythingChanged = generation;
        m_changedNames.clear();
    } else {
        m_changedNames[std::string(name)] = generation;
    }
}

bool FileUtils::changedSince(unsigned since, const std::string& path) const {
    // Generations compare by their distance, so that the counter may wrap.
    auto later = [since](unsigned generation) { return static_cast<int>(generation - since) > 0; };
    std::lock_guard<std::mutex> lock(stateMutex());
    if (later(m_everythingChanged)) return true;
    auto it = m_changedNames.find(std::string(fileNameOf(path)));
    return it != m_changedNames.end() && later(it->second);
}

void FileUtils::purgeCachedEntries() const {
    std::lock_guard<std::mutex> lock(stateMutex());
    dropLookups();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string root;
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        root = m_root;
        paths = m_searchPaths;
    }
    if (path.empty()) return false;
    return !resolve(path, Kind::Directory, root, paths).empty();
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> data;
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return data;
    FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return data;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) data.clear();
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::resolveWritable(const std::string& path) const {
    if (isAbsolute(path)) return path;
    return getWritablePath() + path;
}

// The new content goes to a temporary file beside the target, reaches the disk, and then replaces
// the target in one rename: a crash leaves either the old file or the new one, never half of it.
bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const {
    if (path.empty()) return false;
    std::string full = resolveWritable(path);
    static std::atomic<unsigned> serial{0};
    std::string tmp = full + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), full.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    dropLookupsFor(full);
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeDataToFile(std::vector<unsigned char>(text.begin(), text.end()), path);
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    std::string full = resolveWritable(path);
    if (!statKind(full, Kind::File)) return false;
    const bool removed = std::remove(full.c_str()) == 0;
    dropLookupsFor(full);
    return removed;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    if (oldPath.empty() || newPath.empty()) return false;
    const std::string from = resolveWritable(oldPath), to = resolveWritable(newPath);
    const bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
    if (statKind(to, Kind::Directory)) {
        purgeCachedEntries();  // a folder moved: any name below it may lead elsewhere
    } else {
        dropLookupsFor(from);
        dropLookupsFor(to);
    }
    return renamed;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    return makeDirs(resolveWritable(path));
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string full = resolveWritable(path);
    if (!statKind(full, Kind::Directory)) return false;
    std::error_code ec;
    fs::remove_all(full, ec);
    purgeCachedEntries();
    return !ec;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(resolveWritable(dir), ec);
    if (ec) return names;
    for (const auto& entry : it) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

long FileUtils::getFileSize(const std::string& path) const {
    if (path.empty()) return -1;
    struct stat st;
    if (::stat(resolveWritable(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::string p = withSlash(dir);
    if (!makeDirs(p)) log("FileUtils: cannot create the writable folder %s", p.c_str());
    std::lock_guard<std::mutex> lock(stateMutex());
    m_writable = p;
    ++m_writableGeneration;
    dropLookups();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(stateMutex());
    return m_writable;
}

}  // namespace engine
