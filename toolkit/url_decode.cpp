#include "toolkit/url_decode.h"

#include <algorithm>
#include <cstring>

#include "toolkit/code_page.h"

namespace {

int hex_value(char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  if (c == '\0') return -1;
  const char* at = std::strchr(kDigits, c);
  return at ? static_cast<int>(at - kDigits) : -1;
}

}  // namespace

std::string url_decode(const std::string& text, bool from_utf8) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    // A "%" and the (up to) two bytes after it form one escape.
    std::size_t end = std::min(i + 3, text.size());
    int high = end == i + 3 ? hex_value(text[i + 1]) : -1;
    int low = end == i + 3 ? hex_value(text[i + 2]) : -1;
    if (high >= 0 && low >= 0) {
      char decoded = static_cast<char>(high * 16 + low);
      if (decoded != '\0') out += decoded;
    } else {
      // Not an escape after all: keep the percent sign so the reader still sees
      // one; the bytes it swallowed are what it stood in front of.
      out += '%';
    }
    i = end;
  }
  return from_utf8 ? utf8_to_gbk(out) : out;
}

std::string page_text(const Bytes& body) {
  auto zero = std::find(body.begin(), body.end(), 0);
  return url_decode(std::string(body.begin(), zero), true);
}
