#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// Whether a position starts a character of the walk that begins at a search's
// start. A byte below 0x80 always ends a character, alone or as the second
// byte of a pair, so the walk is in step again right after one; from there on,
// bytes of 0x80 and above pair up. So only the run of such bytes in front of a
// position needs looking at, never the walk from the start, and the run is
// never read twice: the cursor only moves forward.
class CharacterWalk {
 public:
  explicit CharacterWalk(std::size_t start) : known_(start) {}

  // `at` must not lie before any position asked about earlier.
  bool starts_character(const unsigned char* text, std::size_t at) {
    std::size_t in_step = at;
    while (in_step > known_ && text[in_step - 1] >= 0x80) --in_step;
    const bool starts = (at - in_step) % 2 == 0;
    // Either way the position after it, or it, is a character start.
    known_ = starts ? at : at + 1;
    return starts;
  }

 private:
  std::size_t known_;  // a character start
};

// One text searched for, again and again (split and replace run it once per
// piece). Candidates come from a Horspool scan: the byte under the marker's
// last byte says how far the marker can move on, up to its whole length, so
// a long marker that is absent is passed over in few steps. Each candidate
// must then start a character.
class Search {
 public:
  explicit Search(const std::string& what) : what_(what) {
    const std::size_t m = what.size();
    if (m < 2) return;
    std::memset(shift_, static_cast<int>(std::min<std::size_t>(m, 255)), sizeof shift_);
    for (std::size_t j = m > 256 ? m - 256 : 0; j + 1 < m; ++j) {
      shift_[byte_at(what, j)] = static_cast<unsigned char>(m - 1 - j);
    }
  }

  // 0-based index of the first occurrence lying wholly before `end` that
  // begins on a character start of the walk from `from` (itself taken for a
  // character start), or npos.
  std::size_t in(const std::string& text, std::size_t from, std::size_t end) const {
    const std::size_t m = what_.size();
    if (m == 0) return from < end ? from : std::string::npos;
    if (end < m || from > end - m) return std::string::npos;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* w = reinterpret_cast<const unsigned char*>(what_.data());
    CharacterWalk walk(from);
    if (m == 1) {
      for (std::size_t at = from; at < end; ++at) {
        const void* hit = std::memchr(t + at, w[0], end - at);
        if (!hit) break;
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - t);
        if (walk.starts_character(t, at)) return at;
      }
      return std::string::npos;
    }
    const unsigned char last = w[m - 1];
    for (std::size_t at = from; at + m <= end; at += shift_[t[at + m - 1]]) {
      if (t[at + m - 1] == last && std::memcmp(t + at, w, m - 1) == 0 &&
          walk.starts_character(t, at)) {
        return at;
      }
    }
    return std::string::npos;
  }

 private:
  const std::string& what_;
  unsigned char shift_[256];
};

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
  std::size_t at = Search(what).in(text, from, text.size());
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
  // Occurrences may overlap: the next search goes on from the character after
  // the last find, which keeps the walk from the text's first byte.
  const Search search(what);
  int last = -1;
  for (std::size_t from = 0;;) {
    std::size_t at = search.in(text, from, limit);
    if (at == std::string::npos) break;
    last = static_cast<int>(at + 1);
    from = at + char_len(text, at);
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
  const Search search(separator);
  std::size_t from = 0;
  for (;;) {
    std::size_t at = search.in(text, from, text.size());
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  if (from < text.size()) pieces.push_back(text.substr(from));
  return pieces;
}

std::string replace_all(const std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return text;
  const Search search(what);
  std::string out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = search.in(text, from, text.size());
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
