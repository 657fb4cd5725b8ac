// How a cookie text handed to a web view becomes cookies of one domain. Plain
// text logic, kept apart from the store so both the control and its double
// cut the text the same way.
#pragma once
#include <string>
#include <vector>

namespace webview {

struct CookieBatch {
  std::string domain;               // as given, "/" appended when missing
  std::vector<std::string> pieces;  // the "; "-separated items, in order
};

// Removes each carriage-return line-feed pair from the text and splits it at
// "; "; empty pieces are left out, as no cookie can be made of them.
CookieBatch split_cookie_text(const std::string& domain, const std::string& cookie_text);

// The host part of a batch's domain: everything before its first "/".
std::string cookie_host(const std::string& domain);

}  // namespace webview
