#include "platform/webview/cookie_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace webview {
namespace {

using ::testing::ElementsAreArray;

struct CookieTextCase {
  const char* domain;
  const char* text;
  const char* batch_domain;
  std::vector<std::string> pieces;
};

class CookieTextTest : public ::testing::TestWithParam<CookieTextCase> {};

TEST_P(CookieTextTest, CutsIntoPiecesOfTheDomain) {
  const CookieTextCase& c = GetParam();
  CookieBatch batch = split_cookie_text(c.domain, c.text);
  EXPECT_EQ(batch.domain, c.batch_domain);
  EXPECT_THAT(batch.pieces, ElementsAreArray(c.pieces));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CookieTextTest,
    ::testing::Values(
        CookieTextCase{"example.org", "a=1; b=2; c=3", "example.org/", {"a=1", "b=2", "c=3"}},
        CookieTextCase{"example.org/", "a=1", "example.org/", {"a=1"}},
        // CR LF pairs go before the cut, so one inside a separator joins it
        // back up; a lone CR or LF stays in its piece.
        CookieTextCase{"d", "a=1;\r\n b=2\r\n; c=\r3\n", "d/", {"a=1", "b=2", "c=\r3\n"}},
        // Only "; " separates: a bare ";" is part of a value.
        CookieTextCase{"d", "a=1;b=2; c=3", "d/", {"a=1;b=2", "c=3"}},
        CookieTextCase{"d", "a=1; ; b=2; ", "d/", {"a=1", "b=2"}},
        CookieTextCase{"d", "", "d/", {}},
        CookieTextCase{"", "a=1", "/", {"a=1"}},
        // GBK values are cut by character, never inside one.
        CookieTextCase{"d", "名=值; x=1", "d/", {"名=值", "x=1"}}));

TEST(CookieHostTest, IsTheDomainUpToItsSlash) {
  EXPECT_EQ(cookie_host("example.org/"), "example.org");
  EXPECT_EQ(cookie_host("example.org/x/"), "example.org");
  EXPECT_EQ(cookie_host("/"), "");
}

}  // namespace
}  // namespace webview
