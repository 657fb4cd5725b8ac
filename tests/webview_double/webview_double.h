// A scriptable stand-in for the web view, for tests of the program's windows:
// it records what the program asks of it and lets the test raise the view's
// events into the handlers the window binds. Its window is a plain child at
// the unit's place, so sizing tests see it like the real one. It cuts cookie
// texts exactly as the real control does (cookie_text.h).
#pragma once
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/webview/webview.h"

namespace webview {

class WebViewDouble : public WebView {
 public:
  enum class Op { kNavigate, kForward, kBack, kSetUserAgent, kSetCookie };
  struct Call {
    Op op;
    std::string text;    // the URL, the user agent, or one cookie piece
    std::string domain;  // kSetCookie: the domain, with its "/"
  };

  explicit WebViewDouble(const rt::UnitContext& context);
  ~WebViewDouble() override;
  WebViewDouble(const WebViewDouble&) = delete;
  WebViewDouble& operator=(const WebViewDouble&) = delete;

  HWND hwnd() const override { return hwnd_; }
  void navigate(const std::string& url) override;
  void forward() override;
  void back() override;
  std::string get_cookies() override { return page_cookies; }
  int set_cookie(const std::string& domain, const std::string& cookie_text) override;
  void set_user_agent(const std::string& text) override;

  // Everything the program asked, in order; set_cookie gives one call per
  // piece it stored.
  const std::vector<Call>& calls() const { return calls_; }
  // The texts of the calls of one kind, in order.
  std::vector<std::string> texts(Op op) const;
  // The unit's definition as the window gave it.
  const rt::UnitDef& def() const { return def_; }

  // What get_cookies answers.
  std::string page_cookies;

  // Raise the view's events as the real control would; each returns the
  // bound handler's answer (true when none is bound).
  bool fire_title_changed(const std::string& title);
  bool fire_url_changed(const std::string& url, int frame_id = 0);
  bool fire_right_button(int x, int y, int keys = MK_RBUTTON);

 private:
  HWND hwnd_ = nullptr;
  rt::UnitDef def_;
  rt::RaiseEvent raise_;
  std::vector<Call> calls_;
};

bool operator==(const WebViewDouble::Call& a, const WebViewDouble::Call& b);
std::ostream& operator<<(std::ostream& os, const WebViewDouble::Call& call);

// Registers the double as the runtime's "webkit" unit type, in place of the
// real control, for tests of the program's windows.
void register_double_unit_type();

// The factory that register_double_unit_type() registers.
std::unique_ptr<rt::Unit> create_double(const rt::UnitContext& context);

// The doubles alive now, oldest first, and how many were ever created.
std::vector<WebViewDouble*> live_doubles();
int doubles_created();

}  // namespace webview
