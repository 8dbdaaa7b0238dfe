/*
 * Plays the server side of a framed TCP protocol and provides the handlers of a few small services
 * on top of it. One thread accepts connections and each gets a worker running serve, which reads a
 * frame, unscrambles it, asks the handler for a PeerAction and lets perform carry it out. Push and
 * Inject write to the same connections from other threads. m_mutex guards the shared lists and
 * m_sendMutex the writing; where both are needed, m_sendMutex is taken first. Blocking waits are
 * cut into ticks so that the stop flag is noticed.
 */
#include "support/FakeFramePeer.h"

#include <algorithm>

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "netlib/NetLibSettings.h"

namespace support {

namespace {

constexpr int kTickMs = 20;                  // how often a waiting thread looks at the stop flag
constexpr uint32_t kMaxRequest = 64u << 20;  // a request longer than this ends the connection

void putLe32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Works on whole 4-byte words, low mask byte first. A tail of one to three bytes is left alone: of
// 10 bytes, the first 8 are masked and the last 2 are not.
void xorWords(Bytes& data, uint32_t mask)
{
    for (size_t i = 0; i + 4 <= data.size(); i += 4)
        for (int b = 0; b < 4; ++b)
            data[i + b] ^= static_cast<uint8_t>(mask >> (8 * b));
}

void invert(Bytes& data)
{
    for (auto& b : data)
        b = static_cast<uint8_t>(~b);
}

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

}  // namespace

Bytes ScramblePayload(Bytes payload, uint32_t mask)
{
    xorWords(payload, mask);
    invert(payload);
    return payload;
}

// Both steps are their own inverse, so repeating them in reverse order restores the payload,
// including a tail that was merely inverted.
Bytes UnscramblePayload(Bytes payload, uint32_t mask)
{
    invert(payload);
    xorWords(payload, mask);
    return payload;
}

// The length goes out unscrambled and does not count itself: a 3-byte payload becomes 7 bytes
// starting 03 00 00 00.
Bytes EncodeFrame(const Bytes& payload, uint32_t mask)
{
    Bytes frame;
    putLe32(frame, static_cast<uint32_t>(payload.size()));
    Bytes body = ScramblePayload(payload, mask);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// Binding to port 0 lets the system choose a free port. The result is 0 when the bind or the
// lookup fails.
uint16_t ClosedLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sin;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) == 0)
        port = ntohs(sin.sin_port);
    close(fd);
    return port;
}

PeerAction PeerAction::Reply(const Bytes& payload)
{
    return CutFrame(payload, SIZE_MAX, Then::ReadNext);
}

// The default action has no bytes and goes on reading, so the request is swallowed and the
// connection stays in use.
PeerAction PeerAction::Silence()
{
    return PeerAction{};
}

// The cut is made later, in perform, on the encoded frame. For a 10-byte payload the wire has 14
// bytes, and keep 6 leaves the length and two payload bytes.
PeerAction PeerAction::CutFrame(const Bytes& payload, size_t keep, Then then)
{
    PeerAction a;
    a.frame = true;
    a.bytes = payload;
    a.keep = keep;
    a.then = then;
    return a;
}

// frame stays false, so the four bytes go out raw. A negative length is possible: -1 is sent as FF
// FF FF FF.
PeerAction PeerAction::Length(int32_t length)
{
    PeerAction a;
    putLe32(a.bytes, static_cast<uint32_t>(length));
    a.then = Then::Hold;
    return a;
}

PeerAction PeerAction::Garbage(const Bytes& bytes, Then then)
{
    PeerAction a;
    a.bytes = bytes;
    a.then = then;
    return a;
}

PeerAction PeerAction::CloseNow()
{
    PeerAction a;
    a.then = Then::Close;
    return a;
}

PeerAction PeerAction::Frames(const std::vector<Bytes>& payloads, Then then)
{
    PeerAction a;
    a.frames = payloads;
    a.then = then;
    return a;
}

PeerAction PeerAction::Split(const Bytes& payload, int pauseMs)
{
    PeerAction a = CutFrame(payload, SIZE_MAX, Then::ReadNext);
    // Half the wire size rounded up, so there are never more than two pieces: a 5-byte payload
    // makes 9 wire bytes, sent as 5 and 4. Rounding down would give 4, 4 and 1.
    a.chunk = (4 + payload.size() + 1) / 2;
    a.pauseMs = pauseMs;
    return a;
}

// A bytesPerStep of 0 means no chunking: the frame goes out at once and pauseMs has no effect.
PeerAction PeerAction::Drip(const Bytes& payload, size_t bytesPerStep, int pauseMs)
{
    PeerAction a = CutFrame(payload, SIZE_MAX, Then::ReadNext);
    a.chunk = bytesPerStep;
    a.pauseMs = pauseMs;
    return a;
}

FakeFramePeer::Handler EchoHandler()
{
    return [](const Bytes& request) { return PeerAction::Reply(request); };
}

// The mask is copied at construction, so a later change of the setting does not reach this peer.
FakeFramePeer::FakeFramePeer() : FakeFramePeer(GetNetLibSettings().scrambleMask) {}

FakeFramePeer::FakeFramePeer(uint32_t mask) : FakeFramePeer(mask, 0) {}

// Any failure leaves m_listenFd at -1 and the port at 0, with no thread started; Listening tells
// the caller.
FakeFramePeer::FakeFramePeer(uint32_t mask, uint16_t port) : m_mask(mask), m_handler(EchoHandler())
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    int on = 1;
    // Lets a fixed port be bound again while connections of an earlier peer still linger in the
    // system.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(port);
    socklen_t len = sizeof sin;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) != 0) {
        close(fd);
        return;
    }
    // A client may vanish between poll and accept; a blocking accept would then hang and miss the
    // stop flag.
    setNonBlocking(fd);
    m_listenFd = fd;
    m_port = ntohs(sin.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

FakeFramePeer::~FakeFramePeer()
{
    m_stop = true;
    // The accept thread goes first, so that it can add no worker after the list is taken.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // The workers are moved out and joined without m_mutex, because they need that mutex
    // themselves to finish.
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& t : workers)
        t.join();
    if (m_listenFd >= 0)
        close(m_listenFd);
}

void FakeFramePeer::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_handler = std::move(handler);
}

void FakeFramePeer::SetOnConnect(PeerAction action)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_onConnect = std::move(action);
    m_hasOnConnect = true;
}

std::vector<Bytes> FakeFramePeer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

void FakeFramePeer::acceptLoop()
{
    while (!m_stop) {
        pollfd pfd{m_listenFd, POLLIN, 0};
        if (poll(&pfd, 1, kTickMs) <= 0)
            continue;
        int fd = accept(m_listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        setNonBlocking(fd);
        // Answers and pushes are small frames; Nagle would hold each behind the client's
        // delayed acknowledgement.
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ++m_connections;
        std::lock_guard<std::mutex> guard(m_mutex);
        // A worker stays in the list after its connection ends, until the destructor joins it.
        m_workers.emplace_back([this, fd] { serve(fd); });
    }
}

void FakeFramePeer::serve(int fd)
{
    // DropAll raises the counter, so readExact finds a mismatch and ends this connection, while
    // one served afterwards starts from the new value.
    const int epoch = m_dropEpoch;
    PeerAction onConnect;
    bool hasOnConnect;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        onConnect = m_onConnect;
        hasOnConnect = m_hasOnConnect;
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_open.push_back(fd);
    }
    // The connection is already listed as open here, so Push can reach it even before its first
    // request.
    bool goOn = !hasOnConnect || perform(fd, onConnect);
    while (goOn && !m_stop) {
        uint8_t head[4];
        if (!readExact(fd, head, 4, epoch))
            break;
        uint32_t length = static_cast<uint32_t>(head[0]) | static_cast<uint32_t>(head[1]) << 8 |
                          static_cast<uint32_t>(head[2]) << 16 | static_cast<uint32_t>(head[3]) << 24;
        // Checked before the buffer is allocated, so a wild length cannot demand gigabytes.
        if (length > kMaxRequest)
            break;
        Bytes payload(length);
        if (!readExact(fd, payload.data(), length, epoch))
            break;
        Bytes request = UnscramblePayload(std::move(payload), m_mask);
        // The handler is copied and then called without m_mutex, so it may itself call SetHandler
        // or Requests.
        Handler handler;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_requests.push_back(request);
            handler = m_handler;
        }
        goOn = perform(fd, handler(request));
    }
    // Waits for a running Push or Inject to finish, then unlists the descriptor before closing it.
    // The system may reuse the number at once, and a writer with a stale entry would hit a
    // stranger's connection.
    std::lock_guard<std::recursive_mutex> sending(m_sendMutex);
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
        m_ending.erase(std::remove(m_ending.begin(), m_ending.end(), fd), m_ending.end());
    }
    close(fd);
}

bool FakeFramePeer::Push(const std::vector<Bytes>& payloads)
{
    // Held throughout, so that no connection is closed under the push.
    std::lock_guard<std::recursive_mutex> sending(m_sendMutex);
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        open = m_open;
    }
    PeerAction action = PeerAction::Frames(payloads);
    bool any = false;
    // perform stands before the "or" so that it runs for each connection, even after one has
    // already succeeded.
    for (int fd : open)
        any = perform(fd, action) || any;
    return any;
}

// Sends frames first and then bytes, as one stream under m_sendMutex. The result tells serve
// whether to read another request; on false, serve closes the descriptor, so nothing is closed
// here.
bool FakeFramePeer::perform(int fd, const PeerAction& action)
{
    std::unique_lock<std::recursive_mutex> sending(m_sendMutex);
    Bytes wire;
    for (const Bytes& payload : action.frames) {
        Bytes frame = EncodeFrame(payload, m_mask);
        wire.insert(wire.end(), frame.begin(), frame.end());
    }
    Bytes last = action.bytes;
    if (action.frame) {
        last = EncodeFrame(action.bytes, m_mask);
        // The length field still announces the whole payload, so the client is left waiting for
        // bytes that do not come.
        if (action.keep < last.size())
            last.resize(action.keep);
    }
    wire.insert(wire.end(), last.begin(), last.end());
    if (!sendPaced(fd, wire, action.chunk, action.pauseMs))
        return false;
    // Released before Hold, which can last until the peer stops and would otherwise block writing
    // to the other connections.
    sending.unlock();
    switch (action.then) {
    case PeerAction::Then::ReadNext:
        return true;
    case PeerAction::Then::Hold:
        holdUntilStop(fd);
        return false;
    case PeerAction::Then::Reset: {
        linger hard{1, 0};  // closing with a zero linger sends a reset
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        return false;
    }
    case PeerAction::Then::Close:
        break;
    }
    return false;
}

bool FakeFramePeer::ending(int fd) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return std::find(m_ending.begin(), m_ending.end(), fd) != m_ending.end();
}

// Sleeps in slices to notice a stop: 50 ms becomes 20, 20 and 10. Returns false once the peer is
// stopping.
bool FakeFramePeer::pause(int ms)
{
    for (int waited = 0; waited < ms && !m_stop; waited += kTickMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kTickMs, ms - waited)));
    return !m_stop;
}

bool FakeFramePeer::sendPaced(int fd, const Bytes& wire, size_t chunk, int pauseMs)
{
    size_t sent = 0;
    while (sent < wire.size()) {
        if (m_stop)
            return false;
        // Sends up to the next chunk boundary, so a partial send is completed before a new chunk
        // begins: with chunk 5 and 7 bytes sent, end is 7 - 2 + 5 = 10. The pause falls on
        // boundaries, not before the first chunk.
        size_t end = chunk ? std::min(wire.size(), sent - sent % chunk + chunk) : wire.size();
        if (chunk && sent > 0 && sent % chunk == 0 && !pause(pauseMs))
            return false;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and could end the test process.
        ssize_t n = send(fd, wire.data() + sent, end - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, kTickMs);
        } else {
            return false;
        }
    }
    return true;
}

// True means that connections were open, not that the bytes arrived: the result of perform is not
// looked at.
bool FakeFramePeer::Inject(const PeerAction& action, bool wait)
{
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        open = m_open;
    }
    if (open.empty())
        return false;
    // Captures copies, because the thread may outlive the caller's action. The peer itself
    // outlives the thread, as the destructor joins it with the workers.
    auto inject = [this, open, action] {
        std::lock_guard<std::recursive_mutex> sending(m_sendMutex);
        PeerAction once = action;
        // The ending is handled below instead of in perform, since the descriptor belongs to its
        // serve thread.
        once.then = PeerAction::Then::ReadNext;
        for (int fd : open) {
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                // The connection may have ended since the list was copied. While m_sendMutex is
                // held serve cannot close it, so the answer stays true during the send.
                if (std::find(m_open.begin(), m_open.end(), fd) == m_open.end())
                    continue;
            }
            perform(fd, once);
            if (action.then == PeerAction::Then::Close || action.then == PeerAction::Then::Reset) {
                if (action.then == PeerAction::Then::Reset) {
                    linger hard{1, 0};
                    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                }
                std::lock_guard<std::mutex> guard(m_mutex);
                // The serve thread sees the mark in readExact or holdUntilStop and closes the
                // descriptor; with the zero linger set above, that close sends a reset.
                m_ending.push_back(fd);
            }
        }
    };
    if (wait) {
        inject();
        return true;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_workers.emplace_back(inject);
    return true;
}

// Gathers partial reads until n bytes are there. False on stop, drop, a marked ending, end of
// stream or an error; n of 0 succeeds at once, as for an empty payload.
bool FakeFramePeer::readExact(int fd, uint8_t* out, size_t n, int epoch)
{
    size_t got = 0;
    while (got < n) {
        if (m_stop || m_dropEpoch != epoch || ending(fd))
            return false;
        ssize_t r = recv(fd, out + got, n - got, 0);
        if (r > 0) {
            got += static_cast<size_t>(r);
        } else if (r == 0) {
            return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            pollfd pfd{fd, POLLIN, 0};
            poll(&pfd, 1, kTickMs);
        } else {
            return false;
        }
    }
    return true;
}

// Reads and discards what the client sends, so that its closing the connection is noticed as a
// read of 0.
void FakeFramePeer::holdUntilStop(int fd)
{
    uint8_t sink[4096];
    while (!m_stop && !ending(fd)) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, kTickMs) <= 0)
            continue;
        ssize_t r = recv(fd, sink, sizeof sink, 0);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return;
    }
}

namespace {

// Kind 0x1002 gives the bytes 00 01 02 10.
Bytes serviceHead(uint16_t kind)
{
    return Bytes{0, 1, static_cast<uint8_t>(kind & 0xFF), static_cast<uint8_t>(kind >> 8)};
}

void putText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

int ServiceKind(const Bytes& payload)
{
    if (payload.size() < 4)
        return -1;
    return payload[2] | payload[3] << 8;
}

std::string ServiceField(const Bytes& payload, size_t offset, size_t size)
{
    std::string text;
    // Stops at the first zero, the field's end or the payload's end, so a short request yields a
    // shorter or empty text instead of a read past the buffer.
    for (size_t i = offset; i < offset + size && i < payload.size() && payload[i] != 0; ++i)
        text.push_back(static_cast<char>(payload[i]));
    return text;
}

Bytes OnlineParamReply(const std::string& value)
{
    Bytes reply = serviceHead(0x1001);
    putText(reply, value);
    return reply;
}

FakeFramePeer::Handler OnlineParamHandler(OnlineParamValues values)
{
    return [values](const Bytes& request) {
        if (ServiceKind(request) != 1)
            return PeerAction::CloseNow();
        auto it = values.find({ServiceField(request, 4, 64), ServiceField(request, 68, 128)});
        // An unknown key is answered with an empty text: the head and a single zero, 5 bytes in
        // all.
        return PeerAction::Reply(OnlineParamReply(it == values.end() ? std::string() : it->second));
    };
}

Bytes AppListReply(const std::vector<AppRecord>& records, int32_t count)
{
    Bytes reply = serviceHead(0x1002);
    // A count of 0 or more is sent as given, so the announced number can differ from the records
    // that follow.
    putLe32(reply, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(records.size()) : count));
    for (const AppRecord& r : records) {
        putText(reply, r.name);
        putText(reply, r.size);
        putText(reply, r.description);
        putText(reply, r.picture);
        putText(reply, r.address);
    }
    return reply;
}

Bytes OpenAppReply(uint8_t first, uint8_t second)
{
    Bytes reply = serviceHead(0x1004);
    reply.push_back(first);
    reply.push_back(second);
    return reply;
}

FakeFramePeer::Handler AppListHandler(std::vector<AppRecord> records, int32_t count, uint8_t first, uint8_t second)
{
    return [records, count, first, second](const Bytes& request) {
        switch (ServiceKind(request)) {
        case 2:
            return PeerAction::Reply(AppListReply(records, count));
        case 4:
            return PeerAction::Reply(OpenAppReply(first, second));
        // Covers requests shorter than the head too, for which ServiceKind gives -1.
        default:
            return PeerAction::CloseNow();
        }
    };
}

Bytes TimeReply(const ServerTime& time, size_t length)
{
    Bytes reply = serviceHead(0x1001);
    // The order of this list is the order on the wire: nine fields of 4 bytes after the 4-byte
    // head make 40.
    for (int32_t field : {time.second, time.minute, time.hour, time.day, time.month, time.year, time.weekday,
                          time.yearDay, time.dst}) {
        const uint32_t v = static_cast<uint32_t>(field);
        for (int shift = 0; shift < 32; shift += 8)
            reply.push_back(static_cast<uint8_t>(v >> shift));
    }
    // The minimum lets length cut but never pad: 10 keeps the head, the seconds and the low two
    // bytes of the minutes.
    reply.resize(std::min(reply.size(), length));
    return reply;
}

FakeFramePeer::Handler TimeServiceHandler(ServerTime time, size_t length)
{
    return [time, length](const Bytes& request) {
        // Accepts exactly the bytes 01 01 01 10; the size test comes first, so the indexing stays
        // in range.
        if (request.size() != 4 || request[0] != 1 || request[1] != 1 || ServiceKind(request) != 0x1001)
            return PeerAction::CloseNow();
        return PeerAction::Reply(TimeReply(time, length));
    };
}

}  // namespace support
