#pragma once
// The TCP client of the maker's services. It connects when made and exchanges frames:
// a 32-bit little-endian payload length, sent plain, then the scrambled payload. Every
// call holds the client's recursive lock, so frames from two threads never interleave.
// Received bytes wait in the client until their frame is whole, so a poll never waits for
// the rest of a frame. A client made on a thread bound to a cancel group can be cancelled
// from another thread: its socket closes and its waits end at once.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "netlib/CSWL_TCP_Handle.h"
#include "netlib/NetCancel.h"
#include "netlib/NetLibSettings.h"

class VYKClient : public NetCancellable {
public:
    // Takes the settings in force now and connects; the caller checks Connected().
    VYKClient(const char* host, unsigned short port);
    ~VYKClient();
    VYKClient(const VYKClient&) = delete;
    VYKClient& operator=(const VYKClient&) = delete;

    // Connects when not connected; whether the client is connected afterwards.
    bool Connect();
    // The dotted address to connect to, resolved on the first call only.
    const char* GetServerIp();
    bool Connected();

    // Scrambles data in place (it is not restored) and sends it as one frame. A failure
    // leaves the client disconnected.
    bool SendAllData(char* data, int n);
    // Waits up to timeoutMs (0: a poll that does not wait at all) for a frame to begin,
    // then for the rest of it while it keeps coming.
    // n > 0: *out is a new buffer of n bytes that the caller frees with delete[].
    // 0: no whole frame yet (a part of one stays for the next call), or an empty frame came;
    // *out is null and the client stays connected. -1: not connected, or the stream broke
    // (closed, a length out of bounds, a payload head that is not the expected one, a frame
    // stalled longer than the payload time-out, cancelled); the client is disconnected.
    int RecvAllData(char** out, int* n, int timeoutMs);
    // Every payload must begin with these bytes (at most 4; none: no check), so a stream that
    // is out of step is known as soon as the head of its next frame is in.
    void SetPayloadHead(const std::vector<uint8_t>& head);
    // One request and its reply; true only when a reply of at least one byte arrived
    // (then *out is the caller's to delete[]).
    bool SendAndRecv(char* data, int n, char** out, int* outLen);

    // Any thread: closes the socket, so that the owner's wait ends and later calls fail.
    void Cancel() override;

private:
    enum class Pump { Whole, Partial, Broken };
    // Reads what the socket holds of the frame under way, without waiting.
    Pump pump();
    void disconnect();
    unsigned int stallLimitMs() const;

    SWL_TCP_HandlePtr handle;
    uint8_t connected;
    std::string host;
    uint16_t port;
    pthread_mutex_t lock;
    uint8_t ipResolved;
    char ip[20];
    const NetLibSettings settings;

    std::vector<char> m_received;  // the frame under way: its length bytes, then its payload
    unsigned int m_lastProgress = 0;
    std::vector<uint8_t> m_payloadHead;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_handleMutex;  // guards the handle's swap against Cancel from another thread
    NetCancelRegistration m_registration;
};
