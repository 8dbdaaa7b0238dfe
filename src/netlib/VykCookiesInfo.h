#pragma once
// Cookies in the cookie-file format: one cookie a line, seven tab-separated fields
// (domain, sub-domain flag, path, secure flag, expiry, name, value); '#' starts a comment,
// except for the "#HttpOnly_" prefix of a domain.
#include <string>

struct VykCookiesInfo {
    std::string domain;  // without a leading dot
    bool tailmatch = false;
    std::string path;
    bool secure = false;
    long long expires = 0;
    std::string name;
    std::string value;
};

// False for a comment, a blank line or a line without seven fields.
bool ParseCookieLine(const std::string& line, VykCookiesInfo* out);

// The value of a "Cookie" header for url: "name=value" of every cookie meant for the
// url's host, joined with ";"; "" when none.
std::string MakeCookieHeader(const char* cookieText, const std::string& url);
