// The notice page in the browser window on the real web view, against the test
// forum: the page's very first request already goes out logged in, with the
// program's user agent and the whole cookie text, although the window's load
// starts the page before the user agent and the cookie are handed over.
#include <windows.h>
#include <exdisp.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "companion/browser_window.h"
#include "companion/globals.h"
#include "companion/tray_setup.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/webview.h"
#include "poll_test_support.h"
#include "webview_double/webview_double.h"

namespace poll_test {
namespace {

using ::testing::HasSubstr;

const std::string kNoticeTarget = "/home.php?mod=space&do=notice";

class NoticePage : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    if (HasFatalFailure()) return;
    // Without the control the real view would end the process.
    OleInitialize(nullptr);
    IUnknown* probe = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&probe)))) {
      GTEST_SKIP() << "Wine: the WebBrowser control cannot be created in this prefix";
    }
    probe->Release();
    webview::register_unit_type();
    register_browser_window_handlers();
  }

  void TearDown() override {
    rt::close_window(defs::kBrowser);
    rt::process_pending_messages();
    webview::register_double_unit_type();
    g_cookie.set({});
    CompanionTest::TearDown();
  }

  static std::vector<forum::Request> requests_for(const std::string& target) {
    std::vector<forum::Request> out;
    for (const forum::Request& r : forum::requests()) {
      if (r.target == target) out.push_back(r);
    }
    return out;
  }
};

TEST_F(NoticePage, FirstRequestCarriesTheProgramsUserAgentAndEveryCookiePiece) {
  forum::script("/home.php", ok("<html><title>notices</title></html>",
                                {"Content-Type: text/html"}));
  g_cookie.set("np_auth=ab%3Dcd; np_sid=9; np_lastvisit=1700000000");

  open_browser_window(notice_page_url(), g_cookie.get());
  ASSERT_TRUE(pump_until([] { return !requests_for(kNoticeTarget).empty(); }))
      << "the web view never asked for the notice page";

  const forum::Request first = requests_for(kNoticeTarget).front();
  EXPECT_EQ(first.header("User-Agent"),
            "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/69.0.2171.99 Safari/537.36 Quorin/1.0.0.18920");
  const std::string cookies = first.header("Cookie").value_or("");
  for (const char* piece : {"np_auth=ab%3Dcd", "np_sid=9", "np_lastvisit=1700000000"}) {
    EXPECT_THAT(cookies, HasSubstr(piece));
  }
}

}  // namespace
}  // namespace poll_test
