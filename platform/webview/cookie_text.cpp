/*
 * Turns a cookie text into a batch: the domain with a trailing slash, and its non-empty ";
 * "-separated pieces.
 */
#include "platform/webview/cookie_text.h"

#include "platform/text.h"

namespace webview {

CookieBatch split_cookie_text(const std::string& domain, const std::string& cookie_text) {
  CookieBatch batch;
  batch.domain = domain;
  // An empty domain becomes "/", whose host part is empty, so store_cookies keeps nothing for it.
  if (batch.domain.empty() || batch.domain.back() != '/') batch.domain += '/';
  for (std::string& piece : txt::split(txt::replace_all(cookie_text, "\r\n", ""), "; ")) {
    if (!piece.empty()) batch.pieces.push_back(std::move(piece));
  }
  return batch;
}

std::string cookie_host(const std::string& domain) {
  return domain.substr(0, domain.find('/'));
}

}  // namespace webview
