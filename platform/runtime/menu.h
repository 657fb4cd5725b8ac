// Menus of the definitions. A window with a caption bar gets a menu bar of
// its top-level items that are not hidden (none when all are hidden); a
// window without a caption bar (the skinned main window) shows none.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace rt {

// Pops up the sub-items of the window's first menu item with that caption
// that has sub-items. Hidden sub-items are left out with their own sub-items.
// Without a point the menu opens 3 pixels right of and below the mouse
// cursor. It tracks the right button, belongs to the window (also while the
// window is hidden), and the chosen item's handler runs before this returns.
// False when the window or the item does not exist. UI thread.
bool popup_menu(const std::string& window, const std::string& caption,
                std::optional<POINT> at = std::nullopt);

}  // namespace rt
