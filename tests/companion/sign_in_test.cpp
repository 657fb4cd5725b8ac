// The daily sign-in: its request, its flag and the answer in the text box.
#include <gtest/gtest.h>

#include "companion/globals.h"
#include "companion/windows/definitions.h"
#include "companion/sign_in.h"
#include "platform/runtime/runtime.h"
#include "poll_test_support.h"

namespace poll_test {
namespace {

class SignInTest : public CompanionTest {
 protected:
  // Runs the sign-in on its own thread, as a poll cycle starts it, and pumps
  // until its answer is in the text box.
  void sign_in(const std::string& formhash) {
    // "before" is what the pump below watches change. An answer that is itself "before" would
    // therefore hit the one-minute guard.
    ASSERT_TRUE(rt::set_unit(defs::kMain, "返回文本", rt::prop::kText, std::string("before")));
    ASSERT_TRUE(rt::start_thread(sign_in_thread, new std::string(formhash)));
    ASSERT_TRUE(pump_until([] { return unit_text("返回文本", rt::prop::kText) != "before"; }));
  }
};

struct HashCase {
  const char* formhash;
  const char* query_end;
};

TEST_F(SignInTest, FormHashGoesIntoTheUrlPercentEncoded) {
  const HashCase cases[] = {
      {"ab12cd34", "formhash=ab12cd34"},
      {"", "formhash="},
      {"A-z_0.9~", "formhash=A-z_0.9~"},
      {"a&id=x#y", "formhash=a%26id%3Dx%23y"},
      {"a b\r\nc", "formhash=a%20b%0D%0Ac"},
      {"中%", "formhash=%D6%D0%25"},  // GBK bytes, one escape each
  };
  const std::string path = "/plugin.php?id=dsu_amupper&ppersubmit=true&";
  for (const auto& c : cases) {
    // Resetting for each case leaves only that case's sign-in in requests(), which is why exactly
    // one is expected.
    ASSERT_TRUE(forum::reset());
    forum::script("/plugin.php", ok("ok"));
    sign_in(c.formhash);
    const auto sent = forum::requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, path + c.query_end);
  }
}

TEST_F(SignInTest, AnswerIsShownAsDecodedPageTextUpToAZeroByte) {
  // The array holds the inner zero byte; sizeof - 1 drops only the terminating one. The body
  // therefore carries 隐藏 past the zero, and that text must not show.
  static const char kWithZero[] = u8"已签到\0隐藏";
  struct {
    std::string body;
    const char* shown;
  } const cases[] = {
      {page("sign_in.txt"), "签到成功！ 已连续签到 3 天"},
      {std::string(kWithZero, sizeof kWithZero - 1), "已签到"},
      {"%E5%B7%B2%E7%AD%BE%E5%88%B0", "已签到"},
  };
  // Each case gets a fresh forum, and the box is set to "before" again inside sign_in.
  for (const auto& c : cases) {
    ASSERT_TRUE(forum::reset());
    forum::script("/plugin.php", ok(c.body));
    sign_in("ab12cd34");
    EXPECT_EQ(unit_text("返回文本", rt::prop::kText), c.shown);
  }
}

TEST_F(SignInTest, MarksItselfDoneAndSendsTheCookieAlsoWhenTheRequestFails) {
  g_cookie.set("auth=abc");
  // The forum closes the connection without any answer. The box still changes from "before" to
  // empty, so sign_in's pump returns.
  forum::script({"/plugin.php", "*", "any", 0, 0, forum::Action::Close}, "");
  sign_in("ab12cd34");
  EXPECT_EQ(unit_text("返回文本", rt::prop::kText), "");
  EXPECT_EQ(g_sign_in_done, 1);
  const auto sent = forum::requests();
  ASSERT_EQ(sent.size(), 1u);
  // The cookie is checked on the one request the forum did record, even though the request failed.
  EXPECT_EQ(sent[0].header("Cookie"), "auth=abc");
}

}  // namespace
}  // namespace poll_test
