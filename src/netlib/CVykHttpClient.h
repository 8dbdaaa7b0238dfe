#pragma once
// HTTP GET on the calling thread, through the app's Java connection class. Meant for worker
// threads: a whole request (redirects and body included) takes at most about the connect and
// read time-outs together. A body shorter than its Content-Length or longer than the settings'
// maxHttpBodyBytes is a failure. Several threads may
// run requests at once; each has its own Java connection and its own response, and the
// client itself holds no per-request state and no lock.
//
//   auto request = std::make_unique<CVykHttpRequest>();
//   request->type = 0;
//   request->url = "https://...";
//   CVykHttpRequest* sent = request.get();
//   CVykHttpResponse response(std::move(request));
//   CVykHttpClient::getInstance()->GetHttpResult(sent, &response);
#include <atomic>
#include <cstdint>

#include "netlib/CVykHttpResponse.h"

class CVykHttpClient {
public:
    // The one client, made on first use; null when it cannot be allocated.
    static CVykHttpClient* getInstance();
    static void destroyInstance();

    virtual ~CVykHttpClient();
    CVykHttpClient(const CVykHttpClient&) = delete;
    CVykHttpClient& operator=(const CVykHttpClient&) = delete;

    // Performs the GET that `response` owns; `cookieSource` only supplies the cookie text
    // (callers pass the same request). The result is in `response`: `succeed` and `code`
    // as described there. A null argument or a request type other than 0 does nothing.
    void GetHttpResult(CVykHttpRequest* cookieSource, CVykHttpResponse* response);

    // Connect and read time-outs in seconds (3 and 5); a request takes them as they are when
    // it starts. Hosts and tests that cannot wait so long shorten them.
    void setTimeouts(int32_t connectSeconds, int32_t readSeconds);
    int32_t connectTimeout() const { return m_connectTimeout; }
    int32_t readTimeout() const { return m_readTimeout; }

private:
    CVykHttpClient();

    std::atomic<int32_t> m_connectTimeout;
    std::atomic<int32_t> m_readTimeout;
};
