// The library's own resolver over UDP (declared in SWL_Gethostbyname.h).
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "netlib/HostLookupSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "netlib/SWL_Public.h"
#include "netlib/VykClientLibPub.h"

namespace {

constexpr int kTypeA = 1;
constexpr int kClassIn = 1;
constexpr int kRcodeRefused = 5;

// High byte first, the order of DNS messages: 0x0100 goes out as 01 00.
void put16(std::vector<uint8_t>& out, unsigned int v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

// The caller must have checked that two bytes can be read at p.
unsigned int get16(const uint8_t* p)
{
    return static_cast<unsigned int>(p[0]) << 8 | p[1];
}

// A standard query (recursion desired) for the A record of name; empty when the name
// cannot be written as labels.
std::vector<uint8_t> buildQuery(const char* name, unsigned int id)
{
    std::vector<uint8_t> q;
    put16(q, id);
    // The flags word asks for recursion and nothing else; the four counts after it announce one
    // question and no other records.
    put16(q, 0x0100);
    put16(q, 1);
    put16(q, 0);
    put16(q, 0);
    put16(q, 0);
    size_t total = 0;
    const char* p = name;
    while (*p) {
        const char* dot = std::strchr(p, '.');
        size_t n = dot ? static_cast<size_t>(dot - p) : std::strlen(p);
        // An empty label, as in "a..b", would read as the end of the name, and a length above 63
        // would run into the two top bits that mark a compression pointer. A single dot at the
        // very end is accepted, since the loop stops after it.
        if (n == 0 || n > 63)
            return {};
        total += n + 1;
        q.push_back(static_cast<uint8_t>(n));
        q.insert(q.end(), p, p + n);
        p += n;
        if (*p == '.')
            ++p;
    }
    // Each label adds its length byte: a name of 253 characters (the most there is) makes 254.
    if (total == 0 || total > 254)
        return {};
    q.push_back(0);
    put16(q, kTypeA);
    put16(q, kClassIn);
    return q;
}

// Skips a name at *pos (labels, ended by a zero or by a compression pointer); false when
// it runs past the reply.
bool skipName(const uint8_t* data, size_t size, size_t* pos)
{
    // A pointer is stepped over and not followed, because only the position after the name matters
    // here; so the loop moves forward on every pass and must end. A label length that leads past
    // the reply is caught by the loop condition.
    while (*pos < size) {
        uint8_t len = data[*pos];
        if (len == 0) {
            *pos += 1;
            return true;
        }
        if ((len & 0xC0) == 0xC0) {
            if (*pos + 2 > size)
                return false;
            *pos += 2;
            return true;
        }
        // The top bits 01 and 10 are neither a plain length nor a pointer, so the name can't be
        // measured.
        if (len & 0xC0)
            return false;
        *pos += 1u + len;
    }
    return false;
}

// The A answers of a reply that counts; false when it has none (or is refused).
bool parseReply(const uint8_t* data, size_t size, const char* name, SWL_HostEntry* entry)
{
    if (size < 12)
        return false;
    unsigned int flags = get16(data + 2);
    if ((flags & 0x0F) == kRcodeRefused)
        return false;
    unsigned int questions = get16(data + 4);
    unsigned int answers = get16(data + 6);
    if (answers == 0)
        return false;
    // The answers start after the 12 header bytes and the repeated questions, each a name followed
    // by 4 bytes of type and class.
    size_t pos = 12;
    for (unsigned int i = 0; i < questions; ++i) {
        if (!skipName(data, size, &pos) || pos + 4 > size)
            return false;
        pos += 4;
    }
    SWL_HostEntry found;
    found.name = name;
    for (unsigned int i = 0; i < answers; ++i) {
        // After its name a record has 10 fixed bytes: type, class, a 4-byte lifetime and the data
        // length at offset 8. A record cut short ends the loop without failing, so addresses read
        // before it still count.
        if (!skipName(data, size, &pos) || pos + 10 > size)
            break;
        unsigned int type = get16(data + pos);
        unsigned int klass = get16(data + pos + 2);
        unsigned int length = get16(data + pos + 8);
        pos += 10;
        if (pos + length > size)
            break;
        // Other records, such as the aliases that often precede the addresses, are passed over by
        // their length.
        if (type == kTypeA && klass == kClassIn && length == 4) {
            unsigned int ip = 0;
            // Copied byte for byte, so the address stays in network order.
            std::memcpy(&ip, data + pos, 4);
            found.addresses.push_back(ip);
        }
        pos += length;
    }
    if (found.addresses.empty())
        return false;
    // Written on success alone, so a failed lookup leaves the caller's entry as it was; entry may
    // be null.
    if (entry)
        *entry = found;
    return true;
}

}  // namespace

bool SWL_Gethostbyname(const char* name, SWL_HostEntry* entry)
{
    if (!name || !*name)
        return false;
    unsigned int ip = 0;
    if (SWL_inet_aton(name, &ip) == 0) {
        if (entry) {
            entry->name = name;
            entry->addresses.assign(1, ip);
        }
        return true;
    }
    const HostLookupSettings s = GetHostLookupSettings();
    unsigned int server = 0;
    // The server must be given as a dotted address, since finding it by name would itself need a
    // lookup.
    if (SWL_inet_aton(s.dnsServer.c_str(), &server) != 0)
        return false;
    // One id serves all tries, so a late reply to the first try is still accepted during the
    // second.
    unsigned int id = VYK_CLIENT_LIB::PUB_Get16BitRandom();
    std::vector<uint8_t> query = buildQuery(name, id);
    if (query.empty())
        return false;
    // Port 0 lets the system choose a free local port, and address 0 binds to every interface.
    int fd = SWL_UDP_Bind(0, 0);
    if (fd < 0)
        return false;

    bool ok = false;
    bool answered = false;
    uint8_t reply[1500];
    // A send that fails uses up its try without waiting.
    for (int attempt = 0; attempt < s.dnsTries && !answered; ++attempt) {
        if (SWL_UDP_Sendto(fd, query.data(), static_cast<int>(query.size()), server, s.dnsPort) < 0)
            continue;
        unsigned int start = VYK_CLIENT_LIB::GetTickCount();
        unsigned int now = start;
        while (!answered && !VYK_CLIENT_LIB::PUB_IsTimeOut(start, static_cast<unsigned int>(s.dnsWaitMs), &now)) {
            pollfd pfd{fd, POLLIN, 0};
            // Waits just for what is left of this try: with dnsWaitMs at 2000 and 500 ms gone,
            // poll gets 1500. A stray datagram therefore can't lengthen the try.
            if (poll(&pfd, 1, static_cast<int>(static_cast<unsigned int>(s.dnsWaitMs) - (now - start))) <= 0)
                continue;
            unsigned int from = 0;
            unsigned short fromPort = 0;
            int n = SWL_UDP_Recvfrom(fd, reply, sizeof reply, &from, &fromPort);
            // Covers a failed receive (-1) as well as a datagram too short for a header.
            if (n < 12)
                continue;
            if (from != server) {
                std::printf("dns recv dest ip error:0x%x!%s,%d\n", from, __FILE__, __LINE__);
                continue;
            }
            if (get16(reply) != id)
                continue;
            // A matching reply ends the tries even when parseReply finds no address in it, because
            // asking the same server again is left to the case of silence.
            answered = true;
            ok = parseReply(reply, static_cast<size_t>(n), name, entry);
        }
    }
    close(fd);
    if (ok)
        std::printf("dns success!!\n");
    return ok;
}

unsigned int SWL_Gethostbyname2(const char* name)
{
    SWL_HostEntry entry;
    if (!SWL_Gethostbyname(name, &entry) || entry.addresses.empty())
        return 0;
    return entry.addresses.front();
}
