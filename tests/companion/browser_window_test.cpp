// The browser window on the web view's double, owned by the real main window:
// what a first open, a second open and an open after a close hand the view,
// the view filling the window, the page's title, and the right-button menu.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "companion/browser_window.h"
#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/windows/definitions.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "webview_double/webview_double.h"
#include "shared/open_menu.h"

namespace {

using Call = webview::WebViewDouble::Call;
using Op = webview::WebViewDouble::Op;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using open_menu::g_seen;
using open_menu::SeenMenu;

constexpr char kBase[] = "https://bbs.example.com";
constexpr char kNotices[] = "https://bbs.example.com/home.php?mod=space&do=notice";
// The exact text a handover must pass to set_user_agent, "user-agent:" prefix included; the
// comparison takes the whole text.
constexpr char kUserAgent[] =
    "user-agent:Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/69.0.2171.99 Safari/537.36 Quorin/1.0.0.18920";

// What one open hands an existing view: the user agent, then one cookie per
// piece, all for the cookie domain.
std::vector<Call> handed_over(const std::vector<std::string>& pieces) {
  // The list is ordered because ElementsAreArray checks order: handed_over({"a=1", "b=2"}) gives
  // the user agent, then set_cookie "a=1", then "b=2", each with "example.com/", the domain set in
  // SetUp with "/" already appended.
  std::vector<Call> calls{{Op::kSetUserAgent, kUserAgent, ""}};
  for (const std::string& piece : pieces) calls.push_back({Op::kSetCookie, piece, "example.com/"});
  return calls;
}

class BrowserWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::start(defs::all_windows());
    kit::register_unit_types();
    // The double is registered after the kit's types, so the browser window's "浏览器" unit is built
    // as a WebViewDouble that records every call.
    webview::register_double_unit_type();
    register_browser_window_handlers();
    // The main window is here only as the owner.
    rt::bind_handler("on_main_window_created", [](const rt::EventArgs&) { return true; });
    ASSERT_TRUE(rt::load_window(defs::kMain));
    main_ = rt::window_handle(defs::kMain);
    // The forum settings are process-wide, so they are saved here and restored in TearDown.
    saved_forum_ = {forum_base_url(), forum_cookie_domain()};
    set_forum_for_tests(kBase, "example.com");
    g_browser_url.set("");
  }

  void TearDown() override {
    // The browser window goes before the main window that owns it; the closes are only queued
    // until the messages are processed.
    rt::close_window(defs::kBrowser);
    rt::close_window(defs::kMain);
    rt::process_pending_messages();
    set_forum_for_tests(saved_forum_.first, saved_forum_.second);
    g_browser_url.set("");
  }

  static HWND window() { return rt::window_handle(defs::kBrowser); }
  static webview::WebViewDouble* view() {
    // Gives nullptr when the window or its view does not exist, which the callers assert against.
    return dynamic_cast<webview::WebViewDouble*>(rt::find_unit(defs::kBrowser, "浏览器"));
  }

  static void close_and_wait() {
    rt::close_window(defs::kBrowser);
    rt::process_pending_messages();
    // ASSERT in a helper ends only the helper, so a failure here does not stop the calling loop.
    ASSERT_FALSE(rt::window_exists(defs::kBrowser));
  }

  // The view's window covers the window's whole client area.
  static void expect_view_fills_window() {
    ASSERT_NE(view(), nullptr);
    RECT client{}, placed{};
    GetClientRect(window(), &client);
    GetWindowRect(view()->hwnd(), &placed);
    // Converting both corners from screen to client coordinates makes a view that fills the window
    // read as 0, 0, client.right, client.bottom.
    MapWindowPoints(HWND_DESKTOP, window(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
  }

  static void expect_shown_maximised() {
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_TRUE(IsZoomed(window()));
    EXPECT_EQ(rt::as_int(rt::get_window(defs::kBrowser, rt::prop::kState)), rt::state::kMaximised);
  }

  HWND main_ = nullptr;
  std::pair<std::string, std::string> saved_forum_;
};

TEST_F(BrowserWindow, FirstOpenShowsThePageMaximisedOwnedByTheMainWindowThenHandsOver) {
  const struct {
    const char* name;
    std::string url;
    std::string cookies;
    std::string opened;
    std::vector<std::string> pieces;
  } rows[] = {
      {"notice page, three cookies", kNotices, "sid=1; auth=ab%3D; lastvisit=17", kNotices,
       {"sid=1", "auth=ab%3D", "lastvisit=17"}},
      {"no URL opens the forum itself", "", "sid=1; auth=2; v=3", kBase, {"sid=1", "auth=2", "v=3"}},
      {"no cookie text", kNotices, "", kNotices, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The navigate is recorded before the user agent and cookies; a real view sends the first
    // request only after the handler returns, so the later handover still applies.
    open_browser_window(row.url, row.cookies);
    ASSERT_NE(window(), nullptr);
    expect_shown_maximised();
    EXPECT_EQ(GetWindow(window(), GW_OWNER), main_);
    // The requested URL is kept as given, even when empty, while the view opens kBase in its
    // place.
    EXPECT_EQ(g_browser_url.get(), row.url);
    ASSERT_NE(view(), nullptr);
    std::vector<Call> expected{{Op::kNavigate, row.opened, ""}};
    for (const Call& c : handed_over(row.pieces)) expected.push_back(c);
    EXPECT_THAT(view()->calls(), ElementsAreArray(expected));
    expect_view_fills_window();
    close_and_wait();
  }
}

TEST_F(BrowserWindow, SecondOpenBringsTheOpenWindowBackKeepsItsPageAndHandsOverAgain) {
  const struct {
    const char* name;
    std::function<void()> before;
  } rows[] = {
      {"maximised and active", [] {}},
      {"minimised", [] { rt::set_window(defs::kBrowser, rt::prop::kState, std::int32_t{2}); }},
      {"main window active",
       [this] {
         // The lambda captures this for main_; with the main window in front, the second open has
         // to bring the browser window forward itself.
         SetForegroundWindow(main_);
         EXPECT_EQ(GetForegroundWindow(), main_);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open_browser_window(kNotices, "sid=1");
    ASSERT_NE(view(), nullptr);
    webview::WebViewDouble* first = view();
    const std::size_t calls_before = first->calls().size();
    // An unchanged count after the second open shows the existing view was reused, not rebuilt.
    const int built = webview::doubles_created();
    row.before();

    open_browser_window(kBase + std::string("/forum.php"), "a=1; b=2; c=3");
    EXPECT_EQ(webview::doubles_created(), built);
    ASSERT_EQ(view(), first);
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_FALSE(IsIconic(window()));
    EXPECT_EQ(GetForegroundWindow(), window());
    // Only the first URL was navigated: a second open keeps the current page and hands over just
    // the user agent and cookies.
    EXPECT_THAT(first->texts(Op::kNavigate), ElementsAre(kNotices));
    // Calls recorded after calls_before are the second open's alone.
    const std::vector<Call> after(first->calls().begin() + calls_before, first->calls().end());
    EXPECT_THAT(after, ElementsAreArray(handed_over({"a=1", "b=2", "c=3"})));
    // Kept for the next time the window is built.
    EXPECT_EQ(g_browser_url.get(), kBase + std::string("/forum.php"));
    close_and_wait();
  }
}

TEST_F(BrowserWindow, OpenAfterACloseBuildsTheWindowAnew) {
  const struct {
    const char* name;
    std::function<void(HWND)> close;
  } rows[] = {
      {"closed by the user", [](HWND w) { SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"close still pending", [](HWND) { rt::close_window(defs::kBrowser); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open_browser_window(kBase + std::string("/forum.php"), "old=1");
    // The first row closes the window through its system menu; the second only queues a close and
    // leaves it unprocessed while the window is opened again.
    row.close(window());
    const int built = webview::doubles_created();

    open_browser_window(kNotices, "a=1; b=2; c=3");
    EXPECT_EQ(webview::doubles_created(), built + 1);
    ASSERT_NE(view(), nullptr);
    expect_shown_maximised();
    std::vector<Call> expected{{Op::kNavigate, kNotices, ""}};
    for (const Call& c : handed_over({"a=1", "b=2", "c=3"})) expected.push_back(c);
    EXPECT_THAT(view()->calls(), ElementsAreArray(expected));
    rt::process_pending_messages();
    // Processing messages after the new open shows that the queued close did not reach the rebuilt
    // window.
    EXPECT_TRUE(rt::window_exists(defs::kBrowser));  // no close left over for the new window
    close_and_wait();
  }
}

TEST_F(BrowserWindow, ViewKeepsFillingTheWindowAndTheTitleFollowsThePage) {
  open_browser_window(kNotices, "");
  HWND w = window();
  EXPECT_EQ(GetWindowTextLengthA(w), 0);  // no title until the page gives one
  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"as opened", [] {}},
      {"restored", [] { rt::set_window(defs::kBrowser, rt::prop::kState, std::int32_t{0}); }},
      {"resized", [w] { SetWindowPos(w, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER); }},
      {"maximised by its button", [w] { SendMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
      {"minimised and restored",
       [w] {
         ShowWindow(w, SW_MINIMIZE);
         ShowWindow(w, SW_RESTORE);
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    expect_view_fills_window();
  }

  // The empty title is included, so the window text must also be cleared, not only set.
  for (const char* title : {"提醒 - 论坛", "", "Forum"}) {
    SCOPED_TRACE(title);
    view()->fire_title_changed(title);
    char text[64] = {};
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, title);
  }
}

TEST_F(BrowserWindow, RightButtonPopsUpTheMenuAtTheCursorAndKeepsThePressFromThePage) {
  open_browser_window(kNotices, "");
  ASSERT_NE(view(), nullptr);
  const struct {
    int pick;
    std::vector<Op> ops;
  } rows[] = {
      {0, {Op::kForward}},  // 前进
      {1, {Op::kBack}},     // 后退
      {2, {}},              // 刷新 reloads nothing
      {-1, {}},             // dismissed
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pick);
    const std::size_t calls_before = view()->calls().size();
    SetCursorPos(300, 200);
    g_seen = SeenMenu{};
    g_seen.pick = row.pick;
    // A thread timer still fires inside the popup menu's own message loop, so read_open_menu runs
    // while the menu is open and fire_right_button has not yet returned.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, open_menu::read_open_menu);
    // False is the answer that keeps the press and its context menu from the page.
    EXPECT_FALSE(view()->fire_right_button(10, 10));
    KillTimer(nullptr, timer);
    ASSERT_TRUE(g_seen.seen);
    EXPECT_THAT(g_seen.items, ElementsAre("前进", "后退", "刷新"));
    // The event reports 10, 10 within the view, but the menu opens by the cursor: set at 300, 200,
    // its rectangle begins at 303, 203.
    EXPECT_EQ(g_seen.rect.left, 303);
    EXPECT_EQ(g_seen.rect.top, 203);
    std::vector<Op> ops;
    for (std::size_t i = calls_before; i < view()->calls().size(); ++i) {
      ops.push_back(view()->calls()[i].op);
    }
    EXPECT_EQ(ops, row.ops);
  }
}

}  // namespace
