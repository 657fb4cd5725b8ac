// Reading the pop-up menu this process has open: a timer started before the
// menu opens runs inside the menu's own loop, reads the items and the place
// of the menu window, then picks an item with the keyboard (or dismisses the
// menu).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace open_menu {

struct SeenMenu {
  bool seen = false;
  std::vector<std::string> items;
  RECT rect{};    // the menu window's, on the screen
  int pick = -1;  // index to choose, -1: dismiss
};
extern SeenMenu g_seen;

// The timer procedure (SetTimer(nullptr, 0, ms, read_open_menu)): once the
// menu shows, kills its own timer, fills g_seen and picks g_seen.pick.
void CALLBACK read_open_menu(HWND, UINT, UINT_PTR id, DWORD);

}  // namespace open_menu
