// The tray icon of the real main window: the set-up, and what each
// notification code does when it comes through the hooked window procedure.
#include <windows.h>

#include <vector>

#include "companion/browser_window.h"
#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/tray_setup.h"
#include "main_window_fixture.h"
#include "platform/webview/webview.h"
#include "webview_double/webview_double.h"
#include "tray/tray_icon.h"

namespace {

class TrayEvents : public MainWindowFixture {
 protected:
  // Globals are initialised only after the fixture has loaded the window. The tray's shell calls
  // are then redirected into shell_calls_.
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    init_globals();
    // The shell sees nothing of these tests; the records it would get are kept.
    with_tray([this](TrayIcon& tray) {
      // TRUE is handed back for every shell call, as if the shell had accepted it.
      tray.set_shell_notify([this](DWORD message, const NotifyIconRecord& record) {
        shell_calls_.push_back({message, record});
        return TRUE;
      });
    });
  }
  // The browser window opened by the balloon click is closed before the tray and the base fixture
  // are torn down.
  void TearDown() override {
    rt::close_window(defs::kBrowser);
    destroy_tray();
    MainWindowFixture::TearDown();
  }

  // A notification of the icon as the shell sends it to the hooked window.
  void notify(std::int32_t code) {
    // wParam carries the icon id and lParam the notification code, the way the shell sends them to
    // the hooked window.
    SendMessageA(window_, tray::kCallbackMessage, tray::kIconId, code);
  }
  int adds() const {
    int n = 0;
    for (const auto& call : shell_calls_) n += call.message == NIM_ADD;
    return n;
  }

  struct ShellCall {
    DWORD message;
    NotifyIconRecord record;
  };
  std::vector<ShellCall> shell_calls_;
};

TEST_F(TrayEvents, SetUpAddsTheIconForTheMainWindowWithItsTipAndHooksTheWindow) {
  setup_tray_icon();
  ASSERT_EQ(adds(), 1);
  const NotifyIconRecord& added = shell_calls_.front().record;
  EXPECT_EQ(shell_calls_.front().message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(added.hWnd, window_);
  EXPECT_STREQ(added.szTip, "Tarvel");
  EXPECT_NE(added.hIcon, nullptr);  // the window's small icon

  // The window starts out shown, so the first press hides it and the second shows it again.
  notify(WM_LBUTTONDOWN);
  EXPECT_FALSE(visible());
  notify(WM_LBUTTONDOWN);
  EXPECT_TRUE(visible());
}

TEST_F(TrayEvents, EachCodeDoesItsOwnThingAndOthersNothing) {
  setup_tray_icon();
  // "TaskbarCreated" is the registered message the shell broadcasts when the taskbar is
  // re-created. The hooked window must take it without adding the icon again.
  const UINT taskbar_created = RegisterWindowMessageA("TaskbarCreated");
  const struct {
    const char* name;
    std::int32_t code;  // 0: the taskbar is re-created
    bool shown_before, shown_after;
    std::vector<std::string> popups;
  } cases[] = {
      {"left press hides", WM_LBUTTONDOWN, true, false, {}},
      {"left press shows", WM_LBUTTONDOWN, false, true, {}},
      {"right press", WM_RBUTTONDOWN, true, true, {"托盘菜单"}},
      {"right press while hidden", WM_RBUTTONDOWN, false, false, {"托盘菜单"}},
      {"double click", WM_LBUTTONDBLCLK, true, true, {}},
      {"left release", WM_LBUTTONUP, true, true, {}},
      {"right release", WM_RBUTTONUP, false, false, {}},
      {"mouse move", WM_MOUSEMOVE, true, true, {}},
      {"balloon shown", NIN_BALLOONSHOW, true, true, {}},
      {"taskbar re-created", 0, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The visibility is brought to each case's starting state, so one case's outcome never carries
    // over into the next.
    if (visible() != c.shown_before) toggle_main_window();
    ASSERT_EQ(visible(), c.shown_before);
    // Popups and add counts are reset or sampled per case, so each expectation covers only this
    // one notification.
    popups_.clear();
    const int adds_before = adds();
    if (c.code == 0) {
      SendMessageA(window_, taskbar_created, 0, 0);
    } else {
      notify(c.code);
    }
    EXPECT_EQ(visible(), c.shown_after);
    EXPECT_EQ(popups_, c.popups);
    EXPECT_EQ(adds(), adds_before);  // the icon is never put up again
  }
}

TEST_F(TrayEvents, BalloonClickOpensTheNoticePageWithTheCookieInUse) {
  // The double web view and the browser handlers must be registered before the click opens the
  // browser window.
  webview::register_double_unit_type();
  register_browser_window_handlers();
  setup_tray_icon();
  g_cookie.set("auth=abc; sid=9");
  ASSERT_FALSE(rt::window_exists(defs::kBrowser));

  notify(NIN_BALLOONUSERCLICK);

  ASSERT_TRUE(rt::window_exists(defs::kBrowser));
  const auto views = webview::live_doubles();
  ASSERT_FALSE(views.empty());
  using Op = webview::WebViewDouble::Op;
  EXPECT_EQ(views.back()->texts(Op::kNavigate),
            std::vector<std::string>{forum_base_url() + "/home.php?mod=space&do=notice"});
  // The cookie string "auth=abc; sid=9" reaches the view as two separate cookies, split at "; ".
  EXPECT_EQ(views.back()->texts(Op::kSetCookie), (std::vector<std::string>{"auth=abc", "sid=9"}));
  // The global cookie is cleared so that later tests do not start with this one.
  g_cookie.set({});
}

}  // namespace
