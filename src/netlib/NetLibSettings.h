#pragma once
// Settings of the network library: the maker's service ports, the frame scramble and
// the client's limits and time-outs. The defaults are the production values; the app's
// configuration and the tests replace them as a whole before any client is made.
#include <cstdint>
#include <string>

struct NetLibSettings {
    // Ports of the maker's TCP services.
    uint16_t dispatcherPort = 6200;
    uint16_t onlineParamPort = 6500;
    uint16_t appListPort = 6505;
    uint16_t scorePort = 6600;
    uint16_t timePort = 6701;

    // XOR mask of the frame scramble; the servers use the same value both ways.
    uint32_t scrambleMask = 0x5A3CC3A5u;
    // Largest payload a peer may announce; anything longer is a broken stream, not a
    // reason to allocate.
    int32_t maxFrameSize = 1 << 20;
    // Address used when a host name does not resolve; empty means none.
    std::string fallbackIp;

    int connectTimeoutMs = 5000;      // non-blocking connect
    int replyTimeoutMs = 5000;        // SendAndRecv: wait for a reply to begin
    int lengthSendTimeoutMs = 3000;   // the 4 length bytes of a frame
    int payloadTimeoutMs = 5000;      // least wait for a payload; large ones get more
    // The whole of an HTTP request through the Java part; the read time-out bounds each wait for
    // data within it. Two minutes let a pack of tens of megabytes arrive on a slow line.
    int httpRequestLimitMs = 120000;
    // Largest HTTP body the client through the Java part takes (the engine's client takes as much).
    int64_t maxHttpBodyBytes = int64_t(64) << 20;
};

// A copy of the settings in force (safe from any thread).
NetLibSettings GetNetLibSettings();
// Replaces the settings; clients made afterwards use them.
void SetNetLibSettings(const NetLibSettings& settings);
