/*
 * Downloads a user's head picture over HTTP and stores it in a file named after the user id. The
 * id travels in the request's tag from downLoadPictures to onHttpResponseForPic, which hands the
 * bytes and that id to handlePictures. Once the file is closed, the id is entered with
 * UserInfoManager.
 */
#include "netfly/HttpPicLoader.h"

#include <cstdio>
#include <new>
#include <vector>

#include "common/PUB_String.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "netfly/UserInfoManager.h"

HttpPicLoader* HttpPicLoader::getInstance() {
    static HttpPicLoader instance;
    return &instance;
}

std::string HttpPicLoader::headPath(int userId) {
    return engine::FileUtils::getInstance()->getWritablePath() + PUB_strformat("figure_qq_header_%d.jpg", userId);
}

void HttpPicLoader::downLoadQQHeadByUrl(std::string url, int userId) {
    if (url.empty()) return;
    // Has to come before the download, whose tag is made from m_userId.
    setUserID(userId);
    downLoadPictures(url);
}

void HttpPicLoader::downLoadPictures(std::string url) {
    engine::HttpRequest* request = new (std::nothrow) engine::HttpRequest();
    if (!request) return;
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    // The request carries its own user: answers may come back in any order.
    request->setTag(PUB_strformat("%d", m_userId));
    // The loader is a function-local static that lives until the program ends, so the callback can
    // hold this.
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) { onHttpResponseForPic(client, response); });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void HttpPicLoader::onHttpResponseForPic(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    if (!response->isSucceed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->getErrorBuffer());
        return;
    }
    // Keeps the body of an answer with another status from being saved as a picture.
    if (response->getResponseCode() != 200) return;
    int userId = 0;
    const engine::HttpRequest* request = response->getHttpRequest();
    if (!request || PUB_atoi(request->getTag().c_str(), userId) != 0) return;
    // handlePictures takes a non-const pointer, so it gets a copy; an empty body has length 0 and
    // is dropped there.
    std::vector<char> body = *response->getResponseData();
    handlePictures(body.data(), static_cast<int>(body.size()), userId);
}

void HttpPicLoader::handlePictures(char* data, int len) { handlePictures(data, len, m_userId); }

void HttpPicLoader::handlePictures(char* data, int len, int userId) {
    if (len < 1 || !data) return;
    // Opening in this mode empties the file, so a new picture replaces the user's earlier one.
    FILE* file = std::fopen(headPath(userId).c_str(), "wb+");
    if (!file) return;
    std::fwrite(data, 1, static_cast<size_t>(len), file);
    std::fflush(file);
    std::fclose(file);
    UserInfoManager* store = UserInfoManager::GetInstance();
    if (!store->findPlayerHeadIsLoad(userId)) store->addLoadHeadUserID(userId);
}
