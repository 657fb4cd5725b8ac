#include "platform/text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace txt {
namespace {

unsigned char byte_at(const std::string& s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

bool is_space_at(const std::string& s, std::size_t i) {
  if (byte_at(s, i) == 0x20) return true;
  return byte_at(s, i) == 0xA1 && i + 1 < s.size() && byte_at(s, i + 1) == 0xA1;
}

// 0-based index of the first match of `what` at a character start at or after
// `from` (itself a character start), or npos.
std::size_t find_from(const std::string& text, const std::string& what, std::size_t from) {
  for (std::size_t i = from; i < text.size(); i += char_len(text, i)) {
    if (text.compare(i, what.size(), what) == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

std::size_t char_len(const std::string& text, std::size_t i) {
  return is_lead_byte(byte_at(text, i)) && i + 1 < text.size() ? 2 : 1;
}

int find(const std::string& text, const std::string& what, int start, bool ignore_case) {
  if (start < 1) start = 1;
  std::size_t from = static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return -1;
  if (what.empty()) return start;
  if (ignore_case) return find(to_lower(text), to_lower(what), start, false);
  std::size_t at = find_from(text, what, from);
  return at == std::string::npos ? -1 : static_cast<int>(at + 1);
}

int find_last(const std::string& text, const std::string& what, std::optional<int> start,
              bool ignore_case) {
  if (ignore_case) return find_last(to_lower(text), to_lower(what), start, false);
  std::size_t limit = text.size();
  if (start) {
    if (*start <= 1) return -1;
    limit = std::min<std::size_t>(limit, static_cast<std::size_t>(*start) - 1);
  }
  if (what.empty() || what.size() > limit) return -1;
  int last = -1;
  for (std::size_t i = 0; i + what.size() <= limit; i += char_len(text, i)) {
    if (text.compare(i, what.size(), what) == 0) last = static_cast<int>(i + 1);
  }
  return last;
}

std::string left(const std::string& text, int n) {
  if (n < 1) return {};
  return text.substr(0, static_cast<std::size_t>(n));
}

std::string right(const std::string& text, int n) {
  if (n < 1) return {};
  std::size_t k = static_cast<std::size_t>(n);
  return k >= text.size() ? text : text.substr(text.size() - k);
}

std::string mid(const std::string& text, int start, int n) {
  if (n < 1 || start < 1 || static_cast<std::size_t>(start) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(n));
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  std::size_t from = 0;
  for (;;) {
    std::size_t at = find_from(text, separator, from);
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  if (from < text.size()) pieces.push_back(text.substr(from));
  return pieces;
}

std::string replace_all(const std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = find_from(text, what, from);
    if (at == std::string::npos) break;
    out.append(text, from, at - from);
    out += with;
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string to_lower(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); i += char_len(out, i)) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

std::string to_upper(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); i += char_len(out, i)) {
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

std::string trim(const std::string& text) {
  // Walk characters from the front so that a trailing 0xA1 0xA1 is only taken
  // for a space when it really is one character.
  std::size_t begin = std::string::npos, end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = char_len(text, i);
    if (!is_space_at(text, i)) {
      if (begin == std::string::npos) begin = i;
      end = i + len;
    }
    i += len;
  }
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

std::string remove_spaces(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = char_len(text, i);
    if (!is_space_at(text, i)) out.append(text, i, len);
    i += len;
  }
  return out;
}

std::string fold_full_width(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = char_len(text, i);
    if (len == 2 && byte_at(text, i) == 0xA3 && byte_at(text, i + 1) >= 0xA1 &&
        byte_at(text, i + 1) <= 0xFE) {
      out += static_cast<char>(byte_at(text, i + 1) - 0x80);
    } else if (len == 2 && byte_at(text, i) == 0xA1 && byte_at(text, i + 1) == 0xA1) {
      out += ' ';
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

std::int32_t to_int(const std::string& text) {
  std::string s = fold_full_width(text);
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (value <= std::numeric_limits<std::int32_t>::max() + 1LL) value = value * 10 + (s[i] - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

double to_number(const std::string& text) {
  const std::string s = fold_full_width(text);
  const auto digit = [&s](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  // Only the decimal number at the start goes to strtod, which on its own
  // would also read hexadecimal, infinity and NaN.
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  const std::size_t begin = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t mantissa = i;
  while (digit(i)) ++i;
  bool any_digit = i > mantissa;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fraction = ++i;
    while (digit(i)) ++i;
    any_digit = any_digit || i > fraction;
  }
  if (!any_digit) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (digit(e)) {
      while (digit(e)) ++e;
      i = e;
    }
  }
  return std::strtod(s.substr(begin, i - begin).c_str(), nullptr);
}

std::int32_t truncate_to_int(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string from_int(long long value) { return std::to_string(value); }

std::string from_bool(bool value) { return value ? "真" : "假"; }

std::string from_char_code(int code) {
  if (code <= 0 || code > 0xFF) return {};
  return std::string(1, static_cast<char>(code));
}

}  // namespace txt
