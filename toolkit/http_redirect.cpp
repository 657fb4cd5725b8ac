/*
 * Rules for following HTTP redirects: which statuses are followed, which verb the next request
 * uses, whether a hop keeps the login, and the scheme, host and path that a redirect starts from.
 */
#include "toolkit/http_redirect.h"

#include "platform/text.h"
#include "toolkit/http_request_steps.h"
#include "toolkit/url_parts.h"

bool is_followed_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307;
}

std::string verb_after_redirect(const std::string& verb, int status) {
  // 307 keeps any verb, while 301, 302 and 303 turn a POST, for example, into GET.
  if (verb == "GET" || verb == "HEAD" || status == 307) return verb;
  return "GET";
}

Origin url_origin(const std::string& url) {
  return Origin{is_https_url(url), url_host(url), url_port(url)};
}

bool hop_keeps_login(const Origin& from, const Origin& to) {
  if (from == to) return true;
  const bool upgrade = !from.https && to.https && from.host == to.host;
  // Login survives only on the same origin or an http-to-https upgrade on the same host. An
  // upgrade keeps it with the same port or with 80 to 443, but https to http never does.
  return upgrade && (from.port == to.port || (from.port == 80 && to.port == 443));
}

std::string redirect_base_url(const std::string& url) {
  return (is_https_url(url) ? "https://" : "http://") + url_host(url, false, true) +
         url_path(url);
}

bool is_http_url(const std::string& url) {
  const std::string head = txt::to_lower(txt::left(url, 8));
  return head == "https://" || txt::left(head, 7) == "http://";
}
