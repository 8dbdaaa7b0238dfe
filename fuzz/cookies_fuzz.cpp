// Cookie lines from HTTP answers and the header made from the stored cookie text.
#include <string>

#include "FuzzSupport.h"
#include "netlib/VykCookiesInfo.h"

FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    VykCookiesInfo cookie;
    ParseCookieLine(text, &cookie);
    MakeCookieHeader(text.c_str(), "https://a.example.com/path");
    return 0;
}
