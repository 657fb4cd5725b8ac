#include "companion/login_window.h"

#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/handler_binding.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/webview.h"

namespace {

constexpr char kView[] = "浏览器";
constexpr char kSection[] = "cookie";
constexpr char kKey[] = "cookie";

webview::WebView* login_view() { return webview::as_web_view(rt::find_unit(defs::kLogin, kView)); }

}  // namespace

std::string cookie_file_path() { return rt::program_dir() + "\\cookie.wzq"; }

std::string read_cookie_file() { return rt::ini_read(cookie_file_path(), kSection, kKey, ""); }

void on_login_window_created() {
  if (webview::WebView* view = login_view()) view->navigate(forum_base_url() + "/");
}

void on_login_window_resized() {
  rt::set_unit(defs::kLogin, kView, rt::prop::kWidth, std::int32_t{rt::client_width(defs::kLogin)});
  rt::set_unit(defs::kLogin, kView, rt::prop::kHeight,
               std::int32_t{rt::client_height(defs::kLogin)});
}

void on_login_url_changed(const std::string& url) {
  // The login counts as done at this one address and nowhere else: no query,
  // no fragment, no other spelling.
  if (url != forum_base_url() + "/index.php") return;
  webview::WebView* view = login_view();
  const std::string cookies = view != nullptr ? view->get_cookies() : std::string();
  rt::ini_write(cookie_file_path(), kSection, kKey, cookies);
  // What is taken into use is what the file gives back, so the cookie in use
  // is the one the next start will read.
  g_cookie.set(read_cookie_file());
  // Queued: the view that raised this event must outlive the handler. A page
  // reported again before the close is carried out queues nothing more.
  rt::close_window(defs::kLogin);
}

void register_login_window_handlers() {
  bind_plain_handler("on_login_window_created", on_login_window_created);
  bind_plain_handler("on_login_window_resized", on_login_window_resized);
  rt::bind_handler("on_login_url_changed", [](const rt::EventArgs& args) {
    on_login_url_changed(args.empty() ? std::string() : rt::as_text(args[0]));
    return true;
  });
}
