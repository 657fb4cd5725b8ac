// The parts of the HTTP client that need no server: verb, scheme, agent,
// proxy list, flags, default header lines and the Set-Cookie pick-up.
#include "toolkit/http_request_steps.h"

#include <gtest/gtest.h>

#include "toolkit/url_parts.h"

namespace {

// method_verb looks the index up in an eight-entry table, 0 to 7 in the order of the verbs below;
// any index outside it, such as 8 or -1, falls back to GET, and normalise_method turns it into 0,
// the GET index.
TEST(HttpMethod, TableAndOutOfRange) {
  const char* const verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE",
                               "CONNECT"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(method_verb(i), verbs[i]);
  EXPECT_STREQ(method_verb(8), "GET");
  EXPECT_STREQ(method_verb(-1), "GET");
  EXPECT_EQ(normalise_method(8), 0);
  EXPECT_EQ(normalise_method(-1), 0);
}

// The letter case of the scheme does not matter, the port is 443 or 80 unless the URL names one
// (8443 here), and a URL without any scheme counts as plain http.
TEST(HttpScheme, SecureFlagAndPortFollowTheScheme) {
  const struct {
    std::string url;
    bool https;
    int port;
    std::uint32_t scheme_flag;
  } cases[] = {
      {"https://a.b/", true, 443, kFlagSecure},
      {"HTTPS://A.B/x", true, 443, kFlagSecure},
      {"HtTpS://a.b:8443/", true, 8443, kFlagSecure},
      {"http://a.b/", false, 80, kFlagIgnoreRedirectToHttps},
      {"a.b/", false, 80, kFlagIgnoreRedirectToHttps},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_https_url(c.url), c.https) << c.url;
    EXPECT_EQ(url_port(c.url), c.port) << c.url;
    const std::uint32_t flags = request_flags(false, false, is_https_url(c.url));
    // Masking keeps only the two scheme bits, so each case asserts that exactly one of them is
    // set: kFlagSecure for https, kFlagIgnoreRedirectToHttps otherwise.
    EXPECT_EQ(flags & (kFlagSecure | kFlagIgnoreRedirectToHttps), c.scheme_flag) << c.url;
  }
}

// The two bits in always are set whatever the arguments; the first argument adds 0x80000, the
// second 0x200000, and the third replaces 0x4000 with 0x800000, so the last row carries no 0x4000.
TEST(HttpFlags, Table) {
  const std::uint32_t always = 0x80000000u | 0x10u;
  EXPECT_EQ(request_flags(false, false, false), always | 0x4000u);
  EXPECT_EQ(request_flags(true, false, false), always | 0x80000u | 0x4000u);
  EXPECT_EQ(request_flags(false, true, false), always | 0x200000u | 0x4000u);
  EXPECT_EQ(request_flags(false, false, true), always | 0x800000u);
  EXPECT_EQ(request_flags(true, true, true), always | 0x80000u | 0x200000u | 0x800000u);
}

// The value of a "User-Agent:" line spelled exactly so and not empty is taken trimmed, up to that
// line's CRLF; headers naming no agent give kDefaultUserAgent, and every other case falls to the
// first-colon rule, whose result can span several lines.
TEST(HttpUserAgent, Rules) {
  const struct {
    std::string headers, agent;
  } cases[] = {
      {"", kDefaultUserAgent},
      {"Accept: */*", kDefaultUserAgent},
      {"User-Agent: Foo/1.0 ", "Foo/1.0"},
      {"Accept: x\r\nUser-Agent:  Foo\r\nReferer: r", "Foo"},
      // Another letter case: the trimmed text after the first ":" of it all.
      {"user-agent: Foo", "Foo"},
      {"Accept: x\r\nuser-agent: Foo", "x\r\nuser-agent: Foo"},
      // An empty value does the same.
      {"Accept: x\r\nUser-Agent: \r\nReferer: r", "x\r\nUser-Agent: \r\nReferer: r"},
  };
  for (const auto& c : cases) EXPECT_EQ(user_agent_for(c.headers), c.agent) << c.headers;
}

// With true the proxy address is returned unchanged; with false it gets an "http=" prefix.
TEST(HttpProxy, ListBySchema) {
  EXPECT_EQ(proxy_list_for("127.0.0.1:3128", true), "127.0.0.1:3128");
  EXPECT_EQ(proxy_list_for("127.0.0.1:3128", false), "http=127.0.0.1:3128");
}

// Defaults follow the caller's text, joined by CRLF only when that text is non-empty; cookie text
// already containing "Cookie:" anywhere is appended as it stands, other non-empty text gets a
// "Cookie: " prefix, and empty text adds nothing.
TEST(HttpDefaultHeaders, Lines) {
  const std::string url = "http://a.b/x?y=1";
  const struct {
    std::string headers;
    int method;
    std::string cookies;
    std::string sent;
  } cases[] = {
      {"", 0, "a=1; b=2",
       "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn\r\nCookie: a=1; b=2"},
      {"", 0, "", "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn"},
      {"", 0, "Cookie: a=1", "Accept: */*\r\nReferer: " + url +
                                 "\r\nAccept-Language: zh-cn\r\nCookie: a=1"},
      {"", 0, "x=1; XCookie: y", "Accept: */*\r\nReferer: " + url +
                                     "\r\nAccept-Language: zh-cn\r\nx=1; XCookie: y"},
      {"", 1, "",
       "Accept: */*\r\nReferer: " + url +
           "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded"},
      {"", 3, "", "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn"},
      // Lower-case lines of the caller do not stop the defaults.
      {"accept: a\r\nreferer: r\r\ncontent-type: c", 1, "",
       "accept: a\r\nreferer: r\r\ncontent-type: c\r\nAccept: */*\r\nReferer: " + url +
           "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded"},
      // Lines the caller wrote in the same case stop them, wherever they are.
      {"X: 1\r\nAccept: a\r\nReferer: r\r\nAccept-Language: en\r\nContent-Type: c", 1, "",
       "X: 1\r\nAccept: a\r\nReferer: r\r\nAccept-Language: en\r\nContent-Type: c"},
      // The search looks anywhere: "Accept:" inside another line counts.
      {"X-Accept: 1", 0, "", "X-Accept: 1\r\nReferer: " + url + "\r\nAccept-Language: zh-cn"},
  };
  // The defaults go in before the cookie line, so each expected text that has a Cookie line ends
  // with it.
  for (const auto& c : cases) {
    std::string headers = c.headers;
    add_default_header_lines(headers, url, c.method);
    add_cookie_line(headers, c.cookies);
    EXPECT_EQ(headers, c.sent) << c.headers << " / method " << c.method;
  }
}

// Each "Set-Cookie: " line gives its value up to the first ';', trimmed, and the values are joined
// with "; "; the 5000-space text is what http_request stores when the header block cannot be read,
// so that text must yield no cookies.
TEST(HttpAnswerCookies, SetCookieLines) {
  const struct {
    const char* what;
    std::string headers, cookies;
  } cases[] = {
      {"with and without attributes",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n\r\n", "a=1; b=2"},
      {"no Set-Cookie line", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
      {"other letter case or no space after the colon",
       "HTTP/1.1 200 OK\r\nset-cookie: a=1\r\nSet-Cookie:b=2\r\nSET-COOKIE: c=3\r\n", ""},
      {"an empty value still counts", "Set-Cookie: \r\nSet-Cookie: b=2", "; b=2"},
      {"every Set-Cookie: of a line without ';' goes, in any case",
       "Set-Cookie: a=set-cookie:1", "a=1"},
      {"the value is cut before the first ';'", "Set-Cookie:  a = 1 ;b=2", "a = 1"},
      {"5000 spaces give nothing", std::string(5000, ' '), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(answer_cookie_list(c.headers), c.cookies) << c.what;
}

}  // namespace
