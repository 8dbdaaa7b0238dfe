/*
 * Runs HttpClient against a local fake server over real sockets and checks when, where and how
 * often answers are delivered. send() queues a request, the transfer happens in the background,
 * and the callback runs later inside a Director frame, where it copies the response into a Seen. A
 * test therefore has to run frames, usually through framesUntil, before it looks at the result.
 * The client is a singleton, destroyed after each test so that the next one starts with a new
 * client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "support/FakeHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using support::FakeHttpServer;
using support::HttpAnswer;
using support::HttpRequestSeen;

namespace {

// Holds copies of what the callback was given, so a test can check them after the callback has
// returned. calls starts at 0 and doubles as the sign that an answer came. The callback keeps a
// plain pointer to this object, which must outlive any delivery.
struct Seen {
    int calls = 0;
    bool onMainThread = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    void* userData = nullptr;
};

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Ends pending work and drops the client's references; after that the test gives back the
        // one it holds on each request.
        HttpClient::destroyInstance();
        for (auto* r : mine) r->release();
    }

    // A GET whose answer lands in `seen`; the test keeps a reference of its own so it can look at
    // the request afterwards.
    HttpRequest* get(const std::string& url, Seen* seen, const std::string& tag = "",
                     void* userData = nullptr) {
        auto* request = new (std::nothrow) HttpRequest();
        request->setRequestType(HttpRequest::Type::GET);
        request->setUrl(url);
        request->setTag(tag);
        request->setUserData(userData);
        // Captures the pointer by value, so the callback stays valid after get() has returned.
        request->setResponseCallback([seen](HttpClient*, HttpResponse* r) {
            ++seen->calls;
            seen->onMainThread = engine::Director::getInstance()->isMainThread();
            seen->succeed = r->isSucceed();
            seen->code = r->getResponseCode();
            seen->body.assign(r->getResponseData()->begin(), r->getResponseData()->end());
            seen->error = r->getErrorBuffer();
            seen->tag = r->getHttpRequest()->getTag();
            seen->userData = r->getHttpRequest()->getUserData();
        });
        // Keeps the reference that came with new until TearDown. The client holds its own while it
        // works, so a count of 1 later means that the client has let go.
        mine.push_back(request);
        return request;
    }

    // Runs frames until done() holds; the transfer runs on a real socket, so this waits (briefly)
    // between frames, for at most a few seconds.
    template <typename Pred>
    bool framesUntil(Pred done) {
        // The deadline turns an answer that never comes into a failed assertion instead of an
        // endless loop, and steady_clock ignores changes to the system time. If done() already
        // holds, no frame runs at all.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::getInstance()->mainLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<HttpRequest*> mine;
};

TEST_F(HttpClientTest, AnswerIsDeliveredOnTheMainThreadInAFrameNotBefore) {
    // The body contains a zero byte, so the length 6 must be given; built from the bare literal,
    // the string would end after 4 bytes.
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok(std::string("\x89PNG\0\x01", 6)); });
    Seen seen;
    int userData = 42;
    engine::Director::getInstance();  // the main thread is this one
    HttpClient::getInstance()->send(get(server.url("/head/7.jpg"), &seen, "head7", &userData));
    // Give the worker time to finish: the callback must still wait for a frame.
    for (int i = 0; i < 200 && server.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The server having seen the request does not mean the client has read the reply, hence this
    // extra wait before checking that no callback ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(seen.calls, 0) << "the callback ran outside a frame";

    ASSERT_TRUE(framesUntil([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.onMainThread);
    EXPECT_TRUE(seen.succeed);
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.body, std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(seen.tag, "head7");
    EXPECT_EQ(seen.userData, &userData);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/head/7.jpg");
    // The client gave back its reference to the request once the callback had run.
    EXPECT_EQ(mine[0]->getReferenceCount(), 1u);
}

TEST_F(HttpClientTest, SeveralRequestsInFlightEachGetTheirOwnAnswer) {
    FakeHttpServer server([](const HttpRequestSeen& r) { return HttpAnswer::Ok("body of " + r.target); });
    Seen seen[4];
    for (int i = 0; i < 4; ++i)
        HttpClient::getInstance()->send(get(server.url("/u" + std::to_string(i)), &seen[i], "t" + std::to_string(i)));
    // Waits for all four without assuming an order. The body repeats the address, so a mix-up
    // shows: request 2 must end with tag t2 and "body of /u2".
    ASSERT_TRUE(framesUntil([&] { return seen[0].calls && seen[1].calls && seen[2].calls && seen[3].calls; }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].tag, "t" + std::to_string(i));
        EXPECT_EQ(seen[i].body, "body of /u" + std::to_string(i));
    }
}

struct FailureCase {
    const char* what;
    HttpAnswer answer;
    bool useServer;
    const char* url;  // without the server
    // The HTTP status if a server answered, or -1 if no answer came at all.
    long code;
};

TEST_F(HttpClientTest, FailedTransfersAreReportedAsFailures) {
    // The first two cases get a complete answer, but its error status must still count as a
    // failure. The other three bring no HTTP answer: a refused connection, a scheme that is not
    // HTTP, and an empty address.
    const FailureCase cases[] = {
        {"404", HttpAnswer::Status(404, "Not Found", "missing"), true, "", 404},
        {"500", HttpAnswer::Status(500, "Server Error"), true, "", 500},
        {"refused", {}, false, "http://127.0.0.1:1/x.jpg", -1},
        {"file scheme", {}, false, "file:///etc/hostname", -1},
        {"empty address", {}, false, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHttpServer server([&](const HttpRequestSeen&) { return c.answer; });
        Seen seen;
        HttpClient::getInstance()->send(get(c.useServer ? server.url("/p.jpg") : c.url, &seen));
        ASSERT_TRUE(framesUntil([&] { return seen.calls > 0; }));
        EXPECT_FALSE(seen.succeed);
        EXPECT_EQ(seen.code, c.code);
        // A message is required even for 404 and 500, where the transfer itself went through.
        EXPECT_FALSE(seen.error.empty());
    }
}

TEST_F(HttpClientTest, OnlyGetIsServed) {
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Ok("x"); });
    Seen seen;
    HttpRequest* request = get(server.url("/p"), &seen);
    // Replaces the GET set by get(). The server would answer Ok to any method, so the failure must
    // come from the client, and the empty request list shows that nothing was sent.
    request->setRequestType(HttpRequest::Type::POST);
    HttpClient::getInstance()->send(request);
    ASSERT_TRUE(framesUntil([&] { return seen.calls > 0; }));
    EXPECT_FALSE(seen.succeed);
    EXPECT_TRUE(server.requests().empty());
}

// A page that closes drops the client: neither the answer in flight nor the queued ones reach it.
TEST_F(HttpClientTest, DroppedClientDeliversNoPendingAnswer) {
    // The held answer keeps the first transfer open, so it is still in flight when the client is
    // destroyed. The second request waits behind it, which is why the server has seen just one.
    FakeHttpServer server([](const HttpRequestSeen&) { return HttpAnswer::Hold(); });
    Seen inFlight, queued;
    HttpClient::getInstance()->send(get(server.url("/slow"), &inFlight));
    HttpClient::getInstance()->send(get(server.url("/next"), &queued));
    for (int i = 0; i < 500 && server.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.requests().size(), 1u);

    HttpClient::destroyInstance();
    // Callbacks run inside frames, so a few are run here to give a stray one the chance to show.
    for (int i = 0; i < 5; ++i) engine::Director::getInstance()->mainLoop();
    EXPECT_EQ(inFlight.calls, 0);
    EXPECT_EQ(queued.calls, 0);
    // A count of 1 means the dropped client also gave back its references to requests it never
    // answered.
    EXPECT_EQ(mine[0]->getReferenceCount(), 1u);
    EXPECT_EQ(mine[1]->getReferenceCount(), 1u);

    // A fresh client works as before.
    FakeHttpServer other([](const HttpRequestSeen&) { return HttpAnswer::Ok("again"); });
    Seen later;
    // getInstance() makes a new client after the destruction, and this one has to deliver
    // normally.
    HttpClient::getInstance()->send(get(other.url("/p"), &later));
    ASSERT_TRUE(framesUntil([&] { return later.calls > 0; }));
    EXPECT_EQ(later.body, "again");
}

}  // namespace
