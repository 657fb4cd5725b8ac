// The tray icon of the main window and what its notifications do: a left
// press shows or hides the main window, a right press pops up the tray menu,
// a balloon click opens the forum's notice page in the browser window.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Puts the icon up for the main window (its small icon, tip "Tarvel") and
// hooks the window so that the icon's notifications reach tray_event_callback;
// the notification area is swept for icons of ended programs before and
// after. Once, at start-up, after the main window exists. UI thread.
void setup_tray_icon();

// The callback handed to the hook: the code first, then four zeros. A fault
// while it runs (exhausted memory, say) ends in the runtime's fatal error box.
void CALLBACK tray_event_callback(std::int32_t code, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t);

// What a tray notification code does: 516 pops up 托盘菜单, 1029 opens the
// notice page with the cookie in use, 513 toggles the main window; every
// other code does nothing.
void on_tray_event(std::int32_t code);

// The forum's notice page.
std::string notice_page_url();
