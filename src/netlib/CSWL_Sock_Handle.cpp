/*
 * Stores the state shared by socket handles; these GetSockName versions fill in nothing.
 */
#include "netlib/CSWL_Sock_Handle.h"

CSWL_Sock_Handle::CSWL_Sock_Handle(int fd, int type) : m_fd(fd), m_type(type), m_error(0) {}

int CSWL_Sock_Handle::GetSockName(unsigned int*, unsigned short*)
{
    return 0;
}

int CSWL_Sock_Handle::GetSockName(char*)
{
    return 0;
}
