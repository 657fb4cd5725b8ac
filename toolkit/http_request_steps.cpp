/*
 * Text and flag decisions that http_request applies around its WinINet calls; positions from
 * txt::find and txt::mid count from 1, and -1 means not found. The method index is normalised once
 * and mapped to a verb. The caller's header text gives the agent and then receives the default
 * lines and the Cookie line. The answer's raw header block is reduced to a cookie list.
 */
#include "toolkit/http_request_steps.h"

#include "platform/text.h"
#include "toolkit/http_text.h"
#include "toolkit/text_between.h"

namespace {

// Every occurrence of `what` removed, found with ASCII letters folded, left to
// right and character by character like the runtime's own searches.
std::string remove_all_ignoring_case(const std::string& text, const std::string& what) {
  std::string out;
  // from is the 1-based position just after the last match; each stretch before a match is copied
  // and the match itself skipped, so removing "set-cookie:" from "Set-Cookie: a=1" leaves " a=1".
  int from = 1;
  for (;;) {
    const int at = txt::find(text, what, from, true);
    if (at == -1) break;
    out += txt::mid(text, from, at - from);
    from = at + static_cast<int>(what.size());
  }
  out += txt::mid(text, from, static_cast<int>(text.size()));
  return out;
}

}  // namespace

int normalise_method(int method) { return method < 0 || method > 7 ? 0 : method; }

const char* method_verb(int method) {
  static const char* const kVerbs[] = {"GET",    "POST",   "HEAD",  "PUT",
                                       "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  // Normalising again keeps any index inside the eight-entry table.
  return kVerbs[normalise_method(method)];
}

bool is_https_url(const std::string& url) { return txt::to_lower(txt::left(url, 8)) == "https://"; }

std::string user_agent_for(const std::string& request_headers) {
  if (txt::find(request_headers, "User-Agent:", 1, true) == -1) return kDefaultUserAgent;
  // The appended CR LF closes a User-Agent line that ends the text. An exact-case line with an
  // empty value, or only another letter case of the name, leaves agent empty and falls back to the
  // first colon.
  std::string agent = txt::trim(text_between(request_headers + "\r\n", "User-Agent:", "\r\n"));
  if (agent.empty()) agent = text_after_colon(request_headers);
  return agent;
}

std::string proxy_list_for(const std::string& proxy, bool https) {
  return https ? proxy : "http=" + proxy;
}

std::uint32_t request_flags(bool cookies_given, bool no_redirect, bool https) {
  std::uint32_t flags = kFlagReload | kFlagNeedFile;
  if (cookies_given) flags |= kFlagNoCookies;
  if (no_redirect) flags |= kFlagNoAutoRedirect;
  flags |= https ? kFlagSecure : kFlagIgnoreRedirectToHttps;
  return flags;
}

void add_default_header_lines(std::string& headers, const std::string& url, int method) {
  if (headers.empty()) {
    headers = "Accept: */*";
  } else if (txt::find(headers, "Accept:") == -1) {
    headers += "\r\nAccept: */*";
  }
  if (txt::find(headers, "Referer:") == -1) headers += "\r\nReferer: " + url;
  if (txt::find(headers, "Accept-Language:") == -1) headers += "\r\nAccept-Language: zh-cn";
  if (method == 1 && txt::find(headers, "Content-Type:") == -1) {
    headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  }
}

void add_cookie_line(std::string& headers, const std::string& cookie_text) {
  if (cookie_text.empty()) return;
  headers += txt::find(cookie_text, "Cookie:") == -1 ? "\r\nCookie: " : "\r\n";
  headers += cookie_text;
}

std::string answer_cookie_list(const std::string& answer_headers) {
  std::string list;
  for (const auto& line : txt::split(answer_headers, "\r\n")) {
    // Only a line that starts with exactly "Set-Cookie" and ": " counts; "Set-Cookie: sid=ab;
    // path=/" gives "sid=ab", and a line without ";" keeps its whole trimmed value.
    if (text_before(line, ": ") != "Set-Cookie") continue;
    const std::string value =
        txt::find(line, ";") != -1 ? txt::trim(text_between(line, "Set-Cookie:", ";"))
                                   : txt::trim(remove_all_ignoring_case(line, "Set-Cookie:"));
    list += value;
    list += "; ";
  }
  // Cuts the "; " left after the last value.
  return txt::left(list, static_cast<int>(list.size()) - 2);
}
