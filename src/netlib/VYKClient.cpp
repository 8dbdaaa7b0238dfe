#include "netlib/VYKClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "netlib/CPUB_LockAction.h"
#include "netlib/SPEncrypt.h"
#include "netlib/SWL_Public.h"
#include "netlib/VykClientLibPub.h"

using VYK_CLIENT_LIB::CPUB_LockAction;

namespace {

// First IPv4 address of name from the system resolver, as dotted text.
bool resolveIpv4(const std::string& name, char* text)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || !results)
        return false;
    sockaddr_in sin{};
    std::memcpy(&sin, results->ai_addr, sizeof sin);
    freeaddrinfo(results);
    SWL_inet_ntoa_r(sin.sin_addr.s_addr, text);
    return true;
}

void putLength(char* out, uint32_t n)
{
    out[0] = static_cast<char>(n & 0xFF);
    out[1] = static_cast<char>((n >> 8) & 0xFF);
    out[2] = static_cast<char>((n >> 16) & 0xFF);
    out[3] = static_cast<char>((n >> 24) & 0xFF);
}

int32_t getLength(const char* in)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
    uint32_t n = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(n);
}

}  // namespace

VYKClient::VYKClient(const char* host_, unsigned short port_)
    : connected(0), host(host_ ? host_ : ""), port(port_), ipResolved(0), ip{}, settings(GetNetLibSettings())
{
    VYK_CLIENT_LIB::PUB_InitLock(&lock);
    Connect();
}

VYKClient::~VYKClient()
{
    handle.reset();
    VYK_CLIENT_LIB::PUB_DestroyLock(&lock);
}

bool VYKClient::Connect()
{
    CPUB_LockAction guard(&lock);
    if (connected)
        return true;
    handle.reset();
    handle.reset(SWL_TCP_Connect1(port, GetServerIp(), 0, settings.connectTimeoutMs));
    connected = handle ? 1 : 0;
    return connected != 0;
}

const char* VYKClient::GetServerIp()
{
    CPUB_LockAction guard(&lock);
    if (ipResolved)
        return ip;
    if (SWL_inet_aton(host.c_str(), nullptr) == 0)
        std::snprintf(ip, sizeof ip, "%s", host.c_str());
    else if (!resolveIpv4(host, ip))
        std::snprintf(ip, sizeof ip, "%s", settings.fallbackIp.c_str());
    ipResolved = 1;
    return ip;
}

bool VYKClient::Connected()
{
    CPUB_LockAction guard(&lock);
    return connected != 0;
}

bool VYKClient::SendAllData(char* data, int n)
{
    CPUB_LockAction guard(&lock);
    if (!connected || n < 0 || (n > 0 && !data))
        return false;
    SPEncrypt2_0_Encrypt(data, n, settings.scrambleMask);
    char length[4];
    putLength(length, static_cast<uint32_t>(n));
    if (handle->SendAll(length, 4, settings.lengthSendTimeoutMs) < 4) {
        connected = 0;
        return false;
    }
    // A large payload gets a millisecond per 5 bytes.
    int timeoutMs = std::max(n / 5, settings.payloadTimeoutMs);
    if (handle->SendAll(data, n, timeoutMs) < n) {
        connected = 0;
        return false;
    }
    return true;
}

int VYKClient::RecvAllData(char** out, int* n, int timeoutMs)
{
    CPUB_LockAction guard(&lock);
    if (out)
        *out = nullptr;
    if (n)
        *n = 0;
    if (!connected || !out)
        return -1;
    char lengthBytes[4];
    int got = handle->RecvAll(lengthBytes, 4, timeoutMs);
    if (got == 0)
        return 0;
    if (got < 4) {
        connected = 0;
        return -1;
    }
    // The length is checked before anything is allocated: a stream that is out of step
    // or not ours must not make us reserve gigabytes.
    int32_t length = getLength(lengthBytes);
    if (length < 0 || length > settings.maxFrameSize) {
        connected = 0;
        return -1;
    }
    if (length == 0)
        return 0;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[length]);
    if (!buf) {
        connected = 0;
        return -1;
    }
    // A large payload gets a millisecond per 20 bytes.
    int payloadTimeoutMs = std::max(length / 20, settings.payloadTimeoutMs);
    if (handle->RecvAll(buf.get(), length, payloadTimeoutMs) < length) {
        connected = 0;
        return -1;
    }
    SPEncrypt2_0_Decode(buf.get(), length, settings.scrambleMask);
    *out = buf.release();
    if (n)
        *n = length;
    return length;
}

bool VYKClient::SendAndRecv(char* data, int n, char** out, int* outLen)
{
    CPUB_LockAction guard(&lock);
    if (!Connected())
        return false;
    if (!SendAllData(data, n))
        return false;
    return RecvAllData(out, outLen, settings.replyTimeoutMs) > 0;
}
