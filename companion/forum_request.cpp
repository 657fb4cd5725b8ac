#include "companion/forum_request.h"

#include "toolkit/cookie_merge.h"
#include "toolkit/http_request.h"

Bytes forum_request(const std::string& url, SharedText& cookies) {
  std::string sent = cookies.get();
  std::string answer_cookies;
  // Given empty, so the client adds its default lines as it would anyway; it
  // fills this in only once the request has been opened.
  std::string request_headers;
  HttpRequestOptions options;
  options.cookies = &sent;
  options.answer_cookies = &answer_cookies;
  options.request_headers = &request_headers;
  // The client would merge into our copy; the merge that counts is the one
  // into the shared text below.
  options.merge_answer_cookies = false;
  Bytes body = http_request(url, options);
  // A request that could not even be opened leaves the cookie text as it was,
  // as the client leaves every variable of its caller then.
  if (request_headers.empty()) return body;
  cookies.update([&](std::string& current) { merge_cookies(current, answer_cookies); });
  return body;
}
