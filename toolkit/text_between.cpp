/*
 * Finds the left marker, then the right one after it, and cuts between them, all in txt::find's
 * 1-based positions.
 */
#include "toolkit/text_between.h"

#include "platform/text.h"

std::string text_between(const std::string& text, const std::string& left_marker,
                         const std::string& right_marker, int start, bool ignore_case) {
  const std::string quote_word = "#引号";
  const std::string left = txt::replace_all(left_marker, quote_word, "\"");
  const std::string right = txt::replace_all(right_marker, quote_word, "\"");

  int found = txt::find(text, left, start, ignore_case);
  if (found < 1) return {};
  int from = found + static_cast<int>(left.size());
  int to = txt::find(text, right, from, ignore_case);
  if (to < from) return {};
  // from - 1 turns the 1-based position into a substr index: for "a=[x]" with "[" and "]", found
  // is 3, from 4, to 5, giving "x".
  return text.substr(static_cast<std::size_t>(from) - 1, static_cast<std::size_t>(to - from));
}
