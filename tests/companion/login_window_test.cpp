// The login window on the web view's double: the start page, the view filling
// the window, which URLs end the login, what the cookie file and g_cookie hold
// afterwards, and the modal run that start-up waits in.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/login_window.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "webview_double/webview_double.h"

namespace {

using Op = webview::WebViewDouble::Op;
using ::testing::ElementsAre;

constexpr char kBase[] = "https://bbs.example.com";
constexpr char kDone[] = "https://bbs.example.com/index.php";

std::optional<std::string> file_bytes(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

void write_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The cookie file lives beside the test exe: whatever was there is put back.
class LoginWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::start(defs::all_windows());
    webview::register_double_unit_type();
    register_login_window_handlers();
    saved_forum_ = {forum_base_url(), forum_cookie_domain()};
    set_forum_for_tests(kBase, "example.com");
    path_ = cookie_file_path();
    saved_file_ = file_bytes(path_);
    DeleteFileA(path_.c_str());
    g_cookie.set("");
  }

  void TearDown() override {
    rt::close_window(defs::kLogin);
    rt::process_pending_messages();
    DeleteFileA(path_.c_str());
    if (saved_file_) write_file(path_, *saved_file_);
    set_forum_for_tests(saved_forum_.first, saved_forum_.second);
    g_cookie.set("");
  }

  static webview::WebViewDouble* view() {
    return dynamic_cast<webview::WebViewDouble*>(rt::find_unit(defs::kLogin, "浏览器"));
  }

  // The view's window covers the window's whole client area.
  static void expect_view_fills_window() {
    HWND window = rt::window_handle(defs::kLogin);
    ASSERT_NE(view(), nullptr);
    RECT client{}, placed{};
    GetClientRect(window, &client);
    GetWindowRect(view()->hwnd(), &placed);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
    EXPECT_GT(client.right, 496);  // larger than the view's designed size
  }

  std::string path_;
  std::optional<std::string> saved_file_;
  std::pair<std::string, std::string> saved_forum_;
};

TEST_F(LoginWindow, CookieFileIsBesideTheProgram) {
  EXPECT_EQ(path_, rt::program_dir() + "\\cookie.wzq");
  EXPECT_EQ(read_cookie_file(), "");  // no file
  write_file(path_, "[cookie]\r\ncookie=\r\n");
  EXPECT_EQ(read_cookie_file(), "");  // the key with an empty value is no cookie either
}

TEST_F(LoginWindow, OpensCentredOnTheStartPageAndTheViewKeepsFillingIt) {
  ASSERT_TRUE(rt::load_window(defs::kLogin));
  HWND window = rt::window_handle(defs::kLogin);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 1280);
  EXPECT_EQ(r.bottom - r.top, 720);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 1280) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 720) / 2);
  ASSERT_NE(view(), nullptr);
  EXPECT_THAT(view()->calls(),
              ElementsAre(webview::WebViewDouble::Call{Op::kNavigate, "https://bbs.example.com/", ""}));

  const struct {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"as loaded", [] {}},
      {"maximised by its button", [window] { SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
      {"restored", [] { rt::set_window(defs::kLogin, rt::prop::kState, std::int32_t{0}); }},
      {"maximised by the program", [] { rt::set_window(defs::kLogin, rt::prop::kState, std::int32_t{3}); }},
      {"restored and resized",
       [window] {
         ShowWindow(window, SW_RESTORE);
         SetWindowPos(window, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    expect_view_fills_window();
  }
}

TEST_F(LoginWindow, AnyOtherUrlChangesNothing) {
  const std::string file = "[cookie]\r\ncookie=old=1\r\n";
  write_file(path_, file);
  g_cookie.set("old=1");
  ASSERT_TRUE(rt::load_window(defs::kLogin));
  const char* const urls[] = {
      "https://bbs.example.com/index.php?mod=logging",
      "https://bbs.example.com/index.php?",
      "https://bbs.example.com/index.php#top",
      "https://bbs.example.com/index.php/",
      "https://bbs.example.com/INDEX.PHP",
      "HTTPS://BBS.EXAMPLE.COM/index.php",
      "http://bbs.example.com/index.php",
      "https://bbs.example.com.evil.net/index.php",
      "https://bbs.example.com/index.php ",
      "https://bbs.example.com/",
      "https://bbs.example.com",
      "",
  };
  view()->page_cookies = "sid=new";
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    view()->fire_url_changed(url);
    rt::process_pending_messages();
    ASSERT_TRUE(rt::window_exists(defs::kLogin));
    EXPECT_EQ(g_cookie.get(), "old=1");
    EXPECT_EQ(file_bytes(path_), file);
  }
  // An event that comes without its URL counts as the empty URL.
  rt::call_handler("on_login_url_changed", {});
  rt::process_pending_messages();
  EXPECT_TRUE(rt::window_exists(defs::kLogin));
  EXPECT_EQ(g_cookie.get(), "old=1");
}

TEST_F(LoginWindow, LoginDonePageSavesTheViewsCookiesTakesThemBackFromTheFileAndCloses) {
  const std::string long_cookie = "big=" + std::string(11996, 'x');  // 12,000 bytes
  const struct {
    const char* name;
    bool existing_file;
    std::string cookies;
    int frame;
    std::string expected;
  } rows[] = {
      {"new file", false, "sid=1; auth=2", 0, "sid=1; auth=2"},
      {"existing file", true, "sid=1; auth=2", 0, "sid=1; auth=2"},
      {"in a sub-frame, GBK value", true, "sid=3; nick=张三", 7, "sid=3; nick=张三"},
      {"no cookies", true, "", 0, ""},
      {"longer than the read buffer", true, long_cookie, 0, long_cookie.substr(0, 10239)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DeleteFileA(path_.c_str());
    if (row.existing_file) {
      write_file(path_, "[other]\r\nkeep=1\r\n[cookie]\r\ncookie=old=1\r\nuser=甲\r\n");
    }
    g_cookie.set("before");
    ASSERT_TRUE(rt::load_window(defs::kLogin));
    view()->page_cookies = row.cookies;
    view()->fire_url_changed(kDone, row.frame);

    EXPECT_EQ(g_cookie.get(), row.expected);
    // The key is there even when its value is empty.
    EXPECT_EQ(rt::ini_read(path_, "cookie", "cookie", "absent"), row.expected);
    // The whole text was written; only reading it back cuts it.
    EXPECT_NE(file_bytes(path_).value_or("").find(row.cookies), std::string::npos);
    if (row.existing_file) {
      EXPECT_EQ(rt::ini_read(path_, "other", "keep"), "1");
      EXPECT_EQ(rt::ini_read(path_, "cookie", "user"), "甲");
    }
    // The close is carried out once the handler has returned.
    EXPECT_TRUE(rt::window_exists(defs::kLogin));
    rt::process_pending_messages();
    EXPECT_FALSE(rt::window_exists(defs::kLogin));
  }
}

TEST_F(LoginWindow, PageReportedTwiceBeforeTheCloseSavesTwiceAndClosesOnce) {
  ASSERT_TRUE(rt::load_window(defs::kLogin));
  view()->page_cookies = "sid=1";
  view()->fire_url_changed(kDone);
  view()->page_cookies = "sid=2";
  view()->fire_url_changed(kDone);
  EXPECT_EQ(g_cookie.get(), "sid=2");
  EXPECT_EQ(read_cookie_file(), "sid=2");
  rt::process_pending_messages();
  EXPECT_FALSE(rt::window_exists(defs::kLogin));

  // No second close is left over to hit the next login window.
  ASSERT_TRUE(rt::load_window(defs::kLogin));
  rt::process_pending_messages();
  EXPECT_TRUE(rt::window_exists(defs::kLogin));
}

// What the user does while the modal load runs: a timer on the test's thread
// acts once the window is up, and closes the window itself should the action
// have left it open, so a fault fails the test instead of hanging it.
struct ModalScript {
  std::function<void(HWND window, webview::WebViewDouble* view)> act;
  bool acted = false;
  bool left_open = false;
};
ModalScript g_script;

void CALLBACK run_script(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = rt::window_handle(defs::kLogin);
  if (window == nullptr) {
    KillTimer(nullptr, id);
    return;
  }
  if (!g_script.acted) {
    g_script.acted = true;
    g_script.act(window,
                 dynamic_cast<webview::WebViewDouble*>(rt::find_unit(defs::kLogin, "浏览器")));
    return;
  }
  // Timer messages come only once the queue is empty, so a queued close has
  // been carried out by now.
  g_script.left_open = true;
  KillTimer(nullptr, id);
  PostMessageA(window, WM_CLOSE, 0, 0);
}

TEST_F(LoginWindow, ModalRunEndsAtTheLoginDonePageOrWhenTheUserClosesIt) {
  const struct {
    const char* name;
    std::function<void(HWND, webview::WebViewDouble*)> act;
    std::string expected_cookie;
    bool file_written;
  } rows[] = {
      {"login done",
       [](HWND, webview::WebViewDouble* view) {
         view->page_cookies = "sid=9";
         view->fire_url_changed("https://bbs.example.com/forum.php");
         view->fire_url_changed(kDone);
       },
       "sid=9", true},
      {"closed by the user",
       [](HWND window, webview::WebViewDouble* view) {
         view->page_cookies = "sid=9";
         view->fire_url_changed("https://bbs.example.com/member.php?mod=logging");
         PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
       },
       "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DeleteFileA(path_.c_str());
    g_cookie.set("");
    g_script = ModalScript{row.act};
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, run_script);
    ASSERT_NE(timer, 0u);
    EXPECT_TRUE(rt::load_window(defs::kLogin, true));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_script.acted);
    EXPECT_FALSE(g_script.left_open);
    EXPECT_FALSE(rt::window_exists(defs::kLogin));
    EXPECT_EQ(g_cookie.get(), row.expected_cookie);
    EXPECT_EQ(file_bytes(path_).has_value(), row.file_written);
    EXPECT_EQ(read_cookie_file(), row.expected_cookie);
  }
}

}  // namespace
