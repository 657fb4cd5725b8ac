#include "companion/forum_request.h"

#include "toolkit/cookie_merge.h"
#include "toolkit/http_request.h"

Bytes forum_request(const std::string& url, SharedText& cookies) {
  std::string sent = cookies.get();
  std::string answer_cookies;
  HttpRequestOptions options;
  options.cookies = &sent;
  options.answer_cookies = &answer_cookies;
  // The client would merge into our copy; the merge that counts is the one
  // into the shared text below.
  options.merge_answer_cookies = false;
  Bytes body = http_request(url, options);
  cookies.update([&](std::string& current) { merge_cookies(current, answer_cookies); });
  return body;
}
