#pragma once
// A fake of the maker's framed TCP services: a server on loopback (ephemeral port) that
// reads request frames (32-bit little-endian length, scrambled payload) and does what
// its handler says with each one. Each connection is served on a thread of its own;
// all of them are stopped and joined when the peer goes.
//
//   support::FakeFramePeer peer;                          // echoes every request
//   peer.SetHandler([](const support::Bytes& req) {       // or answers as a service does
//       return support::PeerAction::Reply(buildReply(req));
//   });
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace support {

using Bytes = std::vector<uint8_t>;

// What the peer does after a request (or at once on a new connection): write bytes,
// then go on reading, close, reset (RST), or hold the connection open doing nothing.
struct PeerAction {
    enum class Then { ReadNext, Close, Reset, Hold };

    // With `frame` set, `bytes` is a payload that the peer frames and scrambles with its
    // own mask, cut after `keep` wire bytes; otherwise `bytes` go out as they stand.
    Bytes bytes;
    bool frame = false;
    // Payloads framed and scrambled with the peer's mask, sent before `bytes`.
    std::vector<Bytes> frames;
    size_t keep = SIZE_MAX;
    Then then = Then::ReadNext;
    // With chunk set, the wire bytes go out chunk at a time, pauseMs apart (a trickle).
    size_t chunk = 0;
    int pauseMs = 0;

    // A well-formed frame carrying payload.
    static PeerAction Reply(const Bytes& payload);
    // Reads the request and never answers.
    static PeerAction Silence();
    // The frame of payload cut after `keep` bytes (length included), then `then`.
    static PeerAction CutFrame(const Bytes& payload, size_t keep, Then then = Then::Close);
    // A bare length field (no payload follows), then the connection is held open.
    static PeerAction Length(int32_t length);
    // Raw bytes that are no frame, then `then`.
    static PeerAction Garbage(const Bytes& bytes, Then then = Then::Hold);
    static PeerAction CloseNow();
    // Several well-formed frames in one go, then `then`.
    static PeerAction Frames(const std::vector<Bytes>& payloads, Then then = Then::ReadNext);
    // The frame of payload in two halves, pauseMs apart.
    static PeerAction Split(const Bytes& payload, int pauseMs);
    // The frame of payload, bytesPerStep at a time, pauseMs apart.
    static PeerAction Drip(const Bytes& payload, size_t bytesPerStep, int pauseMs);
};

// The wire format, written here independently of the library.
Bytes EncodeFrame(const Bytes& payload, uint32_t mask);
Bytes ScramblePayload(Bytes payload, uint32_t mask);
Bytes UnscramblePayload(Bytes payload, uint32_t mask);

// A loopback port on which nothing listens (bound once, then closed).
uint16_t ClosedLoopbackPort();

class FakeFramePeer {
public:
    using Handler = std::function<PeerAction(const Bytes& request)>;

    // Listens at once; the scramble mask defaults to the network library's setting.
    FakeFramePeer();
    explicit FakeFramePeer(uint32_t mask);
    // On a given loopback port (0: an ephemeral one).
    FakeFramePeer(uint32_t mask, uint16_t port);
    ~FakeFramePeer();
    FakeFramePeer(const FakeFramePeer&) = delete;
    FakeFramePeer& operator=(const FakeFramePeer&) = delete;

    bool Listening() const { return m_listenFd >= 0; }
    uint16_t Port() const { return m_port; }
    uint32_t Mask() const { return m_mask; }

    // Called on the connection's thread for every request frame (unscrambled).
    void SetHandler(Handler handler);
    // Done to each new connection before anything is read.
    void SetOnConnect(PeerAction action);

    // Unscrambled requests received so far, oldest first.
    std::vector<Bytes> Requests() const;
    int Connections() const { return m_connections.load(); }
    // Closes every open connection at once (within a tick), as a server that drops its links.
    void DropAll() { ++m_dropEpoch; }
    // Sends well-formed frames to every open connection unasked, as a server that pushes;
    // false when no connection took them.
    bool Push(const std::vector<Bytes>& payloads);
    // Does action to every open connection unasked, on a thread of its own so that a trickle
    // does not hold the caller (unless wait); nothing else is written to a connection meanwhile.
    // Hold leaves the connection open, Close and Reset end it. False when no connection was open.
    bool Inject(const PeerAction& action, bool wait = false);

private:
    void acceptLoop();
    void serve(int fd);
    bool perform(int fd, const PeerAction& action);
    bool readExact(int fd, uint8_t* out, size_t n, int epoch);
    bool sendPaced(int fd, const Bytes& wire, size_t chunk, int pauseMs);
    bool pause(int ms);
    bool ending(int fd) const;
    void holdUntilStop(int fd);

    uint32_t m_mask;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_dropEpoch{0};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;  // guards everything below
    Handler m_handler;
    PeerAction m_onConnect;
    bool m_hasOnConnect = false;
    std::vector<Bytes> m_requests;
    std::vector<std::thread> m_workers;
    std::vector<int> m_open;  // connections being served
    std::vector<int> m_ending;  // connections an injected fault ends

    std::recursive_mutex m_sendMutex;  // one writer at a time, so pushed and answered frames never mix
};

// Echoes the request back as the reply.
FakeFramePeer::Handler EchoHandler();

// ---- the maker's small services (4-byte head: 0, 1, 16-bit little-endian kind) ----

// The kind of a request or reply payload; -1 when it is shorter than the head.
int ServiceKind(const Bytes& payload);
// The zero-terminated text of a request's field at [offset, offset + size).
std::string ServiceField(const Bytes& payload, size_t offset, size_t size);

// Online-parameter service. A reply of kind 0x1001 carrying value and its zero.
Bytes OnlineParamReply(const std::string& value);
// Answers every kind-1 request with the value stored under its (group, name) — group at
// offset 4 (64 bytes), name at offset 68 (128 bytes) — or with an empty value.
using OnlineParamValues = std::map<std::pair<std::string, std::string>, std::string>;
FakeFramePeer::Handler OnlineParamHandler(OnlineParamValues values);

// App-list service. One record: five texts, each sent with its zero.
struct AppRecord {
    std::string name, size, description, picture, address;
};
// A reply of kind 0x1002 announcing `count` records (the records' number when negative)
// and carrying `records`.
Bytes AppListReply(const std::vector<AppRecord>& records, int32_t count = -1);
// A reply of kind 0x1004 with the two open-app answers.
Bytes OpenAppReply(uint8_t first, uint8_t second);
// Answers kind-2 requests with AppListReply(records, count) and kind-4 requests with
// OpenAppReply(first, second).
FakeFramePeer::Handler AppListHandler(std::vector<AppRecord> records, int32_t count = -1, uint8_t first = 0,
                                      uint8_t second = 0);

// Time service. Its request is the 4 bytes 1, 1 and the kind 0x1001; its reply a 4-byte head and
// the nine 32-bit little-endian fields of the time record.
struct ServerTime {
    int32_t second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2024, weekday = 1, yearDay = 1, dst = 0;
};
// The reply for `time`, cut to `length` bytes (a whole reply is 40).
Bytes TimeReply(const ServerTime& time, size_t length = 40);
// Answers each time request with TimeReply(time, length); any other request closes the link.
FakeFramePeer::Handler TimeServiceHandler(ServerTime time, size_t length = 40);

}  // namespace support
