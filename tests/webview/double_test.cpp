/*
 * Tests the web view double that the program's window tests use in place of the real control.
 * UnitHost supplies a parent window, a definition and a raise function that records each event.
 * The first test checks that create_double makes a child window at the definition's place and that
 * the double is listed in live_doubles until its unit is destroyed. The second checks that calls
 * are recorded in order, with one set_cookie call per cut piece. The last two check that events
 * reach the host's raise function, and that they answer true when no raise function is bound.
 */
#include "webview_double/webview_double.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit_host.h"

namespace webview {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Op = WebViewDouble::Op;

TEST(WebViewDoubleTest, IsAChildWindowAtItsPlaceAndCountedWhileAlive) {
  UnitHost host(5, 7, 496, 368);
  int before = doubles_created();
  std::unique_ptr<rt::Unit> unit = create_double(host.context());
  auto* view = dynamic_cast<WebViewDouble*>(as_web_view(unit.get()));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(IsWindow(view->hwnd()));
  EXPECT_EQ(GetParent(view->hwnd()), host.window);
  // place_in_parent maps the window rectangle into the host's client coordinates, so left and top
  // must equal the definition's 5 and 7.
  RECT rc = place_in_parent(view->hwnd());
  EXPECT_EQ(rc.left, 5);
  EXPECT_EQ(rc.top, 7);
  EXPECT_EQ(rc.right - rc.left, 496);
  EXPECT_EQ(rc.bottom - rc.top, 368);
  EXPECT_EQ(view->def().name, "浏览器");
  EXPECT_EQ(doubles_created(), before + 1);
  EXPECT_THAT(live_doubles(), ElementsAre(view));

  // The handle is saved first because reset destroys the double, which destroys the window and
  // removes the double from the live list.
  HWND window = view->hwnd();
  unit.reset();
  EXPECT_THAT(live_doubles(), IsEmpty());
  EXPECT_FALSE(IsWindow(window));
}

TEST(WebViewDoubleTest, RecordsWhatItIsAskedInOrderAndCutsCookiesLikeTheControl) {
  UnitHost host(0, 0, 100, 100);
  WebViewDouble view(host.context());
  view.page_cookies = "sid=1; auth=2";

  view.navigate("https://bbs.example.com/");
  view.set_user_agent("user-agent:Mozilla/5.0 Quorin");
  // The CR LF pair inside the last separator is removed before the cut, so the text gives three
  // pieces. Each piece is recorded with the domain "example.com/", which gets a trailing slash.
  EXPECT_EQ(view.set_cookie("example.com", "a=1; b=2\r\n; c=3"), 3);
  view.back();
  view.forward();

  // get_cookies only returns page_cookies and records no call, which is why it does not appear in
  // the list below.
  EXPECT_EQ(view.get_cookies(), "sid=1; auth=2");
  EXPECT_THAT(view.calls(),
              ElementsAre(WebViewDouble::Call{Op::kNavigate, "https://bbs.example.com/", ""},
                          WebViewDouble::Call{Op::kSetUserAgent, "user-agent:Mozilla/5.0 Quorin", ""},
                          WebViewDouble::Call{Op::kSetCookie, "a=1", "example.com/"},
                          WebViewDouble::Call{Op::kSetCookie, "b=2", "example.com/"},
                          WebViewDouble::Call{Op::kSetCookie, "c=3", "example.com/"},
                          WebViewDouble::Call{Op::kBack, "", ""},
                          WebViewDouble::Call{Op::kForward, "", ""}));
  EXPECT_THAT(view.texts(Op::kNavigate), ElementsAre("https://bbs.example.com/"));
}

TEST(WebViewDoubleTest, FiresEventsIntoTheBoundHandlerAndReturnsItsAnswer) {
  struct Case {
    bool answer;
  };
  // Each answer gets a fresh host and view, so host.raised holds only the three events of that
  // round.
  for (Case c : {Case{true}, Case{false}}) {
    UnitHost host(0, 0, 100, 100);
    host.answer = c.answer;
    WebViewDouble view(host.context());
    EXPECT_EQ(view.fire_title_changed("论坛"), c.answer);
    EXPECT_EQ(view.fire_url_changed("https://bbs.example.com/index.php", 7), c.answer);
    EXPECT_EQ(view.fire_right_button(10, 20), c.answer);
    // fire_right_button's keys default to MK_RBUTTON, so that value shows up as the third
    // argument.
    EXPECT_THAT(host.raised,
                ElementsAre(RaisedEvent{rt::event::kTitleChanged, {std::string("论坛")}},
                            RaisedEvent{rt::event::kUrlChanged,
                                        {std::string("https://bbs.example.com/index.php"), 7}},
                            RaisedEvent{rt::event::kRightButton, {10, 20, MK_RBUTTON}}));
  }
}

TEST(WebViewDoubleTest, EventsWithoutABoundHandlerAnswerTrue) {
  UnitHost host(0, 0, 100, 100);
  rt::UnitContext context = host.context();
  // With raise cleared, every fire_ method answers true without calling anything.
  context.raise = nullptr;
  WebViewDouble view(context);
  EXPECT_TRUE(view.fire_right_button(1, 2));
  EXPECT_TRUE(view.fire_url_changed("x"));
}

}  // namespace
}  // namespace webview
