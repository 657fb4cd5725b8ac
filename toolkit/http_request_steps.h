// The decisions of the HTTP client that need no network: the
// verb, the scheme, the user agent, the proxy list, the request flags, the
// default header lines and the Set-Cookie pick-up. http_request puts them
// around the WinINet calls; they live apart so that tests can check each one
// without a server. No <windows.h> here.
#pragma once
#include <cstdint>
#include <string>

// Request flags (the values of the INTERNET_FLAG_ names).
inline constexpr std::uint32_t kFlagReload = 0x80000000;               // RELOAD
inline constexpr std::uint32_t kFlagNeedFile = 0x10;                   // NEED_FILE
inline constexpr std::uint32_t kFlagNoCookies = 0x80000;               // NO_COOKIES
inline constexpr std::uint32_t kFlagNoAutoRedirect = 0x200000;         // NO_AUTO_REDIRECT
inline constexpr std::uint32_t kFlagSecure = 0x800000;                 // SECURE
inline constexpr std::uint32_t kFlagIgnoreRedirectToHttps = 0x4000;    // IGNORE_REDIRECT_TO_HTTPS

inline constexpr const char* kDefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// A method index outside 0 to 7 counts as 0 (GET).
int normalise_method(int method);
// "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT".
const char* method_verb(int method);

// Whether the first 8 bytes of `url`, ASCII letters lowered, are "https://".
bool is_https_url(const std::string& url);

// The agent given to InternetOpenA: the trimmed value of a "User-Agent:" line
// (exact case) of the caller's header text, else the trimmed text after the
// first ":" of the whole header text when some letter case of "User-Agent:"
// is in it, else the default agent.
std::string user_agent_for(const std::string& request_headers);

// The proxy list given to InternetOpenA for a non-empty `proxy`: unchanged for
// an HTTPS URL, "http=" + proxy otherwise.
std::string proxy_list_for(const std::string& proxy, bool https);

// The flags of HttpOpenRequestA: always reload and a cache file; no WinINet
// cookie store when the caller brings a cookie text (an empty one too);
// no redirects when asked; secure for https, and for http the permission to
// be redirected on to https.
std::uint32_t request_flags(bool cookies_given, bool no_redirect, bool https);

// The default lines "Accept: */*", "Referer: <url>", "Accept-Language: zh-cn"
// and, for POST only, the form content type, each appended to `headers` where
// a line of that name in that letter case is missing. An empty text starts
// with the accept line, without a leading "\r\n". `method` is the normalised
// index.
void add_default_header_lines(std::string& headers, const std::string& url, int method);

// The cookie line, only for a non-empty cookie text; a text that holds
// "Cookie:" already goes after a bare "\r\n".
void add_cookie_line(std::string& headers, const std::string& cookie_text);

// The values of the answer's "Set-Cookie: " lines (exact case), each cut
// before its first ";" and trimmed, joined by "; ": the attributes (path,
// expiry, domain) are of no use to a cookie text sent by hand.
std::string answer_cookie_list(const std::string& answer_headers);
