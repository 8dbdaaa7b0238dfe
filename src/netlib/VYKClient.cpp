#include "netlib/VYKClient.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <poll.h>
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
    : connected(0), host(host_ ? host_ : ""), port(port_), ipResolved(0), ip{}, settings(GetNetLibSettings()),
      m_registration(this)
{
    VYK_CLIENT_LIB::PUB_InitLock(&lock);
    if (m_registration.Refused())
        m_cancelled = true;
    Connect();
}

VYKClient::~VYKClient()
{
    {
        std::lock_guard<std::mutex> guard(m_handleMutex);
        handle.reset();
    }
    VYK_CLIENT_LIB::PUB_DestroyLock(&lock);
}

void VYKClient::Cancel()
{
    m_cancelled = true;
    std::lock_guard<std::mutex> guard(m_handleMutex);
    // Shut down, not closed: the owner's thread may be inside a call on the descriptor.
    if (handle && handle->GetFd() >= 0)
        SWL_TCP_Shutdown(handle->GetFd(), SHUT_RDWR);
}

bool VYKClient::Connect()
{
    CPUB_LockAction guard(&lock);
    if (connected)
        return true;
    if (m_cancelled)
        return false;
    {
        std::lock_guard<std::mutex> handleGuard(m_handleMutex);
        handle.reset();
    }
    SWL_TCP_HandlePtr made(SWL_TCP_Connect1(port, GetServerIp(), 0, settings.connectTimeoutMs));
    {
        std::lock_guard<std::mutex> handleGuard(m_handleMutex);
        handle = std::move(made);
    }
    m_received.clear();
    // A cancel that came while connecting found no socket to close.
    if (m_cancelled)
        Cancel();
    connected = handle && !m_cancelled ? 1 : 0;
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

void VYKClient::SetPayloadHead(const std::vector<uint8_t>& head)
{
    CPUB_LockAction guard(&lock);
    m_payloadHead.assign(head.begin(), head.begin() + std::min<size_t>(head.size(), 4));
}

void VYKClient::disconnect()
{
    connected = 0;
    m_received.clear();
}

bool VYKClient::SendAllData(char* data, int n)
{
    CPUB_LockAction guard(&lock);
    if (!connected || n < 0 || (n > 0 && !data))
        return false;
    if (m_cancelled) {
        disconnect();
        return false;
    }
    SPEncrypt2_0_Encrypt(data, n, settings.scrambleMask);
    char length[4];
    putLength(length, static_cast<uint32_t>(n));
    if (handle->SendAll(length, 4, settings.lengthSendTimeoutMs) < 4) {
        disconnect();
        return false;
    }
    // A large payload gets a millisecond per 5 bytes.
    int timeoutMs = std::max(n / 5, settings.payloadTimeoutMs);
    if (handle->SendAll(data, n, timeoutMs) < n) {
        disconnect();
        return false;
    }
    return true;
}

unsigned int VYKClient::stallLimitMs() const
{
    // A large payload gets a millisecond per 20 bytes.
    int limit = settings.payloadTimeoutMs;
    if (m_received.size() >= 4)
        limit = std::max(getLength(m_received.data()) / 20, settings.payloadTimeoutMs);
    return static_cast<unsigned int>(std::max(limit, 0));
}

VYKClient::Pump VYKClient::pump()
{
    const size_t chunk = 64 * 1024;
    for (;;) {
        if (m_cancelled)
            return Pump::Broken;
        size_t have = m_received.size();
        size_t want;
        if (have < 4) {
            want = 4 - have;
        } else {
            // The length is checked before anything is kept for the payload: a stream that is
            // out of step or not ours must not make us reserve gigabytes.
            int32_t length = getLength(m_received.data());
            if (length < 0 || length > settings.maxFrameSize)
                return Pump::Broken;
            size_t whole = 4 + static_cast<size_t>(length);
            if (have == whole)
                return Pump::Whole;
            want = std::min(whole - have, chunk);
        }
        m_received.resize(have + want);
        int n = SWL_TCP_Recv(handle->GetFd(), m_received.data() + have, static_cast<int>(want));
        if (n > 0) {
            m_received.resize(have + static_cast<size_t>(n));
            m_lastProgress = VYK_CLIENT_LIB::GetTickCount();
            continue;
        }
        m_received.resize(have);
        if (n < 0 && (SWL_EWOULDBLOCK() || errno == EINTR))
            return Pump::Partial;
        return Pump::Broken;  // closed by the peer, reset, or another hard error
    }
}

namespace {

// Whether the payload's first bytes that have arrived are those of head. A byte that lies in a
// whole word of the payload was XORed with the mask's byte before it was inverted.
bool headMatches(const std::vector<char>& received, const std::vector<uint8_t>& head, uint32_t mask)
{
    if (head.empty() || received.size() < 4)
        return true;
    const size_t length = static_cast<size_t>(getLength(received.data()));
    const size_t words = length / 4 * 4;
    for (size_t i = 0; i < head.size() && i < length && 4 + i < received.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(~static_cast<uint8_t>(received[4 + i]));
        if (i < words)
            b = static_cast<uint8_t>(b ^ static_cast<uint8_t>(mask >> (8 * (i % 4))));
        if (b != head[i])
            return false;
    }
    return true;
}

// Waits for the socket to have something to read, for at most ms.
void waitReadable(int fd, unsigned int ms)
{
    pollfd pfd = {fd, POLLIN, 0};
    poll(&pfd, 1, static_cast<int>(ms));
}

const unsigned int kCancelSliceMs = 50;

}  // namespace

int VYKClient::RecvAllData(char** out, int* n, int timeoutMs)
{
    CPUB_LockAction guard(&lock);
    if (out)
        *out = nullptr;
    if (n)
        *n = 0;
    if (!connected || !out)
        return -1;
    const unsigned int start = VYK_CLIENT_LIB::GetTickCount();
    const unsigned int waitMs = static_cast<unsigned int>(std::max(timeoutMs, 0));
    for (;;) {
        Pump state = pump();
        if (state != Pump::Broken && !headMatches(m_received, m_payloadHead, settings.scrambleMask))
            state = Pump::Broken;
        if (state == Pump::Broken) {
            disconnect();
            return -1;
        }
        if (state == Pump::Whole)
            break;
        const unsigned int now = VYK_CLIENT_LIB::GetTickCount();
        unsigned int left;
        if (m_received.empty()) {
            if (now - start >= waitMs)
                return 0;
            left = waitMs - (now - start);
        } else {
            // A frame that stops coming ends the link, as a time-out of a whole wait did.
            const unsigned int limit = stallLimitMs();
            if (now - m_lastProgress >= limit) {
                disconnect();
                return -1;
            }
            // A poll leaves the part for the next one; a wait, once a frame began, waits for the
            // rest of it while it keeps coming.
            if (waitMs == 0)
                return 0;
            left = limit - (now - m_lastProgress);
        }
        waitReadable(handle->GetFd(), std::min(left, kCancelSliceMs));
    }
    const int32_t length = getLength(m_received.data());
    if (length == 0) {
        m_received.clear();
        return 0;
    }
    std::unique_ptr<char[]> buf(new (std::nothrow) char[length]);
    if (!buf) {
        disconnect();
        return -1;
    }
    std::memcpy(buf.get(), m_received.data() + 4, static_cast<size_t>(length));
    m_received.clear();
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
