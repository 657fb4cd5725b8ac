#include "toolkit/http_request.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "toolkit/cookie_merge.h"
#include "toolkit/http_redirect.h"
#include "toolkit/http_request_steps.h"
#include "toolkit/url_parts.h"
#include "toolkit/wininet_handle.h"

static_assert(kFlagReload == INTERNET_FLAG_RELOAD && kFlagNeedFile == INTERNET_FLAG_NEED_FILE &&
              kFlagNoCookies == INTERNET_FLAG_NO_COOKIES &&
              kFlagNoAutoRedirect == INTERNET_FLAG_NO_AUTO_REDIRECT &&
              kFlagSecure == INTERNET_FLAG_SECURE &&
              kFlagIgnoreRedirectToHttps == INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS,
              "our flag values are WinINet's");

namespace {

constexpr unsigned long kDefaultReceiveTimeoutMs = 30000;
std::atomic<unsigned long> g_receive_timeout_ms{kDefaultReceiveTimeoutMs};

constexpr DWORD kReadPiece = 1024;
constexpr DWORD kAnswerHeaderBuffer = 5000;

// One request on its own connection. Members go in reverse order, so the
// request handle is closed before its connection.
struct Exchange {
  InternetHandle connection;
  InternetHandle request;

  explicit operator bool() const { return static_cast<bool>(request); }
  void close() {
    request.reset();
    connection.reset();
  }
};

// The connection to the URL's host and port and the request for its path;
// both empty on failure. The receive time-out goes on the request handle,
// where Wine honours it (a session-wide one is ignored there).
Exchange open_exchange(HINTERNET internet, const std::string& url, const std::string& verb,
                       std::uint32_t flags) {
  Exchange x;
  x.connection.reset(InternetConnectA(internet, url_host(url).c_str(),
                                      static_cast<INTERNET_PORT>(url_port(url)), nullptr,
                                      nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!x.connection) return x;
  x.request.reset(HttpOpenRequestA(x.connection.get(), verb.c_str(), url_path(url).c_str(),
                                   "HTTP/1.1", nullptr, nullptr, flags, 0));
  if (!x.request) {
    x.connection.reset();
    return x;
  }
  DWORD timeout = g_receive_timeout_ms.load();
  InternetSetOptionA(x.request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  return x;
}

// Without `body` the request goes as a GET does: an empty text, not null,
// and length 0. The result is not looked at: a failed send shows as an empty
// answer, and everything after it runs as usual.
void send_request(HINTERNET request, const std::string& headers, const Bytes* body) {
  char empty[] = "";
  LPVOID data = empty;
  DWORD length = 0;
  if (body) {
    data = body->empty() ? nullptr : const_cast<std::uint8_t*>(body->data());
    length = static_cast<DWORD>(body->size());
  }
  HttpSendRequestA(request, headers.c_str(), static_cast<DWORD>(headers.size()), data, length);
}

// 1024-byte pieces until a read gives none; a failed read ends the body with
// what came before it.
Bytes read_body(HINTERNET request) {
  Bytes body;
  Bytes buffer(kReadPiece, 0);
  for (;;) {
    DWORD count = 0;
    if (!InternetReadFile(request, buffer.data(), kReadPiece, &count)) count = 0;
    if (count == 0) break;
    body.insert(body.end(), buffer.begin(), buffer.begin() + count);
  }
  return body;
}

// The raw header block in a 5000-byte buffer of spaces. A block that does not
// fit makes the query fail and leaves the spaces, so no cookie is taken from
// an answer whose headers are that large.
std::string raw_answer_headers(HINTERNET request) {
  std::string raw(kAnswerHeaderBuffer, ' ');
  DWORD length = kAnswerHeaderBuffer;
  HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, &raw[0], &length, nullptr);
  raw.erase(std::find(raw.begin(), raw.end(), '\0'), raw.end());
  return raw;
}

int status_code(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    return 0;
  }
  return static_cast<int>(status);
}

// A text that a WinINet query or call writes into a buffer of our size,
// retried once with the size it asks for.
template <typename Call>
std::string query_text(Call call) {
  std::string text(2048, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD size = static_cast<DWORD>(text.size());
    if (call(&text[0], &size)) {
      text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
      return text;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    text.assign(size + 2, '\0');
  }
  return {};
}

// The absolute URL that a redirect answer points to, resolved as WinINet
// does; empty when it names none.
std::string redirect_target(HINTERNET request, const std::string& current_url) {
  const std::string location = query_text([&](char* buffer, DWORD* size) {
    return HttpQueryInfoA(request, HTTP_QUERY_LOCATION, buffer, size, nullptr);
  });
  if (location.empty()) return {};
  const std::string base = redirect_base_url(current_url);
  return query_text([&](char* buffer, DWORD* size) {
    return InternetCombineUrlA(base.c_str(), location.c_str(), buffer, size,
                               ICU_ENCODE_SPACES_ONLY);
  });
}

}  // namespace

unsigned long http_receive_timeout_ms() { return g_receive_timeout_ms.load(); }

void set_http_receive_timeout_ms_for_tests(unsigned long milliseconds) {
  g_receive_timeout_ms.store(milliseconds);
}

Bytes http_request(const std::string& url, const HttpRequestOptions& options) {
  // An unknown method index is a GET; a "User-Agent:" line of the caller's
  // names the agent.
  const int method = normalise_method(options.method);
  std::string verb = method_verb(method);
  const bool https = is_https_url(url);
  const std::string caller_headers =
      options.request_headers ? *options.request_headers : std::string();
  const std::string agent = user_agent_for(caller_headers);

  // Never any flag that relaxes certificate checks: the forum's login cookie
  // travels on this connection.
  InternetHandle internet;
  if (options.proxy.empty()) {
    internet.reset(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  } else {
    const std::string proxy_list = proxy_list_for(options.proxy, https);
    internet.reset(
        InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxy_list.c_str(), "", 0));
  }
  if (!internet) return {};

  // With a cookie text given, WinINet follows no redirect: the loop below
  // does, so that the cookie goes only where the login belongs.
  const bool cookies_given = options.cookies != nullptr;
  const bool follow_here = cookies_given && !options.no_redirect;
  const auto flags_for = [&](bool hop_https) {
    return request_flags(cookies_given, options.no_redirect, hop_https) |
           (follow_here ? kFlagNoAutoRedirect : 0);
  };

  Exchange exchange = open_exchange(internet.get(), url, verb, flags_for(https));
  if (!exchange) return {};

  // Nothing of the caller's variables changes before this point, so a
  // request that cannot even be opened leaves them all as they were.
  std::string headers = caller_headers;
  add_default_header_lines(headers, url, method);
  const std::string headers_without_cookie = headers;
  add_cookie_line(headers, cookies_given ? *options.cookies : std::string());
  const std::string* sent_headers = &headers;

  Bytes own_body;
  Bytes& body = options.body_bytes ? *options.body_bytes : own_body;
  if (method != 0 && body.empty()) body.assign(options.body_text.begin(), options.body_text.end());
  bool with_body = method != 0;
  send_request(exchange.request.get(), headers, with_body ? &body : nullptr);

  // The Cookie line, and the pick-up of Set-Cookie values, only while every
  // hop keeps the login; once one has lost it, it stays lost.
  bool keeps_login = true;
  if (follow_here) {
    Origin origin = url_origin(url);
    std::string at = url;
    for (int hop = 0; hop < kMaxRedirects; ++hop) {
      const int status = status_code(exchange.request.get());
      if (!is_followed_redirect(status)) break;
      const std::string next = redirect_target(exchange.request.get(), at);
      if (!is_http_url(next)) break;
      const std::string next_verb = verb_after_redirect(verb, status);
      Exchange next_exchange =
          open_exchange(internet.get(), next, next_verb, flags_for(is_https_url(next)));
      if (!next_exchange) break;  // the redirect answer is the answer
      exchange.close();
      exchange = std::move(next_exchange);
      const Origin next_origin = url_origin(next);
      keeps_login = keeps_login && hop_keeps_login(origin, next_origin);
      origin = next_origin;
      if (next_verb != verb) with_body = false;
      verb = next_verb;
      at = next;
      sent_headers = keeps_login ? &headers : &headers_without_cookie;
      send_request(exchange.request.get(), *sent_headers, with_body ? &body : nullptr);
    }
  }
  // The caller sees what the last request really carried.
  if (options.request_headers) *options.request_headers = *sent_headers;

  Bytes answer = read_body(exchange.request.get());
  const std::string raw_headers = raw_answer_headers(exchange.request.get());
  if (options.answer_headers) *options.answer_headers = raw_headers;
  exchange.close();
  internet.reset();

  // The merge runs whenever a cookie text was given, also with nothing new
  // to merge, so the caller's text always comes back in its normal form.
  std::string answer_cookies = keeps_login ? answer_cookie_list(raw_headers) : std::string();
  if (options.merge_answer_cookies && cookies_given) {
    answer_cookies = merge_cookies(*options.cookies, answer_cookies);
  }
  if (options.answer_cookies) *options.answer_cookies = answer_cookies;
  return answer;
}
