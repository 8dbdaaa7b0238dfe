/*
 * Turns cookie-file text into the value of a Cookie header for one url. MakeCookieHeader takes the
 * host and scheme from the url, then goes through the text line by line: ParseCookieLine fills a
 * record and meantFor decides by domain and secure flag whether it is sent. Accepted cookies keep
 * the order of the text. Lines that do not parse are passed over without ending the run.
 */
#include "netlib/VykCookiesInfo.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

const char kHttpOnlyPrefix[] = "#HttpOnly_";

std::string lower(std::string text)
{
    // tolower is undefined for negative values, which a plain char above 127 may have.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The host of "scheme://user@host:port/path?query", lower-cased; "" when there is none.
std::string hostOf(const std::string& url, std::string* scheme)
{
    size_t sep = url.find("://");
    // The scheme stays as the caller set it; the empty host then keeps meantFor from accepting a
    // cookie.
    if (sep == std::string::npos)
        return "";
    *scheme = lower(url.substr(0, sep));
    size_t begin = sep + 3;
    // The authority is cut out first, so that an '@' or ':' in the path or query cannot be taken
    // for part of it.
    size_t end = url.find_first_of("/?#", begin);
    std::string authority = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // User data goes before the port is looked for, because it may hold a colon too: "u:p@host:80"
    // becomes "host:80", then "host".
    size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    size_t colon = authority.find(':');
    if (colon != std::string::npos)
        authority.erase(colon);
    return lower(authority);
}

// A cookie goes only to its own domain and the domain's sub-domains: a domain that merely
// appears somewhere in the address (a path, a query, another host's name) must not get
// it, and a secure cookie never travels over plain HTTP.
bool meantFor(const VykCookiesInfo& cookie, const std::string& host, const std::string& scheme)
{
    if (cookie.secure && scheme != "https")
        return false;
    std::string domain = lower(cookie.domain);
    if (domain.empty() || host.empty())
        return false;
    if (host == domain)
        return true;
    // The tail must match and follow a dot. For domain "abc.de", host "x.abc.de" has '.' at index
    // 1 and passes; "xabc.de" has 'x' at index 0 and fails.
    return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

bool ParseCookieLine(const std::string& lineIn, VykCookiesInfo* out)
{
    std::string line = lineIn;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    // Tested before the comment rule, since this prefix also starts with '#'.
    if (startsWith(line, kHttpOnlyPrefix))
        line.erase(0, sizeof kHttpOnlyPrefix - 1);
    else if (line.empty() || line[0] == '#')
        return false;

    std::vector<std::string> fields;
    size_t start = 0;
    // Six fields must each end in a tab; the rest of the line is the value, which may be empty or
    // hold tabs itself.
    while (fields.size() < 6) {
        size_t tab = line.find('\t', start);
        if (tab == std::string::npos)
            return false;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));

    VykCookiesInfo c;
    c.domain = fields[0];
    if (!c.domain.empty() && c.domain[0] == '.')
        c.domain.erase(0, 1);
    c.tailmatch = fields[1] == "TRUE";
    c.path = fields[2];
    c.secure = fields[3] == "TRUE";
    c.expires = std::strtoll(fields[4].c_str(), nullptr, 10);
    c.name = fields[5];
    c.value = fields[6];
    // Written only after a full parse; a null out makes the call a mere check.
    if (out)
        *out = c;
    return true;
}

std::string MakeCookieHeader(const char* cookieText, const std::string& url)
{
    // A std::string must not be built from a null pointer.
    if (!cookieText)
        return "";
    std::string scheme;
    std::string host = hostOf(url, &scheme);
    std::istringstream lines{std::string(cookieText)};
    std::string line;
    std::string header;
    while (std::getline(lines, line)) {
        VykCookiesInfo cookie;
        if (!ParseCookieLine(line, &cookie) || !meantFor(cookie, host, scheme))
            continue;
        if (!header.empty())
            header += ';';
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}
