/* Loaded into a program with LD_PRELOAD: every name lookup of a real host name and every
 * connection or datagram to an address beyond loopback is written, one a line, to the file named
 * by NET_GUARD_LOG, then handed on as usual. Built with NET_GUARD_REFUSE (linked into the fuzz
 * targets and their guard test), it refuses them instead: nothing leaves the machine. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* Does nothing unless NET_GUARD_LOG names a file. The file is opened anew for each line, so no
   descriptor is held inside the host program. */
static void note(const char* what, const char* detail)
{
    const char* path = getenv("NET_GUARD_LOG");
    if (!path || !*path) return;
    /* O_APPEND puts each write at the current end, so processes sharing the log do not overwrite
       one another. */
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char line[512];
    int n = snprintf(line, sizeof line, "%s %s\n", what, detail ? detail : "(null)");
    if (n > 0) {
        /* snprintf returns the length it wanted, which can exceed the buffer; at most 511 bytes
           are written. */
        ssize_t w = write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
        (void)w;
    }
    close(fd);
}

/* A null name counts as loopback because it asks for no host. Literal addresses are judged by
   their value, without a lookup. */
static int isLoopbackName(const char* name)
{
    struct in6_addr a6;
    struct in_addr a4;
    if (!name) return 1;
    if (strcmp(name, "localhost") == 0) return 1;
    if (inet_pton(AF_INET, name, &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
    if (inet_pton(AF_INET6, name, &a6) == 1) return IN6_IS_ADDR_LOOPBACK(&a6);
    return 0;
}

/* Loopback, a local socket or no address at all. */
static int isLocal(const struct sockaddr* sa)
{
    if (!sa) return 1;
    if (sa->sa_family == AF_INET) {
        const struct sockaddr_in* in = (const struct sockaddr_in*)sa;
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (sa->sa_family == AF_INET6) {
        const struct sockaddr_in6* in6 = (const struct sockaddr_in6*)sa;
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) ||
               (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127);
    }
    /* Both internet families have returned by now, so this is true for the rest, such as AF_UNIX. */
    return sa->sa_family != AF_INET && sa->sa_family != AF_INET6;
}

/* Expects a non-null IPv4 or IPv6 address; callers ensure this by testing isLocal first. */
static void noteAddress(const char* what, const struct sockaddr* sa)
{
    char text[INET6_ADDRSTRLEN] = "?";
    if (sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &((const struct sockaddr_in*)sa)->sin_addr, text, sizeof text);
    else
        inet_ntop(AF_INET6, &((const struct sockaddr_in6*)sa)->sin6_addr, text, sizeof text);
    note(what, text);
}

/* Takes the C library function's place by having its name; the real one is reached through
   RTLD_NEXT, which searches the libraries loaded after this one. The other wrappers work the same
   way. */
int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res)
{
    typedef int (*Fn)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    Fn next = (Fn)dlsym(RTLD_NEXT, "getaddrinfo");
    if (!isLoopbackName(node)) {
        note("lookup", node);
#ifdef NET_GUARD_REFUSE
        return EAI_FAIL;
#endif
    }
    return next(node, service, hints, res);
}

struct hostent* gethostbyname(const char* name)
{
    typedef struct hostent* (*Fn)(const char*);
    Fn next = (Fn)dlsym(RTLD_NEXT, "gethostbyname");
    if (!isLoopbackName(name)) {
        note("lookup", name);
#ifdef NET_GUARD_REFUSE
        /* This call reports its errors in h_errno, not errno. */
        h_errno = NO_RECOVERY;
        return NULL;
#endif
    }
    return next(name);
}

int gethostbyname_r(const char* name, struct hostent* ret, char* buf, size_t buflen, struct hostent** result,
                    int* h_errnop)
{
    typedef int (*Fn)(const char*, struct hostent*, char*, size_t, struct hostent**, int*);
    Fn next = (Fn)dlsym(RTLD_NEXT, "gethostbyname_r");
    if (!isLoopbackName(name)) {
        note("lookup", name);
#ifdef NET_GUARD_REFUSE
        /* The reentrant form returns an error number, and callers may also look at the result
           pointer and error slot, so all three show the failure. */
        if (result) *result = NULL;
        if (h_errnop) *h_errnop = NO_RECOVERY;
        return ENETUNREACH;
#endif
    }
    return next(name, ret, buf, buflen, result, h_errnop);
}

int connect(int fd, const struct sockaddr* addr, socklen_t len)
{
    typedef int (*Fn)(int, const struct sockaddr*, socklen_t);
    Fn next = (Fn)dlsym(RTLD_NEXT, "connect");
    if (!isLocal(addr)) {
        noteAddress("connect", addr);
#ifdef NET_GUARD_REFUSE
        /* Set after the note, whose own system calls may change errno. */
        errno = ENETUNREACH;
        return -1;
#endif
    }
    return next(fd, addr, len);
}

/* A null address, usual on a connected socket, passes as local; that peer was already examined in
   connect. */
ssize_t sendto(int fd, const void* buf, size_t n, int flags, const struct sockaddr* addr, socklen_t len)
{
    typedef ssize_t (*Fn)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    Fn next = (Fn)dlsym(RTLD_NEXT, "sendto");
    if (!isLocal(addr)) {
        noteAddress("send", addr);
#ifdef NET_GUARD_REFUSE
        errno = ENETUNREACH;
        return -1;
#endif
    }
    return next(fd, buf, n, flags, addr, len);
}
