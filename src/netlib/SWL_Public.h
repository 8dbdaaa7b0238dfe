#pragma once
// The socket layer: BSD sockets in non-blocking mode, waited on by polling with a
// time-out in milliseconds. IPv4 addresses pass between these functions as 32-bit
// values in network byte order, ports as 16-bit values in host order.
#include <netinet/in.h>
#include <sys/socket.h>

class CSWL_TCP_Handle;

struct _Socket_Address {
    int family = AF_UNSPEC;  // AF_INET or AF_INET6
    sockaddr_storage addr{};  // address and port in network byte order
    socklen_t length = 0;
};

// Counts one user of the layer; the first also ignores the broken-pipe signal for the
// whole process. SWL_Quit counts one off (never below 0). Both return 0.
int SWL_Init();
int SWL_Quit();
// "file function line " and the system error text, on standard error.
void SWL_PrintError(const char* file, const char* function, int line);
// The last socket error was "try again".
bool SWL_EWOULDBLOCK();
int SWL_Closesocket(int fd);
int SWL_TCP_Shutdown(int fd, int how);

// First IPv4 or IPv6 address of host (families configured on the device), with port.
bool GetAvalidIpAddr(const char* host, unsigned short port, _Socket_Address* address);
// Non-blocking stream socket with address reuse; -1 on failure.
int _SWL_TCP_CreateSocket(int family);
// 0 connected, 1 still in progress (only with a time-out of 0), -1 failed or timed out.
int _SWL_TCP_Connect(int fd, const _Socket_Address* address, int timeoutMs);
// A connected handle (status 1) that the caller releases, or null.
CSWL_TCP_Handle* SWL_TCP_Connect1(unsigned short port, const char* host, int unused, int timeoutMs);
CSWL_TCP_Handle* SWL_TCP_Connect(unsigned short port, unsigned int ip, short unused, int timeoutMs);
// addressText is "a.b.c.d:port"; null for a bad text, a zero address or a zero port.
CSWL_TCP_Handle* SWL_TCP_Connect(const char* addressText, short unused, int timeoutMs);

// One send (a closed peer gives an error, never the broken-pipe signal); one receive
// that does not wait.
int SWL_TCP_Send(int fd, const void* data, int len);
int SWL_TCP_Recv(int fd, void* buf, int size);

// Strict dotted decimal; 0 and *ip, or -1.
int SWL_inet_aton(const char* text, unsigned int* ip);
// Dotted text of ip into text (room for 16); its length.
int SWL_inet_ntoa_r(unsigned int ip, char* text);
// The address, or 0xFFFFFFFF for a text that is not one.
unsigned int SWL_inet_addr(const char* text);
// "a.b.c.d:port" or "*:port" (address 0): 0 with both set; -1 for a bad text; 0 and
// nothing set for a text without a colon.
int SWL_StringAddrToDigit(const char* text, unsigned int* ip, unsigned short* port);
// "a.b.c.d:port" into text (room for 22); its length.
int SWL_DigitToStringAddr(unsigned int ip, unsigned short port, char* text);

// Listening and datagram sockets (IPv4), carried for completeness.
int SWL_Bind(int fd, unsigned int ip, unsigned short port);
CSWL_TCP_Handle* SWL_TCP_Listen(unsigned short port, unsigned int ip, int backlog);
CSWL_TCP_Handle* SWL_TCP_Listen1(unsigned short port, const char* ipText, int backlog);
// A non-blocking accepted descriptor, or -1 (also when none is waiting).
int SWL_Accept(int fd, unsigned int* ip, unsigned short* port);
int SWL_GetSockName(int fd, unsigned int* ip, unsigned short* port);
int SWL_UDP_Bind(unsigned short port, unsigned int ip);
int SWL_UDP_Bind(const char* addressText);
int SWL_UDP_Bind1(unsigned short port, const char* host);
int SWL_UDP_Sendto(int fd, const void* data, int len, unsigned int ip, unsigned short port);
int SWL_UDP_Recvfrom(int fd, void* buf, int size, unsigned int* ip, unsigned short* port);
