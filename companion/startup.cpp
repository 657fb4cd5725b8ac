#include "companion/startup.h"

#include <windows.h>

#include <string>

#include "companion/boundary.h"
#include "companion/browser_window.h"
#include "companion/globals.h"
#include "companion/handler_binding.h"
#include "companion/login_window.h"
#include "companion/main_window.h"
#include "companion/options.h"
#include "companion/poll_cycle.h"
#include "companion/tray_setup.h"
#include "companion/windows/definitions.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "platform/text.h"
#include "platform/webview/webview.h"
#include "toolkit/single_instance.h"

namespace {

const char kInstanceEvent[] = "ggzxrkzsoddusgylrwzd";
const char kNoCookieMessage[] = "cookie不存在，程序即将销毁";
// Any fixed non-zero id serves; nothing refers to the timer again.
constexpr UINT_PTR kOptionsTimerId = 0x7A31;

struct ZeroCaption {
  const char* label;
  const char* prefix;
};
// In the order start-up writes them.
const ZeroCaption kZeroCaptions[] = {
    {"DB标签", "金币: "},     {"威望标签", "威望: "}, {"贡献标签", "贡献: "},
    {"MaxDB标签", "MaxDB: "}, {"积分标签", "积分: "}, {"违规标签", "违规: "},
};

}  // namespace

void register_companion_handlers() {
  bind_plain_handler("on_main_window_created", on_main_window_created);
  register_main_window_handlers();
  register_options_handlers();
  register_login_window_handlers();
  register_browser_window_handlers();
}

int startup_routine() {
  empty_routine();
  return 0;
}

void empty_routine() {}

int program_entry() {
  rt::start(defs::all_windows());
  kit::register_unit_types();
  webview::register_unit_type();
  register_companion_handlers();
  init_globals();
  rt::register_at_exit(at_exit);
  startup_routine();
  rt::load_start_window(defs::kMain);
  return rt::run_message_loop();
}

void on_main_window_created() {
  std::string name = kInstanceEvent;
  SingleInstanceOptions guard;
  guard.name = &name;
  guard.activate = true;
  ensure_single_instance(guard);

  setup_tray_icon();

  g_cookie.set(read_cookie_file());
  if (g_cookie.empty()) {
    // Modal: returns when the login window has closed, with g_cookie set if
    // the user logged in.
    rt::load_window(defs::kLogin, true, rt::window_handle(defs::kMain));
    if (g_cookie.empty()) {
      rt::message_box(kNoCookieMessage);
      rt::end_program(0);
    }
  }
  start_companion();
}

void start_companion() {
  init_main_ui();
  rt::start_thread(poll_thread_first);
}

void init_main_ui() {
  load_options();
  for (const ZeroCaption& c : kZeroCaptions) {
    rt::set_unit(defs::kMain, c.label, rt::prop::kCaption,
                 std::string(c.prefix) + txt::from_int(0));
  }
  SetTimer(rt::window_handle(defs::kMain), kOptionsTimerId, 1000, on_options_timer);
}

void at_exit() {
  // A poll cycle or the sign-in may still run: the texts are emptied and the
  // tray object destroyed under their locks, so a late worker finds them
  // empty or gone, and the end of the process drops the rest of its work.
  run_at_boundary([] {
    g_cookie.set({});
    destroy_tray();
    g_browser_url.set({});
    g_formhash.set({});
    g_user_name.set({});
    g_user_id.set({});
  });
}
