/*
 * Header-line helpers built on txt's 1-based positions.
 */
#include "toolkit/http_text.h"

#include "platform/text.h"

std::string text_before(const std::string& text, const std::string& delimiter, int start,
                        bool ignore_case) {
  const int at = txt::find(text, delimiter, start, ignore_case);
  // at is 1-based, so at - 1 bytes come before the delimiter: "Host: x" with ": " gives "Host".
  return at == -1 ? std::string() : txt::left(text, at - 1);
}

std::string text_after_colon(const std::string& text) {
  const int colon = txt::find(text, ":");
  if (colon == -1) return {};
  return txt::trim(txt::mid(text, colon + 1, static_cast<int>(text.size())));
}
