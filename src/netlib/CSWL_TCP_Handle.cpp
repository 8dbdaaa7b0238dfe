/*
 * Moves bytes over one TCP socket through the SWL_ calls. Send and Recv make a single attempt,
 * while SendAll and RecvAll loop until the count is reached, the time runs out or the connection
 * fails. A short count from either loop means the time ran out; -1 means a failure or bad
 * arguments. Release() closes the descriptor and then frees the object.
 */
#include "netlib/CSWL_TCP_Handle.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include "netlib/SWL_Public.h"
#include "netlib/VykClientLibPub.h"

CSWL_TCP_Handle::CSWL_TCP_Handle(int fd, int status) : CSWL_Sock_Handle(fd, kTypeTcp), m_status(status) {}

CSWL_TCP_Handle::~CSWL_TCP_Handle()
{
    closeSocket();
}

void CSWL_TCP_Handle::closeSocket()
{
    // m_fd is -1 once closed, so the second call, from the destructor after Release(), does
    // nothing. Closing the old number again could hit a descriptor since reopened elsewhere.
    if (m_fd < 0)
        return;
    if (m_status == kStatusConnected)
        SWL_TCP_Shutdown(m_fd, SHUT_RDWR);
    SWL_Closesocket(m_fd);
    m_fd = -1;
}

void CSWL_TCP_Handle::Release()
{
    closeSocket();
    delete this;
}

int CSWL_TCP_Handle::HandleEvent(int, void*, void*)
{
    return 0;
}

int CSWL_TCP_Handle::GetPeerName(unsigned int*, unsigned short*)
{
    return 0;
}

int CSWL_TCP_Handle::GetPeerName(char*)
{
    return 0;
}

int CSWL_TCP_Handle::Send(const char* data, int len)
{
    int n = SWL_TCP_Send(m_fd, data, len);
    if (n >= 0)
        return n;
    if (SWL_EWOULDBLOCK())
        return 0;
    SetError();
    return n;
}

int CSWL_TCP_Handle::SendAll(const char* data, int len, int timeoutMs)
{
    if (len < 0 || (len > 0 && !data))
        return -1;
    // Not restarted on progress, so timeoutMs is measured over the whole send; RecvAll restarts
    // its clock whenever bytes arrive.
    unsigned int start = VYK_CLIENT_LIB::GetTickCount();
    int sent = 0;
    while (sent < len) {
        if (HasError())
            return -1;
        int n = SWL_TCP_Send(m_fd, data + sent, len - sent);
        if (n > 0) {
            // A partial send moves the offset: after 300 of 1000 bytes, the next try sends 700
            // from offset 300.
            sent += n;
        } else if (n == 0) {
            continue;
        } else if (SWL_EWOULDBLOCK() || errno == EINTR) {
            VYK_CLIENT_LIB::PUB_Sleep(0);
            if (timeoutMs != 0 && VYK_CLIENT_LIB::PUB_IsTimeOut(start, static_cast<unsigned int>(timeoutMs)))
                break;
        } else {
            SetError();
            SWL_PrintError(__FILE__, __func__, __LINE__);
            return -1;
        }
    }
    return sent;
}

int CSWL_TCP_Handle::Recv(char* buf, int size)
{
    int n = SWL_TCP_Recv(m_fd, buf, size);
    if (n > 0)
        return n;
    if (n < 0 && SWL_EWOULDBLOCK())
        return 0;
    SetError();
    return -1;
}

int CSWL_TCP_Handle::RecvAll(char* buf, int len, int timeoutMs)
{
    if (len < 0 || (len > 0 && !buf))
        return -1;
    unsigned int lastProgress = VYK_CLIENT_LIB::GetTickCount();
    int received = 0;
    while (received < len) {
        int n = SWL_TCP_Recv(m_fd, buf + received, len - received);
        if (n > 0) {
            received += n;
            lastProgress = VYK_CLIENT_LIB::GetTickCount();
        } else if (n == 0) {
            return -1;  // the peer closed
        } else if (SWL_EWOULDBLOCK() || errno == EINTR) {
            const unsigned int limit = static_cast<unsigned int>(timeoutMs < 0 ? 0 : timeoutMs);
            if (VYK_CLIENT_LIB::PUB_IsTimeOut(lastProgress, limit))
                break;
            // Woken by the bytes themselves: a sleep, however short, costs the round trip ~80 us.
            const unsigned int waited = VYK_CLIENT_LIB::GetTickCount() - lastProgress;
            struct pollfd p = {m_fd, POLLIN, 0};
            // Sleeps at most for what is left of the limit: with 500 ms allowed and 120 waited,
            // poll gets 380. At or past the limit it gets 1, because the unsigned subtraction
            // would give 0 or wrap.
            poll(&p, 1, waited < limit ? static_cast<int>(limit - waited) : 1);
        } else {
            // A reset or another hard error is a broken connection, not an idle one.
            return -1;
        }
    }
    return received;
}

CSWL_TCP_Handle* CSWL_TCP_Handle::Accept(unsigned int* ip, unsigned short* port)
{
    int fd = SWL_Accept(m_fd, ip, port);
    if (fd < 0)
        return nullptr;
    // The caller owns the new handle and ends it with Release().
    return new CSWL_TCP_Handle(fd, kStatusConnected);
}
