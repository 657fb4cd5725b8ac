// Page text is made in one streaming pass (percent-decoding straight into a
// piecewise UTF-8 to GBK conversion) and cut with skipping searches. These
// tests hold every routine of that pipeline to its plain form: decode the
// whole text byte by byte, convert it in one go through a UTF-16 copy, search
// one character at a time. Generated pages carry what can break the fast
// forms: escapes in either case, "%" at the end or before one digit, "%00",
// broken and four-byte UTF-8 at every distance from a cut, zero bytes, and
// GBK texts whose character starts depend on bytes far back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "shared/plain_text.h"
#include "toolkit/code_page.h"
#include "toolkit/text_between.h"
#include "toolkit/url_decode.h"

namespace {

// ---- The plain forms ----

int plain_hex_value(char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  if (c == '\0') return -1;
  const char* at = std::strchr(kDigits, c);
  return at ? static_cast<int>(at - kDigits) : -1;
}

std::string plain_percent_decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    std::size_t end = std::min(i + 3, text.size());
    int high = end == i + 3 ? plain_hex_value(text[i + 1]) : -1;
    int low = end == i + 3 ? plain_hex_value(text[i + 2]) : -1;
    if (high >= 0 && low >= 0) {
      char decoded = static_cast<char>(high * 16 + low);
      if (decoded != '\0') out += decoded;
    } else {
      out += '%';
    }
    i = end;
  }
  return out;
}

// Through a whole UTF-16 copy, with a sizing call each way over the
// zero-terminated text.
Bytes plain_multibyte_to_wide(const std::string& text) {
  int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  Bytes wide(static_cast<std::size_t>(units) * 2, 0);
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, reinterpret_cast<wchar_t*>(wide.data()), units);
  return wide;
}

std::string plain_wide_to_multibyte(const Bytes& wide) {
  std::size_t units = 0;
  while (units * 2 + 1 < wide.size() && (wide[units * 2] != 0 || wide[units * 2 + 1] != 0)) ++units;
  if (units == 0) return {};
  std::wstring source(units, L'\0');
  std::memcpy(&source[0], wide.data(), units * 2);
  int n = WideCharToMultiByte(936, 0, source.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(936, 0, source.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string plain_utf8_to_gbk(const std::string& text) {
  return plain_wide_to_multibyte(plain_multibyte_to_wide(text));
}

std::string plain_url_decode(const std::string& text, bool from_utf8) {
  const std::string decoded = plain_percent_decode(text);
  return from_utf8 ? plain_utf8_to_gbk(decoded) : decoded;
}

std::string plain_page_text(const Bytes& body) {
  auto zero = std::find(body.begin(), body.end(), 0);
  return plain_url_decode(std::string(body.begin(), zero), true);
}

std::string plain_text_between(const std::string& text, const std::string& left_marker,
                               const std::string& right_marker, int start, bool ignore_case) {
  const std::string left = plain::replace_all(left_marker, "#引号", "\"");
  const std::string right = plain::replace_all(right_marker, "#引号", "\"");
  int found = plain::find(text, left, start, ignore_case);
  if (found < 1) return {};
  int from = found + static_cast<int>(left.size());
  int to = plain::find(text, right, from, ignore_case);
  if (to < from) return {};
  return text.substr(static_cast<std::size_t>(from) - 1, static_cast<std::size_t>(to - from));
}

// ---- Generated pages ----

std::string hex_escape(plain::Random& random, unsigned char b) {
  const char* digits = random.one_in(2) ? "0123456789ABCDEF" : "0123456789abcdef";
  return std::string("%") + digits[b >> 4] + digits[b & 15];
}

// UTF-8 as a forum sends it, with percent escapes, and with everything a
// broken page can hold.
std::string awkward_page(plain::Random& random, std::size_t length) {
  static const char* const kPieces[] = {
      "<a href=\"x\">", "abc", "A+B", " ", "\xE4\xB8\xAD", "\xE6\x96\x87",  // 中 文
      "\xC2\xB7", "\xD0\x96", "\xE2\x82\xAC",                            // two bytes, euro
      "\xF0\x9F\x98\x80",                                                 // four bytes
      "\xF0", "\xE4", "\xE4\xB8", "\xC0", "\xC2", "\xFF", "\x80", "\xBF",  // broken
      "\xF4\x90\x80\x80", "\xED\xA0\x80", "\xF0\x41\x42",
      "%00", "%25", "%zz", "%G1", "%4", "%%", "%E4%B8%AD", "%e4%b8%ad", "%E4%B8", "%F0"};
  std::string page;
  while (page.size() < length) {
    if (random.one_in(6)) {
      page += hex_escape(random, static_cast<unsigned char>(random.below(256)));
    } else {
      page += kPieces[random.below(sizeof kPieces / sizeof kPieces[0])];
    }
  }
  page.resize(length);
  switch (random.below(6)) {
    case 0: page += "%"; break;
    case 1: page += "%4"; break;
    case 2: page += "\xE4"; break;
    case 3: page += "\xF0\x41"; break;
    default: break;
  }
  return page;
}

// Long runs of lead bytes leave no place to cut.
std::string uncuttable(plain::Random& random, std::size_t length) {
  std::string page;
  while (page.size() < length) page += random.one_in(3) ? "\xE4\x41" : "\xF0";
  return page;
}

Bytes as_body(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- The tests ----

TEST(PageTextAgreement, UrlDecodeOverGeneratedPages) {
  plain::Random random(1511);
  for (int round = 0; round < 6000; ++round) {
    std::string text = awkward_page(random, random.below(60));
    if (random.one_in(8) && !text.empty()) text[random.below(text.size())] = '\0';
    ASSERT_EQ(url_decode(text), plain_url_decode(text, false)) << plain::hex(text);
    ASSERT_EQ(url_decode(text, true), plain_url_decode(text, true)) << plain::hex(text);
  }
}

TEST(PageTextAgreement, PageTextOverGeneratedBodies) {
  plain::Random random(1512);
  for (int round = 0; round < 4000; ++round) {
    std::string text = awkward_page(random, random.below(60));
    // A zero byte ends the text, also where it would sit inside an escape.
    if (random.one_in(4) && !text.empty()) text[random.below(text.size())] = '\0';
    if (random.one_in(10)) text += std::string("%\0" "41", 4);
    if (random.one_in(10)) text += std::string("%4\0" "1", 4);
    const Bytes body = as_body(text);
    ASSERT_EQ(page_text(body), plain_page_text(body)) << plain::hex(text);
  }
  EXPECT_EQ(page_text(Bytes{}), "");
  EXPECT_EQ(page_text(Bytes{0, 'a'}), "");
}

// Pages longer than the pieces the conversion works in, so every kind of byte
// comes to lie at a cut somewhere.
TEST(PageTextAgreement, LongPagesAcrossPieces) {
  plain::Random random(1513);
  for (int round = 0; round < 40; ++round) {
    const std::size_t length = 3 * Utf8ToGbk::kPiece + random.below(4 * Utf8ToGbk::kPiece);
    std::string text = round % 4 == 3 ? uncuttable(random, length) : awkward_page(random, length);
    const Bytes body = as_body(text);
    ASSERT_EQ(page_text(body), plain_page_text(body)) << "round " << round;
    ASSERT_EQ(url_decode(text, true), plain_url_decode(text, true)) << "round " << round;
  }
}

// The piecewise conversion with tiny pieces and uneven feeds: every place a
// cut can fall is tried, and bytes without a place to cut make it wait.
TEST(PageTextAgreement, PiecewiseConversionWithTinyPieces) {
  plain::Random random(1514);
  for (int round = 0; round < 3000; ++round) {
    const std::string decoded = round % 5 == 4
                                    ? uncuttable(random, random.below(40))
                                    : plain_percent_decode(awkward_page(random, random.below(80)));
    const std::string text = decoded.substr(0, decoded.find('\0'));
    Utf8ToGbk gbk(text.size(), 4 + random.below(12));
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t count =
          std::min({gbk.room_size(), text.size() - at, 1 + random.below(9)});
      std::memcpy(gbk.room(), text.data() + at, count);
      gbk.commit(count);
      at += count;
    }
    ASSERT_EQ(gbk.finish(), plain_utf8_to_gbk(text)) << plain::hex(text);
    ASSERT_EQ(utf8_to_gbk(decoded), plain_utf8_to_gbk(decoded)) << plain::hex(decoded);
  }
}

TEST(PageTextAgreement, TextBetweenOverGeneratedTexts) {
  plain::Random random(1515);
  const std::string quote_word = "#引号";
  for (int round = 0; round < 20000; ++round) {
    std::string text = plain::awkward_gbk(random, random.below(40));
    if (random.one_in(3)) text.insert(random.below(text.size() + 1), random.one_in(2) ? "\"" : quote_word);
    std::string left = plain::marker_for(random, text, 4);
    std::string right = plain::marker_for(random, text, 3);
    if (random.one_in(4)) left += quote_word;
    if (random.one_in(4)) right.insert(0, quote_word);
    const int start = static_cast<int>(random.below(text.size() + 3)) - 1;
    const bool fold = random.one_in(4);
    ASSERT_EQ(text_between(text, left, right, start, fold),
              plain_text_between(text, left, right, start, fold))
        << "text=[" << plain::hex(text) << "] left=[" << plain::hex(left) << "] right=["
        << plain::hex(right) << "] start=" << start << (fold ? " folded" : "");
  }
}

}  // namespace
