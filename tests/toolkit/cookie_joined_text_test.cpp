#include "toolkit/joined_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DedupeJoinedText, WithADelimiter) {
  const struct {
    std::string text;
    std::optional<std::string> delimiter;
    std::string result;
  } cases[] = {
      {"a; b; a; c; b", std::string("; "), "a; b; c"},
      {"a,,b,,", std::string(","), "a,,b"},  // an empty piece stays once
      {"", std::string("; "), ""},
      {"a;a;a", std::string(""), "a;a;a"},  // a given empty delimiter changes nothing
      {"x", std::string("; "), "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dedupe_joined_text(c.text, c.delimiter), c.result) << c.text;
  }
}

TEST(DedupeJoinedText, WithoutADelimiterEachCharacterOnce) {
  // 中 (D6 D0) and 文 (CE C4), ASCII letters and CR LF pairs; a lone CR is a
  // character of its own.
  const std::string text = "\xD6\xD0" "ab\r\n\xCE\xC4" "a\xD6\xD0\r\nb\rc\r";
  EXPECT_EQ(dedupe_joined_text(text), "\xD6\xD0" "ab\r\n\xCE\xC4\rc");
  EXPECT_EQ(dedupe_joined_text(""), "");
  // Omitted is not the same as a given empty delimiter.
  EXPECT_EQ(dedupe_joined_text("aab"), "ab");
  EXPECT_EQ(dedupe_joined_text("aab", std::string()), "aab");
}

TEST(SplitCharacters, Pieces) {
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"\xD6\xD0x", {"\xD6\xD0", "x"}},
      {"\x80" "a", {"\x80", "a"}},             // 0x80 is a piece of its own
      {"a\xD6", {"a", "\xD6"}},                // a lead byte at the end
      {"\x81\x41", {"\x81\x41"}},              // the next byte goes along, whatever it is
      {"\xD6\r\n", {"\xD6\r", "\n"}},
      {"\r\n\r\rx\r", {"\r\n", "\r", "\r", "x", "\r"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pieces = {"left", "over"};
    EXPECT_EQ(split_characters(c.text, pieces), static_cast<int>(c.pieces.size()));
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST(TextArrayFind, FirstEqualElement) {
  EXPECT_EQ(text_array_find({"a", "b", "a"}, "a"), 1);
  EXPECT_EQ(text_array_find({"x", "b", "b"}, "b"), 2);
  EXPECT_EQ(text_array_find({"x", "", ""}, ""), 2);
  EXPECT_EQ(text_array_find({"A"}, "a"), -1);
  EXPECT_EQ(text_array_find({}, "a"), -1);
  EXPECT_EQ(text_array_find({}, ""), -1);
}

}  // namespace
