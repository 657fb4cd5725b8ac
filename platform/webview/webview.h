// The web view: the `webkit` unit type of the window runtime, over the system
// WebBrowser control. Tests use a scriptable double of it instead
// (tests/webview_double), which the program never contains.
//
// The program reaches a web view through the runtime's unit and this class,
//   webview::WebView* view = webview::as_web_view(rt::find_unit("browser", "浏览器"));
// and the real control and the double behave the same from here. Every text
// in and out is GBK; every call and every event runs on the UI thread.
//
// Events raised through the unit's RaiseEvent (numbers in definition.h):
//   rt::event::kTitleChanged (1)  args {title text}
//   rt::event::kUrlChanged   (2)  args {url text, frame id (int)}; raised for
//                                 every frame, the top one included
//   rt::event::kRightButton (-4)  args {x, y, key state (MK_* flags)}, x and y
//                                 relative to the view; answering false keeps
//                                 the press (and its context menu) from the page
#pragma once
#include <string>

#include "platform/runtime/unit.h"

namespace webview {

class WebView : public rt::Unit {
 public:
  // 浏览网页: starts loading the URL and returns without waiting for the page.
  // The real control sends the page's first request only after the handler
  // that called this has returned, so a user agent and cookies handed over
  // later in that same handler already go with it; a second call before then
  // replaces the URL.
  virtual void navigate(const std::string& url) = 0;
  // 前进 and 后退: one step in the view's history; nothing when there is none.
  virtual void forward() = 0;
  virtual void back() = 0;
  // 获取Cookie: the cookies that go with the view's current page, HttpOnly ones
  // included, as one "name=value; name=value" text; empty when it has none.
  virtual std::string get_cookies() = 0;
  // 设置Cookie: carriage-return line-feed pairs are removed from the text, "/"
  // is appended to the domain when missing, and each "; "-separated piece is
  // stored as one cookie of that domain (for its subdomains too) in the store
  // the view uses. Returns how many pieces the store kept.
  virtual int set_cookie(const std::string& domain, const std::string& cookie_text) = 0;
  // 设置UserAgent: the text becomes the user agent of later requests; the real
  // control sends it as the User-Agent header's value, without a leading
  // "user-agent:" header name (user_agent_value in browser_unit.h).
  virtual void set_user_agent(const std::string& text) = 0;
};

// The web view behind a unit the runtime created, or nullptr for a unit of
// another type.
inline WebView* as_web_view(rt::Unit* unit) { return dynamic_cast<WebView*>(unit); }

// Registers the real control as the runtime's "webkit" unit type. When the
// control cannot be created, the process shows an error box captioned
// "DLL ERROR" and ends with exit code 0, without the program's clean-up.
void register_unit_type();

}  // namespace webview
