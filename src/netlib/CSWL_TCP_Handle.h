#pragma once
// A TCP socket in non-blocking mode. One thread uses a handle at a time; its owner
// serialises access.
#include <cstdint>
#include <memory>

#include "netlib/CSWL_Sock_Handle.h"

class CSWL_TCP_Handle : public CSWL_Sock_Handle {
public:
    enum { kStatusListening = 0, kStatusConnected = 1 };

    CSWL_TCP_Handle(int fd, int status);
    virtual ~CSWL_TCP_Handle();

    // One send: the bytes sent, 0 for "try again", a negative result on failure (which
    // also marks the handle failed).
    virtual int Send(const char* data, int len);
    // Sends until done, the handle fails or timeoutMs have passed since the start
    // (0 waits without limit); the bytes sent, or -1.
    virtual int SendAll(const char* data, int len, int timeoutMs);
    // One receive: the bytes received, 0 for "try again", -1 on failure or an orderly
    // close (both mark the handle failed).
    virtual int Recv(char* buf, int size);
    // Receives until len bytes arrived or timeoutMs passed without progress (0 makes
    // one try); the bytes received, or -1 when the peer closed or the connection broke.
    virtual int RecvAll(char* buf, int len, int timeoutMs);
    virtual int GetPeerName(unsigned int* ip, unsigned short* port);
    virtual int GetPeerName(char* text);

    void Release() override;
    int HandleEvent(int event, void* data, void* notify) override;

    // A waiting connection as a new handle (status 1), or null.
    CSWL_TCP_Handle* Accept(unsigned int* ip, unsigned short* port);

    int GetStatus() const { return m_status; }

private:
    void closeSocket();

    int32_t m_status;
};

using SWL_TCP_HandlePtr = std::unique_ptr<CSWL_TCP_Handle, CSWL_HandleRelease>;
