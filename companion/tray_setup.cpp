#include "companion/tray_setup.h"

#include <shellapi.h>

#include "companion/boundary.h"
#include "companion/browser_window.h"
#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/main_window.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "tray/tray_icon.h"

void setup_tray_icon() {
  HWND main_window = rt::window_handle(defs::kMain);
  with_tray([main_window](TrayIcon& tray) {
    tray.TrayIcon_refresh_tray();
    // Without icon bytes the icon is the window's small icon. When it cannot
    // be added, start-up goes on without one.
    tray.TrayIcon_add(main_window, std::nullopt, "Tarvel");
    tray.TrayIcon_hook_window(&tray_event_callback);
    tray.TrayIcon_refresh_tray();
  });
}

void CALLBACK tray_event_callback(std::int32_t code, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) {
  run_at_boundary([code] { on_tray_event(code); });
}

void on_tray_event(std::int32_t code) {
  switch (code) {
    case WM_RBUTTONDOWN:
      popup_main_window_menu("托盘菜单");
      break;
    case NIN_BALLOONUSERCLICK:
      open_browser_window(notice_page_url(), g_cookie.get());
      break;
    case WM_LBUTTONDOWN:
      toggle_main_window();
      break;
    default:
      // The icon is not added again when the taskbar is re-created (1120),
      // and the end of the hooked window (1130) needs nothing from us.
      break;
  }
}

std::string notice_page_url() { return forum_base_url() + "/home.php?mod=space&do=notice"; }
