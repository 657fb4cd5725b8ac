/*
 * Checks the txt helpers on GBK text, where a lead byte of 0x81 or above starts a two-byte
 * character. Searching, splitting, replacing, case changes and trimming must step over whole
 * characters, so a trail byte that equals an ASCII letter or space is never matched or changed.
 * Positions are 1-based, and lengths and starts are clamped to the text. Conversions skip leading
 * spaces, read full-width digits and signs, and saturate at the int limits. Each test is a
 * self-contained list of expectations with no shared state.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

// 0x81 0x41 is one GBK character whose second byte is the letter 'A'.
const std::string kTrailA = "\x81\x41";

// One find call. start is a 1-based byte position, fold asks for ASCII-only case folding, and
// expected is the 1-based position of the match or -1.
struct FindCase {
  std::string text, what;
  int start;
  bool fold;
  int expected;
};

// For {"abcabc", "bc", 3} the scan begins at byte 3 ('c'), and the next "bc" starts at byte 5. In
// kTrailA + "A" byte 2 is a trail byte and is stepped over with byte 1, so the first real 'A' is
// byte 3. "中文abc" gives 5 because the two characters take two bytes each. An empty needle matches
// at the start, but not in an empty text.
TEST(TextFind, ForwardStepsWholeCharacters) {
  const FindCase cases[] = {
      {"abcabc", "bc", 1, false, 2},
      {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 0, false, 2},          // start below 1 means 1
      {"abcabc", "bc", -7, false, 2},
      {"abcabc", "x", 1, false, -1},
      {"abc", "c", 4, false, -1},             // start beyond the text
      {kTrailA + "A", "A", 1, false, 3},      // not found on the second byte
      {kTrailA, "A", 1, false, -1},
      {"xAbC", "abc", 1, true, 2},
      {"xAbC", "abc", 1, false, -1},
      {kTrailA, "a", 1, true, -1},            // folding leaves GBK bytes alone
      {"abc", "", 1, false, 1},
      {"", "", 1, false, -1},
      {"中文abc", "abc", 1, false, 5},
  };
  // Each failure prints its case, since all cases share one test.
  for (const auto& c : cases) {
    EXPECT_EQ(txt::find(c.text, c.what, c.start, c.fold), c.expected)
        << "text=" << c.text << " what=" << c.what << " start=" << c.start;
  }
}

// Only bytes 1 to start-1 are searched, and the needle must fit wholly inside them. With start 4
// on "a.b.c" the range is "a.b", so the dot at 4 is skipped and 2 is returned. Start 1 or below
// leaves no bytes. Without a start the whole text is searched.
TEST(TextFind, BackwardLiesWithinFirstStartMinusOneBytes) {
  EXPECT_EQ(txt::find_last("a.b.c", "."), 4);
  EXPECT_EQ(txt::find_last("a.b.c", ".", 4), 2);   // occurrence at start is not found
  EXPECT_EQ(txt::find_last("a.b.c", ".", 5), 4);
  EXPECT_EQ(txt::find_last("a.b.c", ".", 1), -1);
  EXPECT_EQ(txt::find_last("a.b.c", ".", -1), -1);
  EXPECT_EQ(txt::find_last("ab", "ab", 2), -1);    // must lie wholly inside
  EXPECT_EQ(txt::find_last(kTrailA + "A", "A"), 3);
  EXPECT_EQ(txt::find_last("abc", "x"), -1);
}

// mid's start is 1-based: mid("abcdef", 2, 3) takes bytes 2 to 4. A count past the end is clamped
// ("ef"). A start of 0, a start past the end or a count of 0 gives an empty result, as does a
// negative count to right.
TEST(TextCut, LeftRightMiddle) {
  EXPECT_EQ(txt::left("abcdef", 2), "ab");
  EXPECT_EQ(txt::left("abc", 10), "abc");
  EXPECT_EQ(txt::left("abc", 0), "");
  EXPECT_EQ(txt::right("abcdef", 2), "ef");
  EXPECT_EQ(txt::right("abc", 10), "abc");
  EXPECT_EQ(txt::right("abc", -1), "");
  EXPECT_EQ(txt::mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(txt::mid("abcdef", 5, 10), "ef");
  EXPECT_EQ(txt::mid("abcdef", 7, 1), "");
  EXPECT_EQ(txt::mid("abcdef", 0, 1), "");
  EXPECT_EQ(txt::mid("abcdef", 1, 0), "");
}

// A doubled or leading separator yields an empty piece, but a trailing one adds none. An empty
// text gives no pieces, and an empty separator gives the whole text as one piece.
TEST(TextSplit, EmptyPiecesAndTheLastPiece) {
  using V = std::vector<std::string>;
  EXPECT_EQ(txt::split("a;b;c", ";"), (V{"a", "b", "c"}));
  EXPECT_EQ(txt::split("a;;b", ";"), (V{"a", "", "b"}));
  EXPECT_EQ(txt::split("a;b;", ";"), (V{"a", "b"}));
  EXPECT_EQ(txt::split(";a", ";"), (V{"", "a"}));
  EXPECT_EQ(txt::split("", ";"), V{});
  EXPECT_EQ(txt::split("abc", ""), V{"abc"});
  EXPECT_EQ(txt::split(kTrailA + "A", "A"), V{kTrailA});  // separator on a second byte is no separator
  EXPECT_EQ(txt::split("a\r\nb", "\r\n"), (V{"a", "b"}));
}

// The scan resumes after each inserted replacement. "aaaa" therefore holds two non-overlapping
// "aa", and "#" becoming "##" is never matched again. An empty needle leaves the text unchanged.
TEST(TextReplace, EveryOccurrenceWithoutOverlap) {
  EXPECT_EQ(txt::replace_all("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(txt::replace_all("a#b#", "#", "##"), "a##b##");
  EXPECT_EQ(txt::replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(txt::replace_all(kTrailA, "A", "x"), kTrailA);
}

// "\x81\x61" keeps its trail byte 0x61 ('a') lower-case, because it belongs to a two-byte
// character.
TEST(TextCase, AsciiLettersOnly) {
  EXPECT_EQ(txt::to_lower("AbC中Z"), "abc中z");
  EXPECT_EQ(txt::to_upper("abc中z"), "ABC中Z");
  EXPECT_EQ(txt::to_lower(kTrailA), kTrailA);
  EXPECT_EQ(txt::to_upper("\x81\x61"), "\x81\x61");
}

// Only ' ' and the two-byte full-width space fw are removed, from both ends. In "\xB0\xA1\xA1" the
// last two bytes look like fw, but byte 2 is a trail byte, so the trim must walk by characters and
// removes nothing.
TEST(TextSpaces, HalfAndFullWidth) {
  const std::string fw = "\xA1\xA1";
  EXPECT_EQ(txt::trim("  a b  "), "a b");
  EXPECT_EQ(txt::trim(fw + "a" + fw + " "), "a");
  EXPECT_EQ(txt::trim("\ta\r\n"), "\ta\r\n");       // only spaces are trimmed
  EXPECT_EQ(txt::trim("   "), "");
  // 0xB0 0xA1 is a character; the 0xA1 0xA1 that straddles it is no space.
  EXPECT_EQ(txt::trim("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
  EXPECT_EQ(txt::remove_spaces(" a " + fw + "b c"), "abc");
}

// Reading stops at the first non-digit ("  8080x" gives 8080). Empty or non-numeric text gives 0,
// and values past the int range saturate to INT_MAX or INT_MIN.
TEST(TextNumbers, IntegerConversion) {
  struct { std::string text; int expected; } cases[] = {
      {"443", 443}, {"  8080x", 8080}, {"-12", -12}, {"+7", 7}, {"", 0}, {"abc", 0},
      {"\xA3\xB8\xA3\xB0", 80},                 // full-width 80
      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(txt::to_int(c.text), c.expected) << c.text;
}

// Truncation goes toward zero (12.9 to 12, -3.7 to -3). The comma ends "1,234" at 1, and ±1e300
// saturate to the int limits.
TEST(TextNumbers, AtofLikeAndTruncation) {
  struct { std::string text; int expected; } cases[] = {
      {"12.9", 12}, {"-3.7", -3}, {" 42 ", 42}, {"1,234", 1}, {"abc", 0}, {"", 0},
      {"\xA3\xB1\xA3\xB2", 12},                // full-width 12
      {"1e3", 1000}, {"1e300", 2147483647}, {"-1e300", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(txt::truncate_to_int(txt::to_number(c.text)), c.expected) << c.text;
  }
}

// Full-width characters are read as their ASCII forms before parsing. Hexadecimal, infinity and
// NaN spellings, which atof itself would accept, all yield 0 here.
TEST(TextNumbers, OnlyADecimalNumberIsRead) {
  const std::string fw_space = "\xA1\xA1";
  struct { std::string text; double expected; } cases[] = {
      // Decimal forms read as atof reads them.
      {"12.9", 12.9}, {"-3.7", -3.7}, {"+.5", 0.5}, {"1.e2", 100}, {"2E-1", 0.2},
      {" \t\n42abc", 42}, {"1e", 1}, {"1e+", 1}, {"7.5.1", 7.5},
      {".", 0}, {"-", 0}, {"e5", 0}, {"+-1", 0},
      {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},      // full-width 12.5
      {fw_space + "\xA3\xAD\xA3\xB3", -3},                 // full-width space and -3
      // Hexadecimal reads as the 0 in front of the x.
      {"0x10", 0}, {"0X1A", 0}, {"  -0x10", 0}, {"0x1p3", 0},
      {"\xA3\xB0\xA3\xF8\xA3\xB1\xA3\xB0", 0},          // full-width 0x10
      // Infinities and NaN are no numbers.
      {"inf", 0}, {"INF", 0}, {"+inf", 0}, {"-Infinity", 0}, {" \tinfinity", 0},
      {"nan", 0}, {"NaN(123)", 0}, {"-nan", 0},
      {"\xA3\xE9\xA3\xEE\xA3\xE6", 0},                    // full-width inf
      {fw_space + "\xA3\xAD\xA3\xCE\xA3\xC1\xA3\xCE", 0},  // full-width space and -NAN
  };
  // EXPECT_DOUBLE_EQ allows a difference of a few ULPs, so decimal values such as 12.9 compare
  // equal.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(txt::to_number(c.text), c.expected) << c.text;
}

// A char code of 0 yields an empty string, not a one-byte string holding NUL.
TEST(TextValues, ToText) {
  EXPECT_EQ(txt::from_int(0), "0");
  EXPECT_EQ(txt::from_int(-1234567), "-1234567");
  EXPECT_EQ(txt::from_bool(true), "\xD5\xE6");
  EXPECT_EQ(txt::from_bool(false), "\xBC\xD9");
  EXPECT_EQ(txt::from_char_code(0x22), "\"");
  EXPECT_EQ(txt::from_char_code(0), "");
}

}  // namespace
