// http_request against the local test forum: what goes out, byte for byte,
// and what comes back into the caller's variables.
#include "toolkit/http_request.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>

#include "forum/forum_test.h"

namespace {

// The agent the server sees when the caller's header text names none.
const std::string kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Both conversions go through iterators, so zero bytes inside the data are copied rather than
// ending it.
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Splits on CRLF and always pushes the text after the last one, so "a\r\nb" gives {"a", "b"} and a
// trailing CRLF adds an empty last line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const auto end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
    if (end == std::string::npos) return lines;
    from = end + 2;
  }
}

// Whether `wanted` appear among `lines` in this order (others may stand
// between them: WinINet puts its own Host and User-Agent lines in).
::testing::AssertionResult sent_in_order(const forum::Request& request,
                                         const std::vector<std::string>& wanted) {
  // next counts the wanted lines met so far; a sent line can only match the next wanted one, so
  // the order is checked greedily.
  std::size_t next = 0;
  for (const auto& line : request.header_lines) {
    if (next < wanted.size() && line == wanted[next]) ++next;
  }
  if (next == wanted.size()) return ::testing::AssertionSuccess();
  // next is below wanted.size() here, so wanted[next] is the first line not found.
  auto failure = ::testing::AssertionFailure() << "missing from line \"" << wanted[next]
                                               << "\" on; sent:";
  for (const auto& line : request.header_lines) failure << "\n  " << line;
  return failure;
}

// The one request the forum received.
forum::Request only_request() {
  // EXPECT rather than ASSERT lets the test go on with an empty Request when the count is wrong.
  const auto all = forum::requests();
  EXPECT_EQ(all.size(), 1u);
  return all.empty() ? forum::Request{} : all.front();
}

// Detects Wine by the wine_get_version export of ntdll; NothingListening uses it because the
// header block of a failed send differs there.
bool running_under_wine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class HttpRequestTest : public ForumTest {};

// Checks both sides of one GET: the text written back through request_headers, and the lines the
// forum received in that same order, with one Cookie line and the default agent.
TEST_F(HttpRequestTest, GetWithCookieSendsTheDefaultLinesInOrder) {
  forum::script("/get", forum::answer(200, "OK", {}, "hello"));
  const std::string url = forum::url("/get?a=1&b=2");
  std::string cookies = "sid=abc; u=1";
  std::string headers;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.request_headers = &headers;
  // Set only to show that a GET never sends body_text.
  o.body_text = "never sent with GET";

  EXPECT_EQ(text_of(http_request(url, o)), "hello");

  const std::string expected = "Accept: */*\r\nReferer: " + url +
                               "\r\nAccept-Language: zh-cn\r\nCookie: sid=abc; u=1";
  // request_headers is also an output: after the call it holds the whole extra header text,
  // defaults and cookie line included.
  EXPECT_EQ(headers, expected);
  const auto r = only_request();
  EXPECT_EQ(r.request_line, "GET /get?a=1&b=2 HTTP/1.1");
  EXPECT_TRUE(sent_in_order(r, lines_of(expected)));
  EXPECT_EQ(r.header_count("Cookie"), 1);
  EXPECT_EQ(r.header("User-Agent"), kDefaultAgent);
  EXPECT_EQ(r.body, "");
}

// Cookie text already holding "Cookie:" is appended after a CRLF without a second prefix, and the
// server still reads the value as a=1.
TEST_F(HttpRequestTest, CookieTextHoldingCookieIsSentAfterABareLineBreak) {
  forum::script("/c", forum::answer(200, "OK"));
  std::string cookies = "Cookie: a=1";
  std::string headers = "X-Mine: 1";
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.request_headers = &headers;
  http_request(forum::url("/c"), o);
  EXPECT_EQ(headers, "X-Mine: 1\r\nAccept: */*\r\nReferer: " + forum::url("/c") +
                         "\r\nAccept-Language: zh-cn\r\nCookie: a=1");
  EXPECT_EQ(only_request().header("Cookie"), "a=1");
}

TEST_F(HttpRequestTest, LowerCaseCallerLinesDoNotStopTheDefaults) {
  forum::script("/l", forum::answer(200, "OK"));
  const std::string url = forum::url("/l");
  std::string headers =
      "accept: text/html\r\nreferer: http://elsewhere/\r\ncontent-type: text/plain";
  HttpRequestOptions o;
  o.method = 1;
  o.request_headers = &headers;
  // Method 1 is POST, so the Content-Type default is added as well.
  http_request(url, o);
  EXPECT_EQ(headers, "accept: text/html\r\nreferer: http://elsewhere/\r\ncontent-type: text/plain"
                     "\r\nAccept: */*\r\nReferer: " + url +
                     "\r\nAccept-Language: zh-cn"
                     "\r\nContent-Type: application/x-www-form-urlencoded");
  // WinINet takes header names without regard to case, so the default line
  // that comes later is the one the server sees.
  const auto r = only_request();
  EXPECT_EQ(r.header("Accept"), "*/*");
  EXPECT_EQ(r.header("Referer"), url);
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
}

// Each pass resets the forum so only_request sees a single request; a count of 1 shows that the
// caller's agent takes the place of the default rather than joining it.
TEST_F(HttpRequestTest, UserAgentComesFromTheCallersLine) {
  forum::script("/ua", forum::answer(200, "OK"));
  const struct {
    std::string headers;
    std::string agent;
  } cases[] = {
      {"", kDefaultAgent},
      {"User-Agent:  Tester/2.0 ", "Tester/2.0"},
      {"Accept: */*\r\nUser-Agent: Tester/3.0\r\nX-A: 1", "Tester/3.0"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(forum::reset());
    forum::script("/ua", forum::answer(200, "OK"));
    std::string headers = c.headers;
    HttpRequestOptions o;
    o.request_headers = &headers;
    http_request(forum::url("/ua"), o);
    const auto r = only_request();
    EXPECT_EQ(r.header("User-Agent"), c.agent) << c.headers;
    EXPECT_EQ(r.header_count("User-Agent"), 1) << c.headers;
  }
}

// With body_bytes pointing at an empty vector, body_text is sent and its bytes are written back
// into that vector.
TEST_F(HttpRequestTest, PostSendsBodyTextAndHandsItsBytesBack) {
  forum::script("/post", forum::answer(200, "OK", {}, "posted"));
  Bytes body;
  std::string headers;
  HttpRequestOptions o;
  o.method = 1;
  o.body_text = "name=value&x=%D6%D0";
  o.body_bytes = &body;
  o.request_headers = &headers;
  EXPECT_EQ(text_of(http_request(forum::url("/post"), o)), "posted");
  EXPECT_EQ(text_of(body), "name=value&x=%D6%D0");
  const auto r = only_request();
  EXPECT_EQ(r.request_line, "POST /post HTTP/1.1");
  EXPECT_EQ(r.body, "name=value&x=%D6%D0");
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
}

// raw is built with an explicit length of 6, so its zero bytes stay in the string; a non-empty
// body_bytes is sent instead of body_text and is left unchanged.
TEST_F(HttpRequestTest, BodyBytesWinOverBodyTextAndMayHoldZeroBytes) {
  forum::script("/post", forum::answer(200, "OK"));
  const std::string raw("a\0b\0\0c", 6);
  Bytes body = bytes_of(raw);
  HttpRequestOptions o;
  o.method = 1;
  o.body_text = "ignored";
  o.body_bytes = &body;
  http_request(forum::url("/post"), o);
  EXPECT_EQ(text_of(body), raw);
  EXPECT_EQ(only_request().body, raw);
}

// A POST with neither body source sends an empty body yet still gets the form Content-Type line.
TEST_F(HttpRequestTest, PostWithNothingSendsNoBodyYetTheContentType) {
  forum::script("/post", forum::answer(200, "OK"));
  HttpRequestOptions o;
  o.method = 1;
  http_request(forum::url("/post"), o);
  const auto r = only_request();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
}

// For a GET neither body source is sent, and body_bytes is not overwritten.
TEST_F(HttpRequestTest, GetSendsNoBodyWhateverIsGiven) {
  forum::script("/get", forum::answer(200, "OK"));
  Bytes body = bytes_of("bytes");
  HttpRequestOptions o;
  o.body_text = "text";
  o.body_bytes = &body;
  http_request(forum::url("/get"), o);
  EXPECT_EQ(text_of(body), "bytes");  // left as it was
  const auto r = only_request();
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(r.header("Content-Type"), std::nullopt);
}

// Indices 8 and -1 go out as GET and, like every method other than 1, add no Content-Type line.
TEST_F(HttpRequestTest, MethodTable) {
  const struct {
    int method;
    const char* verb;
  } cases[] = {{0, "GET"},     {1, "POST"},   {2, "HEAD"}, {3, "PUT"},
               {4, "OPTIONS"}, {5, "DELETE"}, {8, "GET"},  {-1, "GET"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(forum::reset());
    forum::script("/m", forum::answer(200, "OK"));
    std::string headers;
    HttpRequestOptions o;
    o.method = c.method;
    o.request_headers = &headers;
    http_request(forum::url("/m"), o);
    const auto r = only_request();
    EXPECT_EQ(r.request_line, std::string(c.verb) + " /m HTTP/1.1") << c.method;
    // Only POST gets the content-type line.
    EXPECT_EQ(headers.find("Content-Type:") != std::string::npos, c.method == 1) << c.method;
  }
}

// Two Set-Cookie lines, one with attributes; only the name=value part before the first ';' reaches
// the cookie lists.
const std::string kTwoCookies = forum::answer(
    200, "OK", {"Set-Cookie: a=1; path=/; HttpOnly", "Set-Cookie: b=2"}, "with cookies");

// answer_cookies is overwritten, not appended to, and answer_headers receives the raw block
// beginning with the status line.
TEST_F(HttpRequestTest, AnswerCookiesWithoutCookiesGiven) {
  forum::script("/set", kTwoCookies);
  std::string answer_cookies = "old";
  std::string answer_headers;
  HttpRequestOptions o;
  o.answer_cookies = &answer_cookies;
  o.answer_headers = &answer_headers;
  EXPECT_EQ(text_of(http_request(forum::url("/set"), o)), "with cookies");
  EXPECT_EQ(answer_cookies, "a=1; b=2");
  // rfind from position 0 is a starts-with test.
  EXPECT_EQ(answer_headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer_headers;
  EXPECT_NE(answer_headers.find("\r\nSet-Cookie: a=1; path=/; HttpOnly\r\n"), std::string::npos);
  EXPECT_NE(answer_headers.find("\r\nSet-Cookie: b=2\r\n"), std::string::npos);
  // Without cookies given no Cookie line of ours goes out.
  EXPECT_EQ(only_request().header("Cookie"), std::nullopt);
}

// The merge gives a=1; b=2; c=3: the answer's b=2 replaces b=0 and "c= 3" loses its space;
// answer_cookies gets the merged text too, while the request carried the text as given.
TEST_F(HttpRequestTest, AnswerCookiesMergedIntoTheCookieText) {
  forum::script("/set", kTwoCookies);
  std::string cookies = "b=0; c= 3";
  std::string answer_cookies;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;
  http_request(forum::url("/set"), o);
  EXPECT_EQ(cookies, "a=1; b=2; c=3");
  EXPECT_EQ(answer_cookies, "a=1; b=2; c=3");
  EXPECT_EQ(only_request().header("Cookie"), "b=0; c= 3");
}

// With merge_answer_cookies false the caller's text stays as it was and answer_cookies holds the
// answer's cookies alone.
TEST_F(HttpRequestTest, NoMergeWhenAskedNot) {
  forum::script("/set", kTwoCookies);
  std::string cookies = "b=0; c= 3";
  std::string answer_cookies;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;
  o.merge_answer_cookies = false;
  http_request(forum::url("/set"), o);
  EXPECT_EQ(cookies, "b=0; c= 3");
  EXPECT_EQ(answer_cookies, "a=1; b=2");
}

// Empty cookie text adds no Cookie line, yet because a pointer was given the merge still runs and
// fills it with the answer's cookies.
TEST_F(HttpRequestTest, EmptyCookieTextIsGivenAndMerged) {
  forum::script("/set", kTwoCookies);
  std::string cookies;
  std::string headers;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.request_headers = &headers;
  http_request(forum::url("/set"), o);
  EXPECT_EQ(headers.find("Cookie"), std::string::npos);
  EXPECT_EQ(only_request().header("Cookie"), std::nullopt);
  EXPECT_EQ(cookies, "a=1; b=2");
}

// The merge normalises even without answer cookies: spaces around name and value go, the first x
// wins over x=2, and y=deleted and the empty item after the last ';' vanish, leaving x=1.
TEST_F(HttpRequestTest, AnswerWithoutCookiesStillNormalisesTheCookieText) {
  forum::script("/plain", forum::answer(200, "OK", {}, "x"));
  std::string cookies = " x = 1 ;x=2; y=deleted;";
  std::string answer_cookies = "old";
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;
  http_request(forum::url("/plain"), o);
  EXPECT_EQ(cookies, "x=1");
  EXPECT_EQ(answer_cookies, "x=1");

  answer_cookies = "old";
  // Without a cookie pointer there is no merge, so answer_cookies becomes empty instead of keeping
  // "old".
  HttpRequestOptions bare;
  bare.answer_cookies = &answer_cookies;
  http_request(forum::url("/plain"), bare);
  EXPECT_EQ(answer_cookies, "");
}

TEST_F(HttpRequestTest, OtherSetCookieSpellingsContributeNothing) {
  // Wine rebuilds the header block with ": " after every name, so a line
  // without the space is tested on answer_cookie_list alone.
  forum::script("/set", forum::answer(200, "OK",
                                      {"set-cookie: a=1", "SET-COOKIE: b=2", "Set-Cookie: c=3"}));
  std::string answer_cookies;
  HttpRequestOptions o;
  o.answer_cookies = &answer_cookies;
  http_request(forum::url("/set"), o);
  // Only the exact "Set-Cookie" spelling is picked up, so c=3 alone remains.
  EXPECT_EQ(answer_cookies, "c=3");
}

// Five requests in order: /store gives WinINet a cookie, /look shows it coming back, /look with
// cookie text sends that text alone, /feed answers with a cookie while cookie text is given, and
// the last /look shows the stored cookie but not the fed one.
TEST_F(HttpRequestTest, WinInetCookieStoreIsNeitherUsedNorFedWithCookiesGiven) {
  // A session cookie per run, so nothing a former run left can matter.
  const std::string stored =
      "stored" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  forum::script("/store", forum::answer(200, "OK", {"Set-Cookie: " + stored + "=1; path=/"}));
  forum::Script fed;
  fed.path = "/feed";
  forum::script(fed, forum::answer(200, "OK", {"Set-Cookie: fed" + stored + "=1; path=/"}));
  forum::script("/look", forum::answer(200, "OK"));

  http_request(forum::url("/store"));  // WinINet keeps this one
  http_request(forum::url("/look"));   // and sends it back: the store works
  std::string cookies = "mine=1";
  HttpRequestOptions o;
  o.cookies = &cookies;
  http_request(forum::url("/look"), o);  // our cookie text only
  http_request(forum::url("/feed"), o);  // answered with a cookie: not for the store
  http_request(forum::url("/look"));     // the store never saw it

  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 5u);
  // The store may hold cookies of earlier tests as well.
  EXPECT_NE(r[1].header("Cookie").value_or("").find(stored + "=1"), std::string::npos);
  // Cookie text was given for r[2], so exactly one Cookie line went out, carrying that text
  // without the stored cookie.
  EXPECT_EQ(r[2].header("Cookie"), "mine=1");
  EXPECT_EQ(r[2].header_count("Cookie"), 1);
  const std::string last = r[4].header("Cookie").value_or("");
  EXPECT_NE(last.find(stored + "=1"), std::string::npos);
  EXPECT_EQ(last.find("fed"), std::string::npos) << last;
}

// Error status codes still return their body, and their Set-Cookie lines are still picked up.
TEST_F(HttpRequestTest, ErrorAnswersReturnTheirBody) {
  forum::script("/missing", forum::answer(404, "Not Found", {"Set-Cookie: e=404"}, "not here"));
  forum::script("/broken", forum::answer(500, "Internal Server Error", {}, "it broke"));
  std::string answer_cookies;
  HttpRequestOptions o;
  o.answer_cookies = &answer_cookies;
  EXPECT_EQ(text_of(http_request(forum::url("/missing"), o)), "not here");
  EXPECT_EQ(answer_cookies, "e=404");
  EXPECT_EQ(text_of(http_request(forum::url("/broken"))), "it broke");
}

TEST_F(HttpRequestTest, BodyWithZeroBytesOverManyReads) {
  std::string body;
  // Every seventh byte is zero (i = 0, 7, 14, ...) and the others are letters, e.g. i = 1 gives
  // 'b'; 5000 bytes take more than one read.
  for (int i = 0; i < 5000; ++i) body += static_cast<char>(i % 7 == 0 ? 0 : 'a' + i % 26);
  forum::script("/bin", forum::answer(200, "OK", {"Content-Type: application/octet-stream"}, body));
  forum::script("/open", forum::answer(200, "OK", {}, std::string("x\0y", 3), false));
  EXPECT_EQ(text_of(http_request(forum::url("/bin"))), body);
  // An answer without Content-Length ends when the connection does.
  EXPECT_EQ(text_of(http_request(forum::url("/open"))), std::string("x\0y", 3));
}

// Wine cuts a single header line at 4096 bytes as it reads it, so the blocks
// below are made of two pad lines. The block WinINet hands back is the status
// line and the header lines, each ended by CRLF, and one more CRLF.
std::string padded_answer(const std::string& cookie, std::size_t pad) {
  // One more unit of pad adds two bytes to the header block, one per pad line, which the two tests
  // below use to land on 5000 and 4999 bytes.
  return forum::answer(200, "OK",
                       {"Set-Cookie: " + cookie, "X-Pad: " + std::string(pad, 'p'),
                        "X-Pad2: " + std::string(pad, 'q')},
                       "big");
}

// A 5000-byte block leaves no room for the terminating zero, so answer_headers comes back as 5000
// spaces, the text answer_cookie_list turns into no cookies.
TEST_F(HttpRequestTest, HeaderBlockOver5000BytesTakesNoCookie) {
  // 17 + 19 + (9 + 2462) + (10 + 2462) + 19 ("Content-Length: 3") + 2 =
  // 5000 bytes, and the terminating zero needs one more.
  forum::script("/big", padded_answer("big=1", 2462));
  std::string cookies = "k=1";
  std::string answer_cookies;
  std::string answer_headers;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;
  o.answer_headers = &answer_headers;
  o.merge_answer_cookies = false;
  EXPECT_EQ(text_of(http_request(forum::url("/big"), o)), "big");
  EXPECT_EQ(answer_headers, std::string(5000, ' '));
  EXPECT_EQ(answer_cookies, "");

  // With the merge, the cookie text only passes through its normal form.
  o.merge_answer_cookies = true;
  // Only the merge is switched on; the answer still yields no cookies, so k=1 keeps its normal
  // form.
  http_request(forum::url("/big"), o);
  EXPECT_EQ(cookies, "k=1");
  EXPECT_EQ(answer_cookies, "k=1");
}

// Against the 5000-byte block the cookie is one byte longer and each pad one byte shorter: 5000 +
// 1 - 2 = 4999, which fits with its zero, so the cookie is read.
TEST_F(HttpRequestTest, HeaderBlockOf4999BytesIsRead) {
  forum::script("/fits", padded_answer("big=12", 2461));
  std::string answer_cookies;
  std::string answer_headers;
  HttpRequestOptions o;
  o.answer_cookies = &answer_cookies;
  o.answer_headers = &answer_headers;
  http_request(forum::url("/fits"), o);
  EXPECT_EQ(answer_headers.size(), 4999u);
  EXPECT_EQ(answer_cookies, "big=12");
}

// The forum waits 1500 ms; the 1400 ms lower bound leaves slack for timer granularity while still
// showing that the call waited for the answer.
TEST_F(HttpRequestTest, SlowAnswerIsWaitedFor) {
  forum::Script slow;
  slow.path = "/slow";
  slow.delay_ms = 1500;
  forum::script(slow, forum::answer(200, "OK", {}, "late"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(text_of(http_request(forum::url("/slow"))), "late");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1400);
}

// Nothing listens on that port, so the send fails; the call returns an empty body, yet the outputs
// are still written.
TEST_F(HttpRequestTest, NothingListening) {
  const std::string url =
      "http://" + forum::host() + ":" + std::to_string(forum::unused_port()) + "/x";
  std::string cookies = " a=1 ";
  std::string answer_cookies = "old";
  std::string headers;
  std::string answer_headers = "old";
  Bytes body;
  HttpRequestOptions o;
  o.method = 1;
  o.body_text = "t";
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;
  o.request_headers = &headers;
  o.answer_headers = &answer_headers;
  o.body_bytes = &body;
  EXPECT_TRUE(http_request(url, o).empty());
  // The send failed unnoticed: the header text, the body hand-back and the
  // merge still happened.
  EXPECT_EQ(headers, "Accept: */*\r\nReferer: " + url +
                         "\r\nAccept-Language: zh-cn"
                         "\r\nContent-Type: application/x-www-form-urlencoded"
                         "\r\nCookie:  a=1 ");
  EXPECT_EQ(text_of(body), "t");
  if (running_under_wine()) {
    // Wine answers the header query of a request that never got an answer
    // with an empty block ("\r\n") instead of failing it.
    EXPECT_EQ(answer_headers, "\r\n");
  } else {
    // Outside Wine the failed header query leaves the 5000-space text, from which no cookies are
    // read.
    EXPECT_EQ(answer_headers, std::string(5000, ' '));
  }
  // The merge trims " a=1 " to a=1 although no answer arrived, while the header text above carried
  // it untrimmed after "Cookie: ", hence two spaces there.
  EXPECT_EQ(cookies, "a=1");
  EXPECT_EQ(answer_cookies, "a=1");

  // Without cookies given there is no merge: the answer cookies stay empty.
  answer_cookies = "old";
  HttpRequestOptions bare;
  bare.answer_cookies = &answer_cookies;
  // Without a cookie pointer answer_cookies is emptied, as with an answer that sets none.
  EXPECT_TRUE(http_request(url, bare).empty());
  EXPECT_EQ(answer_cookies, "");
}

// Unlike a failed send, a request that cannot be opened leaves every output exactly as it was,
// body_bytes included.
TEST_F(HttpRequestTest, RequestThatCannotBeOpenedChangesNothing) {
  // No host at all: InternetConnectA refuses it.
  std::string cookies = " a=1 ";
  std::string answer_cookies = "ac";
  std::string headers = "X: 1";
  std::string answer_headers = "ah";
  Bytes body;
  HttpRequestOptions o;
  o.method = 1;
  o.body_text = "t";
  o.cookies = &cookies;
  o.answer_cookies = &answer_cookies;
  o.request_headers = &headers;
  o.answer_headers = &answer_headers;
  o.body_bytes = &body;
  EXPECT_TRUE(http_request("http:///x", o).empty());
  EXPECT_EQ(cookies, " a=1 ");
  EXPECT_EQ(answer_cookies, "ac");
  EXPECT_EQ(headers, "X: 1");
  EXPECT_EQ(answer_headers, "ah");
  EXPECT_TRUE(body.empty());
}

TEST_F(HttpRequestTest, ReceiveTimeoutIsWindowsDefault) {
  // The receive time-out in force unless a test changes it.
  EXPECT_EQ(http_receive_timeout_ms(), 30000u);
}

TEST_F(HttpRequestTest, AnswerThatNeverComesEndsAtTheReceiveTimeout) {
  // The real time-out is 30 s; a second shows the same thing.
  set_http_receive_timeout_ms_for_tests(1000);
  forum::Script stall;
  stall.path = "/stall";
  stall.action = forum::Action::Hang;
  stall.hang_ms = 20000;
  forum::script(stall, "");
  std::string cookies = "a=1";
  std::string answer_headers;
  HttpRequestOptions o;
  o.cookies = &cookies;
  o.answer_headers = &answer_headers;
  const auto start = std::chrono::steady_clock::now();
  const Bytes body = http_request(forum::url("/stall"), o);
  const auto took = std::chrono::steady_clock::now() - start;
  // Restored right after the call, before any check, so later tests get the default.
  set_http_receive_timeout_ms_for_tests(30000);

  EXPECT_TRUE(body.empty());
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 10000);
  EXPECT_EQ(cookies, "a=1");
  // The request did reach the forum; only the answer never came.
  EXPECT_EQ(only_request().target, "/stall");
}

}  // namespace
