#pragma once
// The TCP client of the maker's services. It connects when made and exchanges frames:
// a 32-bit little-endian payload length, sent plain, then the scrambled payload. Every
// call holds the client's recursive lock, so frames from two threads never interleave.
#include <pthread.h>

#include <cstdint>
#include <string>

#include "netlib/CSWL_TCP_Handle.h"
#include "netlib/NetLibSettings.h"

class VYKClient {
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
    // Waits up to timeoutMs (0: a poll that does not wait) for a frame to begin.
    // n > 0: *out is a new buffer of n bytes that the caller frees with delete[].
    // 0: no frame began, or an empty frame came; *out is null and the client stays
    // connected. -1: not connected or the stream broke; the client is disconnected.
    int RecvAllData(char** out, int* n, int timeoutMs);
    // One request and its reply; true only when a reply of at least one byte arrived
    // (then *out is the caller's to delete[]).
    bool SendAndRecv(char* data, int n, char** out, int* outLen);

private:
    SWL_TCP_HandlePtr handle;
    uint8_t connected;
    std::string host;
    uint16_t port;
    pthread_mutex_t lock;
    uint8_t ipResolved;
    char ip[20];
    const NetLibSettings settings;
};
