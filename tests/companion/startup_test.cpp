// Start-up once the program has its cookie: the options are read from the
// settings file, the six credit labels show zero, the one-second options timer
// runs (without it 窗口顶置 and 开机启动 never take effect), and after a login
// in the login window the first poll asks for the home page with the cookie
// that the login saved.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/login_window.h"
#include "companion/options.h"
#include "companion/startup.h"
#include "companion/windows/definitions.h"
#include "main_window_fixture.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/runtime.h"
#include "webview_double/webview_double.h"
#include "poll_test_support.h"

namespace {

using poll_test::pump_until;

const char* const kCreditLabels[] = {"DB标签", "威望标签", "贡献标签",
                                     "MaxDB标签", "积分标签", "违规标签"};
const std::vector<std::string> kZeroCaptions = {"金币: 0", "威望: 0", "贡献: 0",
                                                "MaxDB: 0", "积分: 0", "违规: 0"};

// 窗口顶置 the other way round from the window definition, which ticks it:
// a box that shows it unticked was read from the file.
const char kSettings[] = "[配置事件]\r\n窗口顶置=假\r\n";

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::optional<std::string> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void set_stale_captions() {
  for (const char* label : kCreditLabels) {
    ASSERT_TRUE(rt::set_unit(defs::kMain, label, rt::prop::kCaption, std::string("stale")));
  }
}

std::vector<std::string> credit_captions() {
  std::vector<std::string> out;
  for (const char* label : kCreditLabels) {
    out.push_back(rt::as_text(rt::get_unit(defs::kMain, label, rt::prop::kCaption)));
  }
  return out;
}

bool main_window_topmost() {
  return (GetWindowLongA(rt::window_handle(defs::kMain), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The user ticks 窗口顶置; only the options timer puts it into effect.
void expect_timer_puts_topmost_into_effect() {
  ASSERT_FALSE(option_ticked(option::kTopmost));
  ASSERT_FALSE(main_window_topmost());
  SendMessageA(rt::unit_handle(defs::kMain, option::kTopmost), BM_CLICK, 0, 0);
  ASSERT_TRUE(option_ticked(option::kTopmost));
  EXPECT_TRUE(pump_until(main_window_topmost)) << "the options timer never ran";
}

class StartUpMainUi : public MainWindowFixture {
 protected:
  void SetUp() override {
    DeleteFileA(settings_file_path().c_str());
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();  // the window's end ends its timer too
    DeleteFileA(settings_file_path().c_str());
  }
};

TEST_F(StartUpMainUi, ReadsTheOptionsZeroesTheCreditsAndStartsTheOptionsTimer) {
  write_file(settings_file_path(), kSettings);
  set_stale_captions();

  init_main_ui();
  EXPECT_FALSE(option_ticked(option::kTopmost));
  EXPECT_EQ(credit_captions(), kZeroCaptions);
  expect_timer_puts_topmost_into_effect();
}

// What the user does in the login window while start-up waits for it: a
// timer on the test's thread logs in once the window is up, and closes the
// window itself should the login have left it open, so that a fault fails
// the test instead of hanging it.
struct LoginScript {
  std::string cookies;
  bool acted = false;
  bool left_open = false;
  bool topmost_box_at_login = false;
};
LoginScript g_login;

void CALLBACK log_in(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = rt::window_handle(defs::kLogin);
  if (window == nullptr) return;
  if (!g_login.acted) {
    g_login.acted = true;
    g_login.topmost_box_at_login = option_ticked(option::kTopmost);
    auto* view = dynamic_cast<webview::WebViewDouble*>(rt::find_unit(defs::kLogin, "浏览器"));
    if (view == nullptr) return;
    view->page_cookies = g_login.cookies;
    view->fire_url_changed(forum_base_url() + "/index.php");
    return;
  }
  g_login.left_open = true;
  KillTimer(nullptr, id);
  PostMessageA(window, WM_CLOSE, 0, 0);
}

class StartUpAfterLogin : public poll_test::CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    if (HasFatalFailure()) return;
    webview::register_double_unit_type();
    register_login_window_handlers();
    register_options_handlers();
    saved_cookie_file_ = file_bytes(cookie_file_path());
    DeleteFileA(cookie_file_path().c_str());
    DeleteFileA(settings_file_path().c_str());
  }
  void TearDown() override {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    rt::close_window(defs::kLogin);
    CompanionTest::TearDown();
    DeleteFileA(cookie_file_path().c_str());
    if (saved_cookie_file_) write_file(cookie_file_path(), *saved_cookie_file_);
    DeleteFileA(settings_file_path().c_str());
  }

  std::optional<std::string> saved_cookie_file_;
  UINT_PTR timer_ = 0;
};

TEST_F(StartUpAfterLogin, TheLoginIsSavedThenOptionsCaptionsTimerAndTheFirstPollFollow) {
  // The guard ends this process with exit code 0 when another one holds the
  // program's event, which would pass for success: it must be free. Once this
  // test has run, this process holds it until it ends.
  ASSERT_FALSE(rt::UniqueHandle(OpenEventA(SYNCHRONIZE, FALSE, "ggzxrkzsoddusgylrwzd")))
      << "another process holds the program's single-instance event";
  const std::string cookie = "auth=abc; sid=9";
  forum::script("/", poll_test::ok(poll_test::home_page()));
  write_file(settings_file_path(), kSettings);
  set_stale_captions();
  g_login = LoginScript{cookie};
  timer_ = SetTimer(nullptr, 0, 10, log_in);
  ASSERT_NE(timer_, 0u);

  on_main_window_created();
  polling_ = true;  // the first cycle has been started
  KillTimer(nullptr, timer_);
  timer_ = 0;

  EXPECT_TRUE(g_login.acted);
  EXPECT_FALSE(g_login.left_open);
  EXPECT_FALSE(rt::window_exists(defs::kLogin));
  EXPECT_EQ(read_cookie_file(), cookie);
  // The options were read only once the login window had closed.
  EXPECT_TRUE(g_login.topmost_box_at_login);
  EXPECT_FALSE(option_ticked(option::kTopmost));
  EXPECT_EQ(credit_captions(), kZeroCaptions);

  await_cycle(++cycles_);
  const auto sent = forum::requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front().target, "/");
  EXPECT_EQ(sent.front().header("Cookie"), cookie);

  expect_timer_puts_topmost_into_effect();
}

}  // namespace
