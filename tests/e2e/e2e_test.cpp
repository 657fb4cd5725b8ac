// The whole program end to end: the real companion.exe, started as a user
// starts it, against the local test forum at the address it was built for.
// What is checked is what a user or the forum would see: the windows and
// their texts, the notification area, the requests the forum received and
// the process's exit code.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forum/forum_test.h"
#include "forum_config.h"
#include "program.h"
#include "shell_watch.h"

namespace e2e {
namespace {

const char kCookie[] = "auth=e2e%3Dtoken; sid=7";
// The user agent of the program's own requests (the login window's web view
// sends the engine's).
const char kAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
const char kCreditTarget[] = "/home.php?mod=spacecp&ac=credit&showcredit=1";
const char kNoCookieMessage[] = "cookie不存在，程序即将销毁";
constexpr UINT kTrayMessage = 11685;

struct Option {
  const char* name;
  bool by_definition;  // ticked on a first start without a settings file
};
const Option kOptions[] = {{"开机启动", false}, {"窗口菜单", true}, {"窗口顶置", true},
                           {"随意移动", true},  {"限制移动", true}, {"自动签到", false}};

const char* const kLabelPrefixes[] = {"金币: ", "威望: ", "贡献: ", "MaxDB: ", "积分: ", "违规: "};

// Every option the other way round from the window definition, so that a
// box shows whether the file was read into it.
std::vector<std::pair<std::string, bool>> flipped_settings() {
  std::vector<std::pair<std::string, bool>> out;
  for (const Option& o : kOptions) out.emplace_back(o.name, !o.by_definition);
  return out;
}

std::map<std::string, bool> as_map(const std::vector<std::pair<std::string, bool>>& v) {
  return {v.begin(), v.end()};
}

std::map<std::string, bool> definition_options() {
  std::map<std::string, bool> out;
  for (const Option& o : kOptions) out[o.name] = o.by_definition;
  return out;
}

// The six option boxes as the main window shows them.
std::map<std::string, bool> option_boxes(HWND main) {
  std::map<std::string, bool> out;
  for (const Option& o : kOptions) {
    HWND box = descendant_with_text(main, o.name);
    DWORD_PTR state = 0;
    if (box != nullptr) {
      SendMessageTimeoutA(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 10000, &state);
    }
    out[o.name] = state == BST_CHECKED;
  }
  return out;
}

// The six credit labels' texts, "" for a label that shows no credit yet.
std::vector<std::string> credit_labels(HWND main) {
  std::vector<std::string> out;
  for (const char* prefix : kLabelPrefixes) {
    HWND label = descendant_with_text(main, prefix, true);
    out.push_back(label != nullptr ? window_text(label) : "");
  }
  return out;
}

std::vector<std::string> credits(const std::vector<std::string>& values) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < values.size(); ++i) out.push_back(kLabelPrefixes[i] + values[i]);
  return out;
}

// A page of tests/forum/pages (UTF-8, as the forum sends it), its links on
// the forum's base URL and its {{FIELD}}s filled.
std::string page(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& fields = {}) {
  const char* source = std::getenv("COMPANION_SOURCE_DIR");
  std::string dir = source ? source : "";
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
  std::ifstream in(dir + "/tests/forum/pages/" + name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty()) << "no page " << name;
  auto replace = [&text](const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
      text.replace(at, what.size(), with);
    }
  };
  replace("http://127.0.0.1:{{FORUM_PORT}}", FORUM_BASE_URL);
  for (const auto& [field, value] : fields) replace("{{" + field + "}}", value);
  return text;
}

std::string ok(const std::string& body) { return forum::answer(200, "OK", {}, body); }

// The home page of user 张三 (id 12345) with the notice link's text.
void serve_home(const std::string& notice) {
  forum::script("/", ok(page("home.html", {{"NOTICE", notice},
                                           {"NAME", "%E5%BC%A0%E4%B8%89"},
                                           {"UID", "12345"},
                                           {"FORMHASH", "ab12cd34"}})));
}

void serve_avatar() {
  std::string png = page("avatar.png");
  forum::script("/uc_server/avatar.php", forum::answer(200, "OK", {"Content-Type: image/png"}, png));
}

std::vector<forum::Request> requests_for(const std::string& target) {
  std::vector<forum::Request> out;
  for (const forum::Request& r : forum::requests()) {
    if (r.target == target) out.push_back(r);
  }
  return out;
}

bool forum_received(const std::string& target) { return !requests_for(target).empty(); }

bool colour_near(COLORREF colour, int r, int g, int b) {
  return std::abs(GetRValue(colour) - r) <= 8 && std::abs(GetGValue(colour) - g) <= 8 &&
         std::abs(GetBValue(colour) - b) <= 8;
}

void expect_centred(HWND window, int width, int height) {
  RECT place = {};
  GetWindowRect(window, &place);
  EXPECT_EQ(place.right - place.left, width);
  EXPECT_EQ(place.bottom - place.top, height);
  EXPECT_EQ(place.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(place.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

class EndToEnd : public ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(forum::url(""), FORUM_BASE_URL)
        << "the test forum must serve the address the program was built for";
  }
};

// A saved cookie: start-up goes straight to the tray, the window and polling.
// The credit page is held unanswered, so the labels still show start-up's
// zeros while the first cycle's request is under way; the tray menu's 退出
// then ends the program in the middle of that request.
TEST_F(EndToEnd, StartWithCookieShowsTrayAndWindowThenPollsAndExitsMidRequest) {
  ProgramDir dir("start_with_cookie");
  dir.write_cookie(kCookie);
  dir.write_settings(flipped_settings());
  const std::string cookie_file = dir.read("cookie.wzq");
  const std::string settings_file = dir.read("Halbrek.ina");
  serve_home(u8"提醒(3)");
  serve_avatar();
  forum::Script hold;
  hold.path = kCreditTarget;
  hold.action = forum::Action::Hang;
  hold.hang_ms = 600000;
  forum::script(hold, "");

  Program program(dir);
  HWND main = program.wait_main_window();
  ASSERT_NE(main, nullptr) << "no main window with the tray hook";
  EXPECT_TRUE(tray_holds_icon(main));
  ASSERT_TRUE(pump_until([] { return forum_received(kCreditTarget); }))
      << "the first cycle never asked for the credit page";

  EXPECT_TRUE(IsWindowVisible(main));
  expect_centred(main, 496, 400);
  EXPECT_EQ(option_boxes(main), as_map(flipped_settings()));
  EXPECT_EQ(credit_labels(main), credits({"0", "0", "0", "0", "0", "0"}));

  const std::vector<forum::Request> sent = forum::requests();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].request_line, "GET / HTTP/1.1");
  EXPECT_EQ(sent[0].header("Cookie"), kCookie);
  EXPECT_EQ(sent[0].header("User-Agent"), kAgent);
  EXPECT_EQ(sent[1].target, "/uc_server/avatar.php?uid=12345&size=big");
  EXPECT_EQ(sent[1].header("Cookie"), std::nullopt);
  EXPECT_EQ(sent[2].target, kCreditTarget);
  EXPECT_EQ(sent[2].header("Cookie"), kCookie);
  // The avatar (a plain 200,80,40 picture) fills the picture box at 8,8.
  EXPECT_TRUE(pump_until([&] { return colour_near(screen_colour(main, 48, 48), 200, 80, 40); }))
      << "the avatar is not shown";

  PostMessageA(main, kTrayMessage, 1, WM_RBUTTONDOWN);
  ASSERT_TRUE(choose_popup_item(program, 2)) << "the tray menu did not open";  // 窗口, 退出
  DWORD code = 1;
  ASSERT_TRUE(program.wait_exit(&code)) << "退出 did not end the program";
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(tray_holds_icon(main));
  // The end writes neither file.
  EXPECT_EQ(dir.read("cookie.wzq"), cookie_file);
  EXPECT_EQ(dir.read("Halbrek.ina"), settings_file);
}

// Polling with every page answered: the credits, the sign-in that the
// settings file asks for (so the options were in the boxes before the first
// cycle looked), and the balloon for the notice count; after the balloon the
// cycle waits, and the main window's 退出 ends the program then.
TEST_F(EndToEnd, PollingFillsTheWindowShowsTheBalloonAndExitsWhileTheCycleWaits) {
  if (!under_wine()) GTEST_SKIP() << "the balloon is seen through Wine's shell only";
  ShellWatch shell;
  ASSERT_TRUE(shell.watching()) << "the shell's tray cannot be watched";
  ProgramDir dir("polling");
  dir.write_cookie(kCookie);
  dir.write_settings({{"窗口菜单", true}, {"自动签到", true}});
  serve_home(u8"提醒(3)");
  serve_avatar();
  forum::script(kCreditTarget, ok(page("credit.html", {{"DB", "12"}, {"PRESTIGE", "3"},
                                                         {"CONTRIBUTION", "5"}, {"VIOLATIONS", "0"},
                                                         {"MAXDB", "7"}, {"POINTS", "40.9"}})));
  forum::script("/plugin.php", ok(page("sign_in.txt")));
  const std::string sign_in = "/plugin.php?id=dsu_amupper&ppersubmit=true&formhash=ab12cd34";

  Program program(dir);
  HWND main = program.wait_main_window();
  ASSERT_NE(main, nullptr);
  const std::vector<std::string> filled = credits({"12", "3", "5", "7", "40", "0"});
  EXPECT_TRUE(pump_until([&] { return credit_labels(main) == filled; }))
      << "the credits never reached the labels";
  ASSERT_TRUE(pump_until([&] { return forum_received(sign_in); }))
      << "no sign-in, though the settings file ticks 自动签到";
  EXPECT_EQ(requests_for(sign_in)[0].header("Cookie"), kCookie);
  EXPECT_TRUE(pump_until([&] { return descendant_with_text(main, "签到成功！", true) != nullptr; }))
      << "the sign-in's answer is not in the text box";
  ASSERT_TRUE(pump_until([&] { return shell.balloons() > 0; })) << "no balloon was shown";

  PostMessageA(main, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 4));
  ASSERT_TRUE(choose_popup_item(program, 2)) << "the window's menu did not open";  // 隐藏, 退出
  DWORD code = 1;
  ASSERT_TRUE(program.wait_exit(&code)) << "退出 did not end the program";
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(tray_holds_icon(main));
  // Only the first cycle ran: one home page, one credit page.
  EXPECT_EQ(requests_for("/").size(), 1u);
  EXPECT_EQ(requests_for(kCreditTarget).size(), 1u);
}

// A click on the notices balloon opens the notice page in the browser window,
// logged in from its first request on: the web view sends the program's user
// agent and every piece of the cookie in use, for the forum's cookie domain as
// the build set it.
TEST_F(EndToEnd, BalloonClickOpensTheNoticePageLoggedIn) {
  const char cookie[] = "auth=e2e%3Dtoken; sid=7; lastvisit=1700000000";
  ProgramDir dir("notice_page");
  dir.write_cookie(cookie);
  serve_home(u8"提醒(3)");
  serve_avatar();
  const std::string notices = "/home.php?mod=space&do=notice";
  forum::script(notices, ok("<html><title>notices</title></html>"));

  Program program(dir);
  HWND main = program.wait_main_window();
  ASSERT_NE(main, nullptr);
  PostMessageA(main, kTrayMessage, 1, NIN_BALLOONUSERCLICK);
  HWND browser = program.wait_window([main](HWND w) { return w != main; });
  ASSERT_NE(browser, nullptr) << "no browser window";
  EXPECT_TRUE(IsZoomed(browser));
  ASSERT_TRUE(pump_until([&] { return forum_received(notices); }))
      << "the browser window never asked for the notice page";
  const forum::Request first = requests_for(notices).front();
  EXPECT_EQ(first.header("User-Agent"),
            "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/69.0.2171.99 Safari/537.36 Quorin/1.0.0.18920");
  const std::string sent = first.header("Cookie").value_or("");
  for (const char* piece : {"auth=e2e%3Dtoken", "sid=7", "lastvisit=1700000000"}) {
    EXPECT_NE(sent.find(piece), std::string::npos) << piece << " missing from: " << sent;
  }

  PostMessageA(main, kTrayMessage, 1, WM_RBUTTONDOWN);
  ASSERT_TRUE(choose_popup_item(program, 2)) << "the tray menu did not open";  // 窗口, 退出
  DWORD code = 1;
  ASSERT_TRUE(program.wait_exit(&code)) << "退出 did not end the program";
  EXPECT_EQ(code, 0u);
}

// No usable cookie: the login window opens with the tray icon already up and
// the options not yet read; closed without a login, the program says so and
// ends with exit code 0.
class StartWithoutCookie : public EndToEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(StartWithoutCookie, LoginWindowClosedWithoutLoginEndsTheProgram) {
  const bool empty_cookie_file = GetParam();
  ProgramDir dir(empty_cookie_file ? "empty_cookie" : "no_cookie");
  if (empty_cookie_file) dir.write_cookie("");
  dir.write_settings(flipped_settings());
  bool had_cookie_file = false;
  const std::string cookie_file = dir.read("cookie.wzq", &had_cookie_file);
  const std::string settings_file = dir.read("Halbrek.ina");

  Program program(dir);
  HWND main = program.wait_main_window();
  ASSERT_NE(main, nullptr);
  HWND login = program.wait_window([main](HWND w) { return w != main; });
  ASSERT_NE(login, nullptr) << "no login window";
  expect_centred(login, 1280, 720);
  EXPECT_TRUE(tray_holds_icon(main)) << "the tray icon must be up before the login window";
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_EQ(option_boxes(main), definition_options()) << "options read before the login ended";
  EXPECT_EQ(credit_labels(main), std::vector<std::string>(6, ""));

  PostMessageA(login, WM_CLOSE, 0, 0);
  HWND box = program.wait_window([](HWND w) { return class_name(w) == "#32770"; });
  ASSERT_NE(box, nullptr) << "no message box";
  char caption[64] = {};
  GetWindowTextA(box, caption, sizeof caption);
  EXPECT_STREQ(caption, "信息：");
  EXPECT_NE(descendant_with_text(box, kNoCookieMessage), nullptr);
  EXPECT_TRUE(program.running()) << "the program must wait for the box";

  PostMessageA(box, WM_COMMAND, IDOK, 0);
  DWORD code = 1;
  ASSERT_TRUE(program.wait_exit(&code));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(tray_holds_icon(main));
  bool has_cookie_file = false;
  EXPECT_EQ(dir.read("cookie.wzq", &has_cookie_file), cookie_file);
  EXPECT_EQ(has_cookie_file, had_cookie_file);
  EXPECT_EQ(dir.read("Halbrek.ina"), settings_file);
  for (const forum::Request& r : forum::requests()) {
    EXPECT_NE(r.header("User-Agent"), kAgent) << "the program polled without a cookie: " << r.target;
  }
}

INSTANTIATE_TEST_SUITE_P(NoFileAndEmptyValue, StartWithoutCookie, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "EmptyValue" : "NoFile";
                         });

// A window of the test's own, to hold the foreground before the second start.
class OwnWindow {
 public:
  OwnWindow() {
    hwnd_ = CreateWindowExA(0, "STATIC", "e2e", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~OwnWindow() { DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// A second start while the first runs ends at once, before it has put up an
// icon and without a word, and brings the first's main window to the front.
TEST_F(EndToEnd, SecondStartEndsAndBringsTheFirstToTheFront) {
  if (!under_wine()) GTEST_SKIP() << "what the shell is given is seen through Wine's shell only";
  ShellWatch shell;
  ASSERT_TRUE(shell.watching()) << "the shell's tray cannot be watched";
  ProgramDir dir("second_start");
  dir.write_cookie(kCookie);
  // No count on the page: no balloon from the first instance meanwhile.
  serve_home(u8"提醒");
  serve_avatar();

  Program first(dir);
  HWND main = first.wait_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(tray_holds_icon(main));
  pump();
  ASSERT_FALSE(shell.created().empty()) << "the first start's icon was not seen reaching the shell";
  const std::size_t shell_windows = shell.created().size();

  OwnWindow other;
  SetForegroundWindow(other.get());
  ASSERT_TRUE(pump_until([&] { return GetForegroundWindow() == other.get(); }));

  Program second(dir);
  DWORD code = 1;
  // It ends by itself: nobody answers a message box here.
  ASSERT_TRUE(second.wait_exit(&code)) << "the second start did not end";
  EXPECT_EQ(code, 0u);
  pump();
  EXPECT_EQ(shell.created().size(), shell_windows) << "the second start gave the shell an icon";
  EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == main; }))
      << "the first's main window was not brought to the front";
  EXPECT_TRUE(first.running());
  EXPECT_TRUE(tray_holds_icon(main));

  PostMessageA(main, kTrayMessage, 1, WM_RBUTTONDOWN);
  ASSERT_TRUE(choose_popup_item(first, 2));
  ASSERT_TRUE(first.wait_exit(&code));
  EXPECT_EQ(code, 0u);
}

// The clean-up's own removal of the icon. Windows' shell keeps the icon of a
// window that is gone until the mouse passes over it, so there the icon's
// absence after the end is the clean-up's doing.
TEST_F(EndToEnd, CleanUpRemovesTheTrayIcon) {
  if (under_wine()) {
    GTEST_SKIP() << "Wine's shell drops the icon of a destroyed window by itself, so the "
                    "clean-up's removal cannot be told from it here (the other tests' "
                    "'icon gone' checks hold under Wine for that reason too)";
  }
  ProgramDir dir("clean_up");
  dir.write_cookie(kCookie);
  serve_home(u8"提醒");
  Program program(dir);
  HWND main = program.wait_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(tray_holds_icon(main));
  PostMessageA(main, kTrayMessage, 1, WM_RBUTTONDOWN);
  ASSERT_TRUE(choose_popup_item(program, 2));
  DWORD code = 1;
  ASSERT_TRUE(program.wait_exit(&code));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(tray_holds_icon(main));
}

}  // namespace
}  // namespace e2e
