#pragma once
// A fake HTTP server on loopback (ephemeral port): reads one request per connection and answers
// as its handler says (status, headers, body), or holds the connection open without answering.
// Each connection is served on a thread of its own; all are stopped and joined when it goes.
//
//   support::FakeHttpServer server([](const support::HttpRequestSeen& r) {
//       return support::HttpAnswer::Ok("picture bytes");
//   });
//   std::string url = server.url("/head/1.jpg");
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

struct HttpRequestSeen {
    std::string method;   // "GET"
    std::string target;   // "/head/1.jpg?x=1"
    std::vector<std::string> headerLines;  // "Name: value", as received
};

struct HttpAnswer {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::string> headerLines;  // extra lines; Content-Length is added
    std::string body;
    bool hold = false;  // read the request and never answer (until the server goes)
    bool reset = false;  // read the request, then reset the connection without answering
    int delayMs = 0;     // wait this long before answering at all
    // Send the status, the headers and the first stallAfter body bytes, wait stallMs, then
    // send the rest.
    size_t stallAfter = std::string::npos;
    int stallMs = 0;
    // Content-Length claimed instead of the body's own size (a body that ends short when larger).
    long long claimedLength = -1;
    // Send the body trickleBytes at a time, trickleMs apart (each step well within a read time-out).
    int trickleMs = 0;
    size_t trickleBytes = 1;

    static HttpAnswer Ok(const std::string& body);
    static HttpAnswer Status(int status, const std::string& reason, const std::string& body = "");
    static HttpAnswer Hold();
    static HttpAnswer Reset();
    // A redirect (301, 302, 307 ...) to location.
    static HttpAnswer Redirect(int status, const std::string& location);
    static HttpAnswer SlowBody(const std::string& body, size_t sentFirst, int stallMs);
};

class FakeHttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequestSeen&)>;
    explicit FakeHttpServer(Handler handler);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    // Requests received so far, oldest first.
    std::vector<HttpRequestSeen> requests() const;

private:
    void acceptLoop();
    void serve(int fd);

    Handler m_handler;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<int> m_openFds;
    std::vector<HttpRequestSeen> m_requests;
};

// Files served by path, for the maker's plain file servers (the ad-list server, the share server):
// the query is not looked at, and a path with no file is a 404. Tests change the files while the
// server runs.
class ServedFiles {
public:
    void put(const std::string& path, const HttpAnswer& answer);
    void put(const std::string& path, const std::string& body) { put(path, HttpAnswer::Ok(body)); }
    void remove(const std::string& path);
    HttpAnswer answer(const HttpRequestSeen& request) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, HttpAnswer>> m_files;
};
// The handler of a FakeHttpServer serving `files` (kept alive by the handler).
FakeHttpServer::Handler ServeFiles(std::shared_ptr<ServedFiles> files);

// An ad-slot list as the ad-list server writes it: "version:V;order:O;{item:...;item:...;}", each
// entry its fields joined by ",".
std::string AdListText(const std::string& version, const std::string& order,
                       const std::vector<std::vector<std::string>>& entries);

}  // namespace support
