#pragma once
// One HTTP request as its caller describes it. Only GET (type 0) is performed; a new
// request has type 1, so a caller that forgets to set it gets nothing sent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVykHttpRequest {
public:
    CVykHttpRequest();
    virtual ~CVykHttpRequest();
    CVykHttpRequest(const CVykHttpRequest&) = delete;
    CVykHttpRequest& operator=(const CVykHttpRequest&) = delete;

    int32_t type;
    std::string url;
    // By which a handler shared by several requests tells them apart.
    std::string tag;
    // Handed back to the caller; not owned.
    void* userData;
    // "Name:value" lines; a line without a colon is not sent.
    std::vector<std::string> headers;
    // Cookie-file text (tab-separated lines), or null.
    std::unique_ptr<char[]> cookieText;
    // Not sent by GET.
    std::vector<char> requestData;
};
