// The host lookup without a Java VM (the address file cannot be fetched, so the system
// resolver's answer is what counts), the resolver's remap, and the library's own resolver.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/HostLookupSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "netlib/SWL_Public.h"
#include "support/FakeDnsServer.h"

using support::Bytes;

namespace {

unsigned int ip(const char* dotted)
{
    unsigned int v = 0;
    EXPECT_EQ(SWL_inet_aton(dotted, &v), 0) << dotted;
    return v;
}

std::string dotted(unsigned int v)
{
    char text[16];
    SWL_inet_ntoa_r(v, text);
    return text;
}

// Waits (bounded) until every lookup job made so far has been freed; false when some job is
// still out, or was freed more than once.
bool allJobsFreed()
{
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        HostLookupJobCounts c = SWL_HostLookupJobCounts();
        if (c.freed == c.made)
            return true;
        if (c.freed > c.made || std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Without a VM no address file can arrive, so the caller's wait for it is kept short.
class HostLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = GetHostLookupSettings();
        HostLookupSettings s = saved_;
        s.waitForFileMs = 20;
        SetHostLookupSettings(s);
    }
    void TearDown() override { SetHostLookupSettings(saved_); }

    // A resolver that answers address for every name, with the given canonical name and
    // number of aliases.
    static void useResolver(bool found, const char* address, std::string canonical = "", int aliases = 0)
    {
        HostLookupSettings s = GetHostLookupSettings();
        unsigned int value = found ? ip(address) : 0;
        s.resolver = [=](const std::string&, SystemResolverAnswer* a) {
            a->address = value;
            a->canonicalName = canonical;
            a->aliasCount = aliases;
            return found;
        };
        SetHostLookupSettings(s);
    }

    HostLookupSettings saved_;
};

}  // namespace

TEST_F(HostLookup, ANameLongerThan127CharactersFailsBeforeAnythingStarts)
{
    useResolver(true, "10.0.0.1");
    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    EXPECT_EQ(SWL_Gethostbyname4(std::string(128, 'a').c_str()), 0u);
    char text[16] = "unchanged";
    EXPECT_EQ(SWL_Gethostbyname4(std::string(200, 'b').c_str(), text), -1);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(SWL_HostLookupJobCounts().made, before.made);
    // 127 is still a name.
    EXPECT_EQ(SWL_Gethostbyname4(std::string(127, 'c').c_str()), ip("10.0.0.1"));
}

// Without the Java part the download fails at once; whichever side ends last frees the job.
TEST_F(HostLookup, AFailedDownloadLeavesTheResolversAnswerAndTheJobIsFreedOnce)
{
    useResolver(true, "10.1.2.3");
    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    char text[16] = {};
    EXPECT_EQ(SWL_Gethostbyname4("www.service.test", text), 0);
    EXPECT_STREQ(text, "10.1.2.3");
    EXPECT_TRUE(allJobsFreed());
    HostLookupJobCounts after = SWL_HostLookupJobCounts();
    EXPECT_EQ(after.made - before.made, 1);
    EXPECT_EQ(after.freed - before.freed, 1);
}

// The download fails at once: a caller that sat out the whole wait for the file would hold
// this test for ten minutes (and the test run's time limit would end it).
TEST_F(HostLookup, TheCallerStopsWaitingForTheFileOnceTheDownloadHasEnded)
{
    HostLookupSettings s = GetHostLookupSettings();
    s.waitForFileMs = 600000;
    s.fileDeadlineMs = 600000;
    SetHostLookupSettings(s);
    useResolver(true, "10.1.2.4");
    EXPECT_EQ(SWL_Gethostbyname4("www.service.test"), ip("10.1.2.4"));
    EXPECT_TRUE(allJobsFreed());
}

TEST_F(HostLookup, WhenNeitherSourceAnswersTheLookupFails)
{
    useResolver(false, nullptr);
    EXPECT_EQ(SWL_Gethostbyname4("www.nowhere.test"), 0u);
    char text[16] = {};
    EXPECT_EQ(SWL_Gethostbyname4("www.nowhere.test", text), -1);
}

TEST_F(HostLookup, TheRemapReplacesEachAddressByteThroughTheRowItsLetterChooses)
{
    HostLookupSettings s = GetHostLookupSettings();
    s.remapMarker[0] = 'v';
    s.remapMarker[1] = 'k';
    s.remapMarkerPositions[0] = 0;
    s.remapMarkerPositions[1] = 1;
    for (int k = 0; k < 4; ++k)
        s.remapLetterPositions[k] = 2 + k;
    // Every row is the identity except row c (255 - b) and row d (b + 1).
    s.remapTable.assign(26 * 256, 0);
    for (int r = 0; r < 26; ++r)
        for (int b = 0; b < 256; ++b)
            s.remapTable[r * 256 + b] = static_cast<uint8_t>(r == 2 ? 255 - b : r == 3 ? b + 1 : b);
    SetHostLookupSettings(s);

    struct Case {
        const char* canonical;
        int aliases;
        const char* expected;
    } cases[] = {
        {"vkcdcd.example", 1, "245.2.253.4"},
        {"VKCDCD.example", 2, "245.2.253.4"},  // letters count in either case
        {"vkcdcd.example", 0, "10.1.2.3"},     // no alias: the answer stands
        {"vxcdcd.example", 1, "10.1.2.3"},     // no marker
        {"vkc1cd.example", 1, "10.1.2.3"},     // a letter position holding no letter
        {"vkc", 1, "10.1.2.3"},                // too short for its letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canonical);
        HostLookupSettings t = GetHostLookupSettings();
        t.resolver = [canonical = std::string(c.canonical), aliases = c.aliases](const std::string&,
                                                                                 SystemResolverAnswer* a) {
            a->address = ip("10.1.2.3");
            a->canonicalName = canonical;
            a->aliasCount = aliases;
            return true;
        };
        SetHostLookupSettings(t);
        EXPECT_EQ(dotted(SWL_Gethostbyname4("www.service.test")), c.expected);
    }
}

// The classic resolver call returns one static entry that every thread overwrites; each
// lookup here must come back with its own address.
TEST_F(HostLookup, ConcurrentLookupsWithTheSystemResolverEachGetTheirOwnAnswer)
{
    HostLookupSettings s = GetHostLookupSettings();
    s.resolver = nullptr;
    SetHostLookupSettings(s);
    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    constexpr int kThreads = 8;
    constexpr int kRounds = 25;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // A dotted name still goes through the system resolver here, which fills its
                // entry as for any name.
                std::string name = "127." + std::to_string(t) + ".0." + std::to_string(i + 1);
                if (dotted(SWL_Gethostbyname4(name.c_str())) != name)
                    ++wrong;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(allJobsFreed());
    EXPECT_EQ(SWL_HostLookupJobCounts().made - before.made, kThreads * kRounds);
}

TEST_F(HostLookup, TheSystemResolverFindsLocalhostAndTheDottedFormNeedsNoResolver)
{
    HostLookupSettings s = GetHostLookupSettings();
    s.resolver = nullptr;
    SetHostLookupSettings(s);
    char text[16] = {};
    EXPECT_EQ(SWL_Gethostbyname3("localhost", text), 0);
    EXPECT_STREQ(text, "127.0.0.1");
    EXPECT_EQ(dotted(SWL_Gethostbyname4("localhost")), "127.0.0.1");

    useResolver(false, nullptr);
    EXPECT_EQ(SWL_Gethostbyname3("10.20.30.40"), ip("10.20.30.40"));
    EXPECT_EQ(SWL_Gethostbyname3("www.nowhere.test"), 0u);
    EXPECT_EQ(SWL_Gethostbyname3("www.nowhere.test", text), -1);
}

// ---- the library's own resolver over UDP ----

class OwnResolver : public HostLookup {
protected:
    void point(uint16_t port)
    {
        HostLookupSettings s = GetHostLookupSettings();
        s.dnsServer = "127.0.0.1";
        s.dnsPort = port;
        s.dnsWaitMs = 300;
        s.dnsTries = 3;
        SetHostLookupSettings(s);
    }
};

TEST_F(OwnResolver, ARepliesCountOnlyWithTheQueryIdAndOnlyTheirARecords)
{
    const uint32_t a1 = ip("10.0.0.7");
    const uint32_t a2 = ip("10.0.0.8");
    struct Case {
        const char* name;
        std::function<std::vector<Bytes>(const Bytes&)> answer;
        bool found;
        std::vector<uint32_t> addresses;
    } cases[] = {
        {"two answers", [&](const Bytes& q) { return std::vector<Bytes>{support::DnsReply(q, 0, {a1, a2})}; }, true,
         {a1, a2}},
        {"cname before the address",
         [&](const Bytes& q) { return std::vector<Bytes>{support::DnsReply(q, 0, {a2}, true)}; }, true, {a2}},
        {"a stray id first",
         [&](const Bytes& q) {
             Bytes stray = support::DnsReply(q, 0, {a2});
             stray[1] ^= 0x55;
             return std::vector<Bytes>{stray, support::DnsReply(q, 0, {a1})};
         },
         true, {a1}},
        {"refused", [&](const Bytes& q) { return std::vector<Bytes>{support::DnsReply(q, 5, {a1})}; }, false, {}},
        {"no answers", [&](const Bytes& q) { return std::vector<Bytes>{support::DnsReply(q, 3, {})}; }, false, {}},
        {"cut inside the answer",
         [&](const Bytes& q) {
             Bytes r = support::DnsReply(q, 0, {a1});
             r.resize(r.size() - 3);
             return std::vector<Bytes>{r};
         },
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::FakeDnsServer dns(c.answer);
        point(dns.port());
        SWL_HostEntry entry;
        EXPECT_EQ(SWL_Gethostbyname("game.service.test", &entry), c.found);
        if (c.found) {
            EXPECT_EQ(entry.addresses, c.addresses);
            EXPECT_EQ(SWL_Gethostbyname2("game.service.test"), c.addresses.front());
        }
        // A reply that counts ends the tries, found or not.
        EXPECT_LE(dns.queries(), c.found ? 2 : 1);
    }
}

TEST_F(OwnResolver, ASilentServerIsAskedThreeTimesAndADottedNameNeedsNoServer)
{
    support::FakeDnsServer dns([](const Bytes&) { return std::vector<Bytes>{}; });
    point(dns.port());
    EXPECT_EQ(SWL_Gethostbyname2("game.service.test"), 0u);
    EXPECT_EQ(dns.queries(), 3);
    EXPECT_EQ(SWL_Gethostbyname2("10.9.8.7"), ip("10.9.8.7"));
    EXPECT_EQ(dns.queries(), 3);
}

TEST_F(OwnResolver, TheQueryAsksForTheARecordOfTheNameAsLabels)
{
    std::mutex m;
    Bytes seen;
    support::FakeDnsServer dns([&](const Bytes& q) {
        std::lock_guard<std::mutex> lock(m);
        seen = q;
        return std::vector<Bytes>{support::DnsReply(q, 0, {ip("10.0.0.1")})};
    });
    point(dns.port());
    ASSERT_EQ(SWL_Gethostbyname2("ab.cde"), ip("10.0.0.1"));
    std::lock_guard<std::mutex> lock(m);
    const Bytes question = {2, 'a', 'b', 3, 'c', 'd', 'e', 0, 0, 1, 0, 1};
    ASSERT_EQ(seen.size(), 12 + question.size());
    EXPECT_EQ(Bytes(seen.begin() + 12, seen.end()), question);
    EXPECT_EQ(seen[5], 1);  // one question
    // A label longer than 63 characters cannot be asked.
    EXPECT_EQ(SWL_Gethostbyname2((std::string(64, 'x') + ".test").c_str()), 0u);
}

TEST_F(OwnResolver, NamesUpTo253CharactersAreAskedAndLongerOnesAreNot)
{
    support::FakeDnsServer dns([&](const Bytes& q) { return std::vector<Bytes>{support::DnsReply(q, 0, {ip("10.0.0.2")})}; });
    point(dns.port());
    const std::string label(63, 'x');
    struct Case {
        std::string name;
        bool asked;
    } cases[] = {
        {label + "." + label + "." + label + "." + std::string(61, 'y'), true},
        {label + "." + label + "." + label + "." + std::string(61, 'y') + ".", true},
        {label + "." + label + "." + label + "." + std::string(62, 'y'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SWL_Gethostbyname2(c.name.c_str()) != 0u, c.asked) << c.name.size() << " characters";
    }
}
