#pragma once
// A fake DNS server on loopback UDP (ephemeral port): every query datagram goes to the handler,
// and the datagrams it returns are sent back to the asker, in order. Stopped and joined when
// it goes.
//
//   support::FakeDnsServer dns([](const support::Bytes& query) {
//       return std::vector<support::Bytes>{support::DnsReply(query, 0, {0x0100007F})};
//   });
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "support/FakeFramePeer.h"

namespace support {

// A reply to query: its id and question, the response code, and one A answer per address
// (network order; the name as a pointer to the question). cnameFirst puts a CNAME answer
// before them.
Bytes DnsReply(const Bytes& query, int rcode, const std::vector<uint32_t>& addresses, bool cnameFirst = false);
// The 16-bit id of a query or reply.
uint16_t DnsId(const Bytes& message);

class FakeDnsServer {
public:
    using Handler = std::function<std::vector<Bytes>(const Bytes& query)>;
    explicit FakeDnsServer(Handler handler);
    ~FakeDnsServer();
    FakeDnsServer(const FakeDnsServer&) = delete;
    FakeDnsServer& operator=(const FakeDnsServer&) = delete;

    uint16_t port() const { return m_port; }
    int queries() const { return m_queries.load(); }

private:
    void loop();

    Handler m_handler;
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_queries{0};
    std::thread m_thread;
};

}  // namespace support
