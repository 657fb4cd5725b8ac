#include "toolkit/url_decode.h"

#include <gtest/gtest.h>

#include "toolkit/code_page.h"

namespace {

TEST(UrlDecode, EscapesByteByByte) {
  struct { std::string in, out; } cases[] = {
      {"%4A%4a", "JJ"},           // upper- or lower-case digits
      {"a+b", "a+b"},             // plus stays a plus
      {"a%00b", "ab"},            // escape of 0 adds nothing
      {"%2541", "%41"},           // one pass: a produced "%" is not decoded again
      {"100%", "100%"},           // a trailing "%" never reads past the text
      {"x%4", "x%"},              // nor does one with a single byte after it
      {"%zz!", "%!"},             // not digits: the three bytes are one escape
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(url_decode(c.in), c.out) << c.in;
}

TEST(UrlDecode, Utf8ToGbk) {
  const std::string zhong_gbk = "\xD6\xD0";
  EXPECT_EQ(url_decode("%E4%B8%AD", true), zhong_gbk);
  EXPECT_EQ(url_decode("\xE4\xB8\xAD", true), zhong_gbk);
  EXPECT_EQ(url_decode("a%E4%B8%ADb", true), "a" + zhong_gbk + "b");
  EXPECT_EQ(url_decode("", true), "");
  // Not UTF-8: substituted, never an error or an empty result.
  EXPECT_FALSE(url_decode("ab\xFF", true).empty());
}

TEST(PageText, StopsAtTheFirstZeroByte) {
  Bytes body = {'a', '%', '4', '1', 0, 'z'};
  EXPECT_EQ(page_text(body), "aA");
  EXPECT_EQ(page_text({}), "");
}

TEST(CodePage, RoundTripsThroughUtf16) {
  Bytes wide = multibyte_to_wide("\xE4\xB8\xAD");
  ASSERT_EQ(wide.size(), 4u);  // one unit and the terminating zero unit
  EXPECT_EQ(wide[0], 0x2D);
  EXPECT_EQ(wide[1], 0x4E);
  EXPECT_EQ(wide_to_multibyte(wide, kCodePageGbk), "\xD6\xD0");
  // An array without a terminating zero unit is read only up to its end.
  EXPECT_EQ(wide_to_multibyte(Bytes{'A', 0, 'B', 0}, kCodePageGbk), "AB");
  EXPECT_EQ(wide_to_multibyte(Bytes{'A'}, kCodePageGbk), "");
  EXPECT_TRUE(wide_to_multibyte({}).empty());
}

}  // namespace
