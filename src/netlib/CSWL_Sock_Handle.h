#pragma once
// Base of the socket handles: the descriptor, its kind and a failure flag. A handle is
// made on the heap by the socket layer and ends with Release(), never by delete.
#include <cstdint>

class CSWL_Sock_Handle {
public:
    enum { kTypeTcp = 1 };

    CSWL_Sock_Handle(int fd, int type);
    CSWL_Sock_Handle(const CSWL_Sock_Handle&) = delete;
    CSWL_Sock_Handle& operator=(const CSWL_Sock_Handle&) = delete;

    virtual int GetSockName(unsigned int* ip, unsigned short* port);
    virtual int GetSockName(char* text);
    virtual void Release() = 0;
    virtual int HandleEvent(int event, void* data, void* notify) = 0;

    int GetFd() const { return m_fd; }
    int GetType() const { return m_type; }
    bool HasError() const { return m_error != 0; }
    void SetError() { m_error = 1; }

protected:
    ~CSWL_Sock_Handle() = default;

    int m_fd;
    int m_type;
    uint8_t m_error;
};

// Deleter for owners that keep a handle in a smart pointer.
struct CSWL_HandleRelease {
    void operator()(CSWL_Sock_Handle* handle) const
    {
        if (handle)
            handle->Release();
    }
};
