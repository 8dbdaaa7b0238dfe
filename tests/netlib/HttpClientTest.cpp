// The HTTP client without a Java VM, and the cookie header it would send.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "netlib/CVykHttpClient.h"
#include "netlib/VykCookiesInfo.h"

namespace {

// The tests here drive the client to its early exits and run the cookie parser on plain strings.
// This helper moves its request into the response, so a test passes response->request.get() to
// GetHttpResult and keeps just the response alive. Type 0 is the kind the client performs.
std::unique_ptr<CVykHttpResponse> getRequest(const std::string& url, int type = 0)
{
    auto request = std::make_unique<CVykHttpRequest>();
    request->type = type;
    request->url = url;
    return std::make_unique<CVykHttpResponse>(std::move(request));
}

}  // namespace

TEST(HttpClientWithoutVm, ARequestWithoutTheJavaPartFailsWithTheInitTextInsteadOfPretending)
{
    auto response = getRequest("http://127.0.0.1:1/x");
    CVykHttpClient::getInstance()->GetHttpResult(response->request.get(), response.get());
    EXPECT_FALSE(response->succeed);
    EXPECT_EQ(response->errorText, "HttpURLConnetcion init failed");
    EXPECT_EQ(response->code, 0);
}

TEST(HttpClientWithoutVm, ARequestLeftAtTypeOneOrWithoutCookieSourceIsNotPerformed)
{
    EXPECT_EQ(CVykHttpRequest().type, 1);
    auto typeOne = getRequest("http://127.0.0.1:1/x", 1);
    CVykHttpClient::getInstance()->GetHttpResult(typeOne->request.get(), typeOne.get());
    auto noSource = getRequest("http://127.0.0.1:1/x");
    // The response still owns a type 0 request, but with null as the request argument nothing is
    // performed and the result fields keep their defaults, with no error text.
    CVykHttpClient::getInstance()->GetHttpResult(nullptr, noSource.get());
    for (CVykHttpResponse* r : {typeOne.get(), noSource.get()}) {
        EXPECT_FALSE(r->succeed);
        EXPECT_EQ(r->code, 0);
        EXPECT_EQ(r->errorText, "");
    }
    // Returning at all is the check here: neither null may be dereferenced.
    CVykHttpClient::getInstance()->GetHttpResult(nullptr, nullptr);
}

TEST(CookieHeader, CookiesGoOnlyToTheirOwnHostAndItsSubdomains)
{
    // The #HttpOnly_ prefix marks a cookie, not a comment line, and the carriage return after t1
    // must stay out of the value.
    const std::string file =
        "# Netscape HTTP Cookie File\n"
        ".example.com\tTRUE\t/\tFALSE\t0\tsid\tabc\n"
        "#HttpOnly_api.example.com\tFALSE\t/\tFALSE\t0\ttoken\tt1\r\n"
        "other.org\tFALSE\t/\tFALSE\t0\tforeign\tno\n"
        "secure.example.com\tFALSE\t/\tTRUE\t0\tsec\ts1\n"
        "broken line without tabs\n"
        "\n";
    struct Case {
        const char* url;
        const char* header;
    } cases[] = {
        {"http://example.com/a", "sid=abc"},
        {"http://API.Example.com:8080/a?b=c", "sid=abc;token=t1"},
        {"https://secure.example.com/", "sid=abc;sec=s1"},
        // A secure cookie never goes over plain HTTP.
        {"http://secure.example.com/", "sid=abc"},
        // The domain appearing elsewhere in the address does not make the host its own.
        {"http://evil.net/example.com/other.org", ""},
        {"http://notexample.com/", ""},
        {"http://user@other.org/", "foreign=no"},
    };
    // API.Example.com:8080 is matched without regard to case and without its port. notexample.com
    // ends in the text example.com, yet gets no cookie, because a subdomain match has to begin at
    // a dot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(MakeCookieHeader(file.c_str(), c.url), c.header);
    }
    EXPECT_EQ(MakeCookieHeader(nullptr, "http://example.com/"), "");
}

TEST(CookieHeader, ALineNeedsSevenFieldsAndAnEmptyValueIsKept)
{
    VykCookiesInfo c;
    // The final tab makes an empty seventh field, which counts; the six-field line further down
    // lacks that tab and is refused.
    ASSERT_TRUE(ParseCookieLine(".a.b\tTRUE\t/p\tTRUE\t1700000000\tname\t", &c));
    EXPECT_EQ(c.domain, "a.b");
    EXPECT_TRUE(c.tailmatch);
    EXPECT_EQ(c.path, "/p");
    EXPECT_TRUE(c.secure);
    EXPECT_EQ(c.expires, 1700000000);
    EXPECT_EQ(c.name, "name");
    EXPECT_EQ(c.value, "");
    EXPECT_FALSE(ParseCookieLine("a.b\tTRUE\t/\tFALSE\t0\tname", &c));
    EXPECT_FALSE(ParseCookieLine("#a.b\tTRUE\t/\tFALSE\t0\tname\tv", &c));
}
