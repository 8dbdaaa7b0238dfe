#pragma once
// The engine's HTTP client (used for pictures): a request is sent on the client's own worker thread
// and its response callback runs on the main thread, in a frame's main-thread queue.
//
//   auto* request = new (std::nothrow) engine::HttpRequest();
//   request->setUrl(url);
//   request->setRequestType(engine::HttpRequest::Type::GET);
//   request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse* r) { ... });
//   engine::HttpClient::getInstance()->send(request);
//   request->release();
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    // By the tag the response handler tells its requests apart.
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    // A pointer the caller reads back from the response; not owned.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Header lines, each "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setRequestData(const char* data, size_t size) { m_data.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return m_data; }
    void setResponseCallback(const HttpRequestCallback& callback) { m_callback = callback; }
    const HttpRequestCallback& getResponseCallback() const { return m_callback; }

private:
    Type m_type = Type::UNKNOWN;
    std::string m_url;
    std::string m_tag;
    void* m_userData = nullptr;
    std::vector<std::string> m_headers;
    std::vector<char> m_data;
    HttpRequestCallback m_callback;
};

class HttpResponse : public Ref {
public:
    // Keeps a reference to its request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    // True when the transfer completed with an HTTP status from 200 to 299.
    bool isSucceed() const { return m_succeed; }
    // The HTTP status, or -1 when no answer arrived (no connection, time-out, abandoned).
    long getResponseCode() const { return m_code; }
    std::vector<char>* getResponseData() { return &m_body; }
    std::vector<char>* getResponseHeader() { return &m_header; }
    // Why the response failed ("" when it succeeded).
    const char* getErrorBuffer() const { return m_error.c_str(); }

    void setSucceed(bool ok) { m_succeed = ok; }
    void setResponseCode(long code) { m_code = code; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    void setResponseHeader(std::vector<char> header) { m_header = std::move(header); }
    void setErrorBuffer(const std::string& error) { m_error = error; }

private:
    HttpRequest* m_request;
    bool m_succeed = false;
    long m_code = -1;
    std::vector<char> m_body;
    std::vector<char> m_header;
    std::string m_error;
};

class HttpClient {
public:
    // Main thread, as are destroyInstance and send.
    static HttpClient* getInstance();
    // Drops the client with its pending requests: requests not yet answered get no callback
    // (a transfer in flight is abandoned); the next getInstance makes a fresh client.
    static void destroyInstance();

    // Main thread. Keeps a reference to the request until its callback has run. Only GET is served;
    // another type, an empty address or a scheme other than http/https gets a failed response.
    void send(HttpRequest* request);

    // Seconds; they apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
    int getTimeoutForRead() const { return m_readTimeout; }

    // A bound on one response body, so a hostile server cannot exhaust memory.
    static constexpr size_t kMaxBodySize = 64u * 1024u * 1024u;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Shared;

private:
    HttpClient();

    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    std::atomic<int> m_connectTimeout{30};
    std::atomic<int> m_readTimeout{60};
};

}  // namespace engine
