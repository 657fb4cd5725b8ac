// The cookie store the web view uses: WinINet's, shared by every request the
// WebBrowser control makes in this process.
#pragma once
#include <string>

#include "platform/webview/cookie_text.h"

namespace webview {

// Stores each piece of the batch as a cookie of its domain, reachable from the
// domain's subdomains, and returns how many pieces the store kept. A cookie of
// the same name that the store holds as HttpOnly is replaced as well.
int store_cookies(const CookieBatch& batch);

// The cookies the store sends with a request for the URL, HttpOnly ones
// included, as one "name=value; name=value" text (GBK). Empty when there are
// none or the URL is not one the store knows how to match.
std::string cookies_for_url(const std::string& url);

}  // namespace webview
