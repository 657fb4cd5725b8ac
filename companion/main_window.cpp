// The main window's handlers.
//
// A close request only hides the window, but Windows' end-session query is
// answered yes: refusing it would keep the user's machine from logging off or
// shutting down. The runtime tells the two apart by the may-close event's
// argument, and ends the program properly when the session really ends.
#include "companion/main_window.h"

#include <windows.h>

#include <algorithm>

#include "companion/handler_binding.h"
#include "companion/options.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"

namespace {

// The mouse-moving handlers of the avatar and the six credit labels.
constexpr const char* kDragHandlers[] = {
    "on_avatar_mouse",         "on_points_label_mouse",   "on_db_label_mouse",
    "on_contribution_label_mouse", "on_prestige_label_mouse", "on_violation_label_mouse",
    "on_maxdb_label_mouse",
};

MenuPopup g_menu_popup;  // empty: the runtime's pop-up

int main_window_int(int property) { return rt::as_int(rt::get_window(defs::kMain, property)); }

void set_main_window(int property, int value) {
  rt::set_window(defs::kMain, property, std::int32_t{value});
}

// Sent on a mouse move over the avatar or a credit label while 随意移动 is
// ticked: the system takes it as a press on the caption and moves the window
// with the mouse while the button is held. Only while the left button is down:
// without it Wine's move loop would still start and carry the window along
// with a mouse that merely passes over a label, until the next click.
void drag_main_window() {
  if (!option_ticked(option::kFreeMove)) return;
  if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) return;
  SendMessageA(rt::window_handle(defs::kMain), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

}  // namespace

bool on_main_window_close_query(int reason) {
  if (reason == rt::close_reason::kEndSession) return true;
  set_main_window(rt::prop::kState, rt::state::kMinimised);
  return false;
}

void on_main_window_moved() {
  if (main_window_int(rt::prop::kState) == rt::state::kMinimised) {
    // Restored first, so that showing it again shows it at its place and size.
    set_main_window(rt::prop::kState, rt::state::kNormal);
    set_main_window(rt::prop::kVisible, 0);
  }
  if (!option_ticked(option::kRestrictMove)) return;
  // Each write below moves the window and runs this handler again, nested;
  // that run finds the window inside the bounds and moves nothing.
  if (main_window_int(rt::prop::kLeft) < 1) set_main_window(rt::prop::kLeft, 0);
  // A window wider than the screen cannot meet both bounds; its left edge
  // stays at 0, or each correction would undo the other without end.
  const int right_bound =
      std::max(0, rt::screen_width() - main_window_int(rt::prop::kWidth));
  if (main_window_int(rt::prop::kLeft) > right_bound) {
    set_main_window(rt::prop::kLeft, right_bound);
  }
}

void on_main_window_right_button() {
  if (option_ticked(option::kWindowMenu)) popup_main_window_menu("菜单");
}

void on_menu_hide() { set_main_window(rt::prop::kState, rt::state::kMinimised); }

void on_menu_exit() { rt::end_program(0); }

void on_tray_menu_exit() { rt::end_program(0); }

void on_tray_menu_window() { toggle_main_window(); }

void toggle_main_window() {
  set_main_window(rt::prop::kVisible, main_window_int(rt::prop::kVisible) != 0 ? 0 : 1);
}

void popup_main_window_menu(const std::string& caption) {
  if (g_menu_popup) {
    g_menu_popup(caption);
    return;
  }
  rt::popup_menu(defs::kMain, caption);
}

void set_menu_popup_for_tests(MenuPopup popup) { g_menu_popup = std::move(popup); }

void register_main_window_handlers() {
  rt::bind_handler("on_main_window_close_query",
                   [](const rt::EventArgs& args) {
                     return on_main_window_close_query(args.empty() ? rt::close_reason::kCloseRequest
                                                                    : rt::as_int(args[0]));
                   });
  bind_plain_handler("on_main_window_moved", on_main_window_moved);
  bind_plain_handler("on_main_window_right_button", on_main_window_right_button);
  bind_plain_handler("on_menu_hide", on_menu_hide);
  bind_plain_handler("on_menu_exit", on_menu_exit);
  bind_plain_handler("on_tray_menu_window", on_tray_menu_window);
  bind_plain_handler("on_tray_menu_exit", on_tray_menu_exit);
  for (const char* name : kDragHandlers) bind_plain_handler(name, drag_main_window);
}
