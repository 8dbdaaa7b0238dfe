// The host lookup's race between the system resolver and the downloaded address file, with
// the file served over loopback through the Java part's HTTP connection in a real VM.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/CVykHttpClient.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "netlib/SWL_Public.h"
#include "support/FakeFramePeer.h"
#include "support/FakeHttpServer.h"
#include "support/JvmEnvironment.h"

using support::FakeHttpServer;
using support::HttpAnswer;
using support::HttpRequestSeen;
using Clock = std::chrono::steady_clock;

namespace {

static const bool kJvm = support::useJvm();

constexpr int kShift = 5;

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

// The address file as the service side stores it: character i raised by kShift + i.
std::string addressFile(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) + kShift + i);
    return out;
}

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Waits (bounded) until every lookup job made so far has been freed; false when some job is
// still out, or was freed more than once.
bool allJobsFreed(int waitMs = 8000)
{
    auto start = Clock::now();
    for (;;) {
        HostLookupJobCounts c = SWL_HostLookupJobCounts();
        if (c.freed == c.made)
            return true;
        if (c.freed > c.made || msSince(start) > waitMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The VM's first HTTP request loads its whole HTTP stack; made once before the races, so
// that their timing is the lookup's and not the class loading's.
void warmUpHttp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok("warm"); });
    auto request = std::make_unique<CVykHttpRequest>();
    request->type = 0;
    request->url = server.url("/warm");
    CVykHttpRequest* sent = request.get();
    CVykHttpResponse response(std::move(request));
    CVykHttpClient::getInstance()->GetHttpResult(sent, &response);
    EXPECT_EQ(response.code, 200);
}

class HostLookupJvm : public ::testing::Test {
protected:
    void SetUp() override
    {
        warmUpHttp();
        saved_ = GetHostLookupSettings();
    }
    void TearDown() override
    {
        EXPECT_TRUE(allJobsFreed());
        SetHostLookupSettings(saved_);
        CVykHttpClient::getInstance()->setTimeouts(3, 5);
    }

    // Address files from server, object names left as they are; the system resolver is a
    // stand-in that answers `resolved` (0: fails) for every name after `resolverMs`.
    void configure(const FakeHttpServer& server, const char* resolved, int resolverMs = 0)
    {
        HostLookupSettings s = GetHostLookupSettings();
        s.baseAddress = server.url("/");
        s.substituteNames = false;
        s.textShiftBase = kShift;
        unsigned int value = resolved ? ip(resolved) : 0;
        s.resolver = [value, resolverMs](const std::string&, SystemResolverAnswer* a) {
            if (resolverMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(resolverMs));
            a->address = value;
            return value != 0;
        };
        SetHostLookupSettings(s);
    }

    HostLookupSettings saved_;
    support::JvmScope m_scope;
};

}  // namespace

TEST_F(HostLookupJvm, TheObjectNameIsTheReversedTailOfTheHostThroughTheSubstitution)
{
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Status(404, "Not Found"); });
    configure(server, "10.1.2.3");
    HostLookupSettings s = GetHostLookupSettings();
    s.substituteNames = true;
    s.nameSubstitution = "qwertyuiopasdfghjklzxcvbnm";
    SetHostLookupSettings(s);
    EXPECT_EQ(dotted(SWL_Gethostbyname4("www.abc.XYZ")), "10.1.2.3");
    s.substituteNames = false;
    SetHostLookupSettings(s);
    EXPECT_EQ(dotted(SWL_Gethostbyname4("www.abc.XYZ")), "10.1.2.3");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/MNB.ewq.dat");
    EXPECT_EQ(seen[1].target, "/ZYX.cba.dat");
}

TEST_F(HostLookupJvm, AnAddressFileThatArrivesInTimeWinsOverTheResolver)
{
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok(addressFile("10.9.8.7")); });
    configure(server, "10.1.2.3");
    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    char text[16] = {};
    EXPECT_EQ(SWL_Gethostbyname4("www.service.test", text), 0);
    EXPECT_STREQ(text, "10.9.8.7");
    // The download was over, so the caller joined the thread and freed the job.
    HostLookupJobCounts after = SWL_HostLookupJobCounts();
    EXPECT_EQ(after.made - before.made, 1);
    EXPECT_EQ(after.freed - before.freed, 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/tset.ecivres.dat");
}

TEST_F(HostLookupJvm, TheFileCoversAResolverThatFails)
{
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok(addressFile("10.9.8.7")); });
    configure(server, nullptr);
    EXPECT_EQ(dotted(SWL_Gethostbyname4("www.service.test")), "10.9.8.7");
}

// The file is held back: the caller returns the resolver's answer after its one wait and
// leaves the job to the download thread, which frees it when its request ends.
TEST_F(HostLookupJvm, WhenTheResolverAnswersFirstTheDownloadThreadFreesTheJobLater)
{
    auto server = std::make_unique<FakeHttpServer>([](const HttpRequestSeen&) { return HttpAnswer::Hold(); });
    configure(*server, "10.1.2.3");
    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    auto start = Clock::now();
    EXPECT_EQ(dotted(SWL_Gethostbyname4("www.service.test")), "10.1.2.3");
    long ms = msSince(start);
    EXPECT_GE(ms, 950);
    EXPECT_LT(ms, 2500);
    HostLookupJobCounts returned = SWL_HostLookupJobCounts();
    EXPECT_EQ(returned.made - before.made, 1);
    EXPECT_EQ(returned.freed - before.freed, 0) << "the caller freed a job its thread still uses";
    server.reset();  // the held request fails, the thread ends
    EXPECT_TRUE(allJobsFreed());
}

// A resolver slower than the deadline: the caller does not wait any more, and a download
// that finished meanwhile still counts.
TEST_F(HostLookupJvm, AResolverSlowerThanTheDownloadStillGetsTheFilesAddress)
{
    std::atomic<bool> served{false};
    FakeHttpServer server([&](const HttpRequestSeen&) {
        served = true;
        return HttpAnswer::Ok(addressFile("10.9.8.7"));
    });
    configure(server, "10.1.2.3");
    HostLookupSettings s = GetHostLookupSettings();
    s.fileDeadlineMs = 300;
    s.resolver = [&](const std::string&, SystemResolverAnswer* a) {
        auto start = Clock::now();
        while (!served && msSince(start) < 4000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        a->address = ip("10.1.2.3");
        return true;
    };
    SetHostLookupSettings(s);
    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    EXPECT_EQ(dotted(SWL_Gethostbyname4("www.service.test")), "10.9.8.7");
    HostLookupJobCounts after = SWL_HostLookupJobCounts();
    EXPECT_EQ(after.freed - before.freed, 1);
}

TEST_F(HostLookupJvm, AFileThatIsNoAddressOrNoFileLeavesTheResolversAnswer)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        const char* resolved;
        const char* expected;
    } cases[] = {
        {"garbage", HttpAnswer::Ok(addressFile("this is no address")), "10.1.2.3", "10.1.2.3"},
        {"unshifted address", HttpAnswer::Ok("10.9.8.7"), "10.1.2.3", "10.1.2.3"},
        {"address and more", HttpAnswer::Ok(addressFile("10.9.8.7x")), "10.1.2.3", "10.1.2.3"},
        {"binary", HttpAnswer::Ok(std::string("\0\xff\x01\x80", 4)), "10.1.2.3", "10.1.2.3"},
        {"error page with an address", HttpAnswer::Status(500, "Oops", addressFile("10.9.8.7")), "10.1.2.3",
         "10.1.2.3"},
        {"no file, no resolver", HttpAnswer::Status(404, "Not Found"), nullptr, "0.0.0.0"},
        {"garbage, no resolver", HttpAnswer::Ok("garbage"), nullptr, "0.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&](const HttpRequestSeen&) { return c.answer; });
        configure(server, c.resolved);
        char text[16] = {};
        int rc = SWL_Gethostbyname4("www.service.test", text);
        if (c.resolved) {
            EXPECT_EQ(rc, 0);
            EXPECT_STREQ(text, c.expected);
        } else {
            EXPECT_EQ(rc, -1);
        }
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST_F(HostLookupJvm, WithNoNetworkTheLookupFailsAfterOneWaitAtMost)
{
    CVykHttpClient::getInstance()->setTimeouts(1, 1);
    HostLookupSettings s = GetHostLookupSettings();
    s.baseAddress = "http://127.0.0.1:" + std::to_string(support::ClosedLoopbackPort()) + "/";
    s.resolver = [](const std::string&, SystemResolverAnswer*) { return false; };
    SetHostLookupSettings(s);
    auto start = Clock::now();
    EXPECT_EQ(SWL_Gethostbyname4("www.service.test"), 0u);
    EXPECT_LT(msSince(start), 1500);
}

// Lookups at once, their files answered after delays around the caller's wait, so that some
// hand the job to their thread and some free it themselves: each gets its own answer and
// every job is freed exactly once.
TEST_F(HostLookupJvm, EveryJobIsFreedExactlyOnceWhicheverSideFinishesFirst)
{
    constexpr int kLookups = 12;
    FakeHttpServer server([](const HttpRequestSeen& seen) {
        // "/<n>.dat": lookup n, answered after n * 50 ms with 10.0.<n>.1.
        int n = std::stoi(seen.target.substr(1));
        HttpAnswer a = HttpAnswer::Ok(addressFile("10.0." + std::to_string(n) + ".1"));
        a.delayMs = n * 50;
        return a;
    });
    configure(server, "10.1.2.3");
    HostLookupSettings s = GetHostLookupSettings();
    s.waitForFileMs = 300;
    SetHostLookupSettings(s);

    HostLookupJobCounts before = SWL_HostLookupJobCounts();
    std::vector<unsigned int> results(kLookups);
    std::vector<std::thread> threads;
    for (int n = 0; n < kLookups; ++n) {
        // The object name of "www." + reversed digits is the digits.
        std::string digits = std::to_string(n);
        std::string name = "www." + std::string(digits.rbegin(), digits.rend());
        threads.emplace_back([&results, n, name] { results[n] = SWL_Gethostbyname4(name.c_str()); });
    }
    for (auto& t : threads)
        t.join();
    int fromFile = 0;
    for (int n = 0; n < kLookups; ++n) {
        SCOPED_TRACE(n);
        std::string r = dotted(results[n]);
        if (r != "10.1.2.3") {
            EXPECT_EQ(r, "10.0." + std::to_string(n) + ".1");
            ++fromFile;
        }
    }
    EXPECT_GT(fromFile, 0);
    EXPECT_LT(fromFile, kLookups);
    EXPECT_TRUE(allJobsFreed());
    EXPECT_EQ(SWL_HostLookupJobCounts().made - before.made, kLookups);
}
