// The real control under Wine. Wine has no web engine here (no Gecko), so no
// page is ever rendered and the control raises no title or URL events of its
// own; what is tested is the hosting, the store and the session, and the
// events as the control would deliver them through the advised sink.
#include "platform/webview/browser_unit.h"

#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <wininet.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "forum/forum_test.h"
#include "platform/runtime/program.h"
#include "platform/webview/com_ptr.h"
#include "platform/webview/cookie_store.h"
#include "unit_host.h"

namespace webview {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A class no server is registered for: creating it fails as a missing engine
// would.
const CLSID kNotAControl = {0x6c3a2f0e, 0x51d2, 0x4b8e, {0x9a, 0x17, 0x2e, 0x40, 0x8b, 0x3c, 0x55, 0xd1}};

class BrowserUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    ComPtr<IUnknown> probe;
    HRESULT hr = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  probe.put_void());
    if (FAILED(hr)) GTEST_SKIP() << "Wine: the WebBrowser control cannot be created in this prefix";
    view_ = create_browser_unit_of(host_.context(), CLSID_WebBrowser);
  }

  // The control's in-place window, which fills the unit's window.
  HWND inner() const { return GetWindow(view_->hwnd(), GW_CHILD); }

  UnitHost host_{5, 7, 496, 368};
  std::unique_ptr<WebView> view_;
};

TEST_F(BrowserUnitTest, FillsItsWindowAtEverySize) {
  ASSERT_TRUE(IsWindow(view_->hwnd()));
  EXPECT_EQ(GetParent(view_->hwnd()), host_.window);
  RECT place = place_in_parent(view_->hwnd());
  EXPECT_EQ(place.left, 5);
  EXPECT_EQ(place.top, 7);
  ASSERT_TRUE(IsWindow(inner()));

  struct Size {
    int width, height;
  };
  for (Size s : {Size{496, 368}, Size{1032, 416}, Size{300, 200}, Size{0, 0}, Size{1280, 720}}) {
    SetWindowPos(view_->hwnd(), nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer, in;
    GetClientRect(view_->hwnd(), &outer);
    GetWindowRect(inner(), &in);
    MapWindowPoints(nullptr, view_->hwnd(), reinterpret_cast<POINT*>(&in), 2);
    EXPECT_EQ(in.left, 0) << s.width << "x" << s.height;
    EXPECT_EQ(in.top, 0) << s.width << "x" << s.height;
    EXPECT_EQ(in.right, outer.right) << s.width << "x" << s.height;
    EXPECT_EQ(in.bottom, outer.bottom) << s.width << "x" << s.height;
  }
}

TEST_F(BrowserUnitTest, ListsTheProgramForTheModernDocumentMode) {
  DWORD mode = 0, size = sizeof mode;
  LONG rc = RegGetValueA(
      HKEY_CURRENT_USER,
      "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION",
      rt::exe_name().c_str(), RRF_RT_REG_DWORD, nullptr, &mode, &size);
  ASSERT_EQ(rc, ERROR_SUCCESS);
  EXPECT_EQ(mode, 11001u);
}

TEST_F(BrowserUnitTest, NavigateReturnsAndTheNewPageGivesItsCookiesHttpOnlyIncluded) {
  EXPECT_EQ(view_->get_cookies(), "");  // no page yet
  ASSERT_TRUE(InternetSetCookieExA("http://127.0.0.1/", nullptr, "nav_plain=1; path=/", 0, 0));
  ASSERT_TRUE(InternetSetCookieExA("http://127.0.0.1/", nullptr, "nav_only=2; path=/; httponly",
                                   INTERNET_COOKIE_HTTPONLY, 0));
  // Nothing listens on the discard port: the load fails later, in the
  // control's own time; the call itself returns at once.
  view_->navigate("http://127.0.0.1:9/page");
  pump_messages();
  std::string cookies = view_->get_cookies();
  EXPECT_THAT(cookies, HasSubstr("nav_plain=1"));
  EXPECT_THAT(cookies, HasSubstr("nav_only=2"));
}

TEST_F(BrowserUnitTest, SetCookieStoresEachPieceForTheDomainAndItsSubdomains) {
  struct Case {
    const char* domain;
    const char* text;
    int stored;
    const char* read_at;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"first.test", "a=1; b=2\r\n; c=3", 3, "http://bbs.first.test/", {"a=1", "b=2", "c=3"}},
      {"second.test/", "d=4", 1, "https://second.test/x", {"d=4"}},
      {"third.test", "; ", 0, "http://third.test/", {}},
      {"", "e=5", 0, "http://e.test/", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view_->set_cookie(c.domain, c.text), c.stored) << c.domain;
    std::string cookies = cookies_for_url(c.read_at);
    for (const std::string& piece : c.expected) EXPECT_THAT(cookies, HasSubstr(piece)) << c.domain;
  }
}

TEST_F(BrowserUnitTest, SetCookieReplacesAnHttpOnlyCookieOfTheSameName) {
  ASSERT_TRUE(InternetSetCookieExA("http://login.test/", nullptr, "sid=old; path=/; httponly",
                                   INTERNET_COOKIE_HTTPONLY, 0));
  EXPECT_EQ(view_->set_cookie("login.test", "sid=new; uid=7"), 2);
  std::string cookies = cookies_for_url("http://bbs.login.test/");
  EXPECT_THAT(cookies, HasSubstr("sid=new"));
  EXPECT_THAT(cookies, Not(HasSubstr("sid=old")));
}

TEST_F(BrowserUnitTest, ControlEventsReachTheHandlersAsGbkText) {
  IWebBrowser2* control = hosted_control(view_.get());
  ASSERT_NE(control, nullptr);
  // Wine's own list of the control's connections cannot be walked safely
  // (its enumerator miscounts references), so the sink comes from the unit.
  IDispatch* sink = event_sink(view_.get());
  ASSERT_NE(sink, nullptr);
  auto fire = [&](DISPID id, DISPPARAMS* params) {
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, nullptr, nullptr,
                 nullptr);
  };

  Bstr title(L"论坛 — 首页");
  VARIANT title_arg;
  V_VT(&title_arg) = VT_BSTR;
  V_BSTR(&title_arg) = title.get();
  DISPPARAMS title_params = {&title_arg, nullptr, 1, 0};
  fire(DISPID_TITLECHANGE, &title_params);

  // NavigateComplete2(frame, &url): arguments last first.
  Bstr url(L"https://bbs.example.com/index.php");
  VARIANT url_value;
  V_VT(&url_value) = VT_BSTR;
  V_BSTR(&url_value) = url.get();
  VARIANT args[2];
  V_VT(&args[0]) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&args[0]) = &url_value;
  V_VT(&args[1]) = VT_DISPATCH;
  V_DISPATCH(&args[1]) = control;
  DISPPARAMS url_params = {args, nullptr, 2, 0};
  fire(DISPID_NAVIGATECOMPLETE2, &url_params);

  auto identity = ComPtr<IWebBrowser2>::share(control).query<IUnknown>();
  const int frame = static_cast<int>(reinterpret_cast<std::intptr_t>(identity.get()));
  EXPECT_THAT(host_.raised,
              ElementsAre(RaisedEvent{rt::event::kTitleChanged, {std::string("论坛 — 首页")}},
                          RaisedEvent{rt::event::kUrlChanged,
                                      {std::string("https://bbs.example.com/index.php"), frame}}));
}

// Counts the right-button messages that reach the control's window.
int g_presses = 0, g_releases = 0;
WNDPROC g_inner_proc = nullptr;
LRESULT CALLBACK counting_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RBUTTONDOWN) ++g_presses;
  if (msg == WM_RBUTTONUP) ++g_releases;
  return CallWindowProcW(g_inner_proc, hwnd, msg, wp, lp);
}

TEST_F(BrowserUnitTest, RightButtonPressIsRaisedAndARefusalKeepsItAndTheMenuFromThePage) {
  auto site = [&] {
    auto object = ComPtr<IWebBrowser2>::share(hosted_control(view_.get())).query<IOleObject>();
    ComPtr<IOleClientSite> client;
    if (object) object->GetClientSite(client.put());
    return client.query<IDocHostUIHandler>();
  }();
  ASSERT_TRUE(site);
  g_inner_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(inner(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting_proc)));

  struct Case {
    bool answer;
    int reaching;      // presses and releases the control's window gets
    HRESULT menu;      // S_OK: the control shows no context menu
  };
  for (Case c : {Case{false, 0, S_OK}, Case{true, 1, S_FALSE}, Case{false, 0, S_OK}}) {
    host_.raised.clear();
    host_.answer = c.answer;
    g_presses = g_releases = 0;
    PostMessageA(inner(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(10, 20));
    PostMessageA(inner(), WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(10, 20));
    pump_messages();
    EXPECT_THAT(host_.raised,
                ElementsAre(RaisedEvent{rt::event::kRightButton, {10, 20, MK_RBUTTON | MK_SHIFT}}))
        << "answer " << c.answer;
    EXPECT_EQ(g_presses, c.reaching) << "answer " << c.answer;
    EXPECT_EQ(g_releases, c.reaching) << "answer " << c.answer;
    POINT at = {10, 20};
    EXPECT_EQ(site->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, nullptr, nullptr), c.menu)
        << "answer " << c.answer;
  }
  SetWindowLongPtrW(inner(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_inner_proc));
}

TEST_F(BrowserUnitTest, GoesAwayCleanlyWhicheverGoesFirstTheUnitOrItsWindow) {
  for (bool window_first : {false, true}) {
    UnitHost host(0, 0, 200, 100);
    auto view = create_browser_unit_of(host.context(), CLSID_WebBrowser);
    HWND unit_window = view->hwnd();
    HWND control_window = GetWindow(unit_window, GW_CHILD);
    if (window_first) {
      DestroyWindow(host.window);
      host.window = nullptr;
      EXPECT_EQ(hosted_control(view.get()), nullptr);
    }
    view.reset();
    pump_messages();
    EXPECT_FALSE(IsWindow(unit_window)) << window_first;
    EXPECT_FALSE(IsWindow(control_window)) << window_first;
  }
}

// The control's own request for a page, as the local test forum received it:
// the user agent and the cookies handed to the view travel with it. Wine's
// control sends the request even though it has no engine to show the answer.
class BrowserUnitRequestTest : public BrowserUnitTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(require_forum());
    BrowserUnitTest::SetUp();
  }

  // Pumps messages until the forum has seen a request; the bound only keeps
  // a broken control from hanging the run.
  std::vector<forum::Request> wait_for_request() {
    std::vector<forum::Request> seen;
    for (int i = 0; i < 600 && seen.empty(); ++i) {
      pump_messages();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      seen = forum::requests();
    }
    return seen;
  }

  // The same until a request for `target` has come; every request seen.
  std::vector<forum::Request> wait_for_target(const std::string& target) {
    std::vector<forum::Request> seen;
    for (int i = 0; i < 600 && targets(seen).count(target) == 0; ++i) {
      pump_messages();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      seen = forum::requests();
    }
    return seen;
  }

  static std::multiset<std::string> targets(const std::vector<forum::Request>& seen) {
    std::multiset<std::string> out;
    for (const forum::Request& r : seen) out.insert(r.target);
    return out;
  }
};

TEST(UserAgentValueTest, LeadingHeaderNameIsLeftOut) {
  const struct {
    const char* given;
    const char* sent;
  } rows[] = {
      {"user-agent:Mozilla/5.0 (X) Quorin/1.0", "Mozilla/5.0 (X) Quorin/1.0"},
      {"User-Agent: Mozilla/5.0", "Mozilla/5.0"},
      {"USER-AGENT:\t  Mozilla/5.0 x", "Mozilla/5.0 x"},
      {"user-agent:", ""},
      // Only a leading name counts, and only with its colon.
      {"Mozilla/5.0 user-agent:x", "Mozilla/5.0 user-agent:x"},
      {" user-agent:x", " user-agent:x"},
      {"user-agent x", "user-agent x"},
      {"user-agen", "user-agen"},
      {"useragent:x", "useragent:x"},
      {"", ""},
      // GBK text stays byte for byte, also right after the name.
      {"user-agent:论坛/1.0", "论坛/1.0"},
      {"论坛 user-agent:", "论坛 user-agent:"},
  };
  for (const auto& row : rows) EXPECT_EQ(user_agent_value(row.given), row.sent) << row.given;
}

TEST_F(BrowserUnitRequestTest, PageRequestCarriesTheUserAgentAndTheCookiesHandedOver) {
  ASSERT_TRUE(forum::script("/webview", forum::answer(200, "OK", {"Content-Type: text/html"},
                                                      "<html><title>t</title></html>")));
  // Handed over as the program hands it, with the header's name in front.
  const std::string value =
      "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/69.0.2171.99 Safari/537.36 Quorin/1.0.0.18920";
  view_->set_user_agent("user-agent:" + value);
  EXPECT_EQ(view_->set_cookie(forum::host(), "wv_a=1; wv_b=2"), 2);
  view_->navigate(forum::url("/webview?x=1"));

  std::vector<forum::Request> seen = wait_for_request();
  ASSERT_FALSE(seen.empty()) << "the control sent no request";
  EXPECT_EQ(seen[0].request_line, "GET /webview?x=1 HTTP/1.1");
  EXPECT_EQ(seen[0].header("User-Agent"), value);
  std::string cookies = seen[0].header("Cookie").value_or("");
  EXPECT_THAT(cookies, HasSubstr("wv_a=1"));
  EXPECT_THAT(cookies, HasSubstr("wv_b=2"));
}

// A page opened from a handler that hands over the user agent and the cookies
// only afterwards, as a window's created handler and its loader do: the
// page's first request already carries them.
TEST_F(BrowserUnitRequestTest, NavigationStartsOnlyAfterTheCallingHandlerHasReturned) {
  view_->set_user_agent("before/1.0");
  view_->navigate(forum::url("/late?y=2"));
  view_->set_user_agent("user-agent: after/2.0");
  EXPECT_EQ(view_->set_cookie(forum::host(), "late_a=1; late_b=2; late_c=3"), 3);
  EXPECT_TRUE(forum::requests().empty()) << "the request left inside the call";

  std::vector<forum::Request> seen = wait_for_target("/late?y=2");
  ASSERT_EQ(targets(seen).count("/late?y=2"), 1u) << "the control sent no request";
  EXPECT_EQ(seen[0].target, "/late?y=2");
  EXPECT_EQ(seen[0].header("User-Agent"), "after/2.0");
  std::string cookies = seen[0].header("Cookie").value_or("");
  for (const char* piece : {"late_a=1", "late_b=2", "late_c=3"}) {
    EXPECT_THAT(cookies, HasSubstr(piece));
  }
}

// Whatever comes between asking for a page and the return to the message
// loop: a later page replaces it, and a view or window gone by then opens
// nothing and does not crash. A page opened afterwards shows that the loop
// ran past the point where the first would have left.
TEST_F(BrowserUnitRequestTest, WaitingNavigationIsReplacedOrDroppedWithItsView) {
  const struct {
    const char* name;
    bool view_stays;
    std::function<void()> between;
  } rows[] = {
      {"asked again", true, [this] { view_->navigate(forum::url("/marker")); }},
      {"view deleted", false, [this] { view_.reset(); }},
      {"window destroyed", false,
       [this] {
         DestroyWindow(view_->hwnd());
         EXPECT_EQ(hosted_control(view_.get()), nullptr);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(forum::reset());
    if (!view_) view_ = create_browser_unit_of(host_.context(), CLSID_WebBrowser);
    view_->navigate(forum::url("/dropped"));
    row.between();
    pump_messages();
    if (!row.view_stays) {
      view_.reset();
      view_ = create_browser_unit_of(host_.context(), CLSID_WebBrowser);
      view_->navigate(forum::url("/marker"));
    }
    std::vector<forum::Request> seen = wait_for_target("/marker");
    EXPECT_EQ(targets(seen).count("/marker"), 1u);
    EXPECT_EQ(targets(seen).count("/dropped"), 0u);
  }
}

bool running_under_wine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

TEST_F(BrowserUnitRequestTest, LoadedPageReportsItsUrlAndTitle) {
  if (running_under_wine()) {
    GTEST_SKIP() << "Wine: no web engine (Gecko) here, so the control never completes a page "
                    "and raises no URL or title events of its own";
  }
  ASSERT_TRUE(forum::script("/titled", forum::answer(200, "OK", {"Content-Type: text/html"},
                                                     "<html><title>titled</title></html>")));
  const std::string url = forum::url("/titled");
  view_->navigate(url);
  auto has = [&](int event) {
    for (const RaisedEvent& e : host_.raised) {
      if (e.event == event) return true;
    }
    return false;
  };
  // The bound only keeps a broken control from hanging the run.
  for (int i = 0; i < 600 && !(has(rt::event::kUrlChanged) && has(rt::event::kTitleChanged)); ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    pump_messages();
  }
  bool url_seen = false, title_seen = false;
  for (const RaisedEvent& e : host_.raised) {
    if (e.event == rt::event::kUrlChanged && rt::as_text(e.args.at(0)) == url) url_seen = true;
    if (e.event == rt::event::kTitleChanged && rt::as_text(e.args.at(0)) == "titled") title_seen = true;
  }
  EXPECT_TRUE(url_seen);
  EXPECT_TRUE(title_seen);
}

// ---- the failure path, in a child process ----

std::string g_cleanup_marker;

void write_cleanup_marker() {
  if (FILE* f = std::fopen(g_cleanup_marker.c_str(), "w")) std::fclose(f);
}

// The child: the program's clean-up is registered, then the view cannot be made.
int run_failing_child(const char* marker) {
  g_cleanup_marker = marker;
  rt::register_at_exit(write_cleanup_marker);
  UnitHost host(0, 0, 200, 100);
  create_browser_unit_of(host.context(), kNotAControl);
  return 3;  // not reached when the failure ends the process
}

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using HandleOwner = std::unique_ptr<void, HandleCloser>;

struct BoxSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK find_box(HWND hwnd, LPARAM lp) {
  auto search = reinterpret_cast<BoxSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char title[64] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  // Visible only once the box has filled in its text.
  if (pid == search->pid && std::strcmp(title, "DLL ERROR") == 0 && IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK gather_text(HWND hwnd, LPARAM lp) {
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  *reinterpret_cast<std::string*>(lp) += std::string(text) + "\n";
  return TRUE;
}

TEST(BrowserUnitFailureTest, ShowsTheDllErrorBoxAndEndsWithCodeZeroWithoutTheCleanUp) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string marker = std::string(temp) + "webview_cleanup_ran.txt";
  DeleteFileA(marker.c_str());
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string command = std::string("\"") + self + "\" --failing-child \"" + marker + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi));
  HandleOwner process(pi.hProcess), thread(pi.hThread);

  // Wait for the box; the bound only keeps a broken child from hanging the run.
  BoxSearch search = {pi.dwProcessId, nullptr};
  for (int i = 0; i < 1200 && !search.found; ++i) {
    if (WaitForSingleObject(process.get(), 50) == WAIT_OBJECT_0) break;
    EnumWindows(find_box, reinterpret_cast<LPARAM>(&search));
  }
  ASSERT_NE(search.found, nullptr) << "the child showed no DLL ERROR box";
  std::string text;
  EnumChildWindows(search.found, gather_text, reinterpret_cast<LPARAM>(&text));
  EXPECT_THAT(text, HasSubstr("ieframe.dll"));

  PostMessageA(search.found, WM_COMMAND, IDOK, 0);
  if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 99);
    FAIL() << "the child did not end after its box was closed";
  }
  DWORD code = 99;
  GetExitCodeProcess(process.get(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the program's clean-up ran";
}

}  // namespace
}  // namespace webview

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--failing-child") == 0) {
    return webview::run_failing_child(argv[2]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
