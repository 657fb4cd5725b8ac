/*
 * A timer callback that waits for this process's open popup menu window. It records the window's
 * rectangle and item texts into g_seen, then closes the menu with Escape or picks an item with
 * Down and Enter.
 */
#include "shared/open_menu.h"

namespace open_menu {
namespace {

// The open menu window of this process (tests of other programs may have
// theirs open on the same display).
BOOL CALLBACK find_own_menu(HWND h, LPARAM out) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  char cls[16] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (pid == GetCurrentProcessId() && std::string(cls) == "#32768" && IsWindowVisible(h)) {
    *reinterpret_cast<HWND*>(out) = h;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

SeenMenu g_seen;

void CALLBACK read_open_menu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu_window = nullptr;
  EnumWindows(find_own_menu, reinterpret_cast<LPARAM>(&menu_window));
  // The timer stays alive until a menu is found, so this keeps polling until one appears.
  if (menu_window == nullptr) return;
  KillTimer(nullptr, id);
  g_seen.seen = true;
  GetWindowRect(menu_window, &g_seen.rect);
  // MN_GETHMENU returns the menu shown by the menu window.
  auto menu = reinterpret_cast<HMENU>(SendMessageA(menu_window, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    // Item text beyond 63 characters is cut off.
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    g_seen.items.push_back(text);
  }
  if (g_seen.pick < 0) {
    PostMessageA(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  // pick counts from 0: for pick 0, one Down is posted and then Enter.
  for (int i = 0; i <= g_seen.pick; ++i) PostMessageA(menu_window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu_window, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace open_menu
