#pragma once
// Downloads the head picture of an online player (a QQ user's avatar, whose address comes in
// the player's profile) with the engine's HTTP client and stores it in the writable folder as
// "figure_qq_header_<user id>.jpg", where the screens look for it; the user id is then listed
// as loaded in the user store. Callers first look for the file and download only when it is
// missing. Main thread only (the engine delivers the responses there).
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class HttpPicLoader {
public:
    static HttpPicLoader* getInstance();

    // Nothing for an empty address.
    void downLoadQQHeadByUrl(std::string url, int userId);
    void setUserID(int userId) { m_userId = userId; }
    // A GET of url for the current user id; its answer is stored under that id whatever else
    // is downloaded meanwhile.
    void downLoadPictures(std::string url);
    void onHttpResponseForPic(engine::HttpClient* client, engine::HttpResponse* response);
    // Stores a picture for the current user id, or for the given one.
    void handlePictures(char* data, int len);
    void handlePictures(char* data, int len, int userId);
    void destroy() {}

    // The picture's file in the writable folder.
    static std::string headPath(int userId);

private:
    int m_userId = 0;
};
