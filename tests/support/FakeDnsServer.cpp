/*
 * Builds DNS replies byte by byte and serves them from a single thread on a loopback UDP socket.
 * The constructor binds, learns the port and starts loop, which passes each datagram to the
 * handler and sends its replies back. The destructor raises the stop flag and joins the thread
 * before closing the socket, so loop never polls a closed descriptor.
 */
#include "support/FakeDnsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

namespace {

void put16(Bytes& out, unsigned int v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

}  // namespace

uint16_t DnsId(const Bytes& message)
{
    // A message too short to hold an id gives 0.
    return message.size() < 2 ? 0 : static_cast<uint16_t>(message[0] << 8 | message[1]);
}

Bytes DnsReply(const Bytes& query, int rcode, const std::vector<uint32_t>& addresses, bool cnameFirst)
{
    Bytes reply;
    put16(reply, DnsId(query));
    // Marks a response with recursion desired and available; the low four bits carry the code, so
    // rcode 3 gives 0x8183.
    put16(reply, 0x8180 | (rcode & 0x0F));
    put16(reply, 1);
    put16(reply, static_cast<unsigned int>(addresses.size() + (cnameFirst ? 1 : 0)));
    put16(reply, 0);
    put16(reply, 0);
    if (query.size() > 12)
        reply.insert(reply.end(), query.begin() + 12, query.end());
    if (cnameFirst) {
        // The label "alias" followed by a pointer to offset 12, where the question's name starts:
        // for example.com the target is alias.example.com.
        Bytes target = {5, 'a', 'l', 'i', 'a', 's', 0xC0, 0x0C};
        put16(reply, 0xC00C);
        put16(reply, 5);
        put16(reply, 1);
        put16(reply, 0);
        put16(reply, 60);
        put16(reply, static_cast<unsigned int>(target.size()));
        reply.insert(reply.end(), target.begin(), target.end());
    }
    for (uint32_t ip : addresses) {
        put16(reply, 0xC00C);
        put16(reply, 1);
        put16(reply, 1);
        put16(reply, 0);
        put16(reply, 60);
        put16(reply, 4);
        // The address is already in network order, so its bytes are copied as they lie in memory:
        // 0x0100007F on a little-endian machine goes out as 127.0.0.1.
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&ip);
        reply.insert(reply.end(), b, b + 4);
    }
    return reply;
}

FakeDnsServer::FakeDnsServer(Handler handler) : m_handler(std::move(handler))
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // On failure the port stays 0 and no thread starts; the destructor still closes the socket.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { loop(); });
}

FakeDnsServer::~FakeDnsServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FakeDnsServer::loop()
{
    uint8_t buf[1500];
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0)
            continue;
        ++m_queries;
        Bytes query(buf, buf + n);
        // The handler runs on this thread. An empty list sends nothing, which the asker sees as a
        // lost query.
        for (const Bytes& reply : m_handler(query))
            ::sendto(m_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
}

}  // namespace support
