/*
 * Tests two string helpers: text_before returns the text from the first byte up to a delimiter
 * searched for from a 1-based start, with optional letter-case folding, and text_after_colon
 * returns what follows the first colon, trimmed.
 */
#include "toolkit/http_text.h"

#include <gtest/gtest.h>

namespace {

// start counts from 1, and values of 1 or less search from the first byte; e.g. start 3 in "a:b:c"
// begins at 'b', finds the colon at 4 and returns bytes 1 to 3, "a:b"; no delimiter at or after
// start gives "".
TEST(TextBefore, UpToTheFirstDelimiterFromStart) {
  const struct {
    std::string text, delimiter;
    int start;
    bool fold;
    std::string result;
  } cases[] = {
      {"Set-Cookie: a=1", ": ", 1, false, "Set-Cookie"},
      {"a:b:c", ":", 1, false, "a"},
      {"a:b:c", ":", 3, false, "a:b"},  // the result still begins at the first byte
      {"a:b:c", ":", 0, false, "a"},
      {"a:b:c", ":", -5, false, "a"},
      {"a:b:c", ":", 5, false, ""},
      {"abc", "x", 1, false, ""},
      {":abc", ":", 1, false, ""},
      {"aXbxc", "x", 1, false, "aXb"},
      {"aXbxc", "x", 1, true, "a"},
      {"\x81:" ":z", ":", 1, false, "\x81:"},  // not found on a second byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_before(c.text, c.delimiter, c.start, c.fold), c.result)
        << c.text << " / " << c.delimiter << " from " << c.start;
  }
}

// A text without a colon, or with nothing after it, gives an empty result.
TEST(TextAfterColon, TrimmedRest) {
  const struct {
    std::string text, result;
  } cases[] = {
      {"User-Agent:  Foo Bar ", "Foo Bar"},
      {"a:b:c", "b:c"},
      {"no colon", ""},
      {"x:", ""},
      {"x:\xA1\xA1v\xA1\xA1", "v"},
      {"x: \tv\r\n", "\tv\r\n"},  // only spaces are trimmed
  };
  for (const auto& c : cases) EXPECT_EQ(text_after_colon(c.text), c.result) << c.text;
}

}  // namespace
