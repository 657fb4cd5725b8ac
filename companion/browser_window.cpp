#include "companion/browser_window.h"

#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/handler_binding.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/webview.h"

namespace {

constexpr char kView[] = "浏览器";

// Handed over whole, its leading "user-agent:" included.
constexpr char kUserAgent[] =
    "user-agent:Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/69.0.2171.99 Safari/537.36 Quorin/1.0.0.18920";

webview::WebView* browser_view() {
  return webview::as_web_view(rt::find_unit(defs::kBrowser, kView));
}

}  // namespace

void open_browser_window(const std::string& url, const std::string& cookie_text) {
  g_browser_url.set(url);
  // An open window is only brought forward: the page on show stays.
  rt::load_window(defs::kBrowser, false, rt::window_handle(defs::kMain));
  // Handed over on every call, so a window that is already open gets the
  // cookie text as it is now.
  webview::WebView* view = browser_view();
  if (view == nullptr) return;
  view->set_user_agent(kUserAgent);
  view->set_cookie(forum_cookie_domain(), cookie_text);
}

void on_browser_window_created() {
  const std::string url = g_browser_url.get();
  if (webview::WebView* view = browser_view()) view->navigate(url.empty() ? forum_base_url() : url);
  // The window is still hidden here: the load shows it in this state.
  rt::set_window(defs::kBrowser, rt::prop::kState, std::int32_t{rt::state::kMaximised});
}

void on_browser_window_resized() {
  rt::set_unit(defs::kBrowser, kView, rt::prop::kWidth,
               std::int32_t{rt::client_width(defs::kBrowser)});
  rt::set_unit(defs::kBrowser, kView, rt::prop::kHeight,
               std::int32_t{rt::client_height(defs::kBrowser)});
}

void on_browser_title_changed(const std::string& title) {
  rt::set_window(defs::kBrowser, rt::prop::kTitle, title);
}

bool on_browser_right_button() {
  rt::popup_menu(defs::kBrowser, "菜单");
  return false;
}

void on_menu_forward() {
  if (webview::WebView* view = browser_view()) view->forward();
}

void on_menu_back() {
  if (webview::WebView* view = browser_view()) view->back();
}

void register_browser_window_handlers() {
  bind_plain_handler("on_browser_window_created", on_browser_window_created);
  bind_plain_handler("on_browser_window_resized", on_browser_window_resized);
  rt::bind_handler("on_browser_title_changed", [](const rt::EventArgs& args) {
    on_browser_title_changed(args.empty() ? std::string() : rt::as_text(args[0]));
    return true;
  });
  rt::bind_handler("on_browser_right_button",
                   [](const rt::EventArgs&) { return on_browser_right_button(); });
  bind_plain_handler("on_menu_forward", on_menu_forward);
  bind_plain_handler("on_menu_back", on_menu_back);
}
