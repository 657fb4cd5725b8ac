/*
 * Checks merge_cookies, which folds a server's answer cookies into an old cookie text, along with
 * the helpers cookie_name and cookie_list_has_name. merge_cookies is expected to return the merged
 * text and also write it back into the old text. It also strips spaces from the answer text in
 * place. A single table of edge cases checks the returned text and the rewritten old text
 * together.
 */
#include "toolkit/cookie_merge.h"

#include <gtest/gtest.h>

namespace {

// One table row: a label printed on failure, the two inputs, and the text expected both as the
// result and in the old text afterwards.
struct MergeCase {
  const char* what;
  std::string old_cookies;
  std::string new_cookies;
  std::string merged;
};

TEST(MergeCookies, EdgeCases) {
  const MergeCase cases[] = {
      {"no answer cookies: order kept, spaces gone, first of a name, deleted dropped",
       " a=1 ;b = 2;a=3; c=deleted;d=4", "", "a=1; b=2; d=4"},
      {"a space inside a value goes too", "a=x y z; b=1", "", "a=xyz; b=1"},
      {"full-width spaces are spaces", "a=\xA1\xA1x;\xA1\xA1" "b=1", "", "a=x; b=1"},
      {"the answer sets a name again", "a=1; b=2; c=3", "b=9", "b=9; a=1; c=3"},
      {"the answer deletes a name", "a=1; b=2", "b=deleted", "a=1"},
      {"an old deleted item is dropped, a capital one stays", "a=deleted; b=DELETED", "",
       "b=DELETED"},
      {"names differing in case are different", "SID=1", "sid=2", "sid=2; SID=1"},
      {"one name twice in the answer stays twice", "a=0", "a=1; a=2", "a=1; a=2"},
      {"an exact repeat stays once", "", "a=1; a=1; b=2", "a=1; b=2"},
      {"two empty texts", "", "", ""},
      {"a trailing ';' gives no empty item", "a=1;", "", "a=1"},
      {"an item without '=' is its own name", "flag; a=1", "flag", "flag; a=1"},
      {"short items are never deleted items", "deleted; =deleted; x=1", "", "deleted; x=1"},
      {"answer items first, then the old ones", "z=1; y=2", "b=1; a=2", "b=1; a=2; z=1; y=2"},
  };
  // Each case works on copies because merge_cookies rewrites its arguments. For example, "a=1;
  // b=2" with answer "b=deleted" must leave "a=1" both as the result and in old_cookies.
  for (const auto& c : cases) {
    std::string old_cookies = c.old_cookies;
    std::string new_cookies = c.new_cookies;
    const std::string result = merge_cookies(old_cookies, new_cookies);
    EXPECT_EQ(result, c.merged) << c.what;
    EXPECT_EQ(old_cookies, c.merged) << c.what;
  }
}

TEST(MergeCookies, NewCookiesLoseTheirSpaces) {
  std::string old_cookies = "a=1";
  // The answer text loses its spaces but keeps a bare ';' between items, unlike the "; " of merged
  // text: " b = 2 ; c=3 " becomes "b=2;c=3".
  std::string new_cookies = " b = 2 ; c=3 ";
  merge_cookies(old_cookies, new_cookies);
  EXPECT_EQ(new_cookies, "b=2;c=3");
}

TEST(CookieName, BeforeTheFirstEqualsTrimmed) {
  const struct {
    std::string item, name;
  } cases[] = {
      {"a=1", "a"},        {" a =1=2", "a"}, {"=1", ""},  {"flag", "flag"},
      {" flag ", "flag"},  {"", ""},         {"\xA1\xA1n\xA1\xA1=v", "n"},
  };
  for (const auto& c : cases) EXPECT_EQ(cookie_name(c.item), c.name) << c.item;
}

TEST(CookieListHasName, ExactBytes) {
  const std::vector<std::string> items = {"a=1", "B=2", "flag", "=3"};
  EXPECT_TRUE(cookie_list_has_name(items, "a"));
  EXPECT_TRUE(cookie_list_has_name(items, "B"));
  EXPECT_FALSE(cookie_list_has_name(items, "b"));
  EXPECT_TRUE(cookie_list_has_name(items, "flag"));
  EXPECT_TRUE(cookie_list_has_name(items, ""));
  EXPECT_FALSE(cookie_list_has_name({}, ""));
}

}  // namespace
