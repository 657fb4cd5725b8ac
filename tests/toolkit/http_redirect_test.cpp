// Redirects followed by the client itself: with a cookie text given, http_request
// follows redirects itself and hands the Cookie line, and takes Set-Cookie
// answers, only while every hop stays on the scheme, host and port asked for.
#include "toolkit/http_redirect.h"

#include <gtest/gtest.h>

#include "forum/forum_test.h"
#include "toolkit/http_request.h"

namespace {

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(HttpRedirectRules, StatusCodes) {
  for (int status : {301, 302, 303, 307}) EXPECT_TRUE(is_followed_redirect(status)) << status;
  for (int status : {0, 200, 300, 304, 305, 308, 404}) {
    EXPECT_FALSE(is_followed_redirect(status)) << status;
  }
}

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

class HttpRedirectTest : public ForumTest {};

HttpRequestOptions with_cookies(std::string* cookies) {
  HttpRequestOptions o;
  o.cookies = cookies;
  return o;
}

forum::Script on(const std::string& server, const std::string& path) {
  forum::Script s;
  s.server = server;
  s.path = path;
  return s;
}

std::string redirect_to(const std::string& location, int status = 302,
                        std::vector<std::string> more = {}) {
  more.insert(more.begin(), "Location: " + location);
  return forum::answer(status, "Moved", more, "moved");
}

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

TEST_F(HttpRedirectTest, EmptyCookieTextTakesNoCookieFromAnotherHost) {
  forum::script(on("main", "/a"), redirect_to(forum::other_url("/b")));
  forum::script(on("other", "/b"), forum::answer(200, "OK", {"Set-Cookie: evil=1"}, "b"));
  std::string cookies;
  EXPECT_EQ(text_of(http_request(forum::url("/a"), with_cookies(&cookies))), "b");
  EXPECT_EQ(cookies, "");
}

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

TEST_F(HttpRedirectTest, ARedirectLoopEndsAfterTheBound) {
  forum::script(on("main", "/loop"), redirect_to("/loop"));
  std::string cookies = "sid=secret";
  EXPECT_EQ(text_of(http_request(forum::url("/loop"), with_cookies(&cookies))), "moved");
  EXPECT_EQ(forum::requests().size(), static_cast<std::size_t>(kMaxRedirects + 1));
}

TEST_F(HttpRedirectTest, RedirectToAnotherSchemeIsNotFollowed) {
  forum::script(on("main", "/a"), redirect_to("ftp://127.0.0.1/x"));
  std::string cookies = "sid=secret";
  EXPECT_EQ(text_of(http_request(forum::url("/a"), with_cookies(&cookies))), "moved");
  EXPECT_EQ(forum::requests().size(), 1u);
}

}  // namespace
