// The poll cycle against the test forum, cycle by cycle: what it asks for, in
// which order and with which cookie, what it keeps of the identity, what it
// writes into the main window and what balloons it shows.
#include <gtest/gtest.h>

#include <cctype>

#include "companion/globals.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "poll_test_support.h"

namespace poll_test {
namespace {

// The avatar request once the home page has given the id 12345; the credit page path is asked for
// in the first cycle only.
const std::string kAvatar = "/uc_server/avatar.php?uid=12345&size=big";
const std::string kCredit = "/home.php?mod=spacecp&ac=credit&showcredit=1";

class PollCycleTest : public CompanionTest {};

TEST_F(PollCycleTest, FirstCycleFetchesHomeAvatarAndCreditsThenOnlyTheHomePage) {
  g_cookie.set("auth=abc");
  forum::script("/", ok(home_page()));
  const Bytes avatar = file_bytes("avatar.png");
  forum::script("/uc_server/avatar.php", ok(std::string(avatar.begin(), avatar.end())));
  // The credit page template filled with six values; only POINTS, 6, is checked, in the points
  // label's caption.
  forum::script("/home.php", ok(page("credit.html", {{"DB", "1"}, {"PRESTIGE", "2"},
                                                      {"CONTRIBUTION", "3"}, {"VIOLATIONS", "4"},
                                                      {"MAXDB", "5"}, {"POINTS", "6"}})));

  start_polling();
  auto sent = forum::requests();
  ASSERT_EQ(targets(), (std::vector<std::string>{"/", kAvatar, kCredit}));
  // The home and credit requests carry the cookie text as set, while the avatar request carries no
  // Cookie header at all.
  EXPECT_EQ(sent[0].header("Cookie"), "auth=abc");
  EXPECT_EQ(sent[1].header("Cookie"), std::nullopt) << "the avatar goes without our cookie";
  EXPECT_EQ(sent[2].header("Cookie"), "auth=abc");
  EXPECT_EQ(rt::as_bytes(unit("头像EX", rt::prop::kPicture)), avatar);
  EXPECT_EQ(unit_text("积分标签", rt::prop::kCaption), "积分: 6");
  EXPECT_EQ(g_formhash.get(), "ab12cd34");
  EXPECT_EQ(g_user_name.get(), "张三");
  EXPECT_EQ(g_user_id.get(), "12345");

  // Later cycles ask for the home page alone, since the identity, the picture and the credits were
  // read in the first; each cycle's count gives one balloon, three in all, with a 3000 ms timeout.
  next_cycle();
  next_cycle();
  EXPECT_EQ(targets(), (std::vector<std::string>{"/", kAvatar, kCredit, "/", "/"}));
  const auto shown = balloons();
  ASSERT_EQ(shown.size(), 3u) << "one balloon per cycle while the count shows";
  for (const auto& b : shown) {
    EXPECT_EQ(b.title, "张三");
    EXPECT_EQ(b.text, "有新提醒(3)");
    EXPECT_EQ(b.info_flags, 0u);
    EXPECT_EQ(b.timeout, 3000u);
  }
}

TEST_F(PollCycleTest, IdentityIsFoundOnceAndNeverReplaced) {
  // First a page without any identity, then the user's own, then another
  // user's; each cycle shows a count.
  std::string bare = home_page({{"NOTICE", u8"提醒(1)"}});
  // Taking out these three lines leaves the first page with no name, id or form hash to find.
  for (const char* marker : {u8"title=\"访问我的空间\"", "action=logout", "avatar.php"}) {
    bare = without_line(bare, marker);
  }
  // Scripted in the order the three cycles meet them: no identity, the user's own, then a
  // different name, id and form hash.
  forum::script({"/", "*", "any", 1}, ok(bare));
  forum::script({"/", "*", "any", 1}, ok(home_page({{"NOTICE", u8"提醒(2)"}})));
  forum::script("/", ok(home_page({{"NOTICE", u8"提醒(3)"},
                                   {"NAME", u8"李四"},
                                   {"UID", "999"},
                                   {"FORMHASH", "ffff0000"}})));
  // Empty answers keep the picture empty, so every cycle asks again.
  forum::script("/uc_server/avatar.php", ok(""));

  start_polling();
  EXPECT_EQ(g_user_name.get(), "");
  next_cycle();
  next_cycle();
  EXPECT_EQ(g_formhash.get(), "ab12cd34");
  EXPECT_EQ(g_user_name.get(), "张三");
  EXPECT_EQ(g_user_id.get(), "12345");

  const auto t = targets();
  // Order: home, avatar, credit, home, avatar, home, avatar; the avatar is asked for each cycle
  // because the empty answer leaves the picture empty.
  ASSERT_EQ(t.size(), 7u);  // three home pages, three avatars, one credit page
  // Before any id is known, the uid value in the query is empty.
  EXPECT_EQ(t[1], "/uc_server/avatar.php?uid=&size=big") << "asked for before the id is known";
  EXPECT_EQ(t[4], kAvatar);
  // The third page offers the id 999, but the avatar still uses the first id found.
  EXPECT_EQ(t[6], kAvatar) << "the first id found stays";

  const auto shown = balloons();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "") << "no name found yet";
  EXPECT_EQ(shown[1].title, "张三");
  EXPECT_EQ(shown[2].title, "张三");
  EXPECT_EQ(shown[2].text, "有新提醒(3)");
}

struct NoticeCase {
  const char* what;
  std::string (*home)();
  const char* balloon;  // nullptr: none
};

// A balloon needs the notice link with class new and a parenthesised part; whatever stands between
// the parentheses is shown as it is, 0 and non-digits included.
const NoticeCase kNoticeCases[] = {
    {"count", [] { return home_page({{"NOTICE", u8"提醒(3)"}}); }, "有新提醒(3)"},
    {"zero still shows", [] { return home_page({{"NOTICE", u8"提醒(0)"}}); }, "有新提醒(0)"},
    {"any text shows", [] { return home_page({{"NOTICE", u8"提醒(new)"}}); }, "有新提醒(new)"},
    {"no parenthesis", [] { return home_page({{"NOTICE", u8"提醒"}}); }, nullptr},
    {"link without class new",
     [] { return replaced(home_page(), "class=\"a showmenu new\"", "class=\"a showmenu\""); },
     nullptr},
    {"no notice link", [] { return without_line(home_page(), "id=\"myprompt\""); }, nullptr},
};

class PollNoticeTest : public CompanionTest,
                       public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(PollNoticeTest, BalloonOnlyWithACount) {
  forum::script("/", ok(GetParam().home()));
  start_polling();
  const auto shown = balloons();
  if (GetParam().balloon == nullptr) {
    EXPECT_TRUE(shown.empty());
  } else {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, GetParam().balloon);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, PollNoticeTest, ::testing::ValuesIn(kNoticeCases),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(info.param.what)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST_F(PollCycleTest, FailedHomePageStillReadsTheCreditPageOnceAndNoBalloon) {
  // The first home answer closes the connection with no body; the cycle still asks for the avatar,
  // with an empty uid, and for the credit page.
  forum::script({"/", "*", "any", 1, 0, forum::Action::Close}, "");
  forum::script("/", ok(home_page()));
  forum::script("/uc_server/avatar.php", ok(""));

  start_polling();
  EXPECT_EQ(targets(), (std::vector<std::string>{"/", "/uc_server/avatar.php?uid=&size=big",
                                                 kCredit}));
  EXPECT_TRUE(balloons().empty());
  next_cycle();
  // The second cycle's home page succeeds and gives the id, yet the credit page is not asked for
  // again: it is read once, whatever the first home page gave.
  EXPECT_EQ(targets(), (std::vector<std::string>{"/", "/uc_server/avatar.php?uid=&size=big",
                                                 kCredit, "/", kAvatar}));
  EXPECT_EQ(balloons().size(), 1u);
}

TEST_F(PollCycleTest, AnswerCookiesAreMergedIntoTheCookieOfLaterRequests) {
  g_cookie.set("auth=old; keep=1");
  forum::script({"/", "*", "any", 1},
                ok(home_page(), {"Set-Cookie: auth=new; path=/", "Set-Cookie: seen=1"}));
  forum::script("/", ok(home_page()));
  forum::script("/home.php", ok(page("credit.html")));

  start_polling();
  // The answer's items come first, auth replaced and seen added, then the old items it did not
  // name; path=/ is dropped.
  EXPECT_EQ(g_cookie.get(), "auth=new; seen=1; keep=1");
  next_cycle();
  const auto sent = forum::requests();
  // Home, avatar, credit, home; the avatar request is skipped because it goes without the cookie.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[2].target, kCredit);
  EXPECT_EQ(sent[2].header("Cookie"), "auth=new; seen=1; keep=1");
  EXPECT_EQ(sent[3].header("Cookie"), "auth=new; seen=1; keep=1");
}

TEST_F(PollCycleTest, UserIdGoesIntoTheAvatarUrlPercentEncoded) {
  forum::script("/", ok(home_page({{"UID", "7&uid=8#x y"}})));
  start_polling();
  EXPECT_EQ(g_user_id.get(), "7&uid=8#x y");
  ASSERT_GE(targets().size(), 2u);
  // The id is kept raw, but in the URL &, =, # and space become %26, %3D, %23 and %20, so it
  // cannot add query fields.
  EXPECT_EQ(targets()[1], "/uc_server/avatar.php?uid=7%26uid%3D8%23x%20y&size=big");
}

TEST_F(PollCycleTest, SignInStartsOnceOnTheFirstCycleAfterTheTick) {
  forum::script("/", ok(home_page()));
  forum::script("/plugin.php", ok(page("sign_in.txt")));
  g_cookie.set("auth=abc");

  start_polling();
  next_cycle();
  EXPECT_EQ(g_sign_in_done, 0);
  ASSERT_TRUE(rt::set_unit(defs::kMain, "自动签到", rt::prop::kChecked, 1));
  next_cycle();
  // The box is ticked after the second cycle, so the third signs in; its reply text arrives later,
  // hence the pump.
  ASSERT_TRUE(pump_until([] { return !unit_text("返回文本", rt::prop::kText).empty(); }));
  EXPECT_EQ(unit_text("返回文本", rt::prop::kText), "签到成功！ 已连续签到 3 天");
  next_cycle();
  next_cycle();

  int sign_ins = 0;
  for (const auto& r : forum::requests()) {
    if (r.target.rfind("/plugin.php", 0) != 0) continue;
    ++sign_ins;
    // The form hash in the URL is the one read from the home page.
    EXPECT_EQ(r.target, "/plugin.php?id=dsu_amupper&ppersubmit=true&formhash=ab12cd34");
    EXPECT_EQ(r.header("Cookie"), "auth=abc");
  }
  EXPECT_EQ(sign_ins, 1);
  EXPECT_EQ(g_sign_in_done, 1);
}

TEST_F(PollCycleTest, SignInWithoutAFormHashEndsInAnEmptyValue) {
  // With the line holding the form hash gone, the sign-in still goes out in the first cycle,
  // because the box is ticked before polling starts.
  forum::script("/", ok(without_line(home_page(), "action=logout")));
  forum::script("/plugin.php", ok("done"));
  ASSERT_TRUE(rt::set_unit(defs::kMain, "自动签到", rt::prop::kChecked, 1));

  start_polling();
  ASSERT_TRUE(pump_until([] { return unit_text("返回文本", rt::prop::kText) == "done"; }));
  EXPECT_EQ(targets().back(), "/plugin.php?id=dsu_amupper&ppersubmit=true&formhash=");
}

}  // namespace
}  // namespace poll_test
