// The text searches skip ahead and judge character starts from the bytes near
// a find; these tests hold them to the plain character-by-character forms
// (tests/shared/plain_text.h) over many generated texts, and pin the cases
// where skipping could go wrong.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "shared/plain_text.h"

namespace {

std::string describe(const std::string& text, const std::string& what, int start, bool fold) {
  return "text=[" + plain::hex(text) + "] what=[" + plain::hex(what) +
         "] start=" + std::to_string(start) + (fold ? " folded" : "");
}

TEST(TextSearchAgreement, FindAndFindLastOverGeneratedTexts) {
  plain::Random random(1501);
  for (int round = 0; round < 30000; ++round) {
    const std::string text = plain::awkward_gbk(random, random.below(40));
    const std::string what = plain::marker_for(random, text, 6);
    const int start = static_cast<int>(random.below(text.size() + 3)) - 1;
    const bool fold = random.one_in(4);
    ASSERT_EQ(txt::find(text, what, start, fold), plain::find(text, what, start, fold))
        << describe(text, what, start, fold);
    const std::optional<int> before =
        random.one_in(3) ? std::nullopt : std::optional<int>(start);
    ASSERT_EQ(txt::find_last(text, what, before, fold), plain::find_last(text, what, before, fold))
        << describe(text, what, before.value_or(0), fold);
  }
}

TEST(TextSearchAgreement, SplitAndReplaceOverGeneratedTexts) {
  plain::Random random(1502);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = plain::awkward_gbk(random, random.below(40));
    const std::string what = plain::marker_for(random, text, 3);
    const std::string with = plain::awkward_gbk(random, random.below(4));
    ASSERT_EQ(txt::split(text, what), plain::split(text, what)) << describe(text, what, 1, false);
    ASSERT_EQ(txt::replace_all(text, what, with), plain::replace_all(text, what, with))
        << describe(text, what, 1, false);
  }
}

// Long texts and markers longer than any skip distance: a marker that recurs
// with one byte changed, found only where it stands whole and on a character
// start.
TEST(TextSearchAgreement, LongMarkersInLongTexts) {
  plain::Random random(1503);
  for (int round = 0; round < 300; ++round) {
    const std::string block = plain::awkward_gbk(random, 40 + random.below(300));
    std::string text;
    while (text.size() < 3000) {
      std::string copy = block;
      if (random.one_in(2)) copy[random.below(copy.size())] ^= 0x01;
      text += random.one_in(3) ? "\x81" + copy : copy;
    }
    const std::string what = random.one_in(2) ? block : plain::marker_for(random, text, 400);
    const int start = 1 + static_cast<int>(random.below(text.size()));
    ASSERT_EQ(txt::find(text, what, start), plain::find(text, what, start))
        << describe(text, what, start, false);
    ASSERT_EQ(txt::find_last(text, what), plain::find_last(text, what))
        << describe(text, what, 0, false);
    ASSERT_EQ(txt::split(text, what).size(), plain::split(text, what).size());
  }
}

// Where a search that skips could lose its step: whether a byte starts a
// character depends on every double-byte character before it back to the
// search's start, and a second byte may be an ASCII letter.
TEST(TextSearchAgreement, CharacterStartsFarFromTheFind) {
  const std::string long_marker(300, 'x');
  struct Case {
    std::string text, what;
    int start;
    int expected;
  } cases[] = {
      {"\x81\x81\x81" "A", "A", 1, -1},          // pairs 81 81, 81 41: the A is a second byte
      {"\x81\x81" "A", "A", 1, 3},               // 81 81 is one character, the A its own
      {"\x81\x81" "A", "A", 2, -1},              // from the second byte the pairs shift
      {"\x81\x41\x41", "A", 2, 2},               // the search's start counts as a character start
      {"b\x81\x41\x81\x41" "A", "A", 1, 6},
      {"\x81(\x81(", "(", 1, -1},                // "(" only ever as a second byte
      {"ab\xD6", "\xD6", 1, 3},                  // a lead byte as the last byte is found
      {"\xD6" + long_marker, long_marker, 1, -1},  // the marker starts on a second byte
      {"a\xD6" + long_marker, long_marker, 1, -1},
      {"\xD6\xD6" + long_marker, long_marker, 1, 3},
      {long_marker.substr(1) + "y" + long_marker, long_marker, 1, 301},
      // A byte 256 places before the marker's end may skip no less than 1.
      {std::string(300, 'q') + "q" + std::string(256, 'x'), "q" + std::string(256, 'x'), 1, 301},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(txt::find(c.text, c.what, c.start), c.expected) << describe(c.text, c.what, c.start, false);
    EXPECT_EQ(plain::find(c.text, c.what, c.start), c.expected) << "the plain form disagrees";
  }
}

}  // namespace
