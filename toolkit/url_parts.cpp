#include "toolkit/url_parts.h"

#include "platform/text.h"
#include "toolkit/text_between.h"

namespace {

int length(const std::string& text) { return static_cast<int>(text.size()); }

// The host is whatever stands between the scheme and the next "/"; a missing
// scheme is taken as "http://".
std::string scheme_cut(std::string t, bool main_domain) {
  if (t.empty() || t.back() != '/') t += "/";
  if (txt::left(t, 8) == "https://") {
    t = text_between(t, "https://", "/");
  } else {
    if (txt::find(t, "http://") == -1) t = "http://" + t;
    t = text_between(t, "http://", "/");
  }
  if (main_domain) {
    const auto labels = txt::split(t, ".");
    if (labels.size() >= 2) t = labels[labels.size() - 2] + "." + labels.back();
  }
  return t;
}

// Keeps the last labels of the host, counting from the right with backward
// searches, so a "." that ends the text separates nothing.
std::string counted_cut(std::string t, bool main_domain, int extra_levels) {
  t = txt::replace_all(t, "http://", "");
  t = txt::replace_all(t, "https://", "");
  const int slash = txt::find(t, "/");
  if (slash != -1) t = txt::left(t, slash - 1);

  const int L = length(t);
  int k = L;
  for (int i = 0; i < extra_levels; ++i) k = txt::find_last(t, ".", k);
  const int k2 = txt::find_last(t, ".", k);
  if (main_domain) return txt::right(t, L - k2);
  if (k2 != -1) {
    const int k3 = txt::find_last(t, ".", k2);
    if (k3 != -1) return txt::right(t, L - k3);
  }
  return t;
}

}  // namespace

std::string url_host(const std::string& url, bool main_domain, bool keep_port,
                     std::optional<int> extra_levels) {
  const std::string lowered = txt::to_lower(url);
  std::string t = extra_levels ? counted_cut(lowered, main_domain, *extra_levels)
                               : scheme_cut(lowered, main_domain);
  if (keep_port) return t;
  const int colon = txt::find(t, ":");
  return colon == -1 ? t : txt::left(t, colon - 1);
}

int url_port(const std::string& url) {
  const std::string h = url_host(url, false, true);
  const int colon = txt::find_last(h, ":");
  if (colon != -1) return txt::to_int(txt::mid(h, colon + 1, length(h)));
  return txt::to_lower(txt::left(url, 5)) == "https" ? 443 : 80;
}

std::string url_path(const std::string& url) {
  const std::string h = url_host(url);
  // An empty host is found at position 1 of a non-empty URL.
  const int p = txt::find(url, h, 1, true);
  const int s = txt::find(url, "/", p);
  return s == -1 ? "/" : txt::mid(url, s, length(url));
}
