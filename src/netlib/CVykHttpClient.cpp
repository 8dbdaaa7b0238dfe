/*
 * Performs an HTTP GET through a VykHttpURLConnection and writes the outcome into the caller's
 * response. GetHttpResult sets up cancelling, limits, headers and cookies, connects, then takes
 * status, headers and body before disconnecting. A mutex guards the making and deleting of the one
 * client, while each request's connection is a local of GetHttpResult.
 */
#include "netlib/CVykHttpClient.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "netlib/NetCancel.h"
#include "netlib/NetLibSettings.h"
#include "netlib/VykCookiesInfo.h"
#include "netlib/VykHttpURLConnection.h"

namespace {

std::mutex g_instanceMutex;
CVykHttpClient* g_instance = nullptr;

std::unique_ptr<char[]> copyText(const std::string& text)
{
    // The extra byte takes the closing zero along: "a=1" needs 4. Null when memory runs out, which
    // leaves setCookie as if no cookie had come.
    std::unique_ptr<char[]> out(new (std::nothrow) char[text.size() + 1]);
    if (out)
        std::memcpy(out.get(), text.c_str(), text.size() + 1);
    return out;
}

// Lets the thread's cancel group end the request from another thread.
class CancelConnection : public NetCancellable {
public:
    explicit CancelConnection(VykHttpURLConnection* connection) : m_connection(connection) {}
    void Cancel() override { m_connection->cancel(); }

private:
    // Not owned; it points at a local of GetHttpResult.
    VykHttpURLConnection* m_connection;
};

}  // namespace

CVykHttpClient* CVykHttpClient::getInstance()
{
    // Held over both the test and the creation, so two first callers can't make two clients.
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance)
        g_instance = new (std::nothrow) CVykHttpClient();
    return g_instance;
}

void CVykHttpClient::destroyInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    // Pointers handed out earlier dangle from here on, so no request may still be running; a later
    // getInstance() makes a new client.
    delete g_instance;
    g_instance = nullptr;
}

CVykHttpClient::CVykHttpClient() : m_connectTimeout(3), m_readTimeout(5) {}

CVykHttpClient::~CVykHttpClient() = default;

void CVykHttpClient::setTimeouts(int32_t connectSeconds, int32_t readSeconds)
{
    m_connectTimeout = connectSeconds;
    m_readTimeout = readSeconds;
}

void CVykHttpClient::GetHttpResult(CVykHttpRequest* cookieSource, CVykHttpResponse* response)
{
    // The response stays untouched here, so a fresh one still reads succeed false and code 0.
    if (!cookieSource || !response || !response->request || response->request->type != 0)
        return;
    const CVykHttpRequest& request = *response->request;

    VykHttpURLConnection connection;
    if (!connection.init(request.url)) {
        response->succeed = false;
        response->errorText = "HttpURLConnetcion init failed";
        return;
    }
    // Gone before the connection is.
    CancelConnection cancelHook(&connection);
    NetCancelRegistration registration(&cancelHook);
    if (registration.Refused()) {
        response->succeed = false;
        response->errorText = "cancelled";
        response->code = -1;
        return;
    }
    const NetLibSettings settings = GetNetLibSettings();
    // Seconds become milliseconds, read before connect: the defaults 5 and 3 are passed as 5000
    // and 3000.
    connection.setReadAndConnectTimeout(m_readTimeout.load() * 1000, m_connectTimeout.load() * 1000);
    connection.setRequestTimeLimit(settings.httpRequestLimitMs);
    connection.setMaxContentLength(settings.maxHttpBodyBytes);
    for (const std::string& line : request.headers) {
        // Splits at the first colon, so the value may hold more of them: "X-Time:10:30" gives
        // "X-Time" and "10:30".
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            connection.addRequestHeader(line.substr(0, colon), line.substr(colon + 1));
    }
    if (cookieSource->cookieText) {
        std::string cookie = MakeCookieHeader(cookieSource->cookieText.get(), request.url);
        if (!cookie.empty())
            connection.addRequestHeader("Cookie", cookie);
    }
    connection.setRequestMethod("GET");
    if (connection.connect() != 0) {
        response->succeed = false;
        response->errorText = "connect failed";
        response->code = -1;
        return;
    }

    int code = connection.getResponseCode();
    std::string headers = connection.getResponseHeaders();
    response->headerData.assign(headers.begin(), headers.end());
    std::string cookie;
    // Cleared first, so a reused response does not keep an earlier cookie.
    response->setCookie.reset();
    if (connection.getResponseHeaderByKey("set-cookie", &cookie) && !cookie.empty())
        response->setCookie = copyText(cookie);
    connection.getResponseHeaderByKeyInt("Content-Length");
    std::vector<char> body;
    VykHttpURLConnection::Content content = connection.getResponseContent(&body);
    if (content == VykHttpURLConnection::Content::Read)
        response->body.swap(body);
    std::string message = connection.getResponseMessage();
    connection.disconnect();

    // A body that broke off (time-out, reset, early end) is not the server's answer: a
    // caller that took it for one would store a cut picture or pack.
    if (content == VykHttpURLConnection::Content::Failed && code != -1) {
        // A 200 whose body was cut becomes -1, so the test below reports a failure.
        code = -1;
        // The partial bytes were never swapped in; this drops what the response held before the
        // call.
        response->body.clear();
    }
    response->code = code;
    if (code == -1) {
        response->succeed = false;
        response->errorText = message;
    } else {
        response->succeed = true;
    }
}
