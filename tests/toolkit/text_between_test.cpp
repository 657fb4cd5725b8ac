#include "toolkit/text_between.h"

#include <gtest/gtest.h>

namespace {

TEST(TextBetween, CutsBetweenFirstLeftAndNextRight) {
  struct { std::string text, left, right; std::string expected; } cases[] = {
      {"a(1)b(2)", "(", ")", "1"},                 // first pair wins
      {"a(1(2)b", "(", ")", "1(2"},                // second "(" stands inside
      {"x)a(", "(", ")", ""},                      // right marker only before left
      {"abc(", "(", ")", ""},                      // left marker is the last thing
      {"a()b", "(", ")", ""},                      // right follows left directly
      {"no markers", "(", ")", ""},
      {"", "(", ")", ""},
      {"<a href=\"x\">", "href=#引号", "#引号", "x"},     // "#引号" stands for a quote
      {"href=#引号x#引号", "href=#引号", "#引号", ""},     // and is never itself found
      {"\x81(1)", "(", ")", ""},                  // a lead byte takes the "(" after it
      {"\x81\x41(1)", "A(", ")", ""},              // 'A' on a second byte is not a marker start
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_between(c.text, c.left, c.right), c.expected) << c.text;
  }
}

TEST(TextBetween, StartAndCaseOptions) {
  EXPECT_EQ(text_between("(1)(2)", "(", ")", 3), "2");
  EXPECT_EQ(text_between("(1)(2)", "(", ")", 0), "1");
  EXPECT_EQ(text_between("(1)", "(", ")", 9), "");  // start beyond the text
  EXPECT_EQ(text_between("<EM>x</em>", "<em>", "</EM>", 1, true), "x");
  EXPECT_EQ(text_between("<EM>x</em>", "<em>", "</EM>"), "");
}

}  // namespace
