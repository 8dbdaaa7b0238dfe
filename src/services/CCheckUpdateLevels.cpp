/*
 * Finds a newer level pack on the server, downloads it and swaps it into the game's folder under
 * the writable path. CheckHasNewLevels and DownloadLevels leave a request under m_lock; the worker
 * runs it in RunPendingRequest and hands the reply to onFileHttpResponse (kind 1, the version
 * record) or onPackageHttpResponse (kind 2, the zip). Settings link the stages: a new record sets
 * "_updateflag", which lets a later check start the download, and an installed pack clears it and
 * sets "_updateGetData". The pack is completed in a staging folder first, then put in place by
 * renames.
 */
#include "services/CCheckUpdateLevels.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ZipUtils.h"
#include "netlib/CVykHttpClient.h"
#include "services/RemoteConfigSettings.h"
#include "services/VykCommonParamGet.h"
#include "shell/CConfigFileParser.h"

namespace ns_common {

CCheckUpdateLevels* CCheckUpdateLevels::m_pCCheckUpdateLevels = nullptr;
std::atomic<int> CCheckUpdateLevels::s_status{UPDATE_LEVELS_IDLE};

namespace {

const char* const kVersionFile = "game_levels_update.txt";
const unsigned int kPeriodMs = 1000;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

// The day of the month, 1 to 31. A stored 0 therefore never matches a real day, and storing 0 in
// "updatetime" makes the next check go ahead at once.
int today() {
    const time_t now = PUB_GetCurrentTime();
    struct tm t;
    std::memset(&t, 0, sizeof t);
    localtime_r(&now, &t);
    return t.tm_mday;
}

std::string key(const std::string& game, const char* suffix) { return game + suffix; }

std::unique_ptr<CVykHttpResponse> get(const std::string& url, const std::string& tag) {
    std::unique_ptr<CVykHttpRequest> request(new (std::nothrow) CVykHttpRequest());
    if (!request) return nullptr;
    request->type = 0;
    request->url = url;
    request->tag = tag;
    CVykHttpRequest* sent = request.get();
    // The response takes over the request, which keeps the raw pointer in sent usable for the call
    // below. The handlers later read the game's name back from the request's tag.
    std::unique_ptr<CVykHttpResponse> response(new (std::nothrow) CVykHttpResponse(std::move(request)));
    CVykHttpClient* client = CVykHttpClient::getInstance();
    if (!response || !client) return nullptr;
    client->GetHttpResult(sent, response.get());
    return response;
}

// The text between "version=" and the next ';' (to the end when there is none).
std::string versionOf(const std::string& text) {
    // For "version=1.3;x" this gives "1.3", and for "version=1.3" the same, as the rest of the
    // text is taken. Text without the marker gives an empty string.
    const char* const marker = "version=";
    const size_t a = text.find(marker);
    if (a == std::string::npos) return "";
    const size_t start = a + std::strlen(marker);
    const size_t b = text.find(';', start);
    return text.substr(start, b == std::string::npos ? std::string::npos : b - start);
}

bool endsWithSeparator(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

std::string withSlashes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

}  // namespace

CCheckUpdateLevels* CCheckUpdateLevels::Instance() {
    if (!m_pCCheckUpdateLevels) m_pCCheckUpdateLevels = new (std::nothrow) CCheckUpdateLevels(true);
    return m_pCCheckUpdateLevels;
}

void CCheckUpdateLevels::Destroy() {
    delete m_pCCheckUpdateLevels;
    m_pCCheckUpdateLevels = nullptr;
}

// Without the thread nothing runs by itself; a queued request then waits until RunPendingRequest
// is called directly.
CCheckUpdateLevels::CCheckUpdateLevels(bool startThread) {
    if (startThread) m_thread = PUB_CreateThread(&CCheckUpdateLevels::UpdateLevelsThread, this, &m_running);
}

CCheckUpdateLevels::~CCheckUpdateLevels() {
    {
        // The flag changes under the lock the worker holds while it tests its wait condition.
        // Otherwise the change could fall between the test and the sleep, the wake-up would be
        // lost, and the worker would sleep on until its period ends.
        std::lock_guard<std::mutex> guard(m_lock);
        m_running = false;
    }
    m_wake.notify_all();
    PUB_ExitThread(&m_thread, &m_running);
}

int CCheckUpdateLevels::GetStatus() { return s_status.load(); }

void CCheckUpdateLevels::SetStatus(int status) { s_status.store(status); }

std::string CCheckUpdateLevels::ServerUrl(const std::string& game, const std::string& file) {
    return GetRemoteConfigSettings().adListServerUrl + "/" + vyk_path + "/" + game + "/" + file;
}

int CCheckUpdateLevels::HasDownLoadlevels(std::string game) {
    return settings()->getIntegerForKey(key(game, "_updateGetData").c_str(), 0);
}

// Each path returns 0, so the outcome shows in the settings and the status. If today's date is
// stored, nothing is asked; if a record is waiting ("_updateflag" is 1), its pack is downloaded;
// otherwise the server's record is requested and compared with the version given.
int CCheckUpdateLevels::CheckHasNewLevels(std::string game, std::string version) {
    // What an install cut short left behind (never while one runs).
    if (!IsBusy()) CleanLevelPackInstall(writable() + game);
    const int stored = settings()->getIntegerForKey(key(game, "updatetime").c_str(), 0);
    const int day = today();
    const int flag = settings()->getIntegerForKey(key(game, "_updateflag").c_str(), 0);
    // The day is stored when today's download of a stored pack starts: one that failed is tried
    // again the next day, not at every opening of the chooser (the prompt's button still can).
    if (stored == day) return 0;
    if (flag == 1) {
        settings()->setIntegerForKey(key(game, "updatetime").c_str(), day);
        DownloadLevels(game);
        return 0;
    }
    setRequest(ServerUrl(game, kVersionFile), game, version.c_str(), 1);
    return 0;
}

int CCheckUpdateLevels::DownloadLevels(std::string game) {
    const std::string versionPath = writable() + game + "/" + kVersionFile;
    if (!engine::FileUtils::getInstance()->isFileExist(versionPath)) {
        // A flag without its record file would start a download that has no file name to ask for,
        // so the flag is cleared and the next check asks for the record again.
        settings()->setIntegerForKey(key(game, "_updateflag").c_str(), 0);
        return -1;
    }
    int idle = 0;
    // One atomic step tests and claims the busy mark, so of two calls at the same time just one
    // queues a download. The other returns 0 as well, because a download is already on its way.
    // onPackageHttpResponse gives the mark back.
    if (!m_busy.compare_exchange_strong(idle, 1)) return 0;
    // "_updateGetData" keeps its value until a package is installed: the earlier pack's files stay
    // in place while this one downloads, and stay when it fails.
    SetStatus(UPDATE_LEVELS_DOWNLOADING);
    char name[128];
    std::memset(name, 0, sizeof name);
    CConfigFileParser parser(versionPath.c_str());
    parser.GetValueByKey("filename", name, sizeof name);
    setRequest(ServerUrl(game, name), game, nullptr, 2);
    return 0;
}

void CCheckUpdateLevels::setRequest(const std::string& url, const std::string& game, const char* version, int kind) {
    // The version is copied because the caller's string may be gone by the time the worker reads
    // it. A null version stays null and is later compared as an empty one.
    std::unique_ptr<char[]> copy;
    if (version) {
        const size_t n = std::strlen(version);
        copy.reset(new (std::nothrow) char[n + 1]);
        if (copy) std::memcpy(copy.get(), version, n + 1);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_url = url;
        m_game = game;
        m_version = std::move(copy);
        m_pending = kind;
        // The serial identifies this request. If the worker took serial 5 and another call makes
        // it 6 meanwhile, the worker sees the difference when it finishes and leaves the new
        // request pending.
        ++m_serial;
    }
    m_wake.notify_all();
}

int CCheckUpdateLevels::PendingKind() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pending;
}

// Runs the request in the slot, if there is one, on the calling thread and returns whether there
// was one. m_pending keeps its kind until the handler has returned, so PendingKind also reports a
// request being worked on.
bool CCheckUpdateLevels::RunPendingRequest() {
    std::string url, game;
    std::unique_ptr<char[]> version;
    int kind = 0;
    unsigned serial = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        kind = m_pending;
        serial = m_serial;
        url = m_url;
        game = m_game;
        version = std::move(m_version);
    }
    if (kind == 0) return false;
    // The lock is not held during the network call, so setRequest does not block the caller's
    // thread behind a slow server.
    std::unique_ptr<CVykHttpResponse> response = get(url, game);
    // userData only borrows the version text; the local unique_ptr owns it and outlives the
    // handler call below.
    if (response && response->request) response->request->userData = version.get();
    if (kind == 1)
        onFileHttpResponse(response.get());
    else
        onPackageHttpResponse(response.get());
    {
        // A request set while this one ran stays pending: dropping a package request would leave
        // the prompt spinning with busy set for good.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_serial == serial) m_pending = 0;
    }
    return true;
}

void* CCheckUpdateLevels::UpdateLevelsThread(void* self) {
    static_cast<CCheckUpdateLevels*>(self)->UpdateLevelsThreadRun();
    return nullptr;
}

void CCheckUpdateLevels::UpdateLevelsThreadRun() {
    while (m_running) {
        RunPendingRequest();
        std::unique_lock<std::mutex> lock(m_lock);
        // A request that arrived during the last run makes the condition true at once, so it is
        // started without waiting. Otherwise the worker sleeps until it is notified or a second
        // has passed.
        m_wake.wait_for(lock, std::chrono::milliseconds(kPeriodMs), [this] { return !m_running || m_pending != 0; });
    }
}

void CCheckUpdateLevels::onFileHttpResponse(CVykHttpResponse* response) {
    if (!response || !response->request) return;
    const std::string game = response->request->tag;
    // Only 200 and 404 count as an answer for today. After any other code, or no response, the day
    // is not stored and the next check asks again.
    if (response->code != 200 && response->code != 404) return;
    settings()->setIntegerForKey(key(game, "updatetime").c_str(), today());
    settings()->flush();
    if (response->code != 200) return;
    const std::string body(response->body.begin(), response->body.end());
    const char* installed = static_cast<const char*>(response->request->userData);
    if (versionOf(body) == (installed ? installed : "")) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = writable() + game;
    files->createDirectory(folder);
    // The record is written before the flag is set, because DownloadLevels reads the pack's file
    // name from it. If writing fails, the flag is not set here and today's date stays stored.
    if (!files->writeStringToFile(body, folder + "/" + kVersionFile)) {
        engine::log("CCheckUpdateLevels: %s/%s cannot be written", game.c_str(), kVersionFile);
        return;
    }
    settings()->setIntegerForKey(key(game, "_updateflag").c_str(), 1);
    // Today's date was stored above; 0 undoes that, so the next CheckHasNewLevels gets past the
    // day test and, with the flag at 1, starts the download the same day.
    settings()->setIntegerForKey(key(game, "updatetime").c_str(), 0);
    settings()->flush();
}

void CCheckUpdateLevels::onPackageHttpResponse(CVykHttpResponse* response) {
    const bool answered = response && response->request && response->succeed && response->code == 200;
    if (!answered) {
        // "_updateflag" is left at 1 on a failure, here and after an unsuccessful unzip, so the
        // stored record can be used for another try.
        SetStatus(UPDATE_LEVELS_FAILED);
        m_busy = 0;
        return;
    }
    const std::string game = response->request->tag;
    const int ok = UnZipFromMemBuf(response->body.data(), static_cast<int>(response->body.size()),
                                   writable() + game + "/");
    if (ok) {
        settings()->setIntegerForKey(key(game, "_updateGetData").c_str(), 1);
        settings()->setIntegerForKey(key(game, "_updateflag").c_str(), 0);
        settings()->flush();
    }
    // The status last: the prompt polls it and the chooser then reads the flags.
    m_busy = 0;
    SetStatus(ok ? UPDATE_LEVELS_INSTALLED : UPDATE_LEVELS_FAILED);
}

namespace {

bool isTemporary(const std::filesystem::path& file) {
    return file.filename().string().find(".tmp-") != std::string::npos;
}

// Flushes a file or folder to storage. For a folder this covers its entries, that is, the names
// created in it or renamed.
bool syncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The installed files (the finished ones: temporary files are left behind), copied and synced.
bool copyInstalled(const std::string& from, const std::string& to) {
    std::error_code error;
    // With no pack installed yet there is nothing to copy, which counts as success: the new pack
    // then fills the staging folder alone.
    if (!std::filesystem::is_directory(from, error)) return true;
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    for (auto it = std::filesystem::recursive_directory_iterator(from, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string target = to + "/" + std::filesystem::relative(it->path(), from, error).string();
        // The iterator gives a folder before its contents, so the target folder is created before
        // files are written into it.
        if (it->is_directory(error)) {
            fu->createDirectory(target);
        } else if (it->is_regular_file(error) && !isTemporary(it->path())) {
            std::ifstream in(it->path(), std::ios::binary);
            const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened has its fail bit set without the end-of-file bit and
            // ends the copy with false. Going on would leave an installed file out of the new
            // folder.
            if (!in.good() && !in.eof()) return false;
            if (!fu->writeDataToFile(bytes, target)) return false;
        }
    }
    return !error;
}

bool syncFolders(const std::string& root) {
    std::error_code error;
    bool ok = syncPath(root, true);
    // Subfolders are synced one by one, since syncing the root does not cover the entries inside
    // them. syncPath stands before "&& ok" so that a folder is still synced after an earlier one
    // failed.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error)) ok = syncPath(it->path().string(), true) && ok;
    return ok && !error;
}

// "a/b//" becomes "a/b", while "/" stays as it is. With a slash left on, the suffixes added below
// would name something inside the folder instead of a folder next to it.
std::string withoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// "/data/x" gives "/data", "/x" gives "/" and "x" gives ".", so there is always a folder to sync.
std::string parentOf(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// Both helper folders are siblings of the installed one, so moving between them is a rename within
// one parent folder and copies no data.
std::string LevelPackStagingFolder(const std::string& folder) { return withoutSlash(folder) + ".installing"; }
std::string LevelPackOlderFolder(const std::string& folder) { return withoutSlash(folder) + ".replaced"; }

// Brings the folders back to one installed pack, judging by what exists. Staging and folder both
// present: the install stopped before the swap, and staging goes. Older and staging without
// folder: it stopped between the renames, so older is moved back first. Older and folder: the swap
// was done and just the older pack remained to be deleted.
void CleanLevelPackInstall(const std::string& gameFolder) {
    const std::string folder = withoutSlash(gameFolder);
    const std::string staging = LevelPackStagingFolder(folder);
    const std::string older = LevelPackOlderFolder(folder);
    std::error_code error;
    namespace fs = std::filesystem;
    bool changed = false;
    // Killed between the two renames: the older pack goes back (the flags still say so).
    if (!fs::exists(folder, error) && fs::is_directory(older, error)) {
        if (std::rename(older.c_str(), folder.c_str()) == 0)
            engine::log("CCheckUpdateLevels: an interrupted install of %s is undone", folder.c_str());
        changed = true;
    }
    for (const std::string& left : {staging, older})
        if (fs::exists(left, error)) {
            fs::remove_all(left, error);
            changed = true;
        }
    // Paths are gathered first and removed after the walk, because deleting entries while the
    // iterator is on them may or may not change what it returns.
    std::vector<fs::path> strays;
    if (fs::is_directory(folder, error))
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file(error) && isTemporary(it->path())) strays.push_back(it->path());
    for (const fs::path& stray : strays) fs::remove(stray, error);
    if (!strays.empty())
        engine::log("CCheckUpdateLevels: %zu unfinished files of %s removed", strays.size(), folder.c_str());
    // Synced only when something moved: the check runs each time a chooser opens.
    if (changed) syncPath(parentOf(folder), true);
}

// Installs a pack over the present one and returns false if it did not take its place. Files of
// the same name are replaced and the others carried over: installed a and b with a pack of b and c
// gives a, the new b, and c.
bool InstallLevelPack(const std::string& gameFolder, const std::vector<std::string>& folders,
                      const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) {
    namespace fs = std::filesystem;
    const std::string folder = withoutSlash(gameFolder);
    const std::string staging = LevelPackStagingFolder(folder);
    const std::string older = LevelPackOlderFolder(folder);
    std::error_code error;
    // A staging folder left by an earlier attempt must go first, or its files would be mixed into
    // this pack.
    CleanLevelPackInstall(folder);
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    // The new folder: the installed files with the pack's over them, every file and folder synced
    // before it takes the installed one's place.
    if (!fu->createDirectory(staging) || !copyInstalled(folder, staging)) {
        engine::log("CCheckUpdateLevels: %s cannot be prepared; the installed pack stays", staging.c_str());
        fs::remove_all(staging, error);
        return false;
    }
    for (const std::string& dir : folders) fu->createDirectory(staging + "/" + dir);
    for (const auto& file : files) {
        const std::string path = staging + "/" + file.first;
        const size_t slash = path.rfind('/');
        // A zip may list "a/b.json" without an entry for "a/", so each file's parent folder is
        // created here too.
        if (slash != std::string::npos) fu->createDirectory(path.substr(0, slash));
        if (!fu->writeDataToFile(file.second, path)) {
            // A pack that cannot be written whole is not installed at all.
            engine::log("UnZipFromMemBuf: %s cannot be written", path.c_str());
            fs::remove_all(staging, error);
            return false;
        }
    }
    if (!syncFolders(staging)) {
        fs::remove_all(staging, error);
        return false;
    }
    const bool hadFolder = fs::exists(folder, error);
    // A rename does not replace a folder that has files in it, so the installed one is moved aside
    // first. On a first install there is none and this step is skipped.
    if (hadFolder && std::rename(folder.c_str(), older.c_str()) != 0) {
        fs::remove_all(staging, error);
        return false;
    }
    if (std::rename(staging.c_str(), folder.c_str()) != 0) {
        // If the new folder cannot take the place, the older one is moved back before the staging
        // folder is deleted.
        if (hadFolder) std::rename(older.c_str(), folder.c_str());
        fs::remove_all(staging, error);
        return false;
    }
    // The parent is synced before the older pack is deleted, so the renames are asked onto storage
    // while the older pack can still be restored.
    syncPath(parentOf(folder), true);
    fs::remove_all(older, error);
    return true;
}

// Returns 1 when the whole pack was installed and 0 otherwise. An entry with a refused name is
// skipped and the rest goes on, while an entry that cannot be read or is over the size limit gives
// up the whole pack.
int UnZipFromMemBuf(const char* data, int length, std::string folder) {
    if (!data || length < 1 || folder.empty()) return 0;
    std::unique_ptr<engine::ZipFile> zip = engine::ZipFile::createWithBuffer(data, static_cast<size_t>(length));
    if (!zip) return 0;
    if (folder.back() != '/') folder += '/';

    // Everything is read and checked first, so a package that fails part-way writes nothing.
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
    size_t total = 0;
    for (const std::string& name : zip->listFiles()) {
        if (!engine::ZipFile::isSafeEntryName(name)) {
            engine::log("UnZipFromMemBuf: entry %s is left out", name.c_str());
            continue;
        }
        if (endsWithSeparator(name)) {
            folders.push_back(withSlashes(name));
            continue;
        }
        std::vector<unsigned char> content;
        if (!zip->getFileData(name, &content, kMaxLevelEntrySize)) return 0;
        // The running total is checked after each entry, so unpacking stops at the first one that
        // takes the pack over its limit and not after everything is in memory.
        total += content.size();
        if (total > kMaxLevelPackSize) return 0;
        files.emplace_back(withSlashes(name), std::move(content));
    }

    return InstallLevelPack(folder, folders, files) ? 1 : 0;
}

// The same as UnZipFromMemBuf for a zip on disk, which is read into memory whole. An unreadable
// path gives 0, and so does an empty file, through the length check there.
int UnZipFromFile(std::string zipPath, std::string folder) {
    std::ifstream in(zipPath, std::ios::binary);
    if (!in) return 0;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return UnZipFromMemBuf(bytes.data(), static_cast<int>(bytes.size()), folder);
}

}  // namespace ns_common
