// Redirects followed by the client itself: with a cookie text given, http_request
// follows redirects itself and sends the Cookie line, and takes Set-Cookie
// values, only while every hop keeps the login: it stays on the scheme, host
// and port asked for, or goes up from http to https on the same host.
#include "toolkit/http_redirect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forum/forum_test.h"
#include "toolkit/http_request.h"
#include "trusted_test_ca.h"

namespace {

// The forum's CA is trusted before any test runs: the certificate chain
// engine reads the trusted roots at the first HTTPS handshake of the process
// and keeps them (seen under Wine), so a root added later would go unseen.
class ForumCaEnvironment : public ::testing::Environment {
 public:
  // The CA is installed only when the forum is reachable. HttpsRedirectTest checks for it in its
  // own SetUp rather than failing here.
  void SetUp() override {
    if (forum::available()) ca_ = std::make_unique<TrustedTestCa>(forum::ca_certificate());
  }
  void TearDown() override { ca_.reset(); }
  // Null when the forum was unavailable at start-up, so callers must check before use.
  static const TrustedTestCa* ca() { return ca_.get(); }

 private:
  static std::unique_ptr<TrustedTestCa> ca_;
};
std::unique_ptr<TrustedTestCa> ForumCaEnvironment::ca_;
::testing::Environment* const kForumCa =
    ::testing::AddGlobalTestEnvironment(new ForumCaEnvironment);

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Only 301, 302, 303 and 307 are followed by the client itself. 308 and 304 are among the answers
// returned as they are.
TEST(HttpRedirectRules, StatusCodes) {
  for (int status : {301, 302, 303, 307}) EXPECT_TRUE(is_followed_redirect(status)) << status;
  for (int status : {0, 200, 300, 304, 305, 308, 404}) {
    EXPECT_FALSE(is_followed_redirect(status)) << status;
  }
}

// GET and HEAD keep their verb. POST after 301 or 302, and any verb after 303, becomes GET. 307
// keeps the verb, POST included.
TEST(HttpRedirectRules, VerbOfTheNextHop) {
  EXPECT_EQ(verb_after_redirect("GET", 302), "GET");
  EXPECT_EQ(verb_after_redirect("HEAD", 301), "HEAD");
  EXPECT_EQ(verb_after_redirect("POST", 301), "GET");
  EXPECT_EQ(verb_after_redirect("POST", 302), "GET");
  EXPECT_EQ(verb_after_redirect("PUT", 303), "GET");
  EXPECT_EQ(verb_after_redirect("POST", 307), "POST");
}

TEST(HttpRedirectRules, Origins) {
  EXPECT_EQ(url_origin("http://A.b/x"), url_origin("http://a.b:80/y?z"));
  EXPECT_EQ(url_origin("https://a.b/"), url_origin("HTTPS://a.b:443"));
  EXPECT_NE(url_origin("http://a.b/"), url_origin("https://a.b:80/"));  // scheme
  EXPECT_NE(url_origin("http://a.b/"), url_origin("http://a.c/"));      // host
  EXPECT_NE(url_origin("http://a.b/"), url_origin("http://a.b:81/"));   // port
  EXPECT_NE(url_origin("http://a.b/"), url_origin("http://x.a.b/"));    // no parent domain
  EXPECT_EQ(redirect_base_url("a.b:81/p?q"), "http://a.b:81/p?q");
  EXPECT_EQ(redirect_base_url("HTTPS://A.b/P"), "https://a.b/P");
  EXPECT_TRUE(is_http_url("HTTP://a/"));
  EXPECT_TRUE(is_http_url("https://a/"));
  EXPECT_FALSE(is_http_url("ftp://a/"));
  EXPECT_FALSE(is_http_url(""));
}

TEST(HttpRedirectRules, WhichHopsKeepTheLogin) {
  const struct {
    const char* from;
    const char* to;
    bool keeps;
  } cases[] = {
      {"http://a.b/x", "http://a.b:80/y", true},       // the same origin
      {"https://a.b/", "https://a.b:443/", true},
      {"http://a.b/", "https://a.b/", true},           // up, default ports
      {"http://a.b:80/", "https://a.b:443/", true},
      {"http://A.b/", "HTTPS://a.B/", true},
      {"http://a.b:8080/", "https://a.b:8080/", true},  // up, the same port
      {"http://a.b/", "https://a.b:80/", true},
      {"https://a.b/", "http://a.b/", false},          // down
      {"https://a.b:8443/", "http://a.b:8443/", false},
      {"http://a.b:8080/", "https://a.b/", false},     // up, but another port
      {"http://a.b/", "https://a.b:8443/", false},
      {"http://a.b/", "https://c.b/", false},          // up, but another host
      {"http://a.b/", "https://x.a.b/", false},
      {"http://a.b/", "http://a.b:81/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hop_keeps_login(url_origin(c.from), url_origin(c.to)), c.keeps)
        << c.from << " -> " << c.to;
  }
}

class HttpRedirectTest : public ForumTest {};

// Gives only a cookie text, which is what makes http_request follow redirects itself.
HttpRequestOptions with_cookies(std::string* cookies) {
  HttpRequestOptions o;
  o.cookies = cookies;
  return o;
}

// A script bound to one named forum server, "main" or "other", and one path.
forum::Script on(const std::string& server, const std::string& path) {
  forum::Script s;
  s.server = server;
  s.path = path;
  return s;
}

// Puts the Location line first and the body "moved", so a redirect that is not followed shows up
// as that body.
std::string redirect_to(const std::string& location, int status = 302,
                        std::vector<std::string> more = {}) {
  more.insert(more.begin(), "Location: " + location);
  return forum::answer(status, "Moved", more, "moved");
}

// The test expects no Cookie line on the hop to the other server and an unchanged cookie text.
// answer_cookies must report that same text, not evil=1.
TEST_F(HttpRedirectTest, CookieStaysWithItsHostAcrossARedirect) {
  forum::script(on("main", "/start"), redirect_to(forum::other_url("/landing")));
  forum::script(on("other", "/landing"),
                forum::answer(200, "OK", {"Set-Cookie: evil=1"}, "landed"));
  std::string cookies = "sid=secret";
  std::string answer_cookies;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;

  EXPECT_EQ(text_of(http_request(forum::url("/start"), o)), "landed");

  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].server, "main");
  EXPECT_EQ(r[0].header("Cookie"), "sid=secret");
  EXPECT_EQ(r[1].server, "other");
  EXPECT_EQ(r[1].request_line, "GET /landing HTTP/1.1");
  EXPECT_EQ(r[1].header("Cookie"), std::nullopt);
  // The other host's cookie does not enter the cookie text.
  EXPECT_EQ(cookies, "sid=secret");
  EXPECT_EQ(answer_cookies, "sid=secret");
}

TEST_F(HttpRedirectTest, CookieFollowsARedirectOnTheSameHost) {
  // The Set-Cookie on the intermediate redirect (lost=1) is expected to be dropped. Only the final
  // n=1 is merged, ahead of the old item.
  forum::script(on("main", "/a"), redirect_to("/b", 302, {"Set-Cookie: lost=1"}));
  forum::script(on("main", "/b"), redirect_to(forum::url("/c?x=1"), 301));
  forum::script(on("main", "/c"), forum::answer(200, "OK", {"Set-Cookie: n=1"}, "here"));
  std::string cookies = "sid=secret";
  EXPECT_EQ(text_of(http_request(forum::url("/a"), with_cookies(&cookies))), "here");
  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].target, "/b");
  EXPECT_EQ(r[2].target, "/c?x=1");
  for (const auto& request : r) EXPECT_EQ(request.header("Cookie"), "sid=secret");
  // The final answer's cookies are merged, as WinINet would show only those.
  EXPECT_EQ(cookies, "n=1; sid=secret");
}

// Once a hop leaves the origin, the login stays lost for the rest of the chain. Returning to main
// at /c sends no Cookie, and back=1 is not merged.
TEST_F(HttpRedirectTest, OnceAwayTheCookieIsNotSentAgain) {
  forum::script(on("main", "/a"), redirect_to(forum::other_url("/b")));
  forum::script(on("other", "/b"), redirect_to(forum::url("/c")));
  forum::script(on("main", "/c"), forum::answer(200, "OK", {"Set-Cookie: back=1"}, "back"));
  std::string cookies = "sid=secret";
  EXPECT_EQ(text_of(http_request(forum::url("/a"), with_cookies(&cookies))), "back");
  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].header("Cookie"), "sid=secret");
  EXPECT_EQ(r[1].header("Cookie"), std::nullopt);
  EXPECT_EQ(r[2].header("Cookie"), std::nullopt);
  EXPECT_EQ(cookies, "sid=secret");
}

// An empty but given cookie text still makes the client follow redirects itself, so the other
// host's cookie cannot get in through it.
TEST_F(HttpRedirectTest, EmptyCookieTextTakesNoCookieFromAnotherHost) {
  forum::script(on("main", "/a"), redirect_to(forum::other_url("/b")));
  forum::script(on("other", "/b"), forum::answer(200, "OK", {"Set-Cookie: evil=1"}, "b"));
  std::string cookies;
  EXPECT_EQ(text_of(http_request(forum::url("/a"), with_cookies(&cookies))), "b");
  EXPECT_EQ(cookies, "");
}

// With no_redirect, the redirect answer itself is the result: one request, body "moved", and its
// r=1 merged because it came from the origin asked for.
TEST_F(HttpRedirectTest, NoRedirectReturnsTheRedirectAnswer) {
  forum::script(on("main", "/a"), redirect_to(forum::other_url("/b"), 302, {"Set-Cookie: r=1"}));
  std::string cookies = "sid=secret";
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.no_redirect = true;
  EXPECT_EQ(text_of(http_request(forum::url("/a"), o)), "moved");
  EXPECT_EQ(forum::requests().size(), 1u);
  EXPECT_EQ(cookies, "r=1; sid=secret");
}

TEST_F(HttpRedirectTest, WithoutCookiesWinInetFollows) {
  forum::script(on("main", "/a"), redirect_to(forum::other_url("/b")));
  forum::script(on("other", "/b"), forum::answer(200, "OK", {}, "b"));
  EXPECT_EQ(text_of(http_request(forum::url("/a"))), "b");
  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].server, "other");
}

// Requests run POST /p302, GET /done, POST /p307, POST /done. Index 1 shows the 302 turning the
// POST into a bodiless GET. Index 3 shows the 307 keeping verb, body and Cookie line.
TEST_F(HttpRedirectTest, PostBecomesGetAfter302AndStaysPostAfter307) {
  forum::script(on("main", "/p302"), redirect_to("/done", 302));
  forum::script(on("main", "/p307"), redirect_to("/done", 307));
  forum::script(on("main", "/done"), forum::answer(200, "OK", {}, "done"));
  std::string cookies = "sid=secret";
  HttpRequestOptions o;
  o.method = 1;
  o.body_text = "a=1";
  o.cookies = &cookies;
  http_request(forum::url("/p302"), o);
  http_request(forum::url("/p307"), o);
  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].request_line, "GET /done HTTP/1.1");
  EXPECT_EQ(r[1].body, "");
  EXPECT_EQ(r[3].request_line, "POST /done HTTP/1.1");
  EXPECT_EQ(r[3].body, "a=1");
  EXPECT_EQ(r[3].header("Cookie"), "sid=secret");
}

// A self-redirect is followed kMaxRedirects times, giving kMaxRedirects + 1 requests in all, and
// the last redirect answer's body comes back.
TEST_F(HttpRedirectTest, ARedirectLoopEndsAfterTheBound) {
  forum::script(on("main", "/loop"), redirect_to("/loop"));
  std::string cookies = "sid=secret";
  EXPECT_EQ(text_of(http_request(forum::url("/loop"), with_cookies(&cookies))), "moved");
  EXPECT_EQ(forum::requests().size(), static_cast<std::size_t>(kMaxRedirects + 1));
}

// A Location that is not http or https ends the chain at once with the redirect answer.
TEST_F(HttpRedirectTest, RedirectToAnotherSchemeIsNotFollowed) {
  forum::script(on("main", "/a"), redirect_to("ftp://127.0.0.1/x"));
  std::string cookies = "sid=secret";
  EXPECT_EQ(text_of(http_request(forum::url("/a"), with_cookies(&cookies))), "moved");
  EXPECT_EQ(forum::requests().size(), 1u);
}

class HttpsRedirectTest : public ForumTest {
 protected:
  // The base SetUp runs first. The ASSERT then ends the test, printing the reason, when no CA was
  // installed or it could not be trusted.
  void SetUp() override {
    ForumTest::SetUp();
    const TrustedTestCa* ca = ForumCaEnvironment::ca();
    ASSERT_TRUE(ca && ca->trusted()) << (ca ? ca->error() : "no forum CA");
  }
};

TEST_F(HttpsRedirectTest, TheLoginGoesUpToHttpsButNeverBackDown) {
  struct Hop {
    std::string url;
    bool cookie;               // the hop carries the Cookie line
    std::string location = {};  // how the hop before names it, when not by `url`
  };
  const struct {
    const char* name;
    std::vector<Hop> hops;
    std::string cookies_after;  // the final answer sets n=1
  } cases[] = {
      {"http up to https, the same port",
       {{forum::url("/h0"), true}, {forum::https_url("/h1"), true}},
       "n=1; sid=secret"},
      {"https on its own origin, by a relative location",
       {{forum::https_url("/h0"), true}, {forum::https_url("/h1"), true, "/h1"}},
       "n=1; sid=secret"},
      {"https down to http, the same port",
       {{forum::https_url("/h0"), true}, {forum::url("/h1"), false}},
       "sid=secret"},
      {"up to https, then down again",
       {{forum::url("/h0"), true}, {forum::https_url("/h1"), true}, {forum::url("/h2"), false}},
       "sid=secret"},
      {"up to https on another port",
       {{forum::url("/h0"), true}, {forum::other_https_url("/h1"), false}},
       "sid=secret"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a clean forum so that request indexes count from its first hop.
    ASSERT_TRUE(forum::reset());
    const std::size_t last = c.hops.size() - 1;
    // Each /hi redirects to the next hop, using that hop's relative location when one is given.
    // The scripts name only a path, never a server.
    for (std::size_t i = 0; i < last; ++i) {
      const Hop& next = c.hops[i + 1];
      forum::script("/h" + std::to_string(i),
                    redirect_to(next.location.empty() ? next.url : next.location));
    }
    // Only the final hop answers for real, setting n=1 with a path attribute. cookies_after shows
    // that the attribute stays out of the cookie text and that n=1 is merged only when this hop
    // still holds the login.
    forum::script("/h" + std::to_string(last),
                  forum::answer(200, "OK", {"Set-Cookie: n=1; path=/"}, "end"));
    std::string cookies = "sid=secret";
    std::string headers;
    HttpRequestOptions o;
    o.cookies = &cookies;
    o.request_headers = &headers;

    EXPECT_EQ(text_of(http_request(c.hops[0].url, o)), "end");

    const auto r = forum::requests();
    ASSERT_EQ(r.size(), c.hops.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      const Hop& hop = c.hops[i];
      EXPECT_EQ(r[i].target, "/h" + std::to_string(i));
      EXPECT_EQ(r[i].tls, hop.url.compare(0, 8, "https://") == 0) << "hop " << i;
      EXPECT_EQ(r[i].header("Cookie"),
                hop.cookie ? std::optional<std::string>("sid=secret") : std::nullopt)
          << "hop " << i;
    }
    EXPECT_EQ(cookies, c.cookies_after);
    // The header text of the last request, as it really went out.
    EXPECT_EQ(headers, "Accept: */*\r\nReferer: " + c.hops[0].url +
                           "\r\nAccept-Language: zh-cn" +
                           (c.hops[last].cookie ? "\r\nCookie: sid=secret" : ""));
  }
}

// A name the certificate does not list must fail the handshake even though the CA is trusted.
TEST_F(HttpsRedirectTest, ACertificateForAnotherNameIsRefused) {
  // The forum's certificate names its address only; "localhost" reaches the
  // same server, which only works when that address is 127.0.0.1.
  if (forum::host() != "127.0.0.1") GTEST_SKIP() << "the forum is not on 127.0.0.1";
  const std::string by_name = "localhost:" + std::to_string(forum::port()) + "/named";
  forum::script("/named", forum::answer(200, "OK", {}, "named"));
  std::string cookies = "sid=secret";
  // Plain http by localhost proves the name reaches the same server, so the later failure comes
  // from the certificate alone.
  EXPECT_EQ(text_of(http_request("http://" + by_name)), "named");  // the name reaches it
  ASSERT_EQ(forum::requests().size(), 1u);

  // The HTTPS attempt gives an empty body, no request reaches the forum, and the cookie text is
  // left untouched.
  EXPECT_TRUE(http_request("https://" + by_name, with_cookies(&cookies)).empty());
  EXPECT_EQ(forum::requests().size(), 1u);  // no request got through the handshake
  EXPECT_EQ(cookies, "sid=secret");
}

}  // namespace
