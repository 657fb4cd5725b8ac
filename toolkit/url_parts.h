// Taking a URL apart for the HTTP client: the host to connect
// to, the port and the object name that goes into the request line.
//
// Pure text routines over GBK text: no state, no name look-up, no validation;
// every input yields a result (possibly an empty host or port 0), and it is
// the connection attempt that fails on a nonsense one.
#pragma once
#include <optional>
#include <string>

// The host part of `url`, in lower case.
// - extra_levels omitted (the scheme cut): the text after "https://" or
//   "http://" up to the next "/"; with main_domain only its last two labels.
// - extra_levels given (the counted cut, a given 0 included): the schemes are
//   removed, the text is cut before its first "/", and only the last
//   extra_levels + 2 labels stay (extra_levels + 1 with main_domain).
// keep_port keeps ":" and the port; otherwise the host is cut before its
// first ":".
std::string url_host(const std::string& url, bool main_domain = false, bool keep_port = false,
                     std::optional<int> extra_levels = std::nullopt);

// The explicit port of `url`, else 443 when it begins with "https" (any
// letter case) and 80 otherwise. A port text without digits gives 0.
int url_port(const std::string& url);

// The path of `url` from the "/" after its host to the end, query and
// fragment included, in the case the caller wrote it; "/" when there is none.
std::string url_path(const std::string& url);
