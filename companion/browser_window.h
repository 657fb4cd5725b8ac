// The browser window: a forum page in the program's own web view, carrying the
// program's user agent and the cookie text in use.
#pragma once
#include <string>

// Loads the browser window (non-modal, owned by the main window) on `url`, or
// activates the open one, then hands its web view the user agent and the
// cookie text for the forum's cookie domain. UI thread.
void open_browser_window(const std::string& url, const std::string& cookie_text);

// Created: the web view opens g_browser_url (the base URL when it is empty),
// and the window is to be shown maximised.
void on_browser_window_created();
// Size changed: the web view fills the window's client area.
void on_browser_window_resized();
// The page's title becomes the window's.
void on_browser_title_changed(const std::string& title);
// Pops up 菜单 (前进, 后退, 刷新) at the cursor; false keeps the press from the
// page.
bool on_browser_right_button();
void on_menu_forward();
void on_menu_back();

// Binds the browser window's handlers by name with the runtime.
void register_browser_window_handlers();
