/*
 * Wraps IPv4 and IPv6 sockets in small calls that report failure by -1 or null, with errno telling
 * the cause where a system call failed. A TCP connect runs from address text through
 * GetAvalidIpAddr, _SWL_TCP_CreateSocket and _SWL_TCP_Connect to a CSWL_TCP_Handle around the
 * descriptor; listening ends in such a handle too. Sockets made here are non-blocking, so waiting
 * is done with poll. Addresses passed as unsigned int are in network order, ports in host order.
 */
#include "netlib/SWL_Public.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "netlib/CSWL_TCP_Handle.h"
#include "netlib/VykClientLibPub.h"

namespace {

std::atomic<int> g_users{0};

bool setNonBlocking(int fd)
{
    // The present flags are read first, so that adding O_NONBLOCK doesn't clear the others.
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The address is stored as it is and just the port is converted. Setting length also marks the
// address as usable for _SWL_TCP_Connect.
void fillIpv4(_Socket_Address* address, unsigned int ip, unsigned short port)
{
    *address = _Socket_Address{};
    sockaddr_in* sin = reinterpret_cast<sockaddr_in*>(&address->addr);
    sin->sin_family = AF_INET;
    sin->sin_addr.s_addr = ip;
    sin->sin_port = htons(port);
    address->family = AF_INET;
    address->length = sizeof(sockaddr_in);
}

void readIpv4(const sockaddr_in& sin, unsigned int* ip, unsigned short* port)
{
    if (ip)
        *ip = sin.sin_addr.s_addr;
    if (port)
        *port = ntohs(sin.sin_port);
}

}  // namespace

int SWL_Init()
{
    // By default, writing to a connection the peer has closed raises SIGPIPE and ends the process;
    // ignored, the write fails with an error instead. The setting stays in force after SWL_Quit.
    if (g_users.fetch_add(1) == 0)
        signal(SIGPIPE, SIG_IGN);
    return 0;
}

int SWL_Quit()
{
    int users = g_users.load();
    // A failed exchange reloads users, and the loop tries again with the new count. The count
    // can't fall below 0, so one SWL_Quit too many does no harm to a later SWL_Init.
    while (users > 0 && !g_users.compare_exchange_weak(users, users - 1)) {
    }
    return 0;
}

void SWL_PrintError(const char* file, const char* function, int line)
{
    VYK_CLIENT_LIB::PUB_PrintError(file, function, line);
}

// Reads errno, so it must come right after the failed call, before another one can change it.
bool SWL_EWOULDBLOCK()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

int SWL_Closesocket(int fd)
{
    return close(fd);
}

int SWL_TCP_Shutdown(int fd, int how)
{
    return shutdown(fd, how);
}

// Takes the first IPv4 or IPv6 address in the order the resolver gives. The output is cleared
// beforehand, so a failure leaves length 0, which _SWL_TCP_Connect refuses.
bool GetAvalidIpAddr(const char* host, unsigned short port, _Socket_Address* address)
{
    if (!address)
        return false;
    *address = _Socket_Address{};
    if (!host || !*host)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // Leaves out address families for which this machine has no address configured.
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* results = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &results) != 0 || !results)
        return false;
    bool found = false;
    for (addrinfo* ai = results; ai && !found; ai = ai->ai_next) {
        if (ai->ai_family == AF_INET) {
            sockaddr_in sin{};
            std::memcpy(&sin, ai->ai_addr, sizeof sin);
            unsigned int ip = sin.sin_addr.s_addr;
            // Some resolvers answer 0.0.0.0 for a dotted host; the text itself is the address.
            if (ip == 0)
                SWL_inet_aton(host, &ip);
            fillIpv4(address, ip, port);
            found = true;
        } else if (ai->ai_family == AF_INET6) {
            sockaddr_in6 sin6{};
            std::memcpy(&sin6, ai->ai_addr, sizeof sin6);
            sin6.sin6_port = htons(port);
            std::memcpy(&address->addr, &sin6, sizeof sin6);
            address->family = AF_INET6;
            address->length = sizeof(sockaddr_in6);
            found = true;
        }
    }
    freeaddrinfo(results);
    return found;
}

// The family must be that of the address to connect to. A socket that can't be fully set up is
// closed here, so the caller gets a ready one or -1.
int _SWL_TCP_CreateSocket(int family)
{
    int fd = socket(family, SOCK_STREAM, 0);
    if (fd < 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return -1;
    }
    int on = 1;
    // A frame leaves as two sends (length, then payload); without TCP_NODELAY the payload waits
    // for the peer's delayed acknowledgement of the length, some 40 ms a message.
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        (family != AF_UNIX && setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) ||
        !setNonBlocking(fd)) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        close(fd);
        return -1;
    }
    return fd;
}

// Returns 0 when connected, 1 when the connect is still under way and -1 on failure. The socket
// stays open in each case; closing it is up to the caller.
int _SWL_TCP_Connect(int fd, const _Socket_Address* address, int timeoutMs)
{
    if (!address || address->length == 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address->addr), address->length) == 0 || errno == EISCONN)
        return 0;
    // These codes mean that the connect goes on in the background. An interrupted one does too, so
    // it is waited for and not started again.
    if (errno != EINPROGRESS && errno != EINTR && !SWL_EWOULDBLOCK()) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return -1;
    }
    if (timeoutMs == 0)
        return 1;

    unsigned int start = VYK_CLIENT_LIB::GetTickCount();
    pollfd pfd{fd, POLLOUT, 0};
    int ready;
    for (;;) {
        unsigned int elapsed = VYK_CLIENT_LIB::GetTickCount() - start;
        // After a signal poll resumes with the time that remains: of 5000 ms with 1200 gone, 3800.
        // The result stops at 0, because a negative time-out would make poll wait without end.
        int left = elapsed >= static_cast<unsigned int>(timeoutMs) ? 0 : timeoutMs - static_cast<int>(elapsed);
        ready = poll(&pfd, 1, left);
        if (ready >= 0 || errno != EINTR)
            break;
    }
    // poll leaves errno alone when time runs out, so the cause is set here for the caller.
    if (ready == 0)
        errno = ETIMEDOUT;
    if (ready <= 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return -1;
    }
    if ((pfd.revents & (POLLOUT | POLLERR | POLLHUP)) == 0)
        return 1;
    // A refused or unreachable connect also shows the socket writable; only the socket
    // error tells it from a connected one.
    int soError = 0;
    socklen_t len = sizeof soError;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0)
        soError = errno;
    // Should the socket show an error but give no code, ECONNREFUSED stands in, so errno is never
    // 0 on this path.
    if (soError != 0 || (pfd.revents & POLLOUT) == 0) {
        errno = soError != 0 ? soError : ECONNREFUSED;
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return -1;
    }
    return 0;
}

// The third argument is ignored. The caller receives a handle made with new, or null.
CSWL_TCP_Handle* SWL_TCP_Connect1(unsigned short port, const char* host, int, int timeoutMs)
{
    _Socket_Address address;
    if (!GetAvalidIpAddr(host, port, &address)) {
        errno = ENXIO;  // the resolver's own code is no errno
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return nullptr;
    }
    int fd = _SWL_TCP_CreateSocket(address.family);
    if (fd < 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return nullptr;
    }
    // An unfinished connect (1) counts as a failure here, so with timeoutMs 0 a handle comes back
    // only if the connect succeeds at once.
    if (_SWL_TCP_Connect(fd, &address, timeoutMs) != 0) {
        SWL_Closesocket(fd);
        return nullptr;
    }
    return new CSWL_TCP_Handle(fd, CSWL_TCP_Handle::kStatusConnected);
}

CSWL_TCP_Handle* SWL_TCP_Connect(unsigned short port, unsigned int ip, short unused, int timeoutMs)
{
    // Room for the longest dotted address, 15 characters, and its terminator.
    char text[16];
    SWL_inet_ntoa_r(ip, text);
    return SWL_TCP_Connect1(port, text, unused, timeoutMs);
}

CSWL_TCP_Handle* SWL_TCP_Connect(const char* addressText, short unused, int timeoutMs)
{
    // The zeros matter: for a text without a colon SWL_StringAddrToDigit returns 0 and writes
    // nothing, and the port still being 0 is what rejects it. They also rule out "*" as a target.
    unsigned int ip = 0;
    unsigned short port = 0;
    if (SWL_StringAddrToDigit(addressText, &ip, &port) != 0 || ip == 0 || port == 0)
        return nullptr;
    return SWL_TCP_Connect(port, ip, unused, timeoutMs);
}

// May send fewer than len bytes, since the socket doesn't block; the caller goes on from the count
// returned.
int SWL_TCP_Send(int fd, const void* data, int len)
{
    return static_cast<int>(send(fd, data, static_cast<size_t>(len), MSG_NOSIGNAL));
}

// 0 means that the peer has closed its side. With -1, SWL_EWOULDBLOCK tells "no data yet" from a
// real error.
int SWL_TCP_Recv(int fd, void* buf, int size)
{
    return static_cast<int>(recv(fd, buf, static_cast<size_t>(size), MSG_DONTWAIT));
}

// Accepts exactly four decimal numbers, so short forms such as "10.1" fail and "010" reads as 10,
// not as octal. On failure *ip is left as it was.
int SWL_inet_aton(const char* text, unsigned int* ip)
{
    if (!text)
        return -1;
    unsigned char bytes[4];
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return -1;
        unsigned int value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + static_cast<unsigned int>(*p - '0');
            // Checked at every digit, so a long run of digits can't overflow value.
            if (value > 255)
                return -1;
            ++p;
        }
        bytes[part] = static_cast<unsigned char>(value);
        if (part < 3) {
            if (*p != '.')
                return -1;
            ++p;
        }
    }
    // White space may follow the address, for instance a line end, and what comes after it is not
    // looked at.
    if (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))
        return -1;
    if (ip)
        std::memcpy(ip, bytes, 4);  // bytes in text order are network order
    return 0;
}

// text needs room for 16 characters.
int SWL_inet_ntoa_r(unsigned int ip, char* text)
{
    unsigned char b[4];
    std::memcpy(b, &ip, 4);
    return std::snprintf(text, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

unsigned int SWL_inet_addr(const char* text)
{
    unsigned int ip = 0;
    return SWL_inet_aton(text, &ip) == 0 ? ip : 0xFFFFFFFFu;
}

// Splits "address:port", where "*" stands for address 0: "*:8080" gives 0 and 8080. Without a
// colon it returns 0 and leaves both outputs alone, so callers should set them beforehand.
int SWL_StringAddrToDigit(const char* text, unsigned int* ip, unsigned short* port)
{
    if (!text)
        return -1;
    char copy[32];
    // Works on a copy, because the colon is overwritten to end the address part. The longest valid
    // text has 21 characters and fits.
    std::strncpy(copy, text, 31);
    copy[31] = '\0';
    char* colon = std::strchr(copy, ':');
    if (!colon)
        return 0;
    *colon = '\0';
    unsigned int address = 0;
    if (std::strcmp(copy, "*") != 0 && SWL_inet_aton(copy, &address) != 0)
        return -1;
    const char* digits = colon + 1;
    size_t n = std::strlen(digits);
    // Five digits at most keep value below 100000, so the sum can't overflow before the range
    // check.
    if (n < 1 || n > 5)
        return -1;
    unsigned int value = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(digits[i])))
            return -1;
        value = value * 10 + static_cast<unsigned int>(digits[i] - '0');
    }
    // 65536 would wrap to port 0 in 16 bits.
    if (value > 65535)
        return -1;
    if (ip)
        *ip = address;
    if (port)
        *port = static_cast<unsigned short>(value);
    return 0;
}

// text needs room for 22 characters: 15 for the address, the colon, 5 for the port and the
// terminator.
int SWL_DigitToStringAddr(unsigned int ip, unsigned short port, char* text)
{
    char dotted[16];
    SWL_inet_ntoa_r(ip, dotted);
    return std::snprintf(text, 22, "%s:%u", dotted, static_cast<unsigned int>(port));
}

int SWL_Bind(int fd, unsigned int ip, unsigned short port)
{
    _Socket_Address address;
    fillIpv4(&address, ip, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address.addr), address.length) != 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return -1;
    }
    return 0;
}

// Address 0 listens on every interface, and port 0 takes a free port, which SWL_GetSockName can
// then tell.
CSWL_TCP_Handle* SWL_TCP_Listen(unsigned short port, unsigned int ip, int backlog)
{
    int fd = _SWL_TCP_CreateSocket(AF_INET);
    if (fd < 0)
        return nullptr;
    if (SWL_Bind(fd, ip, port) != 0 || listen(fd, backlog) != 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        SWL_Closesocket(fd);
        return nullptr;
    }
    return new CSWL_TCP_Handle(fd, CSWL_TCP_Handle::kStatusListening);
}

CSWL_TCP_Handle* SWL_TCP_Listen1(unsigned short port, const char* ipText, int backlog)
{
    unsigned int ip = 0;
    // A missing or empty text means every interface; a malformed one is refused, so a typing error
    // doesn't open the port more widely than meant.
    if (ipText && *ipText && SWL_inet_aton(ipText, &ip) != 0)
        return nullptr;
    return SWL_TCP_Listen(port, ip, backlog);
}

int SWL_Accept(int fd, unsigned int* ip, unsigned short* port)
{
    sockaddr_in sin{};
    socklen_t len = sizeof sin;
    int client = accept(fd, reinterpret_cast<sockaddr*>(&sin), &len);
    if (client < 0)
        return -1;
    // On Linux an accepted socket doesn't inherit O_NONBLOCK from the listening one, so it is set
    // again.
    if (!setNonBlocking(client)) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        close(client);
        return -1;
    }
    readIpv4(sin, ip, port);
    return client;
}

int SWL_GetSockName(int fd, unsigned int* ip, unsigned short* port)
{
    sockaddr_in sin{};
    socklen_t len = sizeof sin;
    // A socket of another family is refused, since its address wouldn't fit the IPv4 outputs.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) != 0 || sin.sin_family != AF_INET)
        return -1;
    readIpv4(sin, ip, port);
    return 0;
}

int SWL_UDP_Bind(unsigned short port, unsigned int ip)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        return -1;
    }
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 || !setNonBlocking(fd) ||
        SWL_Bind(fd, ip, port) != 0) {
        SWL_PrintError(__FILE__, __func__, __LINE__);
        close(fd);
        return -1;
    }
    return fd;
}

int SWL_UDP_Bind(const char*)
{
    return 0;
}

int SWL_UDP_Bind1(unsigned short, const char*)
{
    return 0;
}

// A datagram goes out whole or not at all, so unlike SWL_TCP_Send there is no rest to send.
int SWL_UDP_Sendto(int fd, const void* data, int len, unsigned int ip, unsigned short port)
{
    _Socket_Address address;
    fillIpv4(&address, ip, port);
    return static_cast<int>(sendto(fd, data, static_cast<size_t>(len), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&address.addr), address.length));
}

// Returns at once with -1 when nothing has arrived, leaving ip and port untouched. A datagram
// longer than size is cut, and its remainder is lost.
int SWL_UDP_Recvfrom(int fd, void* buf, int size, unsigned int* ip, unsigned short* port)
{
    sockaddr_in sin{};
    socklen_t len = sizeof sin;
    int n = static_cast<int>(recvfrom(fd, buf, static_cast<size_t>(size), MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&sin), &len));
    if (n >= 0)
        readIpv4(sin, ip, port);
    return n;
}
