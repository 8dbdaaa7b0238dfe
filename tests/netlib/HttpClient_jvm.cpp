// HTTP GET through the Java part's connection class in a real VM, against a loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/CVykHttpClient.h"
#include "netlib/NetLibSettings.h"
#include "support/FakeFramePeer.h"
#include "support/FakeHttpServer.h"
#include "support/JvmEnvironment.h"

using support::FakeHttpServer;
using support::HttpAnswer;
using support::HttpRequestSeen;

namespace {

// The tests send GET requests through the shared client to a loopback server that each test
// scripts with a handler, then compare the filled response with what the server saw. The
// initialiser calls useJvm() during static initialisation, ahead of the test registrations below
// it. Time-outs and library settings are shared by the whole process, so a test that changes them
// has to leave them restored for the next one.
static const bool kJvm = support::useJvm();

std::string text(const std::vector<char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Compares whole lines, so the expected text must have the form the client sends: name, colon, one
// space, value.
bool hasHeader(const HttpRequestSeen& seen, const std::string& line)
{
    return std::find(seen.headerLines.begin(), seen.headerLines.end(), line) != seen.headerLines.end();
}

class HttpClientJvm : public ::testing::Test {
protected:
    // The client is a singleton and its time-outs outlive the test. Putting back 3 and 5 seconds
    // here also works after a failed ASSERT, which leaves the test body early.
    void TearDown() override { client()->setTimeouts(3, 5); }

    static CVykHttpClient* client() { return CVykHttpClient::getInstance(); }

    static std::unique_ptr<CVykHttpResponse> get(const std::string& url, std::vector<std::string> headers = {})
    {
        auto request = std::make_unique<CVykHttpRequest>();
        request->type = 0;
        request->url = url;
        request->headers = std::move(headers);
        // The raw pointer has to be taken before the move, which leaves request null. The object
        // itself stays where it is, now owned by the response, so sent is valid for the whole
        // call.
        CVykHttpRequest* sent = request.get();
        auto response = std::make_unique<CVykHttpResponse>(std::move(request));
        client()->GetHttpResult(sent, response.get());
        return response;
    }

    support::JvmScope m_scope;
};

}  // namespace

TEST_F(HttpClientJvm, A200AnswerBringsBodyHeadersAndTheSetCookieValue)
{
    FakeHttpServer server([](const HttpRequestSeen&) {
        HttpAnswer a = HttpAnswer::Ok("version=3;");
        a.headerLines = {"Set-Cookie: sid=42; Path=/", "X-Pack: levels"};
        return a;
    });
    // The three lines cover the splitting of headers: "X-Trace:abc:def" has to become name X-Trace
    // with value abc:def, the second colon staying in the value.
    auto r = get(server.url("/vyk/game_levels_update.txt"), {"Accept:text/plain", "X-Trace:abc:def", "NoColonHere"});
    EXPECT_TRUE(r->succeed);
    EXPECT_EQ(r->code, 200);
    EXPECT_EQ(text(r->body), "version=3;");
    ASSERT_NE(r->setCookie, nullptr);
    EXPECT_STREQ(r->setCookie.get(), "sid=42; Path=/");
    // The header data holds the status line as well as the named headers, so both are looked for
    // in the same text.
    std::string headers = text(r->headerData);
    EXPECT_NE(headers.find("HTTP/1.1 200 OK"), std::string::npos) << headers;
    EXPECT_NE(headers.find("X-Pack: levels"), std::string::npos) << headers;
    EXPECT_EQ(r->errorText, "");

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/vyk/game_levels_update.txt");
    EXPECT_TRUE(hasHeader(seen[0], "Accept: text/plain"));
    // Split at the first colon only; a line without one is not sent.
    EXPECT_TRUE(hasHeader(seen[0], "X-Trace: abc:def"));
    for (const auto& line : seen[0].headerLines)
        EXPECT_EQ(line.find("NoColonHere"), std::string::npos) << line;
}

TEST_F(HttpClientJvm, AnAnswerWithoutSetCookieLeavesItNull)
{
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok(""); });
    auto r = get(server.url("/empty"));
    // An empty body is no sign of failure; a caller has to go by succeed and code.
    EXPECT_TRUE(r->succeed);
    EXPECT_EQ(r->code, 200);
    EXPECT_TRUE(r->body.empty());
    EXPECT_EQ(r->setCookie, nullptr);
}

TEST_F(HttpClientJvm, A404IsASucceededRequestWithTheErrorPageAsBody)
{
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Status(404, "Not Found", "<h1>gone</h1>"); });
    auto r = get(server.url("/missing.dat"));
    // succeed says that an answer came in whole, not that the server was content. A caller that
    // wants the file must check for code 200 too, or it would take the error page for the file.
    EXPECT_TRUE(r->succeed);
    EXPECT_EQ(r->code, 404);
    EXPECT_EQ(text(r->body), "<h1>gone</h1>");
}

TEST_F(HttpClientJvm, ARefusedConnectionEndsWithMinusOneAndConnectFailed)
{
    auto r = get("http://127.0.0.1:" + std::to_string(support::ClosedLoopbackPort()) + "/x");
    EXPECT_FALSE(r->succeed);
    // A request that was tried and failed has code -1, while one that never got as far as a
    // connection object keeps its initial 0.
    EXPECT_EQ(r->code, -1);
    EXPECT_EQ(r->errorText, "connect failed");
}

TEST_F(HttpClientJvm, AnAddressJavaCannotOpenFailsWithTheInitText)
{
    auto r = get("not a url at all");
    EXPECT_FALSE(r->succeed);
    EXPECT_EQ(r->errorText, "HttpURLConnetcion init failed");
}

TEST_F(HttpClientJvm, WithoutTheJavaConnectionClassTheRequestFailsWithTheInitText)
{
    ASSERT_TRUE(jvm::hide("com.quenzil.common.net.VYKHttpURLConnection"));
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok("x"); });
    auto r = get(server.url("/x"));
    EXPECT_FALSE(r->succeed);
    EXPECT_EQ(r->errorText, "HttpURLConnetcion init failed");
    // The server would have answered, so an empty request list shows that the failure came before
    // anything was sent.
    EXPECT_TRUE(server.requests().empty());
}

// Failures after the connection was made: no answer within the read time-out, a body that
// stalls past it, a reset instead of an answer. None of them may pass for an answer.
TEST_F(HttpClientJvm, AnAnswerThatDoesNotArriveWholeIsAFailureNotASuccess)
{
    client()->setTimeouts(1, 1);
    struct Case {
        const char* name;
        HttpAnswer answer;
        const char* errorPart;
    } cases[] = {
        {"late", [] { HttpAnswer a = HttpAnswer::Ok("late"); a.delayMs = 2500; return a; }(), "timed out"},
        {"stalled body", HttpAnswer::SlowBody(std::string(4000, 'b'), 1000, 2500), "timed out"},
        {"reset", HttpAnswer::Reset(), "Exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&](const HttpRequestSeen&) { return c.answer; });
        auto start = std::chrono::steady_clock::now();
        auto r = get(server.url("/pack.zip"));
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_FALSE(r->succeed);
        EXPECT_EQ(r->code, -1);
        // Whatever arrived before the stall is dropped as well, so a caller cannot mistake part of
        // a pack for the whole.
        EXPECT_TRUE(r->body.empty());
        EXPECT_NE(r->errorText.find(c.errorPart), std::string::npos) << r->errorText;
        // The late answer is held for 2500 ms. Ending before 2400 ms proves that the client's own
        // one-second time-out ended the request, not the server.
        EXPECT_LT(ms.count(), 2400);
    }
}

TEST_F(HttpClientJvm, ABodyShortOfItsLengthOverTheLimitOrTricklingPastTheTimeOutsIsAFailure)
{
    client()->setTimeouts(1, 1);
    // These settings are not covered by TearDown, so they are put back by the last line of the
    // test. The checks in between are EXPECTs for that reason to hold: an ASSERT would return
    // early and leave the small limits in force for later tests.
    const NetLibSettings saved = GetNetLibSettings();
    NetLibSettings limited = saved;
    limited.maxHttpBodyBytes = 4096;
    // The trickling case needs about 400 * 20 = 8000 ms, four times this limit, though no single
    // gap comes near the one-second read time-out. Only a limit on the whole request can stop it.
    limited.httpRequestLimitMs = 2000;
    SetNetLibSettings(limited);
    struct Case {
        const char* name;
        HttpAnswer answer;
    } cases[] = {
        {"short of its length", [] { HttpAnswer a = HttpAnswer::Ok(std::string(1000, 's')); a.claimedLength = 1500; return a; }()},
        {"over the limit", HttpAnswer::Ok(std::string(4097, 'o'))},
        // Each byte comes well within the read time-out, the whole far past the request's limit.
        {"trickling", [] { HttpAnswer a = HttpAnswer::Ok(std::string(400, 't')); a.trickleMs = 20; return a; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&](const HttpRequestSeen&) { return c.answer; });
        auto r = get(server.url("/pack.zip"));
        EXPECT_FALSE(r->succeed);
        EXPECT_EQ(r->code, -1);
        EXPECT_TRUE(r->body.empty());
    }
    // The limit is inclusive: 4096 bytes pass where 4097 were refused above.
    FakeHttpServer server([&](const HttpRequestSeen&) { return HttpAnswer::Ok(std::string(4096, 'k')); });
    auto r = get(server.url("/pack.zip"));
    EXPECT_TRUE(r->succeed) << "a body at the limit is refused";
    EXPECT_EQ(r->body.size(), 4096u);
    SetNetLibSettings(saved);
}

// A slow download: no wait for data as long as the read time-out, the whole longer than the
// connect and read time-outs together (what once bounded the request), well within its limit.
TEST_F(HttpClientJvm, ABodySlowerThanTheReadTimeOutInAllButNeverIdleThatLongArrives)
{
    client()->setTimeouts(1, 1);
    const std::string body(80, 'p');
    FakeHttpServer server([&](const HttpRequestSeen&) {
        HttpAnswer a = HttpAnswer::Ok(body);
        // 80 bytes in pieces of 10 make 8 pieces, and 8 * 270 = 2160 ms is more than the 2000 ms
        // of both time-outs together, while each pause stays far below the 1000 ms read time-out.
        a.trickleBytes = 10;
        a.trickleMs = 270;
        return a;
    });
    auto start = std::chrono::steady_clock::now();
    auto r = get(server.url("/pack.zip"));
    // Guards the test itself: if the server sent the body faster, the success below would prove
    // nothing about slow downloads.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_TRUE(r->succeed) << r->errorText;
    EXPECT_EQ(r->code, 200);
    EXPECT_EQ(text(r->body), body);
}

TEST_F(HttpClientJvm, EveryKindOfRedirectIsFollowedToItsTargetWithinTheChainLimit)
{
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        // The handler needs the server's own address, which exists only once the server does. It
        // therefore captures this pointer by reference, and the pointer is declared first and set
        // before the first request arrives.
        std::unique_ptr<FakeHttpServer> server;
        server = std::make_unique<FakeHttpServer>([&](const HttpRequestSeen& seen) {
            if (seen.target == "/old")
                return HttpAnswer::Redirect(status, server->url("/new"));
            return HttpAnswer::Ok("moved here");
        });
        auto r = get(server->url("/old"), {"X-Game:7"});
        EXPECT_TRUE(r->succeed);
        EXPECT_EQ(r->code, 200);
        EXPECT_EQ(text(r->body), "moved here");
        const auto seen = server->requests();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(hasHeader(seen[1], "X-Game: 7")) << "the redirected request lost its headers";
    }
    std::unique_ptr<FakeHttpServer> loop;
    loop = std::make_unique<FakeHttpServer>([&](const HttpRequestSeen& seen) {
        // The target grows at each step, /a, /ax, /axx, so no address repeats and only a count of
        // redirects can end the chain.
        return HttpAnswer::Redirect(308, loop->url(seen.target + "x"));
    });
    auto r = get(loop->url("/a"));
    EXPECT_FALSE(r->succeed) << "an endless chain of redirects";
    EXPECT_EQ(r->code, -1);
    // One original request plus twenty followed redirects make 21; the redirect in the last answer
    // is not followed.
    EXPECT_EQ(loop->requests().size(), 21u) << "the chain limit is not the platform's twenty";
}

TEST_F(HttpClientJvm, AOneMebibyteBodyArrivesByteForByte)
{
    std::string big(1 << 20, '\0');
    // 131 is odd, so every run of 256 bytes holds each byte value once: 7, 138, 13 and so on. Zero
    // bytes and bytes above 127 would show up a body handled as a C string or converted as text.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    FakeHttpServer server([&](const HttpRequestSeen&) { return HttpAnswer::Ok(big); });
    auto r = get(server.url("/big.zip"));
    EXPECT_TRUE(r->succeed);
    EXPECT_EQ(r->code, 200);
    // Must be an ASSERT: std::equal below is given no end for big and would read past it if the
    // body were longer.
    ASSERT_EQ(r->body.size(), big.size());
    EXPECT_TRUE(std::equal(r->body.begin(), r->body.end(), big.begin()));
}

// Each request holds its answer until all of them are in, so they truly run at once; each
// thread must get its own answer.
TEST_F(HttpClientJvm, RequestsFromSeveralWorkerThreadsRunAtOnceAndKeepTheirOwnAnswers)
{
    constexpr int kThreads = 6;
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    FakeHttpServer server([&](const HttpRequestSeen& seen) {
        std::unique_lock<std::mutex> lock(m);
        ++arrived;
        cv.notify_all();
        // Waiting releases the mutex, which lets the other handlers count themselves in. The
        // four-second bound keeps a missing request from holding the rest for ever and is shorter
        // than the five-second read time-out that the fixture restores.
        cv.wait_for(lock, std::chrono::seconds(4), [&] { return arrived >= kThreads; });
        HttpAnswer a = HttpAnswer::Ok("body of " + seen.target);
        a.headerLines = {"Set-Cookie: c" + seen.target.substr(1)};
        return a;
    });
    // Sized before the threads start, so each thread writes to its own slot, nothing is
    // reallocated and no lock is needed. The slots are read after the joins.
    std::vector<std::unique_ptr<CVykHttpResponse>> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { results[i] = get(server.url("/" + std::to_string(i))); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(arrived, kThreads);
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(results[i], nullptr);
        EXPECT_EQ(results[i]->code, 200);
        EXPECT_EQ(text(results[i]->body), "body of /" + std::to_string(i));
        ASSERT_NE(results[i]->setCookie, nullptr);
        // Request "/3" is answered with cookie "c3" and body "body of /3", so a header or body
        // swapped between threads would be noticed.
        EXPECT_EQ(std::string(results[i]->setCookie.get()), "c" + std::to_string(i));
    }
}

TEST_F(HttpClientJvm, ACookieTextBecomesOneCookieHeaderForItsHost)
{
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok("ok"); });
    auto request = std::make_unique<CVykHttpRequest>();
    request->type = 0;
    request->url = server.url("/c");
    const std::string cookies = "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\t1\n127.0.0.1\tFALSE\t/\tFALSE\t0\tb\t2\n"
                                "elsewhere.org\tFALSE\t/\tFALSE\t0\tz\t9\n";
    // The request owns the cookie text as a char array that must end in a zero, hence the extra
    // byte here and in the copy.
    request->cookieText.reset(new char[cookies.size() + 1]);
    std::copy(cookies.c_str(), cookies.c_str() + cookies.size() + 1, request->cookieText.get());
    CVykHttpRequest* sent = request.get();
    CVykHttpResponse response(std::move(request));
    client()->GetHttpResult(sent, &response);
    EXPECT_EQ(response.code, 200);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(hasHeader(seen[0], "Cookie: a=1;b=2"));
}
