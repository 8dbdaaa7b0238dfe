/*
 * Answers HTTP requests on a loopback port in the ways a test asks for, with delays, stalls,
 * trickled bodies, resets and silence among them. The accept thread gives each connection a thread
 * running serve, which parses one request, asks the handler for an HttpAnswer, records the request
 * and plays the answer out. The request log and the list of open descriptors are shared under
 * m_mutex, and the atomic m_stopping ends the waits when the server is destroyed. ServedFiles is a
 * path table with a lock of its own, and ServeFiles turns it into a handler.
 */
#include "support/FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace support {

HttpAnswer HttpAnswer::Ok(const std::string& body) {
    HttpAnswer a;
    a.body = body;
    return a;
}

HttpAnswer HttpAnswer::Status(int status, const std::string& reason, const std::string& body) {
    HttpAnswer a;
    a.status = status;
    a.reason = reason;
    a.body = body;
    return a;
}

HttpAnswer HttpAnswer::Hold() {
    HttpAnswer a;
    a.hold = true;
    return a;
}

HttpAnswer HttpAnswer::Reset() {
    HttpAnswer a;
    a.reset = true;
    return a;
}

HttpAnswer HttpAnswer::Redirect(int status, const std::string& location) {
    HttpAnswer a = Status(status, "Redirect");
    a.headerLines.push_back("Location: " + location);
    return a;
}

// A sentFirst at or past the end of the body gives no stall, because serve cuts it to the body
// size and then sends everything at once.
HttpAnswer HttpAnswer::SlowBody(const std::string& body, size_t sentFirst, int stallMs) {
    HttpAnswer a = Ok(body);
    a.stallAfter = sentFirst;
    a.stallMs = stallMs;
    return a;
}

// Port 0 lets the system choose a free port, which getsockname then reads back. If a step fails,
// m_port stays 0 and no accept thread starts; the destructor copes with that half-built state.
FakeHttpServer::FakeHttpServer(Handler handler) : m_handler(std::move(handler)) {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

FakeHttpServer::~FakeHttpServer() {
    m_stopping.store(true);
    // The accept thread is joined first, so m_connections can no longer grow while it is walked
    // below.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Shutting the sockets down wakes a thread blocked in send, which does not look at
        // m_stopping. The lock must be released before the joins, since serve takes it once more
        // on its way out.
        for (int fd : m_openFds) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : m_connections) t.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
}

std::string FakeHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<HttpRequestSeen> FakeHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Polls with a short period so that the destructor's stop is seen promptly.
void FakeHttpServer::acceptLoop() {
    while (!m_stopping.load()) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        // The descriptor is listed before its thread starts, so serve always finds it there to
        // erase. Finished threads stay in m_connections until the destructor joins them.
        m_openFds.push_back(fd);
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void FakeHttpServer::serve(int fd) {
    std::string in;
    char buf[4096];
    // Reading stops at the blank line that ends the headers, so a request body is not waited for.
    // If the client closes early, whatever arrived is still parsed, and method and target may be
    // empty.
    while (in.find("\r\n\r\n") == std::string::npos && !m_stopping.load()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
    }
    HttpRequestSeen seen;
    std::istringstream lines(in.substr(0, in.find("\r\n\r\n")));
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            std::istringstream parts(line);
            parts >> seen.method >> seen.target;
            first = false;
        } else if (!line.empty()) {
            seen.headerLines.push_back(line);
        }
    }
    // The handler runs on the connection's thread without the lock, so calls for different
    // connections can overlap. The request is logged after the handler returns but before any
    // answer goes out, so a client holding its answer will find its request in requests().
    HttpAnswer answer = m_handler ? m_handler(seen) : HttpAnswer::Status(404, "Not Found");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(seen);
    }
    // Waits in short steps so that the destructor's stop ends them; false when stopped.
    auto wait = [this](int ms) {
        // Time is counted in whole steps of 20 ms, so a wait of 50 takes three steps, about 60 ms.
        for (int waited = 0; waited < ms; waited += 20) {
            if (m_stopping.load()) return false;
            ::poll(nullptr, 0, 20);
        }
        return !m_stopping.load();
    };
    auto sendAll = [fd](const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // SIGPIPE that would end the test process. A short send is continued from where it
            // stopped.
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    };
    // The delay comes before the choice of answer, so it also postpones a reset or a hold.
    if (answer.delayMs > 0 && !wait(answer.delayMs)) {
        // the server goes: nothing more is sent
    } else if (answer.reset) {
        linger hard{1, 0};  // closing with a zero linger sends a reset
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else if (answer.hold) {
        while (!m_stopping.load()) {
            pollfd p{fd, POLLIN, 0};
            // Further input is read and dropped, and the hold ends early when the client closes.
            if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
        }
    } else {
        std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
        for (const auto& h : answer.headerLines) out += h + "\r\n";
        // A claimed length of 0 counts as a claim; only a negative one falls back to the body
        // size.
        const long long length =
            answer.claimedLength >= 0 ? answer.claimedLength : static_cast<long long>(answer.body.size());
        out += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
        if (answer.trickleMs > 0) {
            bool sending = sendAll(out);
            // A step of at least 1 keeps the loop moving when trickleBytes is 0. With 5 body bytes
            // and a step of 2, the pieces are 2, 2 and 1, each after its own wait. The stall
            // settings are not used on this path.
            const size_t step = std::max<size_t>(1, answer.trickleBytes);
            for (size_t at = 0; sending && at < answer.body.size(); at += step)
                sending = wait(answer.trickleMs) && sendAll(answer.body.substr(at, step));
        } else {
            // The default stallAfter is the largest size_t, so the whole body goes out with the
            // headers. With 10 bytes and stallAfter 4, 4 go first and 6 follow the stall.
            size_t first = std::min(answer.stallAfter, answer.body.size());
            out += answer.body.substr(0, first);
            if (sendAll(out) && (first == answer.body.size() || wait(answer.stallMs)))
                sendAll(answer.body.substr(first));
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Unlisting comes before the close, so the destructor cannot shut down a descriptor number
        // the system has already given to something else.
        m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
    }
    ::close(fd);
}

void ServedFiles::put(const std::string& path, const HttpAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replacing in place keeps one entry per path, which lets remove and answer stop at the first
    // match.
    for (auto& file : m_files)
        if (file.first == path) {
            file.second = answer;
            return;
        }
    m_files.emplace_back(path, answer);
}

void ServedFiles::remove(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_files.begin(); it != m_files.end(); ++it)
        if (it->first == path) {
            m_files.erase(it);
            return;
        }
}

HttpAnswer ServedFiles::answer(const HttpRequestSeen& request) const
{
    // Without a '?' find gives npos and the whole target is the path. The comparison is exact,
    // leading slash included.
    const std::string path = request.target.substr(0, request.target.find('?'));
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& file : m_files)
        if (file.first == path)
            return file.second;
    return HttpAnswer::Status(404, "Not Found", "<h1>404</h1>");
}

FakeHttpServer::Handler ServeFiles(std::shared_ptr<ServedFiles> files)
{
    return [files](const HttpRequestSeen& request) { return files->answer(request); };
}

// Fields are joined without escaping. Version "3", order "1" and entries {a,b} and {c} give
// "version:3;order:1;{item:a,b;item:c;}".
std::string AdListText(const std::string& version, const std::string& order,
                       const std::vector<std::vector<std::string>>& entries)
{
    std::string text = "version:" + version + ";order:" + order + ";{";
    for (const auto& fields : entries) {
        text += "item:";
        for (size_t i = 0; i < fields.size(); ++i)
            text += (i ? "," : "") + fields[i];
        text += ";";
    }
    return text + "}";
}

}  // namespace support
