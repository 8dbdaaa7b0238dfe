#pragma once
// New level packs for games whose levels live in files. A game's level chooser calls, on the main
// thread, with its own folder name (the hexagon cover puzzle passes "hex_update"):
//
//   ns_common::CCheckUpdateLevels* updater = ns_common::CCheckUpdateLevels::Instance();
//   updater->CheckHasNewLevels("hex_update", installedVersionText);  // once when it opens
//   if (updater->HasDownLoadlevels("hex_update")) { /* reload the levels from writable/hex_update/ */ }
//   ns_common::CUpdateLevels::create(z, parent, "hex_update", target, selector);  // the prompt
//
// Once a day the check fetches "/vyk/<game>/game_levels_update.txt" from the ad-list server; when
// its "version=...;" differs from the installed one the file is kept and the package it names
// ("filename=...") is downloaded and unpacked into writable/<game>/. Requests run one at a time on
// the updater's own thread; the main thread only sets a pending request and polls the status.
//
// Settings per game: <game>updatetime (day of the month of the last 200/404 answer),
// <game>_updateflag (1 while a newer version file waits for its package), <game>_updateGetData
// (1 once a package has been installed).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CVykHttpResponse;

namespace ns_common {

enum eUpdateLevelsStatus {
    UPDATE_LEVELS_IDLE = 0,
    UPDATE_LEVELS_DOWNLOADING = 1,
    UPDATE_LEVELS_INSTALLED = 2,
    UPDATE_LEVELS_FAILED = 3,
};

class CCheckUpdateLevels {
public:
    // The app's updater; the first call builds it and starts its thread.
    static CCheckUpdateLevels* Instance();
    static void Destroy();
    static CCheckUpdateLevels* m_pCCheckUpdateLevels;

    // Tests make their own, without the thread, and run the pending request with RunPendingRequest.
    explicit CCheckUpdateLevels(bool startThread);
    virtual ~CCheckUpdateLevels();
    CCheckUpdateLevels(const CCheckUpdateLevels&) = delete;
    CCheckUpdateLevels& operator=(const CCheckUpdateLevels&) = delete;

    // The settings integer <game>_updateGetData.
    int HasDownLoadlevels(std::string game);
    // The daily check with the installed levels' version text; 0.
    int CheckHasNewLevels(std::string game, std::string version);
    // Starts the package download: -1 without a stored version file, else 0 (also while busy).
    int DownloadLevels(std::string game);

    // Takes the pending request, runs it on the calling thread and handles its answer; false when
    // none was pending. The thread does this once a second.
    bool RunPendingRequest();
    // The kind of the pending request: 0 none, 1 version file, 2 package.
    int PendingKind();
    bool IsBusy() const { return m_busy.load() != 0; }

    // Shared with the prompt: one of eUpdateLevelsStatus, process-wide.
    static int GetStatus();
    static void SetStatus(int status);

    // "<ad-list server>/vyk/<game>/<file>".
    static std::string ServerUrl(const std::string& game, const std::string& file);

    // Answer handlers (on the thread).
    void onFileHttpResponse(CVykHttpResponse* response);
    void onPackageHttpResponse(CVykHttpResponse* response);

private:
    static void* UpdateLevelsThread(void* self);
    void UpdateLevelsThreadRun();
    void setRequest(const std::string& url, const std::string& game, const char* version, int kind);

    std::atomic<int> m_busy{0};
    long m_thread = 0;
    std::atomic<bool> m_running{false};

    std::mutex m_lock;  // the four request fields
    std::string m_url;
    std::string m_game;
    std::unique_ptr<char[]> m_version;
    int m_pending = 0;
    unsigned m_serial = 0;  // counts the requests set

    std::condition_variable m_wake;  // a request was set or the thread is stopping
    static std::atomic<int> s_status;
};

// Unpacks a zip held in memory into folder (made when missing): 1 on success, 0 on failure.
// Entries whose names are absolute or have a ".." part (between '/' or '\') are left out. The
// whole archive is read before anything is written, so a damaged package, an entry over
// kMaxLevelEntrySize or a total over kMaxLevelPackSize installs nothing and leaves the folder as
// it was. The pack installs whole or not at all (see InstallLevelPack).
int UnZipFromMemBuf(const char* data, int length, std::string folder);
int UnZipFromFile(std::string zipPath, std::string folder);

// Puts the folders and files (paths under the game folder) in place as one step: a new folder
// beside the installed one receives the installed files and then these, is synced, and takes the
// installed folder's place by renames; the older folder goes afterwards. A kill leaves the whole
// older pack or the whole new one (once CleanLevelPackInstall has run). False, with the installed
// pack untouched, when the new folder cannot be made whole.
bool InstallLevelPack(const std::string& gameFolder, const std::vector<std::string>& folders,
                      const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files);
// After a kill: undoes a switch cut between its renames, removes the new and older folders and the
// unfinished temporary files of earlier writes. The daily check runs it first.
void CleanLevelPackInstall(const std::string& gameFolder);
// The two folders beside the game folder that an install uses.
std::string LevelPackStagingFolder(const std::string& gameFolder);
std::string LevelPackOlderFolder(const std::string& gameFolder);

constexpr size_t kMaxLevelEntrySize = 16u * 1024u * 1024u;
constexpr size_t kMaxLevelPackSize = 64u * 1024u * 1024u;

}  // namespace ns_common
