#pragma once
// The app-list service: the maker's other apps for the recommended-apps pages, and the
// open-app answers. One synchronous exchange on a new connection; run it on a worker
// thread (it blocks for the connect and reply time-outs).
#include <memory>
#include <vector>

// One recommended app, zero-filled when made; the five texts of a reply record fill the
// first five fields, each cut to its field.
struct app_info {
    char name[256];
    char size[32];
    char description[256];
    char pictureUrl[256];
    char appUrl[256];
    char localPicture[256];  // empty as delivered; the recommended-apps code fills it
};
static_assert(sizeof(app_info) == 1312, "app_info is 1312 bytes");

// The list owns its records.
using AppInfoList = std::vector<std::unique_ptr<app_info>>;

// Asks the app-list server (host and port from the settings) for the apps of the
// package's maker in the channel. 0 with one record appended per reply record that fits
// in the reply; -1 when no reply or a reply of another kind came.
int GetAppInfo(AppInfoList& list, const char* packageName, const char* channel);
// Frees every record and empties the list.
void ReleaseAppList(AppInfoList& list);

// The cached open-app answers (file "GetOpenAppInfo" in the writable folder): the first
// and the second; false when there is no file. Each call also makes sure that a
// background thread asks the app-list server for fresh answers, at most once a day per
// process, and rewrites the file.
bool GetOpenAppInfo(const char* package, float version);
bool GetWeixinOK(const char* package, float version);
