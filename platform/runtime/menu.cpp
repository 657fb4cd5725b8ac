// Menus built from a definition's one ordered list of items, whose levels
// give the tree: an item's sub-items follow it, one level deeper. Commands
// are the item's index + 1.
#include "platform/runtime/menu.h"

#include "platform/runtime/detail.h"
#include "platform/runtime/handlers.h"

namespace rt {
namespace detail {
namespace {

using Items = std::vector<MenuItemDef>;

bool has_children(const Items& m, std::size_t i) {
  return i + 1 < m.size() && m[i + 1].level > m[i].level;
}

UINT item_flags(const MenuItemDef& item) {
  return (item.disabled ? MF_GRAYED : 0u) | (item.checked ? MF_CHECKED : 0u);
}

void add_item(HMENU menu, const Items& m, std::size_t i);

// The visible sub-items of item i; a hidden one is left out with its own.
void add_children(HMENU menu, const Items& m, std::size_t i) {
  for (std::size_t j = i + 1; j < m.size() && m[j].level > m[i].level; ++j) {
    if (m[j].level == m[i].level + 1 && !m[j].hidden) add_item(menu, m, j);
  }
}

void add_item(HMENU menu, const Items& m, std::size_t i) {
  if (has_children(m, i)) {
    HMENU sub = CreatePopupMenu();
    add_children(sub, m, i);
    AppendMenuA(menu, MF_POPUP | item_flags(m[i]), reinterpret_cast<UINT_PTR>(sub),
                m[i].caption.c_str());
  } else {
    AppendMenuA(menu, MF_STRING | item_flags(m[i]), i + 1, m[i].caption.c_str());
  }
}

}  // namespace

HMENU build_menu_bar(const WindowDef& def) {
  HMENU bar = nullptr;
  for (std::size_t i = 0; i < def.menu.size(); ++i) {
    if (def.menu[i].level != 0 || def.menu[i].hidden) continue;
    if (bar == nullptr) bar = CreateMenu();
    add_item(bar, def.menu, i);
  }
  return bar;
}

void run_menu_item(const WindowDef& def, int command) {
  if (command < 1 || static_cast<std::size_t>(command) > def.menu.size()) return;
  call_handler(def.menu[command - 1].handler);
}

}  // namespace detail

bool popup_menu(const std::string& window, const std::string& caption, std::optional<POINT> at) {
  using namespace detail;
  if (!on_ui_thread()) return false;
  DepthGuard running;
  WindowRecord* r = find_window(window);
  if (r == nullptr || r->hwnd == nullptr) return false;
  std::shared_ptr<const WindowDef> def = r->def;
  const auto& m = def->menu;
  std::size_t i = 0;
  while (i < m.size() && !(m[i].caption == caption && has_children(m, i))) ++i;
  if (i == m.size()) return false;

  HMENU popup = CreatePopupMenu();
  add_children(popup, m, i);
  POINT pt{};
  if (at) {
    pt = *at;
  } else {
    GetCursorPos(&pt);
    pt.x += 3;
    pt.y += 3;
  }
  HWND h = r->hwnd;
  // Without the foreground switch the menu of a hidden or inactive window
  // stays open when the user clicks elsewhere; WM_NULL lets it close cleanly.
  SetForegroundWindow(h);
  int command = TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y,
                               0, h, nullptr);
  PostMessageA(h, WM_NULL, 0, 0);
  DestroyMenu(popup);
  if (command > 0) run_menu_item(*def, command);
  return true;
}

}  // namespace rt
