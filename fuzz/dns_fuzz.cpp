// The library's own DNS query, answered with the input (its id made to match the query).
#include <memory>

#include "FuzzSupport.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "support/FakeDnsServer.h"

namespace {

// The handler answers from this, so it has to be filled before the lookup starts.
support::Bytes g_answer;

}  // namespace

FUZZ_TARGET {
    fuzz::SetUp();
    static std::unique_ptr<support::FakeDnsServer> server;
    if (!server) {
        server = std::make_unique<support::FakeDnsServer>([](const support::Bytes& query) {
            support::Bytes reply = g_answer;
            // A DNS message starts with its two-byte id: input 00 00 81 against a query starting
            // 12 34 goes out as 12 34 81, and a one-byte input becomes just 12.
            for (size_t i = 0; i < 2 && i < reply.size() && i < query.size(); ++i) reply[i] = query[i];
            return std::vector<support::Bytes>{reply};
        });
        HostLookupSettings s = GetHostLookupSettings();
        s.dnsServer = "127.0.0.1";
        s.dnsPort = server->port();
        s.dnsWaitMs = 100;
        s.dnsTries = 1;
        SetHostLookupSettings(s);
    }
    g_answer.assign(data, data + size);
    SWL_HostEntry entry;
    SWL_Gethostbyname("fuzz.example.com", &entry);
    return 0;
}
