// Address texts: the downloaded address files and "ip:port" settings.
#include <string>

#include "FuzzSupport.h"
#include "netlib/SWL_Public.h"

FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    unsigned int ip = 0;
    unsigned short port = 0;
    SWL_inet_aton(text.c_str(), &ip);
    SWL_StringAddrToDigit(text.c_str(), &ip, &port);
    return 0;
}
