// Redirects that http_request follows itself.
//
// WinINet re-sends every header line that the caller added on each redirect
// it follows, also to another host or port, so left to WinINet the login
// cookie would go to whatever host a redirect names. When the caller passes
// a cookie text, http_request therefore turns WinINet's own redirects off and
// follows them here: the same status codes WinINet follows, at most as many
// hops, and the Cookie line carried only while every hop keeps the login
// (hop_keeps_login): it stays on the scheme, host and port it came from, or
// moves from http up to https on the same host. Once a hop has lost the login,
// later hops never carry it again and the final answer's Set-Cookie values are
// not taken either, so another host's cookies never enter the cookie text. A
// cookie text given empty gets the same treatment, since it too receives the
// merge.
// No <windows.h> here.
#pragma once
#include <string>

// Windows' WinINet stops after 100 redirects (its MaxHttpRedirects default);
// Wine's follows without end, so this is the bound both get from us.
inline constexpr int kMaxRedirects = 100;

// 301, 302, 303 and 307: the codes WinINet follows. 308 and the rest are
// answers like any other.
bool is_followed_redirect(int status);

// The verb of the next hop: like WinINet, any verb other than GET or HEAD
// becomes GET, except after 307, which keeps it.
std::string verb_after_redirect(const std::string& verb, int status);

// Scheme, host and port as http_request connects to them.
struct Origin {
  bool https = false;
  std::string host;
  int port = 0;
  bool operator==(const Origin& other) const {
    return https == other.https && host == other.host && port == other.port;
  }
  bool operator!=(const Origin& other) const { return !(*this == other); }
};
Origin url_origin(const std::string& url);

// Whether a redirect from `from` to `to` keeps the login: the same origin, or
// the same host going from http up to https, either on the same port or from
// http's default port 80 to https's 443. A forum reached through an http://
// address that sends every visitor on to https:// is the common case, and
// the upgrade only makes the cookie safer. A step down from https to http
// never keeps it: that is how a connection is talked out of its encryption.
bool hop_keeps_login(const Origin& from, const Origin& to);

// `url` rebuilt as scheme://host[:port]/path, the absolute base against which
// a Location value is resolved (the caller's URL may lack its scheme).
std::string redirect_base_url(const std::string& url);

// Whether `url` is an absolute http:// or https:// URL (any letter case):
// WinINet follows no redirect to another scheme.
bool is_http_url(const std::string& url);
