// Plain forms of the GBK text searches and a generator of awkward texts, for
// the tests that hold the program's fast searches to the same results.
//
// The plain forms step through the text one character at a time and compare
// the whole marker at every step: slow, but plainly right, and the program's
// searches must agree with them byte for byte.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plain {

inline unsigned char byte_at(const std::string& s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

inline std::size_t char_len(const std::string& text, std::size_t i) {
  return byte_at(text, i) >= 0x80 && i + 1 < text.size() ? 2 : 1;
}

inline std::string to_lower(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); i += char_len(out, i)) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

inline std::size_t find_from(const std::string& text, const std::string& what, std::size_t from) {
  for (std::size_t i = from; i < text.size(); i += char_len(text, i)) {
    if (text.compare(i, what.size(), what) == 0) return i;
  }
  return std::string::npos;
}

inline int find(const std::string& text, const std::string& what, int start = 1,
                bool ignore_case = false) {
  if (start < 1) start = 1;
  std::size_t from = static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return -1;
  if (what.empty()) return start;
  if (ignore_case) return find(to_lower(text), to_lower(what), start, false);
  std::size_t at = find_from(text, what, from);
  return at == std::string::npos ? -1 : static_cast<int>(at + 1);
}

inline int find_last(const std::string& text, const std::string& what,
                     std::optional<int> start = std::nullopt, bool ignore_case = false) {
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

inline std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {text};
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

inline std::string replace_all(const std::string& text, const std::string& what,
                               const std::string& with) {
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

// Bytes as hex, for failure messages.
inline std::string hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A fixed little generator, so a failure comes back on every run.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. n-1
  std::size_t below(std::size_t n) { return n ? next() % n : 0; }
  bool one_in(std::uint32_t n) { return next() % n == 0; }

 private:
  std::uint32_t state_;
};

// GBK-looking text made to trip a search: few distinct bytes, so markers
// recur; letters in both cases; lead bytes in runs of odd and even length, so
// that a byte is a first or a second byte depending on what came long
// before; second bytes below 0x80 ("\x81\x41" holds an "A"); a lead byte now
// and then as the very last byte.
inline std::string awkward_gbk(Random& random, std::size_t length) {
  static const unsigned char kBytes[] = {'a', 'A', 'b', 'B', '<', '(', ')', '"', '#', ' ',
                                         0x81, 0xA1, 0xD6, 0xFE, 0x41, 0x61, 0xD0, 0xA1};
  std::string text;
  while (text.size() < length) {
    const std::size_t kind = random.below(10);
    if (kind < 6) {
      text += static_cast<char>(kBytes[random.below(sizeof kBytes)]);
    } else if (kind < 8) {
      // A run of lead-range bytes.
      for (std::size_t n = 1 + random.below(5); n > 0; --n) {
        text += static_cast<char>(kBytes[10 + random.below(4)]);
      }
    } else if (kind < 9) {
      text += "\x81\x41";
    } else {
      text += "\xD6\xD0";  // 中
    }
  }
  text.resize(length);
  if (random.one_in(4) && !text.empty()) text.back() = static_cast<char>(0xD6);
  return text;
}

// A marker to look for in `text`: mostly a piece of it, so it is found (or
// found only on a second byte, or only past the start), sometimes with one
// byte changed or its letters' case flipped, sometimes made up.
inline std::string marker_for(Random& random, const std::string& text, std::size_t max_length) {
  const std::size_t length = 1 + random.below(max_length);
  if (text.empty() || random.one_in(5)) return awkward_gbk(random, length);
  const std::size_t from = random.below(text.size());
  std::string marker = text.substr(from, length);
  if (random.one_in(4)) marker[random.below(marker.size())] ^= 0x20;
  return marker;
}

}  // namespace plain
